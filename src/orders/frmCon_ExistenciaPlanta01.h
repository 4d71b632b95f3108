#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QLineEdit;

// "Existencia en Planta": the stock the server reports as being in the plant, filtered by a text,
// summed by presentation (mode "P") or broken down by order (mode "O"); F3 exports the visible columns.
class frmCon_ExistenciaPlanta01 : public Form {
    Q_OBJECT
public:
    enum Col { ColIdPresentacion = 1, ColOrden, ColFecha, ColCodigo, ColArticulo, ColPresentacion, ColProveedor,
               ColCantidad, ColKiloUni, ColCosto };

    frmCon_ExistenciaPlanta01();

    QLineEdit* Consulta;
    FlexGrid* vsData;
    QLabel* lblOpciones;
    QString ModoConsulta = QStringLiteral("P");

    void CargarResumen();
    void CargarDetalle();
    // Returns the path of the new workbook ("" when it could not be written).
    QString ExportarExcel();

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void llenar(bool porOrden);
};
