#pragma once
#include <QString>

class FlexGrid;
class QWidget;
class QPushButton;

// Small pieces shared by the planning windows.
namespace planificacion {

// Centres a window on the screen.
void centrar(QWidget* w);
// Back colour written as the original's &HBBGGRR value.
void fondo(QWidget* w, unsigned bbggrr);
// The selected data row of a grid: its number when the current row is a data row, else 0.
int filaSeleccionada(const FlexGrid* g);
// A push button with a name and a caption.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto);
// Sets the heading row of a grid from column 0 on.
void encabezados(FlexGrid* g, const QStringList& titulos);
// A typed quantity: a finite number and nothing else (thousands separators allowed); false for anything
// else, empty text included.
bool leerCantidad(const QString& texto, double& valor);

} // namespace planificacion
