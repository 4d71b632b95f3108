#include "platform/Combos.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include "platform/Form.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void IniciarCombo(IdCombo* combo)
{
    if (!combo)
        return;
    combo->setEditable(false);
    combo->limpiar();
}

void LlenarCombo(IdCombo* combo, const QString& descCol, const QString& idCol, const db::Answer& answer,
                 bool addFirst, const QString& mode, const QString& caption)
{
    const int d = answer.columnIndex(descCol);
    const int i = answer.columnIndex(idCol);
    for (const auto& [indice, nombre] : {std::pair{d, descCol}, std::pair{i, idCol}})
        if (indice < 0)
            throw db::DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(nombre));
    IniciarCombo(combo);
    if (addFirst)
        combo->agregar(caption, mode == QLatin1String("N") ? QStringLiteral("0") : QString());
    for (int r = 0; r < answer.rowCount(); ++r)
        combo->agregar(answer.value(r, d).str(), answer.value(r, i).str());
}

void AjustarColumnas(ListView* lista, int col)
{
    if (lista)
        lista->ajustarColumnas(col);
}

namespace {

// Home, then Shift+End: the whole text of a one-line box, the current line of a multi-line one.
void seleccionarTodo(QWidget* w)
{
    if (!w)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->home(false);
        le->end(true);
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) {
        sb->selectAll();
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c = pe->textCursor();
        c.movePosition(QTextCursor::StartOfLine);
        c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        pe->setTextCursor(c);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        QTextCursor c = te->textCursor();
        c.movePosition(QTextCursor::StartOfLine);
        c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        te->setTextCursor(c);
    }
}

// Selects a box's whole text when the focus comes in. By a key or by the program it selects at once, so
// keys typed behind the Tab or Enter that moved the focus go in after it, never under a later selection.
// By a click it selects once the press has placed the cursor, when the button comes up, unless the press
// was a drag that selected part of the text; input that reaches the box first (a key, a paste) wins.
class FiltroSeleccion : public QObject {
public:
    explicit FiltroSeleccion(QWidget* caja) : QObject(caja), caja_(caja)
    {
        caja->installEventFilter(this);
        // The mouse of a composite box goes to the part that shows its text.
        QWidget* texto = nullptr;
        if (auto* combo = qobject_cast<QComboBox*>(caja))
            texto = combo->lineEdit();
        else if (qobject_cast<QAbstractSpinBox*>(caja))
            texto = caja->findChild<QLineEdit*>();
        else if (auto* area = qobject_cast<QAbstractScrollArea*>(caja))
            texto = area->viewport();
        if (texto && texto != caja)
            texto->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // The focus coming back with its window (the window system's activation, which may come a
            // moment after keys already typed in the box), or from a menu or a drop-down list, did not
            // enter the box.
            // Nor does it when keys reached the box while it was its inactive window's focus control: the
            // activation comes after them.
            if (r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason
                || (r == Qt::ActiveWindowFocusReason && (dentro_ || tecleado_)))
                break;
            dentro_ = true;
            tecleado_ = false;
            if (r == Qt::MouseFocusReason) {
                trasClic_ = true;
            } else {
                trasClic_ = false;
                // A masked box puts its cursor on the first blank when it takes a Tab's focus: select after.
                auto* le = qobject_cast<QLineEdit*>(caja_);
                if (le && !le->inputMask().isEmpty()) {
                    static_cast<QObject*>(le)->event(e);
                    seleccionarTodo(caja_);
                    return true;
                }
                seleccionarTodo(caja_);
            }
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason)
                dentro_ = tecleado_ = false;
            trasClic_ = false;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (trasClic_) {
                trasClic_ = false;
                const auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::LeftButton && !(m->modifiers() & Qt::ShiftModifier) && caja_->hasFocus()
                    && !tieneSeleccion(caja_))
                    seleccionarTodo(caja_);
            }
            break;
        // A window shown again is entered anew.
        case QEvent::Hide:
            dentro_ = trasClic_ = tecleado_ = false;
            break;
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            tecleado_ = true;
            trasClic_ = false;
            break;
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            trasClic_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool tieneSeleccion(QWidget* w)
    {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->lineEdit();
        if (auto* le = qobject_cast<QLineEdit*>(w))
            return le->hasSelectedText();
        if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
            if (auto* le = sb->findChild<QLineEdit*>())
                return le->hasSelectedText();
        if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            return pe->textCursor().hasSelection();
        if (auto* te = qobject_cast<QTextEdit*>(w))
            return te->textCursor().hasSelection();
        return false;
    }

    QWidget* caja_;
    // The focus came by a press whose release is still to come.
    bool trasClic_ = false;
    // The box has the focus, or had it when its window lost the activation.
    bool dentro_ = false;
    // A key reached the box since it was last entered.
    bool tecleado_ = false;
};

} // namespace

void SeleccionarTexto()
{
    seleccionarTodo(QApplication::focusWidget());
}

void SeleccionarAlEntrar(QWidget* caja)
{
    if (caja)
        new FiltroSeleccion(caja);
}
