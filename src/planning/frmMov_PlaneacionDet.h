#pragma once
#include "platform/Form.h"

class IdCombo;
class ListView;
class QLabel;
class QPushButton;

// "Detalle de Produccion": the quantity of one article to produce and the components of a chosen
// formula version. The opener passes the article in the tags and captions of the labels.
class frmMov_PlaneacionDet : public Form {
    Q_OBJECT
public:
    frmMov_PlaneacionDet();

    enum { ColIdArticulo = 0, ColIdTipoArticulo, ColArticulo, ColTipo, ColPorcentaje, ColCantidad };

    QLabel* IdArticulo;     // tag: article id
    QLabel* Articulo;
    QLabel* IdTipoArticulo; // tag: article type id
    QLabel* Tipo;
    QLabel* Cantidad;       // quantity to produce
    IdCombo* Versiones;
    ListView* lvFormula;
    ListView* lvEmpaque;
    QPushButton* cGenerar;
    QPushButton* cSalida;

    void GetVersionesArticulo();
    void GetComponentesVersion();
    void Generar();

protected:
    void Activate() override;
};
