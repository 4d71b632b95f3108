/*
 * Checks, on a real X desktop only, whether the program's top-level windows are stacked and
 * focused so the user can reach the one that takes input. faltaDeApilado collects each visible,
 * unminimised, non-popup window found in the list from apilado(), with its place in that list and
 * whether it takes input now. It then tests three things in turn and returns the first that fails,
 * in words: the X server's focus against the program's active window, the active window taking
 * input, and no input-taking window under an overlapping disabled window that waits for it.
 * esperarApilado repeats that check while the window manager catches up.
 */
#include "Apilado.h"
#include "ProgramaReal.h"
#include "platform/Form.h"
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

// A window takes input only when it is shown, enabled and not minimised, and either no modal
// widget is active or it is that modal widget itself.
bool tomaEntradaAhora(const QWidget* ventana)
{
    if (!ventana || !ventana->isVisible() || !ventana->isEnabled() || ventana->isMinimized())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || ventana == modal;
}

namespace {
// Class name and at most 40 characters of the title, enough to tell windows apart in a failure
// message.
QString nombre(const QWidget* w)
{
    const QString titulo = w->windowTitle().left(40);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), titulo);
}
// `hija` was opened, directly or down a chain, by `abridor`: the window manager keeps it above it.
bool abiertaPor(const QWidget* hija, const QWidget* abridor)
{
    const QWidget* w = hija;
    // At most 16 steps, so a cycle of openers cannot loop forever. Each step goes to the Form's
    // recorded opener when there is one, and to the transient parent otherwise.
    for (int i = 0; w && i < 16; ++i) {
        auto* f = qobject_cast<const Form*>(w);
        const QWidget* arriba = f && f->abridor() ? f->abridor()->window() : transitoriaDe(w);
        if (arriba == abridor)
            return true;
        w = arriba;
    }
    return false;
}
// `gris` waits for `ventana`: `ventana` was opened down its chain, or it was disabled for `ventana` (or for a
// window that opened `ventana`).
bool esperaA(const QWidget* gris, const QWidget* ventana)
{
    if (abiertaPor(ventana, gris))
        return true;
    auto* f = qobject_cast<const Form*>(gris);
    // Only a Form records who disabled it. Any other widget can wait for `ventana` only through
    // the opener chain checked above.
    const QWidget* por = f && f->deshabilitadaPor() ? f->deshabilitadaPor()->window() : nullptr;
    return por && (por == ventana || abiertaPor(ventana, por));
}
// The program's window that has the X server's input focus, if any.
QWidget* enfocadaPorElSistema()
{
    // The focus is asked of the X server over Qt's own xcb connection, so there is nothing to read
    // when the program is not running on X11.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return nullptr;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r)
        return nullptr;
    const xcb_window_t foco = r->focus;
    // The reply is allocated by xcb and belongs to the caller, so it is freed as soon as the focus
    // id has been copied out.
    free(r);
    // A window matches by its native id, and only visible top-level widgets that already have a
    // native window are compared.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->windowHandle() && t->windowHandle()->handle() && xcb_window_t(t->winId()) == foco)
            return t;
    return nullptr;
}
} // namespace

QString faltaDeApilado()
{
    // Without a real desktop there is no stacking to read, and the empty result reads as "the rule
    // holds".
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
        // The position in the stacking list. The check below treats a larger position as lying
        // above, and a window missing from the list gets -1 and is left out.
        const qsizetype nivel = pila.indexOf(quintptr(t->winId()));
        if (nivel >= 0)
            ventanas.append({t, nivel, tomaEntradaAhora(t)});
    }
    QWidget* activa = QApplication::activeWindow();
    // Where the window system sends the keys is the program's active window (once no popup holds them).
    if (QWidget* enfocada = QApplication::activePopupWidget() ? nullptr : enfocadaPorElSistema();
        enfocada && enfocada != activa && tomaEntradaAhora(enfocada))
        return QStringLiteral("the window system's focus is on %1, which takes input, but the program's active window is %2")
            .arg(nombre(enfocada), activa ? nombre(activa) : QStringLiteral("none"));
    for (const Ventana& v : ventanas)
        if (v.w == activa && !v.entrada)
            return QStringLiteral("the active window %1 takes no input").arg(nombre(activa));
    for (const Ventana& e : ventanas) {
        if (!e.entrada)
            continue;
        // A pair fails only when the window without input is higher, their frames overlap, and
        // either the lower one is the active modal box or the upper one waits for it. A window the
        // user stacked over an unrelated one passes.
        for (const Ventana& d : ventanas)
            if (!d.entrada && d.nivel > e.nivel && marcoEnPantalla(d.w).intersects(marcoEnPantalla(e.w)) &&
                (e.w == QApplication::activeModalWidget() || esperaA(d.w, e.w)))
                return QStringLiteral("%1, which takes input, lies under %2, which does not").arg(nombre(e.w), nombre(d.w));
    }
    return {};
}

QString esperarApilado(int ms)
{
    QString falta = faltaDeApilado();
    // The wait happens only when the first check fails. qWaitFor's own result is ignored, because
    // `falta` already holds the last message, empty when the rule came to hold.
    if (!falta.isEmpty())
        static_cast<void>(QTest::qWaitFor([&falta] { return (falta = faltaDeApilado()).isEmpty(); }, ms));
    return falta;
}
