#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QPushButton;

// "Administracion de Master Plan": the lines of one master plan (its number in the window's tag),
// loaded from a workbook template, analysed by the server and turned into production orders.
class frmMov_MasterPlan01 : public Form {
    Q_OBJECT
public:
    frmMov_MasterPlan01();

    enum {
        ColIdVersionFormula = 1,
        ColIdPresentacion,
        ColOrden,
        ColCodigo,
        ColArticulo,
        ColPresentacion,
        ColCantidad,
        ColNotas
    };
    // Back colours of the analysis results (&HBBGGRR).
    static constexpr unsigned kVerde = 0xC0FFC0, kRojo = 0xC0C0FF, kAmarillo = 0xC0FFFF;

    QPushButton* cmdCargar;
    QPushButton* cmdAnalizar;
    QPushButton* cmdGenerar;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    FlexGrid* vsData;

    void GetDetallePlan();
    void CargaPlantillaPlan();
    void AnalizarCarga();
    void GenerarOrdenes();

protected:
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    qint64 plan() const;
};
