#pragma once
#include "platform/Form.h"

class IdCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Formulas": a new formula header, a new version of the editor's formula, or the header and general data
// of an existing version. The opener sets gBandera, gFormOrigenFormula, the tabs shown and, to edit, the
// version id in this window's tag; the formula id is always the editor's tag. "Grabar" saves the part of
// the tab in front.
class frmCat_FormulasNew : public Form {
    Q_OBJECT
public:
    frmCat_FormulasNew();

    enum { TabFormula = 0, TabVersion = 1, TabProcedimiento = 2 };

    QTabWidget* SSTab1;
    // Tab "Formula"
    QLineEdit* Articulo;          // tag: article code
    QLabel* IdTipoArticulo;       // hidden: article type id
    IdCombo* Clasificacion;
    QRadioButton* oTipo[2];       // "Formulación" (tag 1), "Fraccionamiento" (tag 2)
    QCheckBox* chkPre;
    // Tab "Version"
    QLineEdit* Descripcion;
    QLineEdit* Cliente;           // tag: customer code
    QLineEdit* Merma;
    QLineEdit* vDias;
    QLineEdit* vMeses;
    QLineEdit* vAnos;
    IdCombo* IdPreMaster;
    // Tab "Procedimiento"
    QPlainTextEdit* Procedimiento;
    QPushButton* cAdjuntos;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

protected:
    void Load() override;
    void Activate() override;
    bool KeyPreview(QWidget* destino, QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Grabar();
    void GrabaFormula();
    void GrabaVersion();
    void GetDatosVersion();
    void GetDatosFormula();
    void AbrirArticulos();
    void AbrirClientes();
    void CambioPreformula();
    QString idFormula() const;

    bool primeraActivacion_ = false;
    // The shrink as stored and as first shown: an untouched box sends the stored value back unrounded.
    double mermaCargada_ = 0;
    QString mermaMostrada_;
    bool mermaCargadaValida_ = false;
    // What the picker had written before "Pre-Formula" was ticked, restored when it is cleared again.
    QString productoTexto_, productoTag_, productoTipo_;
};
