/*
 * Lists the finished production orders and starts the costing of one of them. Load fills the grid
 * through GetOrdenesProduccion, which asks the server for orders in state "F" and maps seven
 * answer columns onto the grid's seven columns. A double-click runs Costear, which passes the
 * chosen order to the costing window and disables this list. When the costing fails the costing
 * window re-enables the list; when it succeeds, closing the detail window that follows refreshes
 * and re-enables it.
 */
#include "closing/frmMov_OrdenConta.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenContaTemp.h"
#include "db/Answer.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLabel>
#include <QVBoxLayout>

using namespace cierre;

frmMov_OrdenConta::frmMov_OrdenConta()
{
    setObjectName(QStringLiteral("frmMov_OrdenConta"));
    setWindowTitle(QString::fromUtf8("Verificación Contable"));
    ordenes::fondo(this, 0xC0FFC0);
    vsData = rejilla(this, "vsData",
                     {"Numero", "Fecha", "Fecha Finalizada", "Producto", "Cantidad en Kg/Uni", "Estado", "Usuario"});
    vsData->setColHidden(1, false);
    vsData->setColsClave({1});
    // Column 1 (the order number) and column 5 (the quantity) are the numeric ones.
    numericas(vsData, 1, 1);
    numericas(vsData, 5, 5);
    vsData->setColAlignment(2, Qt::AlignCenter);
    vsData->setColAlignment(3, Qt::AlignCenter);
    vsData->setMinimumSize(900, 420);
    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData);
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { Costear(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenConta::Load()
{
    accion([this] { GetOrdenesProduccion(); });
}

void frmMov_OrdenConta::GetOrdenesProduccion()
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("09")).text(QStringLiteral("Estado"), QStringLiteral("F"));
    const db::Answer r = Ejecutar(c);
    static const QStringList nombres = {QStringLiteral("IdOrdenProduccion"), QStringLiteral("FechaCrea"),
                                        QStringLiteral("FechaFinaliza"), QStringLiteral("Articulo"),
                                        QStringLiteral("Cantidad"), QStringLiteral("Estado"), QStringLiteral("IdUsuarioCrea")};
    llenar(vsData, r, nombres,
           {{QStringLiteral("FechaFinaliza"),
             [](const db::Celda& v) {
                 // A null finish date gives an empty cell rather than a converted null.
                 return v.isNull() ? QString() : Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM"));
             }},
            {QStringLiteral("Cantidad"), [](const db::Celda& v) { return Format(v.toDouble(), kDos); }}});
}

void frmMov_OrdenConta::Costear()
{
    // Without a row to act on, nothing opens and the list stays enabled.
    if (!hayFila(vsData))
        return;
    frmMov_OrdenContaTemp* w = Formulario<frmMov_OrdenContaTemp>();
    // The order number in column 1 becomes the costing window's tag, which its server call reads.
    // The product in column 4, with two leading spaces, rides on Label1's tag and later heads the
    // detail window.
    setTag(w, vsData->TextMatrix(vsData->Row(), 1));
    setTag(w->Label1, QStringLiteral("  ") + vsData->TextMatrix(vsData->Row(), 4));
    // The list stays disabled until the costing window or the detail window re-enables it on
    // close.
    setEnabled(false);
    w->show();
}
