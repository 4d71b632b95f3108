/*
 * Checks the documents list of a formula version, and of a lot or an article, together with its
 * detail and type windows and the upload behaviour. The tests run against the test database and a
 * local FTP server started as a Python process. DocumentosTest writes the FTP settings to the
 * user's settings file before each test, with the port pointing where nothing listens until
 * iniciarFtp starts a server and writes the port it reports. Helpers open the list from a plain
 * widget used as its opener, prepare a new document with a generated PDF-like file, and read
 * version 11's folder on the store and the next DocLo number. Failure tests start a server per
 * case in a mode that breaks the transfer, then check the message, the store, the database and the
 * window.
 */
#include "QxTest.h"
#include "Foco.h"
#include "db/Conexion.h"
#include "formulas/frmCat_LotesDocumentos.h"
#include "formulas/frmCat_LotesDocumentosData.h"
#include <QClipboard>
#include "formulas/frmCat_LotesDocumentosTipos.h"
#include "platform/FlexGrid.h"
#include "platform/Ftp.h"
#include "platform/Form.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "platform/core/IniFile.h"
#include "shell/Globales.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

// The store account name. On the server's disk each account has a folder under the root, with one
// subfolder per version.
const QString kCuenta = QStringLiteral("docformulas");
// The account's password, written into the settings. Failure messages must not contain it.
const QString kClave = QStringLiteral("pr4512QA");

// pyftpdlib on 127.0.0.1, a free port chosen by the server itself, one home folder per account under `raiz`.
class ServidorFtp {
public:
    // `modo`: see servidor_ftp.py ("cortar:N", "parar:N", "espacio", "eco"); empty for a well-behaved one.
    bool iniciar(const QString& raiz, const QStringList& cuentas, const QString& modo = {})
    {
        // Prefers the system interpreter when it is present, and otherwise whatever python3 is on
        // the path.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
        // The arguments are the script, the optional mode, the root folder, then one
        // "name:password[:permissions]" entry per account.
        QStringList args{QStringLiteral(QX_SOURCE_DIR "/tests/formulas/servidor_ftp.py")};
        if (!modo.isEmpty())
            args << QStringLiteral("--modo") << modo;
        args << raiz;
        args << cuentas;
        proceso_.start(python, args);
        if (!proceso_.waitForStarted(10000))
            return false;
        // The script's first output line is the port it bound. Up to 10 s is waited for each read,
        // and a timeout fails the start.
        while (!proceso_.canReadLine())
            if (!proceso_.waitForReadyRead(10000))
                return false;
        puerto = proceso_.readLine().trimmed().toInt();
        // A line that does not read as a positive number means no server.
        return puerto > 0;
    }
    ~ServidorFtp()
    {
        // Kills the server so no process outlives the test, waiting up to 5 s for it to end.
        if (proceso_.state() != QProcess::NotRunning) {
            proceso_.kill();
            proceso_.waitForFinished(5000);
        }
    }
    int puerto = 0;

private:
    QProcess proceso_;
};

// A port nothing listens on.
int puertoCerrado()
{
    // Binding port 0 lets the system choose a free port. Closing the listener leaves nothing on
    // that port, so connections to it are refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int p = s.serverPort();
    s.close();
    return p;
}

// A PDF-looking file of exactly `bytes` bytes.
QString pdf(const QString& carpeta, const QString& nombre, qint64 bytes)
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    // The header comes first, then letters chosen by position. For 12 bytes, the 9-byte header is
    // followed by "jkl" from positions 9, 10 and 11.
    QByteArray datos("%PDF-1.4\n");
    while (datos.size() < bytes)
        datos.append(char('a' + datos.size() % 26));
    // Truncating handles sizes shorter than the header: 5 bytes leave "%PDF-".
    datos.truncate(bytes);
    f.write(datos);
    return ruta;
}

} // namespace

// Fixture for the documents windows. Each test starts with the FTP settings pointing at a port
// where nothing listens.
class DocumentosTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        // No opener is set here; the lots and articles tests set gFormOrigen themselves.
        gFormOrigen = nullptr;
        gXFTP = QStringLiteral("127.0.0.1");
        gXHTTP = QStringLiteral("127.0.0.1:8080");
        // Site and central are the same, so numbers come from this database's counter. The branch
        // test changes the site.
        gIdAgencia = gIdCentral = QStringLiteral("01");
        // 0 is the kind the formula-version tests use; the lots and articles tests set 1 and 2.
        IdOpcionDoc = 0;
        ajuste(QStringLiteral("CUENTA_FORMULAS"), kCuenta);
        ajuste(QStringLiteral("CLAVE_DOCUMENTOS"), kClave);
        // A refused port until iniciarFtp replaces it, so a test that starts no server gets a
        // connection failure on upload.
        ajuste(QStringLiteral("PORT"), QString::number(puertoCerrado()));
        // The server's root and the folder for local source files both live in the test's home
        // folder.
        raizFtp = QDir(home()).filePath(QStringLiteral("ftp"));
        archivos = QDir(home()).filePath(QStringLiteral("locales"));
        QDir().mkpath(archivos);
    }

    void ajuste(const QString& clave, const QString& valor)
    {
        // Every key goes to the FTP section of the settings file in the test's home folder.
        ini::escribir(QDir(home()).filePath(QStringLiteral("QxConfig.Ini")), QStringLiteral("FTP"), clave, valor);
    }

    void iniciarFtp(const QString& clave = kClave, const QString& modo = {}, const QString& permisos = {})
    {
        QString cuenta = kCuenta + QLatin1Char(':') + clave;
        if (!permisos.isEmpty())
            cuenta += QLatin1Char(':') + permisos;
        // An ASSERT in a void helper only returns from the helper, so the calling test carries on
        // after a failed start.
        ASSERT_TRUE(ftp.iniciar(raizFtp, {cuenta}, modo));
        // The port the server reported replaces the closed one.
        ajuste(QStringLiteral("PORT"), QString::number(ftp.puerto));
    }

    // A new document of version 11 ready to save, its file of `bytes` bytes.
    frmCat_LotesDocumentosData* preparado(frmCat_LotesDocumentos* l, qint64 bytes)
    {
        frmCat_LotesDocumentosData* d = nuevo(l);
        // Index 0 picks the first document type. Together with the description and a file of the
        // given size, this fills every field the save requires.
        d->IdTipoDocumento->setCurrentIndex(0);
        d->Descripcion->setText(QStringLiteral("FICHA"));
        d->tOrigen->setText(pdf(archivos, QStringLiteral("f.pdf"), bytes));
        return d;
    }

    // What the store holds in version 11's folder.
    QStringList enLaCarpeta() { return QDir(raizFtp + "/docformulas/11").entryList(QDir::Files); }

    // The version dialog's button: the dialog is disabled while the list is open.
    frmCat_LotesDocumentos* abrirLista(const QString& version = QStringLiteral("11"))
    {
        // The plain widget plays the version dialog. It is disabled while the list is open and
        // enabled again on close.
        dialogo.setWindowTitle(QStringLiteral("Formulas"));
        dialogo.show();
        // The checks on settings and version can close the list before it shows, so the test for
        // those cases waits for the close instead of using this helper.
        frmCat_LotesDocumentos* w = AbrirDocumentosVersion(&dialogo, version);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    template <class T> T* esperarActiva()
    {
        // Checks that the form exists before fetching it, so a missing window fails here rather
        // than at a later use.
        EXPECT_TRUE(Forms::existe<T>());
        T* w = Formulario<T>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    frmCat_LotesDocumentosData* nuevo(frmCat_LotesDocumentos* l)
    {
        // The button keys as the tests use them: N new, M modify, E delete, T types, S exit.
        l->pulsar(QStringLiteral("N"));
        return esperarActiva<frmCat_LotesDocumentosData>();
    }

    // Returns the first cell of the query's result as text, for counts and single values.
    QString sql(const QString& s, const QVector<db::Value>& args = {}) { return servidor().query(s, args).value(0, 0).str(); }
    // The next number of the DocLo counter. A new document takes it and the counter moves on, even
    // when the upload then fails.
    QString siguienteDocLo() { return sql(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='DocLo'")); }
    QStringList mensajes()
    {
        const QStringList t = prompts.textos();
        prompts.limpiar();
        return t;
    }

    // Lives for the whole test so the list can disable it and enable it again.
    QWidget dialogo;
    // Destroyed with the fixture, which kills any server iniciarFtp started.
    ServidorFtp ftp;
    QString raizFtp;
    QString archivos;
};

TEST_F(DocumentosTest, MissingStoreSettingsOrUnsavedVersionCloseTheListBeforeAnyStatement)
{
    // Each case empties one of the file server, web address or account settings, or passes an
    // empty version.
    const struct {
        const char* xftp;
        const char* xhttp;
        const char* cuenta;
        const char* version;
        const char* mensaje;
    } casos[] = {
        {"", "127.0.0.1:8080", "docformulas", "11", "Su equipo no esta configurado para manejo de documentos"},
        {"127.0.0.1", "", "docformulas", "11", "Su equipo no esta configurado para manejo de documentos"},
        {"127.0.0.1", "127.0.0.1:8080", "", "11", "Su equipo no esta configurado para manejo de documentos"},
        {"127.0.0.1", "127.0.0.1:8080", "docformulas", "", "Debe grabar la version antes de adjuntarle documentos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        gXFTP = QString::fromLatin1(c.xftp);
        gXHTTP = QString::fromLatin1(c.xhttp);
        ajuste(QStringLiteral("CUENTA_FORMULAS"), QString::fromLatin1(c.cuenta));
        // Statements are counted beforehand to show that the checks run before any statement is
        // sent.
        const int antes = enviados().size();
        dialogo.show();
        AbrirDocumentosVersion(&dialogo, QString::fromLatin1(c.version));
        // The list closes on its own; the wait covers a close that comes after opening.
        ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentos>());
        ASSERT_EQ(prompts.mostrados.size(), 1);
        EXPECT_EQ(prompts.mostrados[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
        EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);
        EXPECT_EQ(enviados().size(), antes) << "nothing sent";
        // The opener is enabled again after the refusal.
        EXPECT_TRUE(dialogo.isEnabled());
        // Cleared so that the next case's count of one is its own.
        prompts.limpiar();
    }
}

TEST_F(DocumentosTest, ListShowsTheVersionsDocumentsWithExpiryColoursAndOpensTheirAddress)
{
    frmCat_LotesDocumentos* l = abrirLista();
    EXPECT_EQ(l->windowTitle(), "Documentos");
    EXPECT_FALSE(dialogo.isEnabled());
    EXPECT_EQ(l->lblAyuda->text(), "** Presione doble click en el documento para visualizarlo.");
    // Opening runs option 10 for the version. The 5 rows are the header plus four documents.
    EXPECT_TRUE(enviados().contains("Exec zubGetDocumentos @Opcion='10', @IdVersionFormula='11'"));
    FlexGrid* g = l->vsData;
    ASSERT_EQ(g->Rows(), 5);
    ASSERT_EQ(g->Cols(), 13);
    // Six of the thirteen columns are hidden, including the address in column 2 and the default
    // mark in column 3.
    for (int c : {1, 2, 3, 5, 6, 10})
        EXPECT_TRUE(g->ColHidden(c)) << c;
    for (int c : {4, 7, 8, 9, 11, 12})
        EXPECT_FALSE(g->ColHidden(c)) << c;
    EXPECT_EQ(g->TextMatrix(0, 4), "Tipo Documento");
    EXPECT_EQ(g->TextMatrix(0, 11), "Vence");
    // The address joins the web address setting, the account, the version folder and the stored
    // file name.
    EXPECT_EQ(g->TextMatrix(1, 2), "http://127.0.0.1:8080/docformulas/11/1.pdf");
    EXPECT_EQ(g->TextMatrix(1, 4), "FICHA TECNICA");
    EXPECT_EQ(g->TextMatrix(1, 7), "FICHA TECNICA REFRESCO NARANJA");
    EXPECT_EQ(g->TextMatrix(1, 8), "admin");
    EXPECT_EQ(g->TextMatrix(1, 9), "03-feb-2025 08:00:00 AM");
    EXPECT_EQ(g->TextMatrix(1, 12), "REVISAR CON CALIDAD");
    // Expiry on the stand-in's clock (2025-03-05 10:30): 90 days yellow, 91 none, yesterday red, none none.
    const struct {
        int fila;
        const char* vence;
        QColor color;
    } filas[] = {{1, "03-jun-2025", QColor(255, 255, 0)},
                 {2, "04-jun-2025", QColor()},
                 {3, "04-mar-2025", QColor(255, 0, 0)},
                 {4, "", QColor()}};
    // Every column from 1 to 12 of a row takes the same colour. An invalid QColor means no colour.
    for (const auto& f : filas) {
        EXPECT_EQ(g->TextMatrix(f.fila, 11), f.vence) << f.fila;
        for (int c = 1; c < 13; ++c)
            EXPECT_EQ(g->CellBackColor(f.fila, c), f.color) << f.fila << "," << c;
    }
    // Expiring today counts as expired once the day has begun.
    servidor().query(QStringLiteral("UPDATE Documentos SET Vence='2025-03-05 00:00:00' WHERE IdDocumento=4"));
    // GetDataDocs reloads the grid and applies the colours again.
    l->GetDataDocs();
    EXPECT_EQ(g->CellBackColor(4, 7), QColor(255, 0, 0));

    // A double-click hands the row's address to the desktop; no cell of a version's list is edited.
    const QRect celda = g->visualRect(g->model()->index(1, 4));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(prompts.documentos, QStringList{"http://127.0.0.1:8080/docformulas/11/2.pdf"});
    // The double-click opens no in-place editor in the grid.
    EXPECT_EQ(g->viewport()->findChild<QLineEdit*>(), nullptr) << "no cell editor";

    // S closes the list, which enables the opener again.
    l->pulsar(QStringLiteral("S"));
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentos>());
    EXPECT_TRUE(dialogo.isEnabled());
}

TEST_F(DocumentosTest, UserWithoutTheDocumentsRightIsRefusedOnEveryAction)
{
    // This user lacks right X05, so each of new, modify, delete and types shows the same refusal
    // and opens nothing.
    gIdUsuario = QStringLiteral("bodega");
    frmCat_LotesDocumentos* l = abrirLista();
    // A row is selected so that modify and delete have a target and are refused for the right, not
    // for an empty grid.
    l->vsData->setRow(1);
    prompts.limpiar();
    for (const char* clave : {"N", "M", "E", "T"}) {
        l->pulsar(QString::fromLatin1(clave));
        EXPECT_EQ(mensajes(), QStringList{"NO POSEE ACCESO A ESTA OPCION [X05], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"})
            << clave;
        EXPECT_TRUE(l->isEnabled()) << clave;
    }
    EXPECT_FALSE(Forms::existe<frmCat_LotesDocumentosData>());
    EXPECT_FALSE(Forms::existe<frmCat_LotesDocumentosTipos>());
    // The count is still the four seeded documents.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos")), "4");
}

TEST_F(DocumentosTest, DocumentTypesAreAddedRenamedAndDeletedForTheVersionKindOnly)
{
    frmCat_LotesDocumentos* l = abrirLista();
    l->pulsar(QStringLiteral("T"));
    auto* t = esperarActiva<frmCat_LotesDocumentosTipos>();
    EXPECT_EQ(t->windowTitle(), "Tipos de Documentos");
    EXPECT_FALSE(l->isEnabled());
    // Only the types of the version kind are listed.
    ASSERT_EQ(t->lvData->count(), 2) << "the lots' type is not listed";
    EXPECT_EQ(ListView::texto(t->lvData->ListItem(1), 1), "FICHA TECNICA");
    EXPECT_EQ(ListView::texto(t->lvData->ListItem(2), 1), "PROCEDIMIENTO");

    // The box takes 50 characters: a longer answer is refused and asked again with the text as typed, and the
    // answer within the limit is sent; Cancel sends nothing.
    const QString largo = QStringLiteral("CERTIFICADOS DE CALIDAD DEL PROVEEDOR PARA LOS LOTES DE PRUE");
    // The text is 60 characters, ten over the limit.
    ASSERT_EQ(largo.size(), 60);
    // Two answers are queued: the first is refused and the question is asked again, and the
    // second, cut to 50 characters, is taken.
    prompts.entradas << largo << largo.left(50);
    t->pulsar(QStringLiteral("N"));
    ASSERT_EQ(t->lvData->count(), 3);
    EXPECT_EQ(ListView::texto(t->lvData->ListItem(3), 1).toStdString(), largo.left(50).toStdString());
    EXPECT_EQ(prompts.mostrados.last().texto, "Ingrese Tipo");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Tipo Documento");
    // With no answer queued, the input returns nothing, which counts as Cancel, so only the type
    // list is read again.
    const int antes = enviados().size();
    t->pulsar(QStringLiteral("N"));
    EXPECT_EQ(enviados().mid(antes), QStringList{"Exec zubGetDocumentos @Opcion='05', @IdOpcionDoc=4"});

    // Rename the selected one; a duplicate is refused as the server words it and the list stays.
    t->lvData->setSelectedItem(t->lvData->ListItem(3));
    prompts.entradas << QStringLiteral("CERTIFICADO");
    t->pulsar(QStringLiteral("M"));
    EXPECT_EQ(ListView::texto(t->lvData->ListItem(3), 1), "CERTIFICADO");
    // The rename keeps the type's id.
    EXPECT_EQ(sql(QStringLiteral("SELECT IdOpcionDoc FROM TiposDocumento WHERE TipoDocumento='CERTIFICADO'")), "4");
    prompts.limpiar();
    // The duplicate check ignores case, and the message repeats the text as it was typed.
    t->lvData->setSelectedItem(t->lvData->ListItem(3));
    prompts.entradas << QStringLiteral("ficha tecnica");
    t->pulsar(QStringLiteral("M"));
    EXPECT_EQ(mensajes(), QStringList{"Ya existe el tipo de documento ficha tecnica"});

    // Delete asks; No keeps it, a type in use is refused, an unused one goes.
    t->lvData->setSelectedItem(t->lvData->ListItem(1));
    // The queued No keeps the type, so the list still has three.
    prompts.respuestas << Respuesta::No;
    t->pulsar(QStringLiteral("E"));
    EXPECT_EQ(prompts.mostrados.last().texto, "Desea elminiar el tipo FICHA TECNICA");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Eliminar?");
    EXPECT_EQ(t->lvData->count(), 3);
    prompts.limpiar();
    // With no answer queued, the question is taken as Yes, and a type that has documents is then
    // refused.
    t->pulsar(QStringLiteral("E"));
    EXPECT_EQ(mensajes(), (QStringList{"Desea elminiar el tipo FICHA TECNICA",
                                       "El tipo de documento FICHA TECNICA tiene documentos; no se puede eliminar"}));
    // The renamed type has no documents, so it is deleted.
    t->lvData->setSelectedItem(t->lvData->ListItem(3));
    t->pulsar(QStringLiteral("E"));
    EXPECT_EQ(t->lvData->count(), 2);

    t->pulsar(QStringLiteral("S"));
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosTipos>());
    EXPECT_TRUE(l->isEnabled());
}

TEST_F(DocumentosTest, NewDocumentIsCheckedFirstThenUploadedIntoTheVersionFolderAndListed)
{
    iniciarFtp();
    frmCat_LotesDocumentos* l = abrirLista();
    frmCat_LotesDocumentosData* d = nuevo(l);
    EXPECT_EQ(d->windowTitle(), "Detalle del Documento");
    EXPECT_FALSE(l->isEnabled());
    EXPECT_TRUE(d->btExaminar->isEnabled());
    // The fields for article kinds and suppliers are hidden for a version's documents.
    for (QWidget* w : std::initializer_list<QWidget*>{d->IdTipoArticulo, d->lblTipoArticulo, d->IdProveedor, d->lblProveedor})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    ASSERT_EQ(d->IdTipoDocumento->filas(), 2);

    // Each input check in turn; none takes a number or sends a byte.
    const QString grande = pdf(archivos, QStringLiteral("grande.pdf"), frmCat_LotesDocumentosData::kTamanoMaximo + 1);
    const QString justo = pdf(archivos, QStringLiteral("Ficha.PDF"), frmCat_LotesDocumentosData::kTamanoMaximo);
    prompts.limpiar();
    d->btActualizar->click();
    // The checks run in this order: type, description, file chosen, file present, size, name,
    // expiry date.
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un tipo de documento"});
    d->IdTipoDocumento->setCurrentIndex(d->IdTipoDocumento->findText("PROCEDIMIENTO"));
    // A description of spaces only counts as empty.
    d->Descripcion->setText(QStringLiteral("   "));
    d->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"Debe Ingresar una descripcion al nombre"});
    d->Descripcion->setText(QStringLiteral("PROCEDIMIENTO DE ENVASADO"));
    d->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un archivo"});
    d->tOrigen->setText(QDir(archivos).filePath(QStringLiteral("no-existe.pdf")));
    d->btActualizar->click();
    EXPECT_TRUE(mensajes().isEmpty()) << "a missing file ends the save quietly";
    // The queued path is what the file dialog returns, and its filter text is recorded as the
    // prompt.
    prompts.archivos << grande;
    d->btExaminar->click();
    EXPECT_EQ(prompts.mostrados.last().texto, "Documentos Permitidos (*.pdf)");
    EXPECT_EQ(d->tOrigen->text(), grande);
    d->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"No puede cargar archivos de mas de 2MB, Restructure su archivo"});
    // A name whose last four characters cannot be a stored name.
    d->tOrigen->setText(pdf(archivos, QStringLiteral("x"), 100));
    d->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"Nombre de archivo no valido: 'es/x'"});
    d->tOrigen->setText(justo);
    d->Vence->setFocus();
    // An incomplete date fails the expiry check, which puts the focus back on the date box.
    QTest::keyClicks(d->Vence, "31");
    d->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"Ingrese una fecha válida de vencimiento o no ingrese valor alguno si no vence"});
    EXPECT_TRUE(conFoco(d->Vence));
    // None of the failed checks took a number or created the version's folder.
    EXPECT_EQ(siguienteDocLo(), "5") << "no number taken";
    EXPECT_FALSE(QDir(raizFtp + "/docformulas/11").exists()) << "nothing uploaded";

    // A valid date: numbered 5, uploaded with the extension's case kept, recorded and listed.
    d->Vence->selectAll();
    QTest::keyClicks(d->Vence, "31122025");
    d->Notas->setPlainText(QStringLiteral("VERSION APROBADA"));
    QList<int> progreso;
    // Records every value the progress bar takes during the upload.
    QObject::connect(d->pbCarga, &QProgressBar::valueChanged, [&](int v) { progreso << v; });
    const int antes = enviados().size();
    d->btActualizar->click();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    // The file is stored under the number taken, 5, with the extension's case as in the source.
    const QString subido = raizFtp + "/docformulas/11/5.PDF";
    ASSERT_TRUE(QFile::exists(subido));
    QFile a(subido), b(justo);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    EXPECT_EQ(a.readAll(), b.readAll());
    ASSERT_FALSE(progreso.isEmpty());
    EXPECT_EQ(progreso.last(), 100);
    // The bar passes through values between 0 and 100, ends at 100 and never goes back.
    EXPECT_TRUE(std::any_of(progreso.begin(), progreso.end(), [](int v) { return v > 0 && v < 100; })) << "the bar moves";
    EXPECT_TRUE(std::is_sorted(progreso.begin(), progreso.end()));
    // The record statement carries the stored name, the number, the date as year-month-day and the
    // notes.
    EXPECT_TRUE(enviados().mid(antes).contains(
        "Exec zubSetDocumentos @Opcion='01', @NombreArchivo='5.PDF', @IdDocumento=5, @Descripcion='PROCEDIMIENTO DE ENVASADO',"
        " @IdUsuario='admin', @IdArticulo='', @IdLote=0, @IdOpcionDoc='4', @Vence='2025-12-31', @IdTipoDocumento=2,"
        " @IdTipoArticulo=0, @IdProveedor='', @IdVersionFormula=11, @Notas='VERSION APROBADA'"));
    // The counter moved on by one.
    EXPECT_EQ(siguienteDocLo(), "6");
    EXPECT_EQ(sql(QStringLiteral("SELECT NombreArchivo || ' ' || Vence FROM Documentos WHERE IdDocumento=5")),
              "5.PDF 2025-12-31 00:00:00");
    EXPECT_TRUE(l->isEnabled());
    ASSERT_EQ(l->vsData->Rows(), 6);
    // The list reloads, and row 5 is the new document with its web address and expiry.
    EXPECT_EQ(l->vsData->TextMatrix(5, 2), "http://127.0.0.1:8080/docformulas/11/5.PDF");
    EXPECT_EQ(l->vsData->TextMatrix(5, 11), "31-dic-2025");

    // A second document of the same version goes into the folder that now exists.
    d = nuevo(l);
    d->IdTipoDocumento->setCurrentIndex(0);
    d->Descripcion->setText(QStringLiteral("OTRA FICHA"));
    d->tOrigen->setText(pdf(archivos, QStringLiteral("otra.pdf"), 1000));
    d->btActualizar->click();
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    // The lower-case extension of the second source gives 6.pdf.
    EXPECT_TRUE(QFile::exists(raizFtp + "/docformulas/11/6.pdf"));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos WHERE Vence IS NULL AND IdDocumento=6")), "1")
        << "an untouched expiry field sends no expiry";
}

TEST_F(DocumentosTest, UploadFailuresSayWhatHappenedLeaveNoFileAndRecordNothing)
{
    // Each case gives: whether a server runs, its mode, the password given to it, its permissions,
    // the expected start of the message, and a part of the server's answer the message must
    // contain.
    const struct {
        const char* caso;
        bool servidor;
        const char* modo;
        const char* clave;
        const char* permisos;
        const char* inicio;
        const char* contiene;
    } casos[] = {
        {"nobody listening", false, "", "pr4512QA", "", "Error al conectarse a:127.0.0.1'. Description: ", "127.0.0.1"},
        {"password refused and echoed", true, "eco", "otraClave", "",
         "El servidor de documentos rechazo el usuario o la contrasena de la cuenta; no se grabo nada.\n\n", "530"},
        {"no right to write", true, "", "pr4512QA", "elr",
         "El servidor de documentos no permite escribir en la carpeta del documento; no se grabo nada.\n\n", "550"},
        {"no space", true, "espacio", "pr4512QA", "",
         "El servidor de documentos no tiene espacio para el archivo; no se grabo nada.\n\n", "552"},
        {"transfer dropped", true, "cortar:300000", "pr4512QA", "",
         "La transferencia del archivo se corto antes de terminar; no se grabo nada.\n\n", ""},
        {"disk filled during the transfer", true, "lleno:300000", "pr4512QA", "",
         "El servidor de documentos no tiene espacio para el archivo; no se grabo nada.\n\n", "No space left"},
        {"disk filled, answered 452", true, "falta:300000", "pr4512QA", "",
         "El servidor de documentos no tiene espacio para el archivo; no se grabo nada.\n\n", "452"},
    };
    frmCat_LotesDocumentos* l = abrirLista();
    // The folder exists beforehand, so an empty listing shows that no file was left, not that no
    // folder was made.
    QDir().mkpath(raizFtp + "/docformulas/11");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // One server per case, killed when the iteration ends.
        ServidorFtp servidor;
        if (c.servidor) {
            QString cuenta = kCuenta + QLatin1Char(':') + QString::fromLatin1(c.clave);
            // An empty permission string leaves the account's default rights.
            if (*c.permisos)
                cuenta += QLatin1Char(':') + QString::fromLatin1(c.permisos);
            ASSERT_TRUE(servidor.iniciar(raizFtp, {cuenta}, QString::fromLatin1(c.modo)));
        }
        // Without a server, the port is one where nothing listens.
        ajuste(QStringLiteral("PORT"), QString::number(c.servidor ? servidor.puerto : puertoCerrado()));
        // At 1500000 bytes the file is under the size limit and long enough for the cut cases to
        // break mid-transfer.
        frmCat_LotesDocumentosData* d = preparado(l, 1500000);
        // Read before the save to show that the failed upload still used a number.
        const QString numero = siguienteDocLo();
        QList<int> progreso;
        QObject::connect(d->pbCarga, &QProgressBar::valueChanged, [&](int v) { progreso << v; });
        prompts.limpiar();
        d->btActualizar->click();
        const QStringList m = mensajes();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith(QString::fromLatin1(c.inicio))) << m[0].toStdString();
        EXPECT_TRUE(m[0].contains(QString::fromLatin1(c.contiene))) << m[0].toStdString();
        // Neither password appears in the message, even when the server echoes it back.
        EXPECT_FALSE(m[0].contains(QStringLiteral("otraClave"), Qt::CaseInsensitive)) << m[0].toStdString();
        EXPECT_FALSE(m[0].contains(kClave, Qt::CaseInsensitive));
        EXPECT_TRUE(Forms::existe<frmCat_LotesDocumentosData>()) << "the window stays open";
        EXPECT_TRUE(d->btActualizar->isEnabled());
        // The bar falls back to 0 and never reached 100.
        EXPECT_EQ(d->pbCarga->value(), 0);
        EXPECT_FALSE(progreso.contains(100));
        EXPECT_EQ(enLaCarpeta(), QStringList{}) << "nothing left on the store";
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos")), "4");
        EXPECT_NE(siguienteDocLo(), numero) << "the number taken stays used";
        // Closing and waiting keeps the next case from finding this window.
        d->close();
        ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    }
}

TEST_F(DocumentosTest, DuringAnUploadTheWindowAnswersAndSalirOrTheCloseBoxCancelIt)
{
    // The server stops reading after 200,000 bytes: the transfer hangs until it is cancelled.
    iniciarFtp(kClave, QStringLiteral("parar:200000"));
    frmCat_LotesDocumentos* l = abrirLista();
    // Runs once cancelling with Salir and once with the window's close.
    for (const bool conSalir : {true, false}) {
        SCOPED_TRACE(conSalir ? "Salir" : "close box");
        frmCat_LotesDocumentosData* d = preparado(l, 1500000);
        int tics = 0;
        bool grabarInactivo = true;
        QTimer reloj;
        // The timer counts only while an upload runs and the bar has moved, and notes whether
        // Grabar stayed disabled at every tick.
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            if (!d->subiendo() || d->pbCarga->value() == 0)
                return;
            ++tics;
            grabarInactivo = grabarInactivo && !d->btActualizar->isEnabled();
            // At the eighth tick the upload is cancelled in one of the two ways.
            if (tics == 8) {
                if (conSalir)
                    QTest::mouseClick(d->btRegresar, Qt::LeftButton);
                else
                    d->close();
            }
        });
        reloj.start(10);
        prompts.limpiar();
        QTest::mouseClick(d->btActualizar, Qt::LeftButton); // returns once the upload has ended
        reloj.stop();
        // Eight ticks while mouseClick had not returned prove that events were processed during
        // the upload.
        EXPECT_GE(tics, 8) << "timers ran while the file was going up";
        EXPECT_TRUE(grabarInactivo);
        EXPECT_EQ(mensajes(), QStringList{"La carga del archivo se cancelo; no se grabo nada."});
        ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
        // The partial file may go after the window closes, so the listing is waited for.
        ASSERT_ESPERAR_IGUAL(enLaCarpeta(), QStringList{});
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos")), "4");
        EXPECT_TRUE(l->isEnabled());
    }
}

TEST_F(DocumentosTest, ACancelWhileTheServerSitsOnItsLastAnswerEndsTheTransferAndDeletesThePartialFile)
{
    // Every byte arrives, the server never confirms; it would be waited for a minute.
    iniciarFtp(kClave, QStringLiteral("sentado"));
    // The cancel must end the upload well before this 60-second wait runs out.
    ajuste(QStringLiteral("ESPERA"), QStringLiteral("60"));
    frmCat_LotesDocumentos* l = abrirLista();
    // At 300000 bytes the file is small enough for all of it to arrive.
    frmCat_LotesDocumentosData* d = preparado(l, 300000);
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // The whole file is on the server: the close box now.
        if (d->subiendo() && QFile::exists(raizFtp + "/docformulas/11/5.pdf.parcial") &&
            QFileInfo(raizFtp + "/docformulas/11/5.pdf.parcial").size() == 300000) {
            reloj.stop();
            d->close();
        }
    });
    reloj.start(20);
    prompts.limpiar();
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    // A stopped timer shows that the full partial file was seen and the close happened.
    EXPECT_FALSE(reloj.isActive()) << "the file reached the server";
    EXPECT_EQ(mensajes(), QStringList{"La carga del archivo se cancelo; no se grabo nada."});
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    EXPECT_EQ(enLaCarpeta(), QStringList{}) << "the partial file was deleted over a new connection";
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos")), "4");

    // Left to itself the wait for the answer ends after the configured time, and the file goes too.
    ajuste(QStringLiteral("ESPERA"), QStringLiteral("2"));
    // This run is not cancelled. After 2 seconds the save fails with the no-answer message and the
    // window stays open.
    d = preparado(l, 300000);
    prompts.limpiar();
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("El servidor de documentos dejo de responder; no se grabo nada."))) << m[0].toStdString();
    EXPECT_TRUE(Forms::existe<frmCat_LotesDocumentosData>());
    EXPECT_EQ(enLaCarpeta(), QStringList{});
    d->close();
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
}

TEST_F(DocumentosTest, WhileTheReasonOfABrokenTransferIsAwaitedTheWindowTakesACancel)
{
    // The data connection drops at 300,000 bytes and the server holds its reply for half a minute; the
    // close box is pressed half a second after the cut, while the program waits for that reply.
    iniciarFtp(kClave, QStringLiteral("callado:300000"));
    frmCat_LotesDocumentos* l = abrirLista();
    frmCat_LotesDocumentosData* d = preparado(l, 1500000);
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // The server marks the cut by creating a file named "cortado" at its root.
        if (d->subiendo() && QFile::exists(raizFtp + "/cortado")) {
            reloj.stop();
            d->close();
        }
    });
    reloj.start(10);
    prompts.limpiar();
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    // As before, a stopped timer shows that the cut was reached.
    EXPECT_FALSE(reloj.isActive()) << "the transfer broke";
    EXPECT_EQ(mensajes(), QStringList{"La carga del archivo se cancelo; no se grabo nada."});
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    EXPECT_EQ(enLaCarpeta(), QStringList{});
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos")), "4");
}

TEST_F(DocumentosTest, ACloseAskedForAsTheTimeOutIsToldClosesTheWindowOnceTheMessageIsAcknowledged)
{
    // Every byte arrives and the server never confirms: the upload runs out of time after 2 s.
    iniciarFtp(kClave, QStringLiteral("sentado"));
    ajuste(QStringLiteral("ESPERA"), QStringLiteral("2"));
    frmCat_LotesDocumentos* l = abrirLista();
    for (const bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "close box pressed as the time-out came" : "close box pressed while its message is shown");
        frmCat_LotesDocumentosData* d = preparado(l, 300000);
        // The QPointer becomes null if the window is deleted, so the check inside the prompt
        // callback never reads a destroyed window.
        QPointer<frmCat_LotesDocumentosData> ventana(d);
        // The bar falls back to 0 when the upload failed, just before the message.
        QMetaObject::Connection barra;
        // Only the first case connects to the bar, and its queued close reaches the window only
        // when events are next processed.
        if (antes)
            barra = QObject::connect(d->pbCarga, &QProgressBar::valueChanged, [&](int v) {
                if (v == 0 && d->subiendo())
                    QMetaObject::invokeMethod(d, &QWidget::close, Qt::QueuedConnection);
            });
        bool abiertaDuranteElMensaje = false;
        // Runs as the message is shown. The second case presses close here, and both cases record
        // whether the window is still up.
        prompts.alMostrar = [&](const ScriptedPrompts::Mostrado&) {
            if (!antes)
                d->close();
            abiertaDuranteElMensaje = !ventana.isNull() && ventana->isVisible();
        };
        prompts.limpiar();
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        // Cleared, together with the bar connection, so later prompts in the loop run no callback.
        prompts.alMostrar = nullptr;
        QObject::disconnect(barra);
        const QStringList m = mensajes();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith(QStringLiteral("El servidor de documentos dejo de responder; no se grabo nada."))) << m[0].toStdString();
        // The window was still visible while its message was shown and closes once the message is
        // acknowledged.
        EXPECT_TRUE(abiertaDuranteElMensaje);
        ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
        EXPECT_EQ(enLaCarpeta(), QStringList{});
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos")), "4");
        EXPECT_TRUE(l->isEnabled());
    }
}

TEST_F(DocumentosTest, EditingChangesTheDataOnlyAndDeletingAsksAndReloads)
{
    frmCat_LotesDocumentos* l = abrirLista();
    l->vsData->setRow(1);
    l->pulsar(QStringLiteral("M"));
    auto* d = esperarActiva<frmCat_LotesDocumentosData>();
    // Editing keeps the stored file, so the browse button is disabled and no source is shown.
    EXPECT_FALSE(d->btExaminar->isEnabled());
    EXPECT_TRUE(d->tOrigen->text().isEmpty());
    EXPECT_EQ(d->IdTipoDocumento->Text(), "FICHA TECNICA");
    EXPECT_EQ(tag(d->IdTipoDocumento), "1");
    EXPECT_EQ(d->Descripcion->text(), "FICHA TECNICA REFRESCO NARANJA");
    // The expiry is shown as day-month-year with dashes.
    EXPECT_EQ(d->Vence->text(), "03-06-2025");
    EXPECT_EQ(d->Notas->toPlainText(), "REVISAR CON CALIDAD");
    EXPECT_EQ(d->IdUsuarioCrea->text(), "admin");
    EXPECT_EQ(d->FechaCrea->text(), "03-feb-2025 08:00:00 AM");
    EXPECT_TRUE(d->FechaModifica->text().isEmpty());

    // No FTP server runs here: an edit never uploads and never takes a number.
    d->Descripcion->setText(QStringLiteral("FICHA TECNICA VIGENTE"));
    d->Vence->clear();
    d->IdTipoDocumento->setCurrentIndex(d->IdTipoDocumento->findText("PROCEDIMIENTO"));
    const int antes = enviados().size();
    // The edit sends option 05 with no file name and, since the date box was cleared, no expiry.
    d->btActualizar->click();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    const QStringList nuevos = enviados().mid(antes);
    ASSERT_FALSE(nuevos.isEmpty());
    EXPECT_EQ(nuevos[0], "Exec zubSetDocumentos @Opcion='05', @IdDocumento=1, @Descripcion='FICHA TECNICA VIGENTE',"
                         " @IdUsuario='admin', @IdArticulo='', @IdLote=0, @IdOpcionDoc='4', @IdTipoDocumento=2,"
                         " @IdTipoArticulo=0, @IdProveedor='', @IdVersionFormula=11, @Notas='REVISAR CON CALIDAD'");
    // The edit took no number.
    EXPECT_EQ(siguienteDocLo(), "5");
    EXPECT_EQ(l->vsData->TextMatrix(1, 7), "FICHA TECNICA VIGENTE");
    EXPECT_EQ(l->vsData->TextMatrix(1, 4), "PROCEDIMIENTO");
    // With the expiry gone, the row shows no date and no colour.
    EXPECT_EQ(l->vsData->TextMatrix(1, 11), "");
    EXPECT_FALSE(l->vsData->CellBackColor(1, 7).isValid());

    // Delete: No keeps the row; Yes sends the delete and reloads, down to an empty list.
    l->vsData->setRow(2);
    prompts.limpiar();
    // The queued No leaves the five rows in place.
    prompts.respuestas << Respuesta::No;
    l->pulsar(QStringLiteral("E"));
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Desea Eliminar el Documento Seleccionado?");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Eliminar?");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(l->vsData->Rows(), 5);
    // With no answer queued, the delete goes ahead as Yes: option 06 is sent and the list reloads
    // to four rows.
    l->pulsar(QStringLiteral("E"));
    EXPECT_TRUE(enviados().contains("Exec zubSetDocumentos @Opcion='06', @IdUsuario='admin', @IdDocumento=2"));
    EXPECT_EQ(l->vsData->Rows(), 4);
    // Deletes row 1 until only the header is left.
    while (l->vsData->Rows() > 1) {
        l->vsData->setRow(1);
        l->pulsar(QStringLiteral("E"));
    }
    prompts.limpiar();
    for (const char* clave : {"M", "E"})
        l->pulsar(QString::fromLatin1(clave));
    // With an empty grid, modify, delete and open show nothing and open no window.
    l->AbrirDocumento();
    EXPECT_TRUE(prompts.mostrados.isEmpty()) << "nothing to edit, delete or open";
    EXPECT_FALSE(Forms::existe<frmCat_LotesDocumentosData>());
}

// The notes hold 255 characters for every way text comes in: a paste past them is refused whole and the
// window lives on; keys past them, Enter included, are dropped wherever the cursor is; the note is stored whole.
TEST_F(DocumentosTest, NotesKeepTheirLimitForPasteKeysAndEnter)
{
    frmCat_LotesDocumentos* l = abrirLista();
    l->vsData->setRow(1);
    l->pulsar(QStringLiteral("M"));
    auto* d = esperarActiva<frmCat_LotesDocumentosData>();
    QTest::mouseClick(d->Notas->viewport(), Qt::LeftButton);
    ASSERT_TRUE(conFoco(d->Notas));
    // Select all, so that the 300-character paste would replace the whole note.
    QTest::keyClick(d->Notas, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QString(300, u'a'));
    QTest::keyClick(d->Notas, Qt::Key_V, Qt::ControlModifier);
    // The 300-character paste is refused whole, so the note stays as loaded.
    EXPECT_EQ(d->Notas->toPlainText(), "REVISAR CON CALIDAD") << "a 300-character paste got in";

    const QString n250 = QString(250, u'n');
    QApplication::clipboard()->setText(n250);
    // 250 characters replace the selection, which is still the whole note.
    QTest::keyClick(d->Notas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(d->Notas->toPlainText(), n250);
    QApplication::clipboard()->setText(QString(10, u'b'));
    // Ten more would make 260, which is over 255, so the paste is refused whole.
    QTest::keyClick(d->Notas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->Notas->toPlainText(), n250) << "10 pasted into 250 got in";

    // Five typed keys bring the note to exactly 255.
    QTest::keyClicks(d->Notas, "12345");
    const QString lleno = n250 + "12345";
    ASSERT_EQ(d->Notas->toPlainText(), lleno);
    // Enter is refused at the limit too, and so are keys typed after moving to the start; the
    // cursor stays at 0.
    QTest::keyClick(d->Notas, Qt::Key_Return);
    QTest::keyClick(d->Notas, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(d->Notas, "Z9");
    EXPECT_EQ(d->Notas->toPlainText(), lleno);
    EXPECT_EQ(d->Notas->textCursor().position(), 0);

    const int antes = enviados().size();
    d->btActualizar->click();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    ASSERT_GT(enviados().size(), antes);
    // The statement carries all 255 characters.
    EXPECT_TRUE(enviados()[antes].endsWith("@Notas='" + lleno + "'")) << enviados()[antes].toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT Notas FROM Documentos WHERE IdDocumento=1")), lleno);
}

TEST_F(DocumentosTest, AtABranchTheNumberComesFromTheCentralDatabaseAndBothHoldTheRecord)
{
    iniciarFtp();
    const QString central = QDir(home()).filePath(QStringLiteral("Central.db"));
    // The central database starts as a copy of the template, with its DocLo counter set to 40.
    ASSERT_TRUE(QFile::copy(plantilla(), central));
    standin::Servidor(central).query(QStringLiteral("UPDATE Correlativos SET Siguiente=40 WHERE Tipo='DocLo'"));
    // Site 02 differs from the central 01, so numbers come through the central connection.
    gIdAgencia = QStringLiteral("02");
    gConexionCentral = db::cadenaConexion(QStringLiteral("file:Central.db"));

    frmCat_LotesDocumentos* l = abrirLista();
    auto subir = [&](const QString& descripcion) {
        frmCat_LotesDocumentosData* d = nuevo(l);
        d->IdTipoDocumento->setCurrentIndex(0);
        d->Descripcion->setText(descripcion);
        d->tOrigen->setText(pdf(archivos, QStringLiteral("s.pdf"), 3000));
        prompts.limpiar();
        d->btActualizar->click();
    };
    subir(QStringLiteral("FICHA DE SUCURSAL"));
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentosData>());
    // The document is numbered 40 from the central counter.
    EXPECT_TRUE(QFile::exists(raizFtp + "/docformulas/11/40.pdf"));
    const QString consulta = QStringLiteral("SELECT Descripcion FROM Documentos WHERE IdDocumento=40");
    EXPECT_EQ(sql(consulta), "FICHA DE SUCURSAL");
    // The record is in both databases.
    EXPECT_EQ(standin::Servidor(central).query(consulta).value(0, 0).str(), "FICHA DE SUCURSAL");
    EXPECT_EQ(siguienteDocLo(), "5") << "the company's own counter is not used";
    EXPECT_EQ(standin::Servidor(central).query(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='DocLo'"))
                  .value(0, 0).str(), "41");

    // The company refuses after the central save: the message says where the record is; the window stays.
    servidor().query(QStringLiteral("DELETE FROM FormulaVersiones WHERE IdTabla=11"));
    subir(QStringLiteral("SOLO CENTRAL"));
    // The company's error comes first, followed by where the record was kept.
    EXPECT_EQ(mensajes(), QStringList{"La version de formula 11 no existe\n\n"
                                      "El documento quedo grabado solo en la base de datos central."});
    EXPECT_TRUE(Forms::existe<frmCat_LotesDocumentosData>());
    EXPECT_EQ(standin::Servidor(central).query(QStringLiteral("SELECT COUNT(*) FROM Documentos WHERE Descripcion='SOLO CENTRAL'"))
                  .value(0, 0).str(), "1");
}

TEST_F(DocumentosTest, ALotsDefaultDocumentIsTickedInTheGridUnderTheDocumentsRight)
{
    // The lots account gives the folder in the address.
    ajuste(QStringLiteral("CUENTA_LOTES"), QStringLiteral("doclotes"));
    // Two documents of lot 801 are added; document 8 is the default.
    for (int id : {7, 8})
        servidor().query(QStringLiteral("INSERT INTO Documentos (IdDocumento, IdOpcionDoc, IdLote, IdTipoDocumento, Descripcion,"
                                        " NombreArchivo, oLink, IdUsuarioCrea, FechaCrea, Predeterminado)"
                                        " VALUES (?, 1, 801, 3, 'CERTIFICADO', ?, '801', 'admin', '2025-03-01 09:00:00', ?)"),
                         {id, QStringLiteral("%1.pdf").arg(id), id == 8 ? 1 : 0});
    // Kind 1 is lots. The list opens directly, tagged with the lot, with the opener disabled as a
    // calling window would leave it.
    IdOpcionDoc = 1;
    dialogo.show();
    gFormOrigen = &dialogo;
    dialogo.setEnabled(false);
    auto* l = Formulario<frmCat_LotesDocumentos>();
    setTag(l, QStringLiteral("801"));
    mostrar(l);
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    FlexGrid* g = l->vsData;
    ASSERT_EQ(g->Rows(), 3);
    // Columns 3, 5 and 6 are shown for lots, and column 3 holds the default tick.
    for (int c : {3, 5, 6})
        EXPECT_FALSE(g->ColHidden(c)) << c;
    EXPECT_EQ(g->TextMatrix(1, 2), "http://127.0.0.1:8080/doclotes/801/7.pdf");
    EXPECT_FALSE(g->CellChecked(1, 3));
    EXPECT_TRUE(g->CellChecked(2, 3));

    // Ticking a box asks for the right silently; granted, the lot's default moves to that document.
    const int antes = enviados().size();
    // Model row 0 is document 7, so the tick sends option 07 and document 7 becomes the only
    // default.
    g->item(0, 3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(enviados().mid(antes).contains("Exec zubSetDocumentos @Opcion='07', @IdDocumento=7"));
    EXPECT_EQ(sql(QStringLiteral("SELECT GROUP_CONCAT(IdDocumento) FROM Documentos WHERE Predeterminado=1")), "7");
    // Unticking it leaves no default at all.
    g->item(0, 3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM Documentos WHERE Predeterminado=1")), "0");

    // Without it the tick does not happen and nothing is shown.
    gIdUsuario = QStringLiteral("bodega");
    prompts.limpiar();
    g->item(1, 3)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(g->CellChecked(2, 3));
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_EQ(sql(QStringLiteral("SELECT Predeterminado FROM Documentos WHERE IdDocumento=8")), "0");

    l->close();
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentos>());
    EXPECT_TRUE(dialogo.isEnabled()) << "any other kind hands the focus back to the shared opener";
}

TEST_F(DocumentosTest, AnArticlesDocumentsShowTheirLinkFolderAndEachCellAsTheListWroteIt)
{
    // The articles account gives the folder in the address.
    ajuste(QStringLiteral("CUENTA_ARTICULOS"), QStringLiteral("docarticulos"));
    // Document 21 has a link folder, a supplier, an article type and an expiry. Document 22 has
    // none of these and an xlsx file.
    servidor().query(QStringLiteral("INSERT INTO Documentos (IdDocumento, IdOpcionDoc, IdArticulo, IdProveedor, IdTipoArticulo,"
                                    " IdTipoDocumento, Descripcion, NombreArchivo, oLink, IdUsuarioCrea, FechaCrea, Vence,"
                                    " Predeterminado) VALUES"
                                    " (21, 2, 'MP-001', 'P001', 1, 3, 'HOJA DE SEGURIDAD', '21.pdf', 'MP001', 'admin',"
                                    " '2025-03-01 21:15:00', '2025-05-01 00:00:00', 1),"
                                    " (22, 2, 'MP-001', '', 0, 3, 'ANALISIS', '22.xlsx', '', 'costos',"
                                    " '2025-03-02 06:05:09', NULL, 0)"));
    // Kind 2 is articles, listed by article code.
    IdOpcionDoc = 2;
    dialogo.show();
    gFormOrigen = &dialogo;
    auto* l = Formulario<frmCat_LotesDocumentos>();
    setTag(l, QStringLiteral("MP-001"));
    mostrar(l);
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    FlexGrid* g = l->vsData;
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_TRUE(g->ColHidden(3)) << "no default mark for articles";
    // Name, mark, supplier, grade, user, created, link, expiry; the mark shows no text and no box.
    const struct {
        int fila;
        const char* textos;
        QColor color;
    } filas[] = {{1,
                  "http://127.0.0.1:8080/docarticulos/MP001/21.pdf||AZUCARERA CENTRAL, S.A.|ALIMENTICIO|admin|"
                  "01-mar-2025 09:15:00 PM|MP001|01-may-2025",
                  QColor(255, 255, 0)},
                 {2, "http://127.0.0.1:8080/docarticulos//22.xlsx||||costos|02-mar-2025 06:05:09 AM||", QColor()}};
    for (const auto& f : filas) {
        QStringList textos;
        // Reads the columns address, mark, supplier, grade, user, created, link and expiry, joined
        // with "|"; a 24-hour time is shown on a 12-hour clock with AM or PM.
        for (int c : {2, 3, 5, 6, 8, 9, 10, 11})
            textos << g->TextMatrix(f.fila, c);
        EXPECT_EQ(textos.join(QLatin1Char('|')), f.textos) << f.fila;
        // No cell of the mark column is ticked, even where the record is the default.
        EXPECT_FALSE(g->CellChecked(f.fila, 3)) << f.fila;
        // Document 21's expiry falls inside the yellow window, while document 22 has no expiry and
        // no colour.
        EXPECT_EQ(g->CellBackColor(f.fila, 7), f.color) << f.fila;
    }
    l->close();
    ASSERT_ESPERAR(!Forms::existe<frmCat_LotesDocumentos>());
}

TEST(FtpTest, SessionKeepsItsFolderCreatesMissingOnesAndResumesFromAnOffset)
{
    QTemporaryDir raiz;
    ServidorFtp servidor;
    ASSERT_TRUE(servidor.iniciar(raiz.path(), {QStringLiteral("cuenta:ab1234CD")}));
    const QString local = pdf(raiz.path(), QStringLiteral("local.pdf"), 10000);

    Ftp ftp;
    ftp.servidor = QStringLiteral("127.0.0.1");
    ftp.puerto = servidor.puerto;
    ftp.usuario = QStringLiteral("cuenta");
    ftp.clave = QStringLiteral("ab1234CD");
    ftp.conectar();
    ASSERT_TRUE(ftp.conectado());
    // Entering a folder that does not exist throws CarpetaNoAccesible, carrying the server's 550
    // reply.
    try {
        ftp.entrar(QStringLiteral("12"));
        FAIL() << "the folder does not exist yet";
    } catch (const Ftp::Error& e) {
        EXPECT_EQ(e.fallo, Ftp::Fallo::CarpetaNoAccesible);
        EXPECT_TRUE(e.descripcion.contains(QStringLiteral("550"))) << e.descripcion.toStdString();
    }
    // A failed entry leaves the session in the home folder.
    EXPECT_EQ(ftp.carpetaActual(), "");
    ftp.crearCarpeta(QStringLiteral("12"));
    ftp.entrar(QStringLiteral("12"));
    // Offset 0 sends the whole file under the new name.
    ftp.enviar(local, 0, QStringLiteral("1.pdf"));
    // The same session: back to the home folder and into the one that now exists.
    ftp.carpetaPadre();
    ftp.entrar(QStringLiteral("12"));
    // From offset 4000 of the 10000 bytes, 6000 are sent.
    ftp.enviar(local, 4000, QStringLiteral("2.pdf"));
    EXPECT_EQ(ftp.carpetaActual(), "12");

    QFile origen(local);
    origen.open(QIODevice::ReadOnly);
    const QByteArray todo = origen.readAll();
    QFile uno(raiz.path() + "/cuenta/12/1.pdf"), dos(raiz.path() + "/cuenta/12/2.pdf");
    ASSERT_TRUE(uno.open(QIODevice::ReadOnly));
    ASSERT_TRUE(dos.open(QIODevice::ReadOnly));
    EXPECT_EQ(uno.readAll(), todo);
    EXPECT_EQ(dos.size(), 6000) << "sent from the offset on";
    // Only the two final names are left, with no temporary ones.
    EXPECT_EQ(QDir(raiz.path() + "/cuenta/12").entryList(QDir::Files), (QStringList{"1.pdf", "2.pdf"})) << "no temporary name left";

    // Names that would smuggle a command or leave the folder are refused before anything is sent.
    for (const char* nombre : {"a\r\nDELE 1.pdf", "../x", ""})
        EXPECT_THROW(ftp.crearCarpeta(QString::fromLatin1(nombre)), Ftp::Error) << nombre;
    ftp.desconectar();
    EXPECT_FALSE(ftp.conectado());
}
