// Exploding a requisition of 1,000 lines over the seeded formulas, statement by statement as the run window
// sends them (step 1: 02 and 1,000 x 03; step 2: Get 03; step 3: Get 04 and one 04 per classified line).
// The bench database adds 1,000 finished-product presentations linked to the seeded formulas F1 to F4
// (a quarter each, so F3/F4's shared ones classify as several formulas) with the packing of 301.
// Wall time is dominated by the commit of each call's transaction (about 2,000 commits and their disk
// syncs); CPU time is what the procedures themselves cost.
#include "db/StandInBackend.h"
#include "server/StandIn.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& baseDatos()
{
    static const QString path = [] {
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

void BM_Explosion1000Lineas(benchmark::State& state)
{
    db::StandInBackend backend(baseDatos());
    for (auto _ : state) {
        db::Answer pres = backend.call(
            llamada("zubSetProduccionExplosiones", "02").integer(QStringLiteral("IdExplosion"), 1));
        for (int i = 0; i < pres.rowCount(); ++i)
            backend.call(llamada("zubSetProduccionExplosiones", "03")
                             .integer(QStringLiteral("IdPresentacion"), pres.value(i, QStringLiteral("IdPresentacion")).toInt())
                             .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"))
                             .integer(QStringLiteral("IdExplosion"), 1)
                             .decimal(QStringLiteral("Cantidad"), pres.value(i, QStringLiteral("Cantidad")).toDouble())
                             .integer(QStringLiteral("TipoFormula"), 2));
        backend.call(llamada("zubGetProduccionExplosiones", "03").integer(QStringLiteral("IdExplosion"), 1));
        db::Answer a = backend.call(llamada("zubGetProduccionExplosiones", "04").integer(QStringLiteral("IdExplosion"), 1));
        for (int i = 0; i < a.rowCount(); ++i)
            backend.call(llamada("zubSetProduccionExplosiones", "04")
                             .integer(QStringLiteral("IdPresentacion"), a.value(i, QStringLiteral("IdPresentacion")).toInt())
                             .integer(QStringLiteral("IdExplosion"), 1)
                             .decimal(QStringLiteral("Cantidad"), a.value(i, QStringLiteral("Cantidad")).toDouble())
                             .integer(QStringLiteral("IdVersionFormula"),
                                      a.value(i, QStringLiteral("IdVersionFormula")).toInt()));
        if (pres.rowCount() != 1000 || a.rowCount() < 700)
            state.SkipWithError("unexpected explosion size");
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Explosion1000Lineas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
