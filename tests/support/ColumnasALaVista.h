#pragma once
#include "platform/FlexGrid.h"
#include "platform/ListView.h"
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <algorithm>

// Columns a user must read or type in: the editable ones and those whose cells hold figures ("1,250.00",
// "$. 3.50", "Q. 800.0000", "12.5 %", a check box); a column with no cells counts by its editability alone.
inline bool columnaDeCifras(const FlexGrid* g, int c)
{
    if (g->ColEditable(c))
        return true;
    bool alguna = false;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (g->RowHidden(r))
            continue;
        if (g->CellHasCheck(r, c))
            return true;
        const QString t = g->TextMatrix(r, c).trimmed();
        if (t.isEmpty())
            continue;
        static const QRegularExpression cifra(QStringLiteral("^(\\$\\.?|[A-Za-z]{1,3}\\.)? *[-+]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+) *%?$"));
        if (!cifra.match(t).hasMatch())
            return false;
        alguna = true;
    }
    return alguna;
}

// The room the visible columns left of `col` hold beyond what they need: their heading, and the widest of
// their cells. 0 when a figure column out of view is out of view only because the grid is full.
inline int holguraAntes(const FlexGrid* g, int col)
{
    const QHeaderView* h = g->horizontalHeader();
    int holgura = 0;
    for (int c = g->FixedCols(); c < col; ++c) {
        const int w = g->columnWidth(c);
        if (g->ColHidden(c) || w == 0)
            continue;
        const int necesita = std::max(h->isVisible() ? h->sectionSizeHint(c) : 0, static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c));
        // A pixel or two of rounding per column is no room a user could use.
        if (w > necesita + 2)
            holgura += w - necesita;
    }
    return holgura;
}

// What a user cannot read of a grid: a visible column whose heading is cut, and a figure or entry column
// that shows a cell on screen cut ("1,099,99…") or is out of the viewport while the columns before it hold
// room they do not need; "" when every one shows. A grid whose columns need more room than it has
// scrolls: a figure column past the edge then is no fault. With `seDesplazan` (a grid whose figures alone
// are wider than its window) figure columns may lie out of view whatever the columns before them hold.
inline std::string cifrasFuera(FlexGrid* g, bool seDesplazan = false)
{
    QApplication::processEvents(); // what the user sees once the window's load has been drawn
    QStringList out;
    const int vista = g->viewport()->width();
    const QHeaderView* h = g->horizontalHeader();
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        if (g->ColHidden(c) || g->columnWidth(c) == 0)
            continue;
        const int w = g->columnWidth(c);
        // Every heading is read whole, words and figures alike, in view or scrolled to.
        if (h->isVisible() && h->sectionSizeHint(c) > w) {
            out << QStringLiteral("col %1 '%2' heading cut (width %3, heading %4)").arg(c).arg(g->TextMatrix(0, c)).arg(w).arg(h->sectionSizeHint(c));
            continue;
        }
        if (!columnaDeCifras(g, c))
            continue; // words may lie out of view: the grid scrolls to them
        const int x = h->sectionPosition(c); // from the grid's left edge, whatever was scrolled
        const bool fuera = x < 0 || x + w > vista;
        if (fuera && (seDesplazan || holguraAntes(g, c) == 0))
            continue; // the columns before it need all their room: the grid scrolls to it
        QString falta;
        if (fuera)
            falta = QStringLiteral("out of view (x %1, width %2, viewport %3; the columns before it hold %4 px more than they need)")
                        .arg(x)
                        .arg(w)
                        .arg(vista)
                        .arg(holguraAntes(g, c));
        else
            for (int r = g->rowAt(0); r >= 0 && r < g->model()->rowCount() && g->rowViewportPosition(r) < g->viewport()->height(); ++r) {
                if (g->isRowHidden(r))
                    continue;
                QStyleOptionViewItem op;
                op.initFrom(g->viewport());
                op.font = g->font();
                const QModelIndex i = g->model()->index(r, c);
                const int hace = g->itemDelegate()->sizeHint(op, i).width();
                if (hace > w) {
                    falta = QStringLiteral("row %1 '%2' cut (width %3, needs %4)").arg(r + g->FixedRows()).arg(i.data().toString()).arg(w).arg(hace);
                    break;
                }
            }
        if (!falta.isEmpty())
            out << QStringLiteral("col %1 '%2' %3").arg(c).arg(g->TextMatrix(0, c), falta);
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

// The headings of a list that show cut; "" when every visible column shows its heading whole.
inline std::string titulosCortados(const ListView* l)
{
    QStringList out;
    const QHeaderView* h = l->header();
    if (!h->isVisible())
        return {};
    for (int c = 0; c < l->columnCount(); ++c) {
        const int w = l->columnWidth(c);
        if (l->isColumnHidden(c) || w == 0)
            continue;
        if (h->sectionSizeHint(c) > w)
            out << QStringLiteral("col %1 '%2' heading cut (width %3, heading %4)").arg(c).arg(l->colTitulo(c)).arg(w).arg(h->sectionSizeHint(c));
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

// Every grid of the window, on every tab the user can click, shows every heading whole and its figure and
// entry columns whole (out of view only with `seDesplazan`), and every locked box the start of its text.
// The tab the window had is clicked again at the end.
inline void comprobarColumnasALaVista(QWidget* w, const std::string& donde, bool seDesplazan = false)
{
    QList<QPair<QTabWidget*, int>> antes;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->isVisible())
            antes << qMakePair(t, t->currentIndex());
    const auto revisar = [&](const std::string& cuando) {
        for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
            if (g->isVisible()) {
                EXPECT_EQ(cifrasFuera(g, seDesplazan), "") << donde << cuando << "/" << g->objectName().toStdString();
            }
        }
        for (ListView* l : w->findChildren<ListView*>()) {
            if (l->isVisible()) {
                EXPECT_EQ(titulosCortados(l), "") << donde << cuando << "/" << l->objectName().toStdString();
            }
        }
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (e->isVisible() && !e->hasFocus() && (e->isReadOnly() || !e->isEnabled()) && e->echoMode() == QLineEdit::Normal) {
                EXPECT_EQ(e->cursorPosition(), 0) << donde << cuando << "/" << e->objectName().toStdString() << " shows the end of \""
                                                  << e->text().toStdString() << "\"";
            }
        }
    };
    revisar("");
    for (const auto& [t, actual] : antes)
        for (int i = 0; i < t->count(); ++i) {
            if (i == actual || !t->isTabEnabled(i) || !t->isVisible())
                continue;
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
            if (t->currentIndex() == i)
                revisar(" tab '" + t->tabText(i).toStdString() + "'");
        }
    for (const auto& [t, actual] : antes)
        if (t->isVisible() && t->currentIndex() != actual)
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(actual).center());
}
