#pragma once

// Opt-in timing marks for the benchmarks that drive the real program: with QX_MEDIR=<file> set, every
// window's first paint after it is shown appends "pintada <seconds since the epoch> <class>" to the file, and
// every message box shown appends "cuadro <seconds> <text>", every key pressed on the focused widget appends
// "tecla <seconds> <key code> <window class>", every mouse press on the widget under the pointer appends
// "clic <seconds> <window class>", every key released on a focused text box appends "texto <seconds> <window
// class> <box name> <x> <y> <width> <height> <text it shows>" (its place in its window), every painted window hidden appends "cerrada <seconds> <class>", and the
// next window painted after that appends "repintada <seconds> <class>" once its paint pass is done. Without
// the variable nothing is installed.
namespace medicion {
void instalar(); // after the QApplication exists
}
