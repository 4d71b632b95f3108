/*
 * Drives the material-delivery windows through their controls against the demo database: the list
 * of confirmed orders, the order window for raw material (MP) or packing material (ME), and the
 * stock dialog that assigns lots to a line. Each test opens windows with helpers such as
 * abrirEntregas, abrirOrden and abrirExistencias and presses toolbar keys with pulsar. It then
 * checks both what the windows show and the exact Exec statements collected by enviados(). Answers
 * to prompts are queued ahead in prompts.respuestas and prompts.entradas, and mensajes() returns
 * the texts shown since it was last read. Opening a child window disables its parent, and closing
 * the child enables the parent again.
 */
#include "EntregasTest.h"
#include "ClicUsuario.h"
#include "ALaVista.h"
#include "shell/Despacho.h"
#include "shell/frmMenu.h"

using L = frmMov_EntregaMPMOData;
using A = frmMov_EntregaMPMOArticulos;

TEST_F(EntregasTest, MenuOptionListsTheConfirmedOrdersAndClosingShowsTheMenu)
{
    // 1234.5 and 0 are written so the quantity column can be checked with a thousands separator
    // and two decimals: 1234.5 shows as "1,234.50" and 0 as "0.00".
    servidor().query("UPDATE PRODUCCIONORDENENC SET Cantidad=1234.5 WHERE IDORDENPRODUCCION=1002");
    servidor().query("UPDATE PRODUCCIONORDENENC SET Cantidad=0 WHERE IDORDENPRODUCCION=1016");
    // The menu is hidden first, so seeing it again after "S" shows that closing the list brought
    // it back.
    Formulario<frmMenu>()->hide();
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM1")));
    auto* l = esperarActiva<frmMov_EntregaMPMOCon>();
    EXPECT_EQ(l->windowTitle(), "Entrega de Materia Prima y/o Material de Empaque");
    EXPECT_TRUE(l->Parametro->isHidden());
    // Five rows are the heading plus the four confirmed orders, hence the loop from row 1 to 4.
    ASSERT_EQ(l->vsData->Rows(), 5);
    QStringList numeros;
    for (int r = 1; r < 5; ++r)
        numeros << l->vsData->TextMatrix(r, 1);
    EXPECT_EQ(numeros, QStringList({"1002", "1003", "1015", "1016"}));
    EXPECT_EQ(l->vsData->TextMatrix(1, 3), "REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(l->vsData->TextMatrix(1, 4), "1,234.50");
    EXPECT_EQ(l->vsData->TextMatrix(4, 4), "0.00");
    EXPECT_EQ(l->vsData->TextMatrix(1, 5), "Confirmada");
    EXPECT_EQ(l->vsData->TextMatrix(1, 6), "planif");
    EXPECT_TRUE(l->vsData->TextMatrix(1, 2).startsWith("18/02/2025"));
    // The list is filled by option 09 filtered on state C.
    EXPECT_TRUE(enviados().contains("Exec zubGetOrdenProduccion @Opcion='09', @Estado='C'"));
    pulsar(l, "S");
    ASSERT_ESPERAR(Formulario<frmMenu>()->isVisible());
}

TEST_F(EntregasTest, RefusedCheckShowsTheServerTextAndOpensNothing)
{
    auto* l = abrirEntregas();
    // Marking 1016 as in process after the list was loaded makes the server's check (option 15)
    // refuse the ME command; the refusal text is shown as given and no order window opens.
    servidor().query("UPDATE PRODUCCIONORDENENC SET Estado='I' WHERE IDORDENPRODUCCION=1016");
    l->vsData->setRow(fila(l->vsData, 1, "1016"));
    pulsar(l, "ME");
    EXPECT_EQ(mensajes(), QStringList{"Solo se entrega material a ordenes confirmadas; la orden 1016 esta En Proceso"});
    EXPECT_FALSE(Forms::existe<frmMov_EntregaMPMOData>());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_TRUE(enviados().contains("Exec zubSetOrdenProduccion @Opcion='15', @Tipo='S1ME', @IdOrdenProduccion=1016"));

    // An order number that is no number is named and nothing is sent.
    l->vsData->setTextMatrix(l->vsData->Row(), 1, "10l6");
    auto enviadosAntes = enviados().size();
    pulsar(l, "MP");
    EXPECT_EQ(mensajes(), QStringList{"El numero de orden no es un numero valido: \"10l6\""});
    EXPECT_EQ(enviados().size(), enviadosAntes);

    // No current order: nothing is sent.
    l->vsData->Clear();
    const auto antes = enviados().size();
    // Each of the four commands needs a current order; with the grid cleared none of them sends a
    // statement or shows a message.
    for (const char* k : {"MP", "ME", "I", "G"})
        pulsar(l, k);
    EXPECT_EQ(enviados().size(), antes);
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(EntregasTest, RawMaterialShowsTheLinesAndMovingLoadsTheirLots)
{
    // Opening an order disables the list until the order window closes.
    auto* d = abrirOrden(1003);
    ASSERT_TRUE(d);
    auto* l = Formulario<frmMov_EntregaMPMOCon>();
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(d->windowTitle(), "Entrega de Materia Prima");
    // The window carries the order number as its tag and its line grid carries the kind, MP.
    EXPECT_EQ(tag(d), "1003");
    EXPECT_EQ(tag(d->vsMPME), "MP");
    EXPECT_EQ(d->vsMPME->TextMatrix(0, 4), "Tipo");
    ASSERT_EQ(d->vsMPME->Rows(), 2) << "V20 has sugar only";
    EXPECT_EQ(d->vsMPME->TextMatrix(1, L::LinCodigo), "MP-001");
    EXPECT_EQ(d->vsMPME->TextMatrix(1, L::LinTipo), "ALIMENTICIO");
    EXPECT_EQ(d->vsMPME->TextMatrix(1, L::LinRequerida), "500.0000");
    EXPECT_EQ(d->vsMPME->TextMatrix(1, L::LinDespachada), "50.0000");
    ASSERT_EQ(d->vsDetalle->Rows(), 2);
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotLote), "L-AZ-2410");
    // The one assigned lot shows 1 presentation and 50 KU, so a presentation of this lot is 50 KU.
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotCantidad), "1.0000");
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotCantidadKU), "50.0000");
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotBodega), "B01");
    EXPECT_TRUE(d->Label2->text().contains("[DEL] - Eliminar Linea"));

    // Closing hands the reloaded list back.
    d->close();
    ASSERT_ESPERAR(l->isEnabled());
    // Being enabled is not enough: the list must also become the active window again.
    EXPECT_TRUE(QTest::qWaitForWindowActive(l));
}

TEST_F(EntregasTest, PackingMaterialChangesCaptionHeadingAndHidesTheNote)
{
    // Passing "ME" opens the same window for packing; the caption, the fourth heading and the
    // order query (option 13) follow from that kind.
    auto* d = abrirOrden(1002, "ME");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Entrega de Material de Empaque");
    EXPECT_EQ(d->vsMPME->TextMatrix(0, 4), "Presentacion");
    EXPECT_EQ(d->vsMPME->TextMatrix(1, L::LinTipo), "BOLSA IMPRESA 1 KG UNIDAD");
    EXPECT_TRUE(enviados().contains("Exec zubGetOrdenProduccion @Opcion='13', @IdOrdenProduccion=1002"));
    auto* a = abrirExistencias(d, "ME-001");
    ASSERT_TRUE(a);
    // Packing shows no expiry note and keeps the KU box disabled, so KU can only be derived from
    // the presentations typed.
    EXPECT_FALSE(a->lVigentes->isVisible());
    EXPECT_FALSE(a->CantidadKU->isEnabled());
    teclear(a->Cantidad, "150");
    // Moving the focus to the button is what runs the conversion; processEvents lets the focus
    // change be handled before the box is read.
    a->btActualizar->setFocus();
    QApplication::processEvents();
    // 150 presentations give 150 KU here, so this presentation converts one to one.
    EXPECT_EQ(a->CantidadKU->text(), "150.0000") << "filled from the presentations";
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty());
    // Saving packing skips the remnant-warehouse check, so no prompt appears and no saldos query
    // is sent.
    EXPECT_FALSE(enviados().join('\n').contains("zubGetProduccionSaldos")) << "no remnant question for packing";
    EXPECT_TRUE(enviados().last().startsWith("Exec zubGetOrdenProduccion @Opcion='14'"));
    // After the save the dialog closes and the lots grid holds the one new lot.
    ASSERT_ESPERAR(!Forms::existe<frmMov_EntregaMPMOArticulos>());
    EXPECT_EQ(d->vsDetalle->Rows(), 2);
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotLote), "LOTE UNICO");

    // A window for raw material afterwards has its own caption and heading again.
    d->close();
    ASSERT_ESPERAR(!Forms::existe<frmMov_EntregaMPMOData>());
    // The old window must be gone first so that a fresh one is built for MP.
    auto* d2 = abrirOrden(1002, "MP");
    // The figures, the code and every heading stay in view; a long article name gives way.
    EXPECT_EQ(columnasFuera(d2->vsMPME, {L::LinCodigo, L::LinRequerida, L::LinDespachada}), "");
    EXPECT_EQ(d2->windowTitle(), "Entrega de Materia Prima");
    EXPECT_EQ(d2->vsMPME->TextMatrix(0, 4), "Tipo");
}

TEST_F(EntregasTest, StockSelectionConvertsRefusesZeroAndSavesTheLot)
{
    auto* d = abrirOrden(1002);
    ASSERT_TRUE(d);
    auto* a = abrirExistencias(d, "MP-002");
    ASSERT_TRUE(a);
    // The acid line's row is kept, so the test can check later that saving returns to it.
    const int lineaAcido = d->vsMPME->Row();
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(a->windowTitle(), "Seleccion de Mercaderia a Entregar");
    EXPECT_TRUE(a->lVigentes->isVisible());
    EXPECT_EQ(a->lVigentes->text(), "TOMAR NOTA: SOLO SE MUESTRAN PRODUCTOS CON LOTES CON FECHA DE VENCIMIENTO VIGENTE");
    EXPECT_EQ(a->IdArticulo->text(), "MP-002");
    EXPECT_EQ(a->Articulo->text(), "ACIDO CITRICO");
    EXPECT_EQ(a->CantidadR->text(), "30.3030");
    EXPECT_EQ(a->CantidadS->text(), "0.0000");
    // Three rows: the heading, a lot without a number shown as ERROR, and L-AC-2501.
    ASSERT_EQ(a->vsData->Rows(), 3);
    const int sinNumero = fila(a->vsData, A::ColLote, "ERROR");
    const int conNumero = fila(a->vsData, A::ColLote, "L-AC-2501");
    ASSERT_GT(sinNumero, 0);
    ASSERT_GT(conNumero, 0);
    // This lot has 10 presentations worth 250 KU, which matches the Factor 25 used below.
    EXPECT_EQ(a->vsData->TextMatrix(conNumero, A::ColExistencia), "10.0000");
    EXPECT_EQ(a->vsData->TextMatrix(conNumero, A::ColKilos), "250.0000");
    EXPECT_EQ(a->vsData->TextMatrix(conNumero, A::ColFechaVenc), "24-ene-2026");
    EXPECT_EQ(a->vsData->TextMatrix(conNumero, A::ColDua), "GT-2025-000145");
    moverA(a->vsData, conNumero);

    // Kilos typed: presentations; presentations typed: kilos (Factor 25).
    EXPECT_TRUE(a->CantidadKU->isEnabled());
    teclear(a->CantidadKU, "12");
    // Typing into one box leaves the other unchanged until the focus leaves.
    EXPECT_EQ(a->Cantidad->text(), "0.00");
    a->btActualizar->setFocus();
    QApplication::processEvents();
    // 12 KU / 25 = 0.4800 presentations.
    EXPECT_EQ(a->Cantidad->text(), "0.4800");
    teclear(a->Cantidad, "2");
    // Typing presentations clears the KU box until the conversion runs; 2 × 25 = 50 KU.
    EXPECT_TRUE(a->CantidadKU->text().isEmpty());
    a->btActualizar->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(a->Cantidad->text(), "2.0000");
    EXPECT_EQ(a->CantidadKU->text(), "50.0000");

    // Twelve characters can be typed, no more; the texts the window writes are kept whole, and so is the
    // quantity it sends.
    teclear(a->Cantidad, "1234567.89125");
    // The thirteenth character, the final 5, is refused by the twelve-character limit.
    EXPECT_EQ(a->Cantidad->text(), "1234567.8912");
    a->btActualizar->setFocus();
    QApplication::processEvents();
    // After the conversion both texts carry separators: 1234567.8912 × 25 = 30,864,197.28 KU.
    EXPECT_EQ(a->Cantidad->text(), "1,234,567.8912");
    EXPECT_EQ(a->CantidadKU->text(), "30,864,197.2800");
    // No to the remnant question keeps the save from happening; what matters here is the exact
    // quantity sent to zubGetProduccionSaldos.
    prompts.respuestas = {Respuesta::No};
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(enviados().contains("Exec zubGetProduccionSaldos @IdPresentacion=102, @Cantidad=1234567.8912, @IdBodega='B01'"));
    // The message is read and set aside, so the next checks count only new prompts.
    mensajes();

    // Zero is refused before anything is sent.
    teclear(a->Cantidad, "0");
    const auto antes = enviados().size();
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "La cantidad debe ser mayor a cero");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
    EXPECT_EQ(enviados().size(), antes);
    mensajes();

    // B04 holds acid of this presentation: the question comes, Yes saves.
    teclear(a->Cantidad, "1");
    prompts.respuestas = {Respuesta::Si};
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"Hay existencia en bodegas de saldos, esta seguro de entregar de la bodega seleccionada?"});
    EXPECT_TRUE(enviados().join('\n').contains(
        "Exec zubSetOrdenProduccion @Opcion='09', @Tipo='S1MP', @IdOrdenProduccion=1002, @IdPresentacion=102, @IdLote=803, "
        "@Cantidad=1, @IdUsuario='admin', @IdBodega='B01', @IdTabla="));
    // Without the SAP parameter the save statement ends after the DUA fields.
    EXPECT_TRUE(enviados().join('\n').contains("@IdDua=1, @LineaDua=1\n")) << "without SAP the statement ends there";
    ASSERT_ESPERAR(!Forms::existe<frmMov_EntregaMPMOArticulos>());
    ASSERT_ESPERAR(d->isEnabled());
    EXPECT_EQ(d->vsMPME->Row(), lineaAcido) << "the same line stays selected";
    // One sack of 25 KU raises the dispatched figure to 25.0000.
    EXPECT_EQ(d->vsMPME->TextMatrix(lineaAcido, L::LinDespachada), "25.0000");
    ASSERT_EQ(d->vsDetalle->Rows(), 2);
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotLote), "L-AC-2501");
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotDua), "GT-2025-000145");
}

// The line needs 30.3030 KU of acid in sacks of 25: a third sack would follow two that already pass it.
TEST_F(EntregasTest, AssigningPastTheRequiredQuantityIsRefusedAndTheDialogStays)
{
    auto* d = abrirOrden(1002);
    ASSERT_TRUE(d);
    auto* a = abrirExistencias(d, "MP-002");
    ASSERT_TRUE(a);
    moverA(a->vsData, fila(a->vsData, A::ColLote, "L-AC-2501"));
    // Counting the Entregas rows before and after shows that the refused save wrote nothing.
    const QString filas = "SELECT COUNT(*) FROM Entregas WHERE IdOrdenProduccion=1002 AND IdPresentacion=102";
    const QString antes = sql(filas);
    teclear(a->Cantidad, "3");
    prompts.respuestas = {Respuesta::Si};
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    // Three sacks: the two before the third already reach 50 KU, past the required 30.303, so the
    // save is refused; the message gives the rounded requirement and the 0 assigned so far.
    EXPECT_EQ(mensajes(), (QStringList{"Hay existencia en bodegas de saldos, esta seguro de entregar de la bodega seleccionada?",
                                       "La cantidad excede lo que requiere la linea: requerido 30.303, asignado 0"}));
    EXPECT_EQ(sql(filas), antes);
    // The dialog stays open so the quantity can be corrected.
    ASSERT_TRUE(Forms::existe<frmMov_EntregaMPMOArticulos>());

    teclear(a->Cantidad, "2"); // the second sack may overshoot
    prompts.respuestas = {Respuesta::Si};
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    mensajes();
    ASSERT_ESPERAR(!Forms::existe<frmMov_EntregaMPMOArticulos>());
    // Two sacks save: 2 × 25 = 50 KU, printed through %g as 50.
    EXPECT_EQ(sql("SELECT printf('%g', SUM(CantidadKU)) FROM Entregas WHERE IdOrdenProduccion=1002 AND IdPresentacion=102"),
              "50");
}

TEST_F(EntregasTest, RemnantQuestionNoSavesNothingAndSapSendsTheRealLot)
{
    auto* d = abrirOrden(1002);
    ASSERT_TRUE(d);
    auto* a = abrirExistencias(d, "MP-001");
    ASSERT_TRUE(a);
    EXPECT_EQ(fila(a->vsData, A::ColLote, "L-AZ-2312"), -1) << "the expired lot is not offered";
    // Choosing the B01 lot makes the remnant question appear.
    moverA(a->vsData, fila(a->vsData, A::ColBodega, "B01"));
    teclear(a->Cantidad, "1");
    prompts.respuestas = {Respuesta::No};
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    // Exactly one prompt appears, the question with its own title; No sends no save (option 09)
    // and leaves the dialog open.
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Hay existencia en bodegas de saldos, esta seguro de entregar de la bodega seleccionada?");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Entregar?");
    EXPECT_TRUE(enviados().contains("Exec zubGetProduccionSaldos @IdPresentacion=101, @Cantidad=1, @IdBodega='B01'"));
    EXPECT_FALSE(enviados().join('\n').contains("zubSetOrdenProduccion @Opcion='09'"));
    EXPECT_TRUE(Forms::existe<frmMov_EntregaMPMOArticulos>());
    mensajes();
    a->close();
    ASSERT_ESPERAR(d->isEnabled());

    // With SAP: the lot without a number carries its real (empty) number, and the item code.
    servidor().query("INSERT INTO Parametros (Parametro, Valor) VALUES ('SAP','S')");
    a = abrirExistencias(d, "MP-002");
    ASSERT_TRUE(a);
    moverA(a->vsData, fila(a->vsData, A::ColLote, "ERROR"));
    teclear(a->Cantidad, "1");
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty()) << "B04 is the remnant warehouse itself";
    EXPECT_TRUE(enviados().join('\n').contains("@IdDua=0, @LineaDua=0, @LoteSAP='', @ItemCode='7401001001022'"));
    // IFNULL tells an empty LoteSAP from a NULL one: "|7401001001022" means an empty string was
    // stored, not NULL.
    EXPECT_EQ(sql("SELECT IFNULL(LoteSAP,'NULO') || '|' || ItemCode FROM Entregas WHERE IdOrdenProduccion=1002"),
              "|7401001001022");
    ASSERT_ESPERAR(!Forms::existe<frmMov_EntregaMPMOArticulos>());
    ASSERT_EQ(d->vsDetalle->Rows(), 2);
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotLote), "ERROR");
}

TEST_F(EntregasTest, ChangeAndDeleteAnAssignedLot)
{
    auto* d = abrirOrden(1003);
    ASSERT_TRUE(d);
    // The lots grid must have the focus for Return to start a change of quantity.
    d->vsDetalle->setFocus();
    d->vsDetalle->setRow(1);
    // Zero, a negative, a word and an empty answer to the Cantidad prompt are each refused without
    // sending option 13, and each still shows the prompt, giving four.
    for (const char* respuesta : {"0", "-1", "dos", ""}) {
        prompts.entradas = {QString::fromLatin1(respuesta)};
        QTest::keyClick(d->vsDetalle, Qt::Key_Return);
    }
    EXPECT_FALSE(enviados().join('\n').contains("@Opcion='13'")) << "nothing sent for these answers";
    ASSERT_EQ(prompts.mostrados.size(), 4);
    EXPECT_EQ(prompts.mostrados[0].texto, "Cantidad");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Cantidad");
    mensajes();

    // 2.5 presentations at 50 KU each give 125 KU in the grid.
    prompts.entradas = {"2.5"};
    QTest::keyClick(d->vsDetalle, Qt::Key_Return);
    EXPECT_TRUE(enviados().contains("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='', @IdTabla=2000, @nCantidad=2.5"));
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotCantidad), "2.5000");
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotCantidadKU), "125.0000");

    // A refused change shows the server's text and changes nothing.
    prompts.entradas = {"100"};
    QTest::keyClick(d->vsDetalle, Qt::Key_Return);
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    // Only the start of the server's text is fixed; the available amount follows it.
    EXPECT_TRUE(m[0].startsWith("Existencia insuficiente: disponible ")) << m[0].toStdString();
    EXPECT_EQ(d->vsDetalle->TextMatrix(1, L::LotCantidad), "2.5000");

    // Delete acts on the focused lots grid and its current row.
    d->vsDetalle->setFocus();
    d->vsDetalle->setRow(1);
    // No to the delete question keeps both rows; Yes sends option 14 for IdTabla 2000 and leaves
    // only the heading.
    prompts.respuestas = {Respuesta::No};
    QTest::keyClick(d->vsDetalle, Qt::Key_Delete);
    EXPECT_EQ(d->vsDetalle->Rows(), 2);
    prompts.respuestas = {Respuesta::Si};
    QTest::keyClick(d->vsDetalle, Qt::Key_Delete);
    EXPECT_EQ(prompts.mostrados.last().texto, "Desea eliminar la linea seleccionada");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Eliminar?");
    EXPECT_TRUE(enviados().contains("Exec zubSetOrdenProduccion @Opcion='14', @Tipo='', @IdTabla=2000"));
    EXPECT_EQ(d->vsDetalle->Rows(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Entregas WHERE IdTabla=2000"), "0");
}

TEST_F(EntregasTest, GenerateDeliveryMovesTheStockPrintsAndTheOrderCanStart)
{
    // The KU of presentation 101, lot 801 in B01 is read first; generating the delivery must lower
    // it by the 50 KU assigned to order 1003.
    const double antes = ku(101, 801, "B01");
    auto* l = abrirEntregas();
    l->vsData->setRow(fila(l->vsData, 1, "1003"));
    const auto reportes = prompts.reportes.size();
    // This call discards the earlier statements, so the next call returns only what G sends.
    nuevosEnvios();
    pulsar(l, "G");
    EXPECT_TRUE(mensajes().isEmpty());
    const QStringList envios = nuevosEnvios();
    ASSERT_GE(envios.size(), 3);
    // Generation runs in this order: option 11, then zubSetProduccionGeneraEntrega, then option
    // 16.
    EXPECT_EQ(envios.mid(0, 3), QStringList({"Exec zubSetOrdenProduccion @Opcion='11', @IdOrdenProduccion=1003, @IdUsuario='admin'",
                                             "Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1003, @IdUsuario='admin'",
                                             "Exec zubSetOrdenProduccion @Opcion='16', @IdOrdenProduccion=1003"}));
    EXPECT_EQ(prompts.reportes.size(), reportes + 1) << "the order document preview";
    EXPECT_EQ(envios.last(), "Exec zubGetOrdenProduccion @Opcion='09', @Estado='C'");
    EXPECT_DOUBLE_EQ(ku(101, 801, "B01"), antes - 50);
    EXPECT_EQ(sql("SELECT Estado FROM Entregas WHERE IdTabla=2000"), "E");
    EXPECT_EQ(sql("SELECT CantidadKU FROM Movimientos WHERE IdEntrega=2000 AND Tipo='S1MP'"), "50");
    EXPECT_EQ(estado(1003), "C") << "not every line is covered yet";
    // Option 17 reports the delivered quantity, and the start statement, option 17 of
    // zubSetOrdenProduccion, now returns no error.
    EXPECT_EQ(servidor().call(standin::parsearExec("Exec zubGetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1003"))
                  .value(0, "CantidadDes").toDouble(), 50);
    const db::Answer inicio = servidor().call(standin::parsearExec(
        "Exec zubSetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1003, @IdUsuario='admin', @Fecha='05-mar-2025 09:00'"));
    EXPECT_EQ(inicio.value(0, "Error").str(), "") << "a completed delivery opens the start gate";
}

TEST_F(EntregasTest, DeliveringMoreThanTheStockIsRefusedAndNothingMoves)
{
    // 30 KU in stock is less than the 50 KU assigned from this lot, so generation must be refused.
    servidor().query("UPDATE Existencias SET CantidadKU=30 WHERE IdPresentacion=101 AND IdLote=801 AND IdBodega='B01'");
    auto* l = abrirEntregas();
    l->vsData->setRow(fila(l->vsData, 1, "1003"));
    const auto reportes = prompts.reportes.size();
    pulsar(l, "G");
    EXPECT_EQ(mensajes(), QStringList{"Existencia insuficiente de MP-001 lote L-AZ-2410 en bodega B01"});
    EXPECT_EQ(prompts.reportes.size(), reportes) << "nothing printed";
    // Option 16 is never reached, the stock stays at 30 and the delivery stays in state P.
    EXPECT_FALSE(enviados().join('\n').contains("@Opcion='16'"));
    EXPECT_DOUBLE_EQ(ku(101, 801, "B01"), 30);
    EXPECT_EQ(sql("SELECT Estado FROM Entregas WHERE IdTabla=2000"), "P");
}

TEST_F(EntregasTest, BadFactorAllowsNoConversionAndBadIdsSendNothing)
{
    servidor().query("PRAGMA ignore_check_constraints=1; UPDATE Presentaciones SET Factor=0 WHERE IdPresentacion=102");
    auto* d = abrirOrden(1002);
    ASSERT_TRUE(d);
    auto* a = abrirExistencias(d, "MP-002");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->CantidadKU->isEnabled()) << "Factor 0: no kilos";
    teclear(a->Cantidad, "3");
    a->btActualizar->setFocus();
    QApplication::processEvents();
    // With no usable factor, leaving the presentations box fills no KU.
    EXPECT_TRUE(a->CantidadKU->text().isEmpty());

    // An unparsable presentation id in the chosen row is reported and stops the save before any
    // statement is sent; the dialog stays open.
    a->vsData->setTextMatrix(a->vsData->Row(), A::ColIdPresentacion, "10x");
    const auto antes = enviados().size();
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{"La presentacion no es un numero valido: \"10x\""});
    EXPECT_EQ(enviados().size(), antes);
    EXPECT_TRUE(Forms::existe<frmMov_EntregaMPMOArticulos>());
}

TEST_F(EntregasTest, PrintOrderAndTheMasterPlanOpenerGetsTheFocusBack)
{
    auto* l = abrirEntregas();
    l->vsData->setRow(fila(l->vsData, 1, "1015"));
    const auto reportes = prompts.reportes.size();
    pulsar(l, "I");
    EXPECT_EQ(prompts.reportes.size(), reportes + 1);

    // Opened by another window with Retorna "1": that window, not the list, is enabled again.
    auto* d = abrirOrden(1015);
    ASSERT_TRUE(d);
    auto* plan = Formulario<frmMov_OrdenesCon>();
    mostrar(plan);
    // The opener is disabled by hand, as if it had opened the order window itself.
    plan->setEnabled(false);
    d->Retorna->setText("1");
    EXPECT_FALSE(d->Retorna->isVisible()) << "the opener's mark is not shown";
    EXPECT_FALSE(d->Parametro->isVisible());
    // setOpener together with Retorna "1" makes closing enable plan rather than the list, which
    // stays disabled from abrirOrden.
    d->setOpener(plan);
    d->close();
    ASSERT_ESPERAR(plan->isEnabled());
    EXPECT_FALSE(l->isEnabled()) << "the delivery list is left untouched";
}

// A reload keeps the order the user chose current and highlighted: the commands act on that order, never on
// one the reload put under the frame.
TEST_F(EntregasTest, AReloadKeepsTheChosenOrderCurrent)
{
    auto* l = abrirEntregas();
    // Clicking the cell makes 1016 current; MP opens it and S closes it, which reloads the list.
    clicCelda(l->vsData, filaCon(l->vsData, 1, "1016"), 1);
    clicBoton(l->tbProduccion, "MP");
    auto* d = esperarActiva<frmMov_EntregaMPMOData>();
    clicBoton(d->tbProduccion, "S");
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    ASSERT_TRUE(l->isEnabled());
    EXPECT_GE(nuevosEnvios().filter("zubGetOrdenProduccion @Opcion='09'").size(), 2) << "opened, then reloaded";
    // After the reload the current row must still hold 1016, be the row in view and be
    // highlighted.
    ASSERT_GE(l->vsData->Row(), 1);
    EXPECT_EQ(l->vsData->TextMatrix(l->vsData->Row(), 1), "1016");
    EXPECT_EQ(l->vsData->FilaVista(), l->vsData->Row());
    EXPECT_TRUE(l->vsData->FilaResaltada(l->vsData->Row()));

    const auto reportes = prompts.reportes.size();
    // Clicking another column of 1003 still makes that order current, so G acts on 1003 first.
    clicCelda(l->vsData, filaCon(l->vsData, 1, "1003"), 3);
    clicBoton(l->tbProduccion, "G");
    const QStringList envios = nuevosEnvios();
    ASSERT_FALSE(envios.isEmpty());
    EXPECT_EQ(envios.first(), "Exec zubSetOrdenProduccion @Opcion='11', @IdOrdenProduccion=1003, @IdUsuario='admin'");
    EXPECT_EQ(prompts.reportes.size(), reportes + 1);
    // The generation reloads the list too: the order stays current while it is listed.
    EXPECT_EQ(envios.last(), "Exec zubGetOrdenProduccion @Opcion='09', @Estado='C'");
    const int fila = filaCon(l->vsData, 1, "1003");
    // If 1003 is still listed after the reload it stays current; otherwise no row is current (-1).
    EXPECT_EQ(l->vsData->Row(), fila >= 1 ? fila : -1);
}
