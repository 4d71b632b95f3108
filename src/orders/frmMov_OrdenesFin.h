#pragma once
#include "platform/Form.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Finalizacion y Cierre de Orden": what a started order produced, used and wasted, its final costs and
// hours and its lot; "Finalizar" finishes, costs and enters it. The order number is the window's tag.
class frmMov_OrdenesFin : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesFin();

    QLineEdit* Fecha; // closing date, dd-mm-yyyy
    QLineEdit* Hora;  // closing time, HH:MM, 24 hours
    QLabel* Articulo;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QTabWidget* SSTab1;
    FlexGrid* vsOP;
    QLabel* kMerma;
    QLabel* pMerma;
    FlexGrid* vsMP;
    FlexGrid* vsME;
    FlexGrid* vsCostos;
    FlexGrid* vsOpe;
    QLineEdit* Lote; // tag: the lot id, 0 for a lot this order generates
    QLineEdit* fProduccion;
    QLineEdit* fVencimiento;
    QLabel* lLote;

    // Reload the raw-material and packing-material grids.
    void GetOrdenMP();
    void GetOrdenME();
    // The finish command of "Finalizar".
    void Finalizar();

    int TieneMermas = 0;
    double TotalCostos = 0;
    double TotalHoras = 0;

protected:
    void Load() override;
    void Activate() override;

private:
    void GetProduccionMermas();
    void GetCostosFinal();
    void GetHorasOperarios();
    void GetLoteOrden();
    void TotalizaCostosHoras();
    void GetMateriales(FlexGrid* g, const char* opcion);
    bool ValidaIntegridad();
    bool GrabaFechasLote();
    void despuesDeEditar(FlexGrid* g, int fila, int col);

    bool activado_ = false;
    QString anterior_; // text of the cell whose edit started last
};
