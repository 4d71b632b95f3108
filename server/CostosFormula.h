#pragma once
#include "server/Limites.h"
#include "server/Registro.h"

// Standard use of a component per kilo of product: its share, grossed up by its own and the version's shrink.
#define USO_COMPONENTE(c, v) "(" c ".Porcentaje/100.0/(1-" c ".Merma/100.0)/(1-" v ".Merma/100.0))"

// The mean cost per kilo (or unit) of the active presentations that match component `c`: the same article
// code, the same grade unless the type is ignored, the same supplier unless it is ignored or none is named.
#define COSTO_COMPONENTE(c)                                                                                        \
    "(SELECT AVG(p.Costo/p.Factor) FROM Presentaciones p WHERE p.Estado='A' AND p.IdArticulo=" c ".IdArticulo"   \
    " AND (" c ".IgnoraTipo='S' OR p.IdTipoArticulo=" c ".IdTipoArticulo) AND (" c ".IgnoraProveedor='S' OR"      \
    " IFNULL(" c ".IdProveedor,'')='' OR p.IdProveedor=" c ".IdProveedor))"

namespace standin {

// Cost per kilo of product of the version's raw materials: each component's standard use times its optimum
// cost per kilo when it has one, else the mean cost of its matching presentations.
double costoMateriaPrimaKilo(Contexto& c, qint64 version);

// The cost build-up a presentation shows in each version of its formulas (Costo MP, Costo MO, Costo Total)
// and its sale price, total cost x (margin / 100 + 1), with `empaqueAdicional` more packing cost per unit:
// each must stay a figure, or the write that feeds it is refused naming the figure and the version.
void revisarCostoYPrecio(Contexto& c, qint64 presentacion, double margen, double empaqueAdicional);
// The same for every presentation of a version's formula, once the version's figures have changed.
void revisarPresentacionesDeVersion(Contexto& c, qint64 version);
// The same for every presentation whose build-up uses `presentacion`'s cost: as a raw material of a
// version's components (by article, as the build-up matches them, or as the optimum one) or as packing.
void revisarUsosDeCosto(Contexto& c, qint64 presentacion);

} // namespace standin
