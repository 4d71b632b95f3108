/*
 * Lays out the older raw-material sheet. Rows are grouped by IdRef, with the code, name,
 * percentage and figures in each group header, lots as detail lines and a rule as the group
 * footer. The signatures are added to the page footer, and the procedure text, which may grow,
 * ends the report.
 */
#include "orders/arMov_OrdenProduccionMP.h"
#include "orders/arOrdenComun.h"

using namespace reportes;
using ordenes::doc::narrow;

arMov_OrdenProduccionMP::arMov_OrdenProduccionMP()
    : arMovOrdenVieja("arMov_OrdenProduccionMP", QStringLiteral("Explosion de Materiales"),
                      QStringLiteral("Cantidad de Materia Prima en Kilos"))
{
    const Fuente f = narrow(8), t = narrow(9, true);
    Grupo& g = agregarGrupo(QStringLiteral("ghMP"), QStringLiteral("IdRef"), 255, 60, QStringLiteral("gfMP"));
    Seccion& gh = g.encabezado;
    gh.campo(QStringLiteral("fCodigo"), QRect(0, 0, 900, 255), QStringLiteral("Codigo"), {}, f);
    gh.campo(QStringLiteral("fArticulo"), QRect(900, 0, 3150, 255), QStringLiteral("Articulo"), {}, f);
    // Code, name and percentage fill 0 to 4770, where Lote begins.
    gh.campo(QStringLiteral("fPorcentaje"), QRect(4050, 0, 720, 255), QStringLiteral("Porcentaje"), QStringLiteral("0.0000%"), f,
             Alineacion::Derecha);
    materiales({{QStringLiteral("Codigo"), QRect(0, 0, 900, 255)},
                {QStringLiteral("Materia Prima"), QRect(900, 0, 3150, 255)},
                {QStringLiteral("%"), QRect(4050, 0, 720, 255)}},
               gh);
    g.pie.linea(QPoint(0, 30), QPoint(kAncho, 30));

    // The signatures on every page, above the date line.
    Seccion& pf = piePagina;
    // The base footer's controls move down 630 before firmas runs, so the signatures added
    // afterwards stay on top. Their captions end at 60 + 510 = 570, above the date rule, which is
    // now at 45 + 630 = 675.
    for (Control& c : pf.controles) {
        c.caja.translate(0, 630);
        c.linea.translate(0, 630);
    }
    firmas(pf, 60);
    pf.alto += 630;

    Seccion& rf = pieReporte;
    rf.alto = 720;
    rf.etiqueta(QStringLiteral("lProcedimiento"), QRect(0, 90, 1440, 255), QStringLiteral("Procedimiento"), t);
    Control& p = rf.campo(QStringLiteral("fProcedimiento"), QRect(0, 360, kAncho, 300), QStringLiteral("Procedimiento"), {}, f);
    p.multilinea = true;
    p.crece = true;
}
