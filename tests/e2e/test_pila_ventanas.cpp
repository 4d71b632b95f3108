// How the platform keeps the program's windows stacked on a desktop with a window manager: a single-instance
// window already on screen that another window opens again (names it as its opener, or shows it beside
// itself) is kept above that window from then on, as one it opened fresh would be: a click on the new opener
// leaves it above, and once the opener is disabled for another child the window that still takes input is
// not buried under the grey opener. Elsewhere (offscreen) these tests skip.
#include "QxTest.h"
#include "Apilado.h"
#include "Foco.h"
#include "ProgramaReal.h"
#include "platform/Form.h"
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <functional>

namespace {

class AbiertaDeNuevo : public QxTest {};

class Ventana : public Form {
public:
    Ventana(const QString& nombre, const QRect& donde)
    {
        setObjectName(nombre);
        setWindowTitle(nombre);
        auto* v = new QVBoxLayout(this);
        v->addWidget(new QLineEdit(this));
        setGeometry(donde);
    }
};

// A point of `w` (screen coordinates) that `encima` does not cover.
QPoint puntoLibre(QWidget* w, QWidget* encima)
{
    const QRect marco = w->geometry().adjusted(8, 8, -8, -8);
    const QRect tapa = encima->frameGeometry().adjusted(-10, -10, 10, 10);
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
        auto* hija = new Ventana(QStringLiteral("hija"), QRect(250, 200, 300, 150));
        mostrar(hija);
        ASSERT_TRUE(ventanaConFoco(hija));
        auto* abridor = new Ventana(QStringLiteral("abridor"), QRect(100, 100, 700, 500));
        mostrar(abridor);
        ASSERT_TRUE(ventanaConFoco(abridor));

        k.abrir(hija, abridor);
        EXPECT_TRUE(ventanaConFoco(hija));
        EXPECT_EQ(transitoriaDe(hija), abridor);
        if (!abridor->isEnabled())
            EXPECT_EQ(abridor->deshabilitadaPor(), hija) << "the grey opener is not recorded as waiting for the child";

        // The user clicks the opener where the child does not cover it: the child stays above it.
        clicEnPantalla(puntoLibre(abridor, hija));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != nullptr; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return apiladaEncima(hija, abridor); }, 3000)) << "the child is under its opener";

        // The opener is disabled for another child, away from the first: no window that takes input lies
        // under it.
        auto* otra = new Ventana(QStringLiteral("otra"), QRect(900, 100, 300, 150));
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
