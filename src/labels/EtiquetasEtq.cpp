/*
 * Prints small and medium labels and a calibration page, taking the paper length and a base offset
 * from the first row of table ETQ instead of the settings file. Each Imprimir procedure runs
 * inside the action guard. It reads ETQ, checks the length against the printer's limit, reads the
 * quantity and gathers the window's fields into CamposEtq. Then imprimir runs a layout on the
 * given canvas or on a printer the user picks. A layout sets up its page once, draws each label,
 * asks for a new page after every label and ends the document once at the end.
 */
#include "labels/EtiquetasEtq.h"
#include "labels/LienzoEtiqueta.h"
#include "labels/PrinterControl.h"
#include "labels/frmSys_Etiquetas.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <memory>

namespace etq {

namespace {

// A date that is invalid, or on or before 1 Jan 1900 (the pickers' blank minimum), gives an empty
// text, so a blank date prints nothing after its prefix.
const QString kFecha = QStringLiteral("dd-MMM-yyyy");

QString fecha(const QDate& d)
{
    return d.isValid() && d > QDate(1900, 1, 1) ? Format(d, kFecha) : QString();
}

// A paper length the printer takes.
void exigirLargo(double largo, const char* columna)
{
    // The negated test also rejects NaN. For example, 0 fails, 130 fails and 129 passes. The error
    // names the ETQ column so the bad value can be found in the table.
    if (!(largo > 0) || largo > PrinterControl::kLargoMaximo)
        throw db::DbError(QStringLiteral("El largo de etiqueta %1 de la tabla ETQ no es valido: %2")
                              .arg(QString::fromLatin1(columna), Format(largo, QStringLiteral("##,##0.00"))));
}

// How many labels cCantidad asks for: its leading number, rounded; none when it is not above 0.
int cantidad(const frmSys_Etiquetas* w)
{
    // Text that does not read as a 32-bit whole number throws with a message naming the quantity.
    // A reading of 0 or less becomes 0, which the callers take as nothing to print.
    const LecturaNumero n = LeerNumero(w->cCantidad->text(), TipoNumero::Entero32);
    if (!n.valido())
        throw db::DbError(n.mensaje(QStringLiteral("la cantidad")));
    return n.entero > 0 ? int(n.entero) : 0;
}

// Runs a print on the given canvas, or on the printer the user chooses.
bool imprimir(LienzoEtiqueta* lienzo, const std::function<void(LienzoEtiqueta&)>& f)
{
    // On a given canvas (a recording one, for instance) the layout runs at once and counts as
    // printed. Otherwise a user who closes the printer dialog gets false and nothing is drawn.
    if (lienzo) {
        f(*lienzo);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!prompts().elegirImpresora(printer))
        return false;
    LienzoImpresora l(printer);
    f(l);
    return true;
}

// Room left between a text and the next one on its line, cm, as the settings-file layouts leave it.
constexpr double kHueco = 0.1;

// The room of a text whose line goes on `siguiente` cm to its right: it is condensed to end before the
// next text. Without a next text it has the page.
double hasta(double siguiente, bool hay)
{
    // For example, a lot printed at 2.7 cm leaves the code before it 2.6 cm of room. With no next
    // text the result is 0, which imprimirEn takes as no limit.
    return hay ? siguiente - kHueco : 0;
}

} // namespace

MedidasEtq LeerEtq()
{
    // The same query is given in two SQL texts, one per server dialect; only row 0 is read below.
    const db::Answer r = Ejecutar(db::NamedQuery{QStringLiteral("ETQ"), QStringLiteral("SELECT * FROM Sistema_Zub.dbo.ETQ"),
                                                 QStringLiteral("SELECT * FROM Sistema_Zub.ETQ"), {}});
    MedidasEtq m;
    m.largoS = r.value(0, QStringLiteral("LARGOS")).toDouble();
    m.anchoS = r.value(0, QStringLiteral("ANCHOS")).toDouble();
    m.largoM = r.value(0, QStringLiteral("LARGOM")).toDouble();
    m.anchoM = r.value(0, QStringLiteral("ANCHOM")).toDouble();
    m.largoL = r.value(0, QStringLiteral("LARGOL")).toDouble();
    m.anchoL = r.value(0, QStringLiteral("ANCHOL")).toDouble();
    return m;
}

CamposEtq camposDe(const frmSys_Etiquetas* w)
{
    CamposEtq c;
    // Index 0 is never set and stays false, so opcion[i] lines up with chkOpciones[i] for i from 1
    // to 7.
    for (int i = 1; i <= 7; ++i)
        c.opcion[i] = w->chkOpciones[i]->isChecked();
    c.lote = w->cLote->text();
    c.codigo = w->cCodigo->text();
    c.descripcion = w->cDescripcion->text();
    c.medida = w->cMedida->text();
    c.produccion = fecha(w->cProduccion->date());
    c.vencimiento = fecha(w->cVencimiento->date());
    // The print-date box holds a date and time, but only its date part is printed here.
    c.impresion = fecha(w->cImpresion->date());
    return c;
}

// `a` shifts every line down the label, and `largo` is the page length in inches. Texts start at a
// + 1.1 cm and step 0.4 cm. The code shares its line with the lot at 2.7 cm and is condensed to
// 2.6 cm only when the lot is printed. A new page is asked for after each label, the last one
// included. On a printer canvas that request opens no page unless something is drawn, so
// terminarDocumento leaves no blank page.
void PequenaTabla(LienzoEtiqueta& l, const CamposEtq& c, double largo, double a, int etiquetas)
{
    PaginaEtiqueta p;
    p.largo = largo;
    l.prepararPagina(p);
    // Bold draft face at 20 characters per inch; on a printer it is drawn as Liberation Mono
    // condensed to that pitch.
    l.fuente(QStringLiteral("Draft 20cpi"), 10, true);
    for (int k = 1; k <= etiquetas; ++k) {
        if (c.opcion[7])
            l.imprimirEn(0, a + 1.1, c.impresion);
        if (c.opcion[4])
            l.imprimirEn(0, a + 1.5, QStringLiteral("Cod: ") + c.codigo, hasta(2.7, c.opcion[1]));
        if (c.opcion[1])
            l.imprimirEn(2.7, a + 1.5, QStringLiteral("Lot: ") + c.lote);
        if (c.opcion[5])
            l.imprimirEn(0, a + 1.9, c.descripcion);
        if (c.opcion[6])
            l.imprimirEn(0, a + 2.3, c.medida);
        l.nuevaPagina();
    }
    l.terminarDocumento();
}

// Same page pattern as PequenaTabla. Lines run from a + 1.5 to a + 3.5 cm in 0.4 cm steps. The
// production date is condensed to 4.9 cm when the expiry date is printed at 5 cm on the same line.
void MedianaTabla(LienzoEtiqueta& l, const CamposEtq& c, double largo, double a, int etiquetas)
{
    PaginaEtiqueta p;
    p.largo = largo;
    l.prepararPagina(p);
    l.fuente(QStringLiteral("Arial Narrow"), 10, false);
    for (int k = 1; k <= etiquetas; ++k) {
        // The size is set back to 9 at the start of each label because the loop raises it to 10
        // for the lower lines.
        l.tamanoLetra(9);
        if (c.opcion[1])
            l.imprimirEn(0, a + 1.5, QStringLiteral("LOTE: ") + c.lote);
        if (c.opcion[2])
            l.imprimirEn(0, a + 1.9, QStringLiteral("F/PRODUCCION: ") + c.produccion, hasta(5, c.opcion[3]));
        if (c.opcion[3])
            l.imprimirEn(5, a + 1.9, QStringLiteral("F/VENCIMIENTO: ") + c.vencimiento);
        l.tamanoLetra(10);
        if (c.opcion[4])
            l.imprimirEn(0, a + 2.3, QStringLiteral("CODIGO: ") + c.codigo);
        if (c.opcion[5])
            l.imprimirEn(0, a + 2.7, c.descripcion);
        if (c.opcion[6])
            l.imprimirEn(0, a + 3.1, QStringLiteral("MEDIDA: ") + c.medida);
        if (c.opcion[7])
            l.imprimirEn(0, a + 3.5, QStringLiteral("F/IMPRESION: ") + c.impresion);
        l.nuevaPagina();
    }
    l.terminarDocumento();
}

// A fixed landscape page with a grid of 10 units across and 21 down. With largo 11, ux = 2.794 cm,
// so 10 units span 27.94 cm, the full length; uy = 0.968 cm, so 21 units span 20.32 cm, the 8-inch
// width. Each corner mark prints its own coordinates.
void Calibracion(LienzoEtiqueta& l, double largo)
{
    PaginaEtiqueta p;
    p.largo = largo;
    p.fijaOrientacion = true;
    p.horizontal = true;
    l.prepararPagina(p);
    l.fuente(QStringLiteral("Arial Narrow"), 20, false);
    // Landscape: the paper length runs across, the 8-inch width down.
    const double ux = largo * 2.54 / 10, uy = 8 * 2.54 / 21;
    l.imprimirEn(0 * ux, 0 * uy, QStringLiteral("0,0"));
    l.imprimirEn(0 * ux, 21 * uy, QStringLiteral("0,21"));
    l.imprimirEn(10 * ux, 0 * uy, QStringLiteral("10,0"));
    l.imprimirEn(10 * ux, 21 * uy, QStringLiteral("10,21"));
    l.terminarDocumento();
}

// ETQ is read and checked before the quantity, so a bad table stops the print even for a quantity
// of 0. A quantity of 0 returns with impreso still false. The result is true only when the guard
// finished and a layout actually ran.
bool ImprimirPequenaTabla(frmSys_Etiquetas* w, LienzoEtiqueta* lienzo)
{
    bool impreso = false;
    const bool ok = accion([&] {
        const MedidasEtq m = LeerEtq();
        exigirLargo(m.largoS, "LARGOS");
        const int n = cantidad(w);
        if (n == 0)
            return;
        const CamposEtq c = camposDe(w);
        // The lambda takes c, m and n by reference; imprimir calls it before this scope ends.
        impreso = imprimir(lienzo, [&](LienzoEtiqueta& l) { PequenaTabla(l, c, m.largoS, m.anchoS, n); });
    });
    return ok && impreso;
}

bool ImprimirMedianaTabla(frmSys_Etiquetas* w, LienzoEtiqueta* lienzo)
{
    bool impreso = false;
    const bool ok = accion([&] {
        const MedidasEtq m = LeerEtq();
        exigirLargo(m.largoM, "LARGOM");
        const int n = cantidad(w);
        if (n == 0)
            return;
        const CamposEtq c = camposDe(w);
        impreso = imprimir(lienzo, [&](LienzoEtiqueta& l) { MedianaTabla(l, c, m.largoM, m.anchoM, n); });
    });
    return ok && impreso;
}

bool ImprimirCalibracion(frmSys_Etiquetas*, LienzoEtiqueta* lienzo)
{
    bool impreso = false;
    const bool ok = accion([&] {
        // The table is still read so that a failing ETQ query stops the calibration as it stops
        // the other prints.
        LeerEtq(); // LARGOL and ANCHOL are read and not used
        if (lienzo) {
            // On a given canvas the page is 11 inches long.
            Calibracion(*lienzo, 11);
            impreso = true;
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        if (!prompts().elegirImpresora(printer))
            return;
        // The page keeps the length of the printer's paper.
        const QSizeF papel = printer.pageLayout().pageSize().size(QPageSize::Inch);
        // The longer side of the chosen paper in inches, capped at the printer's maximum. For
        // example, a letter page (8.5 × 11) gives 11. A paper size reported as 0 falls back to 11
        // below.
        const double largo = std::min(std::max(papel.width(), papel.height()), PrinterControl::kLargoMaximo);
        LienzoImpresora l(printer);
        Calibracion(l, largo > 0 ? largo : 11);
        impreso = true;
    });
    return ok && impreso;
}

} // namespace etq
