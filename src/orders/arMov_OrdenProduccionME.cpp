#include "orders/arMov_OrdenProduccionME.h"
#include "orders/arOrdenComun.h"

using namespace reportes;
using ordenes::doc::narrow;

arMov_OrdenProduccionME::arMov_OrdenProduccionME()
    : arMovOrdenVieja("arMov_OrdenProduccionME", QStringLiteral("Material de Empaque"),
                      QStringLiteral("Cantidad de Empaque en Unidades"))
{
    const Fuente f = narrow(8), t = narrow(8, true);
    const QString n2 = QStringLiteral("#,##0.00");
    encabezados({{QStringLiteral("Codigo"), QRect(0, 0, 900, 255)},
                 {QStringLiteral("Materia Prima"), QRect(900, 0, 3870, 255)},
                 {QStringLiteral("Lote"), QRect(4770, 0, 1170, 255)},
                 {QStringLiteral("Vence"), QRect(5940, 0, 990, 255)},
                 {QStringLiteral("Requerida"), QRect(6930, 0, 1035, 255)},
                 {QStringLiteral("Entregada"), QRect(7965, 0, 1035, 255)},
                 {QStringLiteral("Devuelta"), QRect(9000, 0, 1035, 255)},
                 {QStringLiteral("Merma"), QRect(10035, 0, 1035, 255)}});

    Grupo& g = agregarGrupo(QStringLiteral("ghME"), QStringLiteral("IdRef"), 255, 1170, QStringLiteral("gfME"));
    Seccion& gh = g.encabezado;
    gh.campo(QStringLiteral("fIdArticulo"), QRect(0, 0, 900, 255), QStringLiteral("IdArticulo"), {}, f);
    gh.campo(QStringLiteral("fArticulo"), QRect(900, 0, 3870, 255), QStringLiteral("Articulo"), {}, f);
    gh.campo(QStringLiteral("fCantidadReq"), QRect(6930, 0, 1035, 255), QStringLiteral("CantidadReq"), n2, f, Alineacion::Derecha);
    gh.campo(QStringLiteral("fCantidadDes"), QRect(7965, 0, 1035, 255), QStringLiteral("CantidadDes"), n2, f, Alineacion::Derecha);
    gh.campo(QStringLiteral("fCantidadDev"), QRect(9000, 0, 1035, 255), QStringLiteral("CantidadDev"), n2, f, Alineacion::Derecha);
    gh.campo(QStringLiteral("fMerma"), QRect(10035, 0, 1035, 255), QStringLiteral("Merma"), n2, f, Alineacion::Derecha);

    // Under each material: its detail text and its picture (the column Picture holds the image's bytes).
    Seccion& gf = g.pie;
    gf.etiqueta(QStringLiteral("lDetalle"), QRect(900, 45, 720, 225), QStringLiteral("Detalle:"), t);
    Control& d = gf.campo(QStringLiteral("fDetalle"), QRect(1620, 45, 6300, 1035), QStringLiteral("Detalle"), {}, f);
    d.multilinea = true;
    gf.imagen(QStringLiteral("Picture"), QRect(8100, 45, 2970, 1035));
    gf.linea(QPoint(0, 1125), QPoint(kAncho, 1125));
    gf.alFormatear = [](Seccion& s, const Fila& fila) {
        Control* img = s.control(QStringLiteral("Picture"));
        const db::Value v = fila.valor(QStringLiteral("Picture"));
        img->imagen = v.isNull() ? QImage() : QImage::fromData(v.toBytes());
        img->visible = !img->imagen.isNull();
    };

    detalle.alto = 240;
    detalle.campo(QStringLiteral("fLote"), QRect(4770, 0, 1170, 225), QStringLiteral("Lote"), {}, f);
    detalle.campo(QStringLiteral("fLoteVence"), QRect(5940, 0, 990, 225), QStringLiteral("LoteVence"), QStringLiteral("dd-mmm-yyyy"),
                  f, Alineacion::Centro);
    detalle.campo(QStringLiteral("fCantK"), QRect(7965, 0, 1035, 225), QStringLiteral("CantK"), n2, f, Alineacion::Derecha);

    pieReporte.alto = 900;
    firmas(pieReporte, 360);
}
