#pragma once
#include "db/Value.h"
#include <QPointer>
#include <QStyle>
#include <QString>

class QPushButton;
class frmCat_FormulasData;
class QWidget;

// The window that opened the formula header and version dialog (the catalog list or the formula editor);
// the dialog enables and focuses it again when it closes.
extern QPointer<QWidget> gFormOrigenFormula;

namespace formulas {

// A number as a statement value: whole numbers as integers, others as decimals.
db::Value numero(double n);
// The number a tag or box holds (ValorNumerico), as a statement value.
db::Value numeroDe(const QString& texto);
// True when the text of a branch site differs from the central one: the site may not change formulas.
bool esSucursal();
// The formula editor when it is open, else null.
frmCat_FormulasData* editorAbierto();
// A tall button of a list window's button row, with a standard icon; Enter never presses it by default.
QPushButton* botonCatalogo(QWidget* ventana, const char* nombre, const char* texto, QStyle::StandardPixmap icono);

} // namespace formulas
