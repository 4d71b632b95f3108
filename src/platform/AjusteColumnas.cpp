#include "platform/AjusteColumnas.h"
#include "platform/FlexGrid.h"
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <algorithm>
#include <vector>

void AjustarAlAncho(FlexGrid* g, std::initializer_list<int> texto, int minimo)
{
    if (!g)
        return;
    // A grid filled before its page was laid out has not its final size yet.
    if (QWidget* p = g->parentWidget(); p && p->layout())
        p->layout()->activate();
    QHeaderView* h = g->horizontalHeader();
    int total = 0;
    for (int c = 0; c < h->count(); ++c)
        if (!g->isColumnHidden(c))
            total += g->columnWidth(c);
    // The room the columns have: the grid's inside, less the vertical scroll bar when the rows need it.
    const int marco = g->frameWidth() * 2;
    int ancho = g->width() - marco - (g->verticalHeader()->isVisible() ? g->verticalHeader()->width() : 0);
    const int alto = g->height() - marco - (h->isVisible() ? h->height() : 0);
    int filas = 0;
    for (int r = 0; r < g->model()->rowCount() && filas <= alto; ++r)
        filas += g->rowHeight(r);
    if (g->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (g->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && filas > alto))
        ancho -= g->verticalScrollBar()->sizeHint().width();
    int exceso = total - ancho;
    if (exceso <= 0)
        return;
    std::vector<int> cols;
    for (int c : texto)
        if (c >= 0 && c < h->count() && !g->isColumnHidden(c))
            cols.push_back(c);
    std::sort(cols.begin(), cols.end(), [g](int a, int b) { return g->columnWidth(a) > g->columnWidth(b); });
    for (int c : cols) {
        const int cede = std::min(exceso, g->columnWidth(c) - minimo);
        if (cede <= 0)
            continue;
        g->setColumnWidth(c, g->columnWidth(c) - cede);
        exceso -= cede;
        if (exceso <= 0)
            break;
    }
}
