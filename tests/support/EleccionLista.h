#pragma once
#include "ClicCasilla.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

// A user's pick of row `fila` of a drop-down list: a click on the box opens its list, then the row is
// picked with the mouse, or with the keys (Home, Down to the row, Enter). False when the list did not
// open or did not close with the pick.
inline bool elegirEnLista(QComboBox* c, int fila, bool conTeclas)
{
    if (!clicRealEn(c, c->rect()))
        return false;
    QAbstractItemView* v = c->view();
    if (!QTest::qWaitFor([v] { return v->isVisible(); }))
        return false;
    if (conTeclas) {
        teclaReal(Qt::Key_Home, "Home");
        for (int i = 0; i < fila; ++i)
            teclaReal(Qt::Key_Down, "Down");
        teclaReal(Qt::Key_Return, "Return");
    } else {
        const QModelIndex i = v->model()->index(fila, c->modelColumn(), v->rootIndex());
        v->scrollTo(i);
        // The list takes no click within the double-click time of the one that opened it, as a user's
        // second click never comes so soon.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QPoint p = v->viewport()->mapToGlobal(v->visualRect(i).center());
        if (escritorioReal())
            clicEnPantalla(p); // the open list lies over the window, where the row shows
        else
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    }
    return QTest::qWaitFor([v] { return !v->isVisible(); });
}
