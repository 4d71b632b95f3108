#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;

// "Verificacion de Existencias para Produccion.": stock of the materials of the formula version in the
// tag of `Version`, in kilograms.
class frmMov_OrdenesVerifica : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesVerifica();

    QLabel* Formula;
    QLabel* Version;
    FlexGrid* vsData;

    void GetExistencias();

protected:
    void Activate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Detallar();
    bool cargada_ = false;
};
