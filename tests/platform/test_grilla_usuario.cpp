// The grid as a user's keys and mouse drive it: clicks at the cells' rectangles, real key events, no
// edit started by F2 and no row made current by code unless the window itself would do so.
#include "platform/FlexGrid.h"
#include "Foco.h"
#include "platform/Form.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window laid out like the program's: a box before the grid, the grid with a narrow fixed column 0,
// a hidden id column 1, a code column and an editable quantity column.
class VentanaGrilla : public Form {
public:
    QLineEdit* caja;
    FlexGrid* g;
    VentanaGrilla()
    {
        auto* lay = new QVBoxLayout(this);
        caja = new QLineEdit(this);
        g = new FlexGrid(this);
        lay->addWidget(caja);
        lay->addWidget(g);
        g->setCols(4);
        g->setColWidth(0, 105);
        g->setColHidden(1, true);
        for (int i = 1; i <= 3; ++i)
            g->AddItem({QString::number(100 + i), QStringLiteral("PT-0%1").arg(i), QStringLiteral("5")}, 1);
        g->setColEditable(3, true);
        resize(400, 300);
    }
};

class GrillaUsuario : public ::testing::Test {
protected:
    VentanaGrilla* w = nullptr;
    void SetUp() override
    {
        w = Forms::get<VentanaGrilla>();
        mostrar(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        Forms::descargarTodas();
        QApplication::processEvents();
    }
    QPoint centro(int fila, int col) const { return w->g->visualRect(w->g->model()->index(fila - 1, col)).center(); }
    void clic(int fila, int col) { QTest::mouseClick(w->g->viewport(), Qt::LeftButton, {}, centro(fila, col)); }
    QLineEdit* editor() const
    {
        for (QLineEdit* e : w->g->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
};

// Keys typed right after a click on the current cell start the edit with the first key; none is lost,
// however long the user waits between them.
TEST_F(GrillaUsuario, KeysTypedRightAfterAClickOnTheCurrentCellAllLand)
{
    for (int espera : {0, QApplication::doubleClickInterval() + 100}) {
        clic(2, 3);
        ASSERT_EQ(w->g->Row(), 2);
        clic(2, 3); // the cell is current now: this is the click that used to arm a delayed editor
        QTest::keyClick(w->g, Qt::Key_4);
        QTest::qWait(espera);
        ASSERT_TRUE(editor()) << "the key starts the edit";
        QTest::keyClick(editor(), Qt::Key_5);
        QTest::qWait(QApplication::doubleClickInterval() + 100); // a delayed editor would open by now
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor commits on a queued call
        EXPECT_EQ(w->g->TextMatrix(2, 3), QStringLiteral("45")) << "wait " << espera;
        w->g->setTextMatrix(2, 3, QStringLiteral("5"));
    }
}

// The current cell is never left in the hidden id column, so the arrows move from the first press,
// whichever way the grid got the focus.
TEST_F(GrillaUsuario, ArrowsMoveFromTheFirstPressAfterTabOrOpening)
{
    FlexGrid* g = w->g;
    EXPECT_EQ(g->Col(), 2) << "the default column 1 is hidden";
    g->setCol(1); // what the windows do on their id column
    EXPECT_EQ(g->Col(), 2);
    EXPECT_FALSE(g->isColumnHidden(g->currentIndex().column()));

    w->caja->setFocus();
    QTest::keyClick(w->caja, Qt::Key_Tab);
    ASSERT_TRUE(conFoco(g));
    EXPECT_LT(g->Row(), g->FixedRows()) << "filling the grid made no row current";
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 1);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->Row(), 1);

    // Hiding the column of the current cell moves the cell, not the arrows' ability.
    g->setCol(3);
    g->setColHidden(3, true);
    EXPECT_EQ(g->Col(), 2);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
}

// With no current row (the heading row, as after a reload), taking the focus chooses nothing; Down then
// starts at the first row and Up at the last.
TEST_F(GrillaUsuario, WithoutACurrentRowFocusChoosesNothingAndArrowsStartAtAnEnd)
{
    FlexGrid* g = w->g;
    struct Caso {
        Qt::Key tecla;
        int fila;
    } casos[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 3}};
    for (const Caso& k : casos) {
        g->setRow(0);
        w->caja->setFocus();
        QTest::keyClick(w->caja, Qt::Key_Tab);
        ASSERT_TRUE(conFoco(g));
        EXPECT_LT(g->Row(), g->FixedRows()) << "focus made a row current";
        QTest::keyClick(g, k.tecla);
        EXPECT_EQ(g->Row(), k.fila);
        EXPECT_EQ(g->Col(), 2);
    }
}

// A click below the last row keeps the current row and its highlight.
TEST_F(GrillaUsuario, AClickOnTheEmptyPartChangesNothing)
{
    FlexGrid* g = w->g;
    clic(2, 2);
    ASSERT_EQ(g->Row(), 2);
    const QRect ultima = g->visualRect(g->model()->index(2, 2));
    const QPoint vacio(ultima.center().x(), ultima.bottom() + 40);
    ASSERT_LT(vacio.y(), g->viewport()->height());
    ASSERT_FALSE(g->indexAt(vacio).isValid());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, vacio);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_TRUE(g->selectionModel()->isSelected(g->currentIndex())) << "the highlight stays on the current row";
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3);
}

// A click or double-click on a column heading neither highlights the column nor moves the current row:
// the row actions act on stays the one the user chose, or none.
TEST_F(GrillaUsuario, AClickOnAHeadingKeepsTheCurrentRowAndItsHighlight)
{
    FlexGrid* g = w->g;
    QHeaderView* h = g->horizontalHeader();
    struct Caso {
        int fila; // row clicked first; 0: none current
        int col;  // heading clicked
        bool doble;
    };
    for (const Caso& c : {Caso{2, 2, false}, Caso{3, 3, true}, Caso{2, 0, false}, Caso{0, 2, false}, Caso{0, 3, true}}) {
        if (c.fila) {
            clic(c.fila, 2);
        } else {
            g->Clear();
            for (int i = 1; i <= 3; ++i)
                g->AddItem({QString::number(100 + i), QStringLiteral("PT-0%1").arg(i), QStringLiteral("5")}, 1);
        }
        const int esperada = c.fila ? c.fila : -1;
        ASSERT_EQ(g->FilaVista(), esperada);
        const QPoint p(h->sectionViewportPosition(c.col) + h->sectionSize(c.col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        if (c.doble)
            QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
        const QString caso = QStringLiteral("row %1, heading %2%3").arg(c.fila).arg(c.col).arg(c.doble ? ", double" : "");
        EXPECT_EQ(g->FilaVista(), esperada) << caso.toStdString();
        EXPECT_EQ(g->Row() >= g->FixedRows() ? g->Row() : -1, esperada) << caso.toStdString();
        for (int f = 1; f < g->Rows(); ++f)
            EXPECT_EQ(g->FilaResaltada(f), f == esperada) << caso.toStdString() << ", highlight on row " << f;
    }
}

// The current row is the highlighted, framed one whatever happens to the rows: removing it leaves none,
// removing or sorting others keeps its record, a reload finds it again by its key or leaves none.
TEST_F(GrillaUsuario, TheCurrentRowFollowsItsRecordThroughRemovalsSortsAndReloads)
{
    FlexGrid* g = w->g;
    auto codigoActual = [&]() -> QString {
        const int r = g->Row();
        EXPECT_EQ(g->FilaVista(), r >= g->FixedRows() ? r : -1) << "frame and current row part ways";
        for (int f = 1; f < g->Rows(); ++f)
            EXPECT_EQ(g->FilaResaltada(f), f == r) << "highlight on row " << f;
        return r >= g->FixedRows() ? g->TextMatrix(r, 2) : QString();
    };
    auto recargar = [&](const QStringList& codigos) {
        g->Clear();
        for (const QString& c : codigos)
            g->AddItem({QString::number(100 + c.right(1).toInt()), c, QStringLiteral("5")}, 1);
    };

    clic(3, 2);
    g->RemoveItem(1);
    EXPECT_EQ(codigoActual(), "PT-03");
    g->RemoveItem(g->Row());
    EXPECT_EQ(codigoActual(), "");
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(codigoActual(), "PT-02") << "Down starts at the first row";

    recargar({"PT-01", "PT-02", "PT-03"});
    EXPECT_EQ(codigoActual(), "") << "no key declared: a reload leaves no row current";
    g->setColsClave({1});
    clic(1, 2);
    g->Sort(2, Qt::DescendingOrder);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(codigoActual(), "PT-01");
    clic(1, 2);
    recargar({"PT-02", "PT-04", "PT-03"});
    EXPECT_EQ(codigoActual(), "PT-03");
    EXPECT_EQ(g->Row(), 3);
    recargar({"PT-01", "PT-02"});
    EXPECT_EQ(codigoActual(), "") << "the chosen record is gone";
    g->setColsClave({});
}

// Tab and Shift+Tab in an open editor commit it and move the focus on as with no editor open; no other
// cell's editor opens, editable or not.
TEST_F(GrillaUsuario, TabFromAnEditorCommitsAndLeavesTheGrid)
{
    FlexGrid* g = w->g;
    for (Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Backtab}) {
        clic(2, 3);
        QTest::keyClick(g, Qt::Key_8);
        ASSERT_TRUE(editor());
        QTest::keyClick(editor(), tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(g->ColEditada(), -1);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(g->TextMatrix(2, 3), "8");
        EXPECT_TRUE(conFoco(w->caja)) << "the focus moves on as Tab does";
        EXPECT_EQ(g->TextMatrix(3, 3), "5");
    }
}

// Copying the whole grid (an export selects it from the heading row) leaves no row current, so none is
// highlighted either; Down then starts at the first row.
TEST_F(GrillaUsuario, CopyingTheWholeGridLeavesNoRowCurrentNorHighlighted)
{
    clic(2, 2);
    ASSERT_TRUE(w->g->FilaResaltada(2));
    w->g->Select(0, 1, w->g->Rows() - 1, w->g->Cols() - 1);
    EXPECT_LT(w->g->Row(), w->g->FixedRows());
    EXPECT_EQ(w->g->FilaVista(), -1);
    for (int r = w->g->FixedRows(); r < w->g->Rows(); ++r)
        EXPECT_FALSE(w->g->FilaResaltada(r)) << "row " << r;
    QTest::keyClick(w->g, Qt::Key_Down);
    EXPECT_EQ(w->g->Row(), 1);
    EXPECT_TRUE(w->g->FilaResaltada(1));
    EXPECT_FALSE(w->g->FilaResaltada(2));
}

} // namespace
