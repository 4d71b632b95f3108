#pragma once
#include "catalogs/Catalogo.h"

// "Maestro de Operarios": the operators list. It stays enabled while the detail window is open, so
// "Nuevo" and "Modificar" can be used again; a double-click or Enter acts as "Modificar".
class frmCat_OperariosCon : public CatalogoListaBotones {
    Q_OBJECT
public:
    frmCat_OperariosCon();
    void Recargar() override;
    // Public reload, called by the detail window after a save.
    void GetDataOperarios() { Recargar(); }

protected:
    CatalogoDetalle* detalle() override;
};
