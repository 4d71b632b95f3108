#include "server/Subsistemas.h"

namespace standin {

namespace {

// zubGetProduccionMasterPlan 06: may the plan take a template load? Not once it has generated orders.
db::Answer masterPlanCargable(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdMasterPlan"));
    c.entero(QStringLiteral("Origen")); // only the template load (1) asks; every origin follows the same rule
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionMasterPlan WHERE IdMasterPlan=?"), {id}))
        return db::respuestaError(QStringLiteral("El Master Plan %1 no existe").arg(id));
    const bool conOrdenes = c.bd.existe(
        QStringLiteral("SELECT 1 FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=? AND IdOrdenProduccion IS NOT NULL"
                       " UNION ALL SELECT 1 FROM PRODUCCIONORDENENC WHERE IdMasterPlan=?"),
        {id, id});
    if (conOrdenes)
        return db::respuestaError(QStringLiteral("El Master Plan %1 ya tiene ordenes generadas").arg(id));
    return db::respuestaError();
}

} // namespace

void procedimientosPlanificacion(Registro& r)
{
    r.agregar(QStringLiteral("zubGetProduccionMasterPlan"), QStringLiteral("06"), masterPlanCargable);
}

} // namespace standin
