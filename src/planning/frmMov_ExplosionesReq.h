#pragma once
#include "platform/Form.h"

class FlexGrid;
class QPushButton;

// "Requerimientos": the requisitions the server offers for exploding; the ticked ones go back to the
// new-explosion dialog as a comma list.
class frmMov_ExplosionesReq : public Form {
    Q_OBJECT
public:
    frmMov_ExplosionesReq();

    enum { ColCheck = 1, ColNumero, ColFecha, ColDescripcion };

    FlexGrid* vsData;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void GetRequerimientos();
    void Grabar();

protected:
    void Load() override;
};
