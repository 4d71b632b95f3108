#pragma once
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Nueva orden de Apertura": the header of a new box-opening order. The warehouses come from the older
// lookup dialog (codes 8 and 9); "Grabar" takes a number from the server, creates the order and, when the
// window closes, opens it in frmMov_AperturasData.
class frmMov_AperturasNew : public Form {
    Q_OBJECT
public:
    frmMov_AperturasNew();

    QLabel* Fecha;
    QLineEdit* BodegaSalida;
    QLineEdit* BodegaEntrada;
    QPlainTextEdit* Notas;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    // Opens the warehouse lookup for the source (8) or target (9) warehouse.
    void ConsultarBodega(int tipo);

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void Grabar();
    qint64 numero_ = 0;
};
