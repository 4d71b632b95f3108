#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class Form;

// The shell does not know the windows of the other subsystems: the program registers at start-up one
// opener that maps a menu code to its window. `dato` is what the window is opened for (the order of
// PX0's cost detail). The opener returns false when the code opens nothing in this build.
using AbridorVentanas = std::function<bool(const QString& codigo, const QVariant& dato)>;
void registrarVentanas(AbridorVentanas abridor);
// Opens the window of a code through the registered opener; false when there is none.
bool abrirVentana(const QString& codigo, const QVariant& dato = {});

// Shows a window opened from the menu without blocking; when it closes, the menu is shown again.
void abrirDesdeMenu(Form* w);
// Shows, enables and focuses the main menu if it exists.
void MostrarMenu();

// The older tabbed menu opens other windows than the main menu for the same codes (two of its options
// share one), so its opener is a registry of its own, keyed by the name of the window an option opens.
void registrarVentanasMenuAnterior(AbridorVentanas abridor);
// False when that window is not registered in this build.
bool abrirVentanaMenuAnterior(const QString& ventana, const QVariant& dato = {});
// Shows a window opened from the older menu; when it closes, the main menu is shown, loaded first if
// it was not.
void abrirDesdeMenuAnterior(Form* w);
