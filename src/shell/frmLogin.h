#pragma once
#include "platform/Form.h"
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The older login window: a plain list of the connections of mAvo.ini, the catalog of the chosen
// connection, and the module name "Principal".
class frmLogin : public Form {
    Q_OBJECT
public:
    frmLogin();

    // Reloads the connection list from mAvo.ini and selects the first one.
    void CargarConexiones();

    QLineEdit* tUsuario;
    QLineEdit* tClave;
    QComboBox* tConexion;
    QLabel* lVersion;
    QLabel* lFecha;
    QPushButton* cIngresar;
    QPushButton* cSalir;
    QPushButton* cConexiones;

    // SERVER and DATABASE of the connection at each list position.
    QStringList Servidores;
    QStringList BasesDatos;

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    void Ingresar();
    void AutoLogin();

    bool ingresado_ = false;
};
