#include "AbrirVentana.h"
#include "ColumnasALaVista.h"
#include "QxTest.h"
#include "catalogs/frmCat_Gastos.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "planning/frmMov_ReqArtNew.h"
#include "platform/FlexGrid.h"
#include "platform/ListView.h"
#include "shell/Despacho.h"
#include "shell/Globales.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using ColumnasDeTexto = QxTest;

// What a grid shows cut, whether in view or scrolled to: a visible column's heading, or a cell of any row
// (the windows below size their columns to their contents); "" when everything is whole.
std::string celdasCortadas(FlexGrid* g)
{
    QApplication::processEvents(); // the grid's own fitting runs once the load is drawn
    QStringList out;
    const QHeaderView* h = g->horizontalHeader();
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        const int w = g->columnWidth(c);
        if (g->ColHidden(c) || w == 0)
            continue;
        if (h->sectionSizeHint(c) > w)
            out << QStringLiteral("heading '%1' (width %2, needs %3)").arg(g->TextMatrix(0, c)).arg(w).arg(h->sectionSizeHint(c));
        QStyleOptionViewItem op;
        op.initFrom(g->viewport());
        op.font = g->font();
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            const QModelIndex i = g->model()->index(r, c);
            const int hace = g->itemDelegate()->sizeHint(op, i).width();
            if (hace > w) {
                out << QStringLiteral("'%1' row %2 '%3' (width %4, needs %5)")
                           .arg(g->TextMatrix(0, c))
                           .arg(r + g->FixedRows())
                           .arg(i.data().toString())
                           .arg(w)
                           .arg(hace);
                break;
            }
        }
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

int filaConTexto(const FlexGrid* g, int col, const QString& texto)
{
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto)
            return r;
    return -1;
}

} // namespace

// The costing detail, normal and read-only: names, suppliers and headings whole; the grid scrolls.
TEST_F(ColumnasDeTexto, CostingDetailShowsNamesAndHeadingsWhole)
{
    gIdAgencia = gIdCentral = QStringLiteral("01");
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM2")));
    auto* l = esperarActiva<frmMov_OrdenConta>();
    const int r = filaConTexto(l->vsData, 1, QStringLiteral("1008"));
    ASSERT_GT(r, 0);
    l->vsData->setRow(r);
    l->Costear();
    ASSERT_TRUE(QTest::qWaitFor([] { return Forms::existe<frmMov_OrdenContaDet>(); }, 5000));
    auto* d = esperarActiva<frmMov_OrdenContaDet>();
    ASSERT_GE(d->vsData->Rows(), 2);
    EXPECT_EQ(celdasCortadas(d->vsData), "") << "1008";
    EXPECT_EQ(cifrasFuera(d->vsData, true), "") << "1008";
    EXPECT_GT(d->vsData->horizontalScrollBar()->maximum(), 0) << "the columns are wider than the window: it scrolls";
    d->close();
    QApplication::processEvents();
    Forms::descargarTodas();

    ASSERT_TRUE(abrirVentana(QStringLiteral("PX0"), QStringLiteral("1010")));
    d = esperarActiva<frmMov_OrdenContaDet>();
    ASSERT_GE(d->vsData->Rows(), 2);
    EXPECT_EQ(celdasCortadas(d->vsData), "") << "1010";
}

// The requisition picker: two presentations of one article differ only at the end of their names.
TEST_F(ColumnasDeTexto, PickerShowsPresentationsThatDifferAtTheEndWhole)
{
    auto* w = abrirActiva<frmMov_ReqArtNew>();
    QTest::keyClicks(w->Consulta, QStringLiteral("AZUCAR"));
    QTest::keyClick(w->Consulta, Qt::Key_Return);
    ASSERT_GT(filaConTexto(w->vsData, frmMov_ReqArtNew::ColIdPresentacion, QStringLiteral("304")), 0);
    ASSERT_GT(filaConTexto(w->vsData, frmMov_ReqArtNew::ColIdPresentacion, QStringLiteral("305")), 0);
    EXPECT_EQ(celdasCortadas(w->vsData), "");
    // An empty search lists everything: still nothing cut.
    w->Consulta->clear();
    QTest::keyClick(w->Consulta, Qt::Key_Return);
    EXPECT_EQ(celdasCortadas(w->vsData), "");
}

// The additional request list: its dates show their time.
TEST_F(ColumnasDeTexto, RequestListShowsDatesWithTheirTime)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM4")));
    auto* w = esperarActiva<frmMov_SolProdAdicionalCon>();
    ASSERT_GE(w->vsData->Rows(), 2);
    EXPECT_TRUE(w->vsData->TextMatrix(1, frmMov_SolProdAdicionalCon::ColFecha).endsWith(QStringLiteral("M")));
    EXPECT_EQ(celdasCortadas(w->vsData), "");
}

// The cost item list: the widths the window gives, all in view, the last whole.
TEST_F(ColumnasDeTexto, CostItemListShowsItsColumnsAtTheirWidthsAllInView)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PC1")));
    auto* w = esperarActiva<frmCat_Gastos>();
    ListView* l = w->lvData;
    ASSERT_GE(l->count(), 1);
    QApplication::processEvents();
    EXPECT_EQ(l->columnWidth(0), 0);
    EXPECT_EQ(l->columnWidth(1), 3000 / 15);
    EXPECT_EQ(l->columnWidth(2), 2000 / 15);
    EXPECT_EQ(l->columnWidth(3), 1440 / 15);
    EXPECT_GE(l->columnWidth(4), 1440 / 15);
    const QHeaderView* h = l->header();
    EXPECT_LE(h->sectionViewportPosition(4) + 1440 / 15, l->viewport()->width()) << "'Cuenta Contable' cut at opening";
    EXPECT_EQ(h->offset(), 0);
    EXPECT_EQ(titulosCortados(l), "");
}
