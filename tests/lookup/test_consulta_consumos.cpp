/*
 * Exercises the consumption-report window inside the running program. Each test fixes the client's
 * date through setHoyCliente and opens the window with abrir. It then drives the window with keys
 * and clicks and checks its controls, the statements sent and the prompts shown. The article
 * lookup is reached through elegirArticulo, which types into zConsultas, takes the first row with
 * Enter and checks that the window is enabled and active again. TearDown clears the date hook
 * before the base teardown, so a fixed date does not carry into the next test.
 */
#include "QxTest.h"
#include "lookup/Consulta.h"
#include "lookup/frmCon_ConsultaConsumos.h"
#include "lookup/zConsultas.h"
#include "platform/ListView.h"
#include "shell/frmMenu.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ConsultaConsumosTest : public QxTest {
protected:
    void TearDown() override
    {
        setHoyCliente({});
        QxTest::TearDown();
    }

    // The hook is installed before the form is built, so the dates the window shows at opening
    // come from `hoy`. With the default date the expected range is 1 to 5 March 2025.
    frmCon_ConsultaConsumos* abrir(QDate hoy = QDate(2025, 3, 5))
    {
        setHoyCliente([hoy] { return hoy; });
        auto* w = Formulario<frmCon_ConsultaConsumos>();
        mostrar(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Picks the first article the lookup lists for `texto` and returns to the window.
    void elegirArticulo(frmCon_ConsultaConsumos* w, const char* texto)
    {
        // The lookup must already be open from the key or click that came before this call. While
        // it is open, the window stays disabled and the request reads type 3 in mode NOR.
        ASSERT_TRUE(Forms::existe<zConsultas>());
        auto* z = Formulario<zConsultas>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(z));
        EXPECT_FALSE(w->isEnabled());
        EXPECT_EQ(gTipoConsulta, 3);
        EXPECT_EQ(gModoRetorno, "NOR");
        QTest::keyClicks(z->Consulta, texto);
        QTest::keyClick(z->Consulta, Qt::Key_Return);
        // The ASSERT stops the helper when the search found nothing, since Enter on an empty list
        // would choose nothing.
        ASSERT_GE(z->lvData->count(), 1);
        z->lvData->setFocus();
        QTest::keyClick(z->lvData, Qt::Key_Return);
        // Lets the queued close of the lookup run before checking that it is gone.
        QApplication::processEvents();
        EXPECT_FALSE(Forms::existe<zConsultas>());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

TEST_F(ConsultaConsumosTest, OpensOnTheMonthSoFarWithTheHiddenSeriesListFilled)
{
    frmCon_ConsultaConsumos* w = abrir();
    EXPECT_EQ(w->windowTitle(), "Consulta de Consumos");
    EXPECT_EQ(w->fInicial->date(), QDate(2025, 3, 1));
    EXPECT_EQ(w->fFinal->date(), QDate(2025, 3, 5));
    EXPECT_EQ(w->fInicial->displayFormat(), "dd-MMM-yyyy");
    EXPECT_EQ(w->focusWidget(), w->fInicial);
    EXPECT_EQ(w->cInicial->maxLength(), 20);
    // Opening sends exactly one statement, the one that fills the series list, even though that
    // list is hidden.
    EXPECT_EQ(enviados(), QStringList{"Exec zubGetFacturas @Opcion='B'"});
    EXPECT_FALSE(w->Serie->isVisible());
    EXPECT_FALSE(w->lSerie->isVisible());
    ASSERT_EQ(w->Serie->count(), 3);
    EXPECT_EQ(w->Serie->itemText(0), "    A - FACTURA SERIE A");
    EXPECT_EQ(w->Serie->itemText(2), "   FE - FACTURA ELECTRONICA");
    w->close();

    // On the first of the month both dates are that day.
    w = abrir(QDate(2025, 4, 1));
    EXPECT_EQ(w->fInicial->date(), QDate(2025, 4, 1));
    EXPECT_EQ(w->fFinal->date(), QDate(2025, 4, 1));
}

TEST_F(ConsultaConsumosTest, UpArrowPicksTheFirstCodeAndF1TheLast)
{
    frmCon_ConsultaConsumos* w = abrir();
    w->cInicial->setFocus();
    // F1 on the initial code opens nothing, and neither does Up on the final one. Up opens the
    // lookup only on the initial box, F1 only on the final box, and a double-click on either.
    QTest::keyClick(w->cInicial, Qt::Key_F1);
    EXPECT_FALSE(Forms::existe<zConsultas>());
    QTest::keyClick(w->cInicial, Qt::Key_Up);
    elegirArticulo(w, "azu");
    EXPECT_EQ(w->cInicial->text(), "MP-001");

    w->cFinal->setFocus();
    QTest::keyClick(w->cFinal, Qt::Key_Up);
    EXPECT_FALSE(Forms::existe<zConsultas>());
    QTest::keyClick(w->cFinal, Qt::Key_F1);
    elegirArticulo(w, "limon");
    EXPECT_EQ(w->cFinal->text(), "PT-004");

    // A double-click opens it on either box.
    QTest::mouseDClick(w->cInicial, Qt::LeftButton);
    elegirArticulo(w, "bicarbonato");
    EXPECT_EQ(w->cInicial->text(), "MP-005");
}

TEST_F(ConsultaConsumosTest, AceptarSaysTheReportIsNotHereAndCancelarShowsTheMenu)
{
    frmMenu* menu = Formulario<frmMenu>();
    menu->hide();
    frmCon_ConsultaConsumos* w = abrir();
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    // Aceptar only shows a message and leaves the window enabled. The menu was hidden first, so
    // its showing again on Regresar can be seen.
    EXPECT_EQ(prompts.textos(), QStringList{"El reporte de consumos no forma parte de este sistema."});
    EXPECT_TRUE(w->isEnabled());
    QTest::mouseClick(w->btRegresar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Forms::existe<frmCon_ConsultaConsumos>());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(ConsultaConsumosTest, AFailingSeriesStatementIsShownAndTheWindowStays)
{
    // Dropping the table makes the series statement fail at opening. The error reaches a single
    // prompt, the list stays empty, and the dates are still set.
    servidor().query("DROP TABLE FacturasSeries");
    frmCon_ConsultaConsumos* w = abrir();
    ASSERT_EQ(prompts.textos().size(), 1);
    EXPECT_TRUE(prompts.ultimo().contains("FacturasSeries")) << prompts.ultimo().toStdString();
    EXPECT_EQ(w->Serie->count(), 0);
    EXPECT_EQ(w->fFinal->date(), QDate(2025, 3, 5));
    EXPECT_TRUE(w->isVisible());
}
