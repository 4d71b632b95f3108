#include "platform/KeyFilters.h"
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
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
