#pragma once
#include "catalogs/Catalogo.h"

// "Costos de Produccion": the production cost items. Rows open only from "Modificar".
class frmCat_Gastos : public CatalogoListaBotones {
    Q_OBJECT
public:
    frmCat_Gastos();
    void Recargar() override;
    // Public reload, called by the detail window after a save.
    void GetDataProduccionCostos() { Recargar(); }

protected:
    CatalogoDetalle* detalle() override;
};
