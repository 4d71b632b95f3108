#pragma once
#include "orders/arOrdenComun.h"

// The packing-material dispatch sheet ("MATERIAL DE EMPAQUE"), headed by the order's area, person
// responsible and dates.
class arOrdenME : public arOrdenHojaMateriales {
public:
    arOrdenME();
};
