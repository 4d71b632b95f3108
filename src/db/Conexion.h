#pragma once
#include "db/Backend.h"
#include <functional>
#include <memory>

namespace db {

// Company connection strings: "Data Source=<server>;Initial Catalog=<catalog>;Network Library=dbmssocn".
// They carry no login or password: those come from the section SQLSERVER of QxConfig.Ini when a
// SQL Server host is opened. A data source that starts with "file:" names an embedded company
// database (path relative to the program folder unless absolute).
QString cadenaConexion(const QString& servidor, const QString& catalogo = QStringLiteral("VelmorantixOne"));
QString valorCadena(const QString& cadena, const QString& clave); // "" when absent
bool esArchivo(const QString& dataSource);
QString rutaArchivo(const QString& dataSource); // the file path of a "file:" data source

// How long a write to a "file:" database waits for another copy of the program, in milliseconds:
// ESPERA (seconds, decimals allowed) of the section BASE_ARCHIVO of QxConfig.Ini, 10 s when unset.
int esperaBaseArchivoMs();

// Opens (or takes from the pool) the backend of a connection string; throws DbError on failure.
std::shared_ptr<Backend> backendPara(const QString& cadena, int timeoutSegundos);
// Tests: replaces how backends are made (nullptr restores the default) and empties the pool.
using FabricaBackend = std::function<std::shared_ptr<Backend>(const QString& cadena)>;
void setFabricaBackend(FabricaBackend f);
void vaciarPool();

enum class Cursor { Cliente, Servidor };

// One opened connection: the original's shared connection object. Underneath, backends are pooled
// per connection string, so opening and closing around every statement stays cheap.
class Conexion {
public:
    Conexion(QString cadena, Cursor cursor, int timeoutSegundos)
        : cadena_(std::move(cadena)), cursor_(cursor), timeout_(timeoutSegundos) {}
    void abrir();          // throws DbError with the provider's description
    void cerrar() noexcept;
    bool abierta() const { return backend_ != nullptr; }

    Answer ejecutar(const ServerCall& c);
    Answer ejecutar(const NamedQuery& q);

    Cursor cursor() const { return cursor_; }
    int commandTimeout() const { return timeout_; }
    int connectionTimeout() const { return timeout_; }
    const QString& cadena() const { return cadena_; }

private:
    Backend& backend();
    QString cadena_;
    Cursor cursor_;
    int timeout_;
    std::shared_ptr<Backend> backend_;
};

} // namespace db
