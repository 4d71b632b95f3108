#pragma once
#include "platform/Form.h"

class QLineEdit;
class QPushButton;

// Password change of the logged-in user; forced at the menu when the administrator asked for it.
class frmSys_Password : public Form {
    Q_OBJECT
public:
    frmSys_Password();

    QLineEdit* cAnterior;
    QLineEdit* cActual;
    QLineEdit* cActual2;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

protected:
    void Unload(bool& cancel) override;

private:
    void Grabar();
};
