#pragma once
#include "platform/Form.h"

class FlexGrid;
class IdCombo;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Orden de Produccion": a new production order (gBandera true when it loads) or the order whose number
// the list wrote into `Numero`.
class frmMov_OrdenesNew : public Form {
    Q_OBJECT
public:
    frmMov_OrdenesNew();

    QLineEdit* IdFormula;         // tag: the formula version
    QLineEdit* IdVersionFormula;
    QLineEdit* Cantidad;          // suggested quantity: the presentations' kilos
    QLineEdit* CantidadPro;       // quantity to produce
    QCheckBox* chkIgnoraTipo;     // hidden
    IdCombo* TipoOrden;
    QLabel* Numero;
    QLabel* Fecha;
    QPushButton* cVerificar;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;
    QPushButton* btActualizar;
    QPushButton* btRegresar;
    QTabWidget* TabOrden;
    FlexGrid* vsData;
    FlexGrid* vsGastos;
    FlexGrid* vsOperarios;
    IdCombo* IdAuditorCalidad;
    QLineEdit* Lote;              // tag: the lot id, "0" = a new lot
    QDateEdit* fProduccion;
    QDateEdit* fVencimiento;
    QPushButton* cLoteAutomatico;
    QPlainTextEdit* Observaciones;

    // Reloads the presentations / cost items of the version in the tag of IdFormula (the picker calls them).
    void GetPresentaciones();
    void GetCostos();
    void GetOperarios();
    void CargarOrden();
    void Grabar();
    // True while the window holds a new order with something the user entered since it opened.
    bool NuevaConCambios() const;

protected:
    void Load() override;
    void Activate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SumarKilos();
    void EditadoPresentacion(int row, int col);
    void EditadoCosto(int row, int col);
    void EditadoOperario(int row, int col);
    bool ValidaResponsable(int row) const;
    void ConsultaFormula();
    void ConsultaLote();
    void LoteAutomatico();
    void Verificar();
    bool Validar() const;
    bool cargada_ = false;
    QString Entradas() const; // what the user can enter, as one text
    bool nueva_ = false;      // opened for a new order
    QString alAbrir_;         // Entradas() when it opened
    QString anterior_; // the edited figure cell's text when its edit began
};
