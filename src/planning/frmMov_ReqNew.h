#pragma once
#include "platform/Form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Requerimiento de Produccion / Fraccionamiento": the header of a new requisition. A save reloads the
// list and opens the new requisition in the lines window.
class frmMov_ReqNew : public Form {
    Q_OBJECT
public:
    frmMov_ReqNew();

    QLineEdit* IdReqProduccion;
    QCheckBox* chkAuto;
    QLineEdit* Fecha;
    QLineEdit* Ref1;
    QLineEdit* Ref2;
    QLineEdit* Ref3;
    QPlainTextEdit* Descripcion;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void GrabaRequerimiento();

protected:
    void Load() override;
};
