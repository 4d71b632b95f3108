#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLineEdit;
class QPushButton;

// "Formulas": the formula catalog list. A search lists formulas; from here a new header is entered, a
// formula is opened in the editor, and a pre-formula is given its article code through the lookup.
class frmCat_FormulasCon : public Form {
    Q_OBJECT
public:
    frmCat_FormulasCon();

    enum { ColId = 1, ColCodigo, ColArticulo, ColTipoArticulo, ColTipo, ColEstado };

    QLineEdit* Consulta;
    FlexGrid* vsData;
    QPushButton* cNuevo;
    QPushButton* cModificar;
    QPushButton* cEliminar;
    QPushButton* cAsignar;
    QPushButton* cSalida;

    // Refills the grid from the current search text (the header dialog calls it after a save).
    Q_INVOKABLE void GetEnc();

    void Nuevo();
    void Modificar();
    void Asignar();

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    // The formula id of the current data row; "" when no data row is current.
    QString formulaActual() const;
};
