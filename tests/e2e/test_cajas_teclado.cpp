// Entry boxes as a clerk's real keys meet them, typed back to back through the X server: a record the window
// loads into the focused box is typed over, the formula box lets the focus move on, a formatted figure past
// its box's limit takes no typed insertion that would leave it past the limit, and the label settings'
// figures are typed over on entry.
#include "QxTest.h"
#include "ClicReal.h"
#include "ClicUsuario.h"
#include "Foco.h"
#include "ProgramaReal.h"
#include "catalogs/frmCat_GastosData.h"
#include "labels/frmSys_EtiquetasConfig.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmMov_OrdenesNew.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/Toolbar.h"
#include "shell/Despacho.h"
#include "shell/Globales.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

// Named: in a batch of the unity build, other files' file-local helpers share the anonymous namespace.
namespace cajas_teclado {

bool conXdotool()
{
    return escritorioReal() && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Keys a user types without waiting for the screen, in one stream through the X server.
void teclasJuntas(const QStringList& teclas)
{
    // QX_RETRASO_TECLAS: the pause between keys, in ms, for runs at a typist's pace (0: one stream).
    const QString retraso = qEnvironmentVariable("QX_RETRASO_TECLAS", QStringLiteral("0"));
    xdotoolReal(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), retraso} + teclas);
}

// Lets every event the X server already holds for the program be handled.
void asentar()
{
    QGuiApplication::sync();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString nombreDe(const QWidget* w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() : QStringLiteral("none");
}

// The control Tab (or Shift+Tab) reaches from `desde`: the next one in its window's focus chain that takes
// the focus by Tab, in sight and enabled.
QWidget* vecino(QWidget* desde, bool adelante)
{
    QWidget* ventana = desde->window();
    for (QWidget* w = adelante ? desde->nextInFocusChain() : desde->previousInFocusChain(); w && w != desde;
         w = adelante ? w->nextInFocusChain() : w->previousInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && ventana->isAncestorOf(w) && w->isVisibleTo(ventana) &&
            w->isEnabled())
            return w;
    return nullptr;
}

class CajasTeclado : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        if (!conXdotool())
            GTEST_SKIP() << "needs an X server with a window manager and xdotool";
        gBandera = false;
    }
};

// Order entry holds a new order's quantity; the list's "Modificar" loads order 1001 into it, the quantity box
// keeping the focus: the digits typed next, back to back, replace the loaded quantity.
TEST_F(CajasTeclado, TheDigitsTypedAfterAnOrderIsLoadedReplaceItsQuantity)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM0")));
    ASSERT_TRUE(QTest::qWaitFor([] { return viva<frmMov_OrdenesCon>() && viva<frmMov_OrdenesCon>()->isActiveWindow(); }, 10000));
    auto* lista = viva<frmMov_OrdenesCon>();
    ASSERT_TRUE(ventanaConFoco(lista));

    QWidget* nueva = lista->tbProduccion->widgetForAction(lista->tbProduccion->boton(QStringLiteral("N")));
    ASSERT_TRUE(nueva && clicRealEn(nueva, nueva->rect()));
    ASSERT_TRUE(QTest::qWaitFor([] { return viva<frmMov_OrdenesNew>() && viva<frmMov_OrdenesNew>()->isActiveWindow(); }, 10000))
        << "\"Nueva\" opened no order entry";
    auto* orden = viva<frmMov_OrdenesNew>();
    ASSERT_TRUE(ventanaConFoco(orden));
    ASSERT_TRUE(clicRealEn(orden->CantidadPro, orden->CantidadPro->rect()));
    ASSERT_TRUE(conFoco(orden->CantidadPro));
    teclasJuntas({QStringLiteral("1"), QStringLiteral("0")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return orden->CantidadPro->text() == QLatin1String("10"); }, 5000))
        << orden->CantidadPro->text().toStdString();

    const int fila = filaCon(lista->vsData, frmMov_OrdenesCon::ColNumero, QStringLiteral("1001"));
    ASSERT_GE(fila, lista->vsData->FixedRows()) << "order 1001 is not listed";
    ASSERT_TRUE(clicRealEn(lista->vsData->viewport(), QRect(centroCelda(lista->vsData, fila, frmMov_OrdenesCon::ColNumero), QSize(1, 1))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->isActiveWindow() && lista->vsData->Row() == fila; }, 10000))
        << "the click did not choose order 1001";

    prompts.respuestas = {Respuesta::Si};
    QWidget* modificar = lista->tbProduccion->widgetForAction(lista->tbProduccion->boton(QStringLiteral("M")));
    ASSERT_TRUE(modificar && modificar->isVisible());
    ASSERT_TRUE(clicRealEn(modificar, modificar->rect()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return orden->Numero->text() == QLatin1String("1001") && orden->isActiveWindow(); }, 10000))
        << "order 1001 was not loaded into order entry";
    ASSERT_EQ(QApplication::focusWidget(), orden->CantidadPro) << nombreDe(QApplication::focusWidget()).toStdString();
    teclasJuntas({QStringLiteral("5"), QStringLiteral("5")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return orden->CantidadPro->text() == QLatin1String("55"); }, 5000))
        << "the quantity box reads \"" << orden->CantidadPro->text().toStdString() << "\"";
    asentar();
    EXPECT_EQ(orden->CantidadPro->text(), QStringLiteral("55"));
}

// New order entry opens with the focus in "Fórmula", which takes no typing: Tab and Shift+Tab move the focus
// on as from any other control; Enter and letters do nothing there.
TEST_F(CajasTeclado, TheFormulaBoxTakesNoTypingButLetsTheFocusMoveOn)
{
    enum Destino { Queda, Siguiente, Anterior };
    struct Caso {
        const char* que;
        QStringList teclas;
        Destino foco; // where the focus is after the keys
    } casos[] = {
        {"Tab", {QStringLiteral("Tab")}, Siguiente},
        {"Shift+Tab", {QStringLiteral("shift+Tab")}, Anterior},
        {"Enter", {QStringLiteral("Return")}, Queda},
        {"letters and digits", {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("7")}, Queda},
    };
    for (const Caso& c : casos) {
        gBandera = true;
        auto* w = Formulario<frmMov_OrdenesNew>();
        mostrar(w);
        ASSERT_TRUE(ventanaConFoco(w)) << c.que;
        ASSERT_EQ(focoEn(w->IdFormula), w->IdFormula) << c.que << ": the window opens with the focus in \"Fórmula\"";
        const QString formula = w->IdFormula->text();
        teclasJuntas(c.teclas);
        asentar();
        QWidget* esperado = c.foco == Queda ? w->IdFormula : vecino(w->IdFormula, c.foco == Siguiente);
        ASSERT_TRUE(esperado && (c.foco == Queda || esperado != w->IdFormula)) << c.que << ": the window has no other control";
        EXPECT_EQ(focoEn(esperado), esperado) << c.que << ": the focus is in " << nombreDe(QApplication::focusWidget()).toStdString()
                                              << ", not " << nombreDe(esperado).toStdString();
        asentar();
        EXPECT_EQ(w->IdFormula->text(), formula) << c.que << ": the formula box took the keys";
        EXPECT_TRUE(w->isEnabled() && w->isActiveWindow()) << c.que << ": a key opened another window";
        QPointer<frmMov_OrdenesNew> cerrada(w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cerrada; }, 5000)) << c.que << ": order entry did not close";
    }
}

// "Costo" formats 99999999999 as "99,999,999,999.00", longer than its 15 characters. Back in the box, keys over
// the two decimals would leave 16 characters: refused. Removing them is taken, and so are keys over all of it.
TEST_F(CajasTeclado, AFormattedCostPastItsLimitTakesNoTypedInsertionPastIt)
{
    gBandera = true;
    auto* w = Formulario<frmCat_GastosData>();
    mostrar(w);
    ASSERT_TRUE(ventanaConFoco(w));
    ASSERT_TRUE(clicRealEn(w->Costo, w->Costo->rect()));
    ASSERT_TRUE(conFoco(w->Costo));
    QStringList teclas;
    for (int i = 0; i < 11; ++i)
        teclas << QStringLiteral("9");
    teclasJuntas(teclas << QStringLiteral("Tab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Costo->text() == QLatin1String("99,999,999,999.00"); }, 5000))
        << w->Costo->text().toStdString();
    teclasJuntas({QStringLiteral("shift+Tab"), QStringLiteral("End"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"),
                  QStringLiteral("1"), QStringLiteral("2")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Costo->hasFocus() && w->Costo->selectedText() == QLatin1String("00"); }, 5000))
        << "selected: " << w->Costo->selectedText().toStdString();
    asentar();
    EXPECT_EQ(w->Costo->text(), QStringLiteral("99,999,999,999.00")) << "keys past the limit got in";
    teclasJuntas({QStringLiteral("BackSpace")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Costo->text() == QLatin1String("99,999,999,999."); }, 5000))
        << "the removal was not taken: " << w->Costo->text().toStdString();
    teclasJuntas({QStringLiteral("shift+Home"), QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Costo->text() == QLatin1String("12"); }, 5000))
        << "keys over all of it: " << w->Costo->text().toStdString();
}

// The label settings open with the focus in "Tamaño", showing "0.00": the figure typed replaces it, and so
// does each figure typed into the other number boxes, entered by Tab.
TEST_F(CajasTeclado, TheLabelSettingsFigureIsTypedOverOnEntry)
{
    gTamanoEtiqueta = QStringLiteral("M");
    auto* d = Formulario<frmSys_EtiquetasConfig>();
    mostrar(d);
    ASSERT_TRUE(ventanaConFoco(d));
    ASSERT_EQ(focoEn(d->txtLargo), d->txtLargo);
    ASSERT_EQ(d->txtLargo->text(), QStringLiteral("0.00"));
    teclasJuntas({QStringLiteral("4"), QStringLiteral("period"), QStringLiteral("5")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->txtLargo->text() == QLatin1String("4.5"); }, 5000))
        << "\"Tamaño\" reads \"" << d->txtLargo->text().toStdString() << "\"";
    asentar();
    EXPECT_EQ(d->txtLargo->text(), QStringLiteral("4.5"));

    // Tab on through the window, a figure in each number box, in one stream: each box is typed over whole.
    const QList<QLineEdit*> cajas = {d->txtSaltoLinea, d->txtTamanoLetra, d->txtLargox, d->txtLargoy,
                                     d->txtEncx,       d->txtEncy,        d->txtDetx,   d->txtDety};
    QStringList teclas;
    QMap<QLineEdit*, QString> cifras;
    QWidget* w = d->txtLargo;
    for (int pasos = 0; cifras.size() < cajas.size() && pasos < 40; ++pasos) {
        teclas << QStringLiteral("Tab");
        w = w->nextInFocusChain();
        while (w && !(w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->isEnabled()))
            w = w->nextInFocusChain();
        auto* c = qobject_cast<QLineEdit*>(w);
        if (c && cajas.contains(c) && !cifras.contains(c)) {
            const QString cifra = QString::number(cifras.size() + 1) + QStringLiteral("7");
            cifras[c] = cifra;
            for (QChar ch : cifra)
                teclas << QString(ch);
        }
    }
    ASSERT_EQ(cifras.size(), cajas.size()) << "Tab does not reach every number box";
    teclasJuntas(teclas);
    const auto todas = [&] {
        for (auto it = cifras.cbegin(); it != cifras.cend(); ++it)
            if (it.key()->text() != it.value())
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(todas, 5000));
    asentar();
    for (auto it = cifras.cbegin(); it != cifras.cend(); ++it)
        EXPECT_EQ(it.key()->text(), it.value()) << it.key()->objectName().toStdString();
}

} // namespace cajas_teclado
