#pragma once
#include "platform/Form.h"

class ListView;
class QCheckBox;
class QPushButton;

// "Parametros Produccion": packaging families, the remnant-warehouse rule (Parametros row PRDSaldos)
// and the buttons that open the warehouse list of each parameter kind.
class frmAdm_Parametros : public Form {
    Q_OBJECT
public:
    frmAdm_Parametros();

    QPushButton* cBodegasMP;
    QPushButton* cBodegasME;
    QPushButton* cBodegasPT;
    QPushButton* cmdBodegas;
    ListView* lvData;
    QCheckBox* chkSaldos;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    bool saldosInicial() const { return SaldosInicial; }

protected:
    void Load() override;

private:
    void GetParametros();
    void Grabar();
    void AbrirBodegas(const QString& tipo);
    bool SaldosInicial = false;
};
