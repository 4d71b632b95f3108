#pragma once
#include <QString>
#include <optional>

class QWidget;

// Small pieces the delivery windows share.
namespace entrega {

// An id taken from a grid cell, a tag or an answer, sent as a whole number. A text that is no whole
// number is shown in a message naming `que` and gives nothing: the caller sends nothing.
std::optional<qint64> id(const QString& texto, const QString& que);

// The delivery mode of a `Parametro` label: "AD" exactly, anything else is the normal mode.
inline bool esAdicional(const QString& parametro) { return parametro == QLatin1String("AD"); }

// Places a window in the middle of the screen.
void centrar(QWidget* w);

} // namespace entrega
