// Filling a grid from an answer of 100,000 rows x 10 columns, against building that answer, and the
// memory the grid adds to the answer it shows.
#include "db/Answer.h"
#include "platform/FlexGrid.h"
#include "platform/core/ZonaHoraria.h"
#include <QApplication>
#include <QFile>
#include "CorrerBenchmarks.h"
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kFilas = 100000;
constexpr int kColumnas = 10;

db::Answer construirRespuesta(int filasTotal = kFilas)
{
    QStringList columnas;
    for (int c = 0; c < kColumnas; ++c)
        columnas << QStringLiteral("Col%1").arg(c);
    QVector<QVector<db::Value>> filas;
    filas.reserve(filasTotal);
    for (int r = 0; r < filasTotal; ++r) {
        QVector<db::Value> fila;
        fila.reserve(kColumnas);
        for (int c = 0; c < kColumnas; ++c) {
            if (c % 3 == 0)
                fila << db::Value(qint64(r) * kColumnas + c);
            else if (c % 3 == 1)
                fila << db::Value(QStringLiteral("Texto %1-%2").arg(r).arg(c));
            else
                fila << db::Value(r * 0.25 + c);
        }
        filas << std::move(fila);
    }
    return db::Answer(columnas, std::move(filas));
}

// A grid as a window shows it: on screen, with room for a page of rows.
std::unique_ptr<FlexGrid> grillaVisible()
{
    auto g = std::make_unique<FlexGrid>();
    g->resize(900, 600);
    g->show();
    QApplication::processEvents();
    return g;
}

// Bytes the heap holds right now, mapped blocks included.
qint64 enUso()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Peak resident set since the last reset, and the reset itself (Linux).
qint64 kbDeStatus(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void BM_Grid_Construir_Respuesta(benchmark::State& state)
{
    for (auto _ : state) {
        db::Answer a = construirRespuesta();
        benchmark::DoNotOptimize(a.rowCount());
    }
}

// Filling a grid on screen that held nothing. The first paint that follows is left out: it draws one
// page of rows whatever the answer's size (see BM_Grid_Llenar_y_Pintar).
void BM_Grid_Llenar_Nueva(benchmark::State& state)
{
    const db::Answer a = construirRespuesta();
    for (auto _ : state) {
        state.PauseTiming();
        auto g = grillaVisible();
        state.ResumeTiming();
        g->FillFromAnswer(a);
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        QApplication::processEvents();
        g.reset();
        state.ResumeTiming();
    }
}

// Filling again a grid on screen that holds 100,000 rows.
void BM_Grid_Rellenar(benchmark::State& state)
{
    const db::Answer a = construirRespuesta();
    auto g = grillaVisible();
    g->FillFromAnswer(a);
    QApplication::processEvents();
    for (auto _ : state) {
        g->FillFromAnswer(a);
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Re-fill and the paint of the page shown, for answers of 100 and 100,000 rows: the same time.
void BM_Grid_Llenar_y_Pintar(benchmark::State& state)
{
    const db::Answer a = construirRespuesta(int(state.range(0)));
    auto g = grillaVisible();
    for (auto _ : state) {
        g->FillFromAnswer(a);
        QApplication::processEvents();
    }
}

// Sorting 100,000 rows by a number column (arg 1) or a text column (arg 0), order flipping each time.
void BM_Grid_Ordenar(benchmark::State& state)
{
    const db::Answer a = construirRespuesta();
    FlexGrid g;
    g.FillFromAnswer(a);
    const int col = g.FixedCols() + (state.range(0) ? 0 : 1);
    g.setColNumeric(col, state.range(0) != 0);
    bool asc = false;
    for (auto _ : state) {
        g.Sort(col, asc ? Qt::AscendingOrder : Qt::DescendingOrder);
        asc = !asc;
    }
}

// Sizing every column of a grid of 100, 100,000 rows to its contents, hidden grid.
void BM_Grid_AutoSize(benchmark::State& state)
{
    const db::Answer a = construirRespuesta(int(state.range(0)));
    FlexGrid g;
    g.FillFromAnswer(a);
    for (auto _ : state)
        g.AutoSize(0);
}

// Heap held by the answer, and what a grid showing it adds on top (the grid shares the answer).
void BM_Grid_Memoria(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 antes = enUso();
        db::Answer a = construirRespuesta();
        const qint64 respuesta = enUso() - antes;
        const qint64 sinGrilla = enUso();
        auto g = grillaVisible();
        g->FillFromAnswer(a);
        QApplication::processEvents();
        const qint64 extra = enUso() - sinGrilla;
        state.counters["respuesta_bytes"] = double(respuesta);
        state.counters["grilla_extra_bytes"] = double(extra);
        state.counters["razon"] = double(respuesta + extra) / double(respuesta);
    }
}

// 1,000,000 x 10: peak resident memory building the answer, and what filling a grid adds to it.
void BM_Grid_Memoria_Millon(benchmark::State& state)
{
    for (auto _ : state) {
        reiniciarPico();
        const qint64 base = kbDeStatus("VmRSS:");
        const qint64 antes = enUso();
        db::Answer a = construirRespuesta(10 * kFilas);
        const qint64 respuesta = enUso() - antes;
        const qint64 picoRespuesta = kbDeStatus("VmHWM:") - base;

        reiniciarPico();
        const qint64 baseGrilla = kbDeStatus("VmRSS:");
        const qint64 sinGrilla = enUso();
        auto g = grillaVisible();
        g->FillFromAnswer(a);
        QApplication::processEvents();
        const qint64 extra = enUso() - sinGrilla;
        const qint64 picoGrilla = kbDeStatus("VmHWM:") - baseGrilla;

        state.counters["respuesta_MB"] = double(respuesta) / 1e6;
        state.counters["respuesta_pico_MB"] = double(picoRespuesta) * 1024 / 1e6;
        state.counters["grilla_extra_MB"] = double(extra) / 1e6;
        state.counters["grilla_pico_extra_MB"] = double(picoGrilla) * 1024 / 1e6;
    }
}

} // namespace

BENCHMARK(BM_Grid_Construir_Respuesta)->Unit(benchmark::kMillisecond);
// Few iterations: what is left out of the timing (making, painting a grid) costs far more than the fill.
BENCHMARK(BM_Grid_Llenar_Nueva)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_Grid_Rellenar)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_Grid_Llenar_y_Pintar)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(kFilas);
BENCHMARK(BM_Grid_Ordenar)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_Grid_AutoSize)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Arg(kFilas);
BENCHMARK(BM_Grid_Memoria)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Grid_Memoria_Millon)->Unit(benchmark::kMillisecond)->Iterations(1);

// The grid needs a QApplication; benchmarks run on the offscreen platform.
int main(int argc, char** argv)
{
    fijarZonaHoraria();
    plataformaFueraDePantalla();
    QApplication app(argc, argv);
    return correrBenchmarks(argc, argv);
}
