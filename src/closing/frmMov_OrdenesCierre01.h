#pragma once
#include "platform/Form.h"

class IdCombo;
class QLabel;
class QLineEdit;
class QPushButton;

// "Detalle de Producto Terminado": produced quantity, kilos or units and receiving warehouse of one
// presentation line (the window's tag) of the order being closed.
class frmMov_OrdenesCierre01 : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesCierre01();

    QLabel* Formula;
    QLabel* Presentacion;
    QLabel* Label3;
    QLabel* CantidadAP; // tag: the presentation's factor
    QLabel* Label5;
    QLabel* KilosAP;
    QLabel* Label7;
    QLineEdit* CantidadP;
    QLabel* Label8;
    QLineEdit* KilosP;
    QLabel* Label1;
    IdCombo* IdBodega;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    // The warehouse the row already has: kept chosen across the list's refills.
    void prefijarBodega(const QString& id, const QString& nombre);
    void Grabar();

protected:
    void Activate() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void GrabaProducido();
};
