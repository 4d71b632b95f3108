#pragma once
#include "platform/Form.h"

class ListView;
class QLabel;
class QPushButton;

// "Saldos": the stock by warehouse of the component selected in the production detail, with its total;
// a total short of the required quantity shows in red.
class frmMov_PlaneacionSaldo : public Form {
    Q_OBJECT
public:
    frmMov_PlaneacionSaldo();

    ListView* lvData;
    QLabel* lTotal;
    QPushButton* cSalida;

    void GetSaldosComponente();

protected:
    void Activate() override;
};
