#pragma once
#include "platform/core/Filtros.h"
#include <QObject>
#include <QPointer>

class QWidget;
class QLineEdit;
class QTextEdit;
class QPlainTextEdit;

// Binds key filters to an entry field (QLineEdit, QTextEdit, QPlainTextEdit, or the edit of an
// editable QComboBox): typed characters pass through the filters one key at a time, and so does text
// that arrives at once (paste, drop, input method), so "1,2a.5.3" pasted into a decimal box leaves
// "12.53". Changes made by the program (setText) are never filtered.
// Keys that insert no text (Enter, Esc, Backspace, arrows, shortcuts) are left to the field and the
// window, so the window's Enter/Esc navigation still sees them.
// The point check uses the field's text without its selection, since typing replaces the selection.
class FiltroTeclas : public QObject {
    Q_OBJECT
public:
    // Installs (or replaces) the filters of `campo`; the object lives as a child of the field.
    static FiltroTeclas* instalar(QWidget* campo, FiltrosTecla filtros);
    // The filters installed on `campo`, or none.
    static FiltroTeclas* de(QWidget* campo);
    static void quitar(QWidget* campo);

    FiltrosTecla filtros() const { return filtros_; }
    void setFiltros(FiltrosTecla f) { filtros_ = f; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    FiltroTeclas(QWidget* campo, QWidget* editor, FiltrosTecla filtros);
    void editado(const QString& nuevo);
    void cambioDocumento(int pos, int quitados, int agregados);
    QString textoSinSeleccion() const;
    bool insertar(const QString& texto);

    QWidget* campo_;
    QPointer<QLineEdit> linea_;
    QPointer<QTextEdit> texto_;
    QPointer<QPlainTextEdit> plano_;
    FiltrosTecla filtros_;
    QString actual_;      // the line edit's text as last seen, and the one before it
    QString previo_;
    bool corrigiendo_ = false;
    int entradaUsuario_ = 0;  // >0 while a user input event is being delivered to a multi-line box
};

// Shorthands for the windows.
inline FiltroTeclas* InstalarFiltro(QWidget* campo, FiltrosTecla filtros) { return FiltroTeclas::instalar(campo, filtros); }

// Length limits of the entry boxes hold for typing, paste and drop alike (the whole application, once
// `VigilarLimites` ran; every window does it). A key past the limit is dropped; a paste or drop that
// would make the text longer is refused whole; in both cases the text and the cursor stay as they
// were. Key filters count: the pasted text is measured as the filters leave it.
// A QLineEdit's own maxLength is such a limit. `LimitarLongitud` gives one to multi-line boxes, and to a
// line box whose text the program formats (the limit then binds the user only: setText is never cut).
void LimitarLongitud(QWidget* caja, int largo);
// The limit of a box (its own or maxLength), 0 when it has none.
int LongitudLimite(const QWidget* caja);
void VigilarLimites();
