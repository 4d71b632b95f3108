/*
 * Builds and previews the print of one production order. documentoOrden picks a layout object that
 * lives for the whole run. ImprimirOrdenComo feeds that object the header call (option "01") and
 * the order text as tag. It also sets the company picture and name chosen by the parameter
 * Quorvalend, and the user, then hands the title and the run's result to the preview.
 */
#include "orders/ImprimirOrden.h"
#include "orders/Comun.h"
#include "orders/arOrden.h"
#include "orders/arOrdenEnvasado.h"
#include "orders/arOrdenFabricacion.h"
#include "orders/arOrdenFraccion.h"
#include "platform/Prompts.h"
#include "platform/reportes/Documento.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include "shell/zCommon.h"

QString nombreCorporativoAlterno()
{
    return QStringLiteral("QUORVALEND, S.A.");
}

arOrdenDocumento* documentoOrden(int tipo)
{
    // One object per layout for the run of the program, reused by every later print.
    switch (tipo) {
    case 0: {
        static arOrden r;
        return &r;
    }
    case 1: {
        static arOrdenEnvasado r;
        return &r;
    }
    case 2: {
        static arOrdenFabricacion r;
        return &r;
    }
    case 3: {
        static arOrdenFraccion r;
        return &r;
    }
    default: return nullptr;
    }
}

void ImprimirOrden(const QString& orden)
{
    // A text that is not a number gives 0 to GetTipoOrden.
    ImprimirOrdenComo(orden, GetTipoOrden(orden.trimmed().toInt()));
}

void ImprimirOrdenComo(const QString& orden, int tipo)
{
    // Types outside 0 to 3 stop here, before any call to the server.
    arOrdenDocumento* r = documentoOrden(tipo);
    if (!r)
        return;

    db::ServerCall encabezado(QStringLiteral("zubRepProduccionOrdenI"));
    encabezado.opcion(QStringLiteral("01")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
    r->dcRepo(gConexion, encabezado);
    // arOrdenDocumento::seccion reads tag to build the subreports' calls, so tag must name this
    // order.
    r->tag = orden;

    // Compared exactly: "s", " S" or an empty value keep the company's own name and picture.
    if (LeerParametro(QStringLiteral("Quorvalend")) == QLatin1String("S")) {
        r->LogCorp->imagen = zCommon()->ImagenesReportes.imagen(1);
        r->NomCorp->texto = nombreCorporativoAlterno();
    } else {
        r->LogCorp->imagen = zCommon()->ListaDeIconos.imagen(gLogoIndex);
        r->NomCorp->texto = gNomCorp;
    }
    r->lUsuario->texto = gIdUsuario;
    prompts().vistaReporte(r->titulo, r->ejecutar());
}
