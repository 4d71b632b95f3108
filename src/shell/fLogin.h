#pragma once
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: user, password and company connection of mAvo.ini.
class fLogin : public Form {
    Q_OBJECT
public:
    fLogin();

    // Reloads the connection list from mAvo.ini and selects the first one.
    void CargarConexiones();
    // Column `col` (0 NOMBRE .. 5 WEBSERVICE) of a row of the connection list.
    QString columna(int fila, int col) const;

    QLabel* Modulo;
    QLineEdit* tUsuario;
    QLineEdit* tClave;
    QComboBox* IdConexion;
    QPushButton* cLogIn;
    QPushButton* cEmpresas;
    QPushButton* cSalir;

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Ingresar();
    void Login();
    void AutoLogin();

    bool ingresado_ = false; // closed by a successful login, not by its close box
};

// Title of the login window: module title, 90 blanks, the version and its date.
QString tituloLogin();
