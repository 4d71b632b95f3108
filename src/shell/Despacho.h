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
