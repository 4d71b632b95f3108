#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class Toolbar;

// "Entrega de Materia Prima" / "Entrega de Material de Empaque": the requirement lines of one order and
// one material kind, and the lots assigned to the selected line. The order number is the window's tag,
// the kind ("MP" or "ME") the tag of `vsMPME`.
class frmMov_EntregaMPMOData : public Form {
    Q_OBJECT
public:
    enum ColLinea { LinIdTabla = 1, LinCodigo, LinArticulo, LinTipo, LinProveedor, LinRequerida, LinDespachada };
    enum ColLote { LotIdTabla = 1, LotCodigo, LotArticulo, LotPresentacion, LotLote, LotCantidad, LotCantidadKU, LotBodega,
                   LotDua, LotLineaDua };

    frmMov_EntregaMPMOData();

    Toolbar* tbProduccion;
    QLabel* Label1;
    FlexGrid* vsMPME;
    QLabel* Label2;
    FlexGrid* vsDetalle;
    QLabel* Parametro; // hidden: the delivery mode, "" or "AD"
    QLabel* Retorna;   // hidden: "1" when the master plan opened the window

    // Reloads the requirement lines and keeps the selected line.
    void GetMP();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool esMP() const;
    bool esAD() const;
    void GetDetalleEntrega();
    void AbrirExistencias();
    void ModificarCantidadEntrega();
    void EliminarLineaEntrega();
};
