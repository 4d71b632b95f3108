#pragma once
#include "catalogs/Catalogo.h"

class IdCombo;

// "Costos de Produccion": one cost item. The list passes the item's id in this window's tag.
class frmCat_GastosData : public CatalogoDetalle {
    Q_OBJECT
public:
    frmCat_GastosData();
    void setClave(const QString& id) override;

    QLineEdit* CostoProduccion;
    IdCombo* TipoMedicion;
    QLineEdit* Costo;
    QLineEdit* CuentaContable; // hidden: kept as loaded

protected:
    void Load() override;
    void GetDatos() override;
    bool Validar() override;
    db::ServerCall Sentencia(bool nuevo) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void GetDatosCosto();
};
