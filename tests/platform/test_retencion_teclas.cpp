#include "platform/RetencionTeclas.h"
#include "support/ClicReal.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A window hidden while it has the focus and shown again at once (the menu behind a box answered by keys
// typed ahead) is the active window again, its focus where it was: Qt reads the focus-out of its hide only
// later, and would otherwise keep naming it the focus window without ever activating it again.
TEST(RetencionTeclasTest, AWindowShownAgainRightAfterItHidIsTheActiveWindowAgain)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    retenerTeclasEntreVentanas();
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    ventana.resize(300, 100);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // A real click: the user's own input, as before any box of the program.
    ASSERT_TRUE(clicRealEn(caja, caja->rect()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return caja->hasFocus(); }));
    for (int vez = 1; vez <= 5; ++vez) {
        SCOPED_TRACE("try " + std::to_string(vez));
        ventana.hide();
        QTest::qWait(30);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &ventana && caja->hasFocus(); }, 3000))
            << "active window " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        QTest::qWait(500);
    }
}
