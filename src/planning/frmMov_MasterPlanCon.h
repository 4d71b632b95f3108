#pragma once
#include "platform/Form.h"

class FlexGrid;
class Toolbar;

// "Master Plan - Fraccionamiento": the list of master plans. A plan is created and opened in the plan
// window, confirmed, asked for supply, or opened in the supply window of its orders.
class frmMov_MasterPlanCon : public Form {
    Q_OBJECT
public:
    frmMov_MasterPlanCon();

    enum { ColNumero = 1, ColFecha, ColDescripcion, ColEstado, ColUsuario };

    Toolbar* Toolbar1;
    FlexGrid* vsData;

    // Reloads the list (the plan window calls it when it closes).
    void GetMasterPlan();
    void NuevoMasterPlan();
    void ModificarMasterPlan();
    void ConfirmarMasterPlan();
    void SolicitarSurtidoPlan();
    void AbrirAutoSurtido();

    // The plan created last by Nueva.
    qint64 idMasterPlanNuevo() const { return nuevo_; }

protected:
    void Load() override;

private:
    void pulsar(const QString& clave);
    void abrirPlan(const QString& numero);
    qint64 nuevo_ = 0;
};
