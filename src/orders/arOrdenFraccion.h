#pragma once
#include "orders/arOrden.h"

// Type 3 (fractioning): "ORDEN DE FRACCIONAMIENTO / EMPAQUE"; the packing material starts on a new page.
class arOrdenFraccion : public arOrdenDocumento {
public:
    arOrdenFraccion();

protected:
    void cablear() override;
};
