// A click on a check box is a click on its cell: the cell becomes current and its row highlighted, so
// Space then turns that row, in the grid and in the list alike.
#include "ClicCasilla.h"
#include "Foco.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A grid laid out like the warehouse and requisition choices (fixed column, tick column, id, name) and
// a list with check boxes, both with four rows.
class VentanaCasillas : public Form {
public:
    FlexGrid* g;
    ListView* l;
    VentanaCasillas()
    {
        auto* lay = new QHBoxLayout(this);
        g = new FlexGrid(this);
        l = new ListView(this);
        lay->addWidget(g);
        lay->addWidget(l);
        g->setCols(4);
        g->setColWidth(0, 105);
        g->setColAlignment(1, Qt::AlignCenter);
        g->setColEditable(1, true);
        g->setAntesDeEditar([](int, int col) { return col == 1; });
        g->setSeleccionPorFila(true);
        l->setCheckboxes(true);
        l->agregarColumna(QStringLiteral("Codigo"), 1500);
        l->agregarColumna(QStringLiteral("Nombre"), 2500);
        for (int i = 1; i <= 4; ++i) {
            const QString id = QStringLiteral("B0%1").arg(i);
            g->setCellChecked(g->AddItem({QString(), id, QStringLiteral("BODEGA %1").arg(i)}, 1), 1, false);
            l->agregar({id, QStringLiteral("BODEGA %1").arg(i)});
        }
        resize(700, 300);
    }
};

struct CasoCasilla {
    const char* nombre;
    std::function<QAbstractItemView*(VentanaCasillas*)> vista;
    int colCasilla;
    int colTexto;   // a column that takes no edit
    std::function<bool(VentanaCasillas*, int)> marcada;   // row counted from 1
    std::function<int(VentanaCasillas*)> actual;          // current row, 0 when none
    std::function<bool(VentanaCasillas*, int)> resaltada;
};

const CasoCasilla kControles[] = {
    {"FlexGrid", [](VentanaCasillas* w) -> QAbstractItemView* { return w->g; }, 1, 3,
     [](VentanaCasillas* w, int f) { return w->g->CellChecked(f, 1); },
     [](VentanaCasillas* w) { return w->g->Row() >= 1 ? w->g->Row() : 0; },
     [](VentanaCasillas* w, int f) { return w->g->FilaResaltada(f); }},
    {"ListView", [](VentanaCasillas* w) -> QAbstractItemView* { return w->l; }, 0, 1,
     [](VentanaCasillas* w, int f) { return ListView::marcado(w->l->ListItem(f)); },
     [](VentanaCasillas* w) { return w->l->SelectedItem() ? w->l->indice(w->l->SelectedItem()) : 0; },
     [](VentanaCasillas* w, int f) { return w->l->ListItem(f)->isSelected(); }},
};

class ClicCasilla : public ::testing::TestWithParam<CasoCasilla> {
protected:
    VentanaCasillas* w = nullptr;
    void SetUp() override
    {
        w = Forms::get<VentanaCasillas>();
        mostrar(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override
    {
        Forms::descargarTodas();
        QApplication::processEvents();
    }
};

} // namespace

// Down makes the first row current; a click on the fourth row's box ticks it and makes it current; Space
// then unticks the fourth row and leaves the first alone. A click on row 2's box, Down and Space tick
// row 3. Space after a click on another cell of a row turns that row.
TEST_P(ClicCasilla, TheClickedBoxsRowBecomesCurrentAndSpaceTurnsIt)
{
    const CasoCasilla& c = GetParam();
    QAbstractItemView* v = c.vista(w);
    v->setFocus();
    ASSERT_TRUE(conFoco(v));
    teclaReal(Qt::Key_Down, "Down");
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.actual(w) == 1; })) << "Down made no row current";

    ASSERT_TRUE(clicEnCasilla(v, v->model()->index(3, c.colCasilla)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.marcada(w, 4); })) << "the click missed the box";
    EXPECT_EQ(c.actual(w), 4);
    for (int f = 1; f <= 4; ++f)
        EXPECT_EQ(c.resaltada(w, f), f == 4) << "highlight on row " << f;

    teclaReal(Qt::Key_Space, "space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.marcada(w, 4); })) << "Space did not turn the clicked row";
    EXPECT_FALSE(c.marcada(w, 1)) << "Space turned the row current before the click";

    // Row 2's box, then Down and Space: row 3 is ticked.
    ASSERT_TRUE(clicEnCasilla(v, v->model()->index(1, c.colCasilla)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.marcada(w, 2); }));
    teclaReal(Qt::Key_Down, "Down");
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.actual(w) == 3; })) << "current row " << c.actual(w);
    teclaReal(Qt::Key_Space, "space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.marcada(w, 3); }));
    EXPECT_FALSE(c.marcada(w, 1));
    EXPECT_FALSE(c.marcada(w, 4));

    // A click on another cell of row 1, then Space: row 1 turns.
    ASSERT_TRUE(clicRealEn(v->viewport(), v->visualRect(v->model()->index(0, c.colTexto))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.actual(w) == 1; }));
    teclaReal(Qt::Key_Space, "space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.marcada(w, 1); })) << "Space did not turn the clicked row";
    EXPECT_TRUE(c.marcada(w, 3));
}

// Each click on a box turns it, the two of a double-click too: a double-click on row 3's box leaves it as it
// was, and a click then clears it.
TEST_P(ClicCasilla, EachClickOfADoubleClickTurnsTheBox)
{
    const CasoCasilla& c = GetParam();
    QAbstractItemView* v = c.vista(w);
    const QModelIndex i = v->model()->index(2, c.colCasilla);
    ASSERT_TRUE(clicEnCasilla(v, i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.marcada(w, 3); })) << "the click missed the box";
    ASSERT_TRUE(clicRealEn(v->viewport(), rectCasilla(v, i), 2));
    // The double-click is over once the interval in which a click would join it has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_TRUE(c.marcada(w, 3)) << "the double-click turned the box once";
    ASSERT_TRUE(clicEnCasilla(v, i));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.marcada(w, 3); })) << "the click after the double-click missed";
}

INSTANTIATE_TEST_SUITE_P(Controles, ClicCasilla, ::testing::ValuesIn(kControles),
                         [](const ::testing::TestParamInfo<CasoCasilla>& i) { return std::string(i.param.nombre); });
