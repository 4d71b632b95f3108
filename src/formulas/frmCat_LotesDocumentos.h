#pragma once
#include "platform/Form.h"
#include <QPointer>

class FlexGrid;
class QLabel;
class Toolbar;

// Owner kind of the attached documents, set by the opener just before it shows the documents list and
// read by the list, the detail and the types windows: 1 lot, 2 article, 3 supplier, 4 formula version.
extern qint16 IdOpcionDoc;

// Settings of the document store, section FTP of QxConfig.Ini. Each owner kind has its own FTP account,
// whose name is also the first folder of the kind's documents in their web address; kinds 2 to 4 share
// one password. Empty when not set.
QString CuentaDocumentos(int opcion);
QString ClaveDocumentos(int opcion);
int PuertoDocumentos();      // PORT, 21 when not set
bool FtpsDocumentos();       // FTPS=SI: explicit TLS for login and data
int EsperaDocumentos();      // ESPERA: seconds to wait for the server, 20 when not set

// Opens the documents of a formula version (empty id for a version not saved yet) from the version
// dialog: the dialog is disabled while the list is open and re-enabled and focused when it closes.
class frmCat_LotesDocumentos;
frmCat_LotesDocumentos* AbrirDocumentosVersion(QWidget* dialogo, const QString& idVersion);

// The documents attached to one owner (kind IdOpcionDoc, owner id in the window's tag): expiry colours,
// opening a document, and the way to add, edit and delete documents and to the document types.
class frmCat_LotesDocumentos : public Form {
    Q_OBJECT
public:
    enum Columna {
        ColIdDocumento = 1,
        ColNombre,
        ColPdt,
        ColTipoDocumento,
        ColProveedor,
        ColTipoArticulo,
        ColDescripcion,
        ColUsuario,
        ColFecha,
        ColLink,
        ColVence,
        ColNotas,
        NumColumnas
    };

    frmCat_LotesDocumentos();

    Toolbar* Toolbar1;
    QLabel* lblAyuda;
    FlexGrid* vsData;

    // Reloads the list of the current owner.
    void GetDataDocs();
    // Toolbar button by key: N, M, E, T, S.
    void pulsar(const QString& clave);
    void AbrirDocumento();
    void ModificarDocumento();
    void EliminarDocumento();

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void NuevoDocumento();
    void TiposDocumento();
    bool filaActual() const;
    bool antesDeEditar(int row, int col);
    void despuesDeEditar(int row, int col);
    void cerrarSinConfigurar(const QString& mensaje);
    bool cerrando_ = false;
};
