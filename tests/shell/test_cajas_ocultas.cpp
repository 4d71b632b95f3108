/*
 * Checks that each password and PIN box in several windows masks what is typed. For every case in
 * the table, the window is opened as the active one, the box is clicked and keys are typed one by
 * one, and then the stored text is compared with the shown text. The window is closed and pending
 * events are processed before the next case, so each case works with only its own window open.
 */
#include "AbrirVentana.h"
#include "LoginBase.h"
#include "catalogs/frmCat_OperariosData.h"
#include "planning/frmMov_MasterPlanMonitor02.h"
#include "shell/fLogin.h"
#include "shell/frmLogin.h"
#include "shell/frmSys_Password.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

// Every masked box (passwords, PINs) shows one "*" for each character typed, and keeps the text itself.
TEST_F(LoginBase, MaskedBoxesShowAStarForEachCharacter)
{
    // The login windows read this connection file when they are built, so it must be written
    // before any case opens one.
    escribirConexiones({{"Planta Demo", "file:PlantaDemo.db", "VelmorantixOne", "", "", "0"}});
    gIdUsuario = QStringLiteral("admin");
    const struct {
        const char* caso;
        std::function<QLineEdit*()> caja;
        const char* tecleado;
    } casos[] = {
        {"login", [] { return abrirActiva<fLogin>()->tClave; }, "clave"},
        {"older login", [] { return abrirActiva<frmLogin>()->tClave; }, "clave"},
        {"current password", [] { return abrirActiva<frmSys_Password>()->cAnterior; }, "clave"},
        {"new password", [] { return abrirActiva<frmSys_Password>()->cActual; }, "clave"},
        {"new password again", [] { return abrirActiva<frmSys_Password>()->cActual2; }, "clave"},
        {"operator PIN", [] { return abrirActiva<frmCat_OperariosData>()->Pin; }, "1234"},
        {"operator PIN pad", [] { return abrirActiva<frmMov_MasterPlanMonitor02>()->Codigo; }, "1234"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QLineEdit* e = c.caja();
        ASSERT_TRUE(e);
        e->clear();
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClicks(e, QString::fromLatin1(c.tecleado));
        // The stored text is compared in lower case because a box may change the case of typed
        // keys; only the characters themselves must survive.
        EXPECT_EQ(e->text().toLower(), QString::fromLatin1(c.tecleado));
        // One star per typed character: "clave" must show "*****" and "1234" must show "****".
        EXPECT_EQ(e->displayText(), QString(int(qstrlen(c.tecleado)), QLatin1Char('*')));
        e->window()->close();
        QApplication::processEvents();
    }
}
