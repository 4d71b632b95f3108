#pragma once
#include <QString>
#include <functional>

class Form;

// What each menu option opens. An option whose code has no entry shows the menu again at once.
// Each entry opens its window through abrirDesdeMenu (or runs inside the menu and shows it again).
using AbrirOpcion = std::function<void()>;
const AbrirOpcion* opcionDelMenu(const QString& codigo);

// Shows a window opened from the menu without blocking; when it closes, the menu is shown again.
void abrirDesdeMenu(Form* w);
// Shows, enables and focuses the main menu if it exists.
void MostrarMenu();

// Opens the cost detail of an order read-only (its closing shows the menu); false when this build has
// no cost detail window.
bool abrirDetalleCostoOrden(qint64 orden);
