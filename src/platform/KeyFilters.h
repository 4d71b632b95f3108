#pragma once
#include "platform/core/Filtros.h"
#include <QObject>

class QWidget;

// Key filters and length limits of the entry boxes (QLineEdit, QTextEdit, QPlainTextEdit, the edit of
// an editable QComboBox), held for the whole application by one gate that sees the user's input before
// the box does: typed keys, Enter and Tab in a multi-line box, paste (keys, context menu, middle
// button), drop and input-method text. Nothing is ever corrected after the text has changed, and text
// set by the program (setText, setPlainText, insert) is never filtered nor cut.
//
// - A typed key goes through the filters one key at a time ("1,2a.5.3" typed into a decimal box leaves
//   "12.53"); the point check uses the text without its selection, since typing replaces it.
// - A paste or drop that a digit or point filter would change is refused whole; the case filters change
//   its letters (see `filtrarPegado`).
// - A limit is measured on the text as the change would leave it (a typed key replaces the selection).
//   A change that inserts text (a key, Enter or Tab in a multi-line box, a paste, a drop) is taken only
//   when the text it leaves is within the limit, else it is dropped or refused whole and the text,
//   selection and cursor stay as they were; a change that only removes text is always taken. A longer
//   text the program put there (a formatted figure) is kept whole, and the limit still holds for typing.
// Keys that insert no text (Enter in a line box, Esc, Backspace, arrows, shortcuts) are left to the
// box and the window, so a window's Enter/Esc navigation still sees them.
// The same gate follows every line box: when the program replaces the text of the one that has the
// focus (or that its inactive window gives the focus back to), the new text is selected whole, so the
// next key replaces it; the user's own changes (typing, paste, drop, undo, a filter's rewrite of a typed
// key, a completion picked) select nothing.
class FiltroTeclas : public QObject {
    Q_OBJECT
public:
    // Installs (or replaces) the filters of `campo`; the object lives as a child of the field.
    static FiltroTeclas* instalar(QWidget* campo, FiltrosTecla filtros);
    // The filters installed on `campo` (or on the combo box whose edit it is), or none.
    static FiltroTeclas* de(QWidget* campo);
    static void quitar(QWidget* campo);

    FiltrosTecla filtros() const { return filtros_; }
    void setFiltros(FiltrosTecla f) { filtros_ = f; }

private:
    FiltroTeclas(QWidget* campo, FiltrosTecla filtros);
    FiltrosTecla filtros_;
};

// Shorthands for the windows.
inline FiltroTeclas* InstalarFiltro(QWidget* campo, FiltrosTecla filtros) { return FiltroTeclas::instalar(campo, filtros); }

// A box's length limit. A QLineEdit's own maxLength is one (Qt cuts the program's text to it);
// `LimitarLongitud` gives one to multi-line boxes, and to a line box whose text the program formats
// or loads longer (the limit then binds the user only: the program's text is never cut). Every box
// whose text is stored takes the stored field's length, or the window's own smaller one.
void LimitarLongitud(QWidget* caja, int largo);
// The limit of a box (its own or maxLength), 0 when it has none.
int LongitudLimite(const QWidget* caja);
// The length up to which the user's insertions may bring the box's text: its limit, whatever longer
// text the program put there. 0 when the box has no limit.
int LongitudPermitida(const QWidget* caja);
// Installs the application's gate; every window does it through the platform, and installing key
// filters or a limit does it too.
void VigilarLimites();
