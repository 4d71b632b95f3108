#pragma once
#include "catalogs/Catalogo.h"

// One record of the Quality auditors catalog: new (gBandera true) or the one whose id the list put in IdAuditorCalidad.
class frmCat_AuditoresCalidadData : public CatalogoSimpleDetalle {
    Q_OBJECT
public:
    frmCat_AuditoresCalidadData();
    QLineEdit* IdAuditorCalidad;
    QLineEdit* AuditorCalidad;
    void GetDatosAuditor() { GetDatos(); }
};
