/*
 * A detail window for one document of the owner shown in the documents list. In new mode (gBandera
 * true) it picks a local PDF, uploads it by FTP under a freshly taken number and then records it;
 * in edit mode it loads the document whose id is in its tag and saves changes. The owner's id
 * comes from the open list window, found by type, and its kind from IdOpcionDoc. Grabar checks
 * every input, then CargarArchivoFTP connects, enters or creates the owner's folder and sends the
 * file while bloquearEdicion locks the form and subiendo_ is set. A close asked for during the
 * upload cancels the transfer and happens only after Grabar returns. Closing reloads and refocuses
 * the list.
 */
#include "formulas/frmCat_LotesDocumentosData.h"
#include "db/DbError.h"
#include "formulas/frmCat_LotesDocumentos.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Maximum characters for Descripcion (through setMaxLength) and for Notas (through
// LimitarLongitud, since QPlainTextEdit has no length limit of its own).
constexpr int kMaxDescripcion = 200;
constexpr int kMaxNotas = 255;
const QString kPatronAuditoria = QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM");

frmCat_LotesDocumentos* lista()
{
    // Null when no documents list is open; every caller checks, and dueno() then gives an empty
    // id.
    return static_cast<frmCat_LotesDocumentos*>(Forms::buscar(std::type_index(typeid(frmCat_LotesDocumentos))));
}

// The owner id as the documents list holds it.
QString dueno()
{
    frmCat_LotesDocumentos* l = lista();
    return l ? tag(l) : QString();
}

qint64 numero(const QString& texto) { return qint64(ValorNumerico(texto)); }

// The owner id goes bare into the lists' statements: a number when it reads as one.
db::Value bare(const QString& texto)
{
    // " 42 " becomes the integer 42, while "A-7" stays text.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? db::Value(n) : db::Value(texto);
}

} // namespace

frmCat_LotesDocumentosData::frmCat_LotesDocumentosData()
{
    setObjectName(QStringLiteral("frmCat_LotesDocumentosData"));
    setWindowTitle(QStringLiteral("Detalle del Documento"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto combo = [this](const char* nombre) {
        auto* c = new IdCombo(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMinimumWidth(320);
        return c;
    };
    IdTipoDocumento = combo("IdTipoDocumento");
    IdTipoArticulo = combo("IdTipoArticulo");
    IdProveedor = combo("IdProveedor");
    Descripcion = new QLineEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));
    Descripcion->setMaxLength(kMaxDescripcion);
    tOrigen = new QLineEdit(this);
    tOrigen->setObjectName(QStringLiteral("tOrigen"));
    tOrigen->setReadOnly(true);
    btExaminar = new QPushButton(QStringLiteral("Examinar"), this);
    btExaminar->setObjectName(QStringLiteral("btExaminar"));
    Vence = new QLineEdit(this);
    Vence->setObjectName(QStringLiteral("Vence"));
    // The mask fixes the digit positions of dd-MM-yyyy with '_' as the blank; an untouched field
    // has no digits, which LeerVence reads as no expiry.
    Vence->setInputMask(QStringLiteral("99-99-9999;_"));
    Vence->setMaximumWidth(110);
    SeleccionarAlEntrar(Vence);
    Notas = new QPlainTextEdit(this);
    Notas->setObjectName(QStringLiteral("Notas"));
    Notas->setTabChangesFocus(true);
    Notas->setFixedHeight(70);
    LimitarLongitud(Notas, kMaxNotas);
    pbCarga = new QProgressBar(this);
    pbCarga->setObjectName(QStringLiteral("pbCarga"));
    pbCarga->setRange(0, 100);
    pbCarga->setValue(0);

    auto* campos = new QGridLayout;
    int fila = 0;
    // The label's buddy is the field, so its mnemonic moves focus there. An extra widget shares
    // the cell, with the field taking the stretch. The label is returned so the article and
    // supplier labels can be hidden for kind 4.
    auto agregar = [&](const QString& texto, QWidget* campo, QWidget* extra = nullptr) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        campos->addWidget(l, fila, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(campo, 1);
            h->addWidget(extra);
            campos->addLayout(h, fila, 1);
        } else {
            campos->addWidget(campo, fila, 1);
        }
        ++fila;
        return l;
    };
    agregar(QStringLiteral("Tipo de Documento:"), IdTipoDocumento);
    lblTipoArticulo = agregar(QStringLiteral("Tipo Articulo:"), IdTipoArticulo);
    lblProveedor = agregar(QStringLiteral("Proveedor:"), IdProveedor);
    agregar(QStringLiteral("Descripcion:"), Descripcion);
    agregar(QStringLiteral("Ruta:"), tOrigen, btExaminar);
    agregar(QStringLiteral("Vence:"), Vence);
    agregar(QStringLiteral("Notas"), Notas);
    agregar(QStringLiteral("Carga de Datos"), pbCarga);
    lblTipoArticulo->setObjectName(QStringLiteral("lblTipoArticulo"));
    lblProveedor->setObjectName(QStringLiteral("lblProveedor"));
    campos->setColumnStretch(1, 1);

    auto* auditoria = new QFrame(this);
    auditoria->setObjectName(QStringLiteral("pAuditoria"));
    auditoria->setFrameShape(QFrame::StyledPanel);
    auto etiqueta = [auditoria](const char* nombre) {
        auto* l = new QLabel(auditoria);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setMinimumWidth(170);
        return l;
    };
    IdUsuarioCrea = etiqueta("IdUsuarioCrea");
    FechaCrea = etiqueta("FechaCrea");
    IdUsuarioModifica = etiqueta("IdUsuarioModifica");
    FechaModifica = etiqueta("FechaModifica");
    auto* titulo = new QLabel(QStringLiteral("Informacion de Auditoria"), auditoria);
    titulo->setAlignment(Qt::AlignCenter);
    auto* ga = new QGridLayout(auditoria);
    ga->addWidget(titulo, 0, 0, 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("Generado Por:"), auditoria), 1, 0);
    ga->addWidget(new QLabel(QStringLiteral("Ultima Modificación:"), auditoria), 1, 1);
    ga->addWidget(IdUsuarioCrea, 2, 0);
    ga->addWidget(IdUsuarioModifica, 2, 1);
    ga->addWidget(FechaCrea, 3, 0);
    ga->addWidget(FechaModifica, 3, 1);

    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    for (QPushButton* b : {btExaminar, btActualizar, btRegresar})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);

    auto* v = new QVBoxLayout(this);
    v->addLayout(campos);
    v->addWidget(auditoria);
    v->addLayout(botones);

    conectar(btExaminar, &QPushButton::clicked, this, [this] { Examinar(); });
    connect(btActualizar, &QPushButton::clicked, this, [this] {
        // Grabar ends by closing the window, so the pointer tells whether the window still exists
        // before its members are read.
        const QPointer<frmCat_LotesDocumentosData> yo(this);
        accion([this] { Grabar(); });
        // A close asked for during the upload: whatever came of the save, the window closes once the
        // user has read about it.
        if (yo && cerrarAlTerminar_ && isVisible())
            close();
    });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    // The transfer reports progress as a percentage, which fits the bar's 0 to 100 range.
    ftp_.progreso = [this](int pct) {
        pbCarga->setValue(pct);
    };
    setNavegacionEnterEsc(true);
}

void frmCat_LotesDocumentosData::Load()
{
    if (!gBandera)
        btExaminar->setEnabled(false);
    db::ServerCall tipos(QStringLiteral("zubGetDocumentos"));
    // The document types offered are filtered by the owner kind.
    tipos.opcion(QStringLiteral("02")).integer(QStringLiteral("IdOpcionDoc"), IdOpcionDoc);
    LlenarCombo(IdTipoDocumento, QStringLiteral("TipoDocumento"), QStringLiteral("IdTipoDocumento"), tipos);
    if (IdOpcionDoc == 4) {
        for (QWidget* w : std::initializer_list<QWidget*>{IdTipoArticulo, lblTipoArticulo, IdProveedor, lblProveedor})
            w->hide();
        // Kind 4 hides the article and supplier fields and shrinks the window to fit; it returns
        // before their lists are loaded.
        adjustSize();
        return;
    }
    const QString id = dueno();
    // Each list gets the same owner id three ways: bare as IdLote, as text as IdArticulo, and
    // alongside the kind.
    auto lista = [&](const char* opcion) {
        db::ServerCall c(QStringLiteral("zubGetDocumentos"));
        c.opcion(QString::fromLatin1(opcion))
            .add(QStringLiteral("IdLote"), bare(id))
            .integer(QStringLiteral("IdOpcionDoc"), IdOpcionDoc)
            .text(QStringLiteral("IdArticulo"), id);
        return c;
    };
    LlenarCombo(IdTipoArticulo, QStringLiteral("TipoArticulo"), QStringLiteral("IdTipoArticulo"), lista("03"));
    LlenarCombo(IdProveedor, QStringLiteral("Proveedor"), QStringLiteral("IdProveedor"), lista("04"));
    if (IdOpcionDoc == 3) {
        // Supplier documents cannot change these two fields; Sentencia sends the owner as the
        // supplier and 0 as the article type for kind 3 anyway.
        IdTipoArticulo->setEnabled(false);
        IdProveedor->setEnabled(false);
    }
}

void frmCat_LotesDocumentosData::Activate()
{
    // Edit mode loads the document from the server on each activation.
    if (!gBandera)
        GetDocumento();
}

void frmCat_LotesDocumentosData::Unload(bool& cancel)
{
    // The window stays open, cerrarAlTerminar_ tells the save button's handler to close once
    // Grabar returns, and cancelling makes the running send fail, which Grabar reports.
    if (subiendo_) {
        // The transfer ends as a failed one; the window closes once it has.
        cancel = true;
        cerrarAlTerminar_ = true;
        ftp_.cancelar();
        return;
    }
    if (frmCat_LotesDocumentos* l = lista()) {
        // The reload runs inside accion, so a failure there does not stop the list from being
        // re-enabled and focused.
        accion([l] { l->GetDataDocs(); });
        habilitarYEnfocar(l);
    }
}

void frmCat_LotesDocumentosData::GetDocumento()
{
    db::ServerCall c(QStringLiteral("zubGetDocumentos"));
    // The tag holds the document id given by the list; the answer's first row is read by column
    // name.
    c.opcion(QStringLiteral("06")).integer(QStringLiteral("IdDocumento"), numero(tag(this)));
    const db::Answer r = Ejecutar(c);
    auto texto = [&](const char* col) { return r.value(0, QString::fromLatin1(col)).str(); };
    auto elegir = [&](IdCombo* combo, const char* id, const char* descripcion) {
        // Each combo keeps the id in its tag and shows the description, and Grabar and Sentencia
        // read the ids back from those tags.
        setTag(combo, texto(id));
        combo->setText(texto(descripcion));
    };
    elegir(IdTipoDocumento, "IdTipoDocumento", "TipoDocumento");
    elegir(IdTipoArticulo, "IdTipoArticulo", "TipoArticulo");
    elegir(IdProveedor, "IdProveedor", "Proveedor");
    Descripcion->setText(texto("Descripcion"));
    auto fecha = [&](const char* col) {
        const db::Value v = r.value(0, QString::fromLatin1(col));
        return v.isNull() ? QString() : Format(v.toDateTime(), kPatronAuditoria);
    };
    IdUsuarioCrea->setText(texto("IdUsuarioCrea"));
    FechaCrea->setText(fecha("FechaCrea"));
    IdUsuarioModifica->setText(texto("IdUsuarioModifica"));
    FechaModifica->setText(fecha("FechaModifica"));
    const db::Value vence = r.value(0, QStringLiteral("Vence"));
    if (vence.isNull())
        Vence->clear();
    else
        Vence->setText(vence.toDateTime().date().toString(QStringLiteral("dd-MM-yyyy")));
    Notas->setPlainText(texto("Notas"));
}

void frmCat_LotesDocumentosData::Examinar()
{
    const QString ruta = prompts().abrirArchivo(QStringLiteral("Examinar"), QStringLiteral("Documentos Permitidos (*.pdf)"));
    // Cancelling the dialog leaves the path that was already chosen.
    if (!ruta.isEmpty())
        tOrigen->setText(ruta);
}

bool frmCat_LotesDocumentosData::LeerVence(QDate& fecha) const
{
    fecha = QDate();
    const QString t = Vence->text();
    // A field with no digit at all means no expiry and succeeds with a null date; a partly typed
    // field or an impossible day fails to parse and is refused.
    bool algo = false;
    for (QChar ch : t)
        if (ch.isDigit())
            algo = true;
    if (!algo)
        return true;
    fecha = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    return fecha.isValid();
}

// A branch site is one whose agency id differs from the central one.
bool frmCat_LotesDocumentosData::Sucursal() { return gIdAgencia != gIdCentral; }

void frmCat_LotesDocumentosData::Grabar()
{
    // The field gets focus only when it is enabled; the checks below return the lambda's void
    // result to end the save.
    auto rechazo = [](QWidget* campo, const QString& mensaje) {
        MensajeError(mensaje);
        if (campo && campo->isEnabled())
            campo->setFocus();
    };
    // A type id that reads as 0, meaning none was chosen, is refused.
    if (numero(tag(IdTipoDocumento)) == 0)
        return rechazo(IdTipoDocumento, QStringLiteral("Debe seleccionar un tipo de documento"));
    if (Descripcion->text().trimmed().isEmpty())
        return rechazo(Descripcion, QStringLiteral("Debe Ingresar una descripcion al nombre"));
    if (gBandera) {
        const QString ruta = tOrigen->text();
        if (ruta.isEmpty())
            return rechazo(btExaminar, QStringLiteral("Debe seleccionar un archivo"));
        const QFileInfo archivo(ruta);
        // A path that is not an existing regular file ends the save with no message.
        if (!archivo.isFile())
            return;
        if (archivo.size() > kTamanoMaximo)
            return rechazo(btExaminar, QStringLiteral("No puede cargar archivos de mas de 2MB, Restructure su archivo"));
        // The stored name is the number and the path's last four characters; the number's digits
        // cannot spoil it, so it is checked before one is taken.
        if (!Ftp::nombreValido(QStringLiteral("0") + ruta.right(4)))
            return rechazo(btExaminar, QStringLiteral("Nombre de archivo no valido: '%1'").arg(ruta.right(4)));
    }
    // Every input check comes before a number is taken or a byte is sent.
    QDate vence;
    if (!LeerVence(vence))
        return rechazo(Vence, QStringLiteral("Ingrese una fecha válida de vencimiento o no ingrese valor alguno si no vence"));

    QString nombreArchivo;
    if (gBandera) {
        // The flag and the lock are undone on every way out, including an exception, which is
        // passed on after the form is unlocked.
        bloquearEdicion(true);
        subiendo_ = true;
        bool subido = false;
        try {
            subido = CargarArchivoFTP(nombreArchivo);
        } catch (...) {
            subiendo_ = false;
            bloquearEdicion(false);
            throw;
        }
        subiendo_ = false;
        bloquearEdicion(false);
        // A failed upload records nothing; the bar goes back to 0 and the number already taken
        // stays used.
        if (!subido) {
            pbCarga->setValue(0);
            return;
        }
    }
    // The statement is built once, and the same call goes to the central database and to the local
    // one.
    const db::ServerCall c = Sentencia(nombreArchivo, vence);

    auto error = [](const db::Answer& r) {
        // A non-empty Error column in the first row means refusal; an empty answer, or one without
        // that column, counts as success.
        return r.isEmpty() || !r.hasColumn(QStringLiteral("Error")) ? QString() : r.value(0, QStringLiteral("Error")).str();
    };
    const bool sucursal = Sucursal();
    // At a branch the central database is written first; a refusal there stops before the local
    // write.
    if (sucursal) {
        const QString e = error(EjecutarCentral(c));
        if (!e.isEmpty()) {
            MensajeError(QStringLiteral("Base de datos central: ") + e);
            return;
        }
    }
    QString e;
    // At a branch a local database failure is shown as a message, since the central write has
    // already happened; at the central site it is passed on to accion.
    try {
        e = error(Ejecutar(c));
    } catch (const db::DbError& falla) {
        if (!sucursal)
            throw;
        e = falla.description();
    }
    if (!e.isEmpty()) {
        MensajeError(sucursal ? e + QStringLiteral("\n\nEl documento quedo grabado solo en la base de datos central.") : e);
        return;
    }
    // The list is reloaded before the close, and Unload reloads it again.
    if (frmCat_LotesDocumentos* l = lista())
        l->GetDataDocs();
    close();
}

db::ServerCall frmCat_LotesDocumentosData::Sentencia(const QString& nombreArchivo, const QDate& vence) const
{
    const QString id = dueno();
    db::ServerCall c(QStringLiteral("zubSetDocumentos"));
    // New mode sends the number taken for the upload and the stored file name; edit mode sends the
    // id from the tag.
    if (gBandera)
        c.opcion(QStringLiteral("01")).text(QStringLiteral("NombreArchivo"), nombreArchivo).integer(QStringLiteral("IdDocumento"), numero_);
    else
        c.opcion(QStringLiteral("05")).integer(QStringLiteral("IdDocumento"), numero(tag(this)));
    // The owner id goes only into the field of its kind, and the others get 0 or empty. An article
    // id passes through numero, so it goes out as its numeric text.
    c.text(QStringLiteral("Descripcion"), Descripcion->text())
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("IdArticulo"), IdOpcionDoc == 2 ? QString::number(numero(id)) : QString())
        .integer(QStringLiteral("IdLote"), IdOpcionDoc == 1 ? numero(id) : 0)
        .text(QStringLiteral("IdOpcionDoc"), QString::number(IdOpcionDoc));
    // Vence is sent as yyyy-MM-dd only when one was given; with no expiry the field is left out.
    if (vence.isValid())
        c.text(QStringLiteral("Vence"), vence.toString(QStringLiteral("yyyy-MM-dd")));
    c.integer(QStringLiteral("IdTipoDocumento"), numero(tag(IdTipoDocumento)))
        .integer(QStringLiteral("IdTipoArticulo"), IdOpcionDoc == 3 ? 0 : numero(tag(IdTipoArticulo)))
        .text(QStringLiteral("IdProveedor"), IdOpcionDoc == 3 ? id : tag(IdProveedor))
        .integer(QStringLiteral("IdVersionFormula"), IdOpcionDoc == 4 ? numero(id) : 0)
        .text(QStringLiteral("Notas"), Notas->toPlainText());
    return c;
}

void frmCat_LotesDocumentosData::bloquearEdicion(bool bloquear)
{
    // Each widget's previous enabled state is recorded, so unlocking restores it: kind 3's
    // disabled combos, for example, stay disabled. Salir stays enabled and takes focus, so the
    // user can still ask to close and cancel the upload.
    if (bloquear) {
        bloqueados_.clear();
        for (QWidget* w : std::initializer_list<QWidget*>{btActualizar, btExaminar, IdTipoDocumento, IdTipoArticulo,
                                                          IdProveedor, Descripcion, Vence, Notas}) {
            bloqueados_.append({w, w->isEnabled()});
            w->setEnabled(false);
        }
        btRegresar->setFocus();
        return;
    }
    // Unlocking without an earlier lock does nothing, since the list is empty.
    for (const auto& [w, antes] : std::as_const(bloqueados_))
        w->setEnabled(antes);
    bloqueados_.clear();
}

QString frmCat_LotesDocumentosData::mensajeFallo(const Ftp::Error& e)
{
    QString que;
    // Ninguno and Otro share the general message; every message then ends with the note that
    // nothing was saved, plus the server's description when there is one.
    switch (e.fallo) {
    case Ftp::Fallo::Login: que = QStringLiteral("El servidor de documentos rechazo el usuario o la contrasena de la cuenta"); break;
    case Ftp::Fallo::Permiso: que = QStringLiteral("El servidor de documentos no permite escribir en la carpeta del documento"); break;
    case Ftp::Fallo::Espacio: que = QStringLiteral("El servidor de documentos no tiene espacio para el archivo"); break;
    case Ftp::Fallo::Cortada: que = QStringLiteral("La transferencia del archivo se corto antes de terminar"); break;
    case Ftp::Fallo::Tiempo: que = QStringLiteral("El servidor de documentos dejo de responder"); break;
    case Ftp::Fallo::Cancelada: que = QStringLiteral("La carga del archivo se cancelo"); break;
    case Ftp::Fallo::Conexion: que = QStringLiteral("Se perdio la conexion con el servidor de documentos"); break;
    case Ftp::Fallo::CarpetaNoAccesible: que = QStringLiteral("No se pudo entrar en la carpeta del documento en el servidor"); break;
    case Ftp::Fallo::Ninguno:
    case Ftp::Fallo::Otro: que = QStringLiteral("No se pudo cargar el archivo"); break;
    }
    que += QStringLiteral("; no se grabo nada.");
    return e.descripcion.isEmpty() ? que : que + QStringLiteral("\n\n") + e.descripcion;
}

bool frmCat_LotesDocumentosData::CargarArchivoFTP(QString& nombreArchivo)
{
    // The number: the central database's at a branch site. It is not given back when a later step fails.
    db::ServerCall correlativo(QStringLiteral("zubGetCorrelativo"));
    correlativo.text(QStringLiteral("Tipo"), QStringLiteral("DocLo"));
    // The number is taken before anything is sent; at a branch it comes from the central database,
    // as Grabar writes there first.
    const db::Answer n = Sucursal() ? EjecutarCentral(correlativo) : Ejecutar(correlativo);
    numero_ = n.value(0, QStringLiteral("Correlativo")).toInt();

    const QString ruta = tOrigen->text();
    nombreArchivo = QString::number(numero_) + ruta.right(4);
    // The owner id is also the name of the document's folder under the account.
    const QString carpeta = dueno();

    // A session left open by an earlier failed attempt is reused; settings are read and the
    // connection is made only when there is none.
    if (!ftp_.conectado()) {
        ftp_.servidor = gXFTP;
        ftp_.usuario = CuentaDocumentos(IdOpcionDoc);
        // Passive mode: the client opens the data connection.
        ftp_.pasivo = true;
        ftp_.clave = ClaveDocumentos(IdOpcionDoc);
        db::registrarSecreto(ftp_.clave);
        ftp_.puerto = PuertoDocumentos();
        ftp_.ftps = FtpsDocumentos();
        ftp_.segundosEspera = EsperaDocumentos();
        try {
            ftp_.conectar();
        } catch (const Ftp::Error& e) {
            // Login and cancel failures get the mapped message; any other connection failure shows
            // the host and the server's description.
            if (e.fallo == Ftp::Fallo::Login || e.fallo == Ftp::Fallo::Cancelada)
                MensajeError(mensajeFallo(e));
            else
                MensajeError(QStringLiteral("Error al conectarse a:") + gXFTP + QStringLiteral("'. Description: ") + e.descripcion);
            return false;
        }
    }
    pbCarga->setValue(0);
    try {
        // After an earlier failed attempt the session is still in the folder entered then.
        ftp_.carpetaPadre();
        try {
            ftp_.entrar(carpeta);
        } catch (const Ftp::Error& e) {
            // Only a folder that cannot be entered is created; any other failure goes to the
            // handler below.
            if (e.fallo != Ftp::Fallo::CarpetaNoAccesible)
                throw;
            ftp_.crearCarpeta(carpeta);
            ftp_.entrar(carpeta);
        }
        // The file is sent from its start, offset 0, under the stored name.
        ftp_.enviar(ruta, 0, nombreArchivo);
    } catch (const Ftp::Error& e) {
        pbCarga->setValue(0);
        // A close asked for as the failure came is taken now, while the upload still counts as running
        // (the message box would swallow it); the window closes once the message is acknowledged.
        QCoreApplication::processEvents();
        MensajeError(mensajeFallo(e));
        return false;
    }
    // The session is closed only after a successful send; after a failure it stays open for the
    // next attempt.
    ftp_.desconectar();
    return true;
}
