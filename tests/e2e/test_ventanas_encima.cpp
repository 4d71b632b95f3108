// Windows on a desktop with a window manager, clicked and typed at through the X server as a user does:
// a child stays above the opener that stays on screen, a click on a disabled opener brings the child
// forward with the focus, and a window opened by a double-click in the menu is the active one and takes
// the keys typed next, every time. The window manager learns which window a window stays above from the
// X property WM_TRANSIENT_FOR, read here as it reads it. Elsewhere (offscreen) these tests skip.
#include "ProgramaReal.h"
#include "ClicUsuario.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "formulas/frmRep_Formulas.h"
#include "orders/frmMov_FormulasCon.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmMov_OrdenesNew.h"
#include "planning/frmMov_MasterPlan01.h"
#include "planning/frmMov_MasterPlan02.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "planning/frmMov_ReqCon.h"
#include "planning/frmMov_ReqNew.h"
#include "shell/frmSys_Password.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "shell/frmMenu.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <cstdlib>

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

// The user drags a window by its title bar, through the X server, by `dx`, `dy`.
void arrastrarPorElTitulo(Usuario& u, std::function<QWidget*()> buscar, int dx, int dy)
{
    const QPoint desde = u.ver([&buscar] {
        QWidget* w = buscar();
        const QRect marco = marcoEnPantalla(w);
        return QPoint(marco.left() + 40, (marco.top() + w->geometry().top()) / 2);
    });
    const auto n = [](int v) { return QString::number(v); };
    xdotoolReal({QStringLiteral("mousemove"), n(desde.x()), n(desde.y()), QStringLiteral("mousedown"), QStringLiteral("1"),
                 QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"), n(desde.x() + dx / 2),
                 n(desde.y() + dy / 2), QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove"),
                 n(desde.x() + dx), n(desde.y() + dy), QStringLiteral("sleep"), QStringLiteral("0.2"),
                 QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The X window that the window manager keeps `w` above (its WM_TRANSIENT_FOR), 0 when it names none.
quintptr transitoriaEnX(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w)
        return 0;
    xcb_connection_t* c = x11->connection();
    const auto pedido = xcb_get_property(c, 0, xcb_window_t(w->winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, pedido, nullptr);
    quintptr id = 0;
    if (r && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r) >= 4)
        id = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return id;
}

} // namespace

// A chain of three windows, each shown by the one before it, as a user opens it from the menu.
struct Cadena {
    const char* nombre;
    const char* opcion; // the menu option of the first window
    std::function<void(Usuario&)> abrirHijas;
    std::function<std::array<QWidget*, 3>()> ventanas; // first to last; window thread only
};

const Cadena kCadenas[] = {
    // The list stays enabled under order entry; order entry is disabled under its formula lookup (F1).
    {"order list, new order, formula lookup", "PM0",
     [](Usuario& u) {
         u.hacer([] { clicBoton(viva<frmMov_OrdenesCon>()->tbProduccion, "N"); });
         ASSERT_TRUE(u.esperar(activa<frmMov_OrdenesNew>)) << u.ver(vistaDelUsuario);
         u.clicReal([] { return viva<frmMov_OrdenesNew>()->IdFormula; });
         ASSERT_TRUE(u.esperar([] { return QApplication::focusWidget() == viva<frmMov_OrdenesNew>()->IdFormula; }))
             << u.ver(vistaDelUsuario);
         u.hacer([] {
             QTest::keyPress(QApplication::focusWidget(), Qt::Key_F1);
             QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F1);
         });
         ASSERT_TRUE(u.esperar(activa<frmMov_FormulasCon>)) << u.ver(vistaDelUsuario);
     },
     [] { return std::array<QWidget*, 3>{viva<frmMov_OrdenesCon>(), viva<frmMov_OrdenesNew>(), viva<frmMov_FormulasCon>()}; }},
    // Both openers disabled: the plan list under the plan, the plan under its order generation.
    {"master plan list, plan, order generation", "PM10",
     [](Usuario& u) {
         u.hacer([] {
             FlexGrid* g = viva<frmMov_MasterPlanCon>()->vsData;
             int c = g->FixedCols();
             while (c < g->Cols() && g->ColHidden(c))
                 ++c;
             clicCelda(g, filaCon(g, frmMov_MasterPlanCon::ColDescripcion, QStringLiteral("PLAN DE REPOSICION")), c);
             clicBoton(viva<frmMov_MasterPlanCon>()->Toolbar1, "M");
         });
         ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlan01>)) << u.ver(vistaDelUsuario);
         u.clicReal([] { return viva<frmMov_MasterPlan01>()->cmdGenerar; });
         ASSERT_TRUE(u.esperar(activa<frmMov_MasterPlan02>)) << u.ver(vistaDelUsuario);
         // The plan opens over the whole list: the user drags it aside to reach the list.
         const QPoint antes = u.ver([] { return viva<frmMov_MasterPlan01>()->pos(); });
         arrastrarPorElTitulo(u, [] { return viva<frmMov_MasterPlan01>(); }, 600, 400);
         ASSERT_TRUE(u.esperar([antes] { return viva<frmMov_MasterPlan01>()->pos() != antes; }, 5000)) << "the plan did not move";
     },
     [] { return std::array<QWidget*, 3>{viva<frmMov_MasterPlanCon>(), viva<frmMov_MasterPlan01>(), viva<frmMov_MasterPlan02>()}; }},
};

// Each child of a chain names its opener to the window manager, the first window (opened by the menu,
// which hid itself) names none, and a real click on the first window, where neither child covers it,
// leaves every child stacked above its opener.
TEST(VentanasEncima, AChainOfChildrenStaysAboveItsOpenersWhenTheFirstIsClicked)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    for (const Cadena& k : kCadenas) {
        SCOPED_TRACE(k.nombre);
        ProgramaReal p;
        p.correr(kEntrarComoAdmin, [&k](Usuario& u) {
            ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
            elegirGrupoMenu(u, 1, k.opcion);
            u.hacer([&k] { clicEnOpcion(QString::fromLatin1(k.opcion)); });
            ASSERT_TRUE(u.esperar([&k] { return k.ventanas()[0] && k.ventanas()[0]->isActiveWindow(); })) << u.ver(vistaDelUsuario);
            k.abrirHijas(u);
            if (::testing::Test::HasFatalFailure())
                return;

            // What the window manager is told.
            auto dichas = [&k] {
                const auto v = k.ventanas();
                return QStringLiteral("first %1, second %2 (first is %3), third %4 (second is %5)")
                    .arg(transitoriaEnX(v[0]), 0, 16)
                    .arg(transitoriaEnX(v[1]), 0, 16)
                    .arg(v[0]->winId(), 0, 16)
                    .arg(transitoriaEnX(v[2]), 0, 16)
                    .arg(v[1]->winId(), 0, 16)
                    .toStdString();
            };
            EXPECT_TRUE(u.esperar([&k] {
                const auto v = k.ventanas();
                return transitoriaEnX(v[0]) == 0 && transitoriaEnX(v[1]) == v[0]->winId() && transitoriaEnX(v[2]) == v[1]->winId();
            }, 5000)) << "WM_TRANSIENT_FOR: " << u.ver(dichas);

            // A point of the first window, its title bar included, that neither child covers.
            u.clicReal([&k] { return k.ventanas()[0]; }, 1, [&k](QWidget* w) {
                const auto v = k.ventanas();
                const QRect marco = marcoEnPantalla(w).adjusted(5, 5, -5, -5);
                for (int y = marco.bottom(); y >= marco.top(); y -= 10)
                    for (int x = marco.left(); x <= marco.right(); x += 10)
                        if (!marcoEnPantalla(v[1]).contains(x, y) && !marcoEnPantalla(v[2]).contains(x, y))
                            return w->mapFromGlobal(QPoint(x, y));
                ADD_FAILURE() << "the children cover the first window";
                return QPoint(20, w->height() - 20);
            });
            EXPECT_TRUE(u.esperar([&k] {
                const auto v = k.ventanas();
                return apiladaEncima(v[1], v[0]) && apiladaEncima(v[2], v[1]);
            }, 5000)) << "stacking, bottom first: " << u.ver([&k] {
                const auto v = k.ventanas();
                QStringList ids;
                for (quintptr id : apilado())
                    ids << QString::number(id, 16);
                return QStringLiteral("%1 (first %2, second %3, third %4)")
                    .arg(ids.join(' '))
                    .arg(v[0]->winId(), 0, 16)
                    .arg(v[1]->winId(), 0, 16)
                    .arg(v[2]->winId(), 0, 16)
                    .toStdString();
            });
        });
        EXPECT_FALSE(p.bucleTermino);
    }
}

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
        EXPECT_TRUE(u.esperar([] { return transitoriaEnX(viva<frmMov_OrdenesNew>()) == viva<frmMov_OrdenesCon>()->winId(); }, 5000))
            << "the window manager is not told";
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

namespace {
// A point of `w` (screen coordinates, its title bar included) that `encima` does not cover.
QPoint puntoLibre(QWidget* w, QWidget* encima)
{
    const QRect marco = marcoEnPantalla(w).adjusted(8, 4, -8, -8);
    const QRect tapa = marcoEnPantalla(encima).adjusted(-10, -10, 10, 10);
    for (int y = marco.bottom(); y >= marco.top(); y -= 10)
        for (int x = marco.left(); x <= marco.right(); x += 10)
            if (!tapa.contains(x, y))
                return QPoint(x, y);
    ADD_FAILURE() << w->objectName().toStdString() << " is covered";
    return marco.center();
}

std::string pilaDe(std::initializer_list<QWidget*> ventanas)
{
    QStringList ids;
    for (quintptr id : apilado())
        ids << QString::number(id, 16);
    QStringList nombres;
    for (QWidget* w : ventanas)
        if (w)
            nombres << QStringLiteral("%1 %2 (transient for %3)")
                           .arg(w->objectName())
                           .arg(w->winId(), 0, 16)
                           .arg(transitoriaEnX(w), 0, 16);
    return QStringLiteral("stacking, bottom first: %1; %2").arg(ids.join(' '), nombres.join(", ")).toStdString();
}
} // namespace

// A user whose password the administrator reset: after the notice, "Cambiar Clave" is the menu's child,
// above the disabled menu and active, and a click on the menu (its body or its title bar) brings it
// forward with the keys going into it.
TEST(VentanasEncima, TheForcedPasswordChangeStaysAboveTheDisabledMenu)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    ProgramaReal p;
    p.correr({"-u", "nuevo", "-p", "nuevo", "-c", "0"}, [](Usuario& u) {
        ASSERT_FALSE(u.esperarCuadro("debe cambiar su contrase").isEmpty()) << u.ver(vistaDelUsuario);
        ASSERT_TRUE(u.responder());
        ASSERT_TRUE(u.esperar(activa<frmSys_Password>)) << u.ver(vistaDelUsuario);
        auto estado = [] { return pilaDe({viva<frmMenu>(), viva<frmSys_Password>()}); };
        EXPECT_TRUE(u.esperar([] {
            return !viva<frmMenu>()->isEnabled() && transitoriaEnX(viva<frmSys_Password>()) == viva<frmMenu>()->winId() &&
                   apiladaEncima(viva<frmSys_Password>(), viva<frmMenu>());
        }, 5000)) << u.ver(estado);
        // The menu's body, then its title bar.
        for (int vez = 0; vez < 2; ++vez) {
            const QPoint punto = u.ver([vez] {
                QWidget* m = viva<frmMenu>();
                if (vez == 1)
                    return QPoint(marcoEnPantalla(m).left() + 60, (marcoEnPantalla(m).top() + m->geometry().top()) / 2);
                return puntoLibre(m, viva<frmSys_Password>());
            });
            clicEnPantalla(punto);
            EXPECT_TRUE(u.esperar([] { return activa<frmSys_Password>() && apiladaEncima(viva<frmSys_Password>(), viva<frmMenu>()); }, 5000))
                << "click " << vez << ": " << u.ver(vistaDelUsuario) << "; " << u.ver(estado);
        }
        u.teclearReal(QStringLiteral("nuevo"));
        EXPECT_TRUE(u.esperar([] {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return e && e->window() == viva<frmSys_Password>() && e->text() == "nuevo";
        }, 5000)) << u.ver(vistaDelUsuario);
    });
    EXPECT_FALSE(p.bucleTermino);
}

// The requisition list (from the menu, which hides) opens a new requisition's header and stays enabled; the
// user clicks the list beside the header and closes it: the menu is shown again below the header, transient
// for no window, and the header keeps the front, the focus and the keys; a click on the menu then activates it.
TEST(VentanasEncima, TheMenuShownAgainGoesBelowTheWindowsStillOpen)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    ProgramaReal p;
    p.correr(kEntrarComoAdmin, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        elegirGrupoMenu(u, 1, "PM3");
        u.hacer([] { clicEnOpcion("PM3"); });
        ASSERT_TRUE(u.esperar(activa<frmMov_ReqCon>)) << u.ver(vistaDelUsuario);
        u.hacer([] { clicBoton(viva<frmMov_ReqCon>()->Toolbar1, "N"); });
        ASSERT_TRUE(u.esperar(activa<frmMov_ReqNew>)) << u.ver(vistaDelUsuario);
        // The header opens over the middle of the list: the user drags it aside to reach the list.
        const QPoint antes = u.ver([] { return viva<frmMov_ReqNew>()->pos(); });
        arrastrarPorElTitulo(u, [] { return viva<frmMov_ReqNew>(); }, 350, 300);
        ASSERT_TRUE(u.esperar([antes] { return viva<frmMov_ReqNew>()->pos() != antes; }, 5000)) << "the header did not move";
        clicEnPantalla(u.ver([] { return puntoLibre(viva<frmMov_ReqCon>(), viva<frmMov_ReqNew>()); }));
        ASSERT_TRUE(u.esperar(activa<frmMov_ReqCon>)) << u.ver(vistaDelUsuario);
        u.cerrarVentana([] { return viva<frmMov_ReqCon>(); });
        ASSERT_TRUE(u.esperar([] { return !viva<frmMov_ReqCon>() && viva<frmMenu>()->isVisible(); })) << u.ver(vistaDelUsuario);

        auto estado = [] { return pilaDe({viva<frmMenu>(), viva<frmMov_ReqNew>()}); };
        EXPECT_TRUE(u.esperar([] {
            return activa<frmMov_ReqNew>() && apiladaEncima(viva<frmMov_ReqNew>(), viva<frmMenu>()) &&
                   transitoriaEnX(viva<frmMenu>()) == 0;
        }, 5000)) << u.ver(vistaDelUsuario) << "; " << u.ver(estado);
        ASSERT_TRUE(u.esperar([] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == viva<frmMov_ReqNew>(); }))
            << u.ver(vistaDelUsuario);
        u.teclearReal(QStringLiteral("7"));
        EXPECT_TRUE(u.esperar([] {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return e && e->window() == viva<frmMov_ReqNew>() && e->text().contains('7');
        }, 5000)) << u.ver(vistaDelUsuario);
        EXPECT_TRUE(u.ver([] { return apiladaEncima(viva<frmMov_ReqNew>(), viva<frmMenu>()); })) << u.ver(estado);

        // The menu, where the header does not cover it: now the user works there.
        clicEnPantalla(u.ver([] { return puntoLibre(viva<frmMenu>(), viva<frmMov_ReqNew>()); }));
        EXPECT_TRUE(u.esperar(activa<frmMenu>, 5000)) << u.ver(vistaDelUsuario);
    });
    EXPECT_FALSE(p.bucleTermino);
}
