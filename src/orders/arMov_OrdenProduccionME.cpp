/*
 * Lays out the older packing-material sheet on the arMovOrdenVieja base. Rows are grouped by
 * IdRef: the group header carries the article code and name plus the figures from materiales, and
 * each detail line is a lot. The group footer holds the detail text and a picture decoded per row,
 * and the signatures close the report.
 */
#include "orders/arMov_OrdenProduccionME.h"
#include "orders/arOrdenComun.h"

using namespace reportes;
using ordenes::doc::narrow;

arMov_OrdenProduccionME::arMov_OrdenProduccionME()
    : arMovOrdenVieja("arMov_OrdenProduccionME", QStringLiteral("Material de Empaque"),
                      QStringLiteral("Cantidad de Empaque en Unidades"))
{
    const Fuente f = narrow(8), t = narrow(8, true);
    Grupo& g = agregarGrupo(QStringLiteral("ghME"), QStringLiteral("IdRef"), 255, 1170, QStringLiteral("gfME"));
    Seccion& gh = g.encabezado;
    gh.campo(QStringLiteral("fIdArticulo"), QRect(0, 0, 900, 255), QStringLiteral("IdArticulo"), {}, f);
    // Code and name fill 0 to 4770, where the Lote column of materiales begins.
    gh.campo(QStringLiteral("fArticulo"), QRect(900, 0, 3870, 255), QStringLiteral("Articulo"), {}, f);
    materiales({{QStringLiteral("Codigo"), QRect(0, 0, 900, 255)}, {QStringLiteral("Materia Prima"), QRect(900, 0, 3870, 255)}}, gh);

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
        // A null or undecodable value leaves an empty image, and the control is then hidden.
        img->imagen = v.isNull() ? QImage() : QImage::fromData(v.toBytes());
        img->visible = !img->imagen.isNull();
    };

    pieReporte.alto = 900;
    // The captions end at 360 + 510 = 870, inside the footer height of 900.
    firmas(pieReporte, 360);
}
