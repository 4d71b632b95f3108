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

void encabezado(LienzoEtiqueta& l, const DatosEtiqueta& d, double dx = 0)
{
    const ConfigEtiqueta& c = d.cfg;
    if (!c.IE)
        return;
    l.imprimirEn(c.EX + dx, c.EY, d.nomcorp);
    l.imprimirEn(c.EX + dx, c.EY + c.SL, d.dir1);
    l.imprimirEn(c.EX + dx, c.EY + 2 * c.SL, d.tel);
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

// The detail block of the small labels: description cut at `corte`, second column 2 cm in.
void detallePequena(LienzoEtiqueta& l, const DatosEtiqueta& d, int corte, double dx)
{
    const ConfigEtiqueta& c = d.cfg;
    const double x1 = c.DX + dx, x2 = c.DX + 2 + dx;
    const int p = PrinterControl::PosicionCorte(d.descripcion, corte);
    l.imprimirEn(x1, linea(c, 0), d.codigo);
    l.imprimirEn(x1, linea(c, 1), d.descripcion.left(p));
    l.imprimirEn(x1, linea(c, 2), d.descripcion.mid(p, 70));
    l.imprimirEn(x1, linea(c, 3), d.medida);
    if (d.conLote)
        l.imprimirEn(x2, linea(c, 3), QStringLiteral("LOTE: ") + d.lote);
    if (d.conProduccion)
        l.imprimirEn(x1, linea(c, 4), QStringLiteral("PROD: ") + d.produccion);
    if (d.conVencimiento)
        l.imprimirEn(x2, linea(c, 4), QStringLiteral("VENCE: ") + d.vencimiento);
    if (d.conImpresion)
        l.imprimirEn(x1, linea(c, 5), QStringLiteral("F/IMPRESION: ") + d.impresion);
    l.imprimirEn(x1, linea(c, 6), kConservar);
    l.imprimirEn(x1, linea(c, 7), kMantener);
}

// The detail block of the medium and large labels, second column `segunda` cm in.
void detalleAncho(LienzoEtiqueta& l, const DatosEtiqueta& d, double segunda, bool largos, bool advertencias)
{
    const ConfigEtiqueta& c = d.cfg;
    const double x1 = c.DX, x2 = c.DX + segunda;
    l.imprimirEn(x1, linea(c, 0), d.codigo);
    l.imprimirEn(x1, linea(c, 1), d.descripcion);
    l.imprimirEn(x1, linea(c, 2), d.medida);
    if (d.conLote)
        l.imprimirEn(x2, linea(c, 2), QStringLiteral("LOTE: ") + d.lote);
    if (d.conProduccion)
        l.imprimirEn(x1, linea(c, 3), (largos ? QStringLiteral("FECHA DE PRODUCCION: ") : QStringLiteral("PROD: ")) + d.produccion);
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
        encabezado(l, d);
        encabezado(l, d, 5.5);
        detallePequena(l, d, 50, 0);
        detallePequena(l, d, 50, 5.5);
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
    detallePequena(l, d, 60, 0);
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
