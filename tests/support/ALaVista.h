#pragma once
#include "platform/FlexGrid.h"
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <string>

// What a user cannot read in a window, measured on the real widgets.

// The columns among `cols` that do not lie whole inside the grid's viewport (without scrolling), or
// whose heading is cut, with what was measured; "" when every one shows.
inline std::string columnasFuera(const FlexGrid* g, std::initializer_list<int> cols)
{
    QApplication::processEvents(); // the grid sizes its columns once the load is done
    QStringList out;
    const int ancho = g->viewport()->width();
    for (int c : cols) {
        const int x = g->columnViewportPosition(c) + g->horizontalScrollBar()->value();
        const int w = g->columnWidth(c);
        const bool dentro = !g->isColumnHidden(c) && x >= 0 && x + w <= ancho;
        const bool titulo = g->horizontalHeader()->sectionSizeHint(c) <= w;
        if (!dentro || !titulo)
            out << QStringLiteral("col %1 '%2' %3 (x %4, width %5, heading %6, viewport %7)")
                       .arg(c)
                       .arg(g->TextMatrix(0, c), dentro ? QStringLiteral("heading cut") : QStringLiteral("out of view"))
                       .arg(x)
                       .arg(w)
                       .arg(g->horizontalHeader()->sectionSizeHint(c))
                       .arg(ancho);
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

// True when two widgets' rectangles, in their window's coordinates, share any pixel.
inline bool seSolapan(const QWidget* a, const QWidget* b)
{
    const QRect ra(a->mapTo(a->window(), QPoint()), a->size());
    const QRect rb(b->mapTo(b->window(), QPoint()), b->size());
    return ra.intersects(rb);
}

// True when a label shows its whole text in its own rectangle (one line, or wrapped to its width).
inline bool textoCabe(const QWidget* etiqueta, const QString& texto, bool multilinea = false)
{
    const QFontMetrics fm(etiqueta->font());
    const QRect r = etiqueta->contentsRect();
    if (!multilinea)
        return fm.horizontalAdvance(texto) <= r.width() && fm.height() <= r.height();
    return fm.boundingRect(r, Qt::TextWordWrap, texto).height() <= r.height();
}
