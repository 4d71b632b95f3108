/*
 * Helpers for the delivery windows: turning an id text into a 64-bit whole number, with a message
 * on failure, and centring a widget on the primary screen's free area.
 */
#include "delivery/Entrega.h"
#include "platform/Prompts.h"
#include "platform/core/Numeros.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace entrega {

std::optional<qint64> id(const QString& texto, const QString& que)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    MensajeError(QStringLiteral("%1 no es un numero valido: \"%2\"").arg(que, texto));
    return std::nullopt;
}

void centrar(QWidget* w)
{
    // The window's current size is used, so it stays where it is when there is no primary screen.
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

} // namespace entrega
