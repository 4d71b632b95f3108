#pragma once
#include "db/Answer.h"
#include "db/ArchivosBase.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace standin {

// Text form of every stored date: ISO, seconds, no zone.
inline constexpr const char* kFormatoFecha = "yyyy-MM-dd HH:mm:ss";
QString fechaIso(const QDateTime& t);

// How long a write waits for another connection's write lock before it gives up.
inline constexpr int kEsperaPredeterminadaMs = 10000;
// The longest a connection that just committed lets waiting writers go first.
inline constexpr int kCesionMaxMs = 200;
// What the user reads when that wait runs out.
inline constexpr const char* kMensajeOcupada = "La base de datos esta ocupada por otro usuario; intente de nuevo";
// What the user reads when the database's files were deleted or replaced under an open connection (another
// program believed itself the last user): nothing written through that connection would reach the file.
inline constexpr const char* kMensajeCerrada =
    "La base de datos fue cerrada por otro programa; no se guardo nada. Cierre el programa y abralo de nuevo";

// Thrown when a write inside a deferred transaction finds another connection's write lock (or a newer
// snapshot): SQLite does not wait there. The owner rolls back and runs the work again in an immediate
// transaction, which waits.
struct EscrituraDiferida {};

// One SQLite connection of the stand-in. Values are always bound, never written into the SQL text.
// Statements are prepared once and kept, so procedures pay the parse only on first use.
// Answers follow the client's kinds: integer, real (decimal), text, blob (bytes), NULL; columns declared
// DATETIME/DATE come back as date values.
class Bd {
public:
    // Opens `path`; `crear` allows a new file. Throws db::DbError.
    Bd(const QString& path, bool crear);
    ~Bd();
    Bd(const Bd&) = delete;
    Bd& operator=(const Bd&) = delete;

    // Every row of the first statement of `sql`.
    db::Answer consultar(const QString& sql, const QVector<db::Value>& args = {});
    // A statement without answer; returns the rows it changed.
    int ejecutar(const QString& sql, const QVector<db::Value>& args = {});
    // First column of the first row; Null when there is no row.
    db::Value escalar(const QString& sql, const QVector<db::Value>& args = {});
    bool existe(const QString& sql, const QVector<db::Value>& args = {}) { return !escalar(sql, args).isNull(); }
    // Each row of `sql` handed to `fila` as it is read, none kept: for a pass that sums many rows itself.
    class Fila {
    public:
        bool nulo(int i) const;
        qint64 entero(int i) const;
        double decimal(int i) const;

    private:
        friend class Bd;
        explicit Fila(sqlite3_stmt* st) : st_(st) {}
        sqlite3_stmt* st_;
    };
    void recorrer(const QString& sql, const QVector<db::Value>& args, const std::function<void(const Fila&)>& fila);
    // Several statements without values (schema scripts).
    void script(const QString& sql);
    // A plain statement text that may hold several statements: the answer of the first one that has columns.
    db::Answer sentencia(const QString& sql, const QVector<db::Value>& args);
    qint64 ultimoId() const;

    // `escritura`: BEGIN IMMEDIATE, which takes the write lock at once and waits for it (up to espera());
    // otherwise BEGIN (deferred), which takes no write lock while it only reads. A write inside a deferred
    // transaction that meets another writer throws EscrituraDiferida instead of failing.
    void empezar(bool escritura);
    // COMMIT. A transaction that wrote is rolled back instead, and fails with kMensajeCerrada, when the
    // database file or its log was deleted or replaced since this connection opened them; every later
    // transaction of the connection fails the same way. After a commit that wrote, while another
    // connection waits for the write lock (up to kCesionMaxMs), this one waits before it goes on, so that a
    // long run of batches cannot take the lock back again and again before a short write gets it.
    void confirmar();
    void deshacer() noexcept;
    // `f` run outside any transaction of ours: for one statement, which SQLite makes a transaction by itself.
    template <typename F>
    auto suelta(F&& f) -> decltype(f())
    {
        abiertaOFalla();
        struct Fin {
            Bd* bd;
            ~Fin() { bd->terminarEspera(); }
        } fin{this};
        return f();
    }
    // True when the open transaction has written.
    bool escribio() const;

    // The busy wait in milliseconds (kEsperaPredeterminadaMs when opened). A waiting connection retries
    // every millisecond and says so in the file "<database>-espera" beside the database; a connection that
    // commits a write lets such a waiter take the lock before it writes again (see confirmar).
    void fijarEspera(int ms);
    // A connection that wrote refreshes the planner's statistics (PRAGMA optimize) when it closes and once
    // an hour: they then follow the database's growth. Off for the connection that seeds a new database,
    // whose few demo rows would mislead the planner once the plant's tables are large.
    void sinEstadisticas() { estadisticas_ = false; }
    int espera() const { return espera_; }
    // Moves every committed page of the write-ahead log into the file, so that a copy of the file alone
    // holds them. False when another connection kept part of the log in use.
    bool volcarRegistro();

    // Watches every statement run through consultar/ejecutar/escalar/textoCrudo and each transaction
    // boundary: the prepared text and its values. For benchmarks that replay a run; none by default.
    using Testigo = std::function<void(const char* sql, const QVector<db::Value>& args)>;
    void fijarTestigo(Testigo t) { testigo_ = std::move(t); }

    // GETDATE() answers this text; the owner refreshes it, either before each statement or through
    // `antes`, run each time GETDATE() is evaluated (it may read the database). SQL Server's ISNULL(a, b) is
    // accepted in statement texts (rewritten to IFNULL, which SQLite knows).
    void fijarAhora(const QDateTime& t) { ahora_ = fechaIso(t).toUtf8(); }
    void fijarAhora(const QByteArray& iso) { ahora_ = iso; }
    void fijarAntesDeAhora(std::function<void()> antes) { antesDeAhora_ = std::move(antes); }
    // First column of the first row as SQLite's UTF-8 text; a null QByteArray for Null or no row.
    QByteArray textoCrudo(const QString& sql);
    // The same read into `texto`, which is left alone (no copy) when it already holds it. True when it changed.
    bool textoCrudo(const QString& sql, QByteArray& texto);
    sqlite3* handle() const { return db_; }

private:
    // A kept statement with what its answers need: the column names and which columns are dates,
    // read again only when SQLite re-prepared it (a changed schema).
    struct Sentencia {
        QString sql;
        sqlite3_stmt* st = nullptr;
        QStringList columnas;
        QVector<bool> fechas;
        int version = -1; // SQLITE_STMTSTATUS_REPREPARE when columnas was read
        QByteArray textos; // the UTF-8 of the texts bound last (SQLite reads them in place)
    };

    Sentencia& preparar(const QString& sql);
    // Binds every value; texts are bound in place from `textos`, which must outlive the bindings.
    void enlazar(sqlite3_stmt* st, const QVector<db::Value>& args, const QString& sql, QByteArray& textos);
    // The answer of `st`; `s` gives its column names when it is a kept statement.
    db::Answer leer(sqlite3_stmt* st, const QString& sql, Sentencia* s = nullptr);
    [[noreturn]] void fallar(const QString& sql);
    void avisar(sqlite3_stmt* st, const QVector<db::Value>& args) const;
    void paso(sqlite3_stmt* st, const char* sql);

    static int ocupada(void* bd, int veces);
    void anunciarEspera();
    void terminarEspera();
    void abiertaOFalla() const;
    bool otroEspera() const;
    void cederTurno();
    void optimizar();

    // Device and inode of the file, its -wal and its -shm as this connection opened them (0 when not
    // known yet): a write is committed only while they are still the files at those names.
    void tomarHuellas();
    bool archivosPropios() const;
    // The file's first bytes, read through SQLite's own handle (a descriptor of our own would drop the
    // locks): still a database of this connection's page size? Another program may have written over it
    // in place, under the same inode.
    bool cabeceraPropia() const;

    sqlite3* db_ = nullptr;
    QString ruta_; // absolute; empty for a database in memory
    db::IdArchivo huellas_[3];
    int tamPagina_ = 0; // the connection's page size, 0 when not known
    bool cerrada_ = false;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* beginInmediato_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    int espera_ = kEsperaPredeterminadaMs;
    QElapsedTimer esperando_; // since the current busy wait began
    int avisoFd_ = -1;        // the "-espera" file: a shared lock on its first byte = a writer waits here
    bool anunciada_ = false;
    bool estadisticas_ = true;
    qint64 cambios_ = 0; // rows changed through this connection at the last optimize
    QElapsedTimer desdeOptimizar_;
    Testigo testigo_;
    QHash<QString, Sentencia*> cache_;
    // Statement texts that are literals of the program keep one address for its whole run: found by it
    // without hashing the text (the text is still compared).
    QHash<const QChar*, Sentencia*> literales_;
    QByteArray ahora_;
    std::function<void()> antesDeAhora_;
    static void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**);
};

} // namespace standin
