#pragma once
#include "server/Bd.h"

// Rules of production orders shared by their seed and their procedures.
namespace standin {

// Display text of an order state (the letter stays F through closing; `cerrada` shows "Cerrada").
QString estadoOrdenE(const QString& estado, bool cerrada);
// The same word as an SQL expression over the order header aliased `alias` (its Estado and Cerrada).
QString estadoOrdenSql(const QString& alias);

// Replaces the order's MP and ME requirement lines: one MP line per component of its version
// (header Cantidad x standard use), one ME line per packing article of its presentation lines.
void explotarOrden(Bd& bd, qint64 orden);

} // namespace standin
