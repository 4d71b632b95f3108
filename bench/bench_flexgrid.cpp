// Filling a grid from an answer of 100,000 rows x 10 columns, against building that answer.
#include "db/Answer.h"
#include "platform/FlexGrid.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFilas = 100000;
constexpr int kColumnas = 10;

db::Answer construirRespuesta()
{
    QStringList columnas;
    for (int c = 0; c < kColumnas; ++c)
        columnas << QStringLiteral("Col%1").arg(c);
    QVector<QVector<db::Value>> filas;
    filas.reserve(kFilas);
    for (int r = 0; r < kFilas; ++r) {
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

void BM_ConstruirRespuesta(benchmark::State& state)
{
    for (auto _ : state) {
        db::Answer a = construirRespuesta();
        benchmark::DoNotOptimize(a.rowCount());
    }
}

void BM_LlenarGrid(benchmark::State& state)
{
    const db::Answer a = construirRespuesta();
    FlexGrid g;
    for (auto _ : state) {
        g.FillFromAnswer(a);
        benchmark::DoNotOptimize(g.Rows());
    }
}

} // namespace

BENCHMARK(BM_ConstruirRespuesta)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LlenarGrid)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The grid needs a QApplication; benchmarks run on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
