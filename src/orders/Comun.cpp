/*
 * Shared look-and-layout helpers for the order windows: background colours, fonts, fixed centred
 * windows, framed labels, a two-button bar and grid headings. It also has a test for a selected
 * order row and a bare-value conversion that forwards to valorDesnudo. Each function keeps no
 * state and acts only on the widgets it is given.
 */
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/core/Colores.h"
#include "lookup/Consulta.h"
#include <QGuiApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

namespace ordenes {

void fondo(QWidget* w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorBgr(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QHBoxLayout* barraBotones(QWidget* panel, const QString& texto, QPushButton*& actualizar, QPushButton*& regresar)
{
    // 0x808080 has three equal bytes, so it is the same grey in BGR or RGB order.
    fondo(panel, 0x808080);
    actualizar = new QPushButton(texto, panel);
    actualizar->setObjectName(QStringLiteral("btActualizar"));
    regresar = new QPushButton(QStringLiteral("Salir"), panel);
    regresar->setObjectName(QStringLiteral("btRegresar"));
    // The layout is installed on `panel`, so both buttons, already children of the panel, are laid
    // out side by side.
    auto* b = new QHBoxLayout(panel);
    b->addWidget(actualizar);
    b->addWidget(regresar);
    return b;
}

QFont letra(const char* familia, double puntos)
{
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(puntos);
    return f;
}

void ventanaFija(QWidget* w, bool minimizar)
{
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint | (minimizar ? Qt::WindowMinimizeButtonHint : Qt::Widget));
    if (w->layout())
        w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    w->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

QLabel* etiquetaConBorde(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(120);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

void encabezados(FlexGrid* g, const QStringList& titulos)
{
    // One extra column is kept for the fixed column 0, so titles start at column 1: three titles
    // make four columns.
    g->setCols(int(titulos.size()) + 1);
    g->setFixedCols(1);
    g->setColWidth(0, 105);
    for (int i = 0; i < titulos.size(); ++i)
        g->setTextMatrix(0, i + 1, titulos[i]);
    g->Clear();
}

bool filaSeleccionada(const FlexGrid* g)
{
    // Row 0 is the heading, so both conditions are needed: a current row below it and at least one
    // data row.
    return g->Row() > 0 && g->Rows() > 1;
}

db::Value desnudo(const QString& texto)
{
    return valorDesnudo(texto);
}

} // namespace ordenes
