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

// What one KU of a material line costs by today's catalog: a packing line its reference presentation's cost,
// a component the mean cost per kilo of the active presentations that match it.
double costoKDeCatalogo(Bd& bd, qint64 lineaMaterial);

// A presentation's standard cost for an order of type `tipo`: that type's, else the first.
double costoStandard(Bd& bd, qint64 presentacion, qint64 tipo);

// The whole of an order's "Costo MO" before it is shared among presentations: its expense lines' final
// quantities at their kept cost plus its operators' valid hours at their cost item's catalog cost.
double costoManoObra(Bd& bd, qint64 orden);

} // namespace standin
