#pragma once
#include <functional>

class QObject;

// Keys across windows: every key the window system sends is handled as if each earlier key had already
// taken its full effect. A key that opened a window (until that window is the active one, its focus
// placed), answered a box (until the code that showed it has gone on and the window under it takes the
// input again), closed a window (the login), or queued a step (trasEntrada) makes the keys behind it
// wait, in arrival order; they are then handed to the window that takes the input, one at a time, each
// waiting again for what the one before it started. None is dropped, doubled, or handled by a window the
// earlier key was leaving. Installed once for the whole process; later calls do nothing.
void retenerTeclasEntreVentanas();

// Runs `paso` from the event loop, as the rest of the input being handled now: keys that arrive before it
// has started wait for it and for whatever it opens. Nothing runs when `contexto` is gone by then.
void trasEntrada(QObject* contexto, std::function<void()> paso);

// How many keys are held now, waiting for what an earlier key started.
int teclasRetenidas();
