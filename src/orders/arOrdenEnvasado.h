#pragma once
#include "orders/arOrden.h"

// Type 1 (packaging): "ORDEN DE ENVASADO / EMPAQUE"; the packing material starts on a new page.
class arOrdenEnvasado : public arOrdenDocumento {
public:
    arOrdenEnvasado();

protected:
    void cablear() override;
};
