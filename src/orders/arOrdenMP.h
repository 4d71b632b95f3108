#pragma once
#include "orders/arOrdenComun.h"

// The raw-material dispatch sheet ("MATERIA PRIMA").
class arOrdenMP : public arOrdenHojaMateriales {
public:
    arOrdenMP();
};
