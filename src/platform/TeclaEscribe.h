#pragma once

class QKeyEvent;

// A key that types into a box, whether or not the box then takes it: a character (Shift and AltGr
// included), Backspace, Delete, and the editing keys that change a box's text (paste, cut, deleting a
// word or to the end of the line, undo, redo). A key that only moves the focus (Tab, Shift+Tab) or the
// cursor, Enter, Esc, and a shortcut that changes no text (copy, select all) type nothing.
bool teclaEscribe(const QKeyEvent* e);

// A key press that inserts its text: printable characters, no Control/Meta shortcut (AltGr combinations,
// reported as Control+Alt on some systems, still type text).
bool escribeCaracter(const QKeyEvent* e);
