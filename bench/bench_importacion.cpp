// A requisition import and a master plan template load of 100,000 rows through their windows' own loops:
// the workbook read cell by cell, each row's figures checked and sent through the client layer (Ejecutar on
// the company connection, a stand-in file) in batches with their commits. The goal is absolute (seconds),
// there is no peer: the row-per-commit imports they replace took about 15 minutes.
#include "db/Answer.h"
#include "db/Conexion.h"
#include "planning/EnvioPorLotes.h"
#include "planning/Importaciones.h"
#include "platform/XlsxLector.h"
#include "platform/core/ZonaHoraria.h"
#include "server/StandIn.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <xlsxwriter.h>

namespace {

constexpr int kFilas = 100000;

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

// Rows 2 to 100,000 with seeded presentations and quantities; row 100,001 is not read.
const QString& libro()
{
    static const QString ruta = [] {
        const QString r = QDir(carpeta().path()).filePath(QStringLiteral("req.xlsx"));
        lxw_workbook* wb = workbook_new(r.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, "IdPresentacion", nullptr);
        worksheet_write_string(ws, 0, 1, "Cantidad", nullptr);
        for (int f = 1; f <= kFilas; ++f) {
            worksheet_write_number(ws, f, 0, 301 + f % 9, nullptr);
            worksheet_write_number(ws, f, 1, 1 + f % 50, nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            throw std::runtime_error("workbook_close failed");
        return r;
    }();
    return ruta;
}

const QString& baseDatos()
{
    static const QString path = [] {
        const QString p = QDir(carpeta().path()).filePath(QStringLiteral("Importacion.db"));
        standin::crearBaseDatos(p, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
        return p;
    }();
    return path;
}

// The lines window's own loop, on requisition 1 of the seeded database.
int importarRequisicion()
{
    const HojaXlsx hoja = HojaXlsx::abrir(libro());
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    int fila = 0;
    ImportarLineasReq(hoja, 1, QStringLiteral("admin"), lote, fila);
    return lote.guardadas();
}

// The plan window's own loop, on master plan 1 (no orders yet); column C, the notes, is empty.
int importarPlantilla()
{
    const HojaXlsx hoja = HojaXlsx::abrir(libro());
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    ImportarLineasPlan(hoja, 1, lote);
    return lote.guardadas();
}

void importacion(benchmark::State& state, const char* vaciar, int (*importar)())
{
    libro();
    gConexion = db::cadenaConexion(QStringLiteral("file:") + baseDatos());
    for (auto _ : state) {
        state.PauseTiming();
        standin::Servidor(baseDatos()).query(QString::fromLatin1(vaciar));
        state.ResumeTiming();
        if (importar() != 99999)
            state.SkipWithError("rows stored");
    }
    db::vaciarPool();
}

void BM_ImportarRequisicion100000Filas(benchmark::State& state)
{
    importacion(state, "DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion=1", importarRequisicion);
}
BENCHMARK(BM_ImportarRequisicion100000Filas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_ImportarPlantillaPlan100000Filas(benchmark::State& state)
{
    importacion(state, "DELETE FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=1", importarPlantilla);
}
BENCHMARK(BM_ImportarPlantillaPlan100000Filas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    fijarZonaHoraria();
    // The import repaints between batches: an event loop must exist.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
