// A 500-page formula printout (generated rows) laid out and written to PDF by the report engine, against
// writing the same texts with a bare QPainter on a QPdfWriter: the engine's own cost over Qt's PDF output.
#include "formulas/arCat_Formulas.h"
#include "platform/reportes/Documento.h"
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace reportes;

namespace {

// 50 formulas of 290 components: ten pages each (nine full pages, then 20 rows and the sum).
db::Answer filas()
{
    db::Answer a({"IdxFormula", "Tipo", "Producto", "Version", "Fecha", "Codigo", "Articulo", "Proveedor", "Porcentaje",
                  "Usuario", "REPORTDATE"});
    const QDateTime fecha(QDate(2025, 3, 5), QTime(10, 30));
    for (int f = 1; f <= 50; ++f)
        for (int k = 1; k <= 290; ++k)
            a.appendRow({f, "FORMULACION", QString("PRODUCTO %1").arg(f), "VERSION ORIGINAL", fecha,
                         QString("MP-%1").arg(k, 4, 10, QChar('0')), QString("INGREDIENTE NUMERO %1").arg(k),
                         k % 3 ? QString() : QString("PROVEEDOR %1, S.A.").arg(k % 7), 1.0 / 290, "admin", fecha});
    return a;
}

QString& ruta()
{
    static QTemporaryDir dir;
    static QString r = QDir(dir.path()).filePath("reporte.pdf");
    return r;
}

void BM_ReportePdf500Paginas(benchmark::State& state)
{
    arCat_Formulas r;
    r.NomCorp->texto = "PLANTA DEMOSTRACION, S.A.";
    r.lUsuario->texto = "admin";
    r.setDatos(filas());
    for (auto _ : state) {
        const auto doc = r.ejecutar();
        if (doc->paginas() != 500 || !doc->exportarPdf(ruta()))
            state.SkipWithError("the report did not make 500 pages");
    }
}

void BM_QPainterPdf500Paginas(benchmark::State& state)
{
    arCat_Formulas r;
    r.NomCorp->texto = "PLANTA DEMOSTRACION, S.A.";
    r.lUsuario->texto = "admin";
    r.setDatos(filas());
    const Grabacion g = r.ejecutar()->grabar();
    const QPageLayout pagina = r.disposicion();
    for (auto _ : state) {
        QPdfWriter w(ruta());
        w.setResolution(1200);
        w.setPageLayout(pagina);
        QPainter p(&w);
        const double escala = 1200.0 / kTwipsPorPulgada;
        const QPointF origen = -QPointF(w.pageLayout().paintRectPixels(1200).topLeft());
        int actual = 1;
        for (const TextoDibujado& t : g.textos) {
            if (t.pagina != actual) {
                w.newPage();
                actual = t.pagina;
            }
            QFont f(familiaInstalada(t.fuente.familia));
            f.setPointSizeF(t.fuente.puntos);
            f.setBold(t.fuente.negrita);
            p.setFont(QFont(f, &w));
            p.setPen(t.color);
            const QRectF caja(origen.x() + t.caja.x() * escala, origen.y() + t.caja.y() * escala, t.caja.width() * escala,
                              t.caja.height() * escala);
            p.drawText(caja, Qt::AlignTop | (t.alineacion == Alineacion::Derecha ? Qt::AlignRight
                                             : t.alineacion == Alineacion::Centro ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft),
                       t.texto);
        }
    }
}

BENCHMARK(BM_ReportePdf500Paginas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_QPainterPdf500Paginas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

// Fonts and PDF output need a QGuiApplication; benchmarks run on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
