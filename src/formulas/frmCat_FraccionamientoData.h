#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Agregar Empaque": a packing material and its quantity for the packaging and measure combination that
// was selected in the wizard when this dialog loaded. The staging key comes in the tag.
class frmCat_FraccionamientoData : public Form {
    Q_OBJECT
public:
    frmCat_FraccionamientoData();

    QLineEdit* Consulta;
    ListView* lvData;     // item text: IdPresentacion (hidden); sub-item 1: "Articulo"
    QLineEdit* Cantidad;

    void GetPresentacionesEmpaque();
    void Agregar();

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString empaque_;
    QString medida_;
};
