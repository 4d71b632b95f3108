#pragma once
#include "platform/Form.h"

class QLineEdit;
class QPushButton;

// "Inicio de Orden de Producción": the start date and time of the order in this window's tag.
class frmMov_OrdenesInicio : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesInicio();

    QLineEdit* Fecha; // dd-mm-yyyy
    QLineEdit* Hora;  // HH:MM, 24 hours
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Iniciar();

protected:
    void Load() override;
};
