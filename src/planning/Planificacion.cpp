/*
 * Small helpers the planning windows share for placing windows, colouring them, reading grid
 * selections, making buttons and headings, and reading typed quantities.
 */
#include "planning/Planificacion.h"
#include "platform/FlexGrid.h"
#include "platform/core/Colores.h"
#include "platform/core/Numeros.h"
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace planificacion {

void centrar(QWidget* w)
{
    // When no primary screen is reported the window stays where it is.
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

void fondo(QWidget* w, unsigned bbggrr)
{
    QPalette p = w->palette();
    // ColorBgr reads the value in BBGGRR order, the order the callers write.
    p.setColor(QPalette::Window, ColorBgr(bbggrr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

int filaSeleccionada(const FlexGrid* g)
{
    const int r = g->Row();
    // With Rows() = 5 (heading plus four data rows), current rows 1 to 4 are returned and 0 or 5
    // give 0.
    return g->Rows() >= 2 && r > 0 && r < g->Rows() ? r : 0;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Keeps Enter from pressing the button just because it holds focus.
    b->setAutoDefault(false);
    return b;
}

void encabezados(FlexGrid* g, const QStringList& titulos)
{
    // Setting one row drops every data row, leaving only the heading.
    g->setCols(int(titulos.size()));
    g->setFixedCols(1);
    g->setRows(1);
    for (int c = 0; c < titulos.size(); ++c)
        g->setTextMatrix(0, c, titulos[c]);
    g->setColWidth(0, 105);
    g->setSeleccionPorFila(true);
}

bool leerCantidad(const QString& texto, double& valor)
{
    const LecturaNumero n = LeerNumero(texto, TipoNumero::Decimal);
    // Rejects empty text, text with something after the number, and values that are not valid; on
    // false `valor` is left untouched.
    if (n.vacio || !n.completo || !n.valido())
        return false;
    valor = n.valor;
    return true;
}

} // namespace planificacion
