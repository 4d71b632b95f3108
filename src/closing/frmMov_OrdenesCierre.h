#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QTabWidget;
class Toolbar;

// "Cierre de Orden de Produccion": a finished order's produced quantities, consumed material with its
// delivered lots and returns, empty containers, and the final closing behind a confirmation code.
// Enabled order box = no order loaded.
class frmMov_OrdenesCierre : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesCierre();

    QLineEdit* IdOrdenProduccion;
    QLabel* Label1;
    QLabel* Formula;
    QLabel* Label2;
    QTabWidget* SSTab1;
    Toolbar* tbProduccion;
    FlexGrid* vsDetalle;
    FlexGrid* vsMP;
    FlexGrid* vsMPDetalle;
    FlexGrid* vsME;
    FlexGrid* vsMEDetalle;
    FlexGrid* vsEV;
    FlexGrid* vsES;

    void NuevaConsulta();
    void GetOrdenDet();
    void GetOrdenMP();
    void GetOrdenME();
    void GetDetalleMP();
    void GetDetalleME();
    void GetOrdenEV();

    // The toolbar button of `clave` ("N", "C", "MP").
    void pulsar(const QString& clave);
    // True (after "Su usuario no puede modificar cierres") when the user may not change closings.
    static bool sinPermisoCambios();
    // Selects a tab (also the one whose heading is hidden) and loads it; the page shown.
    void seleccionarTab(int indice);
    int tabActual() const;
    // Makes `fila` of vsMP or vsME current in column 1, which loads its delivered lots.
    void seleccionarFila(FlexGrid* g, int fila);

protected:
    void Load() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    void BuscaOrden();
    void LimpiaPantalla();
    void EditaProducido();
    void DevolverMaterial(const QString& tipo);
    void CerrarOrden();
    void GetMaterial(FlexGrid* g, FlexGrid* detalle, const char* opcion);
    void GetDetalle(FlexGrid* g, FlexGrid* detalle);
    void VerDevoluciones(const QString& tipo);
    void AdicionarEnvase();
    void EliminarEnvase();
    void alCambiarTab(int indice);
};
