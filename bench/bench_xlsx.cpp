// Reading the first sheet of an .xlsx of 100,000 rows x 3 columns, as the spreadsheet imports do, beside
// libxlsxwriter writing that workbook. With --xlsx_libro=PATH the workbook read is written to PATH and kept,
// so a peer reader can be timed on the same file.
#include "platform/XlsxLector.h"
#include "platform/core/ZonaHoraria.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <stdexcept>
#include <xlsxwriter.h>

namespace {

constexpr int kFilas = 100000;
QString gRutaPedida;

QTemporaryDir& temporal()
{
    static QTemporaryDir dir;
    return dir;
}

void escribir(const QString& ruta)
{
    lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
    if (!wb)
        throw std::runtime_error("workbook_new failed");
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 0; r < kFilas; ++r) {
        worksheet_write_number(ws, r, 0, 100 + r, nullptr);
        worksheet_write_number(ws, r, 1, 12.5 + r % 100, nullptr);
        worksheet_write_number(ws, r, 2, 1 + r % 2, nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("workbook_close failed");
}

const QString& libro()
{
    static QString ruta;
    if (ruta.isEmpty()) {
        ruta = gRutaPedida.isEmpty() ? QDir(temporal().path()).filePath("costos.xlsx") : gRutaPedida;
        escribir(ruta);
    }
    return ruta;
}

void BM_LeerXlsx100000x3(benchmark::State& state)
{
    const QString& ruta = libro();
    for (auto _ : state) {
        const HojaXlsx hoja = HojaXlsx::abrir(ruta);
        double suma = 0;
        for (int fila = 1; fila <= kFilas; ++fila)
            suma += hoja.celda(fila, 1).toDouble() + hoja.celda(fila, 2).toDouble() + hoja.celda(fila, 3).toDouble();
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_LeerXlsx100000x3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

// The peer: libxlsxwriter writing the same workbook.
void BM_EscribirXlsx100000x3(benchmark::State& state)
{
    const QString ruta = QDir(temporal().path()).filePath("escrito.xlsx");
    for (auto _ : state)
        escribir(ruta);
}
BENCHMARK(BM_EscribirXlsx100000x3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

} // namespace

int main(int argc, char** argv)
{
    fijarZonaHoraria();
    const char* opcion = "--xlsx_libro=";
    int n = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], opcion, std::strlen(opcion)) == 0)
            gRutaPedida = QString::fromLocal8Bit(argv[i] + std::strlen(opcion));
        else
            argv[n++] = argv[i];
    }
    argc = n;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    libro(); // written once, before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
