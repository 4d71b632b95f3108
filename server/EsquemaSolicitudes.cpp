#include "server/Subsistemas.h"

namespace standin {

void esquemaSolicitudes(Bd& bd)
{
    // Production requests of the branches (not the requisitions of the explosions): a header naming a
    // branch and a delivery date, and lines of presentation units, one line per presentation.
    // ExplosionRango holds the kilos typed per formula version in a formula-range explosion run.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE Sucursales (IdSucursal INTEGER PRIMARY KEY, Sucursal TEXT NOT NULL);
CREATE TABLE SolicitudesProduccion (
    IdReqProduccion INTEGER PRIMARY KEY, Fecha DATETIME NOT NULL, IdSucursal INTEGER NOT NULL,
    FEntrega DATETIME NOT NULL, Observaciones TEXT NOT NULL DEFAULT '',
    IdUsuarioCrea TEXT, FechaCrea DATETIME);
CREATE TABLE SolicitudesProduccionDetalle (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdReqProduccion INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL,
    Cantidad REAL NOT NULL, UNIQUE (IdReqProduccion, IdPresentacion));
CREATE TABLE ExplosionRango (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdExplosion INTEGER NOT NULL, IdVersionFormula INTEGER NOT NULL, Kilos REAL NOT NULL);
CREATE INDEX ExplosionRango_Explosion ON ExplosionRango (IdExplosion);
)sql"));
}

void semillaSolicitudes(Semilla& s)
{
    s.bd.ejecutar(QStringLiteral("INSERT INTO Sucursales (IdSucursal, Sucursal) VALUES (1, 'CENTRAL'), (2, 'SUCURSAL NORTE')"));
    // Two pending requests: PT-001 asked in two presentations (10 bags of 1 kg and 11 of 500 g = 15.5 kg)
    // and PT-002 once, so the planning window has an article to add up.
    const struct {
        int id, sucursal, dias, entrega;
        const char* notas;
    } solicitudes[] = {
        {1, 1, -1, 7, "PEDIDO SEMANAL"},
        {2, 2, 0, 3, ""},
    };
    for (const auto& r : solicitudes)
        s.bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesProduccion (IdReqProduccion, Fecha, IdSucursal, FEntrega,"
                                     " Observaciones, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,'planif',?)"),
                      {r.id, s.dia(r.dias, QTime(0, 0)), r.sucursal, s.dia(r.entrega, QTime(0, 0)), r.notas,
                       s.dia(r.dias, QTime(9, 0))});
    const struct {
        int id, solicitud, presentacion;
        double cantidad;
    } lineas[] = {
        {800, 1, 301, 10},
        {801, 1, 304, 20},
        {802, 2, 302, 11},
    };
    for (const auto& l : lineas)
        s.bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesProduccionDetalle (IdTabla, IdReqProduccion, IdPresentacion,"
                                     " Cantidad) VALUES (?,?,?,?)"),
                      {l.id, l.solicitud, l.presentacion, l.cantidad});
    s.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('SolProduccion', 3)"));
}

} // namespace standin
