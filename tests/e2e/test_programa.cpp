// The program as a user meets it: its start-up, the real event loop and real message boxes, driven with
// keys and the mouse. What only the running program shows is checked here: which window is left, when
// the program ends, and a window's reload when the user comes back to it.
#include "ProgramaReal.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "platform/core/IniFile.h"
#include "shell/General.h"
#include "shell/Globales.h"
#include "shell/Login.h"
#include "shell/fLogin.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmMenu.h"
#include "orders/frmMov_OrdenesCon.h"
#include <QScreen>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

QWidget* botonDe(Toolbar* t, const char* clave)
{
    return t ? t->widgetForAction(t->boton(QString::fromLatin1(clave))) : nullptr;
}

// What the user sees, for failure messages.
std::string estado()
{
    QWidget* a = QApplication::activeWindow();
    QStringList visibles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visibles << w->objectName() + (w->isEnabled() ? "" : " (disabled)");
    return QStringLiteral("active: %1; shown: %2").arg(a ? a->objectName() : "none", visibles.join(", ")).toStdString();
}

// Types the user and the password and presses "Ingresar".
void ingresar(Usuario& u, const QString& usuario, const QString& clave)
{
    u.clic([] { return viva<fLogin>()->tUsuario; });
    u.escribir([] { return viva<fLogin>()->tUsuario; }, usuario);
    u.clic([] { return viva<fLogin>()->tClave; });
    u.escribir([] { return viva<fLogin>()->tClave; }, clave);
    u.clic([] { return viva<fLogin>()->cLogIn; });
}

// Rests the pointer on the bare desktop, off every window: keys typed while one window hides and the next
// maps cannot reach a window of ours by the pointer.
void punteroFuera(Usuario& u)
{
    const QPoint p = u.ver([] {
        const QRect r = QGuiApplication::primaryScreen()->geometry();
        for (const QPoint q : {r.bottomRight() - QPoint(3, 3), r.topRight() + QPoint(-3, 3), r.bottomLeft() + QPoint(3, -3)})
            if (!QApplication::topLevelAt(q))
                return q;
        return QPoint();
    });
    ASSERT_FALSE(p.isNull()) << "no bare desktop in a corner";
    xdotoolReal({"mousemove", QString::number(p.x()), QString::number(p.y())});
}

} // namespace

TEST(Programa, LogInReachTheMenuChooseGroupsByKeyboardAndCloseItToEnd)
{
    ProgramaReal p;
    p.correr({}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<fLogin>));
        ingresar(u, "ADMIN", "admin");
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        EXPECT_FALSE(u.ver([] { return Forms::existe<fLogin>(); }));
        EXPECT_EQ(u.ver([] { return viva<frmMenu>()->panel(1); }), "ADMINISTRADOR DEL SISTEMA");
        EXPECT_EQ(u.ver([] { return viva<frmMenu>()->lvOpciones->count(); }), 0) << "no group chosen yet";

        // The arrow keys move the group selection and each group shown loads its options; the first Down
        // makes the top group current.
        u.hacer([] { viva<frmMenu>()->lvMenu->setFocus(); });
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
        auto opciones = [] {
            QStringList out;
            ListView* l = viva<frmMenu>()->lvOpciones;
            for (int i = 1; i <= l->count(); ++i)
                out << l->ListItem(i)->text(1);
            return out;
        };
        ASSERT_TRUE(u.esperar([] { return ListView::texto(viva<frmMenu>()->lvMenu->SelectedItem()) == "CO"; }));
        EXPECT_TRUE(u.ver(opciones).contains("PX0")) << u.ver(opciones).join(' ').toStdString();
        u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Up);
        ASSERT_TRUE(u.esperar([&] { return opciones().contains("PM0"); })) << u.ver(opciones).join(' ').toStdString();

        u.cerrarVentana([] { return viva<frmMenu>(); });
        u.esperar([] { return false; }, 10000); // the program ends meanwhile
    });
    EXPECT_EQ(p.terminado, 0) << "closing the menu ends the program";
}

// The login typed in one stream through the X server, "Ingresar" pressed by Space and the keys for the menu
// right behind it: the login window is gone by the time they are handled, and the menu takes them as if it
// had been on screen with its focus placed.
TEST(Programa, KeysTypedBehindIngresarReachTheMenu)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    // QX_RETRASO_TECLAS: the pause between keys, in ms; unset, the tries alternate one stream and a typist's pace.
    const QString fijo = qEnvironmentVariable("QX_RETRASO_TECLAS");
    for (int intento = 1; intento <= 10; ++intento) {
        const QString retraso = !fijo.isEmpty() ? fijo : intento % 2 ? QStringLiteral("0") : QStringLiteral("15");
        SCOPED_TRACE("try " + std::to_string(intento) + ", " + retraso.toStdString() + " ms between keys");
        ProgramaReal p;
        p.correr({}, [&retraso](Usuario& u) {
            ASSERT_TRUE(u.esperar(activa<fLogin>));
            u.clicReal([] { return viva<fLogin>()->tUsuario; });
            ASSERT_TRUE(u.esperar([] { return QApplication::focusWidget() == viva<fLogin>()->tUsuario; }));
            punteroFuera(u);
            xdotoolReal({"key", "--delay", retraso, "a", "d", "m", "i", "n", "Tab", "a", "d", "m", "i", "n", "Return", "Return",
                         "space", "Tab", "1", "2", "5"});
            ASSERT_TRUE(u.esperar(activa<frmMenu>)) << estado() << " " << u.esperarCuadro({}, 1).toStdString();
            EXPECT_TRUE(u.esperar([] { return viva<frmMenu>()->Consulta->text() == QLatin1String("125"); }, 5000))
                << "the search box reads \"" << u.ver([] { return viva<frmMenu>()->Consulta->text(); }).toStdString()
                << "\"; " << estado();
            u.cerrarVentana([] { return viva<frmMenu>(); });
            u.esperar([] { return false; }, 10000);
        });
        if (::testing::Test::HasFailure())
            return;
    }
}

// An option opened by Enter from the menu, which hides before the window maps, with the arrows for its list
// typed right behind the Enter; again after closing the window, which takes the keys back to the menu.
TEST(Programa, KeysTypedBehindAMenuOptionReachTheWindowItOpens)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    ProgramaReal p;
    p.correr({"-u", "admin", "-p", "admin", "-c", "0"}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        for (int intento = 1; intento <= 10; ++intento) {
            SCOPED_TRACE("try " + std::to_string(intento));
            // A click on the group "Movimientos".
            u.clicReal([] { return viva<frmMenu>()->lvMenu->viewport(); }, 1, [](QWidget* v) {
                auto* l = static_cast<ListView*>(v->parentWidget());
                for (int i = 1; i <= l->count(); ++i)
                    if (ListView::texto(l->ListItem(i)) == QLatin1String("MO"))
                        return l->visualItemRect(l->ListItem(i)).center();
                return QPoint();
            });
            ASSERT_TRUE(u.esperar([] { return opcionDelMenu(QStringLiteral("PM0")) != nullptr; }));
            punteroFuera(u);
            xdotoolReal({"key", "--delay", "0", "Tab", "O", "r", "d", "e", "n", "e", "s", "space", "d", "e", "space", "P", "r",
                         "o", "d", "u", "c", "c", "i", "o", "n", "Return", "Tab", "Down", "Return", "Down", "Down", "Down"});
            ASSERT_TRUE(u.esperar(activa<frmMov_OrdenesCon>)) << estado();
            EXPECT_TRUE(u.esperar([] { return viva<frmMov_OrdenesCon>()->vsData->Row() == 3; }, 5000))
                << "the list's row is " << u.ver([] { return viva<frmMov_OrdenesCon>()->vsData->Row(); }) << "; " << estado();
            u.cerrarVentana([] { return viva<frmMov_OrdenesCon>(); });
            ASSERT_TRUE(u.esperar(activa<frmMenu>)) << estado();
        }
        u.cerrarVentana([] { return viva<frmMenu>(); });
        u.esperar([] { return false; }, 10000);
    });
}

TEST(Programa, TheConnectionsEditorGivesBackTheLoginWhichStillLogsIn)
{
    ProgramaReal p;
    p.correr({}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<fLogin>));
        u.clic([] { return viva<fLogin>()->cEmpresas; });
        ASSERT_TRUE(u.esperar(activa<frmCat_Conexiones>));
        EXPECT_FALSE(u.ver([] { return viva<fLogin>()->isEnabled(); }));
        u.cerrarVentana([] { return viva<frmCat_Conexiones>(); });
        ASSERT_TRUE(u.esperar(activa<fLogin>));
        EXPECT_FALSE(u.ver([] { return Forms::existe<frmCat_Conexiones>(); }));

        // Again, leaving by "Regresar".
        u.clic([] { return viva<fLogin>()->cEmpresas; });
        ASSERT_TRUE(u.esperar(activa<frmCat_Conexiones>));
        u.clic([] { return botonDe(viva<frmCat_Conexiones>()->tbMenu, "S"); });
        ASSERT_TRUE(u.esperar(activa<fLogin>));

        ingresar(u, "admin", "admin");
        EXPECT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
    });
    EXPECT_FALSE(p.bucleTermino) << "the program ended by itself";
    EXPECT_EQ(p.terminado, -1);
}

TEST(Programa, ARefusedAutoLoginLeavesTheLoginRunning)
{
    struct Caso {
        const char* nombre;
        QStringList args;
        QString mensaje;
    } casos[] = {
        {"wrong password", {"-u", "admin", "-p", "mala", "-c", "0"}, "Usuario o contrase"},
        {"no such connection", {"-u", "admin", "-p", "admin", "-c", "5"}, "La empresa 5 no existe"},
        {"unreachable server", {"-u", "admin", "-p", "admin", "-c", "1"}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ProgramaReal p;
        // A second company whose SQL Server does not answer.
        const QString ini = QDir(p.home()).filePath("mAvo.ini");
        ASSERT_TRUE(ini::escribir(ini, "CONEXION2", "NOMBRE", "Servidor Caido"));
        ASSERT_TRUE(ini::escribir(ini, "CONEXION2", "SERVER", "127.0.0.1,1"));
        ASSERT_TRUE(ini::escribir(ini, "GENERAL", "CONEXIONES", "2"));
        QStringList vistos;
        p.correr(c.args, [&](Usuario& u) {
            // Every box the refusal shows is answered; the login is left, usable.
            for (int i = 0; i < 3; ++i) {
                const QString t = u.esperarCuadro({}, i == 0 ? 20000 : 1500);
                if (t.isEmpty())
                    break;
                vistos << t;
                ASSERT_TRUE(u.responder(QMessageBox::Ok));
            }
            ASSERT_TRUE(u.esperar(activa<fLogin>)) << u.ver(estado);
            // Still answering: the connections editor opens from it.
            u.clic([] { return viva<fLogin>()->cEmpresas; });
            EXPECT_TRUE(u.esperar(activa<frmCat_Conexiones>));
        });
        ASSERT_EQ(vistos.size(), 1) << vistos.join('|').toStdString();
        EXPECT_TRUE(vistos.first().contains(c.mensaje)) << vistos.join('|').toStdString();
        EXPECT_FALSE(p.bucleTermino) << "the program ended when its message closed";
        EXPECT_EQ(p.terminado, -1);
    }
}

TEST(Programa, ReturningFromTheEditorRepeatsTheRefusedAutoLogin)
{
    // The second connection the command line names does not exist yet: the user adds it in the
    // editor, answers its question box and closes it; the login, active again, logs in by itself.
    ProgramaReal p;
    p.correr({"-u", "admin", "-p", "admin", "-c", "1"}, [](Usuario& u) {
        ASSERT_FALSE(u.esperarCuadro("La empresa 1 no existe").isEmpty());
        ASSERT_TRUE(u.responder(QMessageBox::Ok));
        ASSERT_TRUE(u.esperar(activa<fLogin>)) << u.ver(estado);
        u.clic([] { return viva<fLogin>()->cEmpresas; });
        ASSERT_TRUE(u.esperar(activa<frmCat_Conexiones>));

        u.clic([] { return botonDe(viva<frmCat_Conexiones>()->tbMenu, "N"); });
        ASSERT_TRUE(u.esperar(activa<frmCat_ConexionesData>));
        u.escribir([] { return viva<frmCat_ConexionesData>()->Descripcion; }, "Planta Segunda");
        u.clic([] { return viva<frmCat_ConexionesData>()->Servidor; });
        u.escribir([] { return viva<frmCat_ConexionesData>()->Servidor; }, "file:PlantaDemo.db");
        u.clic([] { return viva<frmCat_ConexionesData>()->btActualizar; });
        ASSERT_TRUE(u.esperar(activa<frmCat_Conexiones>));
        EXPECT_EQ(u.ver([] { return viva<frmCat_Conexiones>()->vsData->Rows(); }), 3);

        // The user picks the new connection, then asks to delete it.
        u.clicReal([] { return viva<frmCat_Conexiones>()->vsData->viewport(); }, 1, [](QWidget* vp) {
            auto* g = static_cast<FlexGrid*>(vp->parentWidget());
            return g->visualRect(g->model()->index(1, 2)).center();
        });
        EXPECT_EQ(u.ver([] { return viva<frmCat_Conexiones>()->vsData->Row(); }), 2);
        u.clic([] { return botonDe(viva<frmCat_Conexiones>()->tbMenu, "E"); });
        EXPECT_FALSE(u.esperarCuadro("Desea eliminar la conexion").isEmpty());
        ASSERT_TRUE(u.responder(QMessageBox::No));
        u.cerrarVentana([] { return viva<frmCat_Conexiones>(); });

        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        EXPECT_EQ(u.ver([] { return viva<frmMenu>()->panel(2); }), "Planta Segunda");
    });
    EXPECT_FALSE(p.bucleTermino);
    EXPECT_EQ(ini::leer(QDir(p.home()).filePath("mAvo.ini"), "CONEXION2", "NOMBRE"), "Planta Segunda");
}

TEST(Programa, TheMenuShownAgainAfterABoxReloads)
{
    ProgramaReal p;
    p.correr({"-u", "admin", "-p", "admin", "-c", "0"}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<frmMenu>)) << u.esperarCuadro({}, 10).toStdString();
        EXPECT_EQ(u.ver([] { return viva<frmMenu>()->lEmpresa->text(); }), u.ver([] { return gNomCorp; }));
        // The menu reads the company name on each activation; a new one shows when the menu comes back.
        u.hacer([] { gNomCorp = QStringLiteral("EMPRESA RENOMBRADA"); });

        u.hacer([] { viva<frmMenu>()->lvMenu->setFocus(); });
        for (int i = 0; i < 3; ++i)
            u.tecla([] { return viva<frmMenu>()->lvMenu; }, Qt::Key_Down);
        ASSERT_TRUE(u.esperar([] { return opcionDelMenu("PX0") != nullptr; }));
        u.hacer([] { clicEnOpcion("PX0"); });
        // The order number box: letters are no order number.
        ASSERT_TRUE(u.esperar([] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        EXPECT_FALSE(u.ver([] { return viva<frmMenu>()->isVisible(); }));
        u.hacer([] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            auto* e = d->findChild<QLineEdit*>();
            QTest::keyClicks(e, "abc");
            QTest::keyClick(e, Qt::Key_Return);
        });
        EXPECT_FALSE(u.esperarCuadro("Error en el numero de orden").isEmpty());
        ASSERT_TRUE(u.responder(QMessageBox::Ok));
        ASSERT_TRUE(u.esperar(activa<frmMenu>));
        EXPECT_TRUE(u.esperar([] { return viva<frmMenu>()->lEmpresa->text() == "EMPRESA RENOMBRADA"; }));
    });
    EXPECT_FALSE(p.bucleTermino);
}

TEST(Programa, TheLoginsCloseBoxEndsTheProgram)
{
    ProgramaReal p;
    p.correr({}, [](Usuario& u) {
        ASSERT_TRUE(u.esperar(activa<fLogin>));
        u.cerrarVentana([] { return viva<fLogin>(); });
        u.esperar([] { return false; }, 10000);
    });
    EXPECT_EQ(p.terminado, 0);
}

// ---- The process itself

// Runs only in a process of its own, started by the test below: the program's start-up and its real
// end. The test asks for the login's close box by creating the file "cerrar" in the program folder.
TEST(DISABLED_ProcesoDelPrograma, CorreHastaQueTermina)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("QX_HOME"));
    const QDir home(qEnvironmentVariable("QX_HOME"));
    Main({});
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        fLogin* l = viva<fLogin>();
        if (l && l->isVisible() && !QFile::exists(home.filePath("listo"))) {
            QFile f(home.filePath("listo"));
            f.open(QIODevice::WriteOnly);
        }
        if (l && QFile::exists(home.filePath("cerrar"))) {
            QFile::remove(home.filePath("cerrar"));
            cerrarConLaCruz(l);
        }
    });
    t.start(50);
    QApplication::exec();
    std::_Exit(3); // the loop ended by itself
}

TEST(Proceso, TheLoginsCloseBoxEndsTheProcessAndFreesItsRunningCopyLock)
{
    QTemporaryDir home;
    ProgramaReal::prepararCarpeta(home.path());
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QX_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=DISABLED_ProcesoDelPrograma.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(hijo.waitForStarted());
    const QDir dir(home.path());
    const QString lock = dir.filePath(".instancias/" + QString::number(hijo.processId()) + ".lock");
    auto esperar = [&](const std::function<bool()>& cond) {
        for (int i = 0; i < 600 && !cond(); ++i)
            hijo.waitForFinished(50);
        return cond();
    };
    ASSERT_TRUE(esperar([&] { return QFile::exists(dir.filePath("listo")); })) << "the login never showed";
    // While it runs, its lock is held: an update would wait for it.
    QLockFile otro(lock);
    otro.setStaleLockTime(0);
    EXPECT_FALSE(otro.tryLock(0));

    QFile(dir.filePath("cerrar")).open(QIODevice::WriteOnly);
    const bool termino = hijo.waitForFinished(30000);
    if (!termino)
        hijo.kill();
    ASSERT_TRUE(termino) << "the process stayed without a window";
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(lock)) << "the lock is freed, not left for others to find stale";
}

TEST(Proceso, TheBuiltProgramStartsInAnInstalledFolder)
{
    // The program as built (its own main), in a program folder as installed: it comes up, registers as a
    // running copy and, with a refused auto-login, waits for the user.
    QTemporaryDir home;
    ProgramaReal::prepararCarpeta(home.path());
    QProcess programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QX_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    programa.setProcessEnvironment(env);
    programa.start(QStringLiteral(QX_BIN_DIR "/velmorantix-produccion"), {"-u", "admin", "-p", "mala", "-c", "0"});
    ASSERT_TRUE(programa.waitForStarted());
    const QString lock = QDir(home.path()).filePath(".instancias/" + QString::number(programa.processId()) + ".lock");
    auto retenido = [&] {
        QLockFile otro(lock);
        otro.setStaleLockTime(0);
        return QFile::exists(lock) && !otro.tryLock(0);
    };
    for (int i = 0; i < 600 && !retenido() && programa.state() == QProcess::Running; ++i)
        programa.waitForFinished(50);
    EXPECT_TRUE(retenido());
    EXPECT_EQ(programa.state(), QProcess::Running);
    programa.kill();
    programa.waitForFinished();
}
