// A requisition import and a master plan template load of 100,000 rows through their windows' own loops:
// the workbook read cell by cell, each row's figures checked and sent through the client layer (Ejecutar on
// the company connection, a stand-in file) in batches with their commits. Every row names a presentation of
// its own, so the requisition keeps 100,000 lines and the lines window's reload after the import (measured
// with it) shows them all. Meanwhile another connection, as another copy of the program would, sends one
// short write every 20 ms and keeps the longest it waited. The goals are absolute (seconds), there is no
// peer: the row-per-commit imports they replace took about 15 minutes.
#include "db/Answer.h"
#include "db/Conexion.h"
#include "db/StandInBackend.h"
#include "planning/EnvioPorLotes.h"
#include "planning/frmMov_ReqData.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "planning/Importaciones.h"
#include "platform/XlsxLector.h"
#include "platform/core/ZonaHoraria.h"
#include "server/StandIn.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include "CorrerBenchmarks.h"
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>
#include <xlsxwriter.h>

namespace {

constexpr int kFilas = 100000;
constexpr int kPrimeraPresentacion = 100000; // row f names presentation kPrimeraPresentacion + f

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

// Rows 2 to 100,000; row 100,001 is not read. `distintas`: each row names a presentation of its own (the
// requisition), else the rows cycle over nine seeded presentations (the template).
QString escribirLibro(const QString& nombre, bool distintas)
{
    const QString r = QDir(carpeta().path()).filePath(nombre);
    lxw_workbook* wb = workbook_new(r.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "IdPresentacion", nullptr);
    worksheet_write_string(ws, 0, 1, "Cantidad", nullptr);
    for (int f = 1; f <= kFilas; ++f) {
        worksheet_write_number(ws, f, 0, distintas ? kPrimeraPresentacion + f : 301 + f % 9, nullptr);
        worksheet_write_number(ws, f, 1, 1 + f % 50, nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("workbook_close failed");
    return r;
}

const QString& libro()
{
    static const QString ruta = escribirLibro(QStringLiteral("req.xlsx"), true);
    return ruta;
}

const QString& libroPlantilla()
{
    static const QString ruta = escribirLibro(QStringLiteral("plantilla.xlsx"), false);
    return ruta;
}

// The seeded database in a folder of its own; `presentaciones`: with the workbooks' presentations, as finished
// products of the seeded articles (the plant's catalogue at scale, which every line's checks read beside).
QString crearBase(const QString& nombre, bool presentaciones)
{
    QDir(carpeta().path()).mkdir(nombre);
    const QString p = QDir(carpeta().path()).filePath(nombre + QStringLiteral("/Importacion.db"));
    standin::crearBaseDatos(p, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    if (presentaciones)
        standin::Servidor(p).query(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)"
            " SELECT %2 + i, 'PT-00' || (1 + i % 3), 4, 'PRESENTACION ' || i, 1, 1 FROM n")
                                       .arg(kFilas)
                                       .arg(kPrimeraPresentacion));
    return p;
}

const QString& baseRequisicion()
{
    static const QString p = crearBase(QStringLiteral("requisicion"), true);
    return p;
}

const QString& basePlantilla()
{
    static const QString p = crearBase(QStringLiteral("plantilla"), true);
    return p;
}

// The lines window's own loop, on requisition 1 of the seeded database, then the window's reload of the lines.
int importarRequisicion()
{
    const HojaXlsx hoja = HojaXlsx::abrir(libro());
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    int fila = 0;
    ImportarLineasReq(hoja, 1, QStringLiteral("admin"), lote, fila);
    auto* w = Formulario<frmMov_ReqData>();
    setTag(w, QStringLiteral("1"));
    w->GetDetalleReq();
    const int lineas = w->vsData->Rows() - w->vsData->FixedRows();
    return lote.guardadas() == lineas ? lineas : -lineas;
}

// The plan window's own loop, on master plan 1 (no orders yet); column C, the notes, is empty.
int importarPlantilla()
{
    const HojaXlsx hoja = HojaXlsx::abrir(libroPlantilla());
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    ImportarLineasPlan(hoja, 1, lote);
    return lote.guardadas();
}

// Another copy's short writes during the import: one parameter saved every 20 ms; the longest wait.
class OtraCopia {
public:
    explicit OtraCopia(const QString& base)
        : hilo_([this, base] {
              db::StandInBackend backend(base);
              const db::ServerCall c = db::ServerCall(QStringLiteral("zubSetParametros"))
                                           .opcion(QStringLiteral("A"))
                                           .text(QStringLiteral("Parametro"), QStringLiteral("BENCH"))
                                           .text(QStringLiteral("Valor"), QStringLiteral("1"));
              while (!parar_) {
                  const auto t0 = std::chrono::steady_clock::now();
                  try {
                      backend.call(c);
                  } catch (const std::exception&) {
                      ++fallidas_; // refused after waiting: the wait still counts
                  }
                  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                  if (ms > maxima_)
                      maxima_ = ms;
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    double terminar()
    {
        parar_ = true;
        hilo_.join();
        return maxima_;
    }
    int fallidas() const { return fallidas_; }

private:
    std::atomic<bool> parar_{false};
    std::atomic<double> maxima_{0};
    std::atomic<int> fallidas_{0};
    std::thread hilo_;
};

// `otraCopia`: with another connection's short writes meanwhile.
void importacion(benchmark::State& state, const QString& base, const char* vaciar, int (*importar)(), bool otraCopia)
{
    libro();
    libroPlantilla();
    gConexion = db::cadenaConexion(QStringLiteral("file:") + base);
    double espera = 0;
    int fallidas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Forms::descargarTodas();
        try {
            standin::Servidor(base).query(QString::fromLatin1(vaciar));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        std::optional<OtraCopia> otra;
        if (otraCopia)
            otra.emplace(base);
        state.ResumeTiming();
        int guardadas = -1;
        try {
            guardadas = importar();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            state.SkipWithError(e.what());
        }
        state.PauseTiming();
        if (otra) {
            espera = otra->terminar();
            fallidas = otra->fallidas();
        }
        state.ResumeTiming();
        if (guardadas != kFilas - 1)
            state.SkipWithError("rows stored");
    }
    // Of this repetition; the script takes the longest over all of them.
    if (otraCopia) {
        state.counters["espera_ms"] = espera;
        state.counters["escrituras_fallidas"] = fallidas;
    }
    Forms::descargarTodas();
    db::vaciarPool();
}

void BM_ImportarRequisicion100000Filas(benchmark::State& state)
{
    importacion(state, baseRequisicion(), "DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion=1", importarRequisicion, true);
}
BENCHMARK(BM_ImportarRequisicion100000Filas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

void BM_ImportarPlantillaPlan100000Filas(benchmark::State& state)
{
    importacion(state, basePlantilla(), "DELETE FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=1", importarPlantilla, false);
}
BENCHMARK(BM_ImportarPlantillaPlan100000Filas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

} // namespace

int main(int argc, char** argv)
{
    fijarZonaHoraria();
    // The import repaints between batches and the reload fills the lines window.
    plataformaFueraDePantalla();
    QApplication app(argc, argv);
    return correrBenchmarks(argc, argv);
}
