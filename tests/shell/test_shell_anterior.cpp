// The older login and the older tabbed menu.
#include "LoginBase.h"
#include "composicion/Ventanas.h"
#include "catalogs/frmCat_OperariosCon.h"
#include "delivery/frmMov_Monitoreo.h"
#include "formulas/frmCat_Fraccionamiento.h"
#include "formulas/frmCat_FormulasCon.h"
#include "lookup/frmCon_ConsultaConsumos.h"
#include "planning/frmMov_Planeacion.h"
#include "planning/frmMov_SolProdCon.h"
#include "platform/core/Colores.h"
#include "platform/core/IniFile.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include "shell/IndicadoresTeclado.h"
#include "shell/Login.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmLogin.h"
#include "shell/frmMenu.h"
#include "shell/frmMenuOld.h"
#include "shell/frmSys_Password.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Each test starts with the base fixture's setup plus a connections list of exactly two entries,
// so the login's connection box has two choices.
class LoginAnteriorTest : public LoginBase {
protected:
    void SetUp() override
    {
        LoginBase::SetUp();
        // The order is what the tests rely on: index 0 is "Planta Demo" with catalog
        // VelmorantixOne, and index 1 is "Planta Web" with OtroCatalogo. Both point at the same
        // file database, so only the catalog and name tell them apart.
        escribirConexiones({{"Planta Demo", "file:PlantaDemo.db", "VelmorantixOne", "", "", "0"},
                            {"Planta Web", "file:PlantaDemo.db", "OtroCatalogo", "", "", "1"}});
    }

    // The login form comes through the forms registry and is shown, so its widgets can be driven
    // directly.
    frmLogin* abrir()
    {
        frmLogin* w = Formulario<frmLogin>();
        mostrar(w);
        return w;
    }

    // The boxes are filled and the button is clicked with no check of its own. The result is read
    // afterwards from prompts, enviados() and which forms exist. Connection 0 by default means
    // "Planta Demo".
    void ingresar(frmLogin* w, const QString& u, const QString& p, int conexion = 0)
    {
        w->tUsuario->setText(u);
        w->tClave->setText(p);
        w->tConexion->setCurrentIndex(conexion);
        QTest::mouseClick(w->cIngresar, Qt::LeftButton);
    }
};

TEST_F(LoginAnteriorTest, RefusalsComeFromTheServerAndKeepTheWindow)
{
    frmLogin* w = abrir();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Velmorantix Produccion ®"));
    EXPECT_EQ(w->lVersion->text(), "Version: 1.0.0.475");
    EXPECT_EQ(w->lFecha->text(), "De fecha: 28-FEB-2025");
    ASSERT_EQ(w->tConexion->count(), 2);
    EXPECT_EQ(w->tConexion->currentIndex(), 0);
    // BasesDatos keeps the catalogs in the same order as the connection box, so a box index names
    // its catalog.
    EXPECT_EQ(w->BasesDatos, QStringList({"VelmorantixOne", "OtroCatalogo"}));

    // Empty boxes are sent as they are; the server's answer decides.
    const struct { const char* u; const char* p; const char* mensaje; } casos[] = {
        {"admin", "mala", "Usuario o contraseña incorrectos"},
        {"", "admin", "Usuario o contraseña incorrectos"},
        {"admin", "", "Usuario o contraseña incorrectos"},
        {"ventas", "ventas", "El usuario ventas no tiene acceso al modulo Principal"},
    };
    // prompts is cleared on every round so each expectation sees only that attempt's message.
    // After each refusal the login must stay visible and no main menu may have been created.
    for (const auto& c : casos) {
        prompts.limpiar();
        ingresar(w, c.u, c.p);
        EXPECT_EQ(prompts.textos(), QStringList{QString::fromUtf8(c.mensaje)}) << c.u << "/" << c.p;
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(Forms::existe<frmMenu>());
    }
    // The empty-user attempt reaches the server with the password shown as '***' in the recorded
    // text. The loop then checks that the wrong password "mala" appears in no sent text at all.
    EXPECT_TRUE(enviados().contains("Exec zubGetUsuarios @Opcion='03', @IdUsuario='', @Contrasena='***', @Modulo='Principal'"));
    for (const QString& t : enviados())
        EXPECT_FALSE(t.contains("mala")) << t.toStdString();
    // After four refusals gCn is expected to be unset, so no failed attempt leaves a connection
    // behind.
    EXPECT_FALSE(gCn);
}

TEST_F(LoginAnteriorTest, ADemoUserEntersThroughAWebServiceConnectionWithItsOwnCatalog)
{
    frmLogin* w = abrir();
    // Typing "PLANIF" by key clicks leaves "planif" in the box, so the user box lowers what is
    // typed.
    QTest::keyClicks(w->tUsuario, "PLANIF");
    EXPECT_EQ(w->tUsuario->text(), "planif");
    // Index 1 picks "Planta Web". Its catalog has to end up as the Initial Catalog of gConexion,
    // and its name in status panel 2.
    ingresar(w, "planif", "planif", 1);
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    ASSERT_TRUE(Forms::existe<frmMenu>());
    frmMenu* m = Formulario<frmMenu>();
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->panel(1), "PLANIFICADOR DE PRODUCCION");
    EXPECT_EQ(m->panel(2), "Planta Web");
    EXPECT_EQ(m->panel(3), ""); // the version panel keeps its design text
    EXPECT_FALSE(Forms::existe<frmLogin>());
    EXPECT_EQ(gIdUsuario, "planif");
    EXPECT_EQ(gServidor, "file:PlantaDemo.db");
    EXPECT_EQ(db::valorCadena(gConexion, "Initial Catalog"), "OtroCatalogo");
    EXPECT_EQ(gNomCorp, "PLANTA DEMOSTRACION, S.A."); // company settings loaded
    // terminado at -1 is the value the tests use for "the program was not asked to end"; a
    // successful login leaves it there.
    EXPECT_EQ(terminado, -1);
}

TEST_F(LoginAnteriorTest, AutoLoginTheConnectionsEditorAndSalir)
{
    frmLogin* w = abrir();
    QTest::mouseClick(w->cConexiones, Qt::LeftButton);
    // While the connections editor is open the login is disabled. Once the editor closes, the
    // login is enabled again and rebuilds its list.
    EXPECT_FALSE(w->isEnabled());
    auto* editor = Formulario<frmCat_Conexiones>();
    EXPECT_TRUE(editor->isVisible());
    // Rewriting the ini with CONEXIONES=1 before closing makes the reload visible: the box goes
    // from two entries to one.
    ini::escribir(rutaIni(), "GENERAL", "CONEXIONES", "1");
    editor->close();
    // The close is handled through the event loop, so the checks on the login come after the
    // pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->tConexion->count(), 1); // reloaded when the editor closed

    QTest::mouseClick(w->cSalir, Qt::LeftButton);
    // Salir sets terminado to 0. It is put back to -1 so the auto-login part starts from "not
    // ended".
    EXPECT_EQ(terminado, 0);
    terminado = -1;

    // Every form is unloaded, so the next abrir builds a fresh login that reads the gArg values
    // and gAutoLogin.
    Forms::descargarTodas();
    terminado = -1;
    gArgUsuario = "ADMIN";
    gArgClave = "admin";
    gArgConexion = "0";
    gAutoLogin = 1;
    abrir();
    // With gAutoLogin set, no box is filled and nothing is clicked. The menu is awaited rather
    // than checked at once, since it need not exist when abrir returns.
    ASSERT_ESPERAR(Forms::existe<frmMenu>());
    // The user id is kept as "ADMIN", unlike typed input, which is lowered. Connection "0" gives
    // "Planta Demo".
    EXPECT_EQ(gIdUsuario, "ADMIN");
    EXPECT_EQ(Formulario<frmMenu>()->panel(2), "Planta Demo");
}

// Gives the live form of type T, or nullptr when none exists, so checking for a window never loads
// it.
template <class T>
Form* abierta()
{
    return Forms::existe<T>() ? Formulario<T>() : nullptr;
}

class MenuAnteriorTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        // These globals are read by the old menu when it loads: gLogoIndex picks a logo, and
        // gNomCorp is the text expected in lEmpresa.
        gCambiarClave = false;
        gLogoIndex = 2;
        gNomCorp = "PLANTA DEMOSTRACION, S.A.";
    }
    void TearDown() override
    {
        // Besides the opener, the lights folder and the keyboard indicators are reset, and every
        // override cursor is popped. That keeps a hand cursor from a hover check from leaking into
        // the next test.
        componerVentanas(); // a test may have put an opener of its own in place
        setCarpetaLuces({});
        reiniciarIndicadores();
        // Override cursors stack, so each one that was set needs its own restore before none is
        // left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QxTest::TearDown();
    }

    // The menu is waited on until it is exposed, so clicks, positions and visibility checks act on
    // a real mapped window.
    frmMenuOld* abrir()
    {
        frmMenuOld* m = Formulario<frmMenuOld>();
        mostrar(m);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
        return m;
    }

    // The match is on the exact label text, bullet and spaces included. When no label matches, the
    // test is failed and -1 is returned.
    int opcion(frmMenuOld* m, const QString& texto)
    {
        for (int k = 0; k < m->lOpcion.size(); ++k)
            if (m->lOpcion[k]->text() == texto)
                return k;
        ADD_FAILURE() << texto.toStdString();
        return -1;
    }

    // Events are processed after the click so the window an option opens is already shown when the
    // caller checks. A missing label does nothing more here, since opcion has already failed the
    // test.
    void clic(frmMenuOld* m, const QString& texto)
    {
        const int k = opcion(m, texto);
        if (k < 0)
            return;
        QTest::mouseClick(m->lOpcion[k], Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(MenuAnteriorTest, TabsShowTheirOptionsAndMoveTheLogo)
{
    frmMenuOld* m = abrir();
    EXPECT_EQ(m->windowTitle(), QString::fromUtf8("Velmorantix Producción ®"));
    // Sizes are design units divided by 15 with integer division: 13180/15 = 878 and 5650/15 =
    // 376.
    EXPECT_EQ(m->size(), QSize(13180 / 15, 5650 / 15));
    EXPECT_EQ(m->lEmpresa->text(), "PLANTA DEMOSTRACION, S.A.");
    EXPECT_FALSE(m->pLogo->pixmap().isNull());

    const char* captions[5] = {"CATALOGOS", "MOVIMIENTOS", "CONSULTAS", "REPORTES", "ADMINISTRACION"};
    // Each entry is "label text|tag" in tab order. Tabs 3 and 4 have no options, and the tag PC0
    // is used both under CATALOGOS and under CONSULTAS.
    const QStringList opciones[5] = {
        {"•  Formulas|PC0", "•  Operarios|PC1", "•  Formulas de Fraccionamiento|PC2"},
        {"•  Solicitud de Produccion|PM0", "•  Monitoreo de Existencias|PM1", "•  Planeacion de Produccion|PM2",
         "•  Oren de Produccion|PM3"},
        {"•  Consulta de Consumos|PC0"},
        {},
        {},
    };
    EXPECT_EQ(m->tabActual(), 0); // at load
    // The tabs are visited out of order so each switch hides a different earlier tab. Odd tabs are
    // clicked on the tab widget and even ones on the caption, so both ways of choosing a tab are
    // covered.
    for (int i : {2, 0, 4, 1, 3}) {
        // A click on the tab or on its caption.
        QTest::mouseClick(i % 2 ? static_cast<QWidget*>(m->pTab[i]) : m->lMenu[i], Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(m->lMenu[i]->text(), captions[i]);
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(m->pMenu[j]->isVisible(), j == i) << i << " " << j;
            // The chosen tab is painted white (0xFFFFFF) and the other four gray (0xC0C0C0).
            EXPECT_EQ(ValorBgr(m->pTab[j]->palette().color(QPalette::Window)), j == i ? 0xFFFFFFu : 0xC0C0C0u);
        }
        // The panel sits at (120/15, 720/15) = (8, 48). The logo moves with it to (9240/15,
        // 1200/15) = (616, 80).
        EXPECT_EQ(m->pMenu[i]->pos(), QPoint(120 / 15, 720 / 15));
        EXPECT_EQ(m->pLogo->pos(), QPoint((120 + 9120) / 15, (720 + 480) / 15));
        QStringList vistas;
        for (QLabel* l : m->pMenu[i]->findChildren<QLabel*>())
            vistas << l->text() + "|" + tag(l);
        EXPECT_EQ(vistas, opciones[i]) << captions[i];
    }

    // The pointer: a hand over an option, the default again over the panel.
    m->SeleccionarTab(0);
    QMouseEvent sobre(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The move is sent straight to the first option label and sets an override cursor. A move on
    // the options panel at (500, 250), off every label, removes it again.
    QCoreApplication::sendEvent(m->lOpcion[0], &sobre);
    EXPECT_TRUE(QApplication::overrideCursor());
    QMouseEvent fuera(QEvent::MouseMove, QPointF(500, 250), QPointF(500, 250), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m->pMenu[0], &fuera);
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(MenuAnteriorTest, OptionsCheckTheRightAndOpenTheirWindowsWhichHandBackToTheMainMenu)
{
    // The refused click must show the message naming the key, keep the menu visible, open no
    // window, and send the permission query with this user and the key PC0.
    gIdUsuario = "bodega"; // holds PM1 only among these keys
    frmMenuOld* m = abrir();
    clic(m, "•  Formulas");
    EXPECT_EQ(prompts.textos(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PC0], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(Forms::existe<frmCat_FormulasCon>());
    EXPECT_TRUE(enviados().contains("Exec zubPermisos @USUARIO='bodega', @IDMENU='PC0', @Especial=''"));

    gIdUsuario = "admin";
    prompts.limpiar();
    // Every label with a window, through the program's own registry; both PC0 labels open their own.
    const struct { int tab; const char* texto; std::function<Form*()> ventana; } casos[] = {
        {0, "•  Formulas", abierta<frmCat_FormulasCon>},
        {0, "•  Operarios", abierta<frmCat_OperariosCon>},
        {0, "•  Formulas de Fraccionamiento", abierta<frmCat_Fraccionamiento>},
        {1, "•  Solicitud de Produccion", abierta<frmMov_SolProdCon>},
        {1, "•  Monitoreo de Existencias", abierta<frmMov_Monitoreo>},
        {1, "•  Planeacion de Produccion", abierta<frmMov_Planeacion>},
        {2, "•  Consulta de Consumos", abierta<frmCon_ConsultaConsumos>},
    };
    for (const auto& c : casos) {
        // The main menu is removed before each option, so every window is checked for loading it
        // when it closes.
        if (Forms::existe<frmMenu>())
            delete Formulario<frmMenu>(); // each window finds the main menu not loaded
        m->SeleccionarTab(c.tab);
        clic(m, QString::fromUtf8(c.texto));
        EXPECT_FALSE(m->isVisible()) << c.texto;
        Form* w = c.ventana();
        ASSERT_TRUE(w) << c.texto;
        EXPECT_TRUE(w->isVisible()) << c.texto;
        QStringList vistas;
        for (Form* f : Forms::todas())
            if (f->isVisible())
                vistas << f->objectName();
        // Among all loaded forms, only the option's window may be visible; the old menu has hidden
        // itself.
        EXPECT_EQ(vistas, QStringList{w->objectName()}) << c.texto; // that window alone
        // Closing it shows the main menu, loaded then if it was not.
        w->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Forms::existe<frmMenu>()) << c.texto;
        EXPECT_TRUE(Formulario<frmMenu>()->isVisible());
        EXPECT_FALSE(m->isVisible());
        // The main menu is hidden and the old menu shown again, so each case starts from the same
        // state.
        Formulario<frmMenu>()->hide();
        mostrar(m);
    }
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    EXPECT_EQ(terminado, -1);
}

TEST_F(MenuAnteriorTest, EachOptionAsksForItsOwnWindowAndOneNotRegisteredShowsTheMenuAgain)
{
    QStringList pedidas;
    // The registered opener records the window each option asks for and answers false, so no
    // window opens. The old menu must then stay visible after every ElegirOpcion.
    registrarVentanasMenuAnterior([&pedidas](const QString& ventana, const QVariant&) {
        pedidas << ventana;
        return false;
    });
    frmMenuOld* m = abrir();
    for (int k = 0; k < m->lOpcion.size(); ++k) {
        m->ElegirOpcion(k);
        EXPECT_TRUE(m->isVisible()) << k;
    }
    // "Oren de Produccion" opens nothing at all.
    EXPECT_EQ(pedidas, QStringList({"frmCat_FormulasCon", "frmCat_OperariosCon", "frmCat_Fraccionamiento", "frmMov_SolProdCon",
                                    "frmMov_Monitoreo", "frmMov_Planeacion", "frmCon_ConsultaConsumos"}));
    // All 8 options query the permission, yet only 7 window names are asked for: "Oren de
    // Produccion" checks the right and then asks for nothing.
    EXPECT_EQ(enviados().filter("zubPermisos").size(), 8);
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(MenuAnteriorTest, StatusBarPanelsAndThePopUpOnOpciones)
{
    frmMenuOld* m = abrir();
    EXPECT_EQ(m->Panel[0]->text(), "Usuario Conectado");
    EXPECT_EQ(m->Panel[1]->text(), "Base de Datos");
    EXPECT_EQ(m->Panel[8]->text(), "OPCIONES");
    EXPECT_EQ(m->Panel[8]->toolTip(), "Click aqui para ver el menu de opciones");
    // In design units, OPCIONES spans x 11115..12990 and y 75..330. That gives x = 741, y = 5,
    // width 125+1 = 126 and height 17+1 = 18, so it covers pixels 741..866 by 5..22, with both
    // edges inside.
    EXPECT_EQ(m->Panel[8]->geometry(), QRect(11115 / 15, 75 / 15, (12990 - 11115) / 15 + 1, (330 - 75) / 15 + 1));
    EXPECT_FALSE(m->mnMain->isVisible());

    // Pixel positions on the bar and whether each lies inside "OPCIONES" (bounds included).
    const struct { QPoint p; bool dentro; } casos[] = {
        {{800, 12}, true}, {{741, 5}, true}, {{866, 22}, true},
        {{740, 12}, false}, {{867, 12}, false}, {{800, 4}, false}, {{800, 23}, false}, {{100, 12}, false},
    };
    for (const auto& c : casos) {
        QTest::mouseClick(m->SBMain, Qt::LeftButton, {}, c.p);
        EXPECT_EQ(m->mnMain->isVisible(), c.dentro) << c.p.x() << "," << c.p.y();
        // The popup is hidden after each click so the next case is judged on its own click.
        m->mnMain->hide();
    }
    // A click that lands on the panel itself reaches the bar.
    QTest::mouseClick(m->Panel[8], Qt::LeftButton);
    EXPECT_TRUE(m->mnMain->isVisible());
    m->mnMain->hide();

    // "Cambiar Clave" hides the menu behind the password dialog, which shows it again.
    m->mnOpciones[0]->trigger();
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(gFormOrigen.data(), m);
    ASSERT_TRUE(Forms::existe<frmSys_Password>());
    QTest::mouseClick(Formulario<frmSys_Password>()->btRegresar, Qt::LeftButton);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(terminado, -1);

    m->mnOpciones[1]->trigger(); // "Salir del Sistema"
    EXPECT_EQ(terminado, 0);
    terminado = -1;
    // Closing the menu window itself also sets terminado to 0, just as Salir del Sistema does.
    m->close();
    EXPECT_EQ(terminado, 0);
}

TEST_F(MenuAnteriorTest, KeyboardIndicatorsFollowTheLightsAndTheKeys)
{
    // Each light is a folder holding a brightness file, with "1\n" for lit and "0\n" for dark.
    // Only caps lock and scroll lock get a folder here, so num lock has no light.
    QTemporaryDir luces;
    QDir(luces.path()).mkpath("input3::capslock");
    QDir(luces.path()).mkpath("input3::scrolllock");
    auto encender = [&](const char* luz, bool on) {
        QFile f(QDir(luces.path()).filePath(QString::fromLatin1(luz) + "/brightness"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(on ? "1\n" : "0\n");
    };
    encender("input3::capslock", true);
    encender("input3::scrolllock", false);
    setCarpetaLuces(luces.path());
    // The indicators are reset after the folder changes so they are read from this folder, not
    // from state kept from an earlier test.
    reiniciarIndicadores();

    frmMenuOld* m = abrir();
    EXPECT_EQ(m->Panel[4]->text(), "CAPS");
    // Panel 4 follows the caps lock light. The check waits because the panel is updated some time
    // later, not at once.
    ASSERT_ESPERAR(m->Panel[4]->isEnabled());
    EXPECT_FALSE(m->Panel[5]->isEnabled());
    EXPECT_FALSE(m->Panel[6]->isEnabled());
    EXPECT_FALSE(m->Panel[7]->isEnabled());

    // A light goes out: the panel follows. A key without a light (num lock here, insert always) toggles.
    encender("input3::capslock", false);
    QTest::keyClick(m->windowHandle(), Qt::Key_NumLock);
    QTest::keyClick(m->windowHandle(), Qt::Key_Insert);
    ASSERT_ESPERAR(!m->Panel[4]->isEnabled());
    ASSERT_ESPERAR(m->Panel[5]->isEnabled());
    ASSERT_ESPERAR(m->Panel[7]->isEnabled());
    // A lock key with a light is read from it, not from the presses.
    QTest::keyClick(m->windowHandle(), Qt::Key_ScrollLock);
    QTest::keyClick(m->windowHandle(), Qt::Key_Insert);
    ASSERT_ESPERAR(!m->Panel[7]->isEnabled());
    EXPECT_FALSE(m->Panel[6]->isEnabled());
    EXPECT_FALSE(m->Panel[2]->text().isEmpty()); // date
    EXPECT_FALSE(m->Panel[3]->text().isEmpty()); // time
}
