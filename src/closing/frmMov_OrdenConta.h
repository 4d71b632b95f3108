#pragma once
#include "platform/Form.h"

class FlexGrid;

// "Verificación Contable": the finished orders; a double-click costs the chosen one and opens its detail.
class frmMov_OrdenConta : public Form {
    Q_OBJECT
public:
    frmMov_OrdenConta();

    FlexGrid* vsData;

    void GetOrdenesProduccion();
    void Costear(); // the double-click

protected:
    void Load() override;
};
