#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QPushButton;
class QWidget;

// "Detalle de Produccion": the cost lines of one costed order (in the window's tag), with the final price
// the one editable column. Param1 "1" opens it read-only, as the menu's order cost check does.
class frmMov_OrdenContaDet : public Form {
    Q_OBJECT
public:
    frmMov_OrdenContaDet();

    QLabel* Producto;
    FlexGrid* vsData;
    QWidget* Picture1;
    QPushButton* cDetalle;
    QPushButton* cImprimir;
    QPushButton* btActualizar;
    QPushButton* btRechazar;
    QPushButton* btRegresar;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Param1;

    static constexpr int kColPrecio = 27;

    bool soloLectura() const;
    void GetCostosOrden();
    void Rechazar();
    void Validar();
    void Detalle();
    void Variaciones(); // the double-click on a line
    void Imprimir();

protected:
    void Activate() override;
    void QueryUnload(bool& cancel) override;

private:
    bool antesDeEditar(int row, int col);
    void precioEditado(int row, int col);
    QString anterior_; // the price cell as it was when its edit opened
    int filaEditada_ = -1;
};

// Opens the cost detail of `orden` read-only, headed by the order number; closing it shows the menu.
void abrirCostosConsulta(const QString& orden);
