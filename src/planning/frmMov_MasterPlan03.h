#pragma once
#include "platform/Form.h"

class FlexGrid;
class QPushButton;

// "Auto Surtido de Ordenes": how far the raw and packing material of a master plan's orders is supplied.
// From it the orders are supplied from chosen warehouses, one order's material is delivered in the
// delivery window, and the deliveries of every fully supplied confirmed order are generated in one run.
// Its tag holds the plan number; it reloads whenever it becomes the active window.
class frmMov_MasterPlan03 : public Form {
    Q_OBJECT
public:
    enum { ColOrden = 1, ColCodigo, ColArticulo, ColTipo, ColMP, ColME, ColEstado };

    frmMov_MasterPlan03();

    QPushButton* cmdAuto;
    QPushButton* cmdEntrega;
    FlexGrid* vsData;

    void GetOrdenesSurtido();
    void EntregarMPPlan();
    void EntregarMEPlan();
    void AutoSurtido();
    void GenerarEntrega();

protected:
    void Activate() override;

private:
    void entregar(bool mp);
    void GeneraEntregaOrden(qint64 orden, const QString& articulo);
};
