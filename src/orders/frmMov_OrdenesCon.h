#pragma once
#include "platform/Form.h"

class FlexGrid;
class Toolbar;

// "Ordenes de Produccion": the production orders and the actions of their life cycle.
class frmMov_OrdenesCon : public Form {
    Q_OBJECT
public:
    enum Col { ColNumero = 1, ColFecha, ColProducto, ColCantidad, ColUnidades, ColEstado, ColEstadoE, ColTipo,
               ColClasificacion, ColLote, ColUsuario };

    frmMov_OrdenesCon();

    Toolbar* tbProduccion;
    FlexGrid* vsData;

    // Reloads the list; order entry, the start window and the finishing window call it after a change.
    void GetOrdenesProduccion();
    // The toolbar button with this key (keys compared with their letter case).
    void pulsar(const QString& clave);

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QString ordenSeleccionada() const;
    void ModificarOrden();
    void ConfirmarOrden();
    void AnularOrden();
    void IniciarOrden();
    void FechasLote();
    void ExportarExcel();
};
