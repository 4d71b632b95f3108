/*
 * Lists the production cost items with the shared button list, headed by a wrapped description
 * label. Recargar fills five columns from zubGetProduccionCostos with option A. The first column
 * is the hidden id, and the cost is formatted as currency. It then makes sure some row is
 * selected, so Modificar has one to open. Passing true keeps the list disabled while its detail
 * window is open; detalle names frmCat_GastosData.
 */
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_GastosData.h"
#include "db/Answer.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLabel>

namespace {
QLabel* encabezado()
{
    auto* l = new QLabel(QStringLiteral(
        "Este es un listado de los costos en que puede incurrir una produccion, aqui se define el catalogo para luego "
        "inclirlos en el proceso propio de la produccion, el costo es en MONEDA LOCAL SIN IMPUESTOS."));
    l->setObjectName(QStringLiteral("lblDescripcion"));
    l->setWordWrap(true);
    return l;
}
} // namespace

frmCat_Gastos::frmCat_Gastos()
    : CatalogoListaBotones(QStringLiteral("frmCat_Gastos"), QStringLiteral("Costos de Produccion"), encabezado(), true)
{
    // Width 0 keeps the id column out of sight while each row still holds its id text.
    lvData->agregarColumna(QStringLiteral("IdGastoProduccion"), 0);
    lvData->agregarColumna(QStringLiteral("Descripcion del Gasto"), 3000);
    lvData->agregarColumna(QStringLiteral("Tipo de Medicion"), 2000);
    // Right-aligned so the formatted amounts line up, e.g. 1234.5 shown as "1,234.50".
    lvData->agregarColumna(QStringLiteral("Costo"), 1440, Qt::AlignRight);
    lvData->agregarColumna(QStringLiteral("Cuenta Contable"), 1440);
    aspectoCatalogo(this);
}

void frmCat_Gastos::Recargar()
{
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetProduccionCostos"));
    c.opcion(QStringLiteral("A"));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar({r.value(i, QStringLiteral("IdCostoProduccion")).str(),
                         r.value(i, QStringLiteral("CostoProduccion")).str(),
                         r.value(i, QStringLiteral("TipoMedicion")).str(),
                         Format(r.value(i, QStringLiteral("Costo")).toDouble(), QStringLiteral("##,##0.00")),
                         r.value(i, QStringLiteral("CuentaContable")).str()});
    // "Modificar" opens the selected record whenever the list holds any: the one chosen before (found
    // again by its id), else the first.
    lvData->elegirPrimeroSiNinguno();
}

CatalogoDetalle* frmCat_Gastos::detalle()
{
    return Formulario<frmCat_GastosData>();
}
