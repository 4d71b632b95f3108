// Where a window opens its focus, and what a click on a disabled opener does, as the platform keeps it for
// every window: a locked box without a lookup key takes nothing, so a window never opens in one; a window
// is kept above the opener it was shown from; a click on a disabled opener brings the last window of its
// chain forward with the focus; a window with a fixed border keeps its size.
#include "QxTest.h"
#include "Foco.h"
#include "ClicUsuario.h"
#include "ArrastreReal.h"
#include "ProgramaReal.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmMov_OrdenesFechas.h"
#include "orders/frmMov_OrdenesNew.h"
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/frmMov_ExplosionesNew.h"
#include "platform/Form.h"
#include "shell/Despacho.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <functional>

namespace {

class FocoAlAbrir : public QxTest {};

std::string focoActual()
{
    QWidget* f = QApplication::focusWidget();
    return f ? (f->window()->objectName() + "/" + f->objectName()).toStdString() : "none";
}

void clicEnOrden(frmMov_OrdenesCon* l, const char* orden)
{
    const int fila = filaCon(l->vsData, frmMov_OrdenesCon::ColNumero, QString::fromLatin1(orden));
    ASSERT_GT(fila, 0) << orden;
    clicCelda(l->vsData, fila, frmMov_OrdenesCon::ColNumero);
}

// Each window as its opener shows it, and the control it must open in.
struct AperturaConFoco {
    const char* nombre;
    std::function<QWidget*()> abrir;
    const char* control;
};

const AperturaConFoco kAperturas[] = {
    {"new explosion (locked number first)",
     [] {
         abrirVentana(QStringLiteral("PM8"));
         clicBoton(Formulario<frmMov_ExplosionesCon>()->Toolbar1, "N");
         return Formulario<frmMov_ExplosionesNew>();
     },
     "Descripcion"},
    {"order entry in modify mode (locked formula and suggested quantity)",
     [] {
         abrirVentana(QStringLiteral("PM0"));
         auto* l = Formulario<frmMov_OrdenesCon>();
         clicEnOrden(l, "1014");
         clicBoton(l->tbProduccion, "M");
         return Formulario<frmMov_OrdenesNew>();
     },
     "CantidadPro"},
    {"lot dates (read-only lot number)",
     [] {
         abrirVentana(QStringLiteral("PM0"));
         auto* l = Formulario<frmMov_OrdenesCon>();
         clicEnOrden(l, "1014");
         clicBoton(l->tbProduccion, "RF");
         return Formulario<frmMov_OrdenesFechas>();
     },
     "fProduccion"},
};

TEST_F(FocoAlAbrir, AWindowOpensInTheFirstControlThatTakesInput)
{
    for (const AperturaConFoco& a : kAperturas) {
        SCOPED_TRACE(a.nombre);
        QWidget* w = a.abrir();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << prompts.textos().join(" | ").toStdString();
        ASSERT_TRUE(QTest::qWaitFor([w] {
            QWidget* f = QApplication::focusWidget();
            return f && f != w && f->window() == w;
        })) << focoActual();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(a.control)) << focoActual();
        EXPECT_TRUE(tomaEntrada(QApplication::focusWidget())) << focoActual();
        Forms::descargarTodas();
    }
}

// Its border dragged with the mouse under the window manager (the bottom right corner, inwards), as a user
// tries to resize a window. False where there is no desktop to drag on.
bool arrastrarEsquina(QWidget* v)
{
    if (!escritorioReal())
        return false;
    // The frame is known once the window manager has told its extents.
    EXPECT_TRUE(QTest::qWaitFor([v] { return marcoEnPantalla(v) != v->geometry(); }, 3000)) << "no frame";
    QTest::qWait(200);
    const QPoint esquina = marcoEnPantalla(v).bottomRight() - QPoint(1, 1);
    return arrastrarReal(esquina, esquina + QPoint(-120, -90));
}

// Order entry has a fixed border: its size is the one its largest tab needs, and the user cannot change it.
TEST_F(FocoAlAbrir, OrderEntryKeepsItsSize)
{
    // The same drag on a window without a fixed border resizes it: the drag does reach the border.
    if (escritorioReal()) {
        QWidget libre;
        libre.setGeometry(300, 200, 500, 400);
        libre.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&libre));
        const QSize antes = libre.size();
        ASSERT_TRUE(arrastrarEsquina(&libre));
        ASSERT_TRUE(QTest::qWaitFor([&] { return libre.size() != antes; }, 2000)) << "the drag did not reach the border";
    }

    abrirVentana(QStringLiteral("PM0"));
    clicBoton(Formulario<frmMov_OrdenesCon>()->tbProduccion, "N");
    auto* w = Formulario<frmMov_OrdenesNew>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->size(), w->minimumSize());
    if (!escritorioReal())
        return;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QSize antes = w->size();
    ASSERT_TRUE(arrastrarEsquina(w));
    QTest::qWait(300);
    EXPECT_EQ(w->size(), antes) << "a drag on its border resized order entry";
    EXPECT_EQ(w->size(), w->minimumSize());
}

// A window of its own: a locked box, a locked box with a lookup, an entry box and a button that opens the
// next window of the chain.
class EslabonDeCadena : public Form {
public:
    explicit EslabonDeCadena(const QString& nombre, bool bordeFijo = false)
    {
        setObjectName(nombre);
        if (bordeFijo)
            setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
        bloqueada = new QLineEdit(this);
        bloqueada->setReadOnly(true);
        consulta = new QLineEdit(this);
        consulta->setReadOnly(true);
        entrada = new QLineEdit(this);
        entrada->setObjectName(QStringLiteral("entrada"));
        auto* v = new QVBoxLayout(this);
        for (QWidget* c : {static_cast<QWidget*>(bloqueada), static_cast<QWidget*>(consulta), static_cast<QWidget*>(entrada)})
            v->addWidget(c);
    }
    QLineEdit* bloqueada;
    QLineEdit* consulta;
    QLineEdit* entrada;
};

TEST_F(FocoAlAbrir, LockedBoxesTakeInputOnlyWithALookup)
{
    EslabonDeCadena w(QStringLiteral("w"));
    EXPECT_FALSE(tomaEntrada(w.bloqueada));
    EXPECT_TRUE(tomaEntrada(w.entrada));
    EXPECT_FALSE(tomaEntrada(w.consulta));
    alPedirConsulta(w.consulta, [] {});
    EXPECT_TRUE(tomaEntrada(w.consulta)) << "a lookup key makes a locked box one the user works in";
    QPushButton b;
    EXPECT_FALSE(tomaEntrada(&b));
}

TEST_F(FocoAlAbrir, AClickOnADisabledOpenerBringsTheLastWindowOfItsChainForward)
{
    auto* a = new EslabonDeCadena(QStringLiteral("a"));
    auto* b = new EslabonDeCadena(QStringLiteral("b"));
    auto* c = new EslabonDeCadena(QStringLiteral("c"), true);
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    mostrarHijo(b, a);
    ASSERT_TRUE(ventanaConFoco(b));
    mostrarHijo(c, b);
    ASSERT_TRUE(ventanaConFoco(c));
    EXPECT_TRUE(QTest::qWaitFor([c] { return QApplication::focusWidget() == c->entrada; })) << focoActual();
    EXPECT_EQ(transitoriaDe(b), a);
    EXPECT_EQ(transitoriaDe(c), b);
    EXPECT_EQ(transitoriaDe(a), nullptr);
    EXPECT_EQ(ultimaDeCadena(a), c);
    EXPECT_EQ(c->minimumSize(), c->maximumSize()) << "a fixed border keeps the size it opened with";

    // A click on the first window, then the window manager activating the second: each time the last
    // window comes forward with its focus.
    QTest::mouseClick(a->entrada, Qt::LeftButton);
    EXPECT_TRUE(ventanaConFoco(c));
    b->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([c] { return QApplication::activeWindow() == c; })) << focoActual();
    EXPECT_EQ(QApplication::focusWidget(), c->entrada) << focoActual();

    // Closing the last one gives the chain back to the one before it.
    c->close();
    EXPECT_TRUE(ventanaConFoco(b));
    EXPECT_EQ(ultimaDeCadena(a), b);
    b->close();
    EXPECT_TRUE(ventanaConFoco(a));
    EXPECT_EQ(ultimaDeCadena(a), nullptr);
    a->close();
}

} // namespace
