#include "OrdenesTest.h"
#include "closing/frmMov_OrdenConta.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "orders/frmMov_OrdenesFechas.h"
#include "orders/frmMov_OrdenesInicio.h"
#include "orders/frmMov_OrdenesNew.h"
#include "shell/Despacho.h"
#include "shell/frmMenu.h"
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// Returns the texts of row `r` from column 1 on, skipping column 0.
QStringList fila(const FlexGrid* g, int r)
{
    QStringList out;
    for (int c = 1; c < g->Cols(); ++c)
        out << g->TextMatrix(r, c);
    return out;
}

} // namespace

TEST_F(OrdenesTest, MenuOptionListsTheSeededOrdersNewestFirstInTheListColumns)
{
    // The menu is hidden first, so that leaving with "S" can be seen making it visible again.
    Formulario<frmMenu>()->hide();
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM0")));
    auto* l = esperarActiva<frmMov_OrdenesCon>();
    EXPECT_EQ(l->windowTitle(), "Ordenes de Produccion");
    EXPECT_TRUE(l->windowState() & Qt::WindowMaximized);
    // 17 rows are the heading plus sixteen orders, newest first.
    ASSERT_EQ(l->vsData->Rows(), 17);
    EXPECT_EQ(l->vsData->TextMatrix(1, 1), "1016");
    QStringList f1001 = fila(l->vsData, filaDe(l, 1001));
    // The date's time part is not compared: only the day prefix is checked, and the date is
    // removed before the rest is compared.
    EXPECT_TRUE(f1001.takeAt(1).startsWith("17/02/2025")) << "the creation date as a date's text";
    EXPECT_EQ(f1001, QStringList({"1001", "REFRESCO EN POLVO NARANJA", "200.00", "300", "P", "Pendiente", "Envasado", "BEBIDAS",
                                  "L1001", "planif"}));
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1013), 8), "Sin tipo");
    // Model rows exclude the fixed heading rows, so the grid row is shifted down by `FixedRows()`.
    const int r1001 = filaDe(l, 1001) - l->vsData->FixedRows();
    // The model's display text keeps the format's trailing point ("300."), while the grid text
    // reads "300".
    EXPECT_EQ(l->vsData->model()->index(r1001, 5).data().toString(), "300.") << "units drawn as #,###.##";
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1008), 7), "Cerrada");
    EXPECT_TRUE(l->vsData->ColHidden(frmMov_OrdenesCon::ColEstado));
    pulsar(l, "S");
    ASSERT_ESPERAR(Formulario<frmMenu>()->isVisible());
}

TEST_F(OrdenesTest, ConfirmNeedsTheRightThenAsksAndTheServerDecides)
{
    gIdUsuario = QStringLiteral("bodega");
    auto* l = abrirLista();
    // Row 0 is the heading, so no order is selected.
    l->vsData->setRow(0); // even without a selected order the right is asked first
    pulsar(l, "C");
    EXPECT_EQ(mensajes(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PO2], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});

    gIdUsuario = QStringLiteral("admin");
    elegirOrden(l, 1001);
    // No to the confirmation leaves the order pending ("P").
    prompts.respuestas = {Respuesta::No};
    pulsar(l, "C");
    EXPECT_EQ(estado(1001), "P") << "No sends nothing";
    // Clears the shown prompts. With no answer queued, the next "C" goes through, since both the
    // question and the success notice appear.
    mensajes();
    pulsar(l, "C");
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_EQ(prompts.mostrados[0].titulo, "Confirmar?");
    EXPECT_EQ(prompts.mostrados[1].texto, "Orden Confirmada Exitosamente");
    EXPECT_EQ(prompts.mostrados[1].titulo, "Info");
    prompts.limpiar();
    EXPECT_EQ(estado(1001), "C");
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1001), 7), "Confirmada");

    // An order on an inactive version, and one already confirmed, are refused by the server.
    elegirOrden(l, 1014);
    pulsar(l, "C");
    EXPECT_EQ(mensajes().last(), "La version de formula de la orden 1014 ya no esta activa");
    elegirOrden(l, 1001);
    pulsar(l, "C");
    EXPECT_EQ(mensajes().last(), "Solo se pueden confirmar ordenes pendientes; la orden 1001 esta Confirmada");
}

TEST_F(OrdenesTest, CancelledOrderCannotBeConfirmedOrStarted)
{
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    // Cancelling asks one question and shows no success notice, as the single prompt proves.
    pulsar(l, "A");
    ASSERT_EQ(prompts.mostrados.size(), 1) << "no success message";
    EXPECT_EQ(prompts.mostrados[0].texto, "Desea anular la orden #1001");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Anular?");
    prompts.limpiar();
    EXPECT_EQ(estado(1001), "A");
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1001), 7), "Anulada");

    elegirOrden(l, 1001);
    pulsar(l, "C");
    EXPECT_EQ(mensajes().last(), "Solo se pueden confirmar ordenes pendientes; la orden 1001 esta Anulada");
    // The start window still opens for a cancelled order. The server refuses it on "Actualizar",
    // and the window stays open.
    pulsar(l, "I");
    auto* inicio = esperarActiva<frmMov_OrdenesInicio>();
    inicio->Hora->setText("10:00");
    QTest::mouseClick(inicio->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes().last(), "Solo se pueden iniciar ordenes confirmadas; la orden 1001 esta Anulada");
    EXPECT_TRUE(inicio->isVisible());
    QTest::mouseClick(inicio->btRegresar, Qt::LeftButton);
    ASSERT_ESPERAR(l->isEnabled());

    // A started order cannot be cancelled; a user without PO7 is told so.
    elegirOrden(l, 1005);
    pulsar(l, "A");
    EXPECT_EQ(mensajes().last(), "Solo se pueden anular ordenes pendientes o confirmadas; la orden 1005 esta En Proceso");
    // Changing the user shows that PO7 is checked on "A" before the server sees the request.
    gIdUsuario = QStringLiteral("planif");
    pulsar(l, "A");
    EXPECT_EQ(mensajes(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PO7], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});
}

TEST_F(OrdenesTest, StartProposesTheServersTimeChecksTheTextsAndMovesTheOrderOn)
{
    auto* l = abrirLista();
    elegirOrden(l, 1004);
    pulsar(l, "I");
    auto* w = esperarActiva<frmMov_OrdenesInicio>();
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Inicio de Orden de Producción"));
    EXPECT_EQ(w->Fecha->text(), "05-03-2025");
    EXPECT_EQ(w->Hora->text(), "10:30");

    // Each entry is a date and hour the start window must refuse. An impossible date is reported
    // before a bad hour, as the "31-02-2025 24:00" case shows.
    const struct {
        const char* fecha;
        const char* hora;
        const char* mensaje;
    } malos[] = {
        {"31-02-2025", "10:00", "Ingrese una fecha correcta"},
        {"31-02-2025", "24:00", "Ingrese una fecha correcta"},
        {"05-03-2025", "24:00", "Ingrese una hora correcta"},
        {"05-03-2025", "12:60", "Ingrese una hora correcta"},
    };
    for (const auto& m : malos) {
        w->Fecha->setText(m.fecha);
        w->Hora->setText(m.hora);
        QTest::mouseClick(w->btActualizar, Qt::LeftButton);
        EXPECT_EQ(mensajes(), QStringList{m.mensaje}) << m.fecha << " " << m.hora;
    }
    nuevosEnvios();
    w->Fecha->setText("05-03-2025");
    w->Hora->setText("09:15");
    // No to the confirmation sends nothing. Only the second click sends the start with the typed
    // date and time.
    prompts.respuestas = {Respuesta::No};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Desea Iniciar la Orden: 1004\nAZUCAR FRACCIONADA\n100.00Kg/Uni"});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(nuevosEnvios().contains(
        "Exec zubSetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1004, @IdUsuario='admin', @Fecha='05-mar-2025 09:15'"));
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesInicio>());
    EXPECT_EQ(estado(1004), "I");
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1004), 7), "En Proceso");
    EXPECT_TRUE(l->isEnabled());

    // A confirmed order whose material was not delivered is refused and the window stays.
    elegirOrden(l, 1002);
    pulsar(l, "I");
    w = esperarActiva<frmMov_OrdenesInicio>();
    mensajes();
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes().last(), "La orden 1002 no tiene entregas de material generadas");
    EXPECT_TRUE(w->isVisible());
}

TEST_F(OrdenesTest, LotDatesAreReadSavedAndRefusedWhereTheOrderMayNotChangeThem)
{
    auto* l = abrirLista();
    elegirOrden(l, 1006);
    // 1006 did not make its own lot, so "RF" refuses at once and opens no window.
    pulsar(l, "RF");
    EXPECT_EQ(mensajes(), QStringList{"La orden 1006 no genero su lote; sus fechas no se modifican"});
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesFechas>());

    elegirOrden(l, 1002); // its lot has no dates yet: the server's date is proposed
    pulsar(l, "RF");
    auto* w = esperarActiva<frmMov_OrdenesFechas>();
    EXPECT_EQ(w->Lote->text(), "L1002");
    {
        // Only the pane of labels at the left is coloured.
        const QImage img = w->grab().toImage();
        const QColor panel(0xFF, 0xFF, 0xC0);
        const QPoint p = w->PanelRotulos->mapTo(w, QPoint(2, 2));
        EXPECT_EQ(img.pixelColor(p), panel);
        const QPoint derecha(w->width() - 3, w->Lote->mapTo(w, QPoint(0, w->Lote->height() / 2)).y());
        EXPECT_NE(img.pixelColor(derecha), panel);
        // The pane ends left of the lot field, so the colour cannot reach the fields.
        EXPECT_LT(w->PanelRotulos->geometry().right(), w->Lote->geometry().left());
    }
    // With no lot dates stored, both dates start at the server's day.
    EXPECT_EQ(w->fProduccion->date(), QDate(2025, 3, 5));
    EXPECT_EQ(w->fVencimiento->date(), QDate(2025, 3, 5));
    QTest::mouseClick(w->cLoteAutomatico, Qt::LeftButton);
    EXPECT_EQ(w->fVencimiento->date(), QDate(2026, 3, 5)) << "V11 keeps 12 months";
    w->fVencimiento->setDate(QDate(2025, 3, 1));
    // An expiry before production is refused, and the window stays open.
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Verifique la fecha de produccion y vencimiento del lote"});
    EXPECT_TRUE(w->isVisible());
    w->fVencimiento->setDate(QDate(2025, 9, 1));
    nuevosEnvios();
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    // Once accepted, the dates are sent as ISO dates with the user. The window closes and
    // re-enables the list.
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubSetOrdenProduccion @Opcion='33', @IdOrdenProduccion=1002, "
                                       "@FProd='2025-03-05', @FVenc='2025-09-01', @IdUsuario='admin'");
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesFechas>());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(sql("SELECT Fecha_Vencimiento FROM Lotes WHERE IdLote=811"), "2025-09-01");
}

TEST_F(OrdenesTest, ExportWritesTheWholeListAndLeavesTheHeadingRowCurrent)
{
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    // Export records one saved document and places the list as tab-separated text on the
    // clipboard.
    pulsar(l, "XLS");
    ASSERT_EQ(prompts.documentos.size(), 1);
    EXPECT_TRUE(QFile::exists(prompts.documentos[0]));
    const QStringList lineas = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // 17 lines are the heading plus the sixteen orders, as many as the grid's rows.
    ASSERT_EQ(lineas.size(), 17);
    EXPECT_TRUE(lineas[0].startsWith("Numero\tFecha\tProducto\tCantidad en Kg/Uni\tUnidades\tEstado\tEstado"));
    EXPECT_TRUE(lineas[1].startsWith("1016\t"));
    // The exported texts are the ones the list shows: the formatted date and quantity included.
    const QStringList f1001 = fila(l->vsData, filaDe(l, 1001));
    EXPECT_TRUE(lineas.contains(f1001.join('\t'))) << f1001.join('\t').toStdString();
    EXPECT_TRUE(f1001.join('\t').contains("\tREFRESCO EN POLVO NARANJA\t200.00\t300\t"));
    // After the export the heading row is current, so no order stays selected.
    EXPECT_EQ(l->vsData->Row(), 0);
    mensajes();
    // With no order selected, "M" shows nothing and opens no window.
    pulsar(l, "M"); // no order selected now: nothing happens
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesNew>());
}

// The lists read their answers in place: each column shows the text its format gives, Null included, and
// a heading click sorts by those texts.
TEST_F(OrdenesTest, OrderListsShowTheirAnswersInTheirOwnFormats)
{
    // A finished order without its finish date: cost verification shows that date blank.
    servidor().query("UPDATE PRODUCCIONORDENENC SET FechaFinaliza=NULL WHERE IDORDENPRODUCCION=1007");
    // One list to check: the menu option that opens it, how to reach its grid once open, the order
    // to find, that row's texts and an optional heading click.
    struct Caso {
        const char* menu;
        std::function<FlexGrid*()> grilla;
        int orden;
        QStringList textos;   // columns 1 on
        int ordenarPor;        // heading clicked once (the first click sorts ascending), or -1
        QStringList ordenadas; // column 1 after that click
    };
    // Waits for the cost-verification window the menu option opens and returns its grid.
    const auto pm2 = [] { return esperarActiva<frmMov_OrdenConta>()->vsData; };
    const std::vector<Caso> casos = {
        {"PM2", pm2, 1008,
         {"1008", "2025-02-24 08:00:00", "24-feb-2025 04:00:00 PM", "AZUCAR FRACCIONADA", "100.00", "Cerrada", "planif"},
         3, {"1007", "1008", "1009"}},
        {"PM2", pm2, 1007, {"1007", "2025-02-23 08:00:00", "", "AZUCAR FRACCIONADA", "100.00", "Finalizada", "planif"}, 4,
         {"1007", "1008", "1009"}},
        {"PM1", [] { return esperarActiva<frmMov_EntregaMPMOCon>()->vsData; }, 1002,
         {"1002", "18/02/2025 08:00:00 AM", "REFRESCO EN POLVO NARANJA", "300.00", "Confirmada", "planif"}, -1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(abrirVentana(QString::fromLatin1(c.menu)));
        FlexGrid* g = c.grilla();
        int r = 1;
        // Looks up the order by the text of column 1. It stops at `Rows()` if the order is absent,
        // which the next assertion catches.
        while (r < g->Rows() && g->TextMatrix(r, 1) != QString::number(c.orden))
            ++r;
        ASSERT_LT(r, g->Rows());
        QStringList textos;
        for (int col = 1; col < g->Cols(); ++col)
            textos << g->TextMatrix(r, col);
        EXPECT_EQ(textos, c.textos);
        if (c.ordenarPor >= 0) {
            QHeaderView* h = g->horizontalHeader();
            // Clicks 5 pixels into the heading section of the column to sort by, so the click
            // lands on that heading and not on a border.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c.ordenarPor) + 5, 5));
            QStringList ordenadas;
            for (int f = 1; f < g->Rows(); ++f)
                ordenadas << g->TextMatrix(f, 1);
            EXPECT_EQ(ordenadas, c.ordenadas);
        }
        // Closes every window before the next case, so `esperarActiva` finds the one that case
        // opens.
        Forms::descargarTodas();
    }
}

// The order the user clicked stays the current, highlighted row through "Actualizar" and the
// reload after a confirmation; once it is gone from the list no row is current and the actions do nothing.
TEST_F(OrdenesTest, ReloadsKeepTheClickedOrderCurrentOrNone)
{
    auto* l = abrirLista();
    FlexGrid* g = l->vsData;
    // Checks that the order's row is the current row, the row in view and the highlighted row all
    // at once.
    auto actual = [&](int orden) {
        const int r = filaDe(l, orden);
        EXPECT_EQ(g->Row(), r) << orden;
        EXPECT_EQ(g->FilaVista(), r) << orden;
        EXPECT_TRUE(g->FilaResaltada(r)) << orden;
    };
    // A click on a cell, not on the heading, is what makes 1001 the user's choice.
    clicParaEditar(g, filaDe(l, 1001), 3);
    actual(1001);
    // "Rf" reloads the list. The same order must stay current after the reload, and again after
    // confirming it.
    pulsar(l, "Rf");
    actual(1001);
    prompts.respuestas = {Respuesta::Si};
    pulsar(l, "C");
    EXPECT_EQ(prompts.textos().last(), "Orden Confirmada Exitosamente");
    actual(1001);

    // The order is deleted on the server, so the reload cannot find it.
    servidor().query("DELETE FROM PRODUCCIONORDENENC WHERE IdOrdenProduccion=1001");
    pulsar(l, "Rf");
    ASSERT_EQ(filaDe(l, 1001), -1);
    // With the order gone, the current row falls among the fixed rows, nothing is in view or
    // highlighted, and "M" does nothing.
    EXPECT_LT(g->Row(), g->FixedRows());
    EXPECT_EQ(g->FilaVista(), -1);
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_FALSE(g->FilaResaltada(r)) << r;
    mensajes();
    pulsar(l, "M");
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesNew>());
}
