#pragma once
#include "db/ServerCall.h"
#include "platform/Form.h"
#include "platform/Ftp.h"
#include <QDate>

class IdCombo;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// A new attached document (a PDF picked on the local disk, numbered, uploaded by FTP into the owner's
// folder of the document store and recorded) or the data of an existing one (gBandera false, the
// document id in the window's tag). At a branch site the number comes from the central database and
// every save goes to the central database first, then to the company one.
class frmCat_LotesDocumentosData : public Form {
    Q_OBJECT
public:
    frmCat_LotesDocumentosData();

    IdCombo* IdTipoDocumento;
    IdCombo* IdTipoArticulo;
    IdCombo* IdProveedor;
    QLabel* lblTipoArticulo;
    QLabel* lblProveedor;
    QLineEdit* Descripcion;
    QLineEdit* tOrigen;
    QLineEdit* Vence;
    QPlainTextEdit* Notas;
    QPushButton* btExaminar;
    QProgressBar* pbCarga;
    QLabel* IdUsuarioCrea;
    QLabel* FechaCrea;
    QLabel* IdUsuarioModifica;
    QLabel* FechaModifica;
    QPushButton* btActualizar;
    QPushButton* btRegresar;

    void GetDocumento();
    void Examinar();
    void Grabar();

    static constexpr qint64 kTamanoMaximo = 2000 * 1024; // bytes

    // A file is on its way to the store (the window answers meanwhile; "Grabar" waits).
    bool subiendo() const { return subiendo_; }

protected:
    void Load() override;
    void Activate() override;
    void Unload(bool& cancel) override;

private:
    // Takes the number, uploads the chosen file under "<number><extension>" into the owner's folder and
    // gives the stored name; false (after its message) when the upload failed.
    bool CargarArchivoFTP(QString& nombreArchivo);
    // The expiry typed: false when something is typed that is no date; `fecha` is null when empty.
    bool LeerVence(QDate& fecha) const;
    db::ServerCall Sentencia(const QString& nombreArchivo, const QDate& vence) const;
    static bool Sucursal();
    // While a file goes up: "Grabar", "Examinar" and the fields wait; "Salir" stays.
    void bloquearEdicion(bool bloquear);
    // The message of a failed upload (after the connection was made).
    static QString mensajeFallo(const Ftp::Error& e);

    Ftp ftp_;
    qint64 numero_ = 0;
    bool subiendo_ = false;
    bool cerrarAlTerminar_ = false;
    QList<QPair<QWidget*, bool>> bloqueados_;
};
