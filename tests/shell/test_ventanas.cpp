// The window model seen through the program's own windows: the menu reloads its logo and company name
// on Activate, which makes each activation visible from outside.
#include "QxTest.h"
#include "ClicReal.h"
#include "Foco.h"
#include "shell/Funciones.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmMenu.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class VentanasTest : public QxTest {};

TEST_F(VentanasTest, ActivateFollowsTheUserBetweenRealWindowsButNotTheirOwnMessageBox)
{
    gNomCorp = "PRIMERA";
    frmMenu* menu = Formulario<frmMenu>();
    mostrar(menu);
    ASSERT_TRUE(ventanaConFoco(menu));
    EXPECT_EQ(menu->lEmpresa->text(), "PRIMERA"); // first show

    auto* editor = Formulario<frmCat_Conexiones>();
    mostrar(editor);
    ASSERT_TRUE(ventanaConFoco(editor));
    gNomCorp = "SEGUNDA";
    ASSERT_TRUE(traerAlFrente(menu));
    EXPECT_EQ(menu->lEmpresa->text(), "SEGUNDA"); // coming back from another window of the program

    // The menu's own message box, through the real dialogs: closing it is no new activation.
    setPrompts(nullptr);
    gNomCorp = "TERCERA";
    QTimer::singleShot(50, [] {
        // Answered once it has the focus, which then comes back from it.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_TRUE(box && ventanaConFoco(box));
        if (box)
            box->accept();
    });
    EXPECT_FALSE(TienePermiso("PO8", "admin", false, {}));
    ASSERT_TRUE(traerAlFrente(menu));
    EXPECT_EQ(menu->lEmpresa->text(), "SEGUNDA");
    setPrompts(&prompts);

    // A second request gives the live window.
    EXPECT_EQ(Formulario<frmMenu>(), menu);
    EXPECT_EQ(Formulario<frmCat_Conexiones>(), editor);
}

TEST_F(VentanasTest, ClosingAChildEnablesAndFocusesItsOpener)
{
    auto* editor = Formulario<frmCat_Conexiones>();
    mostrar(editor);
    ASSERT_TRUE(ventanaConFoco(editor));
    editor->pulsar("N");
    auto* detalle = Formulario<frmCat_ConexionesData>();
    ASSERT_TRUE(ventanaConFoco(detalle));
    EXPECT_FALSE(editor->isEnabled());
    QTest::mouseClick(detalle->btRegresar, Qt::LeftButton);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(ventanaConFoco(editor));
}
