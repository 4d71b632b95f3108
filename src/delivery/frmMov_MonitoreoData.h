#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Monitoreo de Existencias": adds one watch entry per ticked warehouse for the chosen product and minimum.
// Opened by frmMov_Monitoreo, which it re-enables when it closes.
class frmMov_MonitoreoData : public Form {
    Q_OBJECT
public:
    frmMov_MonitoreoData();

    QLineEdit* Consulta;
    ListView* lvData;
    ListView* lvBodegas;
    QLineEdit* Cantidad;

    void GetBodegasMonitor();
    void BuscarProductosMonitor();

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void Grabar();
};
