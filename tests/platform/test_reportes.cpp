/*
 * Tests for the report engine. Each test builds a layout in code (sections, groups, controls,
 * subreports), runs it with `ejecutar()`, and checks the record from `grabar()`: the texts each
 * control drew per page, their tops in twips, their colours and the page count. `Lista` and `Hoja`
 * are the shared layouts and `filasLista` feeds `Lista`. The fixture tests read rows through the
 * company connection or open the real print preview. Exported PDFs are checked with the `pdfinfo`,
 * `pdffonts` and `pdftotext` command-line tools.
 */
#include "QxTest.h"
#include "db/DbError.h"
#include "platform/reportes/Reporte.h"
#include "shell/Globales.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reportes;

namespace {

// The raw-material subreport of `Hoja` draws in this family, which is how the PDF test can expect
// the narrow Liberation font among the embedded ones.
Fuente narrow(double pt)
{
    Fuente f;
    f.familia = QStringLiteral("Arial Narrow");
    f.puntos = pt;
    return f;
}

// Top of the first text a control drew on a page, in twips from the paper's top.
int arriba(const Grabacion& g, const QString& control, int pagina)
{
    // Only the first matching text counts, so on a page with many rows of a control this is the
    // top of its first row.
    for (const TextoDibujado& t : g.textos)
        if (t.control == control && t.pagina == pagina)
            return t.caja.top();
    // Any real top is positive, so a control that drew nothing on that page makes the position
    // expectations fail visibly rather than match by chance.
    return -1;
}

// Gives up after 30 s, and also when the program cannot be started. The placeholder text it
// returns then makes the callers' `contains` checks fail with the reason in the message.
QString correr(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("(%1 did not run)").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A plain grouped list: page header with the group of the row as the page begins, a group per `Grupo`
// with its heading repeated on further pages and its sum, a grand total on a page of its own.
class Lista : public Reporte {
public:
    Lista()
    {
        // The tops checked in the tests rely on the 700s being the top and bottom margins: a page
        // of 15840 twips leaves 14440, and minus the 500 header and 400 footer, 13540 for the
        // body.
        setMargenes(720, 700, 720, 700);
        encabezadoPagina.alto = 500;
        encabezadoPagina.campo("fGrupoPagina", QRect(0, 0, 2000, 270), "Grupo");
        // The group's heading and footer are each 300 high. Page 1 then holds A's heading, 2 rows
        // and footer (1200), B's heading (300) and 40 rows of B (12000): 13500 of 13540. A 41st
        // row would not fit.
        Grupo& g = agregarGrupo("ghGrupo", "Grupo", 300, 300, "gfGrupo");
        g.repetirEncabezado = true;
        g.encabezado.etiqueta("lCol", QRect(0, 0, 2000, 270), "Valor");
        detalle.alto = 300;
        detalle.campo("fValor", QRect(0, 0, 2000, 270), "Valor", "0.00", {}, Alineacion::Derecha);
        Control& s = g.pie.campo("fSuma", QRect(0, 0, 2000, 270), "Valor", "0.00");
        s.resumen = Control::Resumen::SumaGrupo;
        s.grupo = "ghGrupo";
        pieReporte.alto = 300;
        // Forces the grand total onto a page of its own, which is why a report of a single row
        // still takes two pages.
        pieReporte.nuevaPaginaAntes = true;
        Control& t = pieReporte.campo("fTotal", QRect(0, 0, 2000, 270), "Valor", "#,##0.00");
        t.resumen = Control::Resumen::SumaReporte;
        piePagina.alto = 400;
        piePagina.numeroPagina("fPagina", QRect(0, 0, 500, 270));
        piePagina.totalPaginas("fPaginas", QRect(600, 0, 500, 270));
    }
};

// Two rows of A (sum 3), 60 of B at 0.5 (sum 30) and one of C. C's value is an integer, yet it is
// expected to format as "7.00" and to add into the 40.00 total.
db::Answer filasLista()
{
    db::Answer a({"Grupo", "Valor"});
    a.appendRow({"A", 1.0});
    a.appendRow({"A", 2.0});
    for (int i = 0; i < 60; ++i)
        a.appendRow({"B", 0.5});
    a.appendRow({"C", 7});
    return a;
}

// A landscape work sheet in the way of the order documents: two subreports side by side in the report
// header, two stacked material sheets in the detail, the second of which starts on a new page.
class Hoja : public Reporte {
public:
    explicit Hoja(int lotes) : lotes_(lotes)
    {
        // 600 is less than the three rows of `srDetalle` (3 × 270 = 810). The test expects the
        // header to grow to 810, so the detail below starts at 360 + 810.
        encabezadoReporte.alto = 600;
        encabezadoReporte.subreporte("srFirma", QRect(0, 0, 5760, 270));
        encabezadoReporte.subreporte("srDetalle", QRect(7000, 0, 7000, 270));
        detalle.alto = 720;
        detalle.subreporte("srMP", QRect(0, 0, 15120, 360));
        detalle.subreporte("srME", QRect(0, 360, 15120, 360));
        piePagina.alto = 300;
        piePagina.numeroPagina("fPagina", QRect(13000, 0, 500, 270));
        piePagina.totalPaginas("fPaginas", QRect(14000, 0, 500, 270));
    }

protected:
    // The margins, landscape page and subreports set here appear in every run's output and in
    // `papelTwips()` after `ejecutar()`, so the run calls this hook before laying anything out.
    void alIniciar() override
    {
        setMargenes(360, 360, 360, 360);
        orientacion = QPageLayout::Landscape;

        auto firma = std::make_shared<Reporte>();
        firma->detalle.alto = 300;
        firma->detalle.etiqueta("lblAutorizado", QRect(90, 0, 5580, 270), "Autorizado por AC");
        // A subreport is attached by looking up its placeholder control by name, and the
        // placeholder's rectangle decides where it draws.
        control("srFirma")->subreporte = firma;

        auto det = std::make_shared<Reporte>();
        db::Answer d({"Presentacion"});
        for (const char* p : {"BOLSA 1 KG", "BOLSA 500 G", "CAJA 12 X 1 KG"})
            d.appendRow({p});
        det->setDatos(d);
        det->detalle.alto = 270;
        det->detalle.campo("fPresentacion", QRect(0, 0, 3000, 270), "Presentacion");
        control("srDetalle")->subreporte = det;

        auto mp = std::make_shared<Reporte>();
        mp->encabezadoReporte.alto = 300;
        mp->encabezadoReporte.etiqueta("lMateriales", QRect(90, 0, 5000, 270), "MATERIA PRIMA");
        db::Answer m({"Lote"});
        // `lotes_` decides how far the raw-material sheet runs. With 50 lots, page 1 holds 37 of
        // them: 11220 usable twips, minus 810 of report header, 300 of sheet heading and 37 × 270
        // = 9990, leaves 120. The other 13 go on page 2.
        for (int i = 1; i <= lotes_; ++i)
            m.appendRow({QString("L%1").arg(i)});
        mp->setDatos(m);
        mp->detalle.alto = 270;
        mp->detalle.campo("fMP", QRect(0, 0, 2000, 270), "Lote", {}, narrow(8.5));
        control("srMP")->subreporte = mp;

        auto me = std::make_shared<Reporte>();
        me->encabezadoReporte.alto = 300;
        // Makes the packing sheet start on a new page even when the raw-material sheet above it is
        // short, as the test with `Hoja corta(2)` expects.
        me->encabezadoReporte.nuevaPaginaAntes = true;
        me->encabezadoReporte.etiqueta("lEmpaque", QRect(90, 0, 5000, 270), "MATERIAL DE EMPAQUE");
        me->setDatos(db::Answer({"Lote"}, {{"E1"}}));
        me->detalle.alto = 270;
        me->detalle.campo("fME", QRect(0, 0, 2000, 270), "Lote");
        control("srME")->subreporte = me;
    }

private:
    int lotes_;
};

} // namespace

TEST(Reportes, GroupsSumRepeatTheirHeadingAndPagesAreNumberedOverTheWholeReport)
{
    Lista r;
    r.setDatos(filasLista());
    // The record holds every text drawn, with its control, page, box and colour; `delControl`
    // filters it by control and, optionally, by page.
    const Grabacion g = r.ejecutar()->grabar();
    ASSERT_EQ(g.paginas, 3);
    EXPECT_EQ(g.delControl("fSuma"), QStringList({"3.00", "30.00", "7.00"}));
    EXPECT_EQ(g.delControl("fTotal", 3), QStringList{"40.00"}) << "the grand total starts a page of its own";
    EXPECT_EQ(g.delControl("fGrupoPagina"), QStringList({"A", "B", "C"})) << "the row printing as each page begins";
    EXPECT_EQ(g.delControl("fPagina"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(g.delControl("fPaginas"), QStringList({"3", "3", "3"}));

    // Page 1 holds A and 40 rows of B (the limit is the page footer); B goes on under its heading again.
    EXPECT_EQ(g.delControl("fValor", 1).size(), 42);
    EXPECT_EQ(g.delControl("fValor", 2).size(), 21);
    EXPECT_EQ(g.delControl("lCol", 1).size(), 2);
    EXPECT_EQ(g.delControl("lCol", 2).size(), 2) << "B's heading repeated, then C's";
    EXPECT_TRUE(g.delControl("lCol", 3).isEmpty()) << "no group is open at the grand total";
    // On page 2, B's repeated heading sits right under the top margin (700) and the page header
    // (500); its first row follows 300 below.
    EXPECT_EQ(arriba(g, "lCol", 2), 700 + 500);
    EXPECT_EQ(arriba(g, "fValor", 2), 700 + 500 + 300);
    EXPECT_EQ(arriba(g, "fPagina", 1), 15840 - 700 - 400);

    // The same layout runs again with other rows: sums and pages start afresh.
    r.setDatos(db::Answer({"Grupo", "Valor"}, {{"X", 1.25}}));
    const Grabacion otra = r.ejecutar()->grabar();
    EXPECT_EQ(otra.paginas, 2);
    EXPECT_EQ(otra.delControl("fSuma"), QStringList{"1.25"});
    EXPECT_EQ(otra.delControl("fPaginas"), QStringList({"2", "2"}));
}

TEST(Reportes, FormatHooksHideRepeatedColumnsRecolourZerosAndRecaption)
{
    Reporte r;
    db::Answer a({"Articulo", "Lote", "Cantidad"});
    a.appendRow({"AZUCAR", "L1", 5.0});
    a.appendRow({"AZUCAR", "L2", 0.0});
    a.appendRow({"AZUCAR", "L3", 2.0});
    a.appendRow({"", "L4", 1.0});
    a.appendRow({"ACIDO", "L5", 1.0});
    r.setDatos(a);
    r.encabezadoReporte.alto = 300;
    Control* titulo = &r.encabezadoReporte.etiqueta("lMateriales", QRect(0, 0, 6000, 270), "MATERIA PRIMA");
    r.detalle.alto = 270;
    Control* art = &r.detalle.campo("fArticulo", QRect(0, 0, 2000, 270), "Articulo");
    r.detalle.campo("fLote", QRect(2000, 0, 1000, 270), "Lote");
    Control* cant = &r.detalle.campo("fCantidad", QRect(3000, 0, 1000, 270), "Cantidad", "#,##0.0000");
    QString ultimo;
    // Called for each detail row before it is drawn, so changes to the controls apply to that row
    // only. The empty article of the fourth row differs from "AZUCAR", so it is shown and recorded
    // as an empty text.
    r.detalle.alFormatear = [&](Seccion&, const Fila& f) {
        const QString articulo = f.valor("Articulo").str();
        art->visible = articulo != ultimo;
        if (art->visible)
            ultimo = articulo;
        cant->color = f.valor("Cantidad").toDouble() == 0 ? QColor(Qt::white) : QColor(Qt::black);
    };
    // The lookup by name returns the same control as `titulo`, which is why its text changes too.
    r.control("lMateriales")->texto = "FORMULA UNITAREA E INDUSTRIAL";

    const Grabacion g = r.ejecutar()->grabar();
    EXPECT_EQ(g.delControl("lMateriales"), QStringList{"FORMULA UNITAREA E INDUSTRIAL"});
    EXPECT_EQ(g.delControl("fArticulo"), QStringList({"AZUCAR", "", "ACIDO"})) << "shown where the article changes";
    EXPECT_EQ(g.delControl("fLote"), QStringList({"L1", "L2", "L3", "L4", "L5"}));
    QList<QColor> colores;
    for (const TextoDibujado& t : g.textos)
        if (t.control == "fCantidad")
            colores << t.color;
    EXPECT_EQ(colores, QList<QColor>({Qt::black, Qt::white, Qt::black, Qt::black, Qt::black}));
    EXPECT_EQ(g.delControl("fCantidad"), QStringList({"5.0000", "0.0000", "2.0000", "1.0000", "1.0000"}));
    // The default top margin is 1440 and the report header 300, so the first row starts at 1740.
    EXPECT_EQ(arriba(g, "fLote", 1), 1440 + 300) << "a hidden field keeps its row's height";
    EXPECT_EQ(titulo->texto, "FORMULA UNITAREA E INDUSTRIAL");
}

TEST(Reportes, SubreportsFlowOverPagesPushTheOnesBelowAndKeepTheirPageBreaks)
{
    Hoja r(50);
    // `papelTwips` is read after the run because the page size and orientation are set in
    // `alIniciar`. 15840 × 12240 is letter turned landscape.
    const auto doc = r.ejecutar();
    EXPECT_EQ(r.papelTwips(), QSize(15840, 12240));
    const Grabacion g = doc->grabar();
    ASSERT_EQ(g.paginas, 3);
    EXPECT_EQ(g.delControl("lblAutorizado", 1), QStringList{"Autorizado por AC"});
    EXPECT_EQ(g.delControl("fPresentacion", 1), QStringList({"BOLSA 1 KG", "BOLSA 500 G", "CAJA 12 X 1 KG"}));
    // Both header subreports start at the header's top, 360, each at its own x.
    EXPECT_EQ(arriba(g, "fPresentacion", 1), 360);
    EXPECT_EQ(arriba(g, "lblAutorizado", 1), 360) << "side by side, both at their own places";

    // The raw-material sheet starts below the report header (grown to the detail's 3 rows), fills the page
    // down to the footer and runs on; the packing sheet starts on a page of its own.
    EXPECT_EQ(arriba(g, "lMateriales", 1), 360 + 810);
    EXPECT_EQ(g.delControl("fMP", 1).size(), 37);
    EXPECT_EQ(g.delControl("fMP", 2).size(), 13);
    EXPECT_EQ(arriba(g, "fMP", 2), 360);
    EXPECT_EQ(g.delControl("lEmpaque", 3), QStringList{"MATERIAL DE EMPAQUE"});
    EXPECT_EQ(arriba(g, "lEmpaque", 3), 360);
    EXPECT_EQ(g.delControl("fPagina"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(g.delControl("fPaginas"), QStringList({"3", "3", "3"}));

    // A short raw-material sheet: the packing sheet still begins on a new page, pushed below it.
    Hoja corta(2);
    const Grabacion c = corta.ejecutar()->grabar();
    ASSERT_EQ(c.paginas, 2);
    EXPECT_EQ(c.delControl("fMP", 1), QStringList({"L1", "L2"}));
    EXPECT_EQ(c.delControl("lEmpaque", 2), QStringList{"MATERIAL DE EMPAQUE"});
}

TEST(Reportes, LayoutsWithoutDataPrintTheirDetailOnceAndAWrappingFieldGrowsItsSection)
{
    // With no data source set, the detail prints once. With a source that gives no rows, it prints
    // nothing, but the report footer still gets a page.
    Reporte r;
    r.detalle.alto = 300;
    Control& obs = r.detalle.etiqueta("lObservaciones", QRect(0, 0, 1500, 270),
                                      "UNA OBSERVACION LARGA QUE NO CABE EN UNA SOLA LINEA DE ESTE CAMPO ANGOSTO");
    // A growing control pushes what follows, so the footer lands below the three or more lines the
    // wrapped text needs.
    obs.crece = true;
    r.pieReporte.alto = 300;
    r.pieReporte.etiqueta("lFin", QRect(0, 0, 1500, 270), "FIN");
    const Grabacion g = r.ejecutar()->grabar();
    ASSERT_EQ(g.paginas, 1);
    EXPECT_EQ(g.delControl("lObservaciones").size(), 1);
    EXPECT_GT(arriba(g, "lFin", 1), 1440 + 3 * 270) << "the text wraps to several lines";

    // A data source that answers no rows prints no detail, but still a page.
    r.setDatos(db::Answer({"X"}));
    const Grabacion vacio = r.ejecutar()->grabar();
    EXPECT_EQ(vacio.paginas, 1);
    EXPECT_TRUE(vacio.delControl("lObservaciones").isEmpty());
    EXPECT_EQ(vacio.delControl("lFin"), QStringList{"FIN"});
}

TEST(Reportes, AOneLineTextLongerThanItsBoxEndsWithAnEllipsis)
{
    const QString razon = "SABORES Y AROMAS INTERNACIONALES DE CENTROAMERICA, SOCIEDAD ANONIMA";
    struct Caso {
        const char* que;
        QString texto;
        int ancho;
        bool multilinea;
        Alineacion alineacion;
        bool cortado;
    };
    // Each case runs with a fixed label and a data-bound field of the same box, text and
    // alignment. A cut text must end with the ellipsis character (U+2026), keep at least one
    // character before it, and be a prefix of the full text.
    const Caso casos[] = {
        {"fits", "SABORES Y AROMAS", 4000, false, Alineacion::Izquierda, false},
        {"longer than its box", razon, 4000, false, Alineacion::Izquierda, true},
        {"centred", razon, 4000, false, Alineacion::Centro, true},
        {"a figure aligned right", "1,234,567,890.0000", 600, false, Alineacion::Derecha, true},
        {"characters beyond Latin-1 that fit", QString::fromUtf8("COSTO € 12 — OK"), 4000, false,
         Alineacion::Izquierda, false},
        {"characters beyond Latin-1 that do not", QString::fromUtf8("COSTO EN € ") + razon, 4000, false,
         Alineacion::Izquierda, true},
        {"a box that wraps keeps the whole text", razon, 4000, true, Alineacion::Izquierda, false},
        {"just the width of its text", "MMMMMMMMMM", 10 * 167 + 5, false, Alineacion::Izquierda, false},
        {"a little narrower than its text", "MMMMMMMMMM", 10 * 167 - 40, false, Alineacion::Izquierda, true},
    };
    for (const Caso& c : casos) {
        Reporte r;
        r.detalle.alto = 300;
        Control& e = r.detalle.etiqueta("lTexto", QRect(0, 0, c.ancho, 270), c.texto, Fuente{}, c.alineacion);
        e.multilinea = c.multilinea;
        r.detalle.campo("fTexto", QRect(0, 0, c.ancho, 270), "T", {}, Fuente{}, c.alineacion).texto = c.texto;
        r.setDatos(db::Answer({"T"}, {{c.texto}}));
        r.detalle.control("fTexto")->multilinea = c.multilinea;
        const Grabacion g = r.ejecutar()->grabar();
        for (const char* control : {"lTexto", "fTexto"}) {
            const QStringList t = g.delControl(control);
            ASSERT_EQ(t.size(), 1) << c.que;
            if (!c.cortado) {
                EXPECT_EQ(t[0], c.texto) << c.que << " " << control;
                continue;
            }
            EXPECT_TRUE(t[0].endsWith(QChar(0x2026))) << c.que << " " << control << ": " << t[0].toStdString();
            // `chopped(1)` drops the ellipsis, so what remains must be exactly where the original
            // text begins.
            EXPECT_TRUE(c.texto.startsWith(t[0].chopped(1))) << c.que << " " << control << ": " << t[0].toStdString();
            EXPECT_GT(t[0].size(), 1) << c.que;
        }
    }
}

// Fixture with the scripted prompts and the company connection `gConexion`; `enviados()` lists the
// commands sent to the server.
class ReportesDbTest : public QxTest {
protected:
    // The real preview of `doc`, shown as the program shows it (not through the scripted prompts).
    QPrintPreviewDialog* vistaReal(std::shared_ptr<const reportes::Documento> doc)
    {
        // With no prompts set, `::prompts()` shows the real preview. The fixture's scripted
        // prompts are put back right after, before any check can fail.
        setPrompts(nullptr);
        ::prompts().vistaReporte("HOJA", doc);
        setPrompts(&this->prompts);
        QPrintPreviewDialog* dlg = nullptr;
        // `vistaReporte` returns with the preview still open. The last `QPrintPreviewDialog` among
        // the top-level widgets is taken, or null if there is none.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(w))
                dlg = d;
        return dlg;
    }
};

TEST_F(ReportesDbTest, TheDataControlReadsOnTheCompanyConnectionAndAFailedReadThrows)
{
    Lista r;
    db::ServerCall c("zubGetFormulas");
    c.opcion("01").text("FInicial", "PT-001").text("FFinal", "PT-001");
    r.setFuente(gConexion, c);
    // Regroups the list by formula and binds its value, sum and total to another column. The rest
    // of `Lista`'s layout is kept.
    r.grupos[0].clave = "IdxFormula";
    r.control("fValor")->campo = "Porcentaje";
    r.control("fSuma")->campo = "Porcentaje";
    r.control("fTotal")->campo = "Porcentaje";
    const Grabacion g = r.ejecutar()->grabar();
    // The call's options become named parameters in the order they were added, with the option
    // first as `@Opcion`.
    EXPECT_EQ(enviados().last(), "Exec zubGetFormulas @Opcion='01', @FInicial='PT-001', @FFinal='PT-001'");
    EXPECT_EQ(g.delControl("fValor"), QStringList({"0.85", "0.10", "0.04", "0.01"}));
    EXPECT_EQ(g.delControl("fSuma"), QStringList{"1.00"});

    r.setFuente(gConexion, db::ServerCall("zubGetFormulas").opcion("ZZ"));
    // A read the server refuses surfaces from `ejecutar()` as a `db::DbError`, not as an empty
    // report.
    EXPECT_THROW(r.ejecutar(), db::DbError);
}

TEST(Reportes, PdfHoldsTheTextsOnLandscapeLetterWithTheLiberationFonts)
{
    EXPECT_EQ(familiaInstalada("Arial"), "Liberation Sans");
    EXPECT_EQ(familiaInstalada("arial narrow"), "Liberation Sans Narrow");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("hoja.pdf");
    Hoja r(50);
    const auto doc = r.ejecutar();
    ASSERT_TRUE(doc->exportarPdf(pdf));
    const QString info = correr("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
    // 15840 × 12240 twips at 20 twips per point gives 792 × 612 points.
    EXPECT_TRUE(info.contains("792 x 612 pts (letter)")) << info.toStdString();
    const QString fuentes = correr("pdffonts", {pdf});
    EXPECT_TRUE(fuentes.contains(QRegularExpression("(^|\\n)LiberationSans\\s"))) << fuentes.toStdString();
    EXPECT_TRUE(fuentes.contains(QRegularExpression("(^|\\n)LiberationSansNarrow\\s"))) << fuentes.toStdString();
    const QString texto = correr("pdftotext", {"-layout", pdf, "-"});
    for (const char* t : {"Autorizado por AC", "CAJA 12 X 1 KG", "MATERIA PRIMA", "L50", "MATERIAL DE EMPAQUE", "E1"})
        EXPECT_TRUE(texto.contains(t)) << t;

    // A path whose directories do not exist makes the export report failure instead of throwing.
    EXPECT_FALSE(doc->exportarPdf(dir.filePath("no/existe/hoja.pdf")));
}

// The preview asks for 900 x 1000 pixels: on a screen no taller than that it opens smaller, inside the
// screen's available area with its frame.
TEST_F(ReportesDbTest, TheRealPreviewOpensInsideTheScreen)
{
    Hoja r(5);
    const auto doc = r.ejecutar();
    QPrintPreviewDialog* dlg = vistaReal(doc);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    const QRect area = dlg->screen()->availableGeometry();
    // Only a screen no taller than 1000 pixels tests anything. On a taller one the preview would
    // fit without being made smaller.
    ASSERT_LE(area.height(), 1000) << "the desktop's screen is taller than the preview";
    // Framed by the window manager, and fitted again if need be.
    for (int i = 0; i < 100 && (dlg->windowHandle()->frameMargins().isNull() || !area.contains(dlg->windowHandle()->frameGeometry())); ++i)
        QTest::qWait(50);
    const QRect marco = dlg->windowHandle()->frameGeometry();
    EXPECT_TRUE(area.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
    dlg->close();
}

TEST_F(ReportesDbTest, TheRealPreviewOpensWithoutBlockingOnTheReportsPaper)
{
    Hoja r(50);
    r.titulo = "HOJA DE LOTES";
    const auto doc = r.ejecutar();
    QPrintPreviewDialog* dlg = vistaReal(doc);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowModality(), Qt::NonModal);
    EXPECT_EQ(dlg->windowTitle(), "HOJA");
    EXPECT_EQ(dlg->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    // The report fixes its own page: the preview offers neither page setup nor orientation.
    for (const char* t : {"Page setup", "Portrait", "Landscape"}) {
        // The action names are looked up through Qt's translation, so the check holds when the
        // program runs with Qt's Spanish strings.
        const QString texto = QCoreApplication::translate("QPrintPreviewDialog", t);
        int acciones = 0;
        for (QAction* a : dlg->findChildren<QAction*>())
            if (a->text() == texto) {
                ++acciones;
                EXPECT_FALSE(a->isVisible() || a->isEnabled()) << "the preview offers " << t;
            }
        EXPECT_GT(acciones, 0) << "the preview has no action to hide: " << t;
    }
    // Lets the preview lay out its pages before they are counted.
    QApplication::processEvents();
    auto* vista = dlg->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->pageCount(), 3);

    // Printed to a PDF file from the preview, the report keeps the title an exported PDF has.
    QTemporaryDir dir;
    ASSERT_TRUE(doc->exportarPdf(dir.filePath("exportada.pdf")));
    // Printing goes to a PDF file here because an output file name is set on the preview's own
    // printer.
    dlg->printer()->setOutputFileName(dir.filePath("impresa.pdf"));
    vista->print();
    const auto titulo = [](const QString& info) {
        // Group 2 is the title text after `Title:`, or empty when the line is missing, so a
        // missing title on both files would still compare equal.
        const QRegularExpressionMatch m = QRegularExpression("(^|\\n)Title:[ \\t]*([^\\n]*)").match(info);
        return m.captured(2);
    };
    const QString exportada = titulo(correr("pdfinfo", {dir.filePath("exportada.pdf")}));
    EXPECT_EQ(exportada, "HOJA DE LOTES");
    EXPECT_EQ(titulo(correr("pdfinfo", {dir.filePath("impresa.pdf")})), exportada);
    dlg->close();
    QApplication::processEvents();
}
