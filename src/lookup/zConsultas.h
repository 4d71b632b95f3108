#pragma once
#include "platform/Form.h"

class ListView;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;

// The generic lookup dialog. An opener fills the lookup request (lookup/Consulta.h) and gFormOrigen, sets
// the dialog's tag where its mode needs one, and shows it without blocking. Enter in the search box fills
// the list; Enter or a double-click on a row hands that row back in the way gModoRetorno names. The opener
// is disabled while the dialog is open and enabled and focused again however the dialog closes.
class zConsultas : public Form {
    Q_OBJECT
public:
    zConsultas();

    QLineEdit* Consulta;
    ListView* lvData;
    QLabel* Param1;   // outside the visible area; read by mode ESP15 only

protected:
    void Load() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CargarLista();
    void Retorno();
    bool RetornoEspecial(const QString& modo, QTreeWidgetItem* it);
};
