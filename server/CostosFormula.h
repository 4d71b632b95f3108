#pragma once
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

} // namespace standin
