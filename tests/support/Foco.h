#pragma once
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// On a desktop the focus moves between windows through the window manager, a moment after the key or
// click that moved it: these wait for it, and answer at once when it is there already.
inline bool conFoco(const QWidget* w)
{
    return w && QTest::qWaitFor([w] { return w->hasFocus(); });
}

inline QWidget* focoEn(const QWidget* esperado)
{
    // The caller compares what it gets, which names the widget that has the focus when it is another.
    (void)QTest::qWaitFor([esperado] { return QApplication::focusWidget() == esperado; });
    return QApplication::focusWidget();
}

// The window is the focus window itself: Qt also calls a window active while one transient for it has
// the focus, and a window manager hands the focus over a moment later.
inline bool ventanaConFoco(const QWidget* w)
{
    return w && QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); });
}
