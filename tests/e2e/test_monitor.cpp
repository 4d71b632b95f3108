// The shop-floor monitor in the running program: opened from the menu, the keypad over it, a real
// "Pin Invalido" box and the focus coming back, and the menu again when the monitor closes.
#include "ProgramaReal.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "planning/frmMov_MasterPlanMonitor02.h"
#include "shell/frmMenu.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList ordenes()
{
    QStringList r;
    FlexGrid* g = viva<frmMov_MasterPlanMonitor01>()->vsData;
    for (int i = 1; i < g->Rows(); ++i)
        r << g->TextMatrix(i, frmMov_MasterPlanMonitor01::ColNumero);
    return r;
}

} // namespace

TEST(ProgramaMonitor, AnOperatorTakesAnOrderWithThePinKeypad)
{
    ProgramaReal p;
    p.correr({"-u", "planif", "-p", "planif", "-c", "0"}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        u.hacer([] { viva<frmMenu>()->lvMenu->setFocus(); });
        for (int i = 0; i < 5 && !u.ver([] { return opcionDelMenu("PM11") != nullptr; }); ++i) {
            u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
            u.esperar([] { return opcionDelMenu("PM11") != nullptr; }, 2000);
        }
        ASSERT_TRUE(u.ver([] { return opcionDelMenu("PM11") != nullptr; }));
        u.hacer([] { clicEnOpcion("PM11"); });
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlanMonitor01>));
        EXPECT_FALSE(u.ver([] { return viva<frmMenu>()->isVisible(); }));
        EXPECT_EQ(u.ver(ordenes), (QStringList{"1003", "1015", "1016"}));

        // 1016 chosen, "Asignar Orden": the keypad comes up over the monitor, which stays enabled.
        u.hacer([] { viva<frmMov_MasterPlanMonitor01>()->vsData->setRow(3); });
        u.clic([] { return viva<frmMov_MasterPlanMonitor01>()->cmdAsignar; });
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlanMonitor02>));
        EXPECT_TRUE(u.ver([] { return viva<frmMov_MasterPlanMonitor01>()->isEnabled(); }));
        EXPECT_EQ(u.ver([] { return tag(viva<frmMov_MasterPlanMonitor02>()); }), "1016");

        // Three digits: the box, then the keypad again with its digits.
        u.escribir([] { return viva<frmMov_MasterPlanMonitor02>()->Codigo; }, "123");
        u.tecla([] { return viva<frmMov_MasterPlanMonitor02>()->Codigo; }, Qt::Key_Return);
        EXPECT_EQ(u.esperarCuadro("Pin"), "Pin Invalido");
        ASSERT_TRUE(u.responder(QMessageBox::Ok));
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlanMonitor02>));
        EXPECT_EQ(u.ver([] { return viva<frmMov_MasterPlanMonitor02>()->Codigo->text(); }), "123");

        // The fourth digit from the keypad, then accept: the order is taken, the keypad goes, the monitor
        // has already dropped it.
        u.clic([] { return viva<frmMov_MasterPlanMonitor02>()->cmdVal[4]; });
        u.clic([] { return viva<frmMov_MasterPlanMonitor02>()->cmdVal[11]; });
        ASSERT_TRUE(u.esperar([] { return !Forms::existe<frmMov_MasterPlanMonitor02>(); })) << u.esperarCuadro({}, 10).toStdString();
        ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlanMonitor01>));
        EXPECT_EQ(u.ver(ordenes), (QStringList{"1003", "1015"}));

        u.cerrarVentana([] { return viva<frmMov_MasterPlanMonitor01>(); });
        EXPECT_TRUE(u.esperar(activa<frmMenu>));
    });
    EXPECT_FALSE(p.bucleTermino);
}
