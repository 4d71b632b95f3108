// A requisition import of 100,000 rows, as the lines window runs it: the workbook read cell by cell, each
// row's quantity checked and sent through the client layer (Ejecutar on the company connection, a stand-in
// file) in batches with their commits. Its goal is absolute (seconds), there is no peer: the row-per-commit
// import it replaces took about 15 minutes.
#include "db/Answer.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "planning/EnvioPorLotes.h"
#include "platform/XlsxLector.h"
#include "platform/core/Numeros.h"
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

double numero(const HojaXlsx& hoja, int fila, int col, TipoNumero tipo)
{
    const QVariant v = hoja.celda(fila, col);
    const LecturaNumero l = v.typeId() == QMetaType::Double ? LeerNumero(v.toDouble(), tipo)
                            : v.isValid()                   ? LeerNumero(v.toString(), tipo)
                                                            : LeerNumero(QString(), tipo);
    if (!l.valido() || !l.completo)
        throw std::runtime_error("celda");
    return tipo == TipoNumero::Decimal ? l.valor : double(l.entero);
}

int importar()
{
    const HojaXlsx hoja = HojaXlsx::abrir(libro());
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    for (int fila = 2; fila <= 100000; ++fila) {
        lote.respirar();
        const qint64 presentacion = qint64(numero(hoja, fila, 1, TipoNumero::Entero32));
        const double cantidad = numero(hoja, fila, 2, TipoNumero::Decimal);
        if (presentacion == 0)
            break;
        if (!(cantidad > 0))
            continue;
        lote.abrir();
        db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
        c.opcion(QStringLiteral("02"))
            .integer(QStringLiteral("IdReqProduccion"), 1)
            .integer(QStringLiteral("IdPresentacion"), presentacion)
            .decimal(QStringLiteral("Cantidad"), cantidad)
            .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"));
        const db::Answer r = Ejecutar(c);
        if (!r.isEmpty() && r.hasColumn(QStringLiteral("Error")) && !r.value(0, QStringLiteral("Error")).str().isEmpty())
            throw std::runtime_error(r.value(0, QStringLiteral("Error")).str().toStdString());
        lote.aceptada();
    }
    lote.confirmar();
    return lote.guardadas();
}

void BM_ImportarRequisicion100000Filas(benchmark::State& state)
{
    libro();
    gConexion = db::cadenaConexion(QStringLiteral("file:") + baseDatos());
    for (auto _ : state) {
        state.PauseTiming();
        standin::Servidor(baseDatos()).query(QStringLiteral("DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion=1"));
        state.ResumeTiming();
        if (importar() != 99999)
            state.SkipWithError("rows stored");
    }
    db::vaciarPool();
}
BENCHMARK(BM_ImportarRequisicion100000Filas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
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
