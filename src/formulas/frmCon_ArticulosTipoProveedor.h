#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Consulta de Articulos, Tipo y Proveedor": raw materials with their type, supplier and cost; Enter on one
// opens the component dialog for a new component of the formula editor's version. The column widths are
// kept per user in QxConfig.Ini, section "<user>-CAT2", key = the column's tag, value in twips.
class frmCon_ArticulosTipoProveedor : public Form {
    Q_OBJECT
public:
    frmCon_ArticulosTipoProveedor();

    enum { ColTipoId = 0, ColCodigo, ColArticulo, ColTipo, ColProveedor, ColCosto, ColProveedorId };

    QLineEdit* Consulta;
    ListView* lvData;

    void BuscarArticulos();

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Elegir();
    QString archivoIni() const;
    QString seccion() const;
};
