#pragma once
#include "platform/Form.h"

class IdCombo;
class QLabel;
class QLineEdit;
class QPushButton;

// "Ingrese datos de producto a devolver": a return of a delivered lot (tag "E1MP" or "E1ME") or an
// empty-container line (tag "EV") of the order being closed.
class frmMov_OrdenesCierre02 : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesCierre02();

    QLabel* Codigo; // tag: delivery line id, or the presentation id in mode "EV"
    QLabel* Articulo;
    QLabel* Presentacion;
    QLabel* Lote;
    QLabel* Bodega;
    QLabel* CantidadD;
    QLabel* KilosD;
    QLabel* Factor; // hidden
    QLineEdit* CantidadDev;
    QLineEdit* KilosDev; // tag: the factor
    IdCombo* IdBodega;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();
    // The leaving steps of the two boxes.
    void SalirCantidad();
    void SalirKilos();

protected:
    void Activate() override;

private:
    void GrabaDevolucion();
    void GrabaEnvaseVacio();
    QString modo() const { return tag(this); }
};
