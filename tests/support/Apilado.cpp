#include "Apilado.h"
#include "ProgramaReal.h"
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

bool tomaEntradaAhora(const QWidget* ventana)
{
    if (!ventana || !ventana->isVisible() || !ventana->isEnabled() || ventana->isMinimized())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || ventana == modal;
}

namespace {
QString nombre(const QWidget* w)
{
    const QString titulo = w->windowTitle().left(40);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), titulo);
}
} // namespace

QString faltaDeApilado()
{
    if (!escritorioReal())
        return {};
    const QList<quintptr> pila = apilado();
    struct Ventana {
        QWidget* w;
        qsizetype nivel;
        bool entrada;
    };
    QList<Ventana> ventanas;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || t->isMinimized() || !t->windowHandle() || t->windowType() == Qt::Popup ||
            t->windowType() == Qt::ToolTip)
            continue;
        const qsizetype nivel = pila.indexOf(quintptr(t->winId()));
        if (nivel >= 0)
            ventanas.append({t, nivel, tomaEntradaAhora(t)});
    }
    QWidget* activa = QApplication::activeWindow();
    for (const Ventana& v : ventanas)
        if (v.w == activa && !v.entrada)
            return QStringLiteral("the active window %1 takes no input").arg(nombre(activa));
    for (const Ventana& e : ventanas) {
        if (!e.entrada)
            continue;
        for (const Ventana& d : ventanas)
            if (!d.entrada && d.nivel > e.nivel && d.w->frameGeometry().intersects(e.w->frameGeometry()))
                return QStringLiteral("%1, which takes input, lies under %2, which does not").arg(nombre(e.w), nombre(d.w));
    }
    return {};
}

QString esperarApilado(int ms)
{
    QString falta = faltaDeApilado();
    if (!falta.isEmpty())
        QTest::qWaitFor([&falta] { return (falta = faltaDeApilado()).isEmpty(); }, ms);
    return falta;
}
