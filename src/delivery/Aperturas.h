#pragma once
#include <QString>
#include <optional>

class ListView;
class QFrame;
class QLabel;
class QWidget;

// Pieces the box-opening windows share.
namespace aperturas {

// Column widths of a list kept per user in QxConfig.Ini: section = user id + `sufijo`, key = the column's
// tag, value = width in twips. A missing or unreadable width is 1440.
void leerAnchos(ListView* lista, const QString& sufijo);
void guardarAnchos(ListView* lista, const QString& sufijo);

// An order number or id written bare in a statement: a whole number of 32 bits. Anything else is shown
// with MensajeError, naming `que`, and gives nothing: the caller sends nothing.
std::optional<qint64> numero(const QString& texto, const QString& que);

// A panel with a background colour (&HBBGGRR) and a label with a background colour.
QFrame* panel(QWidget* padre, quint32 bgr);
QLabel* etiqueta(QWidget* padre, const QString& texto, quint32 bgr, const QString& nombre = {});

} // namespace aperturas
