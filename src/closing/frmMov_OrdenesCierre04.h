#pragma once
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Cierre de Orden de Produccion": the final closing of the order in the window's tag, after the user
// has typed back the six-digit code drawn when the dialog loads.
class frmMov_OrdenesCierre04 : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesCierre04();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Confirma1;
    QLineEdit* Confirma2;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();

protected:
    void Load() override;
};
