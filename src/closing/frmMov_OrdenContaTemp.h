#pragma once
#include "platform/Form.h"

class QLabel;
class QTimer;

// "Costeando": shown while the server costs the order in the window's tag; one second after it loads it
// sends the costing and opens the order's cost detail.
class frmMov_OrdenContaTemp : public Form {
    Q_OBJECT
public:
    frmMov_OrdenContaTemp();

    QLabel* Label1; // its tag: the heading of the detail
    QTimer* Timer1;

    void Costear(); // the timer's tick
    int estado() const { return estado_; }

protected:
    void Load() override;
    void QueryUnload(bool& cancel) override;

private:
    int estado_ = 0;
};
