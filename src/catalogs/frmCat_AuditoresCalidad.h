#pragma once
#include "catalogs/Catalogo.h"

// What this catalog is made of; its detail window shares it.
extern const DefinicionSimple kDefAuditores;

// Quality auditors: list of the records with their state; opens frmCat_AuditoresCalidadData.
class frmCat_AuditoresCalidad : public CatalogoSimpleLista {
    Q_OBJECT
public:
    frmCat_AuditoresCalidad();
    // Public reload, called by the detail window after a save.
    void GetAuditoresCC() { Recargar(); }
    // Opens the selected row (toolbar "M" and a double-click).
    void ModificarAuditor() { Modificar(); }

protected:
    CatalogoDetalle* detalle() override;
};
