#pragma once
#include <QString>

class QWidget;

// The stacking rule as the window manager shows it (_NET_CLIENT_LIST_STACKING and each window's frame):
// the program's active window takes input, and is the window the X server sends the keys to when that one is
// the program's and takes input; the modal box lies under no other window of the program it
// overlaps; and no window that takes input lies under a disabled window that waits for it (one down whose
// chain it was opened, or that was disabled for it or for a window that opened it). Windows the user
// stacked himself (an unrelated window under one that was later disabled) are his. On an X server only.

// True when `ventana` takes the user's input now: shown, enabled, not minimised, and no modal box blocks it.
bool tomaEntradaAhora(const QWidget* ventana);
// What breaks the rule now, in words; empty when it holds.
QString faltaDeApilado();
// Waits up to `ms` for the rule to hold (the window manager works on its own time); what breaks it then.
QString esperarApilado(int ms = 3000);
