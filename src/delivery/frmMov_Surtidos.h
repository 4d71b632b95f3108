#pragma once
#include "platform/Form.h"

class FlexGrid;

// "Surtido de Bodegas": every supply request; a double-click opens its detail.
class frmMov_Surtidos : public Form {
    Q_OBJECT
public:
    frmMov_Surtidos();

    FlexGrid* vsData;

    void GetSurtidos();
    // Opens the detail of the current request (the grid's double-click).
    void AbrirDetalle();

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* e) override;
};

