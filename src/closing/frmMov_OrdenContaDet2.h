#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QPushButton;

// "Validacion Contable de Orden de Produccion": inventory against production cost of the order in the
// window's tag; validating posts the finished product and validates the order, or it is rejected to closing.
class frmMov_OrdenContaDet2 : public Form {
    Q_OBJECT
public:
    frmMov_OrdenContaDet2();

    QLabel* IdOrdenProduccion;
    FlexGrid* vsData;
    QPushButton* btActualizar;
    QPushButton* btRechazar;
    QPushButton* btRegresar;

    void Resumen();
    void Validar();
    void Rechazar();

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel) override;

private:
    bool hecho_ = false; // validated or rejected
};
