// Exploding a requisition of 1,000 lines over the seeded formulas, statement by statement and batch by batch
// as the run window sends them (step 1: 02 alone, then 1,000 x 03; step 2: Get 03; step 3: Get 04 alone, then
// one 04 per classified line; the rows of steps 1 and 3 go in the window's batches, EnvioPorLotes, a commit
// after each 50 ms of work).
// The bench database adds 1,000 finished-product presentations linked to the seeded formulas F1 to F4
// (a quarter each, so F3/F4's shared ones classify as several formulas) with the packing of 301.
//   BM_Explosion1000Lineas                 the calls through the stand-in, on a connection of its own per
//                                          repetition (as a program's first run prepares its statements)
//   BM_Explosion1000Lineas_SqliteDesnudo   the peer: the very statements those calls ran (recorded once,
//                                          with their values and transaction boundaries) replayed by bare
//                                          sqlite3 on the same file, same journal mode and settings
#include "db/StandInBackend.h"
#include "planning/EnvioPorLotes.h"
#include "server/StandIn.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

// QX_BENCH_BD names a database already set up with explosion 1 (the runs of the real program use it).
const QString& baseDatos()
{
    static const QString path = [] {
        if (const QString dada = qEnvironmentVariable("QX_BENCH_BD"); !dada.isEmpty())
            return dada;
        const QString p = QDir(carpeta().path()).filePath(QStringLiteral("Explosion.db"));
        standin::crearBaseDatos(p, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
        standin::Servidor s(p);
        s.query(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
            " INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)"
            " SELECT 10000 + i, 'PT-00' || (1 + i % 3), 4, 'PRESENTACION ' || i, 0.5 + i % 4, 1 FROM n;"
            "INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion) SELECT 1 + (IdPresentacion % 4), IdPresentacion"
            " FROM Presentaciones WHERE IdPresentacion > 10000;"
            "INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad)"
            " SELECT p.IdPresentacion, e.IdPresentacionEmpaque, e.Cantidad FROM Presentaciones p"
            " JOIN EmpaquesPresentacion e ON e.IdPresentacion = 301 WHERE p.IdPresentacion > 10000;"
            "INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado, IdExplosion)"
            " VALUES (50, '2025-03-05', 'BENCH', 'X', 1);"
            "INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad)"
            " SELECT 50, IdPresentacion, 10 + IdPresentacion % 90 FROM Presentaciones WHERE IdPresentacion > 10000;"
            "DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion = 4;"));
        return p;
    }();
    return path;
}

db::ServerCall llamada(const char* proc, const char* opcion)
{
    db::ServerCall c{QString::fromLatin1(proc)};
    c.opcion(QString::fromLatin1(opcion));
    return c;
}

// The rows of a step in the window's batches.
template <typename F>
void enLotes(db::StandInBackend& backend, int filas, F&& enviarFila)
{
    EnvioPorLotes lote([&backend](const db::NamedQuery& q) { return backend.query(q); });
    for (int i = 0; i < filas; ++i) {
        lote.respirar();
        lote.abrir();
        enviarFila(i);
    }
    lote.confirmar();
}

// One whole explosion as the run window sends it; returns false when its size is not the expected one.
bool explotar(db::StandInBackend& backend)
{
    const db::Answer pres =
        backend.call(llamada("zubSetProduccionExplosiones", "02").integer(QStringLiteral("IdExplosion"), 1));
    enLotes(backend, pres.rowCount(), [&](int i) {
        backend.call(llamada("zubSetProduccionExplosiones", "03")
                         .integer(QStringLiteral("IdPresentacion"), pres.value(i, QStringLiteral("IdPresentacion")).toInt())
                         .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"))
                         .integer(QStringLiteral("IdExplosion"), 1)
                         .decimal(QStringLiteral("Cantidad"), pres.value(i, QStringLiteral("Cantidad")).toDouble())
                         .integer(QStringLiteral("TipoFormula"), 2));
    });
    backend.call(llamada("zubGetProduccionExplosiones", "03").integer(QStringLiteral("IdExplosion"), 1));
    const db::Answer a =
        backend.call(llamada("zubGetProduccionExplosiones", "04").integer(QStringLiteral("IdExplosion"), 1));
    enLotes(backend, a.rowCount(), [&](int i) {
        backend.call(llamada("zubSetProduccionExplosiones", "04")
                         .integer(QStringLiteral("IdPresentacion"), a.value(i, QStringLiteral("IdPresentacion")).toInt())
                         .integer(QStringLiteral("IdExplosion"), 1)
                         .decimal(QStringLiteral("Cantidad"), a.value(i, QStringLiteral("Cantidad")).toDouble())
                         .integer(QStringLiteral("IdVersionFormula"), a.value(i, QStringLiteral("IdVersionFormula")).toInt()));
    });
    benchmark::DoNotOptimize(a);
    return pres.rowCount() == 1000 && a.rowCount() >= 700;
}

void BM_Explosion1000Lineas(benchmark::State& state)
{
    db::StandInBackend backend(baseDatos());
    for (auto _ : state)
        if (!explotar(backend))
            state.SkipWithError("unexpected explosion size");
}
// Repetitions: --benchmark_repetitions (the scripts ask for 15; the user-felt row one per restored database).
BENCHMARK(BM_Explosion1000Lineas)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Sentencia {
    QByteArray sql;
    QVector<db::Value> args;
};

// Every statement one explosion runs, in order, with its values ("BEGIN", "COMMIT" and the like included).
const std::vector<Sentencia>& grabadas()
{
    static const std::vector<Sentencia> v = [] {
        std::vector<Sentencia> out;
        db::StandInBackend backend(baseDatos());
        explotar(backend); // the calls learn which of them write, as in a running program
        backend.servidor().fijarTestigo(
            [&out](const char* sql, const QVector<db::Value>& args) { out.push_back({QByteArray(sql), args}); });
        explotar(backend);
        return out;
    }();
    return v;
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_text(ctx, "2025-03-05 10:30:00", -1, SQLITE_STATIC);
}

// The same statements by bare sqlite3: prepared once each, values bound, every row's cells read (texts
// copied into QStrings), the connection set up as the stand-in sets up its own.
void BM_Explosion1000Lineas_SqliteDesnudo(benchmark::State& state)
{
    const std::vector<Sentencia>& sentencias = grabadas();
    sqlite3* db = nullptr;
    sqlite3_open_v2(baseDatos().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_create_function_v2(db, "GETDATE", 0, SQLITE_UTF8, nullptr, fnGetDate, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    const QByteArray adjuntar = "ATTACH DATABASE '"
                                + QFileInfo(baseDatos()).dir().filePath(QStringLiteral("Sistema_Zub.db")).toUtf8()
                                + "' AS Sistema_Zub";
    sqlite3_exec(db, adjuntar.constData(), nullptr, nullptr, nullptr);
    QHash<QByteArray, sqlite3_stmt*> cache;
    for (auto _ : state) {
        qint64 celdas = 0;
        for (const Sentencia& s : sentencias) {
            sqlite3_stmt*& st = cache[s.sql];
            if (!st && sqlite3_prepare_v3(db, s.sql.constData(), int(s.sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                          nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            for (int i = 0; i < s.args.size(); ++i) {
                const db::Value& v = s.args[i];
                switch (v.kind()) {
                case db::Kind::Null: sqlite3_bind_null(st, i + 1); break;
                case db::Kind::Integer: sqlite3_bind_int64(st, i + 1, v.toInt()); break;
                case db::Kind::Decimal: sqlite3_bind_double(st, i + 1, v.toDouble()); break;
                default: {
                    const QByteArray u = v.kind() == db::Kind::DateTime
                                             ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
                                             : v.str().toUtf8();
                    sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                }
                }
            }
            const int n = sqlite3_column_count(st);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
                    case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
                    case SQLITE_TEXT: {
                        QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                      sqlite3_column_bytes(st, c));
                        benchmark::DoNotOptimize(t);
                        break;
                    }
                    default: break;
                    }
                    ++celdas;
                }
            }
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (rc != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
        }
        benchmark::DoNotOptimize(celdas);
    }
    state.counters["sentencias"] = double(sentencias.size());
    for (sqlite3_stmt* st : std::as_const(cache))
        sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_Explosion1000Lineas_SqliteDesnudo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
