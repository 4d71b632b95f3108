#pragma once
#include "platform/Form.h"

class ListView;
class QPushButton;
class QWidget;

// "Seleccione Bodega donde Entregara Produccion": the warehouses production is delivered into, read again
// each time the window becomes active. Both buttons only close it; nothing is saved or passed on.
// Nothing in the program opens it.
class frmMov_CierreProduccion : public Form {
    Q_OBJECT
public:
    frmMov_CierreProduccion();

    ListView* lvData;
    QWidget* panel;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void CargarBodegas();

protected:
    void Activate() override;
    void Unload(bool& cancel) override;
};
