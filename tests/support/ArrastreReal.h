#pragma once
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

// A drag with the mouse through the X server, as a user drags a window's border: press at `desde`,
// move in a few steps to `hasta`, release. Only numbers and fixed words reach xdotool. False where there
// is no X server or no xdotool (the caller then skips).
inline bool arrastrarReal(QPoint desde, QPoint hasta)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return false;
    auto xdotool = [](const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); };
    auto mover = [&](QPoint p) { xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); };
    mover(desde);
    QTest::qWait(100);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    constexpr int kPasos = 5;
    for (int i = 1; i <= kPasos; ++i) {
        mover(desde + (hasta - desde) * i / kPasos);
        QTest::qWait(50);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(300);
    return true;
}
