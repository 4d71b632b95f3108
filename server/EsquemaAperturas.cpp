#include "server/Subsistemas.h"

namespace standin {

void esquemaAperturas(Bd& bd)
{
    // Stock watch: one minimum per user, article and warehouse.
    // Box-opening orders: the number comes from the correlative AbrirCajas; Estado PENDIENTE until applied.
    // A line opens Cantidad_O boxes of one presentation of an article into another of the same article.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS MonitorSaldos (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdUsuario TEXT NOT NULL COLLATE NOCASE, IdArticulo TEXT NOT NULL COLLATE NOCASE,
    IdTipoArticulo INTEGER NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE, Minimo REAL NOT NULL,
    FechaModifica DATETIME,
    UNIQUE (IdUsuario, IdArticulo, IdTipoArticulo, IdBodega));
CREATE TABLE IF NOT EXISTS AperturasCajas (
    Numero INTEGER PRIMARY KEY, Fecha DATETIME NOT NULL, IdBodegaSalida TEXT NOT NULL COLLATE NOCASE,
    IdBodegaEntrada TEXT NOT NULL COLLATE NOCASE,
    Estado TEXT NOT NULL DEFAULT 'PENDIENTE' CHECK (Estado IN ('PENDIENTE','APLICADA')),
    IdUsuario TEXT NOT NULL COLLATE NOCASE, Notas TEXT NOT NULL DEFAULT '', IdUsuarioAplica TEXT, FechaAplica DATETIME);
CREATE TABLE IF NOT EXISTS AperturasCajasLineas (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, Numero INTEGER NOT NULL, IdArticulo TEXT NOT NULL COLLATE NOCASE,
    IdPresentacion_O INTEGER NOT NULL, IdPresentacion_D INTEGER NOT NULL, Cantidad_O REAL NOT NULL CHECK (Cantidad_O > 0),
    IdLote INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS AperturasCajasLineas_Numero ON AperturasCajasLineas (Numero);
)sql"));
}

// Order 1, pending, from and into the packing warehouse: two packages of 100 bags opened into single bags.
// Line ids start at 5100 and watch entries at 7001, so an id of another table is refused.
void semillaAperturas(Semilla& s)
{
    s.bd.ejecutar(QStringLiteral("INSERT INTO AperturasCajas (Numero, Fecha, IdBodegaSalida, IdBodegaEntrada, Estado, IdUsuario,"
                                 " Notas) VALUES (1, ?, 'B02', 'B02', 'PENDIENTE', 'bodega', 'BOLSAS PARA FRACCIONADO')"),
                  {s.dia(-1, QTime(9, 0))});
    s.bd.ejecutar(QStringLiteral("INSERT INTO AperturasCajasLineas (IdTabla, Numero, IdArticulo, IdPresentacion_O,"
                                 " IdPresentacion_D, Cantidad_O, IdLote) VALUES (5100, 1, 'ME-001', 202, 201, 2, 0)"));
}

} // namespace standin
