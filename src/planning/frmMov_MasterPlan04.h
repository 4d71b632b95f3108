#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QPushButton;

// "Seleccione bodegas para surtir": the warehouses the user may supply a master plan's orders from; the
// ticked ones are sent to the server, which assigns their stock to the orders. Its tag holds the plan number.
class frmMov_MasterPlan04 : public Form {
    Q_OBJECT
public:
    enum { ColCheck = 1, ColId, ColBodega };

    frmMov_MasterPlan04();

    QPushButton* cmdMarcar;
    QPushButton* Command1;
    QPushButton* cmdSurtir;
    FlexGrid* vsData;
    QLabel* Label1;

    void GetBodegasSurtir();
    void Marcar(bool marcada);
    // The ID of every ticked row in grid order, joined by ",".
    QString ListaBodegas() const;
    void Surtir();

protected:
    void Load() override;
};
