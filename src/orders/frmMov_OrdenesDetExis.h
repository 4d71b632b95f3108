#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;

// "Detalle de Existencias": one article's stock by warehouse, presentation and lot.
class frmMov_OrdenesDetExis : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesDetExis();

    QLabel* Articulo;  // tag: the article code
    QLabel* Tipo;      // tag: the article type id or "Null"
    QLabel* Proveedor; // tag: the supplier id or "Null"
    FlexGrid* vsData;

    void GetDetalleExistencias();

protected:
    void Activate() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
};
