#pragma once
#include "platform/Form.h"

class ListView;

// "Seleccione Version": the versions whose components can be imported into the editor's version (its id
// in this window's tag). Enter or a double-click imports from the chosen one and closes.
class frmCat_FormulasVer : public Form {
    Q_OBJECT
public:
    frmCat_FormulasVer();

    ListView* lvData;

protected:
    void Load() override;
    void Activate() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void Importar();
};
