#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Consulta de Articuos y Tipos": finished-product articles with their types and costs, for the product
// box of the header dialog (tag "1"). The column widths are kept per user in QxConfig.Ini, section
// "<user>-CAT", key = the column's tag, value in twips.
class frmCon_ArticulosTipo : public Form {
    Q_OBJECT
public:
    frmCon_ArticulosTipo();

    QLineEdit* Consulta;
    ListView* lvData;

    void BuscarArticulosTipo();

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
