#pragma once
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Asignar Orden": the operator types a PIN on a large keypad and takes the order in the tag (shown above
// the PIN, so it is clear which order is taken).
class frmMov_MasterPlanMonitor02 : public Form {
    Q_OBJECT
public:
    frmMov_MasterPlanMonitor02();

    QLabel* Label1;
    QLabel* lblOrden;
    QLineEdit* Codigo;
    QPushButton* cmdVal[12]; // 0-9 the digits, 10 removes the last one, 11 accepts

    // Points the window at an order; the digits typed so far stay.
    void setOrden(const QString& orden);
    void Pulsar(int indice);
    void AsignaOrdenPin();

protected:
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
};
