#pragma once
#include "platform/Form.h"

class FlexGrid;

// "Costos Standard": the production cost lines of one formula version (its id in this window's tag), with
// quantity and cost per kilo or unit typed into the grid. Closing it reloads the editor's presentations,
// whose cost build-up depends on these figures.
class frmCat_FormulasCos : public Form {
    Q_OBJECT
public:
    frmCat_FormulasCos();

    enum { ColId = 1, ColDescripcion, ColMedicion, ColCosto, ColCantidad, ColCostoKilo };

    FlexGrid* vsData;

    void GetCostosProduccion();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    void despuesDeEditar(int fila, int col);
    QString anterior_;   // the cell's text when its edit started
};
