#pragma once
#include "platform/Form.h"

class FlexGrid;

// "Detalle de Formulas de Fraccionado": the packaging and measure of each fractioning formula of the
// family whose id is in this window's tag. Read only.
class frmCat_FracDet : public Form {
    Q_OBJECT
public:
    frmCat_FracDet();

    enum { ColIdFormula = 1, ColIdEmpaque, ColEmpaque, ColIdMedida, ColMedida };

    FlexGrid* vsData;

    // Fills the grid for the family in the tag; the family list calls it before it shows the window.
    void meGetFormulaFR();

protected:
    void Unload(bool& cancel) override;
};
