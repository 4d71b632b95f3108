// Reading the first sheet of an .xlsx of 100,000 rows x 3 columns, as the spreadsheet imports do.
#include "platform/XlsxLector.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

const QString& libro()
{
    static QTemporaryDir dir;
    static QString ruta;
    if (ruta.isEmpty()) {
        ruta = QDir(dir.path()).filePath("costos.xlsx");
        lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < 100000; ++r) {
            worksheet_write_number(ws, r, 0, 100 + r, nullptr);
            worksheet_write_number(ws, r, 1, 12.5 + r % 100, nullptr);
            worksheet_write_number(ws, r, 2, 1 + r % 2, nullptr);
        }
        workbook_close(wb);
    }
    return ruta;
}

void BM_LeerXlsx100000x3(benchmark::State& state)
{
    const QString& ruta = libro();
    for (auto _ : state) {
        const HojaXlsx hoja = HojaXlsx::abrir(ruta);
        double suma = 0;
        for (int fila = 1; fila <= 100000; ++fila)
            suma += hoja.celda(fila, 1).toDouble() + hoja.celda(fila, 2).toDouble() + hoja.celda(fila, 3).toDouble();
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_LeerXlsx100000x3)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
