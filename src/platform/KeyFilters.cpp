#include "platform/KeyFilters.h"
#include <QComboBox>
#include <QEvent>
#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace {

// A key press that would insert text: printable characters, no Control/Meta shortcut (AltGr
// combinations, reported as Control+Alt on some systems, still type text).
bool escribeTexto(const QKeyEvent* ke)
{
    const QString t = ke->text();
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    const Qt::KeyboardModifiers m = ke->modifiers();
    if ((m & Qt::MetaModifier) || ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)))
        return false;
    return true;
}

} // namespace

FiltroTeclas::FiltroTeclas(QWidget* campo, QWidget* editor, FiltrosTecla filtros)
    : QObject(campo), campo_(campo), filtros_(filtros)
{
    setObjectName(QStringLiteral("FiltroTeclas"));
    if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        linea_ = le;
        actual_ = previo_ = le->text();
        le->installEventFilter(this);
        connect(le, &QLineEdit::textChanged, this, [this](const QString& t) {
            previo_ = actual_;
            actual_ = t;
        });
        connect(le, &QLineEdit::textEdited, this, &FiltroTeclas::editado);
    } else if (auto* te = qobject_cast<QTextEdit*>(editor)) {
        texto_ = te;
        te->installEventFilter(this);
        te->viewport()->installEventFilter(this);
        connect(te->document(), &QTextDocument::contentsChange, this, &FiltroTeclas::cambioDocumento);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(editor)) {
        plano_ = pe;
        pe->installEventFilter(this);
        pe->viewport()->installEventFilter(this);
        connect(pe->document(), &QTextDocument::contentsChange, this, &FiltroTeclas::cambioDocumento);
    }
}

FiltroTeclas* FiltroTeclas::instalar(QWidget* campo, FiltrosTecla filtros)
{
    if (!campo)
        return nullptr;
    quitar(campo);
    QWidget* editor = campo;
    if (auto* cb = qobject_cast<QComboBox*>(campo))
        editor = cb->lineEdit();   // null for a drop-down list: nothing to type into
    return new FiltroTeclas(campo, editor, filtros);
}

FiltroTeclas* FiltroTeclas::de(QWidget* campo)
{
    return campo ? campo->findChild<FiltroTeclas*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FiltroTeclas::quitar(QWidget* campo)
{
    if (FiltroTeclas* f = de(campo)) {
        f->setParent(nullptr);
        delete f;   // its event filters and connections go with it
    }
}

QString FiltroTeclas::textoSinSeleccion() const
{
    if (linea_) {
        QString t = linea_->text();
        if (linea_->hasSelectedText())
            t.remove(linea_->selectionStart(), linea_->selectedText().size());
        return t;
    }
    QTextDocument* doc = texto_ ? texto_->document() : plano_ ? plano_->document() : nullptr;
    if (!doc)
        return {};
    const QTextCursor c = texto_ ? texto_->textCursor() : plano_->textCursor();
    QString t = doc->toPlainText();
    if (c.hasSelection())
        t.remove(c.selectionStart(), c.selectionEnd() - c.selectionStart());
    return t;
}

bool FiltroTeclas::insertar(const QString& texto)
{
    if (linea_) {
        linea_->insert(texto);
        return true;
    }
    if (texto_) {
        texto_->textCursor().insertText(texto);
        texto_->ensureCursorVisible();
        return true;
    }
    if (plano_) {
        plano_->textCursor().insertText(texto);
        plano_->ensureCursorVisible();
        return true;
    }
    return false;
}

bool FiltroTeclas::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::Drop && (texto_ || plano_)) {
        // The dropped text lands while this event is delivered; changes until then are the user's.
        ++entradaUsuario_;
        QTimer::singleShot(0, this, [this] { entradaUsuario_ = qMax(0, entradaUsuario_ - 1); });
        return false;
    }
    if (e->type() != QEvent::KeyPress || filtros_ == FiltrosTecla(Filtro::Ninguno))
        return false;
    if (obj != linea_ && obj != texto_ && obj != plano_)
        return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (!escribeTexto(ke))
        return false;
    const bool soloLectura = linea_ ? linea_->isReadOnly() : texto_ ? texto_->isReadOnly() : plano_->isReadOnly();
    if (soloLectura)
        return false;
    const QString tecleado = ke->text();
    const QString filtrado = filtrarTexto(textoSinSeleccion(), tecleado, filtros_);
    if (filtrado == tecleado)
        return false;   // the field inserts it itself
    if (!filtrado.isEmpty())
        insertar(filtrado);
    return true;
}

void FiltroTeclas::editado(const QString& nuevo)
{
    if (corrigiendo_ || !linea_)
        return;
    // textChanged may come before or after textEdited; either way this is the text before the edit.
    const QString antes = actual_ == nuevo ? previo_ : actual_;
    qsizetype p = 0;
    const qsizetype minimo = qMin(antes.size(), nuevo.size());
    while (p < minimo && antes[p] == nuevo[p])
        ++p;
    qsizetype s = 0;
    while (s < minimo - p && antes[antes.size() - 1 - s] == nuevo[nuevo.size() - 1 - s])
        ++s;
    const QString insertado = nuevo.mid(p, nuevo.size() - p - s);
    if (insertado.isEmpty())
        return;
    const QString resto = nuevo.left(p) + nuevo.right(s);
    const QString filtrado = filtrarTexto(resto, insertado, filtros_);
    if (filtrado == insertado)
        return;
    corrigiendo_ = true;
    linea_->setText(nuevo.left(p) + filtrado + nuevo.right(s));
    linea_->setCursorPosition(int(p + filtrado.size()));
    corrigiendo_ = false;
}

void FiltroTeclas::cambioDocumento(int pos, int quitados, int agregados)
{
    Q_UNUSED(quitados);
    QWidget* caja = texto_ ? static_cast<QWidget*>(texto_) : plano_;
    if (corrigiendo_ || agregados <= 0 || !caja)
        return;
    // Text set by the program is not filtered; the user types, pastes and drops into a focused box.
    if (!caja->hasFocus() && entradaUsuario_ == 0)
        return;
    QTextDocument* doc = texto_ ? texto_->document() : plano_->document();
    QTextCursor c(doc);
    const int fin = qMin(pos + agregados, doc->characterCount() - 1);
    if (fin <= pos)
        return;
    c.setPosition(pos);
    c.setPosition(fin, QTextCursor::KeepAnchor);
    QString insertado = c.selectedText();
    insertado.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QString resto = doc->toPlainText();
    resto.remove(pos, fin - pos);
    const QString filtrado = filtrarTexto(resto, insertado, filtros_);
    if (filtrado == insertado)
        return;
    corrigiendo_ = true;
    c.insertText(filtrado);
    corrigiendo_ = false;
}

namespace {

const char* const kLargo = "qxLargo";

// The text box an event is for: the box itself or the viewport of a multi-line box.
QWidget* cajaDe(QObject* o)
{
    if (!o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return w;
    QWidget* p = w->parentWidget();
    if (p && (qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p)) &&
        static_cast<QAbstractScrollArea*>(p)->viewport() == w)
        return p;
    return nullptr;
}

bool soloLectura(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c))
        return le->isReadOnly();
    if (auto* te = qobject_cast<const QTextEdit*>(c))
        return te->isReadOnly();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(c))
        return pe->isReadOnly();
    return true;
}

// The box's text without its selection (what stays when the insertion replaces the selection).
QString restoDe(const QWidget* c)
{
    if (auto* le = qobject_cast<const QLineEdit*>(c)) {
        QString t = le->text();
        if (le->hasSelectedText())
            t.remove(le->selectionStart(), le->selectedText().size());
        return t;
    }
    QTextCursor cur;
    QString t;
    if (auto* te = qobject_cast<const QTextEdit*>(c)) {
        cur = te->textCursor();
        t = te->toPlainText();
    } else if (auto* pe = qobject_cast<const QPlainTextEdit*>(c)) {
        cur = pe->textCursor();
        t = pe->toPlainText();
    }
    if (cur.hasSelection())
        t.remove(cur.selectionStart(), cur.selectionEnd() - cur.selectionStart());
    return t;
}

// What an insertion of `texto` would really insert: as the key filters leave it.
QString filtrado(QWidget* c, const QString& texto)
{
    QString t = texto;
    if (qobject_cast<QLineEdit*>(c)) {
        // A line box keeps one line.
        t.replace(QLatin1String("\r\n"), QLatin1String(" "));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    if (FiltroTeclas* f = FiltroTeclas::de(c); f && f->filtros() != FiltrosTecla(Filtro::Ninguno))
        return filtrarTexto(restoDe(c), t, f->filtros());
    return t;
}

bool cabe(QWidget* c, const QString& insertado)
{
    const int limite = LongitudLimite(c);
    return limite <= 0 || restoDe(c).size() + filtrado(c, insertado).size() <= limite;
}

// Pastes the clipboard into the box when it fits, as the filters leave it; nothing when it does not.
void pegar(QWidget* c, QClipboard::Mode modo = QClipboard::Clipboard)
{
    const QString texto = QGuiApplication::clipboard()->text(modo);
    if (texto.isEmpty() || soloLectura(c) || !cabe(c, texto))
        return;
    const QString t = filtrado(c, texto);
    if (auto* le = qobject_cast<QLineEdit*>(c))
        le->insert(t);
    else if (auto* te = qobject_cast<QTextEdit*>(c))
        te->textCursor().insertText(t);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(c))
        pe->textCursor().insertText(t);
}

// The text and cursor a box had before the user's last change, to put back a change past the limit
// that came some other way (an input method).
class Recuerdo : public QObject {
public:
    explicit Recuerdo(QWidget* caja) : QObject(caja)
    {
        if (auto* le = qobject_cast<QLineEdit*>(caja)) {
            guardar(le->text(), le->cursorPosition(), le->cursorPosition());
            connect(le, &QLineEdit::textEdited, this, [this, le](const QString& t) {
                const int limite = LongitudLimite(le);
                if (limite > 0 && t.size() > limite && !volviendo_) {
                    volviendo_ = true;
                    le->setText(texto_);
                    le->setSelection(ancla_, pos_ - ancla_);
                    volviendo_ = false;
                }
            });
            auto recordar = [this, le] {
                const int limite = LongitudLimite(le);
                if (limite <= 0 || le->text().size() <= limite) {
                    const int ini = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                    const int fin = le->hasSelectedText() ? ini + int(le->selectedText().size()) : ini;
                    const bool atras = le->hasSelectedText() && le->cursorPosition() == ini;
                    guardar(le->text(), atras ? fin : ini, atras ? ini : fin);
                }
            };
            connect(le, &QLineEdit::textChanged, this, recordar);
            connect(le, &QLineEdit::cursorPositionChanged, this, recordar);
            connect(le, &QLineEdit::selectionChanged, this, recordar);
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(caja)) {
            enlazar(pe, pe->document());
        } else if (auto* te = qobject_cast<QTextEdit*>(caja)) {
            enlazar(te, te->document());
        }
    }

private:
    void guardar(const QString& t, int ancla, int pos)
    {
        texto_ = t;
        ancla_ = ancla;
        pos_ = pos;
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::InputMethod && !metodoEntrada_) {
            // The text changes while the box handles this event; the mark lasts until the loop turns.
            metodoEntrada_ = true;
            QTimer::singleShot(0, this, [this] { metodoEntrada_ = false; });
        }
        return false;
    }

    template <class Caja>
    void enlazar(Caja* caja, QTextDocument* doc)
    {
        caja->installEventFilter(this);
        guardar(doc->toPlainText(), 0, 0);
        connect(caja, &Caja::textChanged, this, [this, caja] {
            const int limite = LongitudLimite(caja);
            const QString t = caja->toPlainText();
            if (limite <= 0 || t.size() <= limite || volviendo_) {
                const QTextCursor c = caja->textCursor();
                guardar(t, c.anchor(), c.position());
                return;
            }
            // Text set by the program is never cut; only a change an input method made is put back
            // (typing, paste and drop are refused before they reach the box).
            if (!metodoEntrada_)
                return;
            volviendo_ = true;
            caja->setPlainText(texto_);
            QTextCursor c = caja->textCursor();
            c.setPosition(std::min(ancla_, int(texto_.size())));
            c.setPosition(std::min(pos_, int(texto_.size())), QTextCursor::KeepAnchor);
            caja->setTextCursor(c);
            volviendo_ = false;
        });
        connect(caja, &Caja::cursorPositionChanged, this, [this, caja] {
            const int limite = LongitudLimite(caja);
            if (volviendo_ || (limite > 0 && caja->toPlainText().size() > limite))
                return;
            const QTextCursor c = caja->textCursor();
            if (caja->toPlainText() == texto_)
                guardar(texto_, c.anchor(), c.position());
        });
    }

    QString texto_;
    int ancla_ = 0, pos_ = 0;
    bool volviendo_ = false;
    bool metodoEntrada_ = false;
};

class VigiaLimites : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        QWidget* c = cajaDe(o);
        if (!c || LongitudLimite(c) <= 0 || soloLectura(c))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->matches(QKeySequence::Paste)) {
                pegar(c);
                return true;
            }
            if (!escribeTexto(k))
                return false;
            // The key is measured against the box as the filters would leave it; a refused key is dropped.
            return !cabe(c, k->text());
        }
        case QEvent::Drop: {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData() && d->mimeData()->hasText() && !cabe(c, d->mimeData()->text())) {
                d->ignore();
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu: {
            // The box's own menu, its paste checked like Ctrl+V.
            auto* m = static_cast<QContextMenuEvent*>(e);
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
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection where the system has one.
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            if (!cabe(c, QGuiApplication::clipboard()->text(QClipboard::Selection)))
                return true;
            return false;
        }
        default:
            return false;
        }
    }
};

} // namespace

void LimitarLongitud(QWidget* caja, int largo)
{
    if (!caja)
        return;
    VigilarLimites();
    if (auto* le = qobject_cast<QLineEdit*>(caja))
        le->setMaxLength(32767); // the program's own text is never cut
    caja->setProperty(kLargo, largo);
    // A property, not findChild: the class has no meta-object of its own, so a cast would match any child.
    if (!caja->property("qxRecuerdo").toBool()) {
        new Recuerdo(caja);
        caja->setProperty("qxRecuerdo", true);
    }
}

int LongitudLimite(const QWidget* caja)
{
    if (!caja)
        return 0;
    if (const QVariant v = caja->property(kLargo); v.isValid())
        return v.toInt();
    if (auto* le = qobject_cast<const QLineEdit*>(caja); le && le->maxLength() < 32767 && le->inputMask().isEmpty())
        return le->maxLength();
    return 0;
}

void VigilarLimites()
{
    static QPointer<VigiaLimites> vigia;
    if (vigia || !qApp)
        return;
    vigia = new VigiaLimites(qApp);
    qApp->installEventFilter(vigia);
}
