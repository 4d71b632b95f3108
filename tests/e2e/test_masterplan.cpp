// The master plan list in the running program: opened from the menu, a new plan opened in the plan window
// with the list disabled, the plan window's own box not reloading it, and the list back with the new plan.
#include "ProgramaReal.h"
#include "planning/frmMov_MasterPlan01.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "shell/frmMenu.h"
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(ProgramaMasterPlan, NewPlanFromTheMenuAndBackToTheList)
{
    ProgramaReal p;
    p.correr({"-u", "admin", "-p", "admin", "-c", "0"}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        u.hacer([] { viva<frmMenu>()->lvMenu->setFocus(); });
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
        ASSERT_TRUE(u.esperar([] { return opcionDelMenu("PM10") != nullptr; }));
        u.hacer([] { clicEnOpcion("PM10"); });
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlanCon>)) << u.esperarCuadro({}, 10).toStdString();
        EXPECT_EQ(u.ver([] { return viva<frmMov_MasterPlanCon>()->vsData->Rows(); }), 4);

        // Nueva: the plan window of plan 4, the list disabled behind it.
        u.hacer([] { viva<frmMov_MasterPlanCon>()->Toolbar1->boton("N")->trigger(); });
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlan01>));
        EXPECT_EQ(u.ver([] { return tag(viva<frmMov_MasterPlan01>()); }), "4");
        EXPECT_FALSE(u.ver([] { return viva<frmMov_MasterPlanCon>()->isEnabled(); }));

        // The generation check on an empty plan: its box, then the plan window again, nothing opened.
        u.clic([] { return viva<frmMov_MasterPlan01>()->cmdGenerar; });
        EXPECT_EQ(u.esperarCuadro("No hay"), "No hay presentaciones validadas pendientes de generar orden");
        ASSERT_TRUE(u.responder(QMessageBox::Ok));
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlan01>));

        // Closing the plan window reloads the list, which shows the new plan and takes the focus.
        u.cerrarVentana([] { return viva<frmMov_MasterPlan01>(); });
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlanCon>));
        EXPECT_EQ(u.ver([] { return viva<frmMov_MasterPlanCon>()->vsData->TextMatrix(4, frmMov_MasterPlanCon::ColEstado); }),
                  "PENDIENTE");

        // Closing the list shows the menu again.
        u.cerrarVentana([] { return viva<frmMov_MasterPlanCon>(); });
        ASSERT_TRUE(u.esperar(activa<frmMenu>));
    });
    EXPECT_FALSE(p.bucleTermino);
}
