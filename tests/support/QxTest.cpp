#include "QxTest.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "db/StandInBackend.h"
#include "platform/Guard.h"
#include "platform/Form.h"
#include "shell/Globales.h"
#include "shell/zCommon.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// A second handle on the test's database file; see QxTest::servidor.
std::unique_ptr<standin::Servidor>& directo()
{
    static thread_local std::unique_ptr<standin::Servidor> d;
    return d;
}
} // namespace

QString QxTest::plantilla()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        // ctest seeds one template per run (QX_PLANTILLA); a test program started by hand seeds its own.
        const QString comun = qEnvironmentVariable("QX_PLANTILLA");
        if (!comun.isEmpty() && QFileInfo(comun).isFile()) {
            path = comun;
        } else {
            path = dir.filePath(QStringLiteral("plantilla.db"));
            standin::crearBaseDatos(path, relojPrueba());
        }
    }
    return path;
}

QString QxTest::dbPath() const { return QDir(home_.path()).filePath(QStringLiteral("PlantaDemo.db")); }

void QxTest::SetUp()
{
    ASSERT_TRUE(home_.isValid());
    homeAnterior_ = qgetenv("QX_HOME");
    qputenv("QX_HOME", home_.path().toLocal8Bit());
    const QString tpl = plantilla();
    ASSERT_TRUE(QFile::copy(tpl, dbPath()));
    const QString sis = QFileInfo(tpl).dir().filePath(QStringLiteral("Sistema_Zub.db"));
    if (QFile::exists(sis))
        QFile::copy(sis, QDir(home_.path()).filePath(QStringLiteral("Sistema_Zub.db")));

    grabadora_.reset();
    db::setFabricaBackend([this](const QString& cadena) -> std::shared_ptr<db::Backend> {
        const QString ds = db::valorCadena(cadena, QStringLiteral("Data Source"));
        std::shared_ptr<db::Backend> inner;
        if (db::esArchivo(ds))
            inner = std::make_shared<db::StandInBackend>(db::rutaArchivo(ds), db::esperaBaseArchivoMs());
        else
            throw db::DbError(QStringLiteral("[Microsoft][ODBC Driver Manager] No se encuentra el servidor %1").arg(ds));
        auto rec = std::make_shared<db::RecordingBackend>(inner);
        if (cadena == gConexion && !grabadora_)
            grabadora_ = rec;
        return rec;
    });
    gConexion = db::cadenaConexion(QStringLiteral("file:PlantaDemo.db"));
    gConexionCentral = gConexion;
    gIdUsuario = QStringLiteral("admin");
    gNombreUsuario = QStringLiteral("ADMINISTRADOR");
    setPrompts(&prompts);
    terminado = -1;
    setTerminarHook([this](int codigo) { terminado = codigo; });
}

void QxTest::TearDown()
{
    Forms::descargarTodas();
    descargarZCommon();
    setTerminarHook({});
    setPrompts(nullptr);
    gCn.reset();
    gCnCentral.reset();
    db::setFabricaBackend({});
    grabadora_.reset();
    // Every connection on the test's database closes, so its folder can be removed: while one holds the
    // files, nothing else in the process may delete them.
    directo().reset();
    db::vaciarPool();
    if (homeAnterior_.isEmpty())
        qunsetenv("QX_HOME");
    else
        qputenv("QX_HOME", homeAnterior_);
}

db::RecordingBackend& QxTest::grabadora()
{
    if (!grabadora_)
        db::backendPara(gConexion, 0); // makes the recorder of gConexion
    return *grabadora_;
}

QStringList QxTest::enviados() const { return grabadora_ ? grabadora_->textos : QStringList(); }

standin::Servidor& QxTest::servidor()
{
    grabadora();
    // The recorder wraps the stand-in that serves gConexion; reach it through a second handle on the file.
    directo() = std::make_unique<standin::Servidor>(dbPath());
    return *directo();
}
