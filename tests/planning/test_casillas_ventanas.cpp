// The warehouse tick list as a user works it: a click on a row's check box makes that row current, so
// Space then turns the clicked row, not the one current before the click.
#include "ClicCasilla.h"
#include "Foco.h"
#include "PlanningTest.h"
#include "planning/frmMov_MasterPlan03.h"
#include "planning/frmMov_MasterPlan04.h"
#include <QPushButton>

using W4 = frmMov_MasterPlan04;

// Down makes a row current; a click on another row's box ticks it and makes it current; Space unticks
// that row and leaves the one current before alone.
TEST_F(PlanningTest, WarehouseSpaceTurnsTheRowWhoseBoxWasClicked)
{
    auto* w = Formulario<frmMov_MasterPlan03>();
    setTag(w, QStringLiteral("2"));
    mostrar(w);
    ASSERT_TRUE(ventanaConFoco(w));
    w->cmdAuto->click();
    auto* b = Formulario<W4>();
    ASSERT_TRUE(ventanaConFoco(b));
    FlexGrid* g = b->vsData;
    const int ultima = g->Rows() - 1;
    ASSERT_GE(ultima, 2) << "the fixture needs two warehouses";
    g->setFocus();
    ASSERT_TRUE(conFoco(g));
    teclaReal(Qt::Key_Down, "Down");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->Row() >= 1 && g->FilaResaltada(g->Row()); }));
    const int antes = g->Row();
    const int otra = antes == ultima ? 1 : ultima;

    ASSERT_TRUE(clicEnCasilla(g, g->model()->index(otra - 1, W4::ColCheck)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->CellChecked(otra, W4::ColCheck); })) << "the click missed the box";
    EXPECT_EQ(g->Row(), otra);
    EXPECT_TRUE(g->FilaResaltada(otra));
    EXPECT_FALSE(g->FilaResaltada(antes));

    teclaReal(Qt::Key_Space, "space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g->CellChecked(otra, W4::ColCheck); }));
    EXPECT_FALSE(g->CellChecked(antes, W4::ColCheck)) << "Space ticked the row current before the click";
    EXPECT_EQ(b->ListaBodegas(), "");
}
