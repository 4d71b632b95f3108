/*
 * Packaging order: the shared typed layout with the fixed signature frame and both material
 * sheets, with the packing material on its own page.
 */
#include "orders/arOrdenEnvasado.h"
#include "orders/arOrdenME.h"

arOrdenEnvasado::arOrdenEnvasado()
    : arOrdenDocumento({"arOrdenEnvasado", "ORDEN DE ENVASADO / EMPAQUE", "PR-R040", "Jul-2024", "Versión: 02"}, true)
{
    marcoAutorizado();
    materiales(true);
}

void arOrdenEnvasado::cablear()
{
    cablearDetalle();
    cablearMP();
    cablearME();
    srOrdenME->encabezadoReporte.nuevaPaginaAntes = true;
}
