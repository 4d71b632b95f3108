#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLineEdit;

// "Adicionar articulos": picks one presentation and its quantity and adds it as a line to the requisition
// open in the lines window.
class frmMov_ReqArtNew : public Form {
    Q_OBJECT
public:
    frmMov_ReqArtNew();

    enum { ColIdPresentacion = 1, ColCodigo, ColArticulo, ColPresentacion, ColMarca, ColProveedor };

    QLineEdit* Consulta;
    FlexGrid* vsData;

    void BuscarArticulosReq();
    void AgregarArticuloReq();

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
};
