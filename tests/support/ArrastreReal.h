#pragma once
#include "ClicReal.h"
#include <QGuiApplication>
#include <QPoint>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

// A drag with the mouse through the X server, as a user drags a window's border: press at `desde`,
// move in a few steps to `hasta`, release. False where there is no X server or no xdotool (the caller
// then skips).
inline bool arrastrarReal(QPoint desde, QPoint hasta)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return false;
    auto mover = [](QPoint p) { xdotoolReal({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); };
    mover(desde);
    QTest::qWait(100);
    xdotoolReal({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    constexpr int kPasos = 5;
    for (int i = 1; i <= kPasos; ++i) {
        mover(desde + (hasta - desde) * i / kPasos);
        QTest::qWait(50);
    }
    xdotoolReal({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(300);
    return true;
}
