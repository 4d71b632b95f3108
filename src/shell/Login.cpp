#include "shell/Login.h"
#include "db/DbError.h"
#include "platform/Guard.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include "shell/zCommon.h"
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

QString gArgUsuario;
QString gArgClave;
QString gArgConexion;
int gAutoLogin = 0;

void CargarDatosSistema()
{
    const db::Answer r = Ejecutar(db::NamedQuery{QStringLiteral("SYSDATA"), QStringLiteral("SELECT * FROM SYSDATA"), {}, {}});
    if (r.isEmpty())
        throw db::DbError(QStringLiteral("La tabla SYSDATA no tiene datos de la empresa"));
    gNomCorp = r.value(0, QStringLiteral("NOMCORP")).toText();
    gLogoIndex = int(r.value(0, QStringLiteral("LOGO_INDEX")).toInt());
    gIdAgencia = r.value(0, QStringLiteral("IdAgencia")).str();
    gIdCentral = r.value(0, QStringLiteral("IdCentral")).str();
    gXHTTP = r.value(0, QStringLiteral("XHTTP")).str();
    gXFTP = r.value(0, QStringLiteral("XFTP")).str();
    const db::Value logo = r.value(0, QStringLiteral("LOGO"));
    // Bytes that are no picture leave the built-in logo in place.
    if (!logo.isNull() && zCommon()->agregarLogo(logo.toBytes()))
        gLogoIndex = zCommon()->ListaDeIconos.count();
    gConexionCentral = db::cadenaConexion(r.value(0, QStringLiteral("ConCentral")).str());
    Ejecutar(db::NamedQuery{QStringLiteral("LastLogin"), QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=?"), {},
                            {db::Value(gIdUsuario)}});
}

db::Answer ValidarUsuario(const QString& usuario, const QString& clave, const QString& modulo, const QString& modo, int timeout)
{
    // The boxes go to the server as they stand, empty ones too: its answer decides. The password is a
    // bound value, masked wherever a statement is shown.
    db::ServerCall c(QStringLiteral("zubGetUsuarios"));
    c.opcion(QStringLiteral("03"))
        .text(QStringLiteral("IdUsuario"), usuario)
        .text(QStringLiteral("Contrasena"), clave)
        .text(QStringLiteral("Modulo"), modulo);
    const db::Answer r = Ejecutar(c, modo, timeout);
    if (r.isEmpty())
        throw db::DbError(QStringLiteral("El servidor no respondio a la validacion del usuario"));
    const QString error = r.value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        MensajeError(error);
        return {};
    }
    return r;
}

frmMenu* AbrirMenu(const db::Answer& r, const QString& usuario, const QString& clave, int fila, const QString& nombre,
                   const QString& servidor)
{
    gNombreUsuario = r.value(0, QStringLiteral("Usuario")).str();
    frmMenu* menu = Formulario<frmMenu>();
    QPointer<frmMenu> guardia(menu);
    try {
        menu->setPanel(1, gNombreUsuario);
        gIdUsuario = usuario;
        menu->setPanel(2, nombre);
        gServidor = servidor;
        gNombreConexion = nombre;
        if (ValorNumerico(r.value(0, QStringLiteral("ResetPassword"))) == 1)
            gCambiarClave = true;
        CargarDatosSistema();
        RevisarVersion(usuario, clave, fila);
    } catch (...) {
        // The login stays on screen; the menu it had started is dropped without its closing steps.
        if (guardia)
            delete guardia.data();
        throw;
    }
    menu->setPanel(1, gNombreUsuario);
    menu->setPanel(2, nombre);
    return menu;
}

void RevisarVersion(const QString& usuario, const QString& clave, int posicion)
{
    const db::Answer r = Ejecutar(db::NamedQuery{QStringLiteral("QXVER"), QStringLiteral("SELECT QXVER FROM SYSDATA"), {}, {}});
    // No row or no published version: nothing newer to install.
    const QString publicada = r.isEmpty() ? QString() : r.value(0, QStringLiteral("QXVER")).str();
    if (!versionPublicadaEsMayor(publicada, gVersion)) {
        VerificarVersion(gModulo, gVersion);
        return;
    }
    if (otraCopiaCorriendo()) {
        prompts().mensaje(QStringLiteral("Hay una nueva version disponible, Debe cerrar todas las ventanas de Velmorantix "
                                         "Produccion antes de hacer el update"),
                          QStringLiteral("Error al Actualizar"), Icono::Informacion, Botones::OkCancelar);
        TerminarPrograma(0);
    }
    const QString programa = rutaPrograma(QStringLiteral("mRefresh"));
    if (!prompts().iniciarProceso(programa, argumentosActualizador(gServidor, usuario, clave, posicion)))
        MensajeError(QStringLiteral("No se pudo iniciar el programa de actualizacion %1").arg(QDir::toNativeSeparators(programa)));
    TerminarPrograma(0);
}

namespace {

void registrarVersion(const QString& modulo, const QString& version, bool desdeTimer);

// Each tick registers again; a server that cannot be reached only postpones the check.
void conectarTick(QTimer* timer)
{
    if (timer->property("conectado").toBool())
        return;
    timer->setProperty("conectado", true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        const int intervalo = timer->interval();
        try {
            registrarVersion(gModulo, gVersion, true);
        } catch (const ProgramaTerminado&) {
        } catch (const std::exception&) {
            // Busy or unreachable: not a refusal; the next tick tries again.
            timer->start(intervalo);
        }
    });
}

} // namespace

void VerificarVersion(const QString& modulo, const QString& version) { registrarVersion(modulo, version, false); }

namespace {

void registrarVersion(const QString& modulo, const QString& version, bool desdeTimer)
{
    QTimer* timer = zCommon()->timerVersion;
    conectarTick(timer);
    timer->stop();
    // A connection of its own, not the shared one: a tick may come while a window reads an answer.
    db::Conexion cn(gConexion, db::Cursor::Cliente, 0);
    cn.abrir();
    db::ServerCall c(QStringLiteral("zubGetVersion"));
    c.text(QStringLiteral("IdModulo"), modulo).text(QStringLiteral("Version"), version);
    db::Answer r;
    {
        // A tick never holds the windows while another copy of the program writes: it gives up at once.
        std::shared_ptr<db::Backend> b = desdeTimer ? db::backendPara(gConexion, 0) : nullptr;
        struct Espera {
            db::Backend* b;
            ~Espera()
            {
                if (b)
                    b->setEsperaOcupada(true);
            }
        } espera{b.get()};
        if (b)
            b->setEsperaOcupada(false);
        r = cn.ejecutar(c);
    }
    cn.cerrar();
    const QString error = r.isEmpty() ? QString() : r.value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        MensajeError(error);
        TerminarPrograma(0);
    }
    // No row or a Null interval: no further re-check; the timer cannot count beyond 65,535 ms here.
    const db::Value t = r.isEmpty() ? db::Value() : r.value(0, QStringLiteral("Timer"));
    const qint64 intervalo = qBound(qint64(0), t.isNull() ? qint64(0) : t.toInt(), qint64(65535));
    if (intervalo > 0)
        timer->start(int(intervalo));
}

} // namespace

namespace {
std::unique_ptr<QLockFile> gInstancia;

QString carpetaInstancias() { return rutaPrograma(QStringLiteral(".instancias")); }
} // namespace

void registrarInstancia()
{
    QDir().mkpath(carpetaInstancias());
    gInstancia = std::make_unique<QLockFile>(
        QDir(carpetaInstancias()).filePath(QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".lock")));
    gInstancia->setStaleLockTime(0);
    gInstancia->tryLock(0);
    static bool liberacion = false;
    if (!liberacion) {
        liberacion = true;
        alTerminarPrograma(liberarInstancia);
    }
}

void liberarInstancia()
{
    if (gInstancia)
        gInstancia->unlock();
    gInstancia.reset();
}

bool otraCopiaCorriendo()
{
    const QString propio = QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".lock");
    QDir dir(carpetaInstancias());
    for (const QString& f : dir.entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        if (f == propio)
            continue;
        QLockFile otro(dir.filePath(f));
        otro.setStaleLockTime(0);
        if (!otro.tryLock(0))
            return true; // held by a live process
        otro.unlock();   // a copy that died: its lock is gone now
    }
    return false;
}
