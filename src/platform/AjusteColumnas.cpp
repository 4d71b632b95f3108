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
    // The widest give way first, down to a common width: the narrower text columns keep theirs.
    std::vector<int> anchos;
    for (int c : cols)
        anchos.push_back(g->columnWidth(c));
    const auto cedido = [&](int nivel) {
        int t = 0;
        for (int a : anchos)
            t += std::max(0, a - nivel);
        return t;
    };
    int nivel = anchos.empty() ? minimo : *std::max_element(anchos.begin(), anchos.end());
    while (nivel > minimo && cedido(nivel) < exceso)
        --nivel;
    for (int c : cols)
        if (g->columnWidth(c) > nivel)
            g->setColumnWidth(c, nivel);
}
