#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"
#include "server/Bd.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// The embedded company database that stands in for the suite's SQL Server: schema and seed in code,
// every procedure the client sends implemented over SQLite. Rules: server/README.md.
namespace standin {

// Creates a seeded company database at `path` (replacing any file there) and the system database
// Sistema_Zub.db beside it. A valid `reloj` fixes the clock before seeding (the seed's dates follow it).
void crearBaseDatos(const QString& path, const QDateTime& reloj = {});

// Tables and indexes a current company database has and the file at `path` lacks (empty when it is up to date):
// a database made by an older build of the stand-in.
QStringList tablasQueFaltan(const QString& path);
// Tables and indexes whose definition in the file at `path` differs from the current one (keys, columns, constraints).
QStringList tablasCambiadas(const QString& path);

class Servidor {
public:
    explicit Servidor(const QString& path); // throws db::DbError when the file is missing or no company database
    ~Servidor();
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;

    // One stored-procedure call, dispatched on procedure + @Opcion; one transaction (a refusal changes nothing).
    db::Answer call(const db::ServerCall& c);
    // A plain statement on the tables; GETDATE() and ISNULL(a,b) are available.
    db::Answer query(const QString& sql, const QVector<db::Value>& args = {});

    QDateTime ahora() const;              // the stand-in's clock
    void fijarReloj(const QDateTime& t);  // fixed clock (stored in the database)
    void relojDelSistema();               // back to local time

    // How long a write waits for another connection holding the file (kEsperaPredeterminadaMs by default);
    // when it runs out the call fails with kMensajeOcupada and stores nothing.
    void fijarEspera(int ms);
    // Benchmarks: sees every statement the calls run (Bd::fijarTestigo).
    void fijarTestigo(Bd::Testigo t);

private:
    struct Impl;
    template <typename Clave, typename F>
    db::Answer transaccion(const Clave& clave, F&& trabajo);
    std::unique_ptr<Impl> d;
};

// Tolerant parser of the original's statement text: "Exec zubX @Opcion='01', @IdFormula=12".
// Names in any case, blanks optional, quoted (with doubled quotes) or bare values, NULL.
db::ServerCall parsearExec(const QString& texto);
bool esExec(const QString& texto);
// The statement with the value of every secret parameter masked, the parameters read exactly as
// parsearExec reads them ("@[Clave]", a no-break space before '='), also when the text cannot be read
// to its end; a plain statement is masked by its key=value forms.
QString enmascararSentencia(const QString& texto);
// A message about `sentencia` (an error the stand-in gave for it) with every secret value of the
// statement masked wherever the message quotes it.
QString enmascararMensaje(const QString& mensaje, const QString& sentencia);

} // namespace standin
