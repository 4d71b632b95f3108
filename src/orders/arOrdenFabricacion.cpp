/*
 * Manufacturing order: the signature subreport sits in the header at y 2070 and only raw material
 * prints. The title change must come after cablearMP, which creates srOrdenMP.
 */
#include "orders/arOrdenFabricacion.h"
#include "orders/arOrdenMP.h"

arOrdenFabricacion::arOrdenFabricacion()
    : arOrdenDocumento({"arOrdenFabricacion", "ORDEN DE FABRICACION", "PR-R024", "Jul-2024", "Versión: 02"}, true)
{
    encabezadoReporte.subreporte(QStringLiteral("srOrdenFirma"), QRect(0, 2070, 5760, 270));
    materiales(false);
}

void arOrdenFabricacion::cablear()
{
    cablearDetalle();
    cablearFirma();
    cablearMP();
    srOrdenMP->lMateriales->texto = QStringLiteral("FORMULA UNITAREA E INDUSTRIAL");
}
