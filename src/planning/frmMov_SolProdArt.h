#pragma once
#include "platform/Form.h"

class ListView;
class QLineEdit;

// "Articulos": picks a presentation and a quantity and adds them as a line to the request open in
// the request window.
class frmMov_SolProdArt : public Form {
    Q_OBJECT
public:
    frmMov_SolProdArt();

    QLineEdit* Consulta;
    ListView* lvData;
    QLineEdit* Cantidad;

    void BuscarArticulosSolicitud();
    void AgregarArticuloSolicitud();

protected:
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
};
