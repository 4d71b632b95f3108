#pragma once
#include "platform/Form.h"

class QLineEdit;
class QPushButton;
class arCat_Formulas;

// Launcher of the formula printout: the first and last formula (article codes) of the range; "Imprimir"
// runs the printout into a preview that does not block, so the launcher stays open for another range.
class frmRep_Formulas : public Form {
    Q_OBJECT
public:
    frmRep_Formulas();

    QLineEdit* fInicial;
    QLineEdit* fFinal;
    QPushButton* cImprimir;
    QPushButton* cSalida;

    void Imprimir();

    // The one report object of the program, reused by every run.
    static arCat_Formulas& reporte();

private:
    void Consultar(QLineEdit* destino);
};
