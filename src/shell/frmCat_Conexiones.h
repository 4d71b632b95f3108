#pragma once
#include "platform/Form.h"

class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Toolbar;

// Editor of the company connections of mAvo.ini. Edits live in the grid; closing the window after a
// change rewrites the file and the login reloads its list.
class frmCat_Conexiones : public Form {
    Q_OBJECT
public:
    frmCat_Conexiones();

    // Grid columns: 0 fixed, 1 "#", 2 NOMBRE, 3 SERVER, 4 WS1, 5 WS2, 6 WEBSERVICE check; hidden: the
    // DATABASE value as read, kept for the rewrite.
    enum { ColNumero = 1, ColEmpresa, ColServidor, ColWS1, ColWS2, ColWebService, ColDatabase };

    FlexGrid* vsData;
    Toolbar* tbMenu;
    // Toolbar button of a key: N, M, E, U, B, S.
    void pulsar(const QString& clave);

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    void Nueva();
    void Modificar();
    void Eliminar();
    void Mover(int delta);
    void Renumerar();
    void Grabar();
};

class frmCat_ConexionesData : public Form {
    Q_OBJECT
public:
    frmCat_ConexionesData();

    QLineEdit* Correlativo;
    QLineEdit* Descripcion;
    QLineEdit* Servidor;
    QLineEdit* WS1;
    QLineEdit* WS2;
    QCheckBox* WebService;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* pTag; // hidden: "N" new, "M" modify (the window's tag holds the grid row)

private:
    void Grabar();
};
