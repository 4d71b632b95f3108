#pragma once
#include "orders/arMov_OrdenProduccion.h"

// The older raw-material sheet ("Explosion de Materiales"): one group per material line with its figures,
// one line per lot under it; the signatures in the page footer and the procedure at the end.
class arMov_OrdenProduccionMP : public arMovOrdenVieja {
public:
    arMov_OrdenProduccionMP();
};
