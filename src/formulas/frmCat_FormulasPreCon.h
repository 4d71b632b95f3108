#pragma once
#include "platform/Form.h"

class ListView;

// "Presentaciones a Agregar": the presentations that can still be added to the editor's formula; Enter
// adds the selected one and closes.
class frmCat_FormulasPreCon : public Form {
    Q_OBJECT
public:
    frmCat_FormulasPreCon();

    ListView* lvData;

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void Agregar();
};
