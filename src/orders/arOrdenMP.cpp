/*
 * Builds the raw-material sheet. A short header holds the title and column captions, and each line
 * gives one lot: share, required, dispatched and returned quantities, lot, supplier and expiry. A
 * footer of totals, signatures and notes follows. Hiding of repeated material columns and of zero
 * quantities comes from reglas, which needs each named control created first.
 */
#include "orders/arOrdenMP.h"

using namespace reportes;
using ordenes::doc::narrow;

arOrdenMP::arOrdenMP()
{
    nombre = QStringLiteral("arOrdenMP");
    anchoImpresion = 15120;
    const Fuente t = narrow(8, true), f = narrow(8);
    const QString n4 = QStringLiteral("#,##0.0000");

    Seccion& rh = encabezadoReporte;
    rh.alto = 720;
    lMateriales = &rh.etiqueta(QStringLiteral("lMateriales"), QRect(90, 0, 14580, 270), QStringLiteral("MATERIA PRIMA"),
                               narrow(10, true), Alineacion::Centro);
    const struct {
        const char* nombre;
        const char* texto;
        int x, ancho;
    } titulos[] = {{"lhCodigo", "Codigo", 90, 630},         {"lhArticulo", "Materia Prima", 720, 3600},
                   {"lhPor", "%", 4320, 720},               {"lhCanR", "Cant. Req.", 5040, 720},
                   {"lhReal", "Cant. Pesada", 5760, 720},   {"lhCanDes", "Cant. Desp.", 6480, 720},
                   {"lhCanDev", "Cant. Dev.", 7200, 720},   {"lhLote", "Lote", 7920, 1440},
                   {"lhProveedor", "Proveedor", 9360, 2880}, {"lhVence", "Vencimiento", 12240, 810},
                   {"lhCantidadK", "Cant. Lote", 13050, 720}, {"lhFirma", "Firma AC", 13770, 900}};
    // Captions at 450 over the rule at 690 fill the 720-high header; the twelve columns run from
    // 90 to 14670.
    for (const auto& h : titulos)
        rh.etiqueta(QString::fromLatin1(h.nombre), QRect(h.x, 450, h.ancho, 225), QString::fromLatin1(h.texto), narrow(7, true),
                    Alineacion::Centro);
    rh.linea(QPoint(90, 690), QPoint(14670, 690));

    Seccion& d = detalle;
    d.alto = 240;
    d.linea(QPoint(90, 232), QPoint(14670, 232));
    d.campo(QStringLiteral("fCodigo"), QRect(90, 0, 630, 225), QStringLiteral("Codigo"), {}, f);
    d.campo(QStringLiteral("fArticulo"), QRect(720, 0, 3600, 225), QStringLiteral("Articulo"), {}, f);
    d.campo(QStringLiteral("fPor"), QRect(4320, 0, 720, 225), QStringLiteral("Porcentaje"), QStringLiteral("0.0000%"), f,
            Alineacion::Derecha);
    d.campo(QStringLiteral("fCanR"), QRect(5040, 0, 720, 225), QStringLiteral("CantidadReq"), n4, f, Alineacion::Derecha);
    // The Cant. Pesada cell is an empty label rather than a field, so it prints blank on every
    // line.
    d.etiqueta(QStringLiteral("lReal"), QRect(5805, 0, 630, 225), {}, f);
    d.campo(QStringLiteral("fCanDes"), QRect(6480, 0, 720, 225), QStringLiteral("CantidadDes"), n4, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fCanDev"), QRect(7200, 0, 720, 225), QStringLiteral("CantidadDev"), n4, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fLote"), QRect(7965, 0, 1395, 225), QStringLiteral("Lote"), {}, f);
    d.campo(QStringLiteral("fProveedor"), QRect(9360, 0, 2880, 225), QStringLiteral("Proveedor"), {}, f);
    d.campo(QStringLiteral("fLoteVence"), QRect(12240, 0, 810, 225), QStringLiteral("LoteVence"), QStringLiteral("d-mmm-yyyy"),
            f, Alineacion::Centro);
    d.campo(QStringLiteral("fCantidadK"), QRect(13050, 0, 720, 225), QStringLiteral("CantK"), n4, f, Alineacion::Derecha);
    d.etiqueta(QStringLiteral("lFirma"), QRect(13815, 0, 810, 225), {}, f);
    // Besides the five shared with the packing sheet, the share and the empty Cant. Pesada cell
    // show only on a material's first lot. Lot, supplier, expiry and CantK print on every line.
    reglas({QStringLiteral("fCodigo"), QStringLiteral("fArticulo"), QStringLiteral("fCanR"), QStringLiteral("fCanDes"),
            QStringLiteral("fCanDev"), QStringLiteral("fPor"), QStringLiteral("lReal")});

    Seccion& rf = pieReporte;
    rf.linea(QPoint(4320, 15), QPoint(7920, 15));
    rf.etiqueta(QStringLiteral("lTotal"), QRect(3330, 30, 990, 225), QStringLiteral("TOTAL:"), t);
    // The percentage total is a fixed 100.0000% caption, not a sum of the lines.
    rf.etiqueta(QStringLiteral("lPorTotal"), QRect(4320, 30, 720, 225), QStringLiteral("100.0000%"), t, Alineacion::Derecha);
    rf.campo(QStringLiteral("tCantidadReq"), QRect(5040, 30, 720, 225), QStringLiteral("tCantidadReq"), n4, t, Alineacion::Derecha);
    rf.etiqueta(QStringLiteral("lRealTotal"), QRect(5805, 30, 630, 225), {}, t);
    rf.campo(QStringLiteral("tCantidadDes"), QRect(6480, 30, 720, 225), QStringLiteral("tCantidadDes"), n4, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("tCantidadDev"), QRect(7200, 30, 720, 225), QStringLiteral("tCantidadDev"), n4, t, Alineacion::Derecha);
    // Signature lines sit at 1080 with captions at 1170. xObs 1440 puts the notes caption at 90,
    // and the footer ends 1710 + 480 = 2190 high.
    firmasYObservaciones(1080, 1440, 1710);
}
