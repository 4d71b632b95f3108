#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QPushButton;
class QTabWidget;

// "Detalle de Surtidos": the orders, raw material and packing material of one request, each tab exported
// to a spreadsheet.
class frmMov_SurtidosDet : public Form {
    Q_OBJECT
public:
    frmMov_SurtidosDet();

    QTabWidget* SSTab1;
    FlexGrid* vsOrdenes;
    FlexGrid* vsMP;
    FlexGrid* vsME;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* cExportarOrdenes;
    QPushButton* cExportaMP;
    QPushButton* cExportarME;

    void GetOrdenesProduccion();
    void GetMateriaPrimaSurtido();
    void GetMaterialEmpaqueSurtido();

protected:
    void Load() override;
    void Activate() override;

private:
    void cargarMaterial(FlexGrid* g, const char* opcion, const QString& col3);
};
