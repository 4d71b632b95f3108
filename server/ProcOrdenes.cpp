#include "server/Subsistemas.h"

namespace standin {

namespace {

const char* estadoE(const QString& estado, bool cerrada)
{
    if (estado == QLatin1String("P")) return "Pendiente";
    if (estado == QLatin1String("C")) return "Confirmada";
    if (estado == QLatin1String("E")) return "Material Entregado";
    if (estado == QLatin1String("I")) return "En Proceso";
    if (estado == QLatin1String("F")) return cerrada ? "Cerrada" : "Finalizada";
    if (estado == QLatin1String("V")) return "Validada";
    if (estado == QLatin1String("A")) return "Anulada";
    return "";
}

// zubGetOrdenProduccion 33: may the cost detail of the order be shown? Only once it is closed
// (and so costed) or validated.
db::Answer costoConsultable(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdOrdenProduccion"));
    const db::Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {id});
    if (r.isEmpty())
        return db::respuestaError(QStringLiteral("La orden %1 no existe").arg(id));
    const QString estado = r.value(0, QStringLiteral("Estado")).str();
    const bool cerrada = r.value(0, QStringLiteral("Cerrada")).toInt() != 0;
    if (estado == QLatin1String("V") || (estado == QLatin1String("F") && cerrada))
        return db::respuestaError();
    return db::respuestaError(QStringLiteral("La orden %1 no tiene costos que consultar; la orden %1 esta %2")
                                  .arg(id)
                                  .arg(QString::fromLatin1(estadoE(estado, cerrada))));
}

} // namespace

void procedimientosOrdenes(Registro& r)
{
    r.agregar(QStringLiteral("zubGetOrdenProduccion"), QStringLiteral("33"), costoConsultable);
}

} // namespace standin
