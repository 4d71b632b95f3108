/*
 * Drives the formula report launcher end to end: the fixture shows it with fixed company and user
 * globals, and imprimir fills the code range, presses Imprimir and returns the recording of the
 * one report the preview received. The tests check the command sent to the server and, page by
 * page, the recorded texts, their boxes, fonts and page counts. Others cover a formula longer than
 * a page, empty and out-of-range bounds, the lookup reached by F1 or double-click, the exit
 * button, and the PDF export read back with the poppler tools.
 */
#include "QxTest.h"
#include "formulas/arCat_Formulas.h"
#include "formulas/frmRep_Formulas.h"
#include "lookup/zConsultas.h"
#include "platform/ListView.h"
#include "platform/reportes/Documento.h"
#include "shell/Despacho.h"
#include "shell/Globales.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using reportes::Grabacion;

class ReporteFormulasTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gFormOrigen = nullptr;
        // These values come back in the report: the company name in every page header and the user
        // in lUsuario and in the PDF.
        gNomCorp = QStringLiteral("PLANTA DEMOSTRACION, S.A.");
        gLogoIndex = 2;
        gIdUsuario = QStringLiteral("planif");
        w = Formulario<frmRep_Formulas>();
        mostrar(w);
        // A fatal failure here stops the test before its body runs, so no test works on a launcher
        // that never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Types the range, presses "Imprimir" and answers the recorded preview's pages.
    Grabacion imprimir(const QString& desde, const QString& hasta)
    {
        // setText puts the bounds in exactly as given, leading blanks included, which the
        // out-of-range test needs.
        w->fInicial->setText(desde);
        w->fFinal->setText(hasta);
        prompts.limpiar();
        const int antes = int(prompts.reportes.size());
        QTest::mouseClick(w->cImprimir, Qt::LeftButton);
        EXPECT_EQ(prompts.reportes.size(), antes + 1) << prompts.textos().join('\n').toStdString();
        // Without a new report an empty recording comes back, so the caller's page-count assertion
        // fails instead of last() reading an older report.
        if (prompts.reportes.size() == antes)
            return {};
        EXPECT_EQ(prompts.mostrados.last().tipo, "reporte");
        // grabar records the preview's pages; the tests read this through delControl, textos and
        // imagenes.
        return prompts.reportes.last()->grabar();
    }

    frmRep_Formulas* w = nullptr;
};

TEST_F(ReporteFormulasTest, TwoFormulasPrintOnPagesOfTheirOwnWithHeaderValuesSumsAndFooter)
{
    const Grabacion g = imprimir("PT-001", "pt-002");
    // Both bounds reach the server as typed; the lowercase end still takes in PT-002's formula,
    // printed on page 2.
    EXPECT_EQ(enviados().last(), "Exec zubGetFormulas @Opcion='01', @FInicial='PT-001', @FFinal='pt-002'");
    ASSERT_EQ(g.paginas, 2);
    EXPECT_TRUE(w->isVisible()) << "the launcher stays open";

    // Without a page number delControl gives a control's texts over all pages in page order; with
    // one, only that page's.
    EXPECT_EQ(g.delControl("NomCorp"), QStringList({"PLANTA DEMOSTRACION, S.A.", "PLANTA DEMOSTRACION, S.A."}));
    EXPECT_EQ(g.delControl("lTitulo", 1), QStringList{"FORMULA MAESTRA"});
    EXPECT_EQ(g.delControl("lCodigo", 2), QStringList{"GT.ID-R001"});
    EXPECT_EQ(g.imagenes, 4) << "the logo and the footer's blank picture on each page";
    EXPECT_EQ(g.delControl("fTipo"), QStringList({"FORMULACION", "FRACCIONAMIENTO"}));
    EXPECT_EQ(g.delControl("fProducto"), QStringList({"REFRESCO EN POLVO NARANJA", "AZUCAR FRACCIONADA"}));
    EXPECT_EQ(g.delControl("fVersion"), QStringList({"VERSION MEJORADA", "FRACCIONADO ESTANDAR"}));
    EXPECT_EQ(g.delControl("fFecha"), QStringList({"05-dic-2024", "05-dic-2024"}));

    EXPECT_EQ(g.delControl("fCodigo", 1), QStringList({"MP-001", "MP-002", "MP-003", "MP-004"}));
    EXPECT_EQ(g.delControl("fProveedor", 1), QStringList({"", "", "SABORES Y AROMAS, S.A.", ""}));
    EXPECT_EQ(g.delControl("fPorcentaje", 1), QStringList({"85.00%", "10.00%", "4.00%", "1.00%"}));
    // Each formula's components sum to 100 %: 85 + 10 + 4 + 1 on page 1 and a single 100 %
    // component on page 2.
    EXPECT_EQ(g.delControl("fPorcentaje", 2), QStringList{"100.00%"});
    EXPECT_EQ(g.delControl("fSumatoria"), QStringList({"100.00%", "100.00%"}));
    EXPECT_EQ(g.delControl("lSumatoria", 2), QStringList{"Sumatoria"});

    EXPECT_EQ(g.delControl("fUsuario"), QStringList({"admin", "admin"}));
    EXPECT_EQ(g.delControl("lUsuario"), QStringList({"planif", "planif"}));
    EXPECT_EQ(g.delControl("fReportDate", 1), QStringList{"05-mar-2025   10:30:00"});
    EXPECT_EQ(g.delControl("fPagina"), QStringList({"1", "2"}));
    EXPECT_EQ(g.delControl("fPaginas"), QStringList({"2", "2"}));

    // Places on the letter sheet: margins 720 left and 700 top, the footer at the foot of the page.
    auto caja = [&](const QString& control) {
        for (const auto& t : g.textos)
            if (t.control == control)
                return t.caja;
        return QRect();
    };
    EXPECT_EQ(caja("NomCorp"), QRect(720 + 1440, 700, 7920, 360));
    EXPECT_EQ(caja("fCodigo"), QRect(720, 700 + 3225 + 390, 1350, 270));
    // The sum sits just under the fourth component row: rows 285 apart put it at 700 + 3225 + 390
    // + 4 × 285 = 5455.
    EXPECT_EQ(caja("fSumatoria"), QRect(720 + 9990, 700 + 3225 + 390 + 4 * 285, 810, 270));
    // The footer band starts 700 + 2055 above the sheet's 15840 foot, so the page total lands at
    // 13085 + 1620 = 14705.
    EXPECT_EQ(caja("fPaginas"), QRect(720 + 10350, 15840 - 700 - 2055 + 1620, 450, 180));
    for (const auto& t : g.textos) {
        if (t.control == "NomCorp" || t.control == "fPorcentaje") {
            EXPECT_EQ(t.fuente.familia, "Arial Narrow") << t.control.toStdString();
        }
        if (t.control == "lSumatoria") {
            EXPECT_TRUE(t.fuente.negrita && t.fuente.puntos == 8.5 && t.alineacion == reportes::Alineacion::Derecha);
        }
    }
}

TEST_F(ReporteFormulasTest, AFormulaLongerThanAPageRunsOnUnderRepeatedHeadingsAndIsSummedOnce)
{
    // 80 components of 1.25 % each in the sugar formula's active version.
    servidor().query("DELETE FROM FormulaComponentes WHERE IdVersionFormula=20");
    // A recursive count from 1 to 80 gives literals 001 to 080, all MP-001 at 1.25 %, so the
    // version still sums to 100 %.
    servidor().query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<80)"
                     " INSERT INTO FormulaComponentes (IdVersionFormula, Literal, IdArticulo, IdTipoArticulo, Porcentaje)"
                     " SELECT 20, printf('%03d', i), 'MP-001', 1, 1.25 FROM n");

    // PT-003 is the article of two formulas: each prints on its own page.
    const Grabacion g = imprimir("PT-002", "PT-003");
    ASSERT_EQ(g.paginas, 5);
    // 30 rows fill a page, so the 80 rows take pages 1 to 3 (30 + 30 + 20); PT-003's two formulas
    // follow on pages 4 and 5.
    const QList<int> filas = {30, 30, 20, 1, 1};
    const QStringList productos = {"AZUCAR FRACCIONADA", "AZUCAR FRACCIONADA", "AZUCAR FRACCIONADA",
                                   "BICARBONATO FRACCIONADO", "BICARBONATO FRACCIONADO (DUPLICADA)"};
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(g.delControl("fPorcentaje", p).size(), filas[p - 1]) << "page " << p;
        EXPECT_EQ(g.delControl("lhCodigo", p), QStringList{"Codigo"}) << "page " << p;
        EXPECT_EQ(g.delControl("lhPorcentaje", p), QStringList{"%"}) << "page " << p;
        EXPECT_EQ(g.delControl("fPagina", p), QStringList{QString::number(p)});
        EXPECT_EQ(g.delControl("fPaginas", p), QStringList{"5"}) << "the count runs over the whole report";
        EXPECT_EQ(g.delControl("fProducto", p), QStringList{productos[p - 1]});
    }
    EXPECT_EQ(g.delControl("fSumatoria"), QStringList({"100.00%", "100.00%", "100.00%"}));
    // Only three sums over five pages: the long formula is summed once, on its last page, 3.
    EXPECT_EQ(g.delControl("fSumatoria", 3), QStringList{"100.00%"});
    EXPECT_EQ(g.delControl("fPorcentaje", 3).first(), "1.25%");
}

TEST_F(ReporteFormulasTest, EmptyBoxesGoOutEmptyAndARangeWithoutFormulasPreviewsTheEmptyReport)
{
    const Grabacion todo = imprimir("", "");
    EXPECT_EQ(enviados().last(), "Exec zubGetFormulas @Opcion='01', @FInicial='', @FFinal=''");
    // Empty bounds go out as empty strings and bring in four formulas, one page each.
    EXPECT_EQ(todo.paginas, 4) << "every formula with an article, pre-formulas never";

    // Not trimmed: the blank makes the range end before any code.
    const Grabacion nada = imprimir(" PT-001", " PT-009");
    EXPECT_EQ(enviados().last(), "Exec zubGetFormulas @Opcion='01', @FInicial=' PT-001', @FFinal=' PT-009'");
    // A range without formulas still previews one page with the title, an empty type and page 1 of
    // 1, with no detail rows, no sum label and no message.
    ASSERT_EQ(nada.paginas, 1);
    EXPECT_TRUE(nada.delControl("fCodigo").isEmpty());
    EXPECT_TRUE(nada.delControl("lSumatoria").isEmpty());
    EXPECT_EQ(nada.delControl("lTitulo"), QStringList{"FORMULA MAESTRA"});
    EXPECT_EQ(nada.delControl("fTipo"), QStringList{""});
    EXPECT_EQ(nada.delControl("fPagina"), QStringList{"1"});
    EXPECT_EQ(nada.delControl("fPaginas"), QStringList{"1"});
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(ReporteFormulasTest, F1InTheFirstBoxPicksAFormulaThroughTheLookupAndSalidaCloses)
{
    // The launcher answers F1 on key release, opening the lookup and staying disabled until the
    // lookup closes.
    QTest::keyRelease(w->fInicial, Qt::Key_F1);
    ASSERT_TRUE(Forms::existe<zConsultas>());
    zConsultas* z = Formulario<zConsultas>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(z));
    EXPECT_FALSE(w->isEnabled());
    QTest::keyClicks(z->Consulta, "bicar");
    QTest::keyClick(z->Consulta, Qt::Key_Return);
    // The typed text reaches the server uppercased.
    EXPECT_EQ(enviados().last(), "Exec zubGetFormulas @OPCION='A', @CONSULTA='BICAR', @INACTIVAS='N'");
    ASSERT_EQ(z->lvData->count(), 2);
    z->lvData->setSelectedItem(z->lvData->ListItem(2));
    z->lvData->setFocus();
    // Return on the second item puts its code, PT-003, in the first box and enables the launcher
    // again.
    QTest::keyClick(z->lvData, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->fInicial->text(), "PT-003");
    EXPECT_TRUE(w->isEnabled());

    // A double-click on the second box opens the lookup too; it is closed without a choice before
    // Salida is pressed.
    QTest::mouseDClick(w->fFinal, Qt::LeftButton);
    ASSERT_TRUE(Forms::existe<zConsultas>());
    Formulario<zConsultas>()->close();
    QApplication::processEvents();

    QTest::mouseClick(w->cSalida, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Forms::existe<frmRep_Formulas>());
    // After Salida the form is gone, and opening the menu option PR0 creates it again.
    ASSERT_TRUE(abrirVentana(QStringLiteral("PR0")));
    EXPECT_TRUE(Forms::existe<frmRep_Formulas>());
}

TEST_F(ReporteFormulasTest, ThePrintoutExportsToAPdfThatHoldsItsTexts)
{
    imprimir("", "");
    const QString pdf = QDir(home()).filePath("formulas.pdf");
    ASSERT_TRUE(prompts.reportes.last()->exportarPdf(pdf));
    // QX_COPIA_PDF keeps a copy for a look with pdftoppm.
    if (const QByteArray copia = qgetenv("QX_COPIA_PDF"); !copia.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(copia));

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // waitForFinished also returns false when the program cannot be started, hence the install
    // hint.
    ASSERT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"PLANTA DEMOSTRACION, S.A.", "FORMULA MAESTRA", "GT.ID-R001", "Tipo de Formulación:",
                          "REFRESCO EN POLVO NARANJA", "SABORES Y AROMAS, S.A.", "85.00%", "Sumatoria", "100.00%",
                          "Fórmula Autorizada Por:", "PAGINA:", "DE:", "planif"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    p.start("pdfinfo", {pdf});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Four pages, the same count the empty range's recording gave.
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+4\\b")));
}
