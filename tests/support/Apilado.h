#pragma once
#include <QString>

class QWidget;

// The stacking rule as the window manager shows it (_NET_CLIENT_LIST_STACKING and each window's frame):
// the program's active window takes input, and no window of the program that takes input lies under
// one that does not where the two overlap. On an X server only.

// True when `ventana` takes the user's input now: shown, enabled, not minimised, and no modal box blocks it.
bool tomaEntradaAhora(const QWidget* ventana);
// What breaks the rule now, in words; empty when it holds.
QString faltaDeApilado();
// Waits up to `ms` for the rule to hold (the window manager works on its own time); what breaks it then.
QString esperarApilado(int ms = 3000);
