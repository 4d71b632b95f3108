#include "platform/Prompts.h"
#include "Apilado.h"
#include "ProgramaReal.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <functional>

namespace {

// Runs `mientras` on the real dialog once it is up, from the dialog's own event loop.
void conElDialogo(std::function<void(QDialog*)> mientras)
{
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, mientras] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        t->stop();
        t->deleteLater();
        mientras(d);
    });
    t->start();
}

void clic(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

const QString kMarcado = QStringLiteral("Respuesta del servidor: <span style='font-size:40pt;color:red'>ERROR</span> & <b>fin</b>");

// A text that quotes markup is shown as typed, and Qt's own buttons speak Spanish.
TEST(PromptsReales, MessageBoxShowsMarkupAsPlainTextWithSpanishButtons)
{
    ASSERT_TRUE(cargarTraduccionesQt()) << "Qt's Spanish translations are installed";
    QString texto, si, no, cancelar;
    Qt::TextFormat formato = Qt::AutoText;
    conElDialogo([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        auto* etiqueta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(etiqueta, nullptr);
        texto = etiqueta->text();
        formato = etiqueta->textFormat();
        si = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        cancelar = box->button(QMessageBox::Cancel)->text();
        clic(box->button(QMessageBox::No));
    });
    EXPECT_EQ(prompts().mensaje(kMarcado, QStringLiteral("Info"), Icono::Pregunta, Botones::SiNoCancelar), Respuesta::No);
    EXPECT_EQ(texto, kMarcado);
    EXPECT_EQ(formato, Qt::PlainText);
    EXPECT_EQ(QString(si).remove(u'&'), QStringLiteral("Sí"));
    EXPECT_EQ(QString(no).remove(u'&'), QStringLiteral("No"));
    EXPECT_EQ(QString(cancelar).remove(u'&'), QStringLiteral("Cancelar"));

    QString aceptar;
    conElDialogo([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        aceptar = box->button(QMessageBox::Ok)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompts().mensaje(QStringLiteral("Listo"), QStringLiteral("Info"), Icono::Informacion), Respuesta::Ok);
    EXPECT_EQ(QString(aceptar).remove(u'&'), QStringLiteral("Aceptar"));
}

TEST(PromptsReales, InputBoxShowsItsPromptAsPlainText)
{
    cargarTraduccionesQt();
    QString texto, cancelar;
    Qt::TextFormat formato = Qt::AutoText;
    conElDialogo([&](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == kMarcado) {
                texto = l->text();
                formato = l->textFormat();
            }
        auto* botones = d->findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        cancelar = botones->button(QDialogButtonBox::Cancel)->text();
        QTest::keyClicks(d->focusWidget(), QStringLiteral("123"));
        clic(botones->button(QDialogButtonBox::Ok));
    });
    EXPECT_EQ(prompts().inputBox(kMarcado, QStringLiteral("Orden")), QStringLiteral("123"));
    EXPECT_EQ(texto, kMarcado);
    EXPECT_EQ(formato, Qt::PlainText);
    EXPECT_EQ(QString(cancelar).remove(u'&'), QStringLiteral("Cancelar"));
}

} // namespace

namespace {

// A box shown without a title of its own carries the program's title, never the executable's name;
// a box with one keeps it.
TEST(PromptsReales, ABoxWithoutATitleShowsTheProgramsTitle)
{
    // As the program's composition sets it at start-up.
    fijarTituloAplicacion(QStringLiteral("Titulo Del Programa"));
    const struct {
        QString dado, visto;
    } casos[] = {{QString(), QStringLiteral("Titulo Del Programa")}, {QStringLiteral("Atencion"), QStringLiteral("Atencion")}};
    for (const auto& c : casos) {
        QString visto, vistoEntrada;
        conElDialogo([&](QDialog* d) {
            visto = d->windowTitle();
            QTest::keyClick(d, Qt::Key_Return);
        });
        prompts().mensaje(QStringLiteral("Ordenes generadas: 2"), c.dado, Icono::Ninguno);
        conElDialogo([&](QDialog* d) {
            vistoEntrada = d->windowTitle();
            d->reject();
        });
        prompts().inputBox(QStringLiteral("Cantidad"), c.dado);
        EXPECT_EQ(visto, c.visto);
        EXPECT_EQ(vistoEntrada, c.visto);
    }
}

// Sees the window system's focus events before the program handles them.
struct FocoVisto : QAbstractNativeEventFilter {
    xcb_window_t ventana = 0;
    bool visto = false;
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        auto* ev = static_cast<xcb_generic_event_t*>(mensaje);
        if (tipo == "xcb_generic_event_t" && (ev->response_type & 0x7f) == XCB_FOCUS_IN &&
            reinterpret_cast<xcb_focus_in_event_t*>(ev)->event == ventana)
            visto = true;
        return false;
    }
};

// The window system moves its focus to `ventana` and `cerrar` closes the box or popup before the window
// manager hears of either (the server is grabbed meanwhile). False when the focus event never arrived.
bool focoMientrasCierra(QWidget* ventana, const std::function<void()>& cerrar)
{
    auto* c = static_cast<xcb_connection_t*>(qApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
    FocoVisto foco;
    foco.ventana = xcb_window_t(ventana->winId());
    qApp->installNativeEventFilter(&foco);
    xcb_grab_server(c);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, foco.ventana, XCB_CURRENT_TIME);
    xcb_flush(c);
    const bool visto = QTest::qWaitFor([&foco] { return foco.visto; }, 3000);
    cerrar();
    xcb_ungrab_server(c);
    xcb_flush(c);
    qApp->removeNativeEventFilter(&foco);
    return visto;
}

// Waits for `ventana` to be the active window with `caja` focused; says which window is active otherwise.
std::string activaCon(QWidget* ventana, QWidget* caja)
{
    if (QTest::qWaitFor([&] { return QApplication::activeWindow() == ventana && QApplication::focusWidget() == caja; }, 5000))
        return {};
    return "active: " + (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : std::string("none"));
}

// A click on the window a box blocks makes the window manager focus that window, and the program hands
// the focus on to the box. When the box closes before the window manager acts on that, the window keeps
// the window system's focus with no further event: it must still be the program's active window, with
// its control focused, and not a program with no active window while the keys go to that window.
TEST(PromptsReales, TheWindowTheSystemFocusedWhileABoxClosedIsTheActiveOne)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    devolverFocoTrasDialogos();
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Debajo"));
    auto* caja = new QLineEdit(&ventana);
    ventana.resize(400, 300);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QDialog dlg(&ventana);
    dlg.setModal(true);
    dlg.resize(200, 100);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return QApplication::activeWindow() == &dlg; }));

    ASSERT_TRUE(focoMientrasCierra(&ventana, [&dlg] { dlg.reject(); })) << "the window system did not report the focus";
    EXPECT_EQ(activaCon(&ventana, caja), "");
    EXPECT_EQ(esperarApilado().toStdString(), "");
}

// The same while a popup is open: the window the window system focused meanwhile is the active one once the
// popup closes, and not the window the popup was shown over.
TEST(PromptsReales, TheWindowTheSystemFocusedWhileAPopupWasOpenIsTheActiveOne)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    devolverFocoTrasDialogos();
    QWidget otra;
    otra.setWindowTitle(QStringLiteral("Otra"));
    auto* caja = new QLineEdit(&otra);
    otra.setGeometry(600, 100, 400, 300);
    otra.show();
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Con menu"));
    ventana.setGeometry(100, 100, 400, 300);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QMenu menu(&ventana);
    menu.addAction(QStringLiteral("Uno"));
    menu.popup(ventana.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return QApplication::activePopupWidget() == &menu; }));

    ASSERT_TRUE(focoMientrasCierra(&otra, [&menu] { menu.close(); })) << "the window system did not report the focus";
    EXPECT_EQ(activaCon(&otra, caja), "");
    EXPECT_EQ(esperarApilado().toStdString(), "");
}

} // namespace
