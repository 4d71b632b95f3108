#pragma once
#include "platform/Form.h"

class FlexGrid;

// "Seleccione Presentacion Optima": the purchase presentations that may cost a component (its id in this
// window's tag). Enter on a row makes it the component's optimum presentation and closes.
class frmCat_FormulasPO : public Form {
    Q_OBJECT
public:
    frmCat_FormulasPO();

    enum { ColId = 1, ColDescripcion, ColMarca, ColProveedor, ColCosto, ColCostoK };

    FlexGrid* vsData;

    void GetPresentacionesOptimas();

protected:
    void Load() override;
    void Activate() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void GrabaPresentacionOptima();
};
