// Keys in windows whose own rules meet the platform's: windows that see every key first and move the
// focus on Enter (their rule wins over a focused button; Space still presses it), and a box whose text
// the window formats.
#include "QxTest.h"
#include "Foco.h"
#include "AbrirVentana.h"
#include "delivery/frmMov_EntregaMPMOArticulos.h"
#include "orders/frmMov_OrdenesInicio.h"
#include "orders/frmMov_OrdenesNew.h"
#include "formulas/frmCat_FormulasNew.h"
#include "planning/frmMov_ExplosionesNew.h"
#include "planning/frmMov_ReqNew.h"
#include "catalogs/frmCat_OperariosData.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "delivery/frmMov_SolProdAdicionalData.h"
#include "delivery/frmMov_AperturasNew.h"
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include "shell/Globales.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

class TeclasDeLaVentana : public QxTest {};

// Order start: Enter three times from the date box walks over the time and the "Iniciar" button, and
// nothing asks "Iniciar?".
TEST_F(TeclasDeLaVentana, OrderStartEnterNeverPressesIniciar)
{
    auto* w = Formulario<frmMov_OrdenesInicio>();
    setTag(w, QStringLiteral("1005"));
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->Fecha, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w->Fecha);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    for (const auto& m : prompts.mostrados)
        EXPECT_NE(m.titulo, QStringLiteral("Iniciar?")) << m.texto.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(QApplication::focusWidget(), w->btActualizar) << "Enter went past the button";
}

// Stock selection: Enter on the focused "Salir" moves the focus on and the window stays; Space on it
// closes the window.
TEST_F(TeclasDeLaVentana, StockSelectionEnterMovesPastTheButtonsAndSpacePressesThem)
{
    auto* w = Formulario<frmMov_EntregaMPMOArticulos>();
    QPointer<frmMov_EntregaMPMOArticulos> viva(w);
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    prompts.limpiar();
    QTest::mouseClick(w->Cantidad, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w->Cantidad);
    QTest::keyClick(w->Cantidad, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->btActualizar) << "the disabled kilos box is skipped";
    QTest::keyClick(w->btActualizar, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->btRegresar);
    EXPECT_TRUE(prompts.mostrados.isEmpty()) << "Enter pressed \"Grabar\"";
    QTest::keyClick(w->btRegresar, Qt::Key_Return);
    ASSERT_TRUE(viva);
    EXPECT_TRUE(w->isVisible()) << "Enter pressed \"Salir\"";
    w->btRegresar->setFocus();
    QTest::keyClick(w->btRegresar, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(!viva || !viva->isVisible()) << "Space presses the button";
}

// Order entry: the 20 characters of the quantity bind the typing; the formatted quantity shows whole.
TEST_F(TeclasDeLaVentana, OrderQuantityTypedInFullIsFormattedWhole)
{
    gBandera = true;
    auto* w = Formulario<frmMov_OrdenesNew>();
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->CantidadPro, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w->CantidadPro);
    QTest::keyClicks(w->CantidadPro, QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(w->CantidadPro->text(), QStringLiteral("12345678901234567890")) << "keys past 20 are dropped";
    QTest::keyClick(w->CantidadPro, Qt::Key_Tab);
    EXPECT_EQ(w->CantidadPro->text(), QStringLiteral("12345678901234567890")) << "past the range: kept as typed";
    // The largest figure of the box's two decimals shows formatted, whole.
    QTest::mouseClick(w->CantidadPro, Qt::LeftButton);
    w->CantidadPro->selectAll();
    QTest::keyClicks(w->CantidadPro, QStringLiteral("99999999999.99"));
    QTest::keyClick(w->CantidadPro, Qt::Key_Tab);
    EXPECT_EQ(w->CantidadPro->text(), QStringLiteral("99,999,999,999.99")) << "the formatted text was cut";
}


// Limited boxes of real windows: a paste past the limit is refused whole, a key past it is dropped (Enter
// too in a multi-line box, and wherever the cursor stands), and the text and cursor stay as they were.
TEST_F(TeclasDeLaVentana, BoxLimitsHoldForPasteTypingAndEnter)
{
    struct Caso {
        const char* nombre;
        std::function<QWidget*()> abrir;
        int largo;
    };
    auto caja = [](auto* w, QWidget* c) {
        mostrar(w);
        return c;
    };
    const Caso casos[] = {
        {"dias de vencimiento", [&] { auto* w = Formulario<frmCat_FormulasNew>(); return caja(w, w->vDias); }, 3},
        {"anos de vencimiento", [&] { auto* w = Formulario<frmCat_FormulasNew>(); return caja(w, w->vAnos); }, 3},
        {"procedimiento de la version", [&] { auto* w = Formulario<frmCat_FormulasNew>(); return caja(w, w->Procedimiento); }, 4000},
        {"descripcion del requerimiento", [&] { auto* w = Formulario<frmMov_ReqNew>(); return caja(w, w->Descripcion); }, 250},
        {"descripcion de la explosion", [&] { auto* w = Formulario<frmMov_ExplosionesNew>(); return caja(w, w->Descripcion); }, 250},
        {"observaciones de la solicitud adicional",
         [&] { auto* w = Formulario<frmMov_SolProdAdicionalData>(); return caja(w, w->Observaciones); }, 4000},
        {"notas de la apertura de cajas", [&] { auto* w = Formulario<frmMov_AperturasNew>(); return caja(w, w->Notas); }, 255},
        {"observaciones de la orden",
         [&] {
             gBandera = true;
             auto* w = Formulario<frmMov_OrdenesNew>();
             return caja(w, w->Observaciones);
         },
         4000},
    };
    auto texto = [](QWidget* c) {
        if (auto* e = qobject_cast<QLineEdit*>(c))
            return e->text();
        return static_cast<QPlainTextEdit*>(c)->toPlainText();
    };
    for (const Caso& c : casos) {
        QWidget* caja = c.abrir();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caja->window())) << c.nombre;
        for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
            if (auto* tw = qobject_cast<QTabWidget*>(p))
                for (int i = 0; i < tw->count(); ++i)
                    if (tw->widget(i)->isAncestorOf(caja) && tw->currentIndex() != i)
                        QTest::mouseClick(tw->tabBar(), Qt::LeftButton, {}, tw->tabBar()->tabRect(i).center());
        auto* multi = qobject_cast<QPlainTextEdit*>(caja);
        QTest::mouseClick(multi ? multi->viewport() : caja, Qt::LeftButton);
        ASSERT_TRUE(conFoco(caja)) << c.nombre;
        const QString antes = texto(caja);
        QApplication::clipboard()->setText(QString(c.largo + 1 - antes.size(), QLatin1Char('9')));
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(texto(caja), antes) << c.nombre << ": a paste past the limit got in";
        QTest::keyClicks(caja, QString(c.largo - antes.size(), QLatin1Char('1')));
        const QString lleno = texto(caja);
        ASSERT_EQ(lleno.size(), c.largo) << c.nombre;
        QTest::keyClick(caja, Qt::Key_2);
        EXPECT_EQ(texto(caja), lleno) << c.nombre << ": a key past the limit changed the text";
        if (multi) {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(caja, Qt::Key_Return);
            EXPECT_EQ(texto(caja), lleno) << c.nombre << ": Enter passed the limit";
            QTest::keyClick(caja, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(caja, QStringLiteral("Z9"));
            EXPECT_EQ(texto(caja), lleno) << c.nombre << ": keys at the start changed the text";
            EXPECT_EQ(multi->textCursor().position(), 0) << c.nombre;
        }
        caja->window()->close();
        QApplication::processEvents();
    }
}

// A pasted figure never turns into another one: a paste a digit filter would change is refused whole,
// and the text and the selection stay as they were.
TEST_F(TeclasDeLaVentana, PastedFiguresTheFiltersWouldChangeAreRefused)
{
    struct Caso {
        const char* nombre;
        std::function<QLineEdit*()> abrir;
        const char* antes;
        const char* pegado;
    };
    auto caja = [](auto* w, QLineEdit* c) {
        mostrar(w);
        return c;
    };
    const Caso casos[] = {
        {"cantidad a producir, exponente", [&] { gBandera = true; auto* w = Formulario<frmMov_OrdenesNew>(); return caja(w, w->CantidadPro); }, "", "1.5e3"},
        {"cantidad a producir, signo", [&] { gBandera = true; auto* w = Formulario<frmMov_OrdenesNew>(); return caja(w, w->CantidadPro); }, "", "-5"},
        {"cantidad a producir, fraccion", [&] { gBandera = true; auto* w = Formulario<frmMov_OrdenesNew>(); return caja(w, w->CantidadPro); }, "7", "2 1/2"},
        {"pin del operario", [&] { gBandera = true; auto* w = Formulario<frmCat_OperariosData>(); return caja(w, w->Pin); }, "1234", "PEDR"},
        {"orden a cerrar", [&] { auto* w = Formulario<frmMov_OrdenesCierre>(); return caja(w, w->IdOrdenProduccion); }, "", "1a0b0c9"},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = c.abrir();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e->window())) << c.nombre;
        QTest::mouseClick(e, Qt::LeftButton);
        ASSERT_TRUE(conFoco(e)) << c.nombre;
        e->setText(QString::fromUtf8(c.antes));
        e->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.antes)) << c.nombre;
        EXPECT_EQ(e->selectedText(), QString::fromUtf8(c.antes)) << c.nombre << ": the selection was lost";
        e->window()->close();
        QApplication::processEvents();
    }
}

} // namespace
