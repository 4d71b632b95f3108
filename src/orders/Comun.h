#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"
#include <QFont>
#include <QString>

class QWidget;
class FlexGrid;
class QLabel;
class QHBoxLayout;
class QPushButton;

// Small pieces the order windows share.
namespace ordenes {

// Background colour in &HBBGGRR form.
void fondo(QWidget* w, quint32 bgr);
// A font of the windows, sizes as the forms give them (11.25 points).
QFont letra(const char* familia, double puntos);
// Fixed border without minimise and maximise buttons, centred on the screen.
void ventanaFija(QWidget* w, bool minimizar = false);
// A label with a frame, as the windows show values.
QLabel* etiquetaConBorde(QWidget* padre, const QString& nombre, const QString& texto = {});
// The grey bar of the small order dialogs: `actualizar` captioned `texto` and `regresar` ("Salir") side by side in
// `panel`; the bar's layout.
QHBoxLayout* barraBotones(QWidget* panel, const QString& texto, QPushButton*& actualizar, QPushButton*& regresar);
// Headings of a grid whose column 0 is the narrow fixed column.
void encabezados(FlexGrid* g, const QStringList& titulos);

// The order list's grid has a selected order: the current row lies below the heading row and the
// grid holds at least one order.
bool filaSeleccionada(const FlexGrid* g);

// A value sent bare: the tag text as a number, or Null when empty (as the windows write tags unchanged).
db::Value desnudo(const QString& texto);

} // namespace ordenes
