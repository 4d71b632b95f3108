#pragma once
#include "platform/Form.h"
#include <QDateTime>
#include <functional>

class ListView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Formulas de Fraccionamiento": a two-step wizard that prepares fractioning formulas in bulk. Step 1
// collects finished products without a formula; "Siguiente" stages them on the server under a new key and
// step 2 lists their packaging and measure combinations, to which packing materials are added
// (frmCat_FraccionamientoData) or from which they are removed. Nothing here generates the formulas.
// Closing it shows the main menu.
class frmCat_Fraccionamiento : public Form {
    Q_OBJECT
public:
    frmCat_Fraccionamiento();

    // lvO / lvD columns; lvEM and lvDet columns.
    enum { ArtId = 0, ArtTipoId, ArtTexto };
    enum { EmEmpaque = 0, EmMedida, EmEmpaqueTexto, EmMedidaTexto };
    enum { DetId = 0, DetCodigo, DetArticulo, DetCantidad };

    QFrame* Pasos[2];
    // Step 1
    QRadioButton* Filtro[3];
    QComboBox* Familia;       // item data: {IdFamilia, IdSubFamilia}
    QLabel* IdFamilia;        // hidden
    QLabel* IdSubFamilia;     // hidden
    QLineEdit* Consulta;
    QLineEdit* IdArticulo;
    ListView* lvO;
    ListView* lvD;
    QPushButton* cFiltro;
    QPushButton* cSiguiente;
    // Step 2
    ListView* lvEM;
    ListView* lvDet;
    QPushButton* cReiniciar;
    QPushButton* cFinalizar;

    // The staging key of the last "Siguiente" ("" before the first).
    QString llave() const { return llave_; }
    // Local clock of the staging key (tests fix it).
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };

    // Reloads the packing materials of the selected combination (the add dialog calls it).
    void GetDet();

    void AplicarFiltro();
    void Siguiente();
    void Reiniciar();
    void Finalizar();

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    void CargarFamilias();
    void IniciarPasos();
    void GetCombinaciones();
    bool ArticuloEnLista(const QString& clave) const;
    void Seleccionar();
    void AgregarEmpaque();
    void QuitarEmpaque();

    QString llave_;
};
