#pragma once
#include "orders/arOrden.h"

// Type 2 (manufacturing): "ORDEN DE FABRICACION"; raw material only, under its own title.
class arOrdenFabricacion : public arOrdenDocumento {
public:
    arOrdenFabricacion();

protected:
    void cablear() override;
};
