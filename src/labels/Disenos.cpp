#include "labels/Disenos.h"
#include "labels/LienzoEtiqueta.h"
#include "labels/PrinterControl.h"

namespace disenos {

const QString kConservar = QStringLiteral("CONSERVAR EN UN LUGAR FRESCO Y SECO");
const QString kMantener = QStringLiteral("MANTENER FUERA DEL ALCANCE DE LOS NIÑOS");

namespace {

const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kAgency = QStringLiteral("Agency FB");

// Set-up at the start of every layout call: page, orientation (landscape layouts only), font.
void preparar(LienzoEtiqueta& l, const ConfigEtiqueta& c, bool horizontal, const QString& familia)
{
    PaginaEtiqueta p;
    p.largo = c.L;
    p.anchoImpresion = c.LX;
    p.altoImpresion = c.LY;
    p.fijaOrientacion = horizontal;
    p.horizontal = horizontal;
    l.prepararPagina(p);
    l.fuente(familia, c.TL, c.NG);
}

void encabezado(LienzoEtiqueta& l, const DatosEtiqueta& d, double dx = 0, double ancho = 0)
{
    const ConfigEtiqueta& c = d.cfg;
    if (!c.IE)
        return;
    l.imprimirEn(c.EX + dx, c.EY, d.nomcorp, ancho);
    l.imprimirEn(c.EX + dx, c.EY + c.SL, d.dir1, ancho);
    l.imprimirEn(c.EX + dx, c.EY + 2 * c.SL, d.tel, ancho);
}

double linea(const ConfigEtiqueta& c, int k)
{
    return c.DY + k * c.SL;
}

void finDePagina(LienzoEtiqueta& l, bool ultima)
{
    if (ultima)
        l.terminarDocumento();
    else
        l.nuevaPagina();
}

// Room left between a text and the next one on its line, cm.
constexpr double kHueco = 0.1;

// The room of a text that another text follows `hasta` cm to its right; 0 (no limit) when none does.
double hasta(double distancia, bool siguiente = true)
{
    return siguiente && distancia > 0 ? distancia - kHueco : 0;
}

// The detail block of the small labels: description cut at `corte`, second column 2 cm in. `copia` is
// the distance to the label's right copy (0 for a single label): no text runs into it.
void detallePequena(LienzoEtiqueta& l, const DatosEtiqueta& d, int corte, double dx, double copia)
{
    const ConfigEtiqueta& c = d.cfg;
    const double x1 = c.DX + dx, x2 = c.DX + 2 + dx;
    const double linea1 = hasta(copia), columna1 = hasta(2), columna2 = hasta(copia - 2, copia > 0);
    const int p = PrinterControl::PosicionCorte(d.descripcion, corte);
    l.imprimirEn(x1, linea(c, 0), d.codigo, linea1);
    l.imprimirEn(x1, linea(c, 1), d.descripcion.left(p), linea1);
    l.imprimirEn(x1, linea(c, 2), d.descripcion.mid(p, 70), linea1);
    l.imprimirEn(x1, linea(c, 3), d.medida, d.conLote ? columna1 : linea1);
    if (d.conLote)
        l.imprimirEn(x2, linea(c, 3), QStringLiteral("LOTE: ") + d.lote, columna2);
    if (d.conProduccion)
        l.imprimirEn(x1, linea(c, 4), QStringLiteral("PROD: ") + d.produccion, d.conVencimiento ? columna1 : linea1);
    if (d.conVencimiento)
        l.imprimirEn(x2, linea(c, 4), QStringLiteral("VENCE: ") + d.vencimiento, columna2);
    if (d.conImpresion)
        l.imprimirEn(x1, linea(c, 5), QStringLiteral("F/IMPRESION: ") + d.impresion, linea1);
    l.imprimirEn(x1, linea(c, 6), kConservar, linea1);
    l.imprimirEn(x1, linea(c, 7), kMantener, linea1);
}

// The detail block of the medium and large labels, second column `segunda` cm in; a first-column text
// ends before it.
void detalleAncho(LienzoEtiqueta& l, const DatosEtiqueta& d, double segunda, bool largos, bool advertencias)
{
    const ConfigEtiqueta& c = d.cfg;
    const double x1 = c.DX, x2 = c.DX + segunda;
    l.imprimirEn(x1, linea(c, 0), d.codigo);
    l.imprimirEn(x1, linea(c, 1), d.descripcion);
    l.imprimirEn(x1, linea(c, 2), d.medida, hasta(segunda, d.conLote));
    if (d.conLote)
        l.imprimirEn(x2, linea(c, 2), QStringLiteral("LOTE: ") + d.lote);
    if (d.conProduccion)
        l.imprimirEn(x1, linea(c, 3), (largos ? QStringLiteral("FECHA DE PRODUCCION: ") : QStringLiteral("PROD: ")) + d.produccion,
                     hasta(segunda, d.conVencimiento));
    if (d.conVencimiento)
        l.imprimirEn(x2, linea(c, 3),
                     (largos ? QStringLiteral("FECHA DE VENCIMIENTO: ") : QStringLiteral("VENCE: ")) + d.vencimiento);
    if (d.conImpresion)
        l.imprimirEn(x1, linea(c, 4),
                     (largos ? QStringLiteral("FECHA DE IMPRESION: ") : QStringLiteral("F/IMPRESION: ")) + d.impresion);
    if (advertencias) {
        l.imprimirEn(x1, linea(c, 5), kConservar);
        l.imprimirEn(x1, linea(c, 6), kMantener);
    }
}

} // namespace

void ImprimirPequena(LienzoEtiqueta& l, const DatosEtiqueta& d, int paginas)
{
    if (paginas <= 0)
        return;
    preparar(l, d.cfg, false, kNarrow);
    for (int k = 1; k <= paginas; ++k) {
        encabezado(l, d, 0, 5.5 - kHueco);
        encabezado(l, d, 5.5, 5.5 - kHueco);
        detallePequena(l, d, 50, 0, 5.5);
        detallePequena(l, d, 50, 5.5, 5.5);
        finDePagina(l, k == paginas);
    }
}

void ImprimirMediana(LienzoEtiqueta& l, const DatosEtiqueta& d, int etiquetas)
{
    if (etiquetas <= 0)
        return;
    preparar(l, d.cfg, false, kAgency);
    for (int k = 1; k <= etiquetas; ++k) {
        // Every label's header at the settings' size, its detail at 9 points.
        l.tamanoLetra(d.cfg.TL);
        encabezado(l, d);
        l.tamanoLetra(9);
        detalleAncho(l, d, 4.5, true, true);
        finDePagina(l, k == etiquetas);
    }
}

void ImprimirSimpleHorizontal(LienzoEtiqueta& l, const DatosEtiqueta& d, bool ultima)
{
    preparar(l, d.cfg, true, kAgency);
    encabezado(l, d);
    detallePequena(l, d, 60, 0, 0);
    finDePagina(l, ultima);
}

void ImprimirGrande(LienzoEtiqueta& l, const DatosEtiqueta& d, bool ultima)
{
    preparar(l, d.cfg, true, kNarrow);
    encabezado(l, d);
    detalleAncho(l, d, 8, false, d.cfg.AD);
    finDePagina(l, ultima);
}

void ImprimirTransporte(LienzoEtiqueta& l, const DatosEtiqueta& d, bool ultima)
{
    const ConfigEtiqueta& c = d.cfg;
    preparar(l, c, true, kNarrow);
    encabezado(l, d);
    for (int k = 0; k < 6; ++k)
        l.imprimirEn(c.DX, linea(c, k), d.transporte[k]);
    l.imprimirEn(c.DX, linea(c, 6), kConservar);
    l.imprimirEn(c.DX, linea(c, 7), kMantener);
    finDePagina(l, ultima);
}

} // namespace disenos
