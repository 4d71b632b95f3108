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
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdMasterPlan INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL,
    Cantidad REAL NOT NULL, Notas TEXT, IdVersionFormula INTEGER NOT NULL DEFAULT 0, IdOrdenProduccion INTEGER);
CREATE INDEX ProduccionMasterPlanDetalle_Plan ON ProduccionMasterPlanDetalle (IdMasterPlan);
-- The largest and smallest quantity of a plan, read on each template line to bound its totals.
CREATE INDEX ProduccionMasterPlanDetalle_Cantidad ON ProduccionMasterPlanDetalle (IdMasterPlan, Cantidad);
)sql"));

    // Requisitions: P editable -> C confirmed -> X taken by an explosion. Lines hold units of a presentation
    // id that need not exist (an import keeps unknown ids); one line per presentation.
    // Explosions: the presentations of a run (IdVersionFormula 0 = not classified yet, > 0 the version,
    // -1 no formula, -2 several formulas) and its raw-material (kilos) and packing (KU) results. Results are
    // kept unrounded and rounded once when answered.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE ProduccionReq (
    IdReqProduccion INTEGER PRIMARY KEY, Fecha DATETIME NOT NULL, Descripcion TEXT NOT NULL DEFAULT '',
    Ref1 TEXT NOT NULL DEFAULT '', Ref2 TEXT NOT NULL DEFAULT '', Ref3 TEXT NOT NULL DEFAULT '',
    Estado TEXT NOT NULL DEFAULT 'P' CHECK (Estado IN ('P','C','X')), IdExplosion INTEGER,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE ProduccionReqDetalle (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdReqProduccion INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL,
    Cantidad REAL NOT NULL, IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME,
    UNIQUE (IdReqProduccion, IdPresentacion));
CREATE TABLE ProduccionExplosion (
    IdExplosion INTEGER PRIMARY KEY, Fecha DATETIME NOT NULL, Descripcion TEXT NOT NULL, Requerimientos TEXT NOT NULL,
    Estado TEXT NOT NULL CHECK (Estado IN ('PENDIENTE','INCOMPLETA','EXPLOSIONADA')), TipoFormula INTEGER,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE ProduccionExplosionPres (
    IdExplosion INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL, Cantidad REAL NOT NULL,
    IdVersionFormula INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (IdExplosion, IdPresentacion));
CREATE TABLE ProduccionExplosionMP (
    IdExplosion INTEGER NOT NULL, IdArticulo TEXT NOT NULL COLLATE NOCASE, IdTipoArticulo INTEGER,
    IdProveedor TEXT COLLATE NOCASE, Cantidad REAL NOT NULL);
CREATE UNIQUE INDEX ProduccionExplosionMP_Clave
    ON ProduccionExplosionMP (IdExplosion, IdArticulo, IFNULL(IdTipoArticulo, -1), IFNULL(IdProveedor, ''));
-- The explosion looks formulas up by presentation.
CREATE INDEX ProduccionExplosion_FormulaPresentacion ON FormulaPresentaciones (IdPresentacion);
CREATE INDEX ProduccionReq_Explosion ON ProduccionReq (IdExplosion);
CREATE TABLE ProduccionExplosionME (
    IdExplosion INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL, Cantidad REAL NOT NULL,
    PRIMARY KEY (IdExplosion, IdPresentacion));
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

    // Requisitions: R1 still open, R2 and R3 confirmed and free to explode (R2 names an unknown
    // presentation), R4 taken by explosion 1, which has been run with the fractioning preference.
    const struct {
        int id;
        const char* descripcion;
        const char* ref1;
        const char* estado;
        int dias;
    } reqs[] = {
        {1, "REQUERIMIENTO SEMANAL REFRESCOS", "PED-1001", "P", -2},
        {2, "REQUERIMIENTO FRACCIONADOS MARZO", "PED-1002", "C", -5},
        {3, "REPOSICION AZUCAR Y BICARBONATO", "", "C", -4},
        {4, "REQUERIMIENTO REFRESCOS FEBRERO", "PED-0990", "X", -12},
    };
    for (const auto& r : reqs)
        s.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Ref1, Estado,"
                                     " IdExplosion, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,'planif',?)"),
                      {r.id, db::Value(s.dia(r.dias, QTime(0, 0))), r.descripcion, r.ref1, r.estado,
                       r.id == 4 ? db::Value(1) : db::Value(), s.dia(r.dias, QTime(9, 15))});
    const struct {
        int id, req, presentacion;
        double cantidad;
    } detalle[] = {{900, 1, 301, 100}, {901, 1, 302, 50}, {902, 2, 304, 100}, {903, 2, 306, 60},
                   {904, 2, 999, 10},  {905, 3, 305, 200}, {906, 3, 309, 40},  {907, 4, 301, 120}};
    for (const auto& d : detalle)
        s.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionReqDetalle (IdTabla, IdReqProduccion, IdPresentacion, Cantidad,"
                                     " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,'planif',?)"),
                      {d.id, d.req, d.presentacion, d.cantidad, s.dia(-5)});
    s.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionExplosion (IdExplosion, Fecha, Descripcion, Requerimientos, Estado,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (1, ?, 'EXPLOSION REFRESCOS FEBRERO', '4', 'PENDIENTE',"
                                 " 'planif', ?)"),
                  {db::Value(s.dia(-10, QTime(0, 0))), s.dia(-10, QTime(11, 0))});
    ejecutarExplosion(s.bd, 1, 2, QStringLiteral("planif"), s.dia(-10, QTime(11, 5)));
}

} // namespace standin
