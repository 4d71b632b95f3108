#include "ScriptedPrompts.h"
#include "db/Answer.h"
#include "platform/FlexGrid.h"
#include "platform/Xlsx.h"
#include "platform/XlsxLector.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using db::Answer;
using db::Value;

constexpr int kFilas = 100000;

// Orden = row number, Producto a text, Cantidad half the row number, Nota Null but every 1000th row.
Answer respuestaGrande()
{
    QVector<QVector<Value>> filas;
    filas.reserve(kFilas);
    for (int r = 0; r < kFilas; ++r)
        filas.push_back({Value(r), Value(QStringLiteral("Producto %1").arg(r)), Value(r * 0.5),
                         r % 1000 == 0 ? Value(QStringLiteral("revisar")) : Value()});
    return Answer({QStringLiteral("Orden"), QStringLiteral("Producto"), QStringLiteral("Cantidad"), QStringLiteral("Nota")},
                  std::move(filas));
}

class GrillaGrandeTest : public ::testing::Test {
protected:
    void SetUp() override { setPrompts(&prompts); }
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
    enum { ColOrden = 1, ColProducto, ColCantidad, ColNota };
    FlexGrid g;
    g.resize(800, 500);
    QList<QPair<int, int>> preguntas;
    g.setAntesDeEditar([&](int r, int c) {
        preguntas << qMakePair(r, c);
        return true;
    });
    QSignalSpy editados(&g, &FlexGrid::despuesDeEditar);

    g.FillFromAnswer(respuestaGrande());
    ASSERT_EQ(g.Rows(), kFilas + 1);
    ASSERT_EQ(g.Cols(), 5);
    g.setColEditable(ColProducto, true);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.TextMatrix(0, ColCantidad), QStringLiteral("Cantidad"));
    // Numbers as plain text, whole decimals without a point, Null empty.
    EXPECT_EQ(g.ClipBlock(4, ColOrden, 4, ColNota), QStringLiteral("3\tProducto 3\t1.5\t"));
    EXPECT_EQ(g.ClipBlock(kFilas, ColOrden, kFilas, ColCantidad), QStringLiteral("99999\tProducto 99999\t49999.5"));
    EXPECT_EQ(g.TextMatrix(3001, ColCantidad), QStringLiteral("1500"));
    EXPECT_EQ(g.TextMatrix(3001, ColNota), QStringLiteral("revisar"));
    EXPECT_EQ(g.TextMatrix(kFilas + 1, ColOrden), QString());

    // The user edits a cell of a row far down: F2, typing, Enter.
    g.show();
    g.setRow(50001);
    g.setCol(ColProducto);
    QTest::keyClick(&g, Qt::Key_F2);
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Producto 50000"));
    EXPECT_EQ(preguntas, (QList<QPair<int, int>>{{50001, ColProducto}})) << "the window was asked first";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Editado"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits from the event loop
    EXPECT_EQ(g.TextMatrix(50001, ColProducto), QStringLiteral("Editado"));
    ASSERT_EQ(editados.count(), 1);
    EXPECT_EQ(editados[0][0].toInt(), 50001);
    EXPECT_EQ(editados[0][1].toInt(), ColProducto);

    g.setRowBackColor(70001, Qt::yellow);
    g.setCellFontBold(70001, ColCantidad, true);

    // Sorting moves whole rows, written cells and colours along.
    g.setColNumeric(ColOrden, true);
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
    EXPECT_EQ(g.Row(), 0);
    const HojaXlsx hoja = HojaXlsx::abrir(ruta);
    EXPECT_EQ(hoja.ultimaFila(), kFilas + 1);
    EXPECT_EQ(hoja.celda(1, 1), QVariant(QStringLiteral("Orden")));
    EXPECT_EQ(hoja.celda(1, 4), QVariant(QStringLiteral("Nota")));
    EXPECT_EQ(hoja.celda(2, 1), QVariant(99999.0));
    EXPECT_EQ(hoja.celda(2, 3), QVariant(49999.5));
    EXPECT_FALSE(hoja.celda(2, 4).isValid()) << "Null exports as an empty cell";
    EXPECT_EQ(hoja.celda(50001, 2), QVariant(QStringLiteral("Editado")));
    EXPECT_EQ(hoja.celda(30001, 1), QVariant(70000.0));
    EXPECT_EQ(hoja.celda(30001, 4), QVariant(QStringLiteral("revisar")));
    EXPECT_EQ(hoja.celda(kFilas + 1, 2), QVariant(QStringLiteral("Producto 0")));
}

} // namespace
