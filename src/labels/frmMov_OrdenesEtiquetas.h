#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;

// "Impresion de Etiquetas": the presentations of one order (its number in the tag), each opening the
// label window on a double-click.
class frmMov_OrdenesEtiquetas : public Form {
    Q_OBJECT
public:
    enum Col { ColCodigo = 1, ColArticulo, ColPresentacion, ColLote, ColProd, ColVen, ColCantidad };

    frmMov_OrdenesEtiquetas();

    QLabel* Label1;
    FlexGrid* vsData;

    void GetPresentacionesOrden();
    // The double-click on the grid: opens the label window for the current row.
    void AbrirEtiquetas();

protected:
    void Activate() override;
};
