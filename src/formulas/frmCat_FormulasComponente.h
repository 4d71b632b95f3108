#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLineEdit;

// "Adicionar Componente": raw materials by a search text; Enter on a row opens "Ingredientes" for a new
// component of the editor's version. It stays open so several components can be added in a row.
class frmCat_FormulasComponente : public Form {
    Q_OBJECT
public:
    frmCat_FormulasComponente();

    enum { ColProveedorId = 1, ColTipoId, ColCodigo, ColArticulo, ColTipo, ColProveedor, ColCosto };

    QLineEdit* Consulta;
    FlexGrid* vsData;

    void GetMateriasPrimas();

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Elegir();
};
