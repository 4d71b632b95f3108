/*
 * Holds small helpers for the formula windows: turning numbers and numeric text into statement
 * values, telling a branch site from the central one, finding the open formula editor and building
 * catalog buttons. It also defines the shared pointer to the window that opened the header dialog.
 */
#include "formulas/Formulas.h"
#include "platform/IconosEstandar.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/core/Numeros.h"
#include "shell/Globales.h"
#include <QPushButton>
#include <cmath>

// Being a QPointer, it reads as null once the widget it points to is destroyed.
QPointer<QWidget> gFormOrigenFormula;

namespace formulas {

db::Value numero(double n)
{
    // 12.0 is sent as the integer 12, while 12.5 stays a decimal. A whole value of 1e16 also stays
    // a decimal, because the 9e15 bound keeps the qint64 cast in range. NaN fails the floor test
    // and stays a decimal.
    if (n == std::floor(n) && std::fabs(n) < 9e15)
        return db::Value(qint64(n));
    return db::Value(n);
}

db::Value numeroDe(const QString& texto)
{
    return numero(ValorNumerico(texto));
}

bool esSucursal()
{
    return gIdAgencia != gIdCentral;
}

frmCat_FormulasData* editorAbierto()
{
    // Formulario is asked only after Forms::existe reports an open editor; otherwise the result is
    // null.
    return Forms::existe<frmCat_FormulasData>() ? Formulario<frmCat_FormulasData>() : nullptr;
}

QPushButton* botonCatalogo(QWidget* ventana, const char* nombre, const char* texto, QStyle::StandardPixmap icono)
{
    auto* b = new QPushButton(iconoEstandar(icono, ventana->style()), QString::fromUtf8(texto), ventana);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    return b;
}

} // namespace formulas
