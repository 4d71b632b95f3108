/*
 * Decides whether a key press changes a box's text. teclaEscribe accepts editing shortcuts and
 * Backspace/Delete itself, then leaves everything else to escribeCaracter, which accepts only
 * printable text that is not part of a Control or Meta shortcut.
 */
#include "platform/TeclaEscribe.h"
#include <QKeyEvent>
#include <QKeySequence>

bool teclaEscribe(const QKeyEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    // These shortcuts are checked here because escribeCaracter rejects Control without Alt, so
    // they would never count as typing.
    for (QKeySequence::StandardKey k :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Undo, QKeySequence::Redo})
        if (e->matches(k))
            return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    // Tab, Enter and Esc carry a control character as their text; they type nothing.
    return escribeCaracter(e);
}

bool escribeCaracter(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    // A single control character rejects the whole text: below 32, or DEL (127).
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    const Qt::KeyboardModifiers m = e->modifiers();
    return !(m & Qt::MetaModifier) && !((m & Qt::ControlModifier) && !(m & Qt::AltModifier));
}
