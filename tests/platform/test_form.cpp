#include "ClicReal.h"
#include "ProgramaReal.h"
#include "Foco.h"
#include "ScriptedPrompts.h"
#include "db/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/Prompts.h"
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <optional>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Counts what the window model runs; counters live outside the windows, which delete themselves on close.
struct Cuenta {
    int load = 0, activate = 0, unload = 0;
};

class VentanaA : public Form {
public:
    static inline Cuenta cuenta;
    static inline bool cancelarCierre = false;
    QLineEdit* e1;
    QLineEdit* e2;
    QLineEdit* e3;
    VentanaA()
    {
        setObjectName(QStringLiteral("VentanaA"));
        auto* lay = new QVBoxLayout(this);
        for (QLineEdit** e : {&e1, &e2, &e3}) {
            *e = new QLineEdit(this);
            lay->addWidget(*e);
        }
    }

protected:
    void Load() override { ++cuenta.load; }
    void Activate() override { ++cuenta.activate; }
    void Unload(bool& cancel) override
    {
        ++cuenta.unload;
        cancel = cancelarCierre;
    }
};

class VentanaB : public Form {
public:
    static inline Cuenta cuenta;
    VentanaB() { setObjectName(QStringLiteral("VentanaB")); }

protected:
    void Load() override { ++cuenta.load; }
    void Activate() override { ++cuenta.activate; }
};

class VentanaQueFalla : public Form {
protected:
    void Load() override { throw db::DbError(QStringLiteral("Servidor no disponible")); }
};

// The user moves to the window with a click on it.
bool activa(QWidget* w)
{
    return traerAlFrente(w);
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VentanaA::cuenta = {};
        VentanaB::cuenta = {};
        VentanaA::cancelarCierre = false;
    }
    void TearDown() override
    {
        setPrompts(nullptr);
        Forms::descargarTodas();
        QApplication::processEvents();
    }
};

TEST_F(FormTest, ActivateRunsAtFirstShowAndWhenMovingBetweenWindows)
{
    auto* a = Forms::get<VentanaA>();
    EXPECT_EQ(VentanaA::cuenta.load, 1);
    EXPECT_EQ(VentanaA::cuenta.activate, 0) << "created, not shown yet";
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    EXPECT_EQ(VentanaA::cuenta.activate, 1) << "the first show runs Activate once, its own activation adds nothing";

    auto* b = Forms::get<VentanaB>();
    mostrar(b);
    ASSERT_TRUE(ventanaConFoco(b));
    EXPECT_EQ(VentanaB::cuenta.activate, 1);
    EXPECT_EQ(VentanaA::cuenta.activate, 1);

    ASSERT_TRUE(activa(a));
    EXPECT_EQ(VentanaA::cuenta.activate, 2);
    ASSERT_TRUE(activa(b));
    EXPECT_EQ(VentanaB::cuenta.activate, 2);
    ASSERT_TRUE(activa(a));
    EXPECT_EQ(VentanaA::cuenta.activate, 3);

    // A window that is none of the program's windows (like another application's): coming back from it
    // is no new activation.
    QWidget ajena;
    ajena.show();
    ASSERT_TRUE(activa(&ajena));
    ASSERT_TRUE(activa(a));
    EXPECT_EQ(VentanaA::cuenta.activate, 3);
    EXPECT_EQ(VentanaA::cuenta.load, 1);
    EXPECT_EQ(VentanaB::cuenta.load, 1);
}

TEST_F(FormTest, OwnMessageBoxClosingDoesNotRunActivate)
{
    setPrompts(nullptr); // the real dialogs
    auto* b = Forms::get<VentanaB>();
    mostrar(b);
    ASSERT_TRUE(ventanaConFoco(b));
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    const int antes = VentanaA::cuenta.activate;

    bool vistoAbierto = false;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The box takes the activation away from the window while it is open.
        vistoAbierto = dialogoPropioAbierto() && ventanaConFoco(box);
        box->accept();
    });
    const Respuesta r = prompts().mensaje(QStringLiteral("Registro grabado"), QStringLiteral("Aviso"), Icono::Informacion);
    EXPECT_EQ(r, Respuesta::Ok);
    EXPECT_TRUE(vistoAbierto);
    EXPECT_FALSE(dialogoPropioAbierto());
    // Whichever way the desktop hands the focus back, the window's own box closing is no activation.
    ASSERT_TRUE(activa(a));
    QApplication::processEvents();
    EXPECT_EQ(VentanaA::cuenta.activate, antes);
    // Coming from the other window still is.
    ASSERT_TRUE(activa(b));
    ASSERT_TRUE(activa(a));
    EXPECT_EQ(VentanaA::cuenta.activate, antes + 1);
}

TEST_F(FormTest, ARealBoxBeforeAChildClosesOrAWindowIsShownStillLetsTheNextWindowActivate)
{
    setPrompts(nullptr); // the real dialogs
    // Enter once the box has the focus, as a user answers it: the focus then comes back from it.
    auto responderConEnter = [] {
        auto* mirar = new QTimer(qApp);
        QObject::connect(mirar, &QTimer::timeout, mirar, [mirar] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || QGuiApplication::focusWindow() != box->windowHandle())
                return;
            mirar->deleteLater();
            mirar->stop();
            QTest::keyClick(box, Qt::Key_Return);
        });
        mirar->start(10);
    };
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));

    // Save, message, close in one step of the child: its opener comes back and reloads.
    auto* b = Forms::get<VentanaB>();
    mostrarHijo(b, a);
    ASSERT_TRUE(ventanaConFoco(b));
    int antes = VentanaA::cuenta.activate;
    responderConEnter();
    QTimer::singleShot(0, b, [b] {
        prompts().mensaje(QStringLiteral("Registro grabado"), QStringLiteral("Aviso"), Icono::Informacion);
        b->close();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return VentanaA::cuenta.activate == antes + 1; }, 5000));
    EXPECT_TRUE(ventanaConFoco(a));

    // A message, then a window that was hidden is shown again: it is a new activation too.
    antes = VentanaA::cuenta.activate;
    a->hide();
    responderConEnter();
    prompts().mensaje(QStringLiteral("Error en el numero"), QStringLiteral("Error"), Icono::Informacion);
    mostrar(a);
    EXPECT_TRUE(QTest::qWaitFor([&] { return VentanaA::cuenta.activate == antes + 1; }, 5000));

    // And the window's own box, closed with the keyboard, is none.
    ASSERT_TRUE(ventanaConFoco(a));
    antes = VentanaA::cuenta.activate;
    responderConEnter();
    prompts().mensaje(QStringLiteral("Aviso"), QStringLiteral("Aviso"), Icono::Informacion);
    ASSERT_TRUE(ventanaConFoco(a));
    EXPECT_EQ(VentanaA::cuenta.activate, antes);
}

TEST_F(FormTest, RegistryKeepsOneLiveWindowPerClass)
{
    auto* a = Forms::get<VentanaA>();
    EXPECT_EQ(Forms::get<VentanaA>(), a);
    EXPECT_EQ(Formulario<VentanaA>(), a);
    EXPECT_TRUE(Forms::existe<VentanaA>());
    EXPECT_FALSE(Forms::existe<VentanaB>());
    mostrar(a);
    EXPECT_EQ(VentanaA::cuenta.load, 1) << "showing does not load again";

    // A cancelled close keeps the same window.
    VentanaA::cancelarCierre = true;
    EXPECT_FALSE(a->close());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(Forms::get<VentanaA>(), a);

    VentanaA::cancelarCierre = false;
    QPointer<VentanaA> vieja = a;
    EXPECT_TRUE(a->close());
    EXPECT_FALSE(Forms::existe<VentanaA>());
    auto* nueva = Forms::get<VentanaA>();
    EXPECT_EQ(VentanaA::cuenta.load, 2) << "a closed window is made and loaded afresh";
    EXPECT_EQ(VentanaA::cuenta.unload, 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vieja.isNull());
    EXPECT_FALSE(nueva == nullptr);
}

TEST_F(FormTest, ClosingAChildEnablesAndFocusesItsOpener)
{
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    auto* b = Forms::get<VentanaB>();
    mostrarHijo(b, a);
    ASSERT_TRUE(ventanaConFoco(b));
    EXPECT_FALSE(a->isEnabled());
    const int antes = VentanaA::cuenta.activate;

    b->close();
    EXPECT_TRUE(a->isEnabled());
    ASSERT_TRUE(ventanaConFoco(a));
    EXPECT_EQ(VentanaA::cuenta.activate, antes + 1) << "returning from the child is an activation";

    // An opener that is gone by the time the child closes is skipped.
    auto* b2 = Forms::get<VentanaB>();
    mostrarHijo(b2, a);
    a->setAttribute(Qt::WA_DeleteOnClose, false);
    delete a;
    EXPECT_TRUE(b2->close());
}

// The opener gets the focus back on the control the user left, so the keyboard goes on where it was.
TEST_F(FormTest, ClosingAChildGivesTheFocusBackToTheControlTheUserLeft)
{
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    a->e2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), a->e2);
    auto* b = Forms::get<VentanaB>();
    mostrarHijo(b, a);
    ASSERT_TRUE(ventanaConFoco(b));
    b->close();
    ASSERT_TRUE(ventanaConFoco(a));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == a->e2; }));
}

// Enter on a focused button presses it, once, in a window without an Enter rule of its own. Where the
// window moves the focus on Enter, that rule wins on buttons too; Space still presses the button.
TEST_F(FormTest, EnterPressesTheFocusedButtonOnlyWhereTheWindowHasNoEnterRule)
{
    auto* a = Forms::get<VentanaA>();
    auto* boton = new QPushButton(QStringLiteral("Aceptar"), a);
    a->layout()->addWidget(boton);
    int clics = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++clics; });
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Return);
    QTest::keyClick(boton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clics, 2);
    QTest::keyClick(boton, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clics, 2);

    a->setNavegacionEnterEsc(true);
    QTest::keyClick(boton, Qt::Key_Return);
    EXPECT_EQ(clics, 2) << "the window's Enter rule wins";
    EXPECT_EQ(a->focusWidget(), a->e1) << "Enter moved the focus on";
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Space);
    EXPECT_EQ(clics, 3);
}

TEST_F(FormTest, EnterAndEscMoveBetweenFieldsWhereTurnedOn)
{
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    int enters = 0;
    QObject::connect(a->e1, &QLineEdit::returnPressed, [&] { ++enters; });

    a->e1->setFocus();
    QTest::keyClick(a->e1, Qt::Key_Return);
    EXPECT_EQ(a->focusWidget(), a->e1) << "off by default";
    EXPECT_EQ(enters, 1);

    a->setNavegacionEnterEsc(true);
    QTest::keyClick(a->e1, Qt::Key_Return);
    EXPECT_EQ(a->focusWidget(), a->e2);
    EXPECT_EQ(enters, 1) << "the key is dropped";
    QTest::keyClick(a->e2, Qt::Key_Enter);
    EXPECT_EQ(a->focusWidget(), a->e3);
    QTest::keyClick(a->e3, Qt::Key_Escape);
    EXPECT_EQ(a->focusWidget(), a->e2);
    QTest::keyClicks(a->e2, QStringLiteral("ab"));
    EXPECT_EQ(a->e2->text(), QStringLiteral("ab")) << "other keys pass";
}

TEST_F(FormTest, LookupOpensOnF1ReleaseAndDoubleClick)
{
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    int consultas = 0;
    alPedirConsulta(a->e1, [&] { ++consultas; });
    QTest::keyPress(a->e1, Qt::Key_F1);
    EXPECT_EQ(consultas, 0) << "not on the press";
    QTest::keyRelease(a->e1, Qt::Key_F1);
    EXPECT_EQ(consultas, 1);
    QTest::keyRelease(a->e1, Qt::Key_F2);
    EXPECT_EQ(consultas, 1);
    QTest::mouseDClick(a->e1, Qt::LeftButton);
    EXPECT_EQ(consultas, 2);
    QTest::keyRelease(a->e2, Qt::Key_F1);
    EXPECT_EQ(consultas, 2) << "only the field it was set on";
}

TEST_F(FormTest, FailingLoadIsShownAndTheWindowStillOpens)
{
    ScriptedPrompts p;
    setPrompts(&p);
    auto* f = Forms::get<VentanaQueFalla>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(p.textos(), QStringList{QStringLiteral("Servidor no disponible")});
    EXPECT_EQ(p.mostrados.value(0).titulo, QStringLiteral("Error"));
    mostrar(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(p.mostrados.size(), 1) << "Load does not run again at the first show";
}

} // namespace

namespace {

// A window disabled under its child refuses the user's close box until the child closes; the program's
// own close still works.
TEST_F(FormTest, ADisabledWindowRefusesItsCloseBoxUntilItsChildCloses)
{
    auto* a = Forms::get<VentanaA>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    auto* b = Forms::get<VentanaB>();
    mostrarHijo(b, a);
    ASSERT_TRUE(ventanaConFoco(b));
    const int unloads = VentanaA::cuenta.unload;

    cerrarConLaCruz(a);
    QApplication::processEvents();
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(Forms::existe<VentanaA>());
    EXPECT_EQ(VentanaA::cuenta.unload, unloads) << "no closing step ran";

    b->close();
    ASSERT_TRUE(ventanaConFoco(a));
    QPointer<VentanaA> viva(a);
    cerrarConLaCruz(a);
    QApplication::processEvents();
    EXPECT_TRUE(viva.isNull() || !viva->isVisible());

    // close() by the program is no close box.
    auto* a2 = Forms::get<VentanaA>();
    mostrar(a2);
    a2->setEnabled(false);
    EXPECT_TRUE(a2->close());
}

class VentanaPestanas : public Form {
public:
    QTabWidget* tabs;
    QLineEdit* primero;
    QLineEdit* segundo;
    VentanaPestanas()
    {
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(new QPushButton(QStringLiteral("Buscar"), this));
        tabs = new QTabWidget(this);
        primero = new QLineEdit;
        segundo = new QLineEdit;
        tabs->addTab(primero, QStringLiteral("Uno"));
        tabs->addTab(segundo, QStringLiteral("Dos"));
        lay->addWidget(tabs);
    }
};

// A window opens with the focus in its first control that takes input; a click on a tab heading gives
// the tab strip the focus, so keys bound to it act.
TEST_F(FormTest, OpensWithTheFocusInAControlAndATabClickFocusesTheTabStrip)
{
    auto* w = Forms::get<VentanaPestanas>();
    mostrar(w);
    ASSERT_TRUE(ventanaConFoco(w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->primero; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");

    int teclas = 0;
    struct Cuenta : QObject {
        int* n;
        explicit Cuenta(int* n) : n(n) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5)
                ++*n;
            return false;
        }
    } cuenta(&teclas);
    w->tabs->tabBar()->installEventFilter(&cuenta);
    QTest::mouseClick(w->tabs->tabBar(), Qt::LeftButton, {}, w->tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(w->tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->tabs->tabBar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(teclas, 1);
}

// The menu's way: a window opened by the release of a click. The second click of the user's double-click
// comes within the double-click interval at the same place and must not act in the new window.
class VentanaAbierta : public Form {
public:
    FlexGrid* g;
    int dobles = 0;
    VentanaAbierta()
    {
        auto* lay = new QVBoxLayout(this);
        g = new FlexGrid(this);
        g->setCols(3);
        for (int i = 0; i < 5; ++i)
            g->AddItem({QString::number(i), QStringLiteral("fila")}, 1);
        lay->addWidget(g);
        QObject::connect(g, &FlexGrid::dobleClic, this, [this] { ++dobles; });
    }
};

class VentanaAbridora : public Form {
public:
    QPushButton* boton;
    VentanaAbridora()
    {
        auto* lay = new QVBoxLayout(this);
        boton = new QPushButton(QStringLiteral("Abrir"), this);
        lay->addWidget(boton);
        QObject::connect(boton, &QPushButton::released, this, [] {
            QTimer::singleShot(0, [] { mostrar(Forms::get<VentanaAbierta>()); });
        });
    }
};

void raton(QWidget* w, QEvent::Type tipo, QPoint p, quint64 t, std::optional<QPoint> global = {})
{
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, p, global.value_or(w->mapToGlobal(p)), Qt::LeftButton, botones, Qt::NoModifier);
    e.setTimestamp(t);
    QApplication::sendEvent(w, &e);
}

TEST_F(FormTest, AWindowOpenedByAClickGetsNothingOfThatClick)
{
    using Abierta = VentanaAbierta;
    auto* a = Forms::get<VentanaAbridora>();
    mostrar(a);
    ASSERT_TRUE(ventanaConFoco(a));
    const quint64 t0 = 1'000'000;
    const QPoint enBoton = a->boton->rect().center();
    raton(a->boton, QEvent::MouseButtonPress, enBoton, t0);
    raton(a->boton, QEvent::MouseButtonRelease, enBoton, t0 + 60);
    ASSERT_TRUE(QTest::qWaitFor([] { return Forms::existe<Abierta>(); }));
    auto* b = Formulario<Abierta>();
    ASSERT_TRUE(ventanaConFoco(b));
    QWidget* vp = b->g->viewport();
    const QPoint fila3 = b->g->visualRect(b->g->model()->index(2, 1)).center();
    // The second click of the double-click lands, where the first was on the screen, on row 3 of the new
    // window's grid.
    const QPoint alli = a->boton->mapToGlobal(enBoton);
    raton(vp, QEvent::MouseButtonPress, fila3, t0 + 150, alli);
    raton(vp, QEvent::MouseButtonDblClick, fila3, t0 + 150, alli);
    raton(vp, QEvent::MouseButtonRelease, fila3, t0 + 200, alli);
    EXPECT_EQ(b->dobles, 0);
    EXPECT_LT(b->g->Row(), b->g->FixedRows()) << "the click chose no row";

    // A click elsewhere, however soon, is a new one: it acts.
    const QPoint fila4 = b->g->visualRect(b->g->model()->index(3, 1)).center();
    raton(vp, QEvent::MouseButtonPress, fila4, t0 + 250);
    raton(vp, QEvent::MouseButtonRelease, fila4, t0 + 300);
    EXPECT_EQ(b->g->Row(), 4);

    // A click of the user's own, later, acts.
    raton(vp, QEvent::MouseButtonPress, fila3, t0 + 5000);
    raton(vp, QEvent::MouseButtonRelease, fila3, t0 + 5050);
    EXPECT_EQ(b->g->Row(), 3);
}

} // namespace
