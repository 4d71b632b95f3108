#pragma once
#include "platform/Form.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Parameters of a consumption query: a date range, a range of article codes picked through the generic
// lookup (Up arrow or a double-click on the first code, F1 or a double-click on the last) and an invoice
// series kept in a hidden list. Closing it shows the main menu again.
class frmCon_ConsultaConsumos : public Form {
    Q_OBJECT
public:
    frmCon_ConsultaConsumos();

    QDateEdit* fInicial;
    QDateEdit* fFinal;
    QLineEdit* cInicial;
    QLineEdit* cFinal;
    QLabel* lSerie;
    QComboBox* Serie;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

protected:
    void Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CargarSeries();
    void ConsultarArticulo(QLineEdit* destino);
};
