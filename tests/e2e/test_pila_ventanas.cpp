// How the platform keeps the program's windows stacked on a desktop with a window manager: a single-instance
// window already on screen that another window opens again (names it as its opener, or shows it beside
// itself) is kept above that window from then on, as one it opened fresh would be: a click on the new opener
// leaves it above, and once the opener is disabled for another child the window that still takes input is
// not buried under the grey opener. A chain of windows comes up in order whatever the window manager
// remembers of it, a window's closing step gives no focus to a window still waiting for another, and a box
// stays answerable whatever its window does. Elsewhere (offscreen) these tests skip.
#include "QxTest.h"
#include "Apilado.h"
#include "Foco.h"
#include "ProgramaReal.h"
#include "platform/Form.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include "platform/Prompts.h"
#include <QVBoxLayout>
#include <QTest>
#include <functional>

namespace {

class AbiertaDeNuevo : public QxTest {};

class VentanaPila : public Form {
public:
    VentanaPila(const QString& nombre, const QRect& donde)
    {
        setObjectName(nombre);
        setWindowTitle(nombre);
        auto* v = new QVBoxLayout(this);
        v->addWidget(new QLineEdit(this));
        setGeometry(donde);
    }
};

// A point of `w` (screen coordinates) that `encima` does not cover.
QPoint puntoSinTapar(QWidget* w, QWidget* encima)
{
    const QRect marco = w->geometry().adjusted(8, 8, -8, -8);
    const QRect tapa = marcoEnPantalla(encima).adjusted(-10, -10, 10, 10);
    for (int y = marco.bottom(); y >= marco.top(); y -= 10)
        for (int x = marco.left(); x <= marco.right(); x += 10)
            if (!tapa.contains(x, y))
                return QPoint(x, y);
    ADD_FAILURE() << w->objectName().toStdString() << " is covered";
    return marco.center();
}

struct Reapertura {
    const char* nombre;
    std::function<void(Form* hija, Form* abridor)> abrir;
};

const Reapertura kReaperturas[] = {
    {"named as its opener, then shown", [](Form* h, Form* a) { h->setOpener(a); mostrar(h); }},
    {"shown beside its opener", [](Form* h, Form* a) { mostrar(h, a); }},
    {"shown as a child that disables its opener", [](Form* h, Form* a) { mostrarHijo(h, a); }},
};

TEST_F(AbiertaDeNuevo, AWindowOpenedAgainByAnotherStaysAboveIt)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    for (const Reapertura& k : kReaperturas) {
        SCOPED_TRACE(k.nombre);
        // The child is on screen before the window that opens it again, inside its area.
        auto* hija = new VentanaPila(QStringLiteral("hija"), QRect(250, 200, 300, 150));
        mostrar(hija);
        ASSERT_TRUE(ventanaConFoco(hija));
        auto* abridor = new VentanaPila(QStringLiteral("abridor"), QRect(100, 100, 700, 500));
        mostrar(abridor);
        ASSERT_TRUE(ventanaConFoco(abridor));

        k.abrir(hija, abridor);
        EXPECT_TRUE(ventanaConFoco(hija));
        EXPECT_EQ(transitoriaDe(hija), abridor);
        if (!abridor->isEnabled()) {
            EXPECT_EQ(abridor->deshabilitadaPor(), hija) << "the grey opener is not recorded as waiting for the child";
        }

        // The user clicks the opener where the child does not cover it: the child stays above it.
        clicEnPantalla(puntoSinTapar(abridor, hija));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != nullptr; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return apiladaEncima(hija, abridor); }, 3000)) << "the child is under its opener";

        // The opener is disabled for another child, away from the first: no window that takes input lies
        // under it.
        auto* otra = new VentanaPila(QStringLiteral("otra"), QRect(900, 100, 300, 150));
        if (abridor->isEnabled())
            mostrarHijo(otra, abridor);
        else
            mostrar(otra, abridor);
        ASSERT_TRUE(ventanaConFoco(otra));
        EXPECT_EQ(esperarApilado(3000).toStdString(), "");
        EXPECT_TRUE(apiladaEncima(hija, abridor));

        otra->close();
        hija->close();
        abridor->close();
        QApplication::processEvents();
    }
}

} // namespace

namespace {

// A chain of windows opened from a list: each window kept above the one that opened it, the last one
// taking the input.
class CadenaAlFrente : public QxTest {};

// A window that closes on a click on its button; its closing step enables and focuses another window, as
// the windows whose Unload hands the focus back to a list do.
class Cierre : public VentanaPila {
public:
    Cierre(const QRect& donde, std::function<void()> alCerrar)
        : VentanaPila(QStringLiteral("cierre"), donde), alCerrar_(std::move(alCerrar))
    {
        boton = new QPushButton(QStringLiteral("Grabar"), this);
        layout()->addWidget(boton);
        QObject::connect(boton, &QPushButton::clicked, this, [this] { close(); });
    }
    QPushButton* boton;

protected:
    void Unload(bool&) override { alCerrar_(); }

private:
    std::function<void()> alCerrar_;
};

QPoint centroEnPantalla(QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

// Ways the window manager loses which windows it keeps above a window while they stay open: the window is
// hidden and shown again (a new window to it), or it is named again as the child of another (its own
// relation changes, and the ones above it are dropped).
struct Olvido {
    const char* nombre;
    bool abiertaDesdeLaLista; // the order entry opened from the list, else on its own
    std::function<void(Form* orden, Form* lista)> hacer;
};

const Olvido kOlvidos[] = {
    {"the order entry hidden and shown again", true, [](Form* o, Form*) { o->hide(); QApplication::processEvents(); mostrar(o); }},
    {"the order entry named again as the list's child", false, [](Form* o, Form* l) { o->setOpener(l); mostrar(o); }},
};

// After either, a click on the list brings its whole chain up as the program knows it: the stock check
// above the grey order entry, above the list.
TEST_F(CadenaAlFrente, AClickOnTheListBringsItsChainUpInOrder)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    for (const Olvido& k : kOlvidos) {
        SCOPED_TRACE(k.nombre);
        auto* lista = new VentanaPila(QStringLiteral("lista"), QRect(50, 50, 900, 700));
        mostrar(lista);
        ASSERT_TRUE(ventanaConFoco(lista));
        auto* orden = new VentanaPila(QStringLiteral("orden"), QRect(150, 150, 600, 500));
        if (k.abiertaDesdeLaLista)
            mostrar(orden, lista);
        else
            mostrar(orden);
        ASSERT_TRUE(ventanaConFoco(orden));
        auto* verifica = new VentanaPila(QStringLiteral("verifica"), QRect(250, 250, 300, 200));
        mostrarHijo(verifica, orden);
        ASSERT_TRUE(ventanaConFoco(verifica));
        k.hacer(orden, lista);
        ASSERT_TRUE(ventanaConFoco(verifica));
        // Another window over the chain, clear of the list's corner.
        auto* otra = new VentanaPila(QStringLiteral("otra"), QRect(100, 100, 800, 500));
        mostrar(otra);
        ASSERT_TRUE(ventanaConFoco(otra));

        // A moment later (sooner, the click would be taken for the rest of one that opened a window).
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        clicEnPantalla(lista->mapToGlobal(QPoint(lista->width() - 40, lista->height() - 40)));
        ASSERT_TRUE(ventanaConFoco(lista));
        EXPECT_TRUE(QTest::qWaitFor([&] { return apiladaEncima(verifica, orden) && apiladaEncima(orden, otra); }, 3000))
            << "the stock check is under the grey order entry";
        EXPECT_EQ(esperarApilado(3000).toStdString(), "");

        for (QWidget* w : {otra, verifica, orden, lista})
            w->close();
        QApplication::processEvents();
    }
}

// A window's closing step enables and focuses a list. Disabled by the closing window itself, the list
// comes back; disabled for another window still open, it stays grey and the window taking the input in
// its chain comes forward with the focus.
TEST_F(CadenaAlFrente, AClosingStepEnablesAListOnlyWhenWhatItWaitsForIsGone)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    for (const bool porOtra : {false, true}) {
        SCOPED_TRACE(porOtra ? "list disabled for an order entry still open" : "list disabled for the closing window");
        auto* lista = new VentanaPila(QStringLiteral("lista"), QRect(50, 50, 900, 700));
        mostrar(lista);
        ASSERT_TRUE(ventanaConFoco(lista));
        QPointer<VentanaPila> orden, verifica;
        if (porOtra) {
            orden = new VentanaPila(QStringLiteral("orden"), QRect(150, 150, 600, 500));
            mostrarHijo(orden, lista);
            verifica = new VentanaPila(QStringLiteral("verifica"), QRect(250, 250, 300, 200));
            mostrarHijo(verifica, orden);
            ASSERT_TRUE(ventanaConFoco(verifica));
        }
        QPointer<VentanaPila> listaViva(lista);
        QPointer<Cierre> cierre = new Cierre(QRect(1000, 100, 300, 200), [listaViva] { habilitarYEnfocar(listaViva); });
        if (porOtra)
            mostrar(cierre);
        else
            mostrarHijo(cierre, lista);
        ASSERT_TRUE(ventanaConFoco(cierre));

        // A moment later (sooner, the click would be taken for the rest of one that opened a window).
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        clicEnPantalla(centroEnPantalla(cierre->boton));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cierre || !cierre->isVisible(); }));
        QWidget* entrada = porOtra ? static_cast<QWidget*>(verifica) : lista;
        EXPECT_TRUE(ventanaConFoco(entrada));
        EXPECT_EQ(lista->isEnabled(), !porOtra);
        EXPECT_EQ(esperarApilado(3000).toStdString(), "");

        for (QWidget* w : {static_cast<QWidget*>(verifica), static_cast<QWidget*>(orden), static_cast<QWidget*>(lista)})
            if (w)
                w->close();
        QApplication::processEvents();
    }
}

// A window that disables itself while its real box is open (a step that runs on a timer of its own): the
// box, which Qt would disable with its window, still takes the input and Esc answers it.
TEST_F(CadenaAlFrente, ABoxStaysAnswerableWhenItsWindowDisablesItself)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs an X server with a window manager";
    auto* abridor = new VentanaPila(QStringLiteral("abridor"), QRect(100, 100, 700, 500));
    mostrar(abridor);
    ASSERT_TRUE(ventanaConFoco(abridor));
    auto* hija = new VentanaPila(QStringLiteral("hija"), QRect(200, 200, 400, 250));

    bool visto = false, habilitado = false, activo = false, respondido = false;
    QString apilado;
    QTimer revisor;
    revisor.setInterval(50);
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible())
            return;
        revisor.stop();
        abridor->setEnabled(false);
        visto = true;
        habilitado = caja->isEnabled();
        activo = QTest::qWaitFor([caja] { return QApplication::activeWindow() == caja; }, 3000);
        apilado = esperarApilado();
        QPointer<QMessageBox> viva(caja);
        xdotoolReal({QStringLiteral("key"), QStringLiteral("Escape")});
        respondido = QTest::qWaitFor([&viva] { return !viva || !viva->isVisible(); }, 3000);
        if (viva && viva->isVisible())
            viva->reject(); // a box that took no key would keep the test waiting
    });
    revisor.start();
    setPrompts(nullptr);
    ::prompts().mensaje(QStringLiteral("No hay articulos"), QStringLiteral("Error"), Icono::Critico, Botones::Ok);
    setPrompts(&this->prompts);
    revisor.stop();
    mostrarHijo(hija, abridor);

    ASSERT_TRUE(visto);
    EXPECT_TRUE(habilitado) << "the box took its window's disabled state";
    EXPECT_TRUE(activo);
    EXPECT_EQ(apilado.toStdString(), "");
    EXPECT_TRUE(respondido) << "Esc did not answer the box";
    EXPECT_TRUE(ventanaConFoco(hija));

    hija->close();
    abridor->close();
    QApplication::processEvents();
}

} // namespace
