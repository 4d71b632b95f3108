#pragma once
#include "platform/Form.h"

class QLabel;
class Toolbar;

// "Solicitud de Produccion": the list of production requests. Only an older menu opens it, and its
// buttons do nothing.
class frmMov_SolProdCon : public Form {
    Q_OBJECT
public:
    frmMov_SolProdCon();

    QLabel* lTitulo;
    Toolbar* Toolbar1;

protected:
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;
};
