#pragma once
#include "orders/arMov_OrdenProduccion.h"

// The older packing-material sheet ("Material de Empaque"): one group per material line, one line per lot,
// and under each material its detail text and picture; the signatures at the end.
class arMov_OrdenProduccionME : public arMovOrdenVieja {
public:
    arMov_OrdenProduccionME();
};
