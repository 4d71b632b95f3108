#pragma once
#include "platform/Form.h"

class QLineEdit;

// "Cantidad de Cajas a Atomizar": the number of boxes of the line chosen in frmMov_AperturasArtCon.
// Enter saves the line, Esc returns to the picker.
class frmMov_AperturasArtData : public Form {
    Q_OBJECT
public:
    frmMov_AperturasArtData();

    QLineEdit* Cantidad;

protected:
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void Grabar();
    bool grabada_ = false;
};
