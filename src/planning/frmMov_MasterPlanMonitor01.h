#pragma once
#include "platform/Form.h"
#include <QPointer>

class FlexGrid;
class QPushButton;
class QTimer;

// "Monitor de Ordenes": the orders of production area 1 waiting for a responsible operator, in large
// type, rebuilt every 15 seconds. An operator picks one and takes it with a PIN in the keypad window.
class frmMov_MasterPlanMonitor01 : public Form {
    Q_OBJECT
public:
    enum { ColNumero = 1, ColFecha, ColCodigo, ColArticulo };

    frmMov_MasterPlanMonitor01();

    QPushButton* cmdAsignar;
    FlexGrid* vsData;
    QTimer* tOrdenes;

    // Rebuilds the list; the order that was selected stays selected while it is listed.
    void CargarOrdenes();
    void Asignar();
    // One tick of tOrdenes.
    void tOrdenes_Timer();

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    QPointer<Form> teclado_;          // the keypad window whose closing is already watched
    QPointer<QWidget> controlPrevio_; // where the focus goes back when the keypad closes
};
