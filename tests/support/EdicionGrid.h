#pragma once
#include "platform/FlexGrid.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// Types a cell's text as a user does: F2 opens the editor, the text is typed and Enter ends the edit.
inline void editarCelda(FlexGrid* g, int fila, int col, const QString& texto)
{
    // The grid's tab comes to the front first, as a user would click it.
    for (QWidget* p = g->parentWidget(); p; p = p->parentWidget())
        if (auto* tw = qobject_cast<QTabWidget*>(p))
            for (int i = 0; i < tw->count(); ++i)
                if (tw->widget(i) == g || tw->widget(i)->isAncestorOf(g))
                    tw->setCurrentIndex(i);
    g->setFocus();
    g->setRow(fila);
    g->setCol(col);
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : g->findChildren<QLineEdit*>())
        if (e->isVisible())
            ed = e;
    ASSERT_TRUE(ed) << "no editor opened";
    ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
}
