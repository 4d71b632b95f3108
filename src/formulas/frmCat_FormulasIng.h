#pragma once
#include <optional>
#include "platform/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Ingredientes": a new component of the editor's version (gBandera true; the opener fills article, type
// and supplier) or the figures of an existing one (gBandera false; its id in this window's tag).
class frmCat_FormulasIng : public Form {
    Q_OBJECT
public:
    frmCat_FormulasIng();

    QLineEdit* IdArticulo;
    QLineEdit* Articulo;
    QLineEdit* IdTipoArticulo;    // tag: article type id
    QLineEdit* IdProveedor;       // tag: supplier id
    QCheckBox* chkTipo;
    QCheckBox* chkProveedor;
    QLineEdit* Porcentaje;
    QLineEdit* Merma;
    QLineEdit* Literal;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void GrabaComponente();

    // Opens the dialog for a new component with the article, type and supplier chosen in `origen`, which
    // stays disabled until the dialog closes.
    static void abrirNuevo(QWidget* origen, const QString& codigo, const QString& articulo, const QString& idTipo,
                           const QString& tipo, const QString& idProveedor, const QString& proveedor);

    // Reads the component named by the tag into the dialog before it is shown. False when it cannot be
    // read, e.g. removed from another copy meanwhile: the refusal has been said and the dialog is not to
    // be shown.
    bool CargarComponente();
    // The refusal of any action on a component row whose record another user removed.
    static QString componenteEliminado();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    void GetComponente();
    // The value to send for a box loaded with a stored figure: the stored one while the box still shows it.
    // The figure in `caja`; nullopt (the range message said) when it is past the range.
    std::optional<double> cifra(QLineEdit* caja, double cargada, const QString& mostrada, const QString& campo) const;

    bool primeraActivacion_ = false;
    bool cargado_ = false;
    double porcentajeCargado_ = 0, mermaCargada_ = 0;
    QString porcentajeMostrado_, mermaMostrada_;
};
