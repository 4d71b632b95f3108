// What the login and the menu send, run alone on the database named by QX_BENCH_BD (the peer of the
// user-felt login row): the user and password check, the company data, the published version and its
// registration, and the menu's groups, through the client's own functions with no window shown.
#include "db/Conexion.h"
#include "platform/core/ZonaHoraria.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include "shell/Login.h"
#include <QApplication>
#include "CorrerBenchmarks.h"
#include <benchmark/benchmark.h>

namespace {

void BM_LoginSentencias(benchmark::State& state)
{
    gConexion = db::cadenaConexion(QStringLiteral("file:") + qEnvironmentVariable("QX_BENCH_BD"));
    gModulo = QStringLiteral("QX");
    for (auto _ : state) {
        const db::Answer r = ValidarUsuario(QStringLiteral("admin"), QStringLiteral("admin"), gModulo, QStringLiteral("S"), 10);
        if (r.isEmpty()) {
            state.SkipWithError("login refused");
            break;
        }
        gIdUsuario = QStringLiteral("admin");
        CargarDatosSistema();
        benchmark::DoNotOptimize(
            Ejecutar(db::NamedQuery{QStringLiteral("QXVER"), QStringLiteral("SELECT QXVER FROM SYSDATA"), {}, {}}));
        VerificarVersion(gModulo, QStringLiteral("1.0.0.475"));
        db::ServerCall menu(QStringLiteral("zubGetMenu"));
        menu.opcion(QStringLiteral("A")).text(QStringLiteral("IdModulo"), QStringLiteral("QX"));
        benchmark::DoNotOptimize(Ejecutar(menu));
    }
    db::vaciarPool();
}
// Repetitions: --benchmark_repetitions (the user-felt rows ask for one per process, interleaved with the program).
BENCHMARK(BM_LoginSentencias)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    fijarZonaHoraria();
    plataformaFueraDePantalla();
    QApplication app(argc, argv);
    return correrBenchmarks(argc, argv);
}
