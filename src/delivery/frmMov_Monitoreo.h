#pragma once
#include "platform/Form.h"

class FlexGrid;
class QPushButton;

// "Monitor de Existencias del usuario: ...": the current user's minimum-stock watch list, one row per
// product and warehouse; new entries come from frmMov_MonitoreoData.
class frmMov_Monitoreo : public Form {
    Q_OBJECT
public:
    enum Col { ColIdTabla = 1, ColArticulo, ColMinimo, ColBodega };

    frmMov_Monitoreo();

    FlexGrid* vsData;
    QPushButton* cNuevo;
    QPushButton* cEliminar;
    QPushButton* cSalida;

    // Reloads the grid from the server.
    void GetMonitor();

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    void Nuevo();
    void Eliminar();
};
