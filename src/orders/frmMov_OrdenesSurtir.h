#pragma once
#include "platform/Form.h"

class FlexGrid;
class QPushButton;

// "Surtido de Ordenes": one supply request to the warehouses for the ticked orders, with notes.
class frmMov_OrdenesSurtir : public Form {
    Q_OBJECT
public:
    enum Col { ColMarca = 1, ColNumero, ColFecha, ColProducto, ColCantidad, ColEstado };

    frmMov_OrdenesSurtir();

    FlexGrid* vsData;
    QPushButton* cGenerar;
    QPushButton* cSalida;

    void GetOrdenesSurtir();
    void Generar();

protected:
    void Load() override;
};
