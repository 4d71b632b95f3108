/*
 * Tests the start-up path from the command line through the login window to the menu, the timed
 * version recheck, and the connection editor that rewrites mAvo.ini. LoginTest writes three
 * connections before each test and gives helpers to open and fill the login and to query the test
 * server. ConexionesTest builds on it and opens the editor from the login's button. Results are
 * read from the globals the login sets, from recorded boxes and started processes, from the
 * statements sent, and from the ini file afterwards. terminado reads -1 where the run goes on and
 * 0 where it has ended.
 */
#include "LoginBase.h"
#include "ClicUsuario.h"
#include "Foco.h"
#include "db/Conexion.h"
#include "platform/FlexGrid.h"
#include "platform/core/IniFile.h"
#include "shell/Arranque.h"
#include "shell/Funciones.h"
#include "shell/Login.h"
#include "shell/fLogin.h"
#include "shell/frmCat_Conexiones.h"
#include "DiscoLleno.h"
#include "shell/frmMenu.h"
#include "shell/zCommon.h"
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>
#include <future>
#include <thread>

TEST(LineaComandos, SwitchesInAnyCaseAndTheirValues)
{
    // autoLogin becomes 1 only when user, password and connection all end up non-empty. In the
    // third case the user is the empty word, so it stays 0 although all three switches appear. In
    // the fourth case the stray word "otro" is skipped.
    const struct { QStringList args; const char* u; const char* p; const char* c; int autoLogin; } casos[] = {
        {{"-U", "Admin", "/p", "Secreto", "-c", "1"}, "Admin", "Secreto", "1", 1},
        {{"-u", "admin", "-p", "admin"}, "admin", "admin", "", 0},              // two of three: no auto-login
        {{"-u", "", "admin", "-p", "x", "-c", "0"}, "", "x", "0", 0},         // two blanks: the value is the empty word
        {{"/C", "2", "otro", "-P", "k", "/U", "z"}, "z", "k", "2", 1},
        {{"-u", "a", "-p", "b", "-c"}, "a", "b", "", 0},                       // a switch given last has no value
        {{"-u a -p b -c 0"}, "a", "b", "0", 1},                                  // one text split at blanks
    };
    for (const auto& c : casos) {
        const LineaComandos r = leerLineaComandos(c.args);
        EXPECT_EQ(r.usuario, QString::fromUtf8(c.u)) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.clave, QString::fromUtf8(c.p)) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.conexion, QString::fromUtf8(c.c)) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.autoLogin, c.autoLogin) << c.args.join(' ').toStdString();
    }
}

TEST(Version, PublishedVersionIsComparedAsPlainText)
{
    const QString propia = QStringLiteral("1.0.0.475");
    EXPECT_FALSE(versionPublicadaEsMayor(QStringLiteral("1.0.0.475"), propia));
    EXPECT_TRUE(versionPublicadaEsMayor(QStringLiteral("1.0.0.48"), propia));
    EXPECT_FALSE(versionPublicadaEsMayor(QStringLiteral("1.0.0.1000"), propia));
    EXPECT_TRUE(versionPublicadaEsMayor(QStringLiteral("1.0.0.475 "), propia));
    EXPECT_FALSE(versionPublicadaEsMayor(QString(), propia));
}

class LoginTest : public LoginBase {
protected:
    void SetUp() override
    {
        LoginBase::SetUp();
        escribirConexiones({{"Planta Demo", "file:PlantaDemo.db", "VelmorantixOne", "", "", "0"},
                            {"Segunda Planta", "file:PlantaDemo.db", "OtroCatalogo", "ws1", "ws2", ""},
                            {"Planta Web", "servidor-web", "VelmorantixOne", "", "", "1"}});
    }


    fLogin* abrirLogin()
    {
        fLogin* w = Formulario<fLogin>();
        mostrar(w);
        if (gAutoLogin == 0) { // an auto-login may close the window while we wait
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // The connection argument is the list position, where 0 is the first written row.
    void ingresar(fLogin* w, const QString& usuario, const QString& clave, int conexion = 0)
    {
        w->tUsuario->setText(usuario);
        w->tClave->setText(clave);
        w->IdConexion->setCurrentIndex(conexion);
        QTest::mouseClick(w->cLogIn, Qt::LeftButton);
    }

    // Returns the first column of the first row of the query's answer, as text.
    QString sql(const QString& s) { return servidor().query(s).value(0, 0).str(); }
};

TEST_F(LoginTest, ListsTheConnectionsAndChecksTheBoxesBeforeSendingAnything)
{
    fLogin* w = abrirLogin();
    // The title ends with the version and its date, with 90 blanks before "Version".
    EXPECT_TRUE(w->windowTitle().endsWith("Version: 1.0.0.475 del 28-FEB-2025"));
    EXPECT_TRUE(w->windowTitle().contains(QString(90, ' ') + "Version"));
    ASSERT_EQ(w->IdConexion->count(), 3);
    EXPECT_EQ(w->IdConexion->currentIndex(), 0);
    // Row 1 is the second written connection, and column 2 is its DATABASE field, so the value is
    // "OtroCatalogo".
    EXPECT_EQ(w->columna(1, 2), "OtroCatalogo");

    // Empty user, empty password, and position 2 (the row whose WEBSERVICE is "1") are each
    // refused inside the window, so enviados() stays empty.
    const struct { const char* u; const char* p; int c; const char* mensaje; } casos[] = {
        {"", "admin", 0, "Ingrese codigo de usuario"},
        {"admin", "", 0, "Ingrese su contraseña"},
        {"admin", "admin", 2, "No implementado"},
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        ingresar(w, c.u, c.p, c.c);
        EXPECT_EQ(prompts.textos(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    EXPECT_TRUE(enviados().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LoginTest, TypedCapitalsReachTheServerInLowerCaseAndARefusalKeepsTheWindow)
{
    fLogin* w = abrirLogin();
    w->tUsuario->setFocus();
    // Capitals typed into either box land in lower case, and the server receives 'admin' in the
    // statement checked at the end.
    QTest::keyClicks(w->tUsuario, "ADMIN");
    EXPECT_EQ(w->tUsuario->text(), "admin");
    QTest::keyClicks(w->tClave, "MALA");
    QTest::mouseClick(w->cLogIn, Qt::LeftButton);
    // A wrong password shows one box, keeps the window open and leaves gCn empty, so no connection
    // lingers after a refusal.
    EXPECT_EQ(prompts.textos(), QStringList{"Usuario o contraseña incorrectos"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->tClave->text(), "mala");
    EXPECT_FALSE(Forms::existe<frmMenu>());
    EXPECT_FALSE(gCn);

    // Corrected values log in.
    prompts.limpiar();
    w->tClave->clear();
    QTest::keyClicks(w->tClave, "ADMIN");
    QTest::mouseClick(w->cLogIn, Qt::LeftButton);
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    ASSERT_TRUE(Forms::existe<frmMenu>());
    frmMenu* m = Formulario<frmMenu>();
    EXPECT_TRUE(m->isVisible());
    // The menu's status panels are 1 for the user name, 2 for the connection name and 3 for the
    // program version.
    EXPECT_EQ(m->panel(1), gNombreUsuario);
    EXPECT_EQ(m->panel(2), "Planta Demo");
    EXPECT_EQ(m->panel(3), "1.0.0.475");
    EXPECT_FALSE(Forms::existe<fLogin>());
    EXPECT_EQ(gIdUsuario, "admin");
    EXPECT_EQ(gServidor, "file:PlantaDemo.db");
    EXPECT_FALSE(gCambiarClave);
    // The password is masked as *** in the recorded statement.
    EXPECT_TRUE(enviados().contains("Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='***', @Modulo='QX'"));
}

TEST_F(LoginTest, LoginLoadsTheCompanySettingsStampsTheLoginAndArmsTheRecheck)
{
    fLogin* w = abrirLogin();
    ingresar(w, "admin", "admin");
    ASSERT_TRUE(Forms::existe<frmMenu>());
    EXPECT_EQ(gNomCorp, "PLANTA DEMOSTRACION, S.A.");
    // Index 2 with 26 pictures is the built-in logo; a stored picture is added as the 27th, as the
    // next test shows.
    EXPECT_EQ(gLogoIndex, 2);
    EXPECT_EQ(zCommon()->ListaDeIconos.count(), 26);
    EXPECT_EQ(gIdAgencia, "01");
    EXPECT_EQ(gIdAgencia, gIdCentral);
    EXPECT_EQ(gXFTP, "127.0.0.1");
    // LastLogin is stamped from the test clock, so its first 16 characters match a fixed minute.
    EXPECT_EQ(sql("SELECT LastLogin FROM Usuarios WHERE IdUsuario='admin'").left(16), "2025-03-05 10:30");
    EXPECT_TRUE(zCommon()->timerVersion->isActive());
    // The recheck repeats every 60000 ms, that is, once a minute.
    EXPECT_EQ(zCommon()->timerVersion->interval(), 60000);
}

TEST_F(LoginTest, CompanyLogoBecomesPicture27AndANullCentralServerStaysEmpty)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    // A 40 by 20 PNG is stored as the logo, and the central server and agency fields are set to
    // NULL.
    servidor().query("UPDATE SYSDATA SET LOGO=?, ConCentral=NULL, IdAgencia=NULL, IdCentral=NULL", {db::Value(png)});
    CargarDatosSistema();
    EXPECT_EQ(gLogoIndex, 27);
    EXPECT_EQ(zCommon()->ListaDeIconos.count(), 27);
    EXPECT_EQ(zCommon()->ListaDeIconos.indice("OX"), 27);
    EXPECT_TRUE(gIdAgencia.isEmpty() && gIdCentral.isEmpty());
    // A NULL central server leaves the Data Source part of the central connection string empty.
    EXPECT_TRUE(gConexionCentral.startsWith("Data Source=;"));

    // Bytes that are no picture leave the built-in logo.
    descargarZCommon();
    servidor().query("UPDATE SYSDATA SET LOGO=?", {db::Value(QByteArray("no es una imagen"))});
    CargarDatosSistema();
    EXPECT_EQ(gLogoIndex, 2);
    EXPECT_EQ(zCommon()->ListaDeIconos.count(), 26);
}

TEST_F(LoginTest, AutoLoginUsesTheCommandLineValuesAsTheyStand)
{
    // Command-line values are used as given: "ADMIN" is not lowered before reaching the server,
    // and connection "1" selects the second row, "Segunda Planta".
    gArgUsuario = "ADMIN";
    gArgClave = "Admin";
    gArgConexion = "1";
    gAutoLogin = 1;
    abrirLogin();
    // A wait is needed because the auto-login runs after the window is shown.
    ASSERT_ESPERAR(Forms::existe<frmMenu>());
    EXPECT_EQ(gIdUsuario, "ADMIN");
    EXPECT_EQ(Formulario<frmMenu>()->panel(2), "Segunda Planta");
    EXPECT_TRUE(enviados().contains("Exec zubGetUsuarios @Opcion='03', @IdUsuario='ADMIN', @Contrasena='***', @Modulo='QX'"));
}

TEST_F(LoginTest, AutoLoginWithAPositionOutsideTheListStaysInTheLogin)
{
    gArgUsuario = "admin";
    gArgClave = "admin";
    // Position 7 with only three rows gives exactly one box, and the login stays open.
    gArgConexion = "7";
    gAutoLogin = 1;
    fLogin* w = abrirLogin();
    ASSERT_ESPERAR_IGUAL(prompts.textos().size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Forms::existe<frmMenu>());
}

TEST_F(LoginTest, AUserWhoMustChangeThePasswordReachesTheMenuWithTheFlagSet)
{
    fLogin* w = abrirLogin();
    // The test data marks "nuevo" as having to change the password; the menu still opens, with
    // gCambiarClave set.
    ingresar(w, "nuevo", "nuevo");
    EXPECT_TRUE(Forms::existe<frmMenu>());
    EXPECT_TRUE(gCambiarClave);
}

TEST_F(LoginTest, UnreachableServerKeepsTheLoginWindow)
{
    escribirConexiones({{"Remota", "servidor-caido", "VelmorantixOne", "", "", "0"}});
    fLogin* w = abrirLogin();
    w->CargarConexiones();
    ingresar(w, "admin", "admin");
    EXPECT_FALSE(prompts.textos().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Forms::existe<frmMenu>());
    // -1: a failed opening does not end the run.
    EXPECT_EQ(terminado, -1);
}

TEST_F(LoginTest, NewerVersionHandsOverToTheUpdaterWithTheLoginValues)
{
    servidor().query("UPDATE SYSDATA SET QXVER='1.0.0.48'");
    fLogin* w = abrirLogin();
    QTest::keyClicks(w->tUsuario, "ADMIN");
    QTest::keyClicks(w->tClave, "ADMIN");
    QTest::mouseClick(w->cLogIn, Qt::LeftButton);
    ASSERT_EQ(prompts.procesos.size(), 1);
    // The updater is started from the home folder. /s carries the server, /u and /p the values
    // typed (lowered), and /c the list position 0.
    EXPECT_EQ(prompts.procesos[0].programa, QDir(home()).filePath("mRefresh"));
    EXPECT_EQ(prompts.procesos[0].argumentos,
              QStringList({"/s", "file:PlantaDemo.db", "/m", "7", "/u", "admin", "/p", "admin", "/c", "0"}));
    // 0: the run ends after the handover.
    EXPECT_EQ(terminado, 0);
    EXPECT_FALSE(Forms::existe<frmMenu>());
}

TEST_F(LoginTest, NewerVersionWhileAnotherCopyRunsStartsNothing)
{
    servidor().query("UPDATE SYSDATA SET QXVER='1.0.0.48'");
    // A lock file held under .instancias marks another running copy; while it is held, the update
    // is refused with a box and no process starts.
    QDir().mkpath(QDir(home()).filePath(".instancias"));
    QLockFile otra(QDir(home()).filePath(".instancias/otra.lock"));
    ASSERT_TRUE(otra.tryLock(0));
    fLogin* w = abrirLogin();
    ingresar(w, "admin", "admin");
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Hay una nueva version disponible, Debe cerrar todas las ventanas de Velmorantix "
                                          "Produccion antes de hacer el update");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Error al Actualizar");
    EXPECT_TRUE(prompts.procesos.isEmpty());
    EXPECT_EQ(terminado, 0);
}

TEST_F(LoginTest, RefusedRegistrationEndsTheRunAndTimerZeroStopsRechecks)
{
    // With Timer 0, the check leaves the timer stopped but does not end the run.
    servidor().query("UPDATE VersionesModulo SET Timer=0 WHERE IdModulo='QX'");
    VerificarVersion("QX", "1.0.0.475");
    EXPECT_FALSE(zCommon()->timerVersion->isActive());
    EXPECT_EQ(terminado, -1);

    // A refusal at a later tick: shown, then the run ends.
    servidor().query("UPDATE VersionesModulo SET Timer=50 WHERE IdModulo='QX'");
    VerificarVersion("QX", "1.0.0.475");
    ASSERT_TRUE(zCommon()->timerVersion->isActive());
    // The message is set between ticks, so it is the next tick that shows it and ends the run.
    servidor().query("UPDATE VersionesModulo SET Mensaje='Version retirada' WHERE IdModulo='QX'");
    ASSERT_ESPERAR_IGUAL(terminado, 0);
    EXPECT_EQ(prompts.textos(), QStringList{"Version retirada"});

    // A tick that cannot reach the server re-arms the timer quietly.
    prompts.limpiar();
    terminado = -1;
    servidor().query("UPDATE VersionesModulo SET Mensaje=NULL WHERE IdModulo='QX'");
    VerificarVersion("QX", "1.0.0.475");
    // The string is broken only after the timer is armed, so each 50 ms tick fails; 150 ms covers
    // a few ticks.
    gConexion = db::cadenaConexion("servidor-caido");
    QTest::qWait(150);
    EXPECT_TRUE(zCommon()->timerVersion->isActive());
    EXPECT_EQ(terminado, -1);
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(LoginTest, ATickWhileAnotherCopyWritesGivesUpQuietlyAndTriesAgain)
{
    // A write would wait half a minute; the login's registration may.
    ini::escribir(QDir(home()).filePath("QxConfig.Ini"), "BASE_ARCHIVO", "ESPERA", "30");
    // A 40 ms interval gives several ticks within the 300 ms the lock is watched.
    servidor().query("UPDATE VersionesModulo SET Timer=40 WHERE IdModulo='QX'");
    VerificarVersion("QX", "1.0.0.475");
    ASSERT_TRUE(zCommon()->timerVersion->isActive());
    const QString antes = sql("SELECT COUNT(*) FROM VersionesModuloLog");

    // Another copy holds the write lock for two seconds.
    std::promise<void> tomado;
    // A separate sqlite connection on the same file takes BEGIN IMMEDIATE and holds the write lock
    // for two seconds. The promise is fulfilled once the lock is held, so the ticks are watched
    // only while it is taken.
    std::thread otraCopia([&, ruta = dbPath().toUtf8()] {
        sqlite3* cn = nullptr;
        sqlite3_open(ruta.constData(), &cn);
        sqlite3_exec(cn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        tomado.set_value();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sqlite3_exec(cn, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(cn);
    });
    tomado.get_future().wait();
    QTest::qWait(300); // several ticks
    const QString mientras = sql("SELECT COUNT(*) FROM VersionesModuloLog");
    // These are read before join(), because join() waits until the lock is released and later
    // values would not show the locked state.
    const bool activo = zCommon()->timerVersion->isActive();
    const int intervalo = zCommon()->timerVersion->interval();
    otraCopia.join();
    // An unchanged log count shows that the ticks gave up instead of waiting 30 seconds for the
    // lock.
    EXPECT_EQ(mientras, antes) << "no tick waited for the lock";
    EXPECT_TRUE(activo);
    EXPECT_EQ(intervalo, 40);
    EXPECT_TRUE(prompts.textos().isEmpty());
    EXPECT_EQ(terminado, -1);
    // Once the file is free the next tick registers.
    ASSERT_ESPERAR(sql("SELECT COUNT(*) FROM VersionesModuloLog") != antes);
    // The timer is stopped so that it does not keep ticking after the test.
    zCommon()->timerVersion->stop();
}

class ConexionesTest : public LoginTest {
protected:
    frmCat_Conexiones* abrirEditor()
    {
        fLogin* w = abrirLogin();
        QTest::mouseClick(w->cEmpresas, Qt::LeftButton);
        // The login window stays disabled while the editor is open.
        EXPECT_FALSE(w->isEnabled());
        auto* e = Formulario<frmCat_Conexiones>();
        EXPECT_TRUE(e->isVisible());
        return e;
    }
    // "<falta>" is returned for a key missing from the file.
    QString leer(const char* s, const char* k) { return ini::leer(rutaIni(), s, k, "<falta>"); }
};

// The list opens with no connection current: "Modificar" and "Eliminar" wait for the user's pick.
TEST_F(ConexionesTest, OpensWithNoConnectionCurrentUntilTheUserPicksOne)
{
    auto* e = abrirEditor();
    // 4 rows: one header row plus the three connections.
    ASSERT_EQ(e->vsData->Rows(), 4);
    // No data row is current at first, so "E" and "M" do nothing, show no box and open no detail.
    EXPECT_LT(e->vsData->Row(), 1);
    EXPECT_EQ(e->vsData->FilaVista(), -1);
    for (const char* clave : {"E", "M"})
        e->pulsar(clave);
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_FALSE(Forms::existe<frmCat_ConexionesData>());
    EXPECT_TRUE(e->isEnabled());

    // Clicking the cell makes row 2 current; answering No keeps all four rows.
    clicCelda(e->vsData, 2, 2);
    prompts.respuestas << Respuesta::No;
    e->pulsar("E");
    EXPECT_EQ(prompts.ultimo(), "Desea eliminar la conexion [Segunda Planta]?");
    EXPECT_EQ(e->vsData->Rows(), 4);
}

TEST_F(ConexionesTest, DeletingTheSecondRewritesTheFileAndTheLoginList)
{
    // A section unrelated to the connections must survive the rewrite.
    ini::escribir(rutaIni(), "OTRA", "Clave", "se queda");
    auto* e = abrirEditor();
    ASSERT_EQ(e->vsData->Rows(), 4);
    // Column 1 holds the sequence number, and column 6 the WEBSERVICE box, ticked for the third
    // row's "1".
    EXPECT_EQ(e->vsData->TextMatrix(3, 1), "3");
    EXPECT_TRUE(e->vsData->CellChecked(3, 6));
    e->vsData->setRow(2);
    prompts.respuestas << Respuesta::Si;
    e->pulsar("E");
    EXPECT_EQ(prompts.ultimo(), "Desea eliminar la conexion [Segunda Planta]?");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Eliminar?");
    // After the delete, the old third row moves up and is renumbered 2.
    EXPECT_EQ(e->vsData->TextMatrix(2, 1), "2");
    // "S" saves and closes. The file then has a count of 2, the old third connection in CONEXION2,
    // no CONEXION3, and the login list rebuilt.
    e->pulsar("S");
    EXPECT_EQ(leer("GENERAL", "CONEXIONES"), "2");
    EXPECT_EQ(leer("CONEXION2", "NOMBRE"), "Planta Web");
    EXPECT_EQ(leer("CONEXION2", "WEBSERVICE"), "1");
    EXPECT_EQ(leer("CONEXION3", "NOMBRE"), "<falta>");
    EXPECT_EQ(leer("OTRA", "Clave"), "se queda");
    fLogin* w = Formulario<fLogin>();
    EXPECT_TRUE(w->isEnabled());
    ASSERT_EQ(w->IdConexion->count(), 2);
    EXPECT_EQ(w->IdConexion->itemText(1), "Planta Web");
}

TEST_F(ConexionesTest, MovingKeepsNumbersAndEachConnectionsOwnValues)
{
    ini::escribir(rutaIni(), "CONEXION1", "WEBSERVICE", "2");
    auto* e = abrirEditor();
    EXPECT_FALSE(e->vsData->CellChecked(1, 6));
    e->vsData->setRow(3);
    // "U" moves the current row up and keeps it current, and column 1 is renumbered to stay 1 to
    // 3.
    e->pulsar("U");
    EXPECT_EQ(e->vsData->Row(), 2);
    EXPECT_EQ(e->vsData->TextMatrix(2, 2), "Planta Web");
    EXPECT_EQ(e->vsData->TextMatrix(3, 2), "Segunda Planta");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(e->vsData->TextMatrix(r, 1), QString::number(r));
    e->vsData->setRow(1);
    e->pulsar("U"); // first row: nothing
    e->vsData->setRow(3);
    e->pulsar("B"); // last row: nothing
    e->pulsar("S");
    EXPECT_EQ(leer("CONEXION2", "NOMBRE"), "Planta Web");
    EXPECT_EQ(leer("CONEXION3", "NOMBRE"), "Segunda Planta");
    EXPECT_EQ(leer("CONEXION3", "DATABASE"), "OtroCatalogo");
    // Every row's WEBSERVICE is written as its box shows it: "2" loads unticked and is saved as "0".
    EXPECT_EQ(leer("CONEXION1", "WEBSERVICE"), "0");
    EXPECT_EQ(leer("CONEXION2", "WEBSERVICE"), "1");
    EXPECT_EQ(leer("CONEXION3", "WEBSERVICE"), "0");
    EXPECT_EQ(leer("CONEXION1", "DATABASE"), "VelmorantixOne");
}

// A save that fails part-way (the disk full) says so, leaves mAvo.ini byte for byte and keeps the
// editor open with its changes, so a later close saves them.
TEST_F(ConexionesTest, AFailedSaveLeavesTheOldFileWholeAndTheEditorOpen)
{
    QFile f(rutaIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    auto* e = abrirEditor();
    e->vsData->setRow(3);
    e->pulsar("U");
    {
        // Writes are limited to half the old file's size inside this block, so the save fails
        // part-way.
        DiscoLleno lleno(antes.size() / 2);
        e->pulsar("S");
    }
    ASSERT_EQ(prompts.textos().size(), 1);
    EXPECT_TRUE(prompts.ultimo().startsWith("No se pudo escribir el archivo " + rutaIni())) << prompts.ultimo().toStdString();
    EXPECT_TRUE(prompts.ultimo().endsWith("Las conexiones no se guardaron."));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->vsData->TextMatrix(2, 2), "Planta Web");

    // With space available again, the changes still held by the editor are saved.
    e->pulsar("S");
    EXPECT_EQ(leer("CONEXION2", "NOMBRE"), "Planta Web");
}

// CONEXIONES is a 16-bit whole number; anything else is no connection, and a large count reads the
// file once.
TEST_F(ConexionesTest, TheCountIsASixteenBitWholeNumber)
{
    // Surrounding blanks are trimmed and "2.6" rounds to 3. Negative values, text, trailing
    // letters, empty text and values beyond 32767 all give 0; 32767 is the largest accepted count.
    const std::pair<const char*, int> casos[] = {
        {"3", 3}, {" 2 ", 2}, {"2.6", 3}, {"-1", 0}, {"abc", 0}, {"2x", 0}, {"", 0},
        {"32768", 0}, {"99999999999999999999", 0}, {"1e309", 0}, {"32767", 32767},
    };
    for (const auto& [valor, n] : casos) {
        ini::escribir(rutaIni(), "GENERAL", "CONEXIONES", valor);
        const QVector<ConexionIni> lista = leerConexiones(rutaIni());
        ASSERT_EQ(lista.size(), n) << valor;
        if (n > 0) {
            EXPECT_EQ(lista[0].nombre, "Planta Demo") << valor;
        }
    }
}

TEST_F(ConexionesTest, ClosingWithoutChangesWritesNothing)
{
    QFile f(rutaIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    auto* e = abrirEditor();
    // Moving the first row up changes nothing, so the save rewrites nothing and the bytes stay
    // equal.
    e->vsData->setRow(1);
    e->pulsar("U");
    e->pulsar("S");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST_F(ConexionesTest, DetailChecksLengthsAndAddsOrChangesARow)
{
    QFile::remove(rutaIni());
    auto* e = abrirEditor();
    EXPECT_EQ(e->vsData->Rows(), 1);
    e->pulsar("N");
    auto* d = Formulario<frmCat_ConexionesData>();
    // A new connection gets the next number, which is 1 for an empty list.
    EXPECT_EQ(d->Correlativo->text(), "1");
    EXPECT_FALSE(e->isEnabled());

    // The description must be longer than 5 characters after trimming: "Cinco" has exactly 5 and "
    // abcd  " trims to 4. The server "  srv  " trims to 3.
    const struct { const char* desc; const char* serv; const char* mensaje; } casos[] = {
        {"Cinco", "servidor1", "La descripcion debe ser mayor a 5 caracteres"},
        {"  abcd  ", "servidor1", "La descripcion debe ser mayor a 5 caracteres"},
        {"Planta", "  srv  ", "El servidor debe contener mas de 5 caracteres"},
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        d->Descripcion->setText(c.desc);
        d->Servidor->setText(c.serv);
        QTest::mouseClick(d->btActualizar, Qt::LeftButton);
        EXPECT_EQ(prompts.textos(), QStringList{c.mensaje});
        EXPECT_TRUE(d->isVisible());
    }
    d->Descripcion->setText("Planta");
    d->Servidor->setText("file:Nueva.db");
    d->WebService->setChecked(false);
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    EXPECT_FALSE(Forms::existe<frmCat_ConexionesData>());
    EXPECT_TRUE(e->isEnabled());
    ASSERT_EQ(e->vsData->Rows(), 2);
    EXPECT_EQ(e->vsData->TextMatrix(1, 2), "Planta");

    e->vsData->setRow(1);
    e->pulsar("M");
    d = Formulario<frmCat_ConexionesData>();
    EXPECT_EQ(d->Servidor->text(), "file:Nueva.db");
    d->WS1->setText("http://127.0.0.1/ws");
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    e->pulsar("S");
    EXPECT_EQ(leer("GENERAL", "CONEXIONES"), "1");
    // A DATABASE that was never typed is written with a default value, and an unticked WEBSERVICE
    // is written as "0".
    EXPECT_EQ(leer("CONEXION1", "DATABASE"), "VelmorantixOne");
    EXPECT_EQ(leer("CONEXION1", "WS1"), "http://127.0.0.1/ws");
    EXPECT_EQ(leer("CONEXION1", "WEBSERVICE"), "0");
}

// The window's Enter rule wins on the button too; Space presses it.
TEST_F(LoginTest, EnterWalksTheBoxesAndSpacePressesTheFocusedButton)
{
    fLogin* w = abrirLogin();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->tUsuario->setFocus();
    QTest::keyClicks(w->tUsuario, "admin");
    // Enter moves focus through user, password, connection and then the button.
    QTest::keyClick(w->tUsuario, Qt::Key_Return);
    EXPECT_TRUE(conFoco(w->tClave));
    QTest::keyClicks(w->tClave, "admin");
    QTest::keyClick(w->tClave, Qt::Key_Return);
    EXPECT_TRUE(conFoco(w->IdConexion));
    QTest::keyClick(w->IdConexion, Qt::Key_Return);
    ASSERT_TRUE(conFoco(w->cLogIn));
    QTest::keyClick(w->cLogIn, Qt::Key_Return);
    EXPECT_FALSE(Forms::existe<frmMenu>());
    // Enter on the button moves focus away without logging in; Space on the button is what opens
    // the menu.
    EXPECT_FALSE(w->cLogIn->hasFocus());
    w->cLogIn->setFocus();
    QTest::keyClick(w->cLogIn, Qt::Key_Space);
    EXPECT_TRUE(Forms::existe<frmMenu>());
}

// Starts programs for real, so a stand-in updater in the program folder can record what it received.
class PromptsConProcesos : public ScriptedPrompts {
public:
    bool iniciarProceso(const QString& programa, const QStringList& argumentos) override
    {
        ScriptedPrompts::iniciarProceso(programa, argumentos);
        // Records the call as the base class does, then actually starts the program in the
        // background.
        return QProcess::startDetached(programa, argumentos);
    }
};

TEST_F(LoginTest, TheUpdaterProgramReceivesItsSwitches)
{
    PromptsConProcesos reales;
    setPrompts(&reales);
    const QString registro = QDir(home()).filePath("argumentos.txt");
    QFile script(QDir(home()).filePath("mRefresh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes each argument on its own line to a temporary file and then renames it, so
    // the file the test waits for appears only when complete.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(registro).toUtf8());
    script.close();
    // The owner execute bit is needed for the script to be started.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    servidor().query("UPDATE SYSDATA SET QXVER='1.0.0.48'");
    fLogin* w = abrirLogin();
    // Position 1, so /c carries "1".
    ingresar(w, "admin", "admin", 1);
    EXPECT_EQ(terminado, 0);
    ASSERT_ESPERAR_MS(QFile::exists(registro), 10000);
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"/s", "file:PlantaDemo.db", "/m", "7", "/u", "admin", "/p", "admin", "/c", "1"}));
    // The fixture's prompts are restored before reales goes out of scope.
    setPrompts(&prompts);
}

TEST_F(LoginTest, ASqlServerThatDoesNotAnswerLeavesTheLoginUsable)
{
    db::setFabricaBackend({}); // the real backends: FreeTDS for a host
    ini::escribir(QDir(home()).filePath("QxConfig.Ini"), "SQLSERVER", "DRIVER", "FreeTDS");
    ini::escribir(QDir(home()).filePath("QxConfig.Ini"), "SQLSERVER", "UID", "zub");
    ini::escribir(QDir(home()).filePath("QxConfig.Ini"), "SQLSERVER", "PWD", "clave-de-prueba");
    // The first connection points where no server answers, and the second is the local test file.
    escribirConexiones({{"Servidor Caido", "127.0.0.1,1", "VelmorantixOne", "", "", "0"},
                        {"Planta Demo", "file:PlantaDemo.db", "VelmorantixOne", "", "", "0"}});
    fLogin* w = abrirLogin();
    w->CargarConexiones();
    ingresar(w, "admin", "admin", 0);
    ASSERT_EQ(prompts.textos().size(), 1) << "told once, by the opening: " << prompts.textos().join('|').toStdString();
    EXPECT_FALSE(prompts.textos().join(' ').contains("clave-de-prueba"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(Forms::existe<frmMenu>());

    prompts.limpiar();
    // The same window then logs in through the second connection with no box, so the failed
    // attempt left nothing behind.
    ingresar(w, "admin", "admin", 1);
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    EXPECT_TRUE(Forms::existe<frmMenu>());
}
