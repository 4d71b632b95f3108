#pragma once
#include "platform/reportes/Reporte.h"

// The order's quantities by presentation, ordered against produced, with the yield; a zero produced
// figure or yield prints blank.
class arOrdenDetalle : public reportes::Reporte {
public:
    arOrdenDetalle();

protected:
    void alIniciar() override;
};
