#pragma once
#include "platform/Form.h"
#include <QStringList>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// "Seleccion de Mercaderia a Entregar": the stock of one requirement line by presentation, lot and
// warehouse; "Grabar" assigns the typed quantity of the chosen stock line to the order. The window's tag
// is the requirement line's id, the tag of `vsData` the material kind ("MP" or "ME").
class frmMov_EntregaMPMOArticulos : public Form {
    Q_OBJECT
public:
    enum Col { ColIdPresentacion = 1, ColIdLote, ColProveedor, ColPresentacion, ColLote, ColFechaProd, ColFechaVenc,
               ColExistencia, ColKilos, ColBodega, ColFactor, ColDua, ColLineaDua, ColIdDua, ColItemCode };

    frmMov_EntregaMPMOArticulos();

    QLabel* IdArticulo;
    QLabel* Articulo;
    QLabel* lVigentes;
    FlexGrid* vsData;
    QLineEdit* CantidadR;
    QLineEdit* CantidadS;
    QLineEdit* Cantidad;   // presentations: what is saved
    QLineEdit* CantidadKU; // the same in kilos or units
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QLabel* Parametro; // hidden: the delivery mode, "" or "AD"

protected:
    void Activate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool hayLinea() const;
    // Factor of the current stock line; nothing when it is 0, empty or no number (no conversion then).
    bool factorActual(double& factor) const;
    void actualizarConversion();
    void GetExistenciasEntrega();
    bool HaySaldos(qint32 presentacion, double cantidad, const QString& bodega);
    void GrabaEntrega();

    bool materiaPrima_ = false;
    QStringList lotes_; // each stock line's lot number as the server gave it ("" for none)
};
