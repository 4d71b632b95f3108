#pragma once
#include "platform/Form.h"

class FlexGrid;
class IdCombo;
class QLabel;

// "Planeacion de Produccion": the pending lines of the production requests, each marked to be produced
// (P) or supplied from stock (S); a double-click plans the article of a line.
class frmMov_Planeacion : public Form {
    Q_OBJECT
public:
    frmMov_Planeacion();

    enum {
        ColIdTabla = 1, ColVacia, ColIdArticulo, ColIdTipoArticulo, ColOrigen, ColArticulo, ColTipo, ColPresentacion,
        ColCantidad, ColKU, ColDecision
    };

    IdCombo* IdAreaProduccion;
    FlexGrid* vsData;
    QLabel* lOrigenes;

    void CargarAreas();
    void GetPlaneacion();
    void AbrirDetallePlan();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
};
