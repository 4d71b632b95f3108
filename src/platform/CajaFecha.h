#pragma once
#include <QString>

class QDateEdit;
class QDateTimeEdit;
class QWidget;

// The date box of every window: "dd-MMM-yyyy" with the months in Spanish and a calendar to pick from.
// It works on the parts (day, month, year): a click on one, or Left and Right, select it, digits replace
// it, Up and Down change it, and Tab or Shift+Tab leaves the box in one press, as from any other box.
QDateEdit* CajaFecha(QWidget* padre, const QString& nombre);
// The same box for a value that also keeps its time of day (shown as the date alone).
QDateTimeEdit* CajaFechaHora(QWidget* padre, const QString& nombre);
