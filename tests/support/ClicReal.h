#pragma once
#include "Foco.h"
#include "ProgramaReal.h"
#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

// Real input from the window thread itself, through the X server, so the window manager sees it as it sees a
// user's: it gives the focus on a click and refuses a program's own requests to take it. The events reach the
// program once its event loop runs again (ASSERT_ESPERAR, QTest::qWaitFor). On an X server only (escritorio.sh).

// The point of `zona` (global coordinates) nearest its middle that shows `ventana`: no other window of the
// program lies over it, as the window manager stacks them. None when all of it is covered.
inline std::optional<QPoint> puntoALaVista(const QWidget* ventana, const QRect& zona)
{
    const QList<quintptr> pila = apilado();
    const qsizetype propia = pila.indexOf(quintptr(ventana->winId()));
    std::vector<QPoint> puntos;
    for (int y = zona.top(); y <= zona.bottom(); y += 4)
        for (int x = zona.left(); x <= zona.right(); x += 4)
            puntos.emplace_back(x, y);
    const QPoint medio = zona.center();
    std::stable_sort(puntos.begin(), puntos.end(), [medio](QPoint a, QPoint b) {
        return (a - medio).manhattanLength() < (b - medio).manhattanLength();
    });
    for (const QPoint& p : puntos) {
        bool tapado = false;
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t == ventana || !t->isVisible() || !marcoEnPantalla(t).contains(p))
                continue;
            const qsizetype i = pila.indexOf(quintptr(t->winId()));
            tapado = propia < 0 || i < 0 || i > propia;
            if (tapado)
                break;
        }
        if (!tapado)
            return p;
    }
    return std::nullopt;
}

// `veces` quick clicks (2: a double-click) where the user sees `zona` of `w` (in `w`'s coordinates); false when
// another window covers all of it. Without an X server the clicks go to the widget itself, in the middle.
inline bool clicRealEn(QWidget* w, const QRect& zona, int veces = 1)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QTest::mouseClick(w, Qt::LeftButton, {}, zona.center());
        if (veces > 1) {
            QTest::mouseDClick(w, Qt::LeftButton, {}, zona.center());
            QTest::mouseRelease(w, Qt::LeftButton, {}, zona.center());
        }
        return true;
    }
    const std::optional<QPoint> p = puntoALaVista(w->window(), QRect(w->mapToGlobal(zona.topLeft()), zona.size()));
    if (!p)
        return false;
    clicEnPantalla(*p, veces);
    return true;
}

// A click on the window's title bar, where a user brings one window of several to the front, clear of the
// buttons at its ends; true once it is the focus window. Without a window manager (offscreen) there is no
// title bar and the window is simply activated.
inline bool traerAlFrente(QWidget* ventana)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        ventana->activateWindow();
        return ventanaConFoco(ventana);
    }
    // A window just shown is clicked once the window manager has framed it on the screen.
    auto alto = [ventana] { return ventana->geometry().top() - marcoEnPantalla(ventana).top(); };
    if (!QTest::qWaitForWindowExposed(ventana) || !QTest::qWaitFor([&] { return alto() >= 8; }))
        return false;
    const QRect marco = marcoEnPantalla(ventana);
    const std::optional<QPoint> p =
        puntoALaVista(ventana, QRect(marco.left() + 30, marco.top() + 3, marco.width() - 110, alto() - 6));
    if (!p)
        return false;
    clicEnPantalla(*p);
    return ventanaConFoco(ventana);
}
