#include "server/Subsistemas.h"

namespace standin {

void esquemaPlanificacion(Bd& bd)
{
    // Estado: PENDIENTE -> ANALIZADO -> ORDENES GENERADAS -> CONFIRMADO. A line's IdVersionFormula is the
    // analysis result: 0 not analysed, > 0 the version to produce, -1 no formula, -2 several formulas.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE ProduccionMasterPlan (
    IdMasterPlan INTEGER PRIMARY KEY, Fecha DATETIME NOT NULL, Descripcion TEXT NOT NULL,
    Estado TEXT NOT NULL CHECK (Estado IN ('PENDIENTE','ANALIZADO','ORDENES GENERADAS','CONFIRMADO')),
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE ProduccionMasterPlanDetalle (
    IdTabla INTEGER PRIMARY KEY, IdMasterPlan INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL,
    Cantidad REAL NOT NULL, Notas TEXT, IdVersionFormula INTEGER NOT NULL DEFAULT 0, IdOrdenProduccion INTEGER);
CREATE INDEX ProduccionMasterPlanDetalle_Plan ON ProduccionMasterPlanDetalle (IdMasterPlan);
)sql"));
}

void semillaPlanificacion(Semilla& s)
{
    const struct {
        int id;
        const char* descripcion;
        const char* estado;
        int dias;
    } planes[] = {
        {1, "PLAN SEMANA PROXIMA", "PENDIENTE", -1},
        {2, "PLAN DE FRACCIONADOS", "CONFIRMADO", -3},
        {3, "PLAN DE REPOSICION", "ANALIZADO", -2},
    };
    for (const auto& p : planes)
        s.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionMasterPlan (IdMasterPlan, Fecha, Descripcion, Estado,"
                                     " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,'planif',?)"),
                      {p.id, s.dia(p.dias, QTime(7, 30)), p.descripcion, p.estado, s.dia(p.dias, QTime(7, 30))});

    // Plan 2 generated orders 1015 (304, 305 of V20) and 1016 (309 of V30); 306 lies in two formulas (-2),
    // 301 has no fractioning formula (-1) and 999 is no presentation (-1). Plan 3 is analysed, no orders.
    const struct {
        int id;
        int plan;
        int presentacion;
        double cantidad;
        int version;
        int orden;
        const char* notas;
    } lineas[] = {
        {700, 2, 304, 100, 20, 1015, "PEDIDO SUPERMERCADOS"},
        {701, 2, 305, 200, 20, 1015, ""},
        {702, 2, 309, 100, 30, 1016, ""},
        {703, 2, 306, 50, -2, 0, "DOS FORMULAS"},
        {704, 2, 301, 80, -1, 0, ""},
        {705, 2, 999, 10, -1, 0, "PRESENTACION DESCONOCIDA"},
        {706, 3, 304, 150, 20, 0, ""},
        {707, 3, 309, 60, 30, 0, "URGENTE"},
    };
    for (const auto& l : lineas)
        s.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionMasterPlanDetalle (IdTabla, IdMasterPlan, IdPresentacion,"
                                     " Cantidad, Notas, IdVersionFormula, IdOrdenProduccion) VALUES (?,?,?,?,?,?,?)"),
                      {l.id, l.plan, l.presentacion, l.cantidad, l.notas, l.version,
                       l.orden ? db::Value(l.orden) : db::Value()});
}

} // namespace standin
