#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLineEdit;
class QPushButton;

// "Variaciones Permitidas de Costo y Venta": the allowed cost and price variations and the margin of the
// presentation in `IdPresentacion`, with the history of earlier settings.
class frmCat_ArticulosVariaciones : public Form {
    Q_OBJECT
public:
    frmCat_ArticulosVariaciones();

    QLineEdit* IdPresentacion;
    QLineEdit* IdArticulo;
    QLineEdit* Descripcion;
    QLineEdit* Presentacion;
    QLineEdit* Proveedor;
    QLineEdit* CostoMaximo;
    QLineEdit* CostoMinimo;
    QLineEdit* PrecioMaximo;
    QLineEdit* PrecioMinimo;
    QLineEdit* Margen;
    FlexGrid* vsData;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void Grabar();

protected:
    void Activate() override;
    void QueryUnload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void GetVariaciones();
    void GetHistoricoVariaciones();
};
