#pragma once
#include "platform/Form.h"

class FlexGrid;

// "Detalle de producto a devolever": the registered returns of one kind (grid tag "E1MP" or "E1ME") of
// the order in the window's tag; Delete removes one.
class frmMov_OrdenesCierre03 : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesCierre03();

    FlexGrid* vsData;

    void GetDevoluciones();
    void EliminaDevolucion();

protected:
    void Load() override { eliminado_ = false; }
    void Activate() override { GetDevoluciones(); }
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    bool eliminado_ = false;
};
