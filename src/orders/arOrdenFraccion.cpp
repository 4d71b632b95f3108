/*
 * Fractioning order: wired like packaging, and the packing-material sheet is set to start a new
 * page once cablearME has created it.
 */
#include "orders/arOrdenFraccion.h"
#include "orders/arOrdenME.h"

arOrdenFraccion::arOrdenFraccion()
    : arOrdenDocumento({"arOrdenFraccion", "ORDEN DE FRACCIONAMIENTO / EMPAQUE", "PR-R039", "Jul-2024", "Versión: 02"}, true)
{
    marcoAutorizado();
    materiales(true);
}

void arOrdenFraccion::cablear()
{
    cablearDetalle();
    cablearMP();
    cablearME();
    srOrdenME->encabezadoReporte.nuevaPaginaAntes = true;
}
