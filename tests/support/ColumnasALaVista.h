#pragma once
#include "platform/FlexGrid.h"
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

// The figure and entry columns of a grid that a user cannot read whole without scrolling: out of the
// viewport, heading cut, or a cell shown on screen cut ("1,099,99…"); "" when every one shows.
inline std::string cifrasFuera(FlexGrid* g)
{
    QApplication::processEvents(); // what the user sees once the window's load has been drawn
    QStringList out;
    const int vista = g->viewport()->width();
    const QHeaderView* h = g->horizontalHeader();
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        if (g->ColHidden(c) || g->columnWidth(c) == 0 || !columnaDeCifras(g, c))
            continue;
        const int x = h->sectionPosition(c); // from the grid's left edge, whatever was scrolled
        const int w = g->columnWidth(c);
        QString falta;
        if (x < 0 || x + w > vista)
            falta = QStringLiteral("out of view (x %1, width %2, viewport %3)").arg(x).arg(w).arg(vista);
        else if (h->isVisible() && h->sectionSizeHint(c) > w)
            falta = QStringLiteral("heading cut (width %1, heading %2)").arg(w).arg(h->sectionSizeHint(c));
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

// Every grid of the window, on every tab the user can click, shows its figure and entry columns whole,
// and every locked box the start of its text. The tab the window had is clicked again at the end.
inline void comprobarColumnasALaVista(QWidget* w, const std::string& donde)
{
    QList<QPair<QTabWidget*, int>> antes;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->isVisible())
            antes << qMakePair(t, t->currentIndex());
    const auto revisar = [&](const std::string& cuando) {
        for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
            if (g->isVisible()) {
                EXPECT_EQ(cifrasFuera(g), "") << donde << cuando << "/" << g->objectName().toStdString();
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
