#pragma once
#include "platform/Form.h"

class FlexGrid;
class QTabWidget;

// "Detalle de Costos Ordenes de Produccion": read-only breakdown of the order in the window's tag: labour
// and expenses, raw and packing material with their waste, waste per presentation and stock movements.
class frmMov_OrdenProduccionDetalleGastos : public Form {
    Q_OBJECT
public:
    frmMov_OrdenProduccionDetalleGastos();

    QTabWidget* SSTab1;
    FlexGrid* vsDataMO;
    FlexGrid* vsMP;
    FlexGrid* vsME;
    FlexGrid* vsOP;
    FlexGrid* vsMI;

    void GetOrdenMP();
    void GetOrdenME();
    void GetOrdenMI();

protected:
    void Activate() override;
    void QueryUnload(bool& cancel) override;

private:
    void GetOrdenMO();
    void GetOrdenOP();
    void material(FlexGrid* g, const char* opcion);
};
