#pragma once
#include "catalogs/Catalogo.h"

// One record of the Production areas catalog: new (gBandera true) or the one whose id the list put in IdArea.
class frmCat_AreasData : public CatalogoSimpleDetalle {
    Q_OBJECT
public:
    frmCat_AreasData();
    QLineEdit* IdArea;
    QLineEdit* AreaProduccion;
    void GetDatosArea() { GetDatos(); }
};
