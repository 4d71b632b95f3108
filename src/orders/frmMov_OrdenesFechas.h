#pragma once
#include "platform/Form.h"

namespace db {
class Answer;
}
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Confirmar fecha de Lote": the production and expiry dates of the lot an order generated.
class frmMov_OrdenesFechas : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesFechas();

    QLabel* IdFormula; // hidden: the order's formula version
    QLineEdit* Lote;
    QDateEdit* fProduccion;
    QDateEdit* fVencimiento;
    QPushButton* cLoteAutomatico;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QWidget* PanelRotulos; // the coloured pane behind the labels

    // Fills the window from the order's lot data (the list's read of it).
    void Cargar(const db::Answer& lote);
    void Grabar();

private:
    void LoteAutomatico();
};
