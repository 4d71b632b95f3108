#pragma once
#include "catalogs/Catalogo.h"

// What this catalog is made of; its detail window shares it.
extern const DefinicionSimple kDefAreas;

// Production areas: list of the records with their state; opens frmCat_AreasData.
class frmCat_AreasCon : public CatalogoSimpleLista {
    Q_OBJECT
public:
    frmCat_AreasCon();
    // Public reload, called by the detail window after a save.
    void GetAreasP() { Recargar(); }
    // Opens the selected row (toolbar "M" and a double-click).
    void ModificarArea() { Modificar(); }

protected:
    CatalogoDetalle* detalle() override;
};
