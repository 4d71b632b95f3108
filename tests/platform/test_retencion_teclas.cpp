#include "platform/RetencionTeclas.h"
#include "platform/SistemaX.h"
#include "support/ClicReal.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// A window of 300x100 shown and made the active one.
bool mostrarActiva(QWidget& ventana)
{
    ventana.resize(300, 100);
    ventana.show();
    ventana.activateWindow();
    return QTest::qWaitForWindowActive(&ventana);
}

// A key press read from the window system for the window `id`, as the application's native filters name it.
xcb_key_press_event_t teclaLeidaPara(xcb_window_t id)
{
    xcb_key_press_event_t k{};
    k.response_type = XCB_KEY_PRESS;
    k.event = id;
    k.time = XCB_CURRENT_TIME;
    qintptr resultado = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &k, &resultado);
    return k;
}

} // namespace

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

// A key the window system read for a window of ours already destroyed (a box answered an instant before, its
// keys still on their way) is named as sent to the window that takes the input, however many windows the
// program has shown and closed before.
TEST(RetencionTeclasTest, AKeyForAWindowJustDestroyedGoesToTheWindowTakingTheInput)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    retenerTeclasEntreVentanas();
    QWidget ventana;
    ASSERT_TRUE(mostrarActiva(ventana));
    auto mostrarYCerrar = [] {
        auto w = std::make_unique<QWidget>();
        w->setAttribute(Qt::WA_DontShowOnScreen);
        w->show();
    };
    QDialog* caja = new QDialog(&ventana);
    caja->setAttribute(Qt::WA_DontShowOnScreen);
    caja->show();
    const auto idCaja = xcb_window_t(caja->winId());
    delete caja;
    // Windows come and go before the box's last keys are read (a day's worth: the program's record of its
    // windows is trimmed as it grows).
    for (int i = 0; i < 100; ++i)
        mostrarYCerrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &ventana; }));

    const xcb_key_press_event_t k = teclaLeidaPara(idCaja);
    EXPECT_EQ(k.event, xcb_window_t(ventana.winId())) << "the key stays addressed to the destroyed box";
}

// A key read for a box just answered, while no window of ours takes the input yet (the window the answer opens
// still to come), is named as sent to another window of the program, not a box: the box is destroyed as soon
// as the code that showed it goes on, and a key Qt read for it would be dropped unseen.
TEST(RetencionTeclasTest, AKeyForABoxJustHiddenWithNoWindowTakingTheInputIsKeptForALastingWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    retenerTeclasEntreVentanas();
    QWidget ventana;
    ASSERT_TRUE(mostrarActiva(ventana));
    auto* caja = new QDialog(&ventana);
    caja->setModal(true);
    caja->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caja));
    const auto idCaja = xcb_window_t(caja->winId());
    caja->hide();
    ventana.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; })) << "a window is still active";

    const xcb_key_press_event_t k = teclaLeidaPara(idCaja);
    EXPECT_NE(k.event, idCaja) << "the key stays addressed to the box";
    QWidget* otra = QWidget::find(WId(k.event));
    EXPECT_TRUE(otra && !qobject_cast<QDialog*>(otra)) << "the key is addressed to " << (otra ? otra->metaObject()->className() : "no window of ours");
    delete caja;
}

// The window manager may name a window the active one while the X server keeps the focus on the window before
// (a focus change it refused): Qt takes the manager's word. Once that window hides, the program names again
// the window that has had the focus all along; no focus-in would ever come for it.
TEST(RetencionTeclasTest, AWindowNamedActiveWithoutTheFocusGivesTheFocusBackWhenItHides)
{
    xcb_connection_t* c = conexionX();
    if (!c)
        GTEST_SKIP() << "needs an X server with a window manager";
    retenerTeclasEntreVentanas();
    QWidget abajo;
    abajo.setGeometry(100, 100, 300, 200);
    abajo.show();
    abajo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&abajo));
    QWidget nombrada;
    nombrada.setAttribute(Qt::WA_ShowWithoutActivating);
    nombrada.setGeometry(500, 100, 300, 200);
    nombrada.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nombrada));
    QTest::qWait(200);
    ASSERT_EQ(focoDelServidorX(c), xcb_window_t(abajo.winId())) << "the window manager gave the new window the focus";

    // The manager's word that the window is the active one, as it sends it.
    const char nombre[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atomo = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(nombre), nombre), nullptr);
    ASSERT_TRUE(atomo);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = xcb_window_t(nombrada.winId());
    m.type = atomo->atom;
    m.data.data32[0] = 1;
    free(atomo);
    xcb_send_event(c, false, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == nombrada.windowHandle(); }));
    ASSERT_EQ(focoDelServidorX(c), xcb_window_t(abajo.winId()));

    nombrada.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == abajo.windowHandle(); }, 3000))
        << "Qt still names the hidden window its focus window";
    EXPECT_EQ(QApplication::activeWindow(), &abajo);
}
