#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Seleccione un Empaque": searches packing materials and adds them, each with a quantity, to the
// presentation in this window's tag, one after another. Closing it reloads the editor's presentations
// and packing.
class frmCat_FormulasEmpNew : public Form {
    Q_OBJECT
public:
    frmCat_FormulasEmpNew();

    QLineEdit* Consulta;
    ListView* lvData;

    void Buscar();

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Agregar();
};
