#include "server/Subsistemas.h"
#include "server/Limites.h"
#include "platform/core/Numeros.h"
#include <algorithm>
#include <cmath>

// Master plans: the list, template lines, the analysis against the fractioning formulas, the generation
// check and the feeds of the order generation, the link of generated orders, the confirmation and the
// supply request of a plan. The template-load check (Get 06) lives with the requisitions.
namespace standin {

using db::Answer;
using db::Value;

namespace {

const QString kError = QStringLiteral("Error");

qint64 planDe(Contexto& c)
{
    return c.entero(QStringLiteral("IdMasterPlan"));
}

bool existePlan(Bd& bd, qint64 id)
{
    return bd.existe(QStringLiteral("SELECT 1 FROM ProduccionMasterPlan WHERE IdMasterPlan=?"), {id});
}

void exigirPlan(Bd& bd, qint64 id)
{
    if (!existePlan(bd, id))
        throw Rechazo(QStringLiteral("El Master Plan %1 no existe").arg(id));
}

// The version of the only fractioning formula linked to the presentation that has an active validated
// version; -2 when there are several, -1 when there is none (unknown presentations included).
qint64 versionFraccionado(Bd& bd, qint64 presentacion)
{
    const Answer a = bd.consultar(QStringLiteral("SELECT v.IdTabla FROM FormulaPresentaciones fp"
                                                 " JOIN Formulas f ON f.IdFormula=fp.IdFormula"
                                                 " JOIN FormulaVersiones v ON v.IdFormula=f.IdFormula"
                                                 " WHERE fp.IdPresentacion=? AND f.TipoFormula=2 AND v.Estado='A'"
                                                 " AND v.Validada='SI' ORDER BY v.IdTabla"),
                                  {presentacion});
    if (a.rowCount() == 0)
        return -1;
    return a.rowCount() == 1 ? a.value(0, 0).toInt() : -2;
}

// Get 01: every plan, by number.
Answer lista(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdMasterPlan, Fecha, Descripcion, Estado, IFNULL(IdUsuarioCrea,'')"
                                         " AS IdUsuarioCrea FROM ProduccionMasterPlan ORDER BY IdMasterPlan"));
}

// Get 02: the plan's lines in load order; names '' for an unknown presentation, order 0 while none.
Answer lineas(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT d.IdVersionFormula, d.IdPresentacion, IFNULL(d.IdOrdenProduccion,0) AS IdOrdenProduccion,"
                       " IFNULL(p.IdArticulo,'') AS IdArticulo, IFNULL(a.Descripcion,'') AS Descripcion,"
                       " IFNULL(p.Descripcion,'') AS Presentacion, d.Cantidad, IFNULL(d.Notas,'') AS Notas"
                       " FROM ProduccionMasterPlanDetalle d"
                       " LEFT JOIN Presentaciones p ON p.IdPresentacion=d.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " WHERE d.IdMasterPlan=? ORDER BY d.IdTabla"),
        {planDe(c)});
}

// The green lines without an order (what the generation turns into orders).
const char* kPendientes = " FROM ProduccionMasterPlanDetalle d WHERE d.IdMasterPlan=? AND d.IdVersionFormula>0"
                          " AND d.IdOrdenProduccion IS NULL";

// Get 03: one row per version to produce, its kilos (units x Factor).
Answer ordenesAGenerar(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT d.IdVersionFormula, ROUND(SUM(d.Cantidad*IFNULL((SELECT p.Factor FROM"
                                         " Presentaciones p WHERE p.IdPresentacion=d.IdPresentacion),0)),4) AS Total") +
                              QLatin1String(kPendientes) + QStringLiteral(" GROUP BY d.IdVersionFormula ORDER BY d.IdVersionFormula"),
                          {planDe(c)});
}

// Get 04: the presentations of one version, units summed.
Answer presentacionesVersion(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT d.IdPresentacion, ROUND(SUM(d.Cantidad),4) AS Cantidad") +
                              QLatin1String(kPendientes) +
                              QStringLiteral(" AND d.IdVersionFormula=? GROUP BY d.IdPresentacion ORDER BY MIN(d.IdTabla)"),
                          {planDe(c), c.entero(QStringLiteral("IdVersionFormula"))});
}

// Get 05: always one row, the version's non-empty notes in line order joined with "; ".
Answer notasVersion(Contexto& c)
{
    const Answer a = c.bd.consultar(QStringLiteral("SELECT d.Notas") + QLatin1String(kPendientes) +
                                        QStringLiteral(" AND d.IdVersionFormula=? AND TRIM(IFNULL(d.Notas,''))<>''"
                                                       " ORDER BY d.IdTabla"),
                                    {planDe(c), c.entero(QStringLiteral("IdVersionFormula"))});
    QStringList notas;
    for (int i = 0; i < a.rowCount(); ++i)
        notas << a.value(i, 0).str();
    return Answer({QStringLiteral("Notas")}, {{Value(notas.join(QStringLiteral("; ")))}});
}

// Get 07: may a supply request be made for the plan? Only once confirmed, and only one request per plan.
Answer surtidoPermitido(Contexto& c)
{
    const qint64 id = planDe(c);
    const Value estado = c.bd.escalar(QStringLiteral("SELECT Estado FROM ProduccionMasterPlan WHERE IdMasterPlan=?"), {id});
    if (estado.isNull())
        return db::respuestaError(QStringLiteral("El Master Plan %1 no existe").arg(id));
    if (estado.str() != QLatin1String("CONFIRMADO"))
        return db::respuestaError(QStringLiteral("El Master Plan %1 no esta confirmado").arg(id));
    const Value s = c.bd.escalar(QStringLiteral("SELECT MIN(IdSurtido) FROM Surtidos WHERE IdMasterPlan=?"), {id});
    if (!s.isNull())
        return db::respuestaError(QStringLiteral("El Master Plan %1 ya tiene la solicitud de surtido %2").arg(id).arg(s.toInt()));
    return db::respuestaError();
}

// Set 01: a new empty plan; answers its number.
Answer crear(Contexto& c)
{
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('MasterPlan', 1) ON CONFLICT (Tipo) DO NOTHING"));
    qint64 id = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='MasterPlan'")).toInt();
    // A number already used (a plan written by other means) is skipped.
    id = std::max(id, c.bd.escalar(QStringLiteral("SELECT IFNULL(MAX(IdMasterPlan),0) FROM ProduccionMasterPlan")).toInt() + 1);
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=? WHERE Tipo='MasterPlan'"), {id + 1});
    const QString usuario = c.texto(QStringLiteral("IdUsuario")).trimmed();
    c.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionMasterPlan (IdMasterPlan, Fecha, Descripcion, Estado, IdUsuarioCrea,"
                                 " FechaCrea) VALUES (?,?,'','PENDIENTE',?,?)"),
                  {id, c.ahora(), usuario, c.ahoraIso()});
    return Answer({QStringLiteral("IdMasterPlan"), kError}, {{Value(id), Value(QString())}});
}

// True when the plan's totals with one more line of `cantidad` units of `presentacion` certainly stay
// far inside the figure range: each read below takes an index lookup, not a pass over the plan's lines.
bool totalesSinRiesgo(Bd& bd, qint64 plan, qint64 presentacion, double cantidad)
{
    const auto valor = [&](const QString& sql, const QVector<Value>& args) {
        const Value v = bd.escalar(sql, args);
        return v.isNull() ? 0.0 : v.toDouble();
    };
    // One aggregate a statement, so each is read from an index's end.
    const auto dePlan = [&](const char* agregado) {
        return valor(QStringLiteral("SELECT %1 FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=?")
                         .arg(QLatin1String(agregado)),
                     {plan});
    };
    const double desde = dePlan("MIN(IdTabla)"), hasta = dePlan("MAX(IdTabla)");
    const double lineas = hasta >= desde && hasta > 0 ? hasta - desde + 1 : 0;
    const double cantidadMax = std::max(std::abs(dePlan("MIN(Cantidad)")), std::abs(dePlan("MAX(Cantidad)")));
    // Factors are positive: the largest is read from the end of Presentaciones_Factor, not by a pass.
    const double factorMax = valor(QStringLiteral("SELECT MAX(Factor) FROM Presentaciones"), {});
    const double factor =
        std::abs(valor(QStringLiteral("SELECT Factor FROM Presentaciones WHERE IdPresentacion=?"), {presentacion}));
    const double unidades = lineas * cantidadMax + std::abs(cantidad);
    const double kilos = lineas * cantidadMax * factorMax + std::abs(cantidad) * factor;
    return std::isfinite(unidades) && std::isfinite(kilos) && unidades < kCifraMaxima / 2 && kilos < kCifraMaxima / 2;
}

// Set 02: appends one template line (unknown presentations are kept; the analysis marks them -1).
Answer agregarLinea(Contexto& c)
{
    const qint64 id = planDe(c);
    exigirPlan(c.bd, id);
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    const QString notas = c.texto(QStringLiteral("Notas"));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IdMasterPlan=?"), {id}))
        throw Rechazo(QStringLiteral("El Master Plan %1 ya tiene ordenes generadas").arg(id));
    if (!(cantidad > 0.00005))
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    // The plan's totals (units, and kilos per version) stay figures: all lines together bound each of them.
    // Summing every line on each call would make a long template load quadratic, so the sums are taken only
    // when a bound (the lines' id span times the largest quantity and the largest factor) could reach the limit.
    if (!totalesSinRiesgo(c.bd, id, presentacion, cantidad)) {
        const Answer totales = c.bd.consultar(
            QStringLiteral("SELECT IFNULL(SUM(d.Cantidad),0), IFNULL(SUM(d.Cantidad*IFNULL(p.Factor,0)),0),"
                           " IFNULL((SELECT Factor FROM Presentaciones WHERE IdPresentacion=?),0)"
                           " FROM ProduccionMasterPlanDetalle d LEFT JOIN Presentaciones p ON p.IdPresentacion=d.IdPresentacion"
                           " WHERE d.IdMasterPlan=?"),
            {presentacion, id});
        cifraDerivada(totales.value(0, 0).toDouble() + cantidad, QStringLiteral("Total del plan"));
        cifraDerivada(totales.value(0, 1).toDouble() + cantidad * totales.value(0, 2).toDouble(),
                     QStringLiteral("Total de kilos del plan"));
    }
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO ProduccionMasterPlanDetalle (IdMasterPlan, IdPresentacion, Cantidad, Notas,"
                                 " IdVersionFormula) VALUES (?,?,ROUND(?,4),?,0)"),
                  {id, presentacion, cantidad, notas});
    return db::respuestaError();
}

// Set 03: classifies every line without an order; a PENDIENTE plan becomes ANALIZADO.
Answer analizar(Contexto& c)
{
    const qint64 id = planDe(c);
    exigirPlan(c.bd, id);
    const Answer a = c.bd.consultar(QStringLiteral("SELECT IdTabla, IdPresentacion FROM ProduccionMasterPlanDetalle"
                                                   " WHERE IdMasterPlan=? AND IdOrdenProduccion IS NULL ORDER BY IdTabla"),
                                    {id});
    for (int i = 0; i < a.rowCount(); ++i)
        c.bd.ejecutar(QStringLiteral("UPDATE ProduccionMasterPlanDetalle SET IdVersionFormula=? WHERE IdTabla=?"),
                      {versionFraccionado(c.bd, a.value(i, 1).toInt()), a.value(i, 0)});
    c.bd.ejecutar(QStringLiteral("UPDATE ProduccionMasterPlan SET Estado='ANALIZADO', IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdMasterPlan=? AND Estado='PENDIENTE'"),
                  {c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso(), id});
    return db::respuestaError();
}

// Set 04: the check before generating: how many orders would be made, and what the user should know.
Answer revisarGeneracion(Contexto& c)
{
    const qint64 id = planDe(c);
    const QStringList cols{kError, QStringLiteral("Ordenes")};
    auto respuesta = [&](const QString& error, qint64 ordenes) {
        return Answer(cols, {{Value(error), Value(ordenes)}});
    };
    if (!existePlan(c.bd, id))
        return respuesta(QStringLiteral("El Master Plan %1 no existe").arg(id), 0);
    const Answer a = c.bd.consultar(
        QStringLiteral("SELECT COUNT(CASE WHEN IdVersionFormula=0 THEN 1 END),"
                       " COUNT(DISTINCT CASE WHEN IdVersionFormula>0 THEN IdVersionFormula END),"
                       " COUNT(CASE WHEN IdVersionFormula<0 THEN 1 END)"
                       " FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=? AND IdOrdenProduccion IS NULL"),
        {id});
    if (a.value(0, 0).toInt() > 0)
        return respuesta(QStringLiteral("Existen lineas sin analizar; ejecute Analizar Carga"), 0);
    const qint64 ordenes = a.value(0, 1).toInt();
    if (ordenes == 0)
        return respuesta(QStringLiteral("No hay presentaciones validadas pendientes de generar orden"), 0);
    const qint64 k = a.value(0, 2).toInt();
    if (k > 0)
        return respuesta(QStringLiteral("Atencion: %1 lineas no generaran orden").arg(k), ordenes);
    return respuesta(QString(), ordenes);
}

// Set 05: the generated order takes the version's green lines without an order.
Answer vincularOrden(Contexto& c)
{
    const qint64 id = planDe(c);
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const qint64 version = c.entero(QStringLiteral("IdVersionFormula"));
    exigirPlan(c.bd, id);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {orden}))
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(orden));
    const int n = c.bd.ejecutar(QStringLiteral("UPDATE ProduccionMasterPlanDetalle SET IdOrdenProduccion=? WHERE"
                                               " IdMasterPlan=? AND IdVersionFormula=? AND IdVersionFormula>0"
                                               " AND IdOrdenProduccion IS NULL"),
                                {orden, id, version});
    if (n == 0)
        throw Rechazo(QStringLiteral("El Master Plan %1 no tiene lineas pendientes de la version %2").arg(id).arg(version));
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET IdMasterPlan=? WHERE IDORDENPRODUCCION=?"), {id, orden});
    c.bd.ejecutar(QStringLiteral("UPDATE ProduccionMasterPlan SET Estado='ORDENES GENERADAS', FechaModifica=?"
                                 " WHERE IdMasterPlan=?"),
                  {c.ahoraIso(), id});
    return db::respuestaError();
}

// Set 06: confirms the plan and each of its pending orders (order Set 08); one refused order refuses all.
Answer confirmarPlan(Contexto& c)
{
    const qint64 id = planDe(c);
    const QString usuario = c.texto(QStringLiteral("IdUsuario")).trimmed();
    exigirPlan(c.bd, id);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IdMasterPlan=? AND Estado<>'A'"), {id}))
        throw Rechazo(QStringLiteral("El Master Plan %1 no tiene ordenes generadas").arg(id));
    const Procedimiento confirmarOrden =
        registro().buscar(QStringLiteral("zubSetOrdenProduccion"), QStringLiteral("08"));
    const Answer pendientes = c.bd.consultar(QStringLiteral("SELECT IDORDENPRODUCCION FROM PRODUCCIONORDENENC WHERE"
                                                            " IdMasterPlan=? AND Estado='P' ORDER BY IDORDENPRODUCCION"),
                                             {id});
    for (int i = 0; i < pendientes.rowCount(); ++i) {
        db::ServerCall llamada(QStringLiteral("zubSetOrdenProduccion"));
        llamada.opcion(QStringLiteral("08"))
            .integer(QStringLiteral("IdOrdenProduccion"), pendientes.value(i, 0).toInt())
            .text(QStringLiteral("IdUsuario"), usuario);
        Contexto sub(c.bd, llamada, c.ahora());
        const Answer r = confirmarOrden(sub);
        const QString error = r.isEmpty() || !r.hasColumn(kError) ? QString() : r.value(0, kError).str();
        if (!error.isEmpty())
            throw Rechazo(error);
    }
    c.bd.ejecutar(QStringLiteral("UPDATE ProduccionMasterPlan SET Estado='CONFIRMADO', IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdMasterPlan=?"),
                  {usuario, c.ahoraIso(), id});
    return db::respuestaError();
}

// Surtido Set 03: the plan's confirmed (or delivered) orders that are in no request join the request,
// which then names the plan.
Answer surtidoDelPlan(Contexto& c)
{
    const qint64 surtido = c.entero(QStringLiteral("IdSurtido"));
    const qint64 id = planDe(c);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Surtidos WHERE IdSurtido=?"), {surtido}))
        throw Rechazo(QStringLiteral("La solicitud de surtido %1 no existe").arg(surtido));
    exigirPlan(c.bd, id);
    c.bd.ejecutar(QStringLiteral("INSERT INTO SurtidoOrdenes (IdOrdenProduccion, IdSurtido) SELECT o.IDORDENPRODUCCION, ?"
                                 " FROM PRODUCCIONORDENENC o WHERE o.IdMasterPlan=? AND o.Estado IN ('C','E') AND NOT EXISTS"
                                 " (SELECT 1 FROM SurtidoOrdenes s WHERE s.IdOrdenProduccion=o.IDORDENPRODUCCION)"
                                 " ORDER BY o.IDORDENPRODUCCION"),
                  {surtido, id});
    c.bd.ejecutar(QStringLiteral("UPDATE Surtidos SET IdMasterPlan=? WHERE IdSurtido=?"), {id, surtido});
    return db::respuestaError();
}

} // namespace

void procedimientosPlanMaestro(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const QString get = s("zubGetProduccionMasterPlan"), set = s("zubSetProduccionMasterPlan");
    r.agregar(get, s("01"), lista);
    r.agregar(get, s("02"), lineas);
    r.agregar(get, s("03"), ordenesAGenerar);
    r.agregar(get, s("04"), presentacionesVersion);
    r.agregar(get, s("05"), notasVersion);
    r.agregar(get, s("07"), surtidoPermitido);
    r.agregar(set, s("01"), crear);
    r.agregar(set, s("02"), agregarLinea);
    r.agregar(set, s("03"), analizar);
    r.agregar(set, s("04"), revisarGeneracion);
    r.agregar(set, s("05"), vincularOrden);
    r.agregar(set, s("06"), confirmarPlan);
    r.agregar(s("zubSetProduccionSurtido"), s("03"), surtidoDelPlan);
}

} // namespace standin
