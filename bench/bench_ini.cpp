// Start-up reading of the company connections: the whole file once, then one lookup per value, so a
// huge CONEXIONES count costs lookups, not file reads.
#include "platform/core/IniFile.h"
#include "shell/Arranque.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString archivo(const QTemporaryDir& dir, int secciones, const char* cuenta)
{
    const QString f = dir.filePath(QStringLiteral("mAvo.ini"));
    ini::Contenido c(f);
    c.escribir(QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QString::fromLatin1(cuenta));
    for (int i = 1; i <= secciones; ++i) {
        const QString s = QStringLiteral("CONEXION%1").arg(i);
        for (const char* k : {"NOMBRE", "SERVER", "DATABASE", "WS1", "WS2", "WEBSERVICE"})
            c.escribir(s, QString::fromLatin1(k), QStringLiteral("valor %1").arg(i));
    }
    c.guardar();
    return f;
}

void BM_LeerConexiones(benchmark::State& st)
{
    QTemporaryDir dir;
    const QString f = archivo(dir, int(st.range(0)), st.range(1) ? "32767" : "0");
    for (auto _ : st)
        benchmark::DoNotOptimize(leerConexiones(f));
}
// (sections in the file, huge count?)
BENCHMARK(BM_LeerConexiones)->Args({10, 0})->Args({10, 1})->Args({200, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
