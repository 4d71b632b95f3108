// The stand-in's cost: one right check through the backend the client uses, and a 10,000-row answer through
// Servidor::query against a bare sqlite3 read of the same rows.
#include "db/StandInBackend.h"
#include "server/StandIn.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// One seeded database for the whole program, with a scratch table of 10,000 rows.
const QString& baseDatos()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("Bench.db"));
        standin::crearBaseDatos(p, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
        standin::Servidor s(p);
        s.query(QStringLiteral(
            "CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Codigo TEXT, Descripcion TEXT, Cantidad REAL, Estado TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
            " INSERT INTO Scratch SELECT i, 'ART-' || i, 'DESCRIPCION DEL ARTICULO ' || i, i * 1.25, 'A' FROM n;"));
        return p;
    }();
    return path;
}

void BM_PermisoPorBackend(benchmark::State& state)
{
    db::StandInBackend backend(baseDatos());
    const db::ServerCall call = db::ServerCall(QStringLiteral("zubPermisos"))
                                    .text(QStringLiteral("USUARIO"), QStringLiteral("bodega"))
                                    .text(QStringLiteral("IDMENU"), QStringLiteral("PM1"))
                                    .text(QStringLiteral("Especial"), QString());
    for (auto _ : state) {
        db::Answer a = backend.call(call);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_PermisoPorBackend);

void BM_Respuesta10000Filas_Servidor(benchmark::State& state)
{
    standin::Servidor s(baseDatos());
    for (auto _ : state) {
        db::Answer a = s.query(QStringLiteral("SELECT * FROM Scratch"));
        if (a.rowCount() != 10000)
            state.SkipWithError("filas");
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Respuesta10000Filas_Servidor)->Unit(benchmark::kMillisecond);

void BM_Respuesta10000Filas_Sqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(baseDatos().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Scratch", -1, &st, nullptr);
    for (auto _ : state) {
        qint64 filas = 0;
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            bytes += size_t(sqlite3_column_bytes(st, 1)) + size_t(sqlite3_column_bytes(st, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
            bytes += size_t(sqlite3_column_bytes(st, 4));
        }
        sqlite3_reset(st);
        if (filas != 10000)
            state.SkipWithError("filas");
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Respuesta10000Filas_Sqlite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
