#pragma once
#include "platform/Form.h"

class QLineEdit;
class QPushButton;

// "Nueva Version": the description and customer of a version of the formula open in the editor; a new
// version when gBandera is true, else the version whose id is in this window's tag. The customer comes
// from the older lookup dialog (code 33). Closing it enables and focuses the formula editor.
class frmCat_FormulasVerNew : public Form {
    Q_OBJECT
public:
    frmCat_FormulasVerNew();

    QLineEdit* Descripcion;
    QLineEdit* Cliente;       // tag: customer code
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();
    void AbrirClientes();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    void GetDatosVersion();

    bool cargado_ = false;
};
