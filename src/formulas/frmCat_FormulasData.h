#pragma once
#include "platform/Form.h"

class FlexGrid;
class IdCombo;
class ListView;
class QLabel;
class QPushButton;
class QTabWidget;
class Toolbar;

// The formula editor "Formulas": one formula (its id in this window's tag), its header, the choice of a
// version, the version's components, validation and activation, and the formula's presentations with their
// cost build-up, margin, standard cost and packing. The catalog list opens it and is enabled again when it
// closes.
class frmCat_FormulasData : public Form {
    Q_OBJECT
public:
    frmCat_FormulasData();

    enum { TabInformacion = 0, TabComponentes = 1, TabEmpaque = 2 };
    enum {
        ColId = 1, ColLiteral, ColCodigo, ColArticulo, ColTipo, ColProveedor, ColPorcentaje, ColCosto,
        ColPresentacionOptima, ColCostoOptimo
    };
    // Presentations grid.
    enum {
        PreSku = 1, PreDescripcion, PreProveedor, PreCostoMP, PreCostoEPQ, PreCostoMO, PreCostoTotal, PreMargen,
        PrePrecio, PreCostoStd
    };

    Toolbar* Toolbar1;
    QTabWidget* SSTab1;
    // Tab 0 "Informacion"
    QLabel* TipoFormula;          // tag: the TipoFormula code
    QLabel* Articulo;
    QLabel* Clasificacion;
    QLabel* Usuario;
    QLabel* Fecha;
    QLabel* Estado;
    IdCombo* IdVersion;           // tag: the chosen version id
    QPushButton* cVersionAdd;
    QLabel* Validada;
    QLabel* IdUsuarioValida;
    QLabel* FechaValida;
    QLabel* EstadoVer;
    QLabel* IdUsuarioEstado;
    QLabel* FechaEstado;
    // Tab 1 "Componentes"
    FlexGrid* vsComponentes;      // tag: the version id of its rows
    QPushButton* cComponenteNew;
    QPushButton* cEliminarCom;
    QPushButton* cImpCom;
    QPushButton* btExportar;
    QLabel* PP;
    QLabel* VL;
    QLabel* CostoOptimo;
    // Tab 2 "Empaque"
    FlexGrid* vsPresentaciones;
    QPushButton* cPreMas;
    QPushButton* cPreMenos;
    ListView* lvEmpaque;
    QPushButton* cEmpMas;
    QPushButton* cEmpMenos;

    // Public reloads, called by the windows this one opens.
    Q_INVOKABLE void GetFormulasVer();
    Q_INVOKABLE void GetComponentes();
    Q_INVOKABLE void GetPresentaciones();
    Q_INVOKABLE void GetEmpaques();

    // A toolbar button by key: K1, K2, K3, V, A, D, I, K4.
    void pulsar(const QString& clave);
    // Validation and activation state of the chosen version, and the lock of the component buttons.
    void GetEstadoVersion();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;

private:
    bool hayVersion() const;
    // Shows the no-version message when none is chosen.
    bool exigirVersion() const;
    bool filaDeDatos() const;
    void GetEncabezado();
    void CambioVersion();
    void CambioTab(int indice);
    void AgregarVersion();
    void AbrirDatosVersion();
    void AgregarComponente();
    void EditarComponente();
    void EliminarComponente();
    void AbrirCostosProduccion();
    void ValidarVersion();
    void CambiarEstadoVersion(const QString& estado);
    void ImportarComponentes();
    void Exportar();
    void AbrirPresentacionOptima();
    void EliminarPresentacionOptima();
    // Presentations and packing.
    bool filaPresentacion() const;
    bool antesDeEditarPresentacion(int fila, int col);
    void despuesDeEditarPresentacion(int fila, int col);
    void AgregarPresentacion();
    void QuitarPresentacion();
    // The server's check that the packing of the current presentation may change.
    QString presentacionActual() const;
    bool empaqueModificable();
    void AgregarEmpaque();
    void QuitarEmpaque();

    double costoGuardado_ = 0;
    double margenGuardado_ = 0;
    QString precioGuardado_;

    bool primeraActivacion_ = false;
};
