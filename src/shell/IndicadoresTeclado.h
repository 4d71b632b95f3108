#pragma once
#include <QString>

// Lock keys and insert mode as the keyboard shows them. A lock key's state is read from the keyboard
// lights the system exposes (/sys/class/leds); without such a light, and for the insert mode (which
// has none), the state is what the presses of that key seen by this program have toggled since it
// started.
enum class Indicador { Mayusculas, Numeros, Desplazamiento, Insertar };

bool indicadorActivo(Indicador i);
// Counts a key press seen by the program (the keys above toggle their state).
void teclaPulsada(int tecla);
// From the first call on, every key press that reaches a window of the program is counted.
void vigilarTeclado();

// Tests: the folder of the keyboard lights (empty restores /sys/class/leds) and the toggled states.
void setCarpetaLuces(const QString& carpeta);
void reiniciarIndicadores();
