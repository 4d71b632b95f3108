#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class Toolbar;

// "Entrega de Materia Prima y/o Material de Empaque": the orders that are to receive material; opens the
// delivery of an order's raw or packing material, generates the order's delivery and prints its document.
class frmMov_EntregaMPMOCon : public Form {
    Q_OBJECT
public:
    enum Col { ColNumero = 1, ColFecha, ColProducto, ColCantidad, ColEstado, ColUsuario };

    frmMov_EntregaMPMOCon();

    Toolbar* tbProduccion;
    FlexGrid* vsData;
    QLabel* Parametro; // hidden: the delivery mode, "" or "AD"

    // Reloads the list.
    void GetOrdenesProduccion();
    // The toolbar button with this key.
    void pulsar(const QString& clave);

protected:
    void Activate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool hayOrden() const;
    void Entregar(bool mp);
    void GenerarEntrega();
    void Imprimir();
};
