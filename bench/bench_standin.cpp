// The stand-in's cost against bare sqlite3 doing the same reads, side by side in one run:
//   BM_Permiso_Nuestro / BM_Permiso_SqliteDesnudo        one right check (zubPermisos) through the backend
//   BM_Respuesta10k_Nuestra / BM_Respuesta10k_SqliteDesnudo   a 10,000-row answer; the bare loop keeps every
//                                                         number and copies every text into a QString
//   BM_Memoria1Mx10                                       heap held by a 1,000,000 x 10 answer (run alone)
#include "db/StandInBackend.h"
#include "server/StandIn.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

namespace {

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

// One seeded database for the whole program, with a scratch table of 10,000 rows.
const QString& baseDatos()
{
    static const QString path = [] {
        const QString p = QDir(carpeta().path()).filePath(QStringLiteral("Bench.db"));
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

sqlite3* abrirDesnudo()
{
    sqlite3* db = nullptr;
    // The stand-in's own open flags and settings (the write-ahead log included), so only the code in
    // between differs.
    sqlite3_open_v2(baseDatos().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                 nullptr);
    return db;
}

void BM_Permiso_Nuestro(benchmark::State& state)
{
    db::StandInBackend backend(baseDatos());
    const db::ServerCall call = db::ServerCall(QStringLiteral("zubPermisos"))
                                    .text(QStringLiteral("USUARIO"), QStringLiteral("bodega"))
                                    .text(QStringLiteral("IDMENU"), QStringLiteral("PM1"))
                                    .text(QStringLiteral("Especial"), QString());
    for (auto _ : state) {
        db::Answer a = backend.call(call);
        if (a.value(0, 0).toInt() != 1)
            state.SkipWithError("permiso");
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Permiso_Nuestro);

// The call's own statement (the user's row and the right) with one prepared statement, values bound as the
// client's texts.
void BM_Permiso_SqliteDesnudo(benchmark::State& state)
{
    sqlite3* db = abrirDesnudo();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Admin, EXISTS (SELECT 1 FROM Permisos WHERE IdUsuario=?1 AND CodigoPermiso=?2)"
                       " FROM Usuarios WHERE IdUsuario=?1 AND Estado='A'",
                       -1, &st, nullptr);
    const QString usuario = QStringLiteral("bodega"), clave = QStringLiteral("PM1");
    for (auto _ : state) {
        const QByteArray u = usuario.toUtf8(), c = clave.toUtf8();
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        const bool hay = sqlite3_step(st) == SQLITE_ROW
                         && (sqlite3_column_int64(st, 0) != 0 || sqlite3_column_int64(st, 1) != 0);
        sqlite3_reset(st);
        if (!hay)
            state.SkipWithError("permiso");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_Permiso_SqliteDesnudo);

void BM_Respuesta10k_Nuestra(benchmark::State& state)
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
BENCHMARK(BM_Respuesta10k_Nuestra)->Unit(benchmark::kMicrosecond);

// Reads every value we read and keeps it: numbers as numbers, texts copied into QStrings, column by column.
void BM_Respuesta10k_SqliteDesnudo(benchmark::State& state)
{
    sqlite3* db = abrirDesnudo();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Scratch", -1, &st, nullptr);
    auto texto = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    for (auto _ : state) {
        QList<qint64> ids;
        QList<QString> codigos, descripciones, estados;
        QList<double> cantidades;
        for (auto* l : {&codigos, &descripciones, &estados}) l->reserve(10000);
        ids.reserve(10000);
        cantidades.reserve(10000);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(st, 0));
            codigos.push_back(texto(1));
            descripciones.push_back(texto(2));
            cantidades.push_back(sqlite3_column_double(st, 3));
            estados.push_back(texto(4));
        }
        sqlite3_reset(st);
        if (ids.size() != 10000)
            state.SkipWithError("filas");
        benchmark::DoNotOptimize(ids.data());
        benchmark::DoNotOptimize(descripciones.data());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Respuesta10k_SqliteDesnudo)->Unit(benchmark::kMicrosecond);

size_t montonUsado()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long estadoKb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(qstrlen(campo) + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts a new peak of the resident set (VmHWM) at the current size.
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// 1,000,000 rows x 10 columns (ids, codes, descriptions, quantities, dates and states) read through the
// stand-in. Counters: heap the answer holds, per cell, and the process's peak resident set while building it.
void BM_Memoria1Mx10(benchmark::State& state)
{
    const QString p = QDir(carpeta().path()).filePath(QStringLiteral("Grande.db"));
    standin::crearBaseDatos(p, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    standin::Servidor s(p);
    s.query(QStringLiteral(
        "CREATE TABLE Grande (Id INTEGER PRIMARY KEY, Codigo TEXT, Descripcion TEXT, Cantidad REAL, Costo REAL,"
        " Fecha DATETIME, Estado TEXT, IdBodega INTEGER, Lote TEXT, Usuario TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)"
        " INSERT INTO Grande SELECT i, 'ART-' || i, 'DESCRIPCION DEL ARTICULO ' || i, i * 1.25, i * 0.5,"
        " '2025-03-05 10:30:00', 'A', i % 7, 'L' || (i % 1000), 'bodega' FROM n;"));
    for (auto _ : state) {
        malloc_trim(0); // freed memory back to the system, so the peak counts only what the answer takes
        reiniciarPico();
        const long rssAntes = estadoKb("VmRSS");
        const size_t antes = montonUsado();
        db::Answer a = s.query(QStringLiteral("SELECT * FROM Grande"));
        const size_t despues = montonUsado();
        state.counters["respuesta_MB"] = double(despues - antes) / 1e6;
        state.counters["bytes_por_celda"] = double(despues - antes) / (double(a.rowCount()) * a.columnCount());
        state.counters["pico_rss_MB"] = double(estadoKb("VmHWM") - rssAntes) / 1024.0;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Memoria1Mx10)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
