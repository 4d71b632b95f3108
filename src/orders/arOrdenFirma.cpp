/*
 * Signature block with no data source: a 5580-wide frame with a caption under it. lblAutorizado
 * keeps the caption so the caller can change its text after construction.
 */
#include "orders/arOrdenFirma.h"
#include "orders/arOrdenComun.h"

using namespace reportes;

arOrdenFirma::arOrdenFirma()
{
    nombre = QStringLiteral("arOrdenFirma");
    anchoImpresion = 5760;
    // No data: the detail prints once.
    Seccion& d = detalle;
    d.alto = 1080;
    d.rectangulo(QRect(90, 90, 5580, 720), QStringLiteral("Marco"));
    lblAutorizado = &d.etiqueta(QStringLiteral("lblAutorizado"), QRect(90, 810, 5580, 270), QStringLiteral("Autorizado por AC"),
                                ordenes::doc::narrow(8, true), Alineacion::Centro);
}
