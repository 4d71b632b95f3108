#include "PlanningTest.h"
#include "ClicUsuario.h"
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "planning/frmMov_MasterPlanMonitor02.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using M1 = frmMov_MasterPlanMonitor01;
using M2 = frmMov_MasterPlanMonitor02;

class MonitorTest : public PlanningTest {
protected:
    M1* abrirMonitor()
    {
        EXPECT_TRUE(abrirVentana(QStringLiteral("PM11")));
        M1* m = Formulario<M1>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m));
        return m;
    }

    static int fila(const FlexGrid* g, const QString& orden)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, M1::ColNumero) == orden)
                return r;
        return 0;
    }

    // Picks an order and presses "Asignar Orden".
    M2* asignar(M1* m, const QString& orden)
    {
        m->vsData->setRow(fila(m->vsData, orden));
        m->cmdAsignar->click();
        if (!Forms::existe<M2>())
            return nullptr;
        return Formulario<M2>();
    }

    static void teclas(M2* p, const QList<int>& botones)
    {
        for (int b : botones)
            p->cmdVal[b]->click();
    }

    QString responsable(int orden)
    {
        return sql("SELECT o.Operario FROM OrdenOperarios x JOIN Operarios o ON o.IdOperario=x.IdOperario"
                   " WHERE x.IdOrdenProduccion=? AND x.Participacion='R'",
                   {orden});
    }
};

TEST_F(MonitorTest, ListsTheAreasWaitingOrdersAndRefreshesEveryFifteenSeconds)
{
    M1* m = abrirMonitor();
    EXPECT_EQ(m->windowTitle(), "Monitor de Ordenes - Area []");
    EXPECT_EQ(m->cmdAsignar->text(), "Asignar Orden");
    EXPECT_EQ(m->cmdAsignar->font().family(), "Arial Narrow");
    EXPECT_EQ(m->palette().color(QPalette::Window), m->palette().color(QPalette::Base)) << "system window colour";
    EXPECT_DOUBLE_EQ(m->vsData->font().pointSizeF(), 14.25);
    EXPECT_TRUE(enviados().contains("Exec zubGetOrdenProduccion @Opcion='35', @IdArea=1"));
    for (int c = 1; c <= M1::ColArticulo; ++c)
        EXPECT_EQ(m->vsData->TextMatrix(0, c), (QStringList{"", "Numero", "Fecha", "Codigo", "Articulo"}[c]));
    EXPECT_EQ(columna(m->vsData, M1::ColNumero), (QStringList{"1003", "1015", "1016"}));
    EXPECT_EQ(m->vsData->model()->index(1, M1::ColNumero).data().toString(), "1,015");
    EXPECT_EQ(m->vsData->TextMatrix(2, M1::ColFecha), Format(QDate(2025, 3, 3), QStringLiteral("Short Date")));
    EXPECT_EQ(m->vsData->TextMatrix(2, M1::ColCodigo), "PT-002");
    EXPECT_EQ(m->vsData->TextMatrix(2, M1::ColArticulo), "AZUCAR FRACCIONADA");
    EXPECT_TRUE(m->vsData->ordenarAlClic());
    // Tab leaves the list for the button rather than walking its cells.
    m->vsData->setFocus();
    QTest::keyClick(m->vsData, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m->cmdAsignar);
    EXPECT_EQ(m->tOrdenes->interval(), 15000);
    EXPECT_TRUE(m->tOrdenes->isActive());

    // Another order becomes free (its operators removed) while 1016 is selected: the tick lists it and
    // 1016 stays selected, though it moved down a row.
    m->vsData->setRow(fila(m->vsData, "1016"));
    servidor().query("DELETE FROM OrdenOperarios WHERE IdOrdenProduccion=1004");
    m->tOrdenes_Timer();
    EXPECT_EQ(columna(m->vsData, M1::ColNumero), (QStringList{"1003", "1004", "1015", "1016"}));
    EXPECT_EQ(m->vsData->Row(), 4);
    EXPECT_TRUE(m->tOrdenes->isActive());

    // The selected order was taken elsewhere: it goes, nothing breaks.
    servidor().query("INSERT INTO OrdenOperarios (IdOrdenProduccion, IdOperario, Participacion) VALUES (1016, 2, 'R')");
    m->tOrdenes->start(10); // the real timer, ticking faster
    ASSERT_ESPERAR_IGUAL(columna(m->vsData, M1::ColNumero), (QStringList{"1003", "1004", "1015"}));
    m->tOrdenes->setInterval(15000);

    // A tick that cannot reach the server says so and the timer runs on.
    servidor().query("DROP TABLE OrdenOperarios");
    m->tOrdenes_Timer();
    EXPECT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados.value(0).titulo, "Error");
    EXPECT_TRUE(m->tOrdenes->isActive());

    m->close();
    EXPECT_FALSE(m->tOrdenes->isActive());
}

TEST_F(MonitorTest, AsignarOnAnEmptyMonitorDoesNothing)
{
    servidor().query("UPDATE PRODUCCIONORDENENC SET IdArea=2");
    M1* m = abrirMonitor();
    EXPECT_EQ(m->vsData->Rows(), 1);
    m->cmdAsignar->click();
    EXPECT_FALSE(Forms::existe<M2>());
}

TEST_F(MonitorTest, KeypadKeepsEightDigitsAndRefusesShortPinsAndLetters)
{
    M1* m = abrirMonitor();
    m->vsData->setFocus();
    M2* p = asignar(m, "1015");
    ASSERT_TRUE(p);
    EXPECT_TRUE(QTest::qWaitForWindowActive(p));
    EXPECT_TRUE(m->isEnabled()) << "the monitor stays enabled";
    EXPECT_EQ(p->windowTitle(), "Asignar Orden");
    EXPECT_EQ(p->Label1->text(), "PIN de Operario");
    EXPECT_EQ(p->palette().color(QPalette::Window), p->palette().color(QPalette::Base)) << "system window colour";
    EXPECT_EQ(tag(p), "1015");
    EXPECT_EQ(p->lblOrden->text(), "Orden 1,015");
    EXPECT_EQ(p->Codigo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p->Codigo->maxLength(), 8);
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(p->cmdVal[i]->text(), QString::number(i));
    EXPECT_TRUE(p->cmdVal[10]->text().isEmpty() && !p->cmdVal[10]->icon().isNull());
    EXPECT_TRUE(p->cmdVal[11]->text().isEmpty() && !p->cmdVal[11]->icon().isNull());

    // Short PINs are refused before anything is sent.
    nuevosEnvios();
    for (const QList<int>& pin : {QList<int>{}, QList<int>{1, 2, 3}}) {
        p->Codigo->clear();
        teclas(p, pin);
        teclas(p, {11});
        EXPECT_EQ(prompts.ultimo(), "Pin Invalido");
        EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    }
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(Forms::existe<M2>());

    // The ninth digit is ignored; the remove key takes the last one off, and does nothing on an empty box.
    p->Codigo->clear();
    teclas(p, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(p->Codigo->text(), "12345678");
    teclas(p, {10});
    EXPECT_EQ(p->Codigo->text(), "1234567");
    p->Codigo->clear();
    teclas(p, {10});
    EXPECT_EQ(p->Codigo->text(), "");

    // Typed text: digits only, at most eight; a pasted PIN that is not all digits is refused whole.
    p->Codigo->setFocus();
    QTest::keyClicks(p->Codigo, "12ab34cd567890");
    EXPECT_EQ(p->Codigo->text(), "12345678");
    p->Codigo->clear();
    QApplication::clipboard()->setText("98x7-6");
    QTest::keyClick(p->Codigo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(p->Codigo->text(), "");
    QApplication::clipboard()->setText("9876");
    QTest::keyClick(p->Codigo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(p->Codigo->text(), "9876");

    // Its close box hands the keys back to the control the operator used in the monitor.
    p->close();
    ASSERT_ESPERAR(!Forms::existe<M2>());
    EXPECT_TRUE(QTest::qWaitForWindowActive(m));
    EXPECT_EQ(QApplication::focusWidget(), m->vsData);
}

TEST_F(MonitorTest, WrongPinShowsTheServersTextAndTheRightOneTakesTheOrder)
{
    M1* m = abrirMonitor();
    M2* p = asignar(m, "1015");
    ASSERT_TRUE(p);
    teclas(p, {9, 9, 9, 9});
    nuevosEnvios();
    teclas(p, {11});
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetOrdenProduccion @Opcion='32', @IdOrdenProduccion=1015, @Pin='***'"});
    EXPECT_EQ(prompts.textos(), QStringList{"PIN no valido"});
    EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    EXPECT_TRUE(Forms::existe<M2>());
    EXPECT_EQ(p->Codigo->text(), "9999");
    // The PIN inactive ANA RUIZ shares belongs to JUAN PEREZ, who is active.
    EXPECT_FALSE(enviados().join('\n').contains("9999"));

    // Pressed again on another order: the keypad follows it and keeps the digits.
    m->vsData->setRow(fila(m->vsData, "1016"));
    m->cmdAsignar->click();
    EXPECT_EQ(Formulario<M2>(), p);
    EXPECT_EQ(tag(p), "1016");
    EXPECT_EQ(p->lblOrden->text(), "Orden 1,016");
    EXPECT_EQ(p->Codigo->text(), "9999");

    // Enter in the box with the right PIN: assigned, the monitor reloads at once, the keypad closes.
    p->Codigo->clear();
    p->Codigo->setFocus();
    QTest::keyClicks(p->Codigo, "1234");
    prompts.limpiar();
    QTest::keyClick(p->Codigo, Qt::Key_Return);
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    ASSERT_ESPERAR(!Forms::existe<M2>());
    EXPECT_EQ(responsable(1016), "JUAN PEREZ");
    EXPECT_EQ(columna(m->vsData, M1::ColNumero), (QStringList{"1003", "1015"}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(m));
    EXPECT_TRUE(m->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(enviados().join('\n').contains("1234"));

    // A keypad opened after an assignment starts empty; an order taken meanwhile is refused by the server.
    M2* q = asignar(m, "1015");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Codigo->text(), "");
    servidor().query("INSERT INTO OrdenOperarios (IdOrdenProduccion, IdOperario, Participacion) VALUES (1015, 3, 'R')");
    teclas(q, {5, 6, 7, 8, 11});
    EXPECT_EQ(prompts.ultimo(), "La orden 1015 ya no esta disponible");
    EXPECT_TRUE(Forms::existe<M2>());

    // Closing the monitor takes its keypad with it.
    m->close();
    ASSERT_ESPERAR(!Forms::existe<M2>());
}

// The reloads every 15 seconds keep the order the operator clicked, wherever it lands, and make none current
// of their own: before a click, and once the clicked order is taken elsewhere, "Asignar Orden" does nothing.
TEST_F(MonitorTest, ReloadsKeepTheClickedOrderAndMakeNoneCurrentOfTheirOwn)
{
    M1* m = abrirMonitor();
    QTest::mouseClick(m->cmdAsignar, Qt::LeftButton);
    EXPECT_FALSE(Forms::existe<M2>()) << "no order clicked yet";

    clicCelda(m->vsData, fila(m->vsData, "1016"), M1::ColArticulo);
    servidor().query("DELETE FROM OrdenOperarios WHERE IdOrdenProduccion=1004");
    m->tOrdenes->start(10); // the real timer, ticking faster
    ASSERT_ESPERAR_IGUAL(columna(m->vsData, M1::ColNumero), (QStringList{"1003", "1004", "1015", "1016"}));
    QTest::mouseClick(m->cmdAsignar, Qt::LeftButton);
    ASSERT_TRUE(Forms::existe<M2>());
    EXPECT_EQ(tag(Formulario<M2>()), "1016");
    Formulario<M2>()->close();
    ASSERT_ESPERAR(!Forms::existe<M2>());

    servidor().query("INSERT INTO OrdenOperarios (IdOrdenProduccion, IdOperario, Participacion) VALUES (1016, 2, 'R')");
    ASSERT_ESPERAR_IGUAL(columna(m->vsData, M1::ColNumero), (QStringList{"1003", "1004", "1015"}));
    m->tOrdenes->start(15000);
    EXPECT_LT(m->vsData->Row(), 1);
    QTest::mouseClick(m->cmdAsignar, Qt::LeftButton);
    EXPECT_FALSE(Forms::existe<M2>());
}
