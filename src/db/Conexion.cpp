/*
 * Turns connection strings into backends and hands them to `Conexion`. `backendPara` looks the
 * exact string up in the shared pool `gPool` and otherwise builds the backend with `gFabrica` or
 * the default builder. `setFabricaBackend` and `vaciarPool` empty the pool, so later openings
 * build anew. A `Conexion` only holds a shared reference to a pooled backend.
 */
#include "db/Conexion.h"
#include "db/DbError.h"
#include "db/OdbcBackend.h"
#include "db/StandInBackend.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include "server/Bd.h"
#include <QHash>

namespace db {
namespace {

// Empty means `crearPorDefecto` builds backends.
FabricaBackend gFabrica;
// Keyed by the whole string, compared exactly; entries go only when the pool is cleared.
QHash<QString, std::shared_ptr<Backend>> gPool;

std::shared_ptr<Backend> crearPorDefecto(const QString& cadena)
{
    const QString ds = valorCadena(cadena, QStringLiteral("Data Source"));
    // A blank data source throws; a "file:" one gets a file backend, any other a SQL Server
    // backend on its catalog.
    if (ds.trimmed().isEmpty())
        throw DbError(QStringLiteral("No se ha especificado el servidor de la conexion"));
    if (esArchivo(ds))
        return std::make_shared<StandInBackend>(rutaArchivo(ds), esperaBaseArchivoMs());
    return crearBackendSqlServer(ds.trimmed(), valorCadena(cadena, QStringLiteral("Initial Catalog")));
}

} // namespace

int esperaBaseArchivoMs()
{
    const QString texto = ini::leer(rutaPrograma(QStringLiteral("QxConfig.Ini")), QStringLiteral("BASE_ARCHIVO"),
                                    QStringLiteral("ESPERA"))
                              .trimmed();
    bool ok = false;
    const double segundos = texto.toDouble(&ok);
    // An unreadable or absurd value keeps the default rather than never waiting or waiting for ever.
    if (!ok || !(segundos >= 0) || segundos > 3600)
        return standin::kEsperaPredeterminadaMs;
    return int(segundos * 1000 + 0.5);
}

QString cadenaConexion(const QString& servidor, const QString& catalogo)
{
    return QStringLiteral("Data Source=%1;Initial Catalog=%2;Network Library=dbmssocn").arg(servidor, catalogo);
}

QString valorCadena(const QString& cadena, const QString& clave)
{
    // The first part whose key matches wins, and the value is not trimmed; a part with no '=' or
    // with '=' first is skipped.
    for (const QString& parte : cadena.split(';')) {
        int eq = parte.indexOf('=');
        if (eq > 0 && parte.left(eq).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
            return parte.mid(eq + 1);
    }
    return {};
}

bool esArchivo(const QString& dataSource)
{
    return dataSource.trimmed().startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

QString rutaArchivo(const QString& dataSource)
{
    return rutaPrograma(dataSource.trimmed().mid(5));
}

std::shared_ptr<Backend> backendPara(const QString& cadena, int timeoutSegundos)
{
    auto it = gPool.find(cadena);
    std::shared_ptr<Backend> b;
    if (it != gPool.end()) {
        b = it.value();
    } else {
        b = gFabrica ? gFabrica(cadena) : crearPorDefecto(cadena);
        gPool.insert(cadena, b);
    }
    // Applied on every lookup, so a pooled backend keeps the latest caller's time-out.
    b->setTimeouts(timeoutSegundos, timeoutSegundos);
    return b;
}

void setFabricaBackend(FabricaBackend f)
{
    gFabrica = std::move(f);
    gPool.clear();
}

void vaciarPool() { gPool.clear(); }

void Conexion::abrir()
{
    auto b = backendPara(cadena_, timeout_);
    // Opening reaches the server, so a server that cannot be reached is reported by the opening.
    b->connect();
    // Stored only after `connect` succeeds, so a failed opening leaves the connection closed.
    backend_ = std::move(b);
}

void Conexion::cerrar() noexcept { backend_.reset(); }

Backend& Conexion::backend()
{
    if (!backend_)
        throw DbError(QStringLiteral("La operacion no esta permitida si el objeto esta cerrado"));
    return *backend_;
}

Answer Conexion::ejecutar(const ServerCall& c) { return backend().call(c); }
Answer Conexion::ejecutar(const NamedQuery& q) { return backend().query(q); }

} // namespace db
