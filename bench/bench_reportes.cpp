// A 500-page formula printout (generated rows) laid out and written to PDF by the report engine, against
// drawing the same pages (texts, lines and frames) with a bare QPainter on a QPdfWriter: the engine's own
// cost over Qt's PDF output.
#include "formulas/arCat_Formulas.h"
#include "platform/core/ZonaHoraria.h"
#include "platform/reportes/Documento.h"
#include <algorithm>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include "CorrerBenchmarks.h"
#include <benchmark/benchmark.h>

using namespace reportes;

namespace {

// 50 formulas of 290 components: ten pages each (nine full pages, then 20 rows and the sum).
db::Answer filas()
{
    // Eleven columns per row, 50 × 290 = 14,500 rows in all; the same fixed date fills both Fecha
    // and REPORTDATE, so every run lays out identical pages.
    db::Answer a({"IdxFormula", "Tipo", "Producto", "Version", "Fecha", "Codigo", "Articulo", "Proveedor", "Porcentaje",
                  "Usuario", "REPORTDATE"});
    const QDateTime fecha(QDate(2025, 3, 5), QTime(10, 30));
    // Porcentaje is 1/290 for each component, so a formula's 290 percentages sum to one; only
    // components with k divisible by 3 get a supplier, and the rest carry an empty text.
    for (int f = 1; f <= 50; ++f)
        for (int k = 1; k <= 290; ++k)
            a.appendRow({f, "FORMULACION", QString("PRODUCTO %1").arg(f), "VERSION ORIGINAL", fecha,
                         QString("MP-%1").arg(k, 4, 10, QChar('0')), QString("INGREDIENTE NUMERO %1").arg(k),
                         k % 3 ? QString() : QString("PROVEEDOR %1, S.A.").arg(k % 7), 1.0 / 290, "admin", fecha});
    return a;
}

// The directory is static, so every repetition of both benchmarks overwrites the same reporte.pdf,
// and the directory lives until the program exits.
QString& ruta()
{
    static QTemporaryDir dir;
    static QString r = QDir(dir.path()).filePath("reporte.pdf");
    return r;
}

// The timed loop covers both layout (ejecutar) and PDF export; 500 pages is 50 formulas × 10 pages
// each.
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
    // The same pages: every text as the engine laid it out, and its lines and frames.
    const auto doc = r.ejecutar();
    // The engine's own page layout goes to the writer, so the bare pages have the same size and
    // margins as the engine's.
    const QPageLayout pagina = r.disposicion();
    for (auto _ : state) {
        QPdfWriter w(ruta());
        w.setResolution(1200);
        w.setPageLayout(pagina);
        QPainter p(&w);
        // Converts engine twips to device pixels at the writer's 1200 dpi.
        const double escala = 1200.0 / kTwipsPorPulgada;
        // QPainter on a QPdfWriter draws relative to the printable area, so positions measured
        // from the page corner are shifted back by the paint rectangle's top-left.
        const QPointF origen = -QPointF(w.pageLayout().paintRectPixels(1200).topLeft());
        const auto punto = [&](QPoint t) { return QPointF(origen.x() + t.x() * escala, origen.y() + t.y() * escala); };
        const int total = doc->paginas();
        for (int n = 1; n <= total; ++n) {
            // The writer already holds one page when painting starts, so a new page is added only
            // before pages 2 and up.
            if (n > 1)
                w.newPage();
            for (const Operacion& op : doc->listaPaginas()[n - 1].operaciones) {
                const QRectF caja(punto(op.caja.topLeft()), QSizeF(op.caja.width() * escala, op.caja.height() * escala));
                if (op.tipo == Operacion::Tipo::Linea || op.tipo == Operacion::Tipo::Rectangulo) {
                    // Pen width is clamped to at least one device pixel, since a thin rule times
                    // escala can fall below one.
                    p.setPen(QPen(op.color, std::max(1.0, op.grosor * escala)));
                    if (op.tipo == Operacion::Tipo::Linea)
                        p.drawLine(punto(op.linea.p1()), punto(op.linea.p2()));
                    else
                        p.drawRect(caja);
                    continue;
                }
                // Operations other than texts, lines and frames are left out of the bare drawing.
                if (op.tipo != Operacion::Tipo::Texto)
                    continue;
                // Page-number and page-total fields are filled in here, at draw time, with the
                // current page n and the count from the engine's document.
                const QString texto = op.especial == Operacion::Especial::NumeroPagina   ? QString::number(n)
                                      : op.especial == Operacion::Especial::TotalPaginas ? QString::number(total)
                                                                                         : op.texto;
                if (texto.isEmpty())
                    continue;
                QFont f(familiaInstalada(op.fuente.familia));
                f.setPointSizeF(op.fuente.puntos);
                f.setBold(op.fuente.negrita);
                // Binding the font to the writer sizes its points for the 1200 dpi device rather
                // than the screen.
                p.setFont(QFont(f, &w));
                p.setPen(op.color);
                p.drawText(caja, Qt::AlignTop | (op.alineacion == Alineacion::Derecha ? Qt::AlignRight
                                                 : op.alineacion == Alineacion::Centro ? Qt::AlignHCenter
                                                                                        : Qt::AlignLeft),
                           texto);
            }
        }
    }
}

// Each repetition times a single full 500-page run, and there are 15 such samples.
BENCHMARK(BM_ReportePdf500Paginas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);
BENCHMARK(BM_QPainterPdf500Paginas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

} // namespace

// Fonts and PDF output need a QGuiApplication; benchmarks run on the offscreen platform.
int main(int argc, char** argv)
{
    fijarZonaHoraria();
    plataformaFueraDePantalla();
    QGuiApplication app(argc, argv);
    return correrBenchmarks(argc, argv);
}
