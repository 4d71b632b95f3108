#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Consulta de Formulas": finds formula versions and hands the chosen one to order entry.
class frmMov_FormulasCon : public Form {
    Q_OBJECT
public:
    frmMov_FormulasCon();

    QLineEdit* Consulta;
    ListView* lvData;

    void GetVersionesFormula();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Elegir();
};
