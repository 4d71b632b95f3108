/*
 * Drives a FlexGrid through a large database answer the way a window would. The first test fills
 * it, edits a cell with real keys, colours a row, sorts, and exports to xlsx, then reads the sheet
 * back. The second test fills one grid from the answer with column formatters and a row-colour
 * callback, and fills another with the same formatted texts through AddItem. It then checks that
 * both grids agree after filling, sorting and export. Each test installs ScriptedPrompts for its
 * duration, and TearDown deletes every document path the prompts recorded.
 */
#include "EdicionGrid.h"
#include "ScriptedPrompts.h"
#include "db/Answer.h"
#include "platform/FlexGrid.h"
#include "platform/Xlsx.h"
#include "platform/XlsxLector.h"
#include "platform/core/Format.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using db::Answer;
using db::Value;

// Answer row r lands in grid row r+1, behind the single fixed heading row 0.
constexpr int kFilas = 100000;

// Orden = row number, Producto a text, Cantidad half the row number, Nota Null but every 1000th row.
Answer respuestaGrande()
{
    QVector<QVector<Value>> filas;
    filas.reserve(kFilas);
    for (int r = 0; r < kFilas; ++r)
        filas.push_back({Value(r), Value(QStringLiteral("Producto %1").arg(r)), Value(r * 0.5),
                         r % 1000 == 0 ? Value(QStringLiteral("revisar")) : Value()});
    // The four answer columns fill grid columns 1 to 4, because column 0 is fixed; that is why
    // Cols() is 5.
    return Answer({QStringLiteral("Orden"), QStringLiteral("Producto"), QStringLiteral("Cantidad"), QStringLiteral("Nota")},
                  std::move(filas));
}

class GrillaGrandeTest : public ::testing::Test {
protected:
    void SetUp() override { setPrompts(&prompts); }
    // Prompts are unset before the recorded exports are deleted, so nothing can reach the object
    // once the test ends.
    void TearDown() override
    {
        setPrompts(nullptr);
        for (const QString& d : prompts.documentos)
            QFile::remove(d);
    }
    ScriptedPrompts prompts;
};

TEST_F(GrillaGrandeTest, FillEditColourSortAndExportAHundredThousandRows)
{
    // Numbering starts at 1 because grid column 0 is the fixed column.
    enum { ColOrden = 1, ColProducto, ColCantidad, ColNota };
    FlexGrid g;
    g.resize(800, 500);
    QList<QPair<int, int>> preguntas;
    // Records each cell the grid asks about before editing, and returning true lets every edit go
    // ahead.
    g.setAntesDeEditar([&](int r, int c) {
        preguntas << qMakePair(r, c);
        return true;
    });
    QSignalSpy editados(&g, &FlexGrid::despuesDeEditar);

    g.FillFromAnswer(respuestaGrande());
    ASSERT_EQ(g.Rows(), kFilas + 1);
    ASSERT_EQ(g.Cols(), 5);
    g.setColEditable(ColProducto, true);
    EXPECT_EQ(g.Row(), -1) << "a fill makes no row current";
    EXPECT_EQ(g.TextMatrix(0, ColCantidad), QStringLiteral("Cantidad"));
    // Numbers as plain text, whole decimals without a point, Null empty.
    EXPECT_EQ(g.ClipBlock(4, ColOrden, 4, ColNota), QStringLiteral("3\tProducto 3\t1.5\t"));
    EXPECT_EQ(g.ClipBlock(kFilas, ColOrden, kFilas, ColCantidad), QStringLiteral("99999\tProducto 99999\t49999.5"));
    // Grid row 3001 is answer row 3000: 1500.0 prints as "1500", and 3000 % 1000 == 0 gives
    // "revisar".
    EXPECT_EQ(g.TextMatrix(3001, ColCantidad), QStringLiteral("1500"));
    EXPECT_EQ(g.TextMatrix(3001, ColNota), QStringLiteral("revisar"));
    // A row past the end reads as an empty string.
    EXPECT_EQ(g.TextMatrix(kFilas + 1, ColOrden), QString());

    // The user edits a cell of a row far down: a click on it, the text typed (the first key starts the
    // edit), Enter.
    g.show();
    clicParaEditar(&g, 50001, ColProducto);
    // The helper can fail fatally, and the test must stop before typing into no editor.
    ASSERT_FALSE(HasFatalFailure());
    // The "E" opens the editor holding that letter, so "ditado" completes "Editado".
    QTest::keyClicks(&g, QStringLiteral("E"));
    QLineEdit* editor = editorAbierto(&g);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(preguntas, (QList<QPair<int, int>>{{50001, ColProducto}})) << "the window was asked first";
    QTest::keyClicks(editor, QStringLiteral("ditado"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits from the event loop
    EXPECT_EQ(g.TextMatrix(50001, ColProducto), QStringLiteral("Editado"));
    ASSERT_EQ(editados.count(), 1);
    EXPECT_EQ(editados[0][0].toInt(), 50001);
    EXPECT_EQ(editados[0][1].toInt(), ColProducto);

    // Grid row 70001 holds Orden 70000.
    g.setRowBackColor(70001, Qt::yellow);
    g.setCellFontBold(70001, ColCantidad, true);

    // Sorting moves whole rows, written cells and colours along.
    g.setColNumeric(ColOrden, true);
    // After the descending numeric sort, grid row r holds Orden kFilas − r. The edited row (Orden
    // 50000) moves to row 50000, and the coloured one (Orden 70000) moves to row 30000.
    g.Sort(ColOrden, Qt::DescendingOrder);
    EXPECT_EQ(g.TextMatrix(1, ColOrden), QStringLiteral("99999"));
    bool enOrden = true;
    for (int r = 1; r <= kFilas && enOrden; ++r)
        enOrden = g.TextMatrix(r, ColOrden) == QString::number(kFilas - r);
    EXPECT_TRUE(enOrden);
    EXPECT_EQ(g.TextMatrix(50000, ColProducto), QStringLiteral("Editado"));
    EXPECT_EQ(g.TextMatrix(50001, ColProducto), QStringLiteral("Producto 49999"));
    for (int c = ColOrden; c <= ColNota; ++c)
        EXPECT_EQ(g.CellBackColor(30000, c), QColor(Qt::yellow)) << c;
    EXPECT_FALSE(g.CellBackColor(30000, 0).isValid()) << "the fixed column keeps its colour";
    EXPECT_FALSE(g.CellBackColor(30001, ColOrden).isValid());
    EXPECT_TRUE(g.CellFontBold(30000, ColCantidad));

    const QString ruta = xlsx::ExportarGrid(&g, 0, ColOrden);
    ASSERT_FALSE(ruta.isEmpty());
    // The export leaves the heading row current.
    EXPECT_EQ(g.Row(), 0);
    const HojaXlsx hoja = HojaXlsx::abrir(ruta);
    // Sheet rows are 1-based with the heading at row 1, so grid row r is sheet row r+1.
    EXPECT_EQ(hoja.ultimaFila(), kFilas + 1);
    EXPECT_EQ(hoja.celda(1, 1), QVariant(QStringLiteral("Orden")));
    EXPECT_EQ(hoja.celda(1, 4), QVariant(QStringLiteral("Nota")));
    EXPECT_EQ(hoja.celda(2, 1), QVariant(99999.0));
    EXPECT_EQ(hoja.celda(2, 3), QVariant(49999.5));
    EXPECT_FALSE(hoja.celda(2, 4).isValid()) << "Null exports as an empty cell";
    EXPECT_EQ(hoja.celda(50001, 2), QVariant(QStringLiteral("Editado")));
    // Sheet row 30001 is grid row 30000, the coloured record; 70000 % 1000 == 0 gives it a Nota.
    EXPECT_EQ(hoja.celda(30001, 1), QVariant(70000.0));
    EXPECT_EQ(hoja.celda(30001, 4), QVariant(QStringLiteral("revisar")));
    // The last grid row holds Orden 0 after the descending sort.
    EXPECT_EQ(hoja.celda(kFilas + 1, 2), QVariant(QStringLiteral("Producto 0")));
}


// A window that fills its list from the answer with formatted columns shows, sorts, copies and exports
// the same texts as one that wrote every formatted text row by row.
TEST_F(GrillaGrandeTest, FormattedColumnsFromTheAnswerReadAsTextsWrittenRowByRow)
{
    constexpr int n = 20000;
    const QDateTime base(QDate(2026, 1, 1), QTime(6, 0));
    QVector<QVector<Value>> filas;
    // Fecha steps 3547 seconds per row over 977 values, Cantidad repeats every 1013 rows, and only
    // row 7 has a non-date Vence.
    for (int r = 0; r < n; ++r)
        filas.push_back({Value(r), Value(base.addSecs(qint64(r % 977) * 3547)), Value((r % 1013) * 1234.5),
                         r == 7 ? Value(QStringLiteral("sin fecha")) : Value(base.addDays(r % 31))});
    const Answer a({QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Cantidad"), QStringLiteral("Vence")},
                   filas);
    const QString dosDecimales = QStringLiteral("##,##0.00");
    auto fecha = [](const db::Celda& v) { return Format(v.toDateTime()); };
    auto cantidad = [&](const db::Celda& v) { return Format(v.toDouble(), dosDecimales); };
    auto vence = [](const db::Celda& v) { return Format(v.toDateTime(), QStringLiteral("dd/mm/yyyy")); };

    FlexGrid porFilas, porRespuesta;
    for (FlexGrid* g : {&porFilas, &porRespuesta}) {
        g->setCols(5);
        // Numeric column 3 makes Cantidad sort by value rather than by its formatted text.
        g->setColNumeric(3, true);
        g->resize(800, 500);
    }
    for (int r = 0; r < n; ++r) {
        const QString v = r == 7 ? QStringLiteral("sin fecha") : vence(a.value(r, 3));
        // Answer row r becomes grid row r+1, hence the r + 1 below.
        porFilas.AddItem({a.value(r, 0).str(), fecha(a.value(r, 1)), cantidad(a.value(r, 2)), v}, 1);
        if (r % 3 == 0)
            porFilas.setRowBackColor(r + 1, Qt::green);
    }
    porRespuesta.AppendFromAnswer(a, a.columns(), 1,
                                  {{QStringLiteral("Fecha"), fecha}, {QStringLiteral("Cantidad"), cantidad},
                                   {QStringLiteral("Vence"), vence}},
                                  [](const Answer& x, int fila) {
                                      return x.value(fila, 0).toInt() % 3 == 0 ? QColor(Qt::green) : QColor();
                                  });
    ASSERT_EQ(porRespuesta.Rows(), porFilas.Rows());
    // Grid row 3 is answer row 2: 2 × 1234.5 formats as "2,469.00".
    EXPECT_EQ(porRespuesta.TextMatrix(3, 3), QStringLiteral("2,469.00"));
    // Grid row 8 is answer row 7, whose Vence is the text "sin fecha".
    EXPECT_EQ(porRespuesta.TextMatrix(8, 4), QStringLiteral("sin fecha")) << "a value the format cannot read shows as it is";

    // Every 97th row is sampled, comparing clipboard text, the model's displayed data and colours,
    // including fixed column 0.
    auto iguales = [&](const char* paso) {
        for (int r = 1; r <= n; r += 97)
            ASSERT_EQ(porRespuesta.ClipBlock(r, 1, r, 4), porFilas.ClipBlock(r, 1, r, 4)) << paso << " row " << r;
        for (int r = 1; r <= n; r += 97)
            for (int c = 1; c <= 4; ++c)
                ASSERT_EQ(porRespuesta.model()->index(r - 1, c).data(), porFilas.model()->index(r - 1, c).data())
                    << paso << " shown at " << r << "," << c;
        for (int r = 1; r <= n; r += 97)
            for (int c = 0; c <= 4; ++c)
                ASSERT_EQ(porRespuesta.CellBackColor(r, c), porFilas.CellBackColor(r, c)) << paso << " colour " << r << "," << c;
    };
    iguales("filled");
    // A colour the window sets on a cell wins over the row's.
    porRespuesta.setCellBackColor(1, 2, Qt::red);
    porFilas.setCellBackColor(1, 2, Qt::red);
    EXPECT_EQ(porRespuesta.CellBackColor(1, 2), QColor(Qt::red));
    // The sort by quantity comes last, and the check below relies on it.
    for (int c : {2, 4, 3}) {
        porFilas.Sort(c, Qt::DescendingOrder);
        porRespuesta.Sort(c, Qt::DescendingOrder);
        iguales(c == 3 ? "sorted by quantity" : c == 2 ? "sorted by date" : "sorted by expiry");
    }
    // The largest Cantidad is 1012 × 1234.5 = 1,249,314.
    EXPECT_EQ(porRespuesta.TextMatrix(1, 3), QStringLiteral("1,249,314.00"));

    const HojaXlsx x1 = HojaXlsx::abrir(xlsx::ExportarGrid(&porFilas, 0, 1));
    const HojaXlsx x2 = HojaXlsx::abrir(xlsx::ExportarGrid(&porRespuesta, 0, 1));
    ASSERT_EQ(x2.ultimaFila(), x1.ultimaFila());
    // Sheet rows are sampled every 89 rows from row 2, the first data row.
    for (int r = 2; r <= n + 1; r += 89)
        for (int c = 1; c <= 4; ++c)
            ASSERT_EQ(x2.celda(r, c), x1.celda(r, c)) << r << "," << c;
}

} // namespace
