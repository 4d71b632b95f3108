#include "platform/Combos.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include "platform/Form.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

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

class FiltroSeleccion : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QWidget> w = static_cast<QWidget*>(o);
            QTimer::singleShot(0, this, [w] {
                if (w && w->hasFocus())
                    seleccionarTodo(w);
            });
        }
        return false;
    }
};

} // namespace

void SeleccionarTexto()
{
    seleccionarTodo(QApplication::focusWidget());
}

void SeleccionarAlEntrar(QWidget* caja)
{
    if (caja)
        caja->installEventFilter(new FiltroSeleccion(caja));
}
