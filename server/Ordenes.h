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

// A figure the costing derives, named as its refusal names it.
struct CifraCosteo {
    QString nombre;
    double valor = 0;
};

// The figures of an order's costing that its lines make: its expenses and labour together ("Costo MO (orden n)"),
// and per presentation its share of them ("Costo MO (presentacion p)") and its "Costo Total" with the material
// delivered so far.
QVector<CifraCosteo> cifrasDeLineasOrden(Bd& bd, qint64 orden);

// After a write to the order's lines: refuses it when it took one of those figures past the range, or further past
// it than `antes` (the figures before the write) had it; a write that brings one down is taken.
void revisarCifrasDeLineas(Bd& bd, qint64 orden, const QVector<CifraCosteo>& antes);

// Every figure the costing of the order would show, per presentation (those of its lines included): a produced
// quantity divides several of them.
QVector<CifraCosteo> cifrasDeCosteoOrden(Bd& bd, qint64 orden);

// As revisarCifrasDeLineas, over every figure of cifrasDeCosteoOrden.
void revisarCifrasDeCosteo(Bd& bd, qint64 orden, const QVector<CifraCosteo>& antes);

// Refuses, naming the figure, when the costing of the order as it stands would be refused for a figure its final
// cost quantities and valid hours put out of the range (what the finishing window can still correct).
void revisarCosteoAlFinalizar(Bd& bd, qint64 orden);

} // namespace standin
