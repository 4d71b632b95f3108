#include "EdicionGrid.h"
#include "platform/FlexGrid.h"
#include <QApplication>
#include <QClipboard>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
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

// Enter ends the edit with the key: digits typed right behind it, before the program had a turn, start the
// next edit instead of joining the figure ("10", Enter, "20" never reads 1020).
TEST(FlexGridFiltroTest, EnterCommitsAtOnceAndTheKeysBehindItStartTheNextEdit)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(3);
    g.setColEditable(1, true);
    g.setColFiltro(1, Filtro::Decimal);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::setActiveWindow(&g);
    clicParaEditar(&g, 1, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Each key to whatever has the focus when it comes, with no event handled in between.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_0, Qt::Key_Return, Qt::Key_2, Qt::Key_0}) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, k);
    }
    QLineEdit* ed = editorAbierto(&g);
    ASSERT_TRUE(ed) << "the digits after Enter did not start an edit";
    EXPECT_EQ(ed->text().toStdString(), "20");
    QCoreApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(1, 1).toStdString(), "10");
}

// An editor that closes while its window is not the active one (a box raised by the commit took the
// activation, or closed before the window manager handed it over) leaves the window's focus on the grid,
// so the window comes back with its keys at the cell, not at its first control.
TEST(FlexGridFiltroTest, AnEditorClosedUnderAnotherWindowLeavesTheFocusOnTheGrid)
{
    QWidget ventana;
    auto* antes = new QLineEdit(&ventana);
    auto* g = new FlexGrid(&ventana);
    g->move(0, 40);
    g->setCols(3);
    g->setRows(3);
    g->setColEditable(1, true);
    ventana.resize(400, 300);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QWidget otra;
    otra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    QApplication::setActiveWindow(&otra);
    // The edit the window's focus stays in while the other window is the active one.
    const QModelIndex celda = g->model()->index(0, 1);
    g->setCurrentIndex(celda);
    static_cast<QAbstractItemView*>(g)->edit(celda);
    QPointer<QWidget> ed = g->indexWidget(celda);
    ASSERT_TRUE(ed) << "no edit opened";
    ASSERT_EQ(ventana.focusWidget(), ed.data());
    emit g->itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ventana.focusWidget(), g) << "the window's focus went to "
                                        << (ventana.focusWidget() ? ventana.focusWidget()->metaObject()->className() : "none");
    EXPECT_NE(ventana.focusWidget(), antes);
}
