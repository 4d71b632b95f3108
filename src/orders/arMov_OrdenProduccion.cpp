/*
 * Lays out the older portrait order sheets. The arMovOrdenVieja constructor builds the shared page
 * header (company, title, date, state, number box, labelled order fields, section title) and the
 * page footer. Subclasses then add column headings through encabezados, material columns through
 * materiales and signature blocks through firmas, all placed against kTitulos and kAncho.
 * alIniciar restores the margins and loads the footer picture. arMov_OrdenProduccion adds the
 * presentation lines, their total and the notes.
 */
#include "orders/arMov_OrdenProduccion.h"
#include "orders/arOrdenComun.h"
#include "shell/zCommon.h"

using namespace reportes;
using ordenes::doc::narrow;

arMovOrdenVieja::arMovOrdenVieja(const char* nombre_, const QString& seccion, const QString& cantidades)
{
    nombre = QString::fromLatin1(nombre_);
    titulo = nombre;
    papel = QPageSize(QPageSize::Letter);
    orientacion = QPageLayout::Portrait;
    setMargenes(360, 720, 360, 720);
    anchoImpresion = kAncho;

    const Fuente t = narrow(9, true), f = narrow(9);
    Seccion& ph = encabezadoPagina;
    // The header ends 300 below kTitulos (3420 + 300 = 3720), which leaves room for the 255-high
    // column headings and the rule at 3690 beneath them.
    ph.alto = kTitulos + 300;
    LogCorp = &ph.imagen(QStringLiteral("LogCorp"), QRect(0, 0, 1440, 1440));
    NomCorp = &ph.etiqueta(QStringLiteral("NomCorp"), QRect(1530, 0, 6390, 315), QStringLiteral("NomCorp"), narrow(13, true),
                           Alineacion::Centro);
    // The title comes from the data column TRANSACCION, not from the report's titulo.
    ph.campo(QStringLiteral("fTransaccion"), QRect(1530, 360, 6390, 315), QStringLiteral("TRANSACCION"), {}, narrow(12, true),
             Alineacion::Centro);
    ph.campo(QStringLiteral("fFecha"), QRect(1530, 720, 3150, 270), QStringLiteral("FECHA"), QStringLiteral("dd-MMM-yyyy"), f,
             Alineacion::Centro);
    ph.campo(QStringLiteral("fEstado"), QRect(4770, 720, 3150, 270), QStringLiteral("ESTADO"), {}, f, Alineacion::Centro);
    // The number box spans 8190 to 11070, the right edge kAncho, with its caption and the order
    // number stacked inside it.
    ph.rectangulo(QRect(8190, 0, 2880, 1080), QStringLiteral("MarcoNumero"));
    ph.etiqueta(QStringLiteral("lNumero"), QRect(8190, 90, 2880, 270), QStringLiteral("NUMERO"), t, Alineacion::Centro);
    ph.campo(QStringLiteral("fNumero"), QRect(8190, 450, 2880, 450), QStringLiteral("IDORDENPRODUCCION"), {}, narrow(16, true),
             Alineacion::Centro);

    const char* fecha = "dd-mmm-yyyy";
    const char* fechaHora = "dd-MMM-yyyy h:mm AM/PM";
    // Each row gives a 2700-wide caption at (x, y) and, when campo is set, a field right after it.
    // For example, the right-hand rows at x 5580 end at 5580 + 2700 + 2790 = 11070, the full
    // width.
    const struct {
        const char* etiqueta;
        const char* texto;
        const char* campo;
        const char* columna;
        int x, y, anchoCampo;
        const char* formato;
    } pares[] = {
        {"lArea", "Area de Fraccionamiento:", "fArea", "Area", 0, 1530, 2790, ""},
        {"lNumeroLote", "Lote de Producto Terminado:", "fNumeroLote", "NumeroLote", 5580, 1530, 2790, ""},
        {"lfProd", "Fecha de Produccion:", "ffProd", "fProd", 0, 1800, 2790, fecha},
        {"lfVenc", "Fecha de Vencimiento:", "ffVenc", "fVenc", 5580, 1800, 2790, fecha},
        {"lFormula", "Nombre del Producto:", "fFormula", "Formula", 0, 2070, 8370, ""},
        {"lRegistro", "Registro Sanitario:", nullptr, nullptr, 0, 2340, 0, ""},
        {"lInicio", "Fecha y Hora de Inicio:", "fInicio", "fInicio", 0, 2610, 2790, fechaHora},
        {"lFin", "Fecha y Hora de Finallización:", "fFin", "fFin", 5580, 2610, 2790, fechaHora},
    };
    // A row with a null campo, such as lRegistro, prints only its caption.
    for (const auto& p : pares) {
        ph.etiqueta(QString::fromLatin1(p.etiqueta), QRect(p.x, p.y, 2700, 255), QString::fromUtf8(p.texto), t);
        if (p.campo)
            ph.campo(QString::fromLatin1(p.campo), QRect(p.x + 2700, p.y, p.anchoCampo, 255), QString::fromLatin1(p.columna),
                     QString::fromLatin1(p.formato), f);
    }
    // lSeccion covers 2925 to 3195 and lCantidades covers 3195 to 3420, so both end where the
    // column headings begin at kTitulos.
    ph.etiqueta(QStringLiteral("lSeccion"), QRect(0, 2925, kAncho, 270), seccion, narrow(11, true), Alineacion::Centro);
    // Its box runs from the Vence heading at 5940 to kAncho, over the columns that materiales lays
    // out.
    if (!cantidades.isEmpty())
        ph.etiqueta(QStringLiteral("lCantidades"), QRect(5940, 3195, 5130, 225), cantidades, narrow(8, true), Alineacion::Centro);
    ph.linea(QPoint(0, kTitulos + 270), QPoint(kAncho, kTitulos + 270));

    // Page footer: the document's date and time, the printing user, "PAGINA: n DE: m" and a fixed picture.
    Seccion& pf = piePagina;
    pf.alto = 540;
    pf.linea(QPoint(0, 45), QPoint(kAncho, 45));
    pf.campo(QStringLiteral("fReportDate"), QRect(0, 90, 2160, 225), QStringLiteral("REPORTDATE"),
             QStringLiteral("dd-MMM-yyyy   HH:MM:SS"), narrow(7));
    // Kept in lUsuario so that a caller can set the printing user's text.
    lUsuario = &pf.etiqueta(QStringLiteral("lUsuario"), QRect(2250, 90, 2160, 225), QStringLiteral("lUsuario"), narrow(7));
    pf.etiqueta(QStringLiteral("lPagina"), QRect(7200, 90, 720, 225), QStringLiteral("PAGINA:"), narrow(7));
    pf.numeroPagina(QStringLiteral("fPagina"), QRect(7920, 90, 540, 225), narrow(7));
    pf.etiqueta(QStringLiteral("lDe"), QRect(8460, 90, 450, 225), QStringLiteral("DE:"), narrow(7));
    pf.totalPaginas(QStringLiteral("fPaginas"), QRect(8910, 90, 540, 225), narrow(7));
    // The picture is loaded by alIniciar, not here.
    pf.imagen(QStringLiteral("imgPie"), QRect(10350, 90, 720, 405));
}

void arMovOrdenVieja::encabezados(const QVector<QPair<QString, QRect>>& titulos)
{
    // Each heading is named "lh" plus its text and moved down by kTitulos, so QRect(0, 0, 900,
    // 255) lands at y 3420.
    for (const auto& [texto, caja] : titulos)
        encabezadoPagina.etiqueta(QStringLiteral("lh") + texto, caja.translated(0, kTitulos), texto, narrow(8, true),
                                  Alineacion::Centro);
}

// primeros is taken by value, so the standard columns can be appended without touching the
// caller's list.
void arMovOrdenVieja::materiales(QVector<QPair<QString, QRect>> primeros, Seccion& gh)
{
    const Fuente f = narrow(8);
    const QString n2 = QStringLiteral("#,##0.00");
    const struct {
        const char* titulo;
        const char* columna;
        int x;
    } cifras[] = {{"Requerida", "CantidadReq", 6930}, {"Entregada", "CantidadDes", 7965}, {"Devuelta", "CantidadDev", 9000},
                  {"Merma", "Merma", 10035}};
    // Lote, Vence and the four figures follow the caller's headings from 4770 to 10035 + 1035 =
    // 11070, so the callers' own columns must end at 4770.
    primeros += {QStringLiteral("Lote"), QRect(4770, 0, 1170, 255)};
    primeros += {QStringLiteral("Vence"), QRect(5940, 0, 990, 255)};
    for (const auto& c : cifras)
        primeros += {QString::fromLatin1(c.titulo), QRect(c.x, 0, 1035, 255)};
    encabezados(primeros);
    // The figures belong to the material and print once in the group header; the detail line
    // repeats only the lot's quantity.
    for (const auto& c : cifras)
        gh.campo(QStringLiteral("f") + QString::fromLatin1(c.columna), QRect(c.x, 0, 1035, 255), QString::fromLatin1(c.columna), n2, f,
                 Alineacion::Derecha);

    detalle.alto = 240;
    detalle.campo(QStringLiteral("fLote"), QRect(4770, 0, 1170, 225), QStringLiteral("Lote"), {}, f);
    detalle.campo(QStringLiteral("fLoteVence"), QRect(5940, 0, 990, 225), QStringLiteral("LoteVence"), QStringLiteral("dd-mmm-yyyy"),
                  f, Alineacion::Centro);
    // CantK sits in the Entregada column (7965), so each lot's quantity lines up under the
    // material's delivered figure.
    detalle.campo(QStringLiteral("fCantK"), QRect(7965, 0, 1035, 225), QStringLiteral("CantK"), n2, f, Alineacion::Derecha);
}

void arMovOrdenVieja::firmas(Seccion& s, int y)
{
    // Three columns, each 3510 wide, at 0, 3780 and 7560, the last ending at 11070.
    const struct {
        const char* campo;
        const char* columna;
        const char* texto;
        int x;
    } f[] = {{"fUsuario", "Usuario", "Usuario que Elabora la Orden", 0},
             {"fCalidad", "Calidad", "Control de Calidad", 3780},
             {"fResponsable", "Responsable", "Responsable de la Produccion", 7560}};
    for (const auto& c : f) {
        s.campo(QString::fromLatin1(c.campo), QRect(c.x, y, 3510, 225), QString::fromLatin1(c.columna), {}, narrow(8),
                Alineacion::Centro);
        // In each column the value sits at y, a rule at y + 255 and the caption at y + 285, so a
        // block needs 510 below y.
        s.linea(QPoint(c.x, y + 255), QPoint(c.x + 3510, y + 255));
        // The caption's name drops the field's leading "f": fUsuario gives lFirmaUsuario.
        s.etiqueta(QStringLiteral("lFirma") + QString::fromLatin1(c.campo).mid(1), QRect(c.x, y + 285, 3510, 225),
                   QString::fromLatin1(c.texto), narrow(8, true), Alineacion::Centro);
    }
}

void arMovOrdenVieja::alIniciar()
{
    // Sets again the margins given by the constructor.
    setMargenes(360, 720, 360, 720);
    // The lookup can return null, so the picture is set only when imgPie exists.
    if (Control* c = control(QStringLiteral("imgPie")))
        c->imagen = zCommon()->ImagenesReportes.imagen(1);
}

// ---- The order's presentations

arMov_OrdenProduccion::arMov_OrdenProduccion()
    : arMovOrdenVieja("arMov_OrdenProduccion", QStringLiteral("Detalle de Orden"), QString())
{
    const Fuente t = narrow(9, true), f = narrow(9);
    Seccion& ph = encabezadoPagina;
    // This row fills the right half of row 2340, which lRegistro leaves empty. The caption covers
    // 5580 to 8280, the field 8280 to 9450 and the unit caption 9495 to 11070.
    ph.etiqueta(QStringLiteral("lCantidadAProducir"), QRect(5580, 2340, 2700, 255), QStringLiteral("Cantidad a Producir/Fraccionar:"), t);
    ph.campo(QStringLiteral("fCantidadProd"), QRect(8280, 2340, 1170, 255), QStringLiteral("CantidadProd"), QStringLiteral("#,##0.00"),
             f, Alineacion::Derecha);
    ph.etiqueta(QStringLiteral("lKilosUnidades"), QRect(9495, 2340, 1575, 255), QStringLiteral("Kilogramos / Unidades"), f);
    // The three headings cover 0 to 11070 and match the detail fields below them column for
    // column.
    encabezados({{QStringLiteral("Presentacion"), QRect(0, 0, 5760, 255)},
                 {QStringLiteral("Cantidad"), QRect(5760, 0, 2520, 255)},
                 {QStringLiteral("Total Kilos/Unidades"), QRect(8280, 0, 2790, 255)}});

    detalle.alto = 270;
    detalle.campo(QStringLiteral("fPresentacion"), QRect(0, 0, 5760, 255), QStringLiteral("Presentacion"), {}, f);
    detalle.campo(QStringLiteral("fCantidad"), QRect(5760, 0, 2520, 255), QStringLiteral("Cantidad"), QStringLiteral("#,##0.00"), f,
                  Alineacion::Derecha);
    detalle.campo(QStringLiteral("fKilos"), QRect(8280, 0, 2790, 255), QStringLiteral("Kilos"), QStringLiteral("#,##0.00"), f,
                  Alineacion::Derecha);

    pieReporte.alto = 360;
    pieReporte.etiqueta(QStringLiteral("lTotal"), QRect(5760, 45, 2520, 255), QStringLiteral("TOTAL Kilos/Unidades:"), t,
                        Alineacion::Derecha);
    Control& total = pieReporte.campo(QStringLiteral("fTotalKilos"), QRect(8280, 45, 2790, 255), QStringLiteral("Kilos"),
                                      QStringLiteral("#,##0.00"), t, Alineacion::Derecha);
    // The field reads Kilos with the summary kind SumaReporte, which gives the TOTAL line its
    // value.
    total.resumen = Control::Resumen::SumaReporte;

    Seccion& pf = piePagina;
    // y is the base footer's height, 540, read before anything is added, so the notes start below
    // the date and page line.
    const int y = pf.alto;
    pf.etiqueta(QStringLiteral("lObservaciones"), QRect(0, y, 1440, 225), QStringLiteral("Observaciones:"), t);
    Control& o = pf.campo(QStringLiteral("fObservaciones"), QRect(1440, y, 9630, 450), QStringLiteral("Observaciones"), {}, f);
    o.multilinea = true;
    // With y = 540 the notes span 540 to 990 and the signatures start at 1260. Their captions end
    // at 1770, inside the new height 540 + 1260 = 1800.
    firmas(pf, y + 720);
    pf.alto = y + 1260;
}
