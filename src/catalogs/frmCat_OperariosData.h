#pragma once
#include "catalogs/Catalogo.h"

class IdCombo;

// "Operarios": one operator. The list puts the operator's number in IdOperario. The PIN is a secret:
// it is typed and shown masked, digits only, 4 to 8 of them.
class frmCat_OperariosData : public CatalogoDetalle {
    Q_OBJECT
public:
    frmCat_OperariosData();
    void setClave(const QString& id) override;

    QLineEdit* IdOperario;
    QLineEdit* Operario;
    IdCombo* IdCostoProduccion;
    QLineEdit* Pin;

protected:
    void Load() override;
    void GetDatos() override;
    bool Validar() override;
    db::ServerCall Sentencia(bool nuevo) const override;

private:
    void GetCostosOperario();
    void GetDatosOperario();
};
