#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLineEdit;

// "Adicionar Envase Vacío": finds a packing presentation and hands it to the return dialog in its
// empty-container mode.
class frmMov_OrdenesCierreEV : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesCierreEV();

    QLineEdit* Consulta;
    FlexGrid* vsArticulos;

    void BuscaArticulos();
    void Entregar();

protected:
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    bool entregado_ = false;
};
