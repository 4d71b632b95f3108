#include "platform/KeyFilters.h"
#include "platform/TeclaEscribe.h"
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>
#include <utility>

namespace {

const char* const kLargo = "qxLargo";        // the limit given by LimitarLongitud
const char* const kCargas = "qxCargas";      // the line box's text changes are followed (TextoCargado)

bool multilinea(const QWidget* c) { return qobject_cast<const QPlainTextEdit*>(c) || qobject_cast<const QTextEdit*>(c); }

// The text box an event is for: the box itself or the viewport of a multi-line box.
QWidget* cajaDe(QObject* o)
{
    if (!o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (qobject_cast<QLineEdit*>(w) || multilinea(w))
        return w;
    QWidget* p = w->parentWidget();
    if (p && multilinea(p) && static_cast<QAbstractScrollArea*>(p)->viewport() == w)
        return p;
    return nullptr;
}

// The edit a limit or a filter of `caja` binds: an editable combo box's line edit.
QWidget* editorDe(QWidget* caja)
{
    if (auto* cb = qobject_cast<QComboBox*>(caja))
        return cb->lineEdit();
    return caja;
}

bool soloLectura(const QWidget* c)
{
    if (!c->isEnabled())
        return true;
    if (auto* le = qobject_cast<const QLineEdit*>(c))
        return le->isReadOnly();
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        return te->isReadOnly();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        return pe->isReadOnly();
    return true;
}

QString textoDe(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c))
        return le->text();
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        return te->toPlainText();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        return pe->toPlainText();
    return {};
}

// The box's text without its selection: what stays when an insertion replaces the selection.
QString restoDe(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c)) {
        QString t = le->text();
        if (le->hasSelectedText())
            t.remove(le->selectionStart(), le->selectedText().size());
        return t;
    }
    QTextCursor cur;
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        cur = te->textCursor();
    else if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        cur = pe->textCursor();
    QString t = textoDe(c);
    if (cur.hasSelection())
        t.remove(cur.selectionStart(), cur.selectionEnd() - cur.selectionStart());
    return t;
}

FiltrosTecla filtrosDe(QWidget* c)
{
    const FiltroTeclas* f = FiltroTeclas::de(c);
    return f ? f->filtros() : FiltrosTecla(Filtro::Ninguno);
}

// Whether a change that inserts `insertado` and keeps `resto` around it leaves a text within the box's
// limit. A text the program put there may be longer (a formatted figure); the user's insertions are still
// held to the limit, and only a change that removes text is taken past it.
bool cabe(const QWidget* c, const QString& resto, const QString& insertado)
{
    int limite = LongitudLimite(c);
    // A line box the program gave no limit still holds no more than Qt's own maxLength: a longer paste
    // would be cut without a word.
    if (auto* le = qobject_cast<const QLineEdit*>(c); limite <= 0 && le && le->inputMask().isEmpty())
        limite = le->maxLength();
    return limite <= 0 || insertado.isEmpty() || resto.size() + insertado.size() <= limite;
}

// What the user's text would insert into the box: nothing when it is refused, else the text as the
// filters leave it (a typed key may come out empty: the filters dropped it).
std::optional<QString> admitir(QWidget* c, QString texto, bool pegado, const QString& resto)
{
    if (qobject_cast<QLineEdit*>(c)) {
        // A line box keeps one line.
        texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
        texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
        texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    const FiltrosTecla f = filtrosDe(c);
    std::optional<QString> t = texto;
    if (f != FiltrosTecla(Filtro::Ninguno))
        t = pegado ? filtrarPegado(resto, texto, f) : std::optional<QString>(filtrarTexto(resto, texto, f));
    if (!t || !cabe(c, resto, *t))
        return std::nullopt;
    return t;
}

// Inserts the user's text at the cursor, replacing the selection, as the box would.
void insertar(QWidget* c, const QString& t)
{
    if (auto* le = qobject_cast<QLineEdit*>(c)) {
        le->insert(t);
    } else if (auto* te = qobject_cast<QTextEdit*>(c)) {
        te->textCursor().insertText(t);
        te->ensureCursorVisible();
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
        pe->textCursor().insertText(t);
        pe->ensureCursorVisible();
    }
}

// Pastes the clipboard into the box when the gate admits it; nothing at all when it does not.
void pegar(QWidget* c, QClipboard::Mode modo = QClipboard::Clipboard)
{
    const QString texto = QGuiApplication::clipboard()->text(modo);
    if (soloLectura(c))
        return;
    if (texto.isEmpty()) {
        insertar(c, QString()); // as the box does: an empty paste takes the selection away
        return;
    }
    if (const auto t = admitir(c, texto, true, restoDe(c)))
        insertar(c, *t);
}

// A line box whose text the program replaces while it has the focus (another record loaded) selects the
// new text whole, so the next key replaces it instead of extending it. The user's own changes (a key, a
// paste, a drop, undo, the gate's filtered insert) come with textEdited, which Qt sends just before
// textChanged; a completion the user picks is the user's too.
class TextoCargado : public QObject {
public:
    explicit TextoCargado(QLineEdit* le) : QObject(le), le_(le)
    {
        connect(le, &QLineEdit::textEdited, this, [this] { editado_ = true; });
        connect(le, &QLineEdit::textChanged, this, [this] { cambio(); });
    }

    static void seguir(QObject* o)
    {
        auto* le = qobject_cast<QLineEdit*>(o);
        if (auto* cb = qobject_cast<QComboBox*>(o); cb && !le)
            le = cb->lineEdit();
        // A spin box (the date boxes) places its edit's selection and cursor itself.
        if (!le || qobject_cast<QAbstractSpinBox*>(le->parentWidget()))
            return;
        auto* t = static_cast<TextoCargado*>(le->property(kCargas).value<QObject*>());
        if (!t) {
            t = new TextoCargado(le);
            le->setProperty(kCargas, QVariant::fromValue(static_cast<QObject*>(t)));
        }
        t->seguirCompletador();
    }

private:
    // Qt connects the completer to the box again at each focus-in, after this, which runs before the box
    // sees the event: this slot comes first and marks the text the completer is about to set.
    void seguirCompletador()
    {
        QCompleter* c = le_->completer();
        if (c == completador_)
            return;
        if (completador_)
            disconnect(completador_, nullptr, this, nullptr);
        completador_ = c;
        if (!c)
            return;
        const auto marcar = [this](const QString& t) { completado_ = t; };
        connect(c, qOverload<const QString&>(&QCompleter::activated), this, marcar);
        connect(c, qOverload<const QString&>(&QCompleter::highlighted), this, marcar);
    }

    void cambio()
    {
        const bool delUsuario = std::exchange(editado_, false);
        const QString completado = std::exchange(completado_, QString());
        if (delUsuario || (!completado.isNull() && completado == le_->text()) || !enfocada())
            return;
        le_->selectAll();
    }

    // The box takes the next key: it has the focus, or is the focus control of its window while another
    // window is active (the window gives it the keys back when it is active again).
    bool enfocada() const
    {
        if (!le_->isVisible() || !le_->isEnabled() || le_->isReadOnly())
            return false;
        QWidget* objetivo = le_;
        while (objetivo->focusProxy())
            objetivo = objetivo->focusProxy();
        return QApplication::focusWidget() == objetivo || objetivo->window()->focusWidget() == objetivo;
    }

    QLineEdit* le_;
    QPointer<QCompleter> completador_;
    QString completado_;
    bool editado_ = false;
};

class Compuerta : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
            break;
        case QEvent::Polish:
        case QEvent::FocusIn:
            TextoCargado::seguir(o);
            return false;
        default:
            return false;
        }
        if (reenviando_)
            return false;
        QWidget* c = cajaDe(o);
        if (!c || soloLectura(c))
            return false;
        // Every line box comes through: it keeps one line and Qt's own ceiling.
        if (LongitudLimite(c) <= 0 && filtrosDe(c) == FiltrosTecla(Filtro::Ninguno) && !qobject_cast<QLineEdit*>(c))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return tecla(c, static_cast<QKeyEvent*>(e));
        case QEvent::InputMethod:
            return metodoEntrada(o, c, static_cast<QInputMethodEvent*>(e));
        case QEvent::Drop:
            return soltar(o, c, static_cast<QDropEvent*>(e));
        case QEvent::ContextMenu:
            return menu(c, static_cast<QContextMenuEvent*>(e));
        case QEvent::MouseButtonRelease:
            return botonMedio(c, static_cast<QMouseEvent*>(e));
        default:
            return false;
        }
    }

private:
    bool tecla(QWidget* c, QKeyEvent* k)
    {
        if (k->matches(QKeySequence::Paste)) {
            pegar(c);
            return true;
        }
        QString texto;
        bool filtrable = true;
        if (escribeCaracter(k)) {
            texto = k->text();
        } else if (multilinea(c) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                   !(k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
            texto = QStringLiteral("\n"); // a new line: one character more, never a filter's matter
            filtrable = false;
        } else if (multilinea(c) && k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
            const bool cambiaFoco = qobject_cast<QPlainTextEdit*>(c) ? static_cast<QPlainTextEdit*>(c)->tabChangesFocus()
                                                                     : static_cast<QTextEdit*>(c)->tabChangesFocus();
            if (cambiaFoco)
                return false;
            texto = QStringLiteral("\t");
            filtrable = false;
        } else {
            return false;
        }
        const QString resto = restoDe(c);
        if (!filtrable) {
            return !cabe(c, resto, texto);
        }
        const auto t = admitir(c, texto, false, resto);
        if (!t || t->isEmpty())
            return true; // dropped: past the limit, or by the filters
        if (*t == texto)
            return false; // the box inserts it itself
        insertar(c, *t);
        return true;
    }

    bool metodoEntrada(QObject* o, QWidget* c, QInputMethodEvent* e)
    {
        const QString texto = e->commitString();
        if (texto.isEmpty())
            return false;
        QString resto = restoDe(c);
        if (e->replacementLength() > 0 && !qobject_cast<QLineEdit*>(c)) {
            // The replaced text around the cursor goes too (multi-line boxes with no selection).
            const QTextCursor cur = qobject_cast<QPlainTextEdit*>(c) ? static_cast<QPlainTextEdit*>(c)->textCursor()
                                                                     : static_cast<QTextEdit*>(c)->textCursor();
            if (!cur.hasSelection())
                resto.remove(qMax(0, cur.position() + e->replacementStart()), e->replacementLength());
        }
        const auto t = admitir(c, texto, false, resto);
        if (t && *t == texto)
            return false;
        // The box gets the same event with the text it may take: nothing, or the filtered text.
        QInputMethodEvent otro(t ? e->preeditString() : QString(), t ? e->attributes() : QList<QInputMethodEvent::Attribute>());
        if (t)
            otro.setCommitString(*t, e->replacementStart(), e->replacementLength());
        reenviar(o, &otro);
        return true;
    }

    bool soltar(QObject* o, QWidget* c, QDropEvent* d)
    {
        const QMimeData* datos = d->mimeData();
        if (!datos || !datos->hasText())
            return false;
        // Text moved within the box: its length does not change.
        QObject* origen = d->source();
        if (origen && (origen == c || origen == o) && d->dropAction() == Qt::MoveAction)
            return false;
        // A drop goes where it lands: nothing of the text is replaced.
        const auto t = admitir(c, datos->text(), true, textoDe(c));
        if (!t) {
            d->setDropAction(Qt::IgnoreAction);
            d->ignore();
            return true;
        }
        if (*t == datos->text() && !datos->hasHtml())
            return false;
        QMimeData otros;
        otros.setText(*t);
        QDropEvent otro(d->position(), d->possibleActions(), &otros, d->buttons(), d->modifiers());
        otro.setDropAction(d->dropAction());
        reenviar(o, &otro);
        d->setDropAction(otro.dropAction());
        d->setAccepted(otro.isAccepted());
        return true;
    }

    bool menu(QWidget* c, QContextMenuEvent* m)
    {
        // The box's own menu, its paste checked like Ctrl+V.
        QMenu* menu = nullptr;
        if (auto* le = qobject_cast<QLineEdit*>(c))
            menu = le->createStandardContextMenu();
        else if (auto* te = qobject_cast<QTextEdit*>(c))
            menu = te->createStandardContextMenu(m->pos());
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(c))
            menu = pe->createStandardContextMenu(m->pos());
        if (!menu)
            return false;
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("edit-paste")) {
                a->disconnect();
                QPointer<QWidget> caja(c);
                connect(a, &QAction::triggered, c, [caja] {
                    if (caja)
                        pegar(caja);
                });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m->globalPos());
        return true;
    }

    bool botonMedio(QWidget* c, QMouseEvent* m)
    {
        // The middle button pastes the system's selection where there is one, at the cursor its press put.
        if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        const QString texto = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (texto.isEmpty())
            return false;
        const auto t = admitir(c, texto, true, textoDe(c));
        if (!t)
            return true;
        if (*t == texto)
            return false;
        if (auto* le = qobject_cast<QLineEdit*>(c))
            le->deselect();
        insertar(c, *t);
        return true;
    }

    void reenviar(QObject* o, QEvent* e)
    {
        reenviando_ = true;
        QCoreApplication::sendEvent(o, e);
        reenviando_ = false;
    }

    bool reenviando_ = false;
};

} // namespace

FiltroTeclas::FiltroTeclas(QWidget* campo, FiltrosTecla filtros) : QObject(campo), filtros_(filtros)
{
    setObjectName(QStringLiteral("FiltroTeclas"));
}

FiltroTeclas* FiltroTeclas::instalar(QWidget* campo, FiltrosTecla filtros)
{
    if (!campo)
        return nullptr;
    VigilarLimites();
    quitar(campo);
    return new FiltroTeclas(campo, filtros);
}

FiltroTeclas* FiltroTeclas::de(QWidget* campo)
{
    if (!campo)
        return nullptr;
    if (auto* f = campo->findChild<FiltroTeclas*>(QString(), Qt::FindDirectChildrenOnly))
        return f;
    // The edit of an editable combo box takes the combo's filters.
    if (auto* cb = qobject_cast<QComboBox*>(campo->parentWidget()); cb && cb->lineEdit() == campo)
        return cb->findChild<FiltroTeclas*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void FiltroTeclas::quitar(QWidget* campo)
{
    if (!campo)
        return;
    if (auto* f = campo->findChild<FiltroTeclas*>(QString(), Qt::FindDirectChildrenOnly)) {
        f->setParent(nullptr);
        delete f;
    }
}

// The limit is held by the gate at each input, so it binds whatever the box's state when it was given:
// read-only or disabled at first and unlocked later, or a combo box made editable later.
void LimitarLongitud(QWidget* caja, int largo)
{
    // A combo box keeps the limit itself too: one not editable yet has no edit to hold it, and the edit
    // it gets when it becomes editable takes it from there.
    if (auto* cb = qobject_cast<QComboBox*>(caja)) {
        VigilarLimites();
        cb->setProperty(kLargo, largo);
    }
    caja = caja ? editorDe(caja) : nullptr;
    if (!caja)
        return;
    VigilarLimites();
    if (auto* le = qobject_cast<QLineEdit*>(caja))
        le->setMaxLength(32767); // the program's own text is never cut
    caja->setProperty(kLargo, largo);
}

int LongitudLimite(const QWidget* caja)
{
    if (!caja)
        return 0;
    if (auto* cb = qobject_cast<const QComboBox*>(caja)) {
        if (cb->lineEdit())
            return LongitudLimite(cb->lineEdit());
        return cb->property(kLargo).toInt();
    }
    if (const QVariant v = caja->property(kLargo); v.isValid())
        return v.toInt();
    if (auto* le = qobject_cast<const QLineEdit*>(caja); le && le->maxLength() < 32767 && le->inputMask().isEmpty())
        return le->maxLength();
    // The edit of a combo box limited before it was editable.
    if (auto* cb = qobject_cast<const QComboBox*>(caja->parentWidget()); cb && cb->lineEdit() == caja)
        if (const QVariant v = cb->property(kLargo); v.isValid())
            return v.toInt();
    return 0;
}

int LongitudPermitida(const QWidget* caja)
{
    return LongitudLimite(caja);
}

void VigilarLimites()
{
    static QPointer<Compuerta> compuerta;
    if (compuerta || !qApp)
        return;
    compuerta = new Compuerta(qApp);
    qApp->installEventFilter(compuerta);
}
