// Windows on a desktop with a window manager, clicked and typed at through the X server as a user does:
// a child stays above the opener that stays on screen, a click on a disabled opener brings the child
// forward with the focus, and a window opened by a double-click in the menu is the active one and takes
// the keys typed next, every time. Elsewhere (offscreen) these tests skip.
#include "ProgramaReal.h"
#include "ClicUsuario.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "formulas/frmRep_Formulas.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmMov_OrdenesNew.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "shell/frmMenu.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

const QStringList kEntrarComoAdmin = {"-u", "admin", "-p", "admin", "-c", "0"};

// What the user sees, for failure messages.
std::string vistaDelUsuario()
{
    QWidget* a = QApplication::activeWindow();
    QWidget* f = QApplication::focusWidget();
    return QStringLiteral("active: %1, focus: %2")
        .arg(a ? a->objectName() : QStringLiteral("none"), f ? f->objectName() + "/" + f->metaObject()->className() : "none")
        .toStdString();
}

// The menu's group of row `grupo` (0 is the top one) chosen with the keyboard: no group is current
// before the first Down.
void elegirGrupoMenu(Usuario& u, int grupo, const char* opcion)
{
    u.hacer([] { viva<frmMenu>()->lvMenu->setFocus(); });
    for (int i = 0; i <= grupo; ++i)
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
    ASSERT_TRUE(u.esperar([opcion] { return opcionDelMenu(QString::fromLatin1(opcion)) != nullptr; })) << opcion;
}

// A double-click on a menu option, through the X server.
void dobleClicOpcion(Usuario& u, const char* codigo)
{
    u.clicReal([] { return viva<frmMenu>()->lvOpciones->viewport(); }, 2, [codigo](QWidget*) {
        return viva<frmMenu>()->lvOpciones->visualItemRect(opcionDelMenu(QString::fromLatin1(codigo))).center();
    });
}

} // namespace

// Order entry opened by "Modificar" over the maximised order list: a click on the grey list leaves order
// entry above it, active, with its focus in a control that takes input, and the keys go there.
TEST(VentanasEncima, AClickOnTheDisabledOrderListBringsOrderEntryForward)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    ProgramaReal p;
    p.correr(kEntrarComoAdmin, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        elegirGrupoMenu(u, 1, "PM0");
        u.hacer([] { clicEnOpcion("PM0"); });
        ASSERT_TRUE(u.esperar(activa<frmMov_OrdenesCon>)) << vistaDelUsuario();
        const int fila = u.ver([] {
            FlexGrid* g = viva<frmMov_OrdenesCon>()->vsData;
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                if (g->TextMatrix(r, frmMov_OrdenesCon::ColNumero) == "1014")
                    return r;
            return -1;
        });
        ASSERT_GT(fila, 0);
        u.hacer([fila] {
            clicCelda(viva<frmMov_OrdenesCon>()->vsData, fila, frmMov_OrdenesCon::ColNumero);
            clicBoton(viva<frmMov_OrdenesCon>()->tbProduccion, "M");
        });
        ASSERT_TRUE(u.esperar(activa<frmMov_OrdenesNew>)) << u.ver(vistaDelUsuario);
        EXPECT_TRUE(u.ver([] { return transitoriaDe(viva<frmMov_OrdenesNew>()) == viva<frmMov_OrdenesCon>(); }));
        EXPECT_TRUE(u.esperar([] { return tomaEntrada(QApplication::focusWidget()); })) << "modify mode: " << u.ver(vistaDelUsuario);

        // A click on the list, away from order entry (its bottom left corner).
        for (int vez = 0; vez < 2; ++vez) {
            u.clicReal([] { return viva<frmMov_OrdenesCon>(); }, 1, [](QWidget* w) { return QPoint(20, w->height() - 20); });
            EXPECT_TRUE(u.esperar(activa<frmMov_OrdenesNew>, 5000)) << "click " << vez << ": " << u.ver(vistaDelUsuario);
            EXPECT_TRUE(u.esperar([] { return apiladaEncima(viva<frmMov_OrdenesNew>(), viva<frmMov_OrdenesCon>()); }, 5000))
                << "order entry is under the list";
        }
        EXPECT_TRUE(u.ver([] { return tomaEntrada(QApplication::focusWidget()) &&
                                      QApplication::focusWidget()->window() == viva<frmMov_OrdenesNew>(); }))
            << u.ver(vistaDelUsuario);
    });
    EXPECT_FALSE(p.bucleTermino);
}

// "Cierre de Ordenes" opened by a double-click in the menu, left by "Salida", opened again by a double-click:
// each time it is active and the order number typed lands in its order box.
TEST(VentanasEncima, AWindowOpenedByADoubleClickInTheMenuTakesTheKeysEveryTime)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    ProgramaReal p;
    p.correr(kEntrarComoAdmin, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        elegirGrupoMenu(u, 1, "PM6");
        for (int vez = 1; vez <= 3; ++vez) {
            dobleClicOpcion(u, "PM6");
            ASSERT_TRUE(u.esperar(activa<frmMov_OrdenesCierre>)) << "time " << vez << ": " << u.ver(vistaDelUsuario);
            ASSERT_TRUE(u.esperar([] { return QApplication::focusWidget() == viva<frmMov_OrdenesCierre>()->IdOrdenProduccion; }))
                << "time " << vez << ": " << u.ver(vistaDelUsuario);
            u.teclearReal(QStringLiteral("1007"));
            EXPECT_TRUE(u.esperar([] { return viva<frmMov_OrdenesCierre>()->IdOrdenProduccion->text() == "1007"; }, 5000))
                << "time " << vez << ": the box holds \""
                << u.ver([] { return viva<frmMov_OrdenesCierre>()->IdOrdenProduccion->text(); }).toStdString() << "\"";
            u.hacer([] { clicBoton(viva<frmMov_OrdenesCierre>()->tbProduccion, "MP"); });
            ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.ver(vistaDelUsuario);
            ASSERT_TRUE(u.esperar([] { return opcionDelMenu("PM6") != nullptr; }));
        }

    });
    EXPECT_FALSE(p.bucleTermino);
}

// The formula printout's launcher opened the same way takes the keys typed next: it is small and centred,
// so the second click of the double-click lands on the desktop where the menu was.
TEST(VentanasEncima, TheFormulaPrintoutLauncherOpenedByADoubleClickTakesTheKeys)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    ProgramaReal p;
    p.correr(kEntrarComoAdmin, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        elegirGrupoMenu(u, 2, "PR0");
        dobleClicOpcion(u, "PR0");
        ASSERT_TRUE(u.esperar(activa<frmRep_Formulas>)) << u.ver(vistaDelUsuario);
        u.teclearReal(QStringLiteral("001"));
        EXPECT_TRUE(u.esperar([] {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return e && e->window() == viva<frmRep_Formulas>() && e->text() == "001";
        }, 5000)) << u.ver(vistaDelUsuario);
    });
    EXPECT_FALSE(p.bucleTermino);
}
