#pragma once
#include "platform/FlexGrid.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// A click on the grid's tab heading when the grid is on a tab, then a click on the cell.
inline void clicParaEditar(FlexGrid* g, int fila, int col)
{
    for (QWidget* p = g->parentWidget(); p; p = p->parentWidget())
        if (auto* tw = qobject_cast<QTabWidget*>(p))
            for (int i = 0; i < tw->count(); ++i)
                if ((tw->widget(i) == g || tw->widget(i)->isAncestorOf(g)) && tw->currentIndex() != i)
                    QTest::mouseClick(tw->tabBar(), Qt::LeftButton, {}, tw->tabBar()->tabRect(i).center());
    const QModelIndex celda = g->model()->index(fila - g->FixedRows(), col);
    g->scrollTo(celda);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celda).center());
    ASSERT_EQ(g->Row(), fila) << "the click did not reach the cell";
    ASSERT_EQ(g->Col(), col) << "the click did not reach the cell";
}

// The grid's visible editor, null when no edit is open. The editor has the focus only in the active
// window; tests may drive windows that are not.
inline QLineEdit* editorAbierto(FlexGrid* g)
{
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : g->findChildren<QLineEdit*>())
        if (e->isVisible())
            ed = e;
    return ed;
}

// Types a cell's text as a user does: a click on the cell (and on its tab heading), the text typed (the
// first key starts the edit with itself) and Enter.
inline void editarCelda(FlexGrid* g, int fila, int col, const QString& texto)
{
    clicParaEditar(g, fila, col);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_FALSE(texto.isEmpty()) << "a user types something to edit a cell";
    QTest::keyClicks(g, texto.left(1));
    QLineEdit* ed = editorAbierto(g);
    ASSERT_TRUE(ed) << "the key did not start an edit";
    QTest::keyClicks(ed, texto.mid(1));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
}

// A user's try at editing a cell: a click on it and a digit typed at once. True when an edit opened; it
// is left with Esc, so the cell keeps its text.
inline bool intentarEdicion(FlexGrid* g, int fila, int col)
{
    clicParaEditar(g, fila, col);
    if (::testing::Test::HasFatalFailure())
        return false;
    QTest::keyClick(g, Qt::Key_7);
    QLineEdit* ed = editorAbierto(g);
    if (ed) {
        QTest::keyClick(ed, Qt::Key_Escape);
        QApplication::processEvents();
    }
    return ed != nullptr;
}
