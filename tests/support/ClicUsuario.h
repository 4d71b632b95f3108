#pragma once
#include "platform/FlexGrid.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// Clicks where a user clicks: in the rectangle a grid cell or a toolbar button takes on the screen. The cell
// must be in sight, as the user sees it.
inline QPoint centroCelda(FlexGrid* g, int fila, int col)
{
    const QRect r = g->visualRect(g->model()->index(fila - g->FixedRows(), col));
    EXPECT_TRUE(r.isValid() && g->viewport()->rect().contains(r.center())) << "fila " << fila << " col " << col;
    return r.center();
}

inline void clicCelda(FlexGrid* g, int fila, int col)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centroCelda(g, fila, col));
}

// The two clicks of a double-click as the system delivers them: press, release, then the second press as a
// double-click, and its release.
inline void dobleClicCelda(FlexGrid* g, int fila, int col)
{
    const QPoint p = centroCelda(g, fila, col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, p);
}

// A click on column `col` (-1: the first one in sight) of the list item whose text (column 0) is `id`.
inline void clicEnItem(ListView* l, const QString& id, int col = -1)
{
    for (int c = 0; col < 0 && c < l->columnCount(); ++c)
        if (!l->isColumnHidden(c) && l->columnWidth(c) > 0)
            col = c;
    for (int i = 1; i <= l->count(); ++i)
        if (ListView::texto(l->ListItem(i)) == id) {
            const QRect r = l->visualRect(l->model()->index(i - 1, col));
            EXPECT_TRUE(r.isValid() && l->viewport()->rect().contains(r.center())) << "item " << id.toStdString();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
            return;
        }
    ADD_FAILURE() << "no item " << id.toStdString();
}

inline void clicBoton(Toolbar* t, const char* clave)
{
    QWidget* b = t->widgetForAction(t->boton(QString::fromLatin1(clave)));
    ASSERT_TRUE(b && b->isVisible()) << clave;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The data row whose column `col` reads `texto`, -1 when none does.
inline int filaCon(const FlexGrid* g, int col, const QString& texto)
{
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto)
            return r;
    return -1;
}
