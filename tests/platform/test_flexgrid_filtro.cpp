#include "EdicionGrid.h"
#include "platform/FlexGrid.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The key filters of a column reach its cell editor: typed text passes through them and a paste they
// would change is refused whole; a column without filters takes anything.
TEST(FlexGridFiltroTest, TheCellEditorOfAColumnFiltersItsKeys)
{
    const struct {
        int col;
        const char* tecleado;
        const char* pegado;
        const char* queda;
    } casos[] = {{2, "1a.5", "x2", "1.5"}, {2, "1a.5", "25", "1.525"}, {3, "1a.5", "x2", "1a.5x2"}};
    for (const auto& k : casos) {
        FlexGrid g;
        g.setCols(4);
        g.setRows(2);
        g.setColEditable(2, true);
        g.setColEditable(3, true);
        g.setColFiltro(2, Filtro::Decimal);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QApplication::setActiveWindow(&g);
        // A click on the cell, the text typed (its first key starts the edit), then Ctrl+V.
        clicParaEditar(&g, 1, k.col);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const QString tecleado = QString::fromLatin1(k.tecleado);
        QTest::keyClicks(&g, tecleado.left(1));
        QLineEdit* ed = editorAbierto(&g);
        ASSERT_NE(ed, nullptr) << k.col;
        QTest::keyClicks(ed, tecleado.mid(1));
        QApplication::clipboard()->setText(QString::fromLatin1(k.pegado));
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g.TextMatrix(1, k.col), QString::fromLatin1(k.queda)) << k.col;
    }
}

// Tab leaves a grid for the next control, so a keyboard user is never kept inside it.
TEST(FlexGridFiltroTest, TabMovesTheFocusToTheNextControl)
{
    QWidget w;
    auto* g = new FlexGrid(&w);
    g->setCols(3);
    g->setRows(3);
    auto* siguiente = new QLineEdit(&w);
    siguiente->move(0, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    clicParaEditar(g, 1, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), siguiente);
    EXPECT_EQ(g->Col(), 1);
}
