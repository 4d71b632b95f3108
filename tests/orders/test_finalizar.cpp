#include "OrdenesTest.h"
#include "EdicionGrid.h"
#include "orders/frmMov_OrdenesFin.h"
#include <QLabel>
#include <QPushButton>

namespace {

// Fixture for the finishing tests. It adds a shortcut that opens the finishing window and a stock
// total used to prove that finishing moves no stock.
class FinalizarTest : public OrdenesTest {
protected:
    // Opens the finishing window of `orden` from the list.
    frmMov_OrdenesFin* abrirFin(frmMov_OrdenesCon* l, int orden)
    {
        // Selecting the order first matters: pressing "F" acts on the list's current row, and the
        // order's own checks run before any window appears.
        elegirOrden(l, orden);
        pulsar(l, "F");
        // Returns the finishing window once it is the active one. If a check refuses the order,
        // nothing opens, and the wait is what the test then fails on.
        return esperarActiva<frmMov_OrdenesFin>();
    }
    // `printf('%.4f', …)` gives the sum a fixed text form, so comparing two calls as strings
    // compares the stock totals to four decimals.
    QString existencias() { return sql("SELECT printf('%.4f', SUM(CantidadKU)) FROM Existencias"); }
};

} // namespace

// Rights are checked before the order's state: "bodega" lacks PO4. "planif" has PO4 but picks
// 1004, which is not in process. Only then does 1005 open the window.
TEST_F(FinalizarTest, FOpensTheWindowAfterTheRightAndTheServersCheck)
{
    gIdUsuario = QStringLiteral("bodega");
    auto* l = abrirLista();
    elegirOrden(l, 1005);
    pulsar(l, "F");
    // `mensajes()` also drains the queue, so the next expectation sees only the state refusal.
    EXPECT_EQ(mensajes(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PO4], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});
    gIdUsuario = QStringLiteral("planif");
    elegirOrden(l, 1004);
    pulsar(l, "F");
    EXPECT_EQ(mensajes(), QStringList{"Solo se pueden finalizar ordenes en proceso; la orden 1004 esta Material Entregado"});
    // A refused "F" must leave no finishing window behind.
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesFin>());

    auto* w = abrirFin(l, 1005);
    // While the finishing window is open, the list is disabled. It is enabled again when the
    // window returns.
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Finalizacion y Cierre de Orden");
    EXPECT_EQ(w->Articulo->text(), "REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(w->Fecha->text(), "05-03-2025");
    EXPECT_EQ(w->Hora->text(), "10:30");
    // The grid-to-tab layout is fixed: six tabs, opening on the production detail.
    ASSERT_EQ(w->SSTab1->count(), 6);
    const QStringList tabs{"Detalle Produccion", "Materia Prima", "&Material de Empaque", "Costos", "Operarios", "Lote"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->SSTab1->tabText(i), tabs[i]);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);

    // 1005's sugar took two whole sacks: its waste is red in the raw-material grid, and nothing else is.
    ASSERT_EQ(w->vsMP->Rows(), 5);
    EXPECT_EQ(w->vsMP->TextMatrix(1, 2), "MP-001");
    EXPECT_EQ(w->vsMP->TextMatrix(1, 5), "85.86");
    EXPECT_EQ(w->vsMP->TextMatrix(1, 6), "100.00");
    // The expected 14.14 equals 100.00 minus 85.86, the two figures before it on the same line.
    EXPECT_EQ(w->vsMP->TextMatrix(1, 9), "14.14");
    EXPECT_EQ(w->vsMP->CellForeColor(1, 9), QColor(255, 0, 0));
    // An invalid colour means no foreground was set. Only the row with waste gets red.
    EXPECT_FALSE(w->vsMP->CellForeColor(2, 9).isValid());
    EXPECT_EQ(w->vsME->Rows(), 4);
    // 1005 has waste only in raw material, yet `TieneMermas` is 1. That is the flag later sent
    // with the finish.
    EXPECT_EQ(w->TieneMermas, 1);
    EXPECT_FALSE(w->vsOP->CellForeColor(1, 8).isValid());
    EXPECT_EQ(w->kMerma->text(), "0.00");
    EXPECT_EQ(w->pMerma->text(), "0.00");
    // The production-hours columns 10 and 11 and column 1 exist in the model but are hidden.
    // Another test edits them through the model directly.
    EXPECT_TRUE(w->vsOP->ColHidden(10) && w->vsOP->ColHidden(11) && w->vsOP->ColHidden(1));
    EXPECT_EQ(w->vsCostos->TextMatrix(1, 2), "MANO DE OBRA DIRECTA");
    EXPECT_EQ(w->vsOpe->TextMatrix(2, 3), "0.00");

    // Its own lot: the dates can be typed.
    EXPECT_EQ(w->Lote->text(), "L1005");
    // A tag of "0" goes with a lot the order made itself. In that case the date fields stay
    // enabled and the shared-lot label stays hidden.
    EXPECT_EQ(tag(w->Lote), "0");
    EXPECT_EQ(w->fProduccion->text(), "23-02-2025");
    EXPECT_TRUE(w->fProduccion->isEnabled() && w->fVencimiento->isEnabled());
    EXPECT_TRUE(w->lLote->isHidden());

    // Leaving without finishing closes the window, re-enables the list and keeps the order in
    // process ("I").
    QTest::mouseClick(w->btRegresar, Qt::LeftButton);
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesFin>());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(estado(1005), "I");
}

// Worked case: 1006's message shows 200.00 ordered. With 190 produced, the window reports 10.00 of
// waste, and 10 of 200 is the 5.00 shown as a percentage.
TEST_F(FinalizarTest, WasteOfProductionIsRedAndZeroOrderedKilosShowZero)
{
    // 1006 uses the lot that 1013 made: its dates are locked.
    servidor().query("UPDATE OrdenPresentaciones SET CantidadProducida=190, KilosProducidos=190 WHERE IdOrdenProduccion=1006");
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1006);
    EXPECT_EQ(w->vsOP->TextMatrix(1, 7), "10.00");
    EXPECT_EQ(w->vsOP->TextMatrix(1, 9), "5.00");
    EXPECT_EQ(w->vsOP->CellForeColor(1, 8), QColor(255, 0, 0));
    EXPECT_EQ(w->vsOP->CellForeColor(1, 9), QColor(255, 0, 0));
    EXPECT_EQ(w->kMerma->text(), "10.00");
    EXPECT_EQ(w->pMerma->text(), "5.00");
    EXPECT_EQ(w->TieneMermas, 1);
    // 1006 reuses lot L1013, so its dates are locked and the shared-lot label shows.
    EXPECT_EQ(w->Lote->text(), "L1013");
    EXPECT_FALSE(w->fProduccion->isEnabled());
    EXPECT_FALSE(w->fVencimiento->isEnabled());
    EXPECT_FALSE(w->lLote->isHidden());

    // Its lot's dates are neither checked nor sent, whatever they hold; with PO7 the waste asks nothing.
    w->fProduccion->setText("99999999");
    nuevosEnvios();
    // Answering No to the confirmation stops the finish after the question is shown, so nothing
    // else is sent.
    prompts.respuestas = {Respuesta::No};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Desea Finalizar la Orden: 1006\nAZUCAR FRACCIONADA\n200.00Kg/Uni\n\n"});
    EXPECT_EQ(nuevosEnvios(), QStringList({"Exec zubSetProduccionValidaI @IdOrdenProduccion=1006",
                                           "Exec zubPermisos @USUARIO='admin', @IDMENU='PO7', @Especial=''"}));
    QTest::mouseClick(w->btRegresar, Qt::LeftButton);
    ASSERT_ESPERAR(l->isEnabled());

    // Zero ordered kilos must give 0.00 waste and 0.00 percent, with no division by zero, and the
    // waste flag drops to 0.
    servidor().query("UPDATE OrdenPresentaciones SET Kilos=0, KilosProducidos=0, CantidadProducida=NULL WHERE IdOrdenProduccion=1006");
    w = abrirFin(l, 1006);
    EXPECT_EQ(w->kMerma->text(), "0.00");
    EXPECT_EQ(w->pMerma->text(), "0.00");
    EXPECT_EQ(w->TieneMermas, 0);
}

// Cost quantities and operator hours are rounded to two decimals for display. Costs are sent
// rounded (1.236 goes as 1.24), while operator hours go as typed (7.5).
TEST_F(FinalizarTest, EditsRoundCostsAndHoursAndARefusedOneKeepsTheOldValue)
{
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1005);
    nuevosEnvios();
    editarCelda(w->vsCostos, 1, 4, "1.236");
    EXPECT_EQ(w->vsCostos->TextMatrix(1, 4), "1.24");
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=308, @Cantidad=1.24"});
    EXPECT_EQ(sql("SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=308"), "1.24");
    editarCelda(w->vsOpe, 1, 3, "7.5");
    EXPECT_EQ(w->vsOpe->TextMatrix(1, 3), "7.50");
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=406, @Cantidad=7.5"});
    // The cell's filter keeps only digits and the point, so "2x,5-" becomes 25, shown as "25.00".
    editarCelda(w->vsOpe, 2, 3, "2x,5-");
    EXPECT_EQ(w->vsOpe->TextMatrix(2, 3), "25.00") << "only digits and the point get into the cell";
    nuevosEnvios();
    // Writing through the model bypasses the editor. Model row 1 is grid row 2, because the grid
    // counts the heading row.
    w->vsOpe->model()->setData(w->vsOpe->model()->index(1, 3), QString());
    EXPECT_EQ(w->vsOpe->TextMatrix(2, 3), "0.00") << "a cleared cell is 0";
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=407, @Cantidad=0"});

    // Coming back to the window reloads nothing.
    nuevosEnvios();
    // Reactivating the window must not reload from the server, or edits already shown would be
    // replaced.
    w->activar();
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_EQ(w->vsOpe->TextMatrix(1, 3), "7.50");

    // The hidden production hours show rounded and go as typed.
    QAbstractItemModel* m = w->vsOP->model();
    // Model row 0 is grid row 1. The cell shows 1.24 while the exec carries 1.236, and the
    // database keeps 1.236.
    m->setData(m->index(0, 10), QStringLiteral("1.236"));
    EXPECT_EQ(w->vsOP->TextMatrix(1, 10), "1.24");
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetOrdenProduccionCierre @Opcion='04', @IdTabla=106, @HorasCP=1.236"});
    m->setData(m->index(0, 11), QStringLiteral("3"));
    // The second hidden column writes HorasMO. The row shows both fields stored.
    EXPECT_EQ(sql("SELECT HorasCP || ' ' || HorasMO FROM OrdenPresentaciones WHERE IdTabla=106"), "1.236 3.0");

    // No other column starts an edit.
    for (auto [g, col] : {std::pair{w->vsCostos, 2}, std::pair{w->vsCostos, 3}, std::pair{w->vsOpe, 2},
                          std::pair{w->vsOP, 2}, std::pair{w->vsMP, 9}})
        EXPECT_FALSE(intentarEdicion(g, 1, col)) << g->objectName().toStdString() << " " << col;
    // A column with no editor must not show any message when an edit is attempted.
    EXPECT_TRUE(mensajes().isEmpty());

    // Once the order is closed the server refuses: its text shows and the cell gets its value back.
    servidor().query("UPDATE PRODUCCIONORDENENC SET Estado='F', Cerrada=1 WHERE IDORDENPRODUCCION=1005");
    editarCelda(w->vsCostos, 2, 4, "12");
    EXPECT_EQ(mensajes(), QStringList{"La orden 1005 no esta en proceso; la orden 1005 esta Cerrada"});
    // After the refusal the cell goes back to 40.00 and the stored value stays 40, so grid and
    // table agree.
    EXPECT_EQ(w->vsCostos->TextMatrix(2, 4), "40.00");
    EXPECT_EQ(sql("SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=309"), "40");
}

// The integrity check is the first send. On 1012 it fails, and nothing else is sent.
TEST_F(FinalizarTest, IntegrityAndLotDateChecksStopBeforeAnythingElse)
{
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1012);
    nuevosEnvios();
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Se detecto falta de integridad en los movimientos de inventario, informar al "
                                      "administrador del sistema, no se puede finalizar"});
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetProduccionValidaI @IdOrdenProduccion=1012"});
    QTest::mouseClick(w->btRegresar, Qt::LeftButton);
    ASSERT_ESPERAR(l->isEnabled());

    w = abrirFin(l, 1005);
    // Each case is a date pair that must be refused with the given text, before anything is saved.
    const struct {
        const char* prod;
        const char* venc;
        const char* mensaje;
    } casos[] = {
        {"31-02-2025", "01-03-2026", "Ingrese una fecha de produccion válida"},
        {"01-03-2025", "01-13-2026", "Ingrese una fecha de vencimiento válida"},
        {"06-03-2025", "01-03-2026", "La fecha de produccion no puede ser mayor a la fecha de hoy"},
        {"05-03-2025", "05-03-2025", "La fecha de vencimiento debe ser mayor a la produccion"},
    };
    for (const auto& c : casos) {
        // The dashes are removed so the fields get the digits as typed.
        w->fProduccion->setText(QString::fromLatin1(c.prod).remove('-'));
        w->fVencimiento->setText(QString::fromLatin1(c.venc).remove('-'));
        QTest::mouseClick(w->btActualizar, Qt::LeftButton);
        EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(c.mensaje)}) << c.prod << " " << c.venc;
    }
    // None of the refused pairs may reach the lot: its production date is unchanged.
    EXPECT_EQ(sql("SELECT Fecha_Produccion FROM Lotes WHERE Numero_Lote='L1005'"), "2025-02-23") << "nothing saved";

    // Today is accepted; the dates are saved before the closing date is checked, and stay saved.
    w->fProduccion->setText("05032025");
    w->fVencimiento->setText("05032026");
    // The closing date is invalid, yet the lot dates are saved first and are not rolled back.
    w->Fecha->setText("30022025");
    nuevosEnvios();
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Ingrese una fecha correcta"});
    // The integrity check is sent first, so the lot write is the second send.
    EXPECT_EQ(nuevosEnvios().value(1), "Exec zubSetOrdenProduccionLote @Opcion='02', @IdOrdenProduccion=1005, "
                                       "@fProduccion='2025-03-05', @fVencimiento='2026-03-05'");
    EXPECT_EQ(sql("SELECT Fecha_Produccion || ' ' || Fecha_Vencimiento FROM Lotes WHERE Numero_Lote='L1005'"),
              "2025-03-05 00:00:00 2026-03-05 00:00:00");
    w->Fecha->setText("05032025");
    // A valid date with hour 25 is still refused, and the order stays in process.
    w->Hora->setText("25:00");
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Ingrese una hora correcta"});
    EXPECT_EQ(estado(1005), "I");
}

// Walks the finish's questions in order: missing costs, missing operator hours, the PO7 waste
// right, the confirmation. It then shows that a successful finish changes the state, not the
// stock.
TEST_F(FinalizarTest, QuestionsWasteRightAndConfirmationThenTheOrderIsFinishedWithoutMovingStock)
{
    // Every final cost at 0 raises the missing-costs question whatever the planned quantities are.
    servidor().query("UPDATE OrdenCostos SET CantidadFinal=0 WHERE IdOrdenProduccion=1005");
    gIdUsuario = QStringLiteral("planif"); // may finish (PO4) but not with waste (PO7)
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1005);

    // Costs at 0 (whatever the planned quantities) and no hours: both questions, costs first.
    prompts.respuestas = {Respuesta::No};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Se detecto que no hay costos de produccion, desea continuar?"});
    // Yes to costs, then No to hours. The second prompt is the hours question, with its own title
    // and icon.
    prompts.respuestas = {Respuesta::Si, Respuesta::No};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_EQ(prompts.mostrados[1].texto, "Se detecto que no hay horas de operarios, desea continuar?");
    EXPECT_EQ(prompts.mostrados[1].titulo, "Continuar");
    EXPECT_EQ(prompts.mostrados[1].icono, Icono::Pregunta);
    prompts.limpiar();

    // Hours typed now count; the sugar's waste needs PO7, asked silently.
    editarCelda(w->vsOpe, 1, 3, "8");
    prompts.respuestas = {Respuesta::Si};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), (QStringList{"Se detecto que no hay costos de produccion, desea continuar?",
                                       "La orden cuenta con mermas, usted no posee acceso a finalizar ordenes con merma"}));

    gIdUsuario = QStringLiteral("admin");
    // The admin passes PO7. Answering No to the confirmation keeps the order in process.
    prompts.respuestas = {Respuesta::Si, Respuesta::No};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_EQ(prompts.mostrados[1].texto, "Desea Finalizar la Orden: 1005\nREFRESCO EN POLVO NARANJA\n100.00Kg/Uni\n\n");
    EXPECT_EQ(prompts.mostrados[1].titulo, "Finalizar/Cerrar?");
    prompts.limpiar();
    EXPECT_EQ(estado(1005), "I");

    // A closing time after now: the server refuses the finish and the button works again.
    w->Hora->setText("11:00");
    prompts.respuestas = {Respuesta::Si, Respuesta::Si};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes().last(), "Fecha de finalizacion fuera de rango");
    EXPECT_TRUE(w->btActualizar->isEnabled());
    EXPECT_TRUE(w->isVisible());

    // The stock total is taken before the successful finish, so any stock move would change it.
    const QString antes = existencias();
    w->Hora->setText("10:15");
    nuevosEnvios();
    prompts.respuestas = {Respuesta::Si, Respuesta::Si};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    const QStringList envios = nuevosEnvios();
    // The finish sends date, time and waste flag, then the costing (25), then the production
    // proposal (31).
    EXPECT_TRUE(envios.contains("Exec zubSetOrdenProduccion @Opcion='27', @IdOrdenProduccion=1005, @IdUsuario='admin', "
                                "@Fecha='05-mar-2025 10:15', @TieneMermas=1"));
    EXPECT_TRUE(envios.contains("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1005"));
    EXPECT_TRUE(envios.contains("Exec zubSetOrdenProduccion @Opcion='31', @IdOrdenProduccion=1005, @IdUsuario='admin'"));
    ASSERT_FALSE(prompts.mostrados.isEmpty());
    EXPECT_EQ(prompts.mostrados.last().texto, "Orden Finalizada, Vallidada e Ingresada exitosamente");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Info");
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesFin>());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(estado(1005), "F");
    EXPECT_EQ(sql("SELECT TieneMermas || ' ' || FechaFinaliza FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1005"),
              "1 2025-03-05 10:15:00");
    // The proposal records production equal to the order's 100 units into warehouse B03.
    EXPECT_EQ(sql("SELECT CantidadProducida || ' ' || KilosProducidos || ' ' || IdBodega FROM OrdenPresentaciones"
                  " WHERE IdOrdenProduccion=1005"),
              "100.0 100.0 B03");
    EXPECT_EQ(existencias(), antes) << "no stock moves at finishing";
    // The list row for 1005 is refreshed to "Finalizada" after the window closes.
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1005), 7), "Finalizada");
}

// A refused costing is shown as the server words it, and the end says the order was finished but not costed.
TEST_F(FinalizarTest, ARefusedCostingIsNotReportedAsASuccess)
{
    // A standard cost past what 1005's 100 units can carry: no quantity of the window corrects it.
    servidor().query("UPDATE CostosStandard SET CostoS=1000000000 WHERE IdPresentacion=301");
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1005);
    w->Hora->setText("10:15");
    prompts.respuestas = {Respuesta::Si, Respuesta::Si, Respuesta::Si};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesFin>());
    EXPECT_EQ(estado(1005), "F");
    // An unset costing date shows "-", proving the costing did not run.
    EXPECT_EQ(sql("SELECT IFNULL(FechaCosteo,'-') FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1005"), "-");
    ASSERT_GE(prompts.mostrados.size(), 2);
    // The costing refusal is the prompt just before the final notice.
    const auto& costeo = prompts.mostrados[prompts.mostrados.size() - 2];
    EXPECT_TRUE(costeo.texto.startsWith("Costo STD (presentacion 301)")) << costeo.texto.toStdString();
    EXPECT_EQ(prompts.mostrados.last().texto, "La orden fue finalizada, pero no fue costeada");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Info");
    EXPECT_EQ(prompts.mostrados.last().icono, Icono::Informacion);
    // The success text must not appear anywhere in the prompts.
    EXPECT_FALSE(prompts.textos().contains("Orden Finalizada, Vallidada e Ingresada exitosamente"));
}

TEST_F(FinalizarTest, StandInFinishesOnlyStartedOrdersAndRecordsTheProposalOnlyOnFinishedOnes)
{
    auto error = [&](const QString& t) { return servidor().call(standin::parsearExec(t)).value(0, "Error").str(); };
    const QString fin = QStringLiteral("Exec zubSetOrdenProduccion @Opcion='27', @IdOrdenProduccion=%1, @IdUsuario='admin', "
                                       "@Fecha='%2', @TieneMermas=0");
    const QString propuesta = QStringLiteral("Exec zubSetOrdenProduccion @Opcion='31', @IdOrdenProduccion=%1, @IdUsuario='admin'");
    EXPECT_EQ(error(fin.arg(1004).arg("05-mar-2025 10:00")),
              "Solo se pueden finalizar ordenes en proceso; la orden 1004 esta Material Entregado");
    // 10:31 is after the server's time of 10:30, and 22-feb is before 1006 started. Both are out
    // of range.
    EXPECT_EQ(error(fin.arg(1006).arg("05-mar-2025 10:31")), "Fecha de finalizacion fuera de rango");
    EXPECT_EQ(error(fin.arg(1006).arg("22-feb-2025 11:59")), "Fecha de finalizacion fuera de rango") << "before its start";
    EXPECT_EQ(error(propuesta.arg(1006)), "La orden 1006 no esta finalizada; la orden 1006 esta En Proceso");
    // A pending ('P') delivery on 1006's raw-material line blocks the finish until it is deleted.
    servidor().query("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                     " Cantidad, CantidadKU, Estado) SELECT 1006, IdTabla, 'SAMP', 101, 801, 'B01', 1, 50, 'P'"
                     " FROM OrdenMateriales WHERE IdOrdenProduccion=1006 AND Clase='MP'");
    EXPECT_EQ(error(fin.arg(1006).arg("05-mar-2025 10:00")), "La orden 1006 tiene entregas pendientes de generar");
    servidor().query("DELETE FROM Entregas WHERE IdOrdenProduccion=1006 AND Estado='P'");
    EXPECT_EQ(error(fin.arg(1006).arg("05-mar-2025 10:00")), "");

    // Without an active finished-product warehouse the proposal is refused and nothing is recorded.
    servidor().query("UPDATE Bodegas SET Estado='I' WHERE IdBodega='B03'");
    EXPECT_EQ(error(propuesta.arg(1006)), "No hay bodegas de producto terminado activas");
    EXPECT_EQ(sql("SELECT IFNULL(CantidadProducida,'Null') FROM OrdenPresentaciones WHERE IdOrdenProduccion=1006"), "Null");
    servidor().query("UPDATE Bodegas SET Estado='A' WHERE IdBodega='B03'");
    // A production already recorded is kept.
    servidor().query("UPDATE OrdenPresentaciones SET CantidadProducida=150, KilosProducidos=150 WHERE IdOrdenProduccion=1006");
    EXPECT_EQ(error(propuesta.arg(1006)), "");
    EXPECT_EQ(sql("SELECT CantidadProducida || ' ' || IdBodega FROM OrdenPresentaciones WHERE IdOrdenProduccion=1006"),
              "150.0 B03");
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1006"), "");
    EXPECT_EQ(sql("SELECT FechaCosteo FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1006"), "2025-03-05 10:30:00");
    // Costing an order still in process returns no error, but it leaves FechaCosteo NULL.
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1005"), "");
    EXPECT_EQ(sql("SELECT IFNULL(FechaCosteo,'Null') FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1005"), "Null")
        << "an order in process is not costed";
}

// Waste found only in packing still needs PO7 and still sends `@TieneMermas=1`.
TEST_F(FinalizarTest, WasteOnlyOnPackingStillNeedsTheRightAndIsSentAsWaste)
{
    // 1006 was delivered exactly: no waste anywhere. Ten more bags delivered as additional material are waste.
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1006);
    // Before the extra delivery, 1006 has no waste at all.
    EXPECT_EQ(w->TieneMermas, 0);
    QTest::mouseClick(w->btRegresar, Qt::LeftButton);
    ASSERT_ESPERAR(l->isEnabled());
    // Ten extra bags delivered ('E') on the packing line become packing waste, shown as 10.00 in
    // red.
    servidor().query("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                     " Cantidad, CantidadKU, Estado, CostoKU) SELECT 1006, IdTabla, 'SAME', 201, 0, 'B02', 10, 10, 'E', 0.8"
                     " FROM OrdenMateriales WHERE IdOrdenProduccion=1006 AND Clase='ME'");

    gIdUsuario = QStringLiteral("planif");
    w = abrirFin(l, 1006);
    // The production and raw-material rows carry no colour, so the flag comes from packing alone.
    EXPECT_FALSE(w->vsOP->CellForeColor(1, 8).isValid());
    EXPECT_FALSE(w->vsMP->CellForeColor(1, 9).isValid());
    EXPECT_EQ(w->vsME->TextMatrix(1, 9), "10.00");
    EXPECT_EQ(w->vsME->CellForeColor(1, 9), QColor(255, 0, 0));
    EXPECT_EQ(w->TieneMermas, 1);
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"La orden cuenta con mermas, usted no posee acceso a finalizar ordenes con merma"});

    gIdUsuario = QStringLiteral("admin");
    nuevosEnvios();
    // The admin finishes with no queued answers, and the finish still goes through with the waste
    // flag set.
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(nuevosEnvios().contains("Exec zubSetOrdenProduccion @Opcion='27', @IdOrdenProduccion=1006, "
                                        "@IdUsuario='admin', @Fecha='05-mar-2025 10:30', @TieneMermas=1"));
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesFin>());
    EXPECT_EQ(sql("SELECT Estado || TieneMermas FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1006"), "F1");
}
