#include "support/ServidorDirecto.h"

using db::Value;

namespace {

// The order life cycle of the stand-in, called directly.
class OrdenesStandIn : public ServidorDirecto {
protected:
    QString q(const QString& sql, const QVector<Value>& args = {}) { return srv->query(sql, args).value(0, 0).str(); }
};

} // namespace

TEST_F(OrdenesStandIn, EachActionIsRefusedOutsideItsStates)
{
    // order, call, expected Error ('' = allowed)
    const struct {
        int orden;
        const char* llamada;
        const char* error;
    } casos[] = {
        {1001, "@Opcion='34'", ""},
        {1002, "@Opcion='34'", "Solo se pueden modificar ordenes pendientes; la orden 1002 esta Confirmada"},
        {1002, "@Opcion='08', @IdUsuario='admin'", "Solo se pueden confirmar ordenes pendientes; la orden 1002 esta Confirmada"},
        {1002, "@Opcion='17', @IdUsuario='admin', @Fecha='05-mar-2025 09:00'",
         "La orden 1002 no tiene entregas de material generadas"},
        {1003, "@Opcion='17', @IdUsuario='admin', @Fecha='05-mar-2025 09:00'",
         "La orden 1003 no tiene entregas de material generadas"},
        {1004, "@Opcion='17', @IdUsuario='admin', @Fecha='01-feb-2025 09:00'", "Fecha de inicio fuera de rango"},
        {1004, "@Opcion='17', @IdUsuario='admin', @Fecha='05-mar-2025 10:31'", "Fecha de inicio fuera de rango"},
        {1001, "@Opcion='17', @IdUsuario='admin', @Fecha='05-mar-2025 09:00'",
         "Solo se pueden iniciar ordenes confirmadas; la orden 1001 esta Pendiente"},
        {1005, "@Opcion='35'", ""},
        {1004, "@Opcion='35'", "Solo se pueden finalizar ordenes en proceso; la orden 1004 esta Material Entregado"},
        {1014, "@Opcion='08', @IdUsuario='admin'", "La version de formula de la orden 1014 ya no esta activa"},
        {1006, "@Opcion='33', @FProd='2025-03-01', @FVenc='2025-09-01', @IdUsuario='admin'",
         "La orden 1006 no genero su lote; sus fechas no se modifican"},
        {1008, "@Opcion='33', @FProd='2025-03-01', @FVenc='2025-09-01', @IdUsuario='admin'",
         "En este estado ya no se modifican las fechas del lote; la orden 1008 esta Cerrada"},
        {1001, "@Opcion='33', @FProd='2025-03-01', @FVenc='2025-03-01', @IdUsuario='admin'",
         "La fecha de vencimiento debe ser mayor a la de produccion"},
        {1005, "@Opcion='33', @FProd='2025-03-01', @FVenc='2025-09-01', @IdUsuario='admin'", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(error(QStringLiteral("Exec zubSetOrdenProduccion %1, @IdOrdenProduccion=%2").arg(c.llamada).arg(c.orden)),
                  QString::fromUtf8(c.error))
            << c.orden << " " << c.llamada;

    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1004, @IdUsuario='admin', "
                    "@Fecha='05-mar-2025 10:30'"),
              "");
    EXPECT_EQ(q("SELECT Estado || ' ' || FechaInicio FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1004"),
              "I 2025-03-05 10:30:00");

    // Cancelling: P and C without deliveries; the pending sack of 1003 goes with it.
    EXPECT_EQ(error("Exec zubSetProduccionAnulaOrden @Opcion='01', @IdOrdenProduccion=1003, @IdUsuario='admin'"), "");
    EXPECT_EQ(q("SELECT COUNT(*) FROM Entregas WHERE IdOrdenProduccion=1003"), "0");
    srv->query("UPDATE PRODUCCIONORDENENC SET Estado='C' WHERE IDORDENPRODUCCION=1004");
    srv->query("UPDATE Entregas SET Estado='P' WHERE IdTabla=2002");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1004, @IdUsuario='admin', "
                    "@Fecha='05-mar-2025 09:00'"),
              "La orden 1004 tiene material asignado pendiente de generar entrega");
    EXPECT_EQ(error("Exec zubSetProduccionAnulaOrden @Opcion='01', @IdOrdenProduccion=1004, @IdUsuario='admin'"),
              "La orden 1004 tiene entregas generadas, no se puede anular");
    EXPECT_EQ(error("Exec zubSetProduccionAnulaOrden @Opcion='01', @IdOrdenProduccion=1006, @IdUsuario='admin'"),
              "Solo se pueden anular ordenes pendientes o confirmadas; la orden 1006 esta En Proceso");
}

TEST_F(OrdenesStandIn, SavedOrderExplodesItsVersionAndAChangeKeepsItsOwnLot)
{
    EXPECT_EQ(q("SELECT CantidadReq FROM OrdenMateriales WHERE IdOrdenProduccion=1001 AND IdArticulo='MP-003'"), "8.2457")
        << "200 kg x 4 % / 0.98 / 0.99";
    EXPECT_EQ(q("SELECT group_concat(IdArticulo || '=' || CantidadReq) FROM OrdenMateriales WHERE IdOrdenProduccion=1001 "
                "AND Clase='ME'"),
              "ME-001=100.0,ME-004=100.0,ME-003=8.3333,ME-002=200.0");

    const QString hdr = "@IdOrdenProduccion=1001, @Cantidad=150, @IdLote=0, @IdAuditorCalidad=2, @NumeroLote='L1001', "
                        "@FProd='20250301', @FVenc='20260301', @IdUsuario='admin', @TipoOrden=0, @IgnoraTipo='N', "
                        "@Observaciones='x'";
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='07', " + hdr), "") << "its own lot is no duplicate";
    EXPECT_EQ(q("SELECT IdLote || ' ' || IFNULL(TIPO,'-') || ' ' || Completa FROM PRODUCCIONORDENENC WHERE "
                "IDORDENPRODUCCION=1001"),
              "810 - 0");
    EXPECT_EQ(q("SELECT date(Fecha_Produccion) FROM Lotes WHERE IdLote=810"), "2025-03-01");
    EXPECT_EQ(q("SELECT COUNT(*) FROM OrdenMateriales WHERE IdOrdenProduccion=1001"), "0") << "lines are sent again";
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='08', @IdOrdenProduccion=1001, @IdUsuario='admin'"),
              "La orden 1001 no tiene materiales; grabela nuevamente");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='03', @IDORDENPRODUCCION=1001, @IDPRESENTACION=304, @CANTIDAD=5"),
              "La presentacion 304 no pertenece a la formula");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='03', @IDORDENPRODUCCION=1001, @IDPRESENTACION=301, @CANTIDAD=5"),
              "");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='06', @IdOrdenProduccion=1001"), "");
    EXPECT_EQ(q("SELECT CantidadReq FROM OrdenMateriales WHERE IdOrdenProduccion=1001 AND IdArticulo='ME-003'"), "0.4167");

    // A new order may not take a lot number its article already has.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='02', @IdVersionFormula=11, @CStandard=1, @IdOrdenProduccion=1017, "
                    "@Cantidad=10, @IdLote=0, @IdAuditorCalidad=1, @NumeroLote='L1002', @FProd='20250305', "
                    "@FVenc='20260305', @IdUsuario='admin', @IgnoraTipo='N', @Observaciones=''"),
              "El lote L1002 ya existe; seleccionelo en la lista de lotes");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='02', @IdVersionFormula=12, @CStandard=1, @IdOrdenProduccion=1017, "
                    "@Cantidad=10, @IdLote=0, @IdAuditorCalidad=1, @NumeroLote='N1', @FProd='20250305', "
                    "@FVenc='20260305', @IdUsuario='admin', @IgnoraTipo='N', @Observaciones=''"),
              "La version de formula 12 no esta activa");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='02', @IdVersionFormula=20, @CStandard=1, @IdOrdenProduccion=1017, "
                    "@Cantidad=10, @IdLote=0, @IdAuditorCalidad=3, @NumeroLote='N1', @FProd='20250305', "
                    "@FVenc='20260305', @IdUsuario='admin', @IgnoraTipo='N', @Observaciones=''"),
              "El auditor de calidad 3 no esta activo");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @OPCION='02', @IdVersionFormula=20, @CStandard=1, @IdOrdenProduccion=1017, "
                    "@Cantidad=10, @IdLote=0, @IdAuditorCalidad=1, @NumeroLote='N1', @FProd='20250305', "
                    "@FVenc='20260305', @IdUsuario='admin', @IgnoraTipo='N', @Observaciones=''"),
              "");
    EXPECT_EQ(q("SELECT TIPO FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1017"), "3") << "fractioning formula";
}

TEST_F(OrdenesStandIn, AChangeThatResendsTheChosenLotByItsNumberKeepsIt)
{
    // 1001 takes REF-0301 from the lookup; a later change sends it again with id 0 and its number.
    const QString hdr = "Exec zubSetOrdenProduccion @Opcion='07', @IdOrdenProduccion=1001, @Cantidad=150, @IdLote=%1, "
                        "@IdAuditorCalidad=2, @NumeroLote='%2', @FProd='20250301', @FVenc='20260301', @IdUsuario='admin', "
                        "@IgnoraTipo='N', @Observaciones=''";
    const QString fechas814 = q("SELECT IFNULL(Fecha_Produccion,'-') || ' ' || Fecha_Vencimiento FROM Lotes WHERE IdLote=814");
    EXPECT_EQ(error(hdr.arg(814).arg("REF-0301")), "");
    EXPECT_EQ(error(hdr.arg(0).arg("REF-0301")), "");
    EXPECT_EQ(q("SELECT IdLote FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1001"), "814");
    EXPECT_EQ(q("SELECT IFNULL(Fecha_Produccion,'-') || ' ' || Fecha_Vencimiento FROM Lotes WHERE IdLote=814"), fechas814)
        << "a lot the order did not generate keeps its dates";
    EXPECT_EQ(q("SELECT COUNT(*) FROM Lotes WHERE Numero_Lote='REF-0301'"), "1");

    // Another existing number is still a duplicate.
    EXPECT_EQ(error(hdr.arg(0).arg("REF-2402")), "El lote REF-2402 ya existe; seleccionelo en la lista de lotes");
    EXPECT_EQ(q("SELECT IdLote FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1001"), "814");
}

TEST_F(OrdenesStandIn, ClientTransactionUndoesEverythingOnRollback)
{
    srv->query("BEGIN TRANSACTION");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='08', @IdOrdenProduccion=1001, @IdUsuario='admin'"), "");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='08', @IdOrdenProduccion=1014, @IdUsuario='admin'"),
              "La version de formula de la orden 1014 ya no esta activa");
    EXPECT_EQ(q("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1001"), "C") << "seen inside";
    srv->query("ROLLBACK TRANSACTION");
    EXPECT_EQ(q("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1001"), "P");
    srv->query("BEGIN TRANSACTION");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='08', @IdOrdenProduccion=1001, @IdUsuario='admin'"), "");
    srv->query("COMMIT TRANSACTION");
    EXPECT_EQ(q("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1001"), "C");
}

// The order's costed quantities: a cost line (Set 05 on a pending order, Set 20 on an open one) and an operator's
// valid hours (Set 23) whose cost, quantity x the line's cost, would leave the figure range are refused naming that
// cost, and nothing is stored; at the top they are kept. MANO DE OBRA DIRECTA costs 25 a unit.
TEST_F(OrdenesStandIn, CostedQuantitiesPastTheRangeAreRefusedNamingTheirCost)
{
    const QString fuera = " esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).";
    const QString lineas = "SELECT group_concat(Cantidad || '/' || CantidadFinal, ' ') FROM OrdenCostos WHERE IdOrdenProduccion IN"
                           " (1001, 1006)";
    const QString horas = "SELECT group_concat(HorasValidas, ' ') FROM OrdenOperarios WHERE IdOrdenProduccion=1006";
    const struct {
        const char* llamada;
        const char* nombre;
    } casos[] = {
        {"Exec zubSetOrdenProduccion @Opcion='05', @IdOrdenProduccion=1001, @IdCostoProduccion=1, @Cantidad=%1",
         "Costo total de MANO DE OBRA DIRECTA"},
        {"Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=310, @Cantidad=%1", "Costo total de MANO DE OBRA DIRECTA"},
        {"Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=408, @Cantidad=%1",
         "Costo total de MANO DE OBRA DIRECTA - JUAN PEREZ"},
    };
    // 1006 with nothing costed but the line each call writes, so the order's total is that line's cost (and no
    // material delivered, so its presentation's "Costo Total" is that cost too).
    srv->query("DELETE FROM Entregas WHERE IdOrdenProduccion=1006");
    const auto soloLaLinea = [&] {
        srv->query("UPDATE OrdenCostos SET Cantidad=0, CantidadFinal=0 WHERE IdOrdenProduccion IN (1001, 1006)");
        srv->query("UPDATE OrdenOperarios SET HorasValidas=0 WHERE IdOrdenProduccion IN (1001, 1006)");
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llamada);
        soloLaLinea();
        const QString antes = q(lineas) + q(horas);
        EXPECT_EQ(error(QString::fromLatin1(c.llamada).arg("4000000000")),
                  QString::fromLatin1(c.nombre) + ": El valor \"100000000000\"" + fuera);
        EXPECT_EQ(q(lineas) + q(horas), antes);
        EXPECT_EQ(error(QString::fromLatin1(c.llamada).arg("3999999999.9999")), "");
        EXPECT_NE(q(lineas) + q(horas), antes);
    }
}

// A costed quantity whose cost lands exactly on the top is kept: ENERGIA ELECTRICA costs 1.5, and 1.5 x
// 66666666666.6666 is 99999999999.9999, though the product of the doubles reads 99999999999.99991.
TEST_F(OrdenesStandIn, ACostedQuantityWhoseCostIsExactlyTheTopIsKept)
{
    srv->query("UPDATE Operarios SET IdCostoProduccion=2 WHERE IdOperario=1");
    // No material delivered to 1006: its presentation's "Costo Total" is the order's expenses and labour alone.
    srv->query("DELETE FROM Entregas WHERE IdOrdenProduccion=1006");
    const struct {
        const char* llamada;
        const char* guardado;
    } casos[] = {
        {"Exec zubSetOrdenProduccion @Opcion='05', @IdOrdenProduccion=1001, @IdCostoProduccion=2, @Cantidad=%1",
         "SELECT Cantidad FROM OrdenCostos WHERE IdOrdenProduccion=1001 AND IdCostoProduccion=2"},
        {"Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=311, @Cantidad=%1", "SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=311"},
        {"Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=408, @Cantidad=%1", "SELECT HorasValidas FROM OrdenOperarios WHERE IdTabla=408"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llamada);
        // The order's expenses and labour together are checked too: the line alone carries its total.
        srv->query("UPDATE OrdenCostos SET Cantidad=0, CantidadFinal=0 WHERE IdOrdenProduccion IN (1001, 1006)");
        srv->query("UPDATE OrdenOperarios SET HorasValidas=0 WHERE IdOrdenProduccion IN (1001, 1006)");
        EXPECT_EQ(error(QString::fromLatin1(c.llamada).arg("66666666666.6666")), "");
        EXPECT_EQ(q(c.guardado), "66666666666.6666");
        // One ten-thousandth more is past the top.
        EXPECT_TRUE(error(QString::fromLatin1(c.llamada).arg("66666666666.6667")).contains("esta fuera del rango permitido"));
        EXPECT_EQ(q(c.guardado), "66666666666.6666");
    }
}

// A costing whose figures would leave the range is refused, naming the figure and its presentation, and the
// previous costing stays: each cost of 1007 is within the range, their sum in Costo MO is not (stored before
// the writes checked it).
TEST_F(OrdenesStandIn, ACostingPastTheRangeIsRefusedAndKeepsThePreviousOne)
{
    const QString costeo = "SELECT IFNULL(FechaCosteo,'-') || ':' || (SELECT IFNULL(group_concat(CostoMO, ' '),'') FROM CosteoLineas"
                           " WHERE IdOrdenProduccion=1007) FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007";
    // Written before the writes checked the order's total.
    srv->query("UPDATE OrdenCostos SET CantidadFinal=3999999999.9999 WHERE IdTabla=312");
    srv->query("UPDATE OrdenOperarios SET HorasValidas=3999999999.9999 WHERE IdTabla=410");
    const QString antes = q(costeo);
    const QString e = error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007");
    EXPECT_TRUE(e.startsWith("Costo MO (presentacion ")) << e.toStdString();
    EXPECT_TRUE(e.endsWith("esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).")) << e.toStdString();
    EXPECT_EQ(q(costeo), antes);
    // Back within the range, the same costing is written.
    srv->query("UPDATE OrdenCostos SET CantidadFinal=8 WHERE IdTabla=312");
    srv->query("UPDATE OrdenOperarios SET HorasValidas=8 WHERE IdTabla=410");
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007"), "");
    EXPECT_NE(q(costeo), antes);
}

// Set 20 and Set 23 refuse a quantity that takes the order's expenses and labour together (its costing's whole
// "Costo MO") past the range, though the line's own cost is within it; nothing is stored. A total exactly at the
// top, made of a quantity at 1.5 whose binary product lies a hair above it, is taken.
TEST_F(OrdenesStandIn, TheOrdersExpensesAndLabourTogetherStayInTheRange)
{
    const QString fuera = " esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).";
    const QString cifras = "SELECT (SELECT group_concat(CantidadFinal, ' ') FROM OrdenCostos WHERE IdOrdenProduccion=1006) || '|' ||"
                           " (SELECT group_concat(HorasValidas, ' ') FROM OrdenOperarios WHERE IdOrdenProduccion=1006)";
    // 1006: MANO DE OBRA DIRECTA 8 x 25 (line 310), ENERGIA ELECTRICA 40 x 1.5 (311), two operators 8 h x 25.
    QString antes = q(cifras);
    for (const char* llamada : {"Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=310, @Cantidad=3999999999.9999",
                                "Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=408, @Cantidad=3999999999.9999"}) {
        EXPECT_EQ(error(llamada), "Costo MO (orden 1006): El valor \"100000000459.9975\"" + fuera) << llamada;
        EXPECT_EQ(q(cifras), antes);
    }

    // Everything else at 0 and labour at 1.5 an hour: 66666666666.6666 x 1.5 is the top (no material delivered, so
    // the presentation's "Costo Total" is that too).
    srv->query("DELETE FROM Entregas WHERE IdOrdenProduccion=1006");
    srv->query("UPDATE OrdenCostos SET CantidadFinal=0 WHERE IdOrdenProduccion=1006");
    srv->query("UPDATE OrdenOperarios SET HorasValidas=0 WHERE IdOrdenProduccion=1006");
    srv->query("UPDATE ProduccionCostos SET Costo=1.5 WHERE IdCostoProduccion=1");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=311, @Cantidad=66666666666.6666"), "");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=311, @Cantidad=0"), "");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=408, @Cantidad=66666666666.6666"), "");
    EXPECT_EQ(q(cifras), "0.0 0.0|66666666666.6666 0.0");
    // Then any more is past the top.
    antes = q(cifras);
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=409, @Cantidad=0.001"),
              "Costo MO (orden 1006): El valor \"100000000000.0014\"" + fuera);
    EXPECT_EQ(q(cifras), antes);
}

// A costed order reads the costs it was costed with after the catalogs change: its labour (Get 30) at the cost an
// hour of its costing, its undelivered material lines (Get 17/18) at their cost then; an order never costed reads
// today's catalog. The seed's costed orders keep theirs too.
TEST_F(OrdenesStandIn, ACostedOrderKeepsTheCostsItWasCostedWith)
{
    const auto costosMO = [&](int orden) {
        const db::Answer a = exec(QString("Exec zubGetOrdenProduccion @Opcion='30', @IdOrdenProduccion=%1").arg(orden));
        QStringList out;
        for (int i = 0; i < a.rowCount(); ++i)
            out << a.value(i, "Costo").str() + "/" + a.value(i, "CostoMO").str();
        return out.join(' ');
    };
    const auto costoK = [&](const char* opcion, int orden) {
        return exec(QString("Exec zubGetOrdenProduccion @Opcion='%1', @IdOrdenProduccion=%2").arg(opcion).arg(orden))
            .value(0, "CostoK")
            .str();
    };
    // 1007's lines undelivered, its operators with hours; costed at today's catalog.
    srv->query("DELETE FROM Entregas WHERE IdOrdenProduccion=1007");
    srv->query("UPDATE OrdenOperarios SET HorasValidas=2 WHERE IdOrdenProduccion IN (1006, 1007)");
    ASSERT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007"), "");
    const QString mo1007 = costosMO(1007), mo1008 = costosMO(1008), mp = costoK("17", 1007), me = costoK("18", 1007);
    const QString costeo = q("SELECT group_concat(CostoMO || ' ' || CostoMP || ' ' || CostoME, ' ') FROM CosteoLineas");
    EXPECT_EQ(mo1007, "25/200 1.5/60 25/50 25/50");
    EXPECT_EQ(mo1008, "25/200 1.5/60 25/0 25/0");

    // The catalogs change: labour at 40, every presentation at ten times its cost.
    srv->query("UPDATE ProduccionCostos SET Costo=40 WHERE IdCostoProduccion=1");
    srv->query("UPDATE Presentaciones SET Costo=Costo*10");
    EXPECT_EQ(costosMO(1007), mo1007);
    EXPECT_EQ(costosMO(1008), mo1008);
    EXPECT_EQ(costoK("17", 1007), mp);
    EXPECT_EQ(costoK("18", 1007), me);
    EXPECT_EQ(q("SELECT group_concat(CostoMO || ' ' || CostoMP || ' ' || CostoME, ' ') FROM CosteoLineas"), costeo);
    // Never costed: today's catalog.
    EXPECT_EQ(costosMO(1006), "25/200 1.5/60 40/80 40/80");
    // A new costing takes the catalog of its moment.
    ASSERT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007"), "");
    EXPECT_EQ(costosMO(1007), "25/200 1.5/60 40/80 40/80");
    EXPECT_NE(costoK("17", 1007), mp);
}

// Product entry refuses an entry that would take its lot's stock, or the presentation's that every costing reads,
// past the range, and keeps nothing of it; a stock exactly at the top is taken. 1008 enters 100 of 304 (factor 1)
// into its lot in B03.
TEST_F(OrdenesStandIn, ProductEntryKeepsStockInTheRange)
{
    const QString fuera = " esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).";
    const QString ept = "Exec zubSetOrdenProduccionEPT @IdOrdenProduccion=1008, @IdUsuario='costos'";
    const QString lote = q("SELECT l.Numero_Lote FROM PRODUCCIONORDENENC o JOIN Lotes l ON l.IdLote=o.IdLote"
                           " WHERE o.IDORDENPRODUCCION=1008");
    const QString existencias = "SELECT group_concat(IdLote || ':' || CantidadKU, ' ') || '|' || (SELECT EPT FROM PRODUCCIONORDENENC"
                                " WHERE IDORDENPRODUCCION=1008) FROM Existencias WHERE IdPresentacion=304";
    srv->query("UPDATE Existencias SET CantidadKU=0 WHERE IdPresentacion=304");
    srv->query("INSERT INTO Existencias (IdPresentacion, IdLote, IdBodega, CantidadKU) SELECT 304, IdLote, 'B03', 99999999900"
               " FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1008");
    QString antes = q(existencias);
    EXPECT_EQ(error(ept), "Existencia (presentacion 304, lote " + lote + "): El valor \"100000000000\"" + fuera);
    EXPECT_EQ(q(existencias), antes);
    // The lot within the range, the presentation's stock over all lots not.
    srv->query("UPDATE Existencias SET CantidadKU=1 WHERE IdPresentacion=304 AND IdLote=813");
    srv->query("UPDATE Existencias SET CantidadKU=99999999899.9999 WHERE IdPresentacion=304 AND IdLote<>813");
    antes = q(existencias);
    EXPECT_EQ(error(ept), "Existencia (presentacion 304): El valor \"100000000000.9999\"" + fuera);
    EXPECT_EQ(q(existencias), antes);
    // Exactly at the top.
    srv->query("UPDATE Existencias SET CantidadKU=0 WHERE IdPresentacion=304 AND IdLote=813");
    EXPECT_EQ(error(ept), "");
    EXPECT_EQ(q("SELECT SUM(CantidadKU) FROM Existencias WHERE IdPresentacion=304"), "99999999999.9999");
}

// A figure the stand-in keeps to four decimals is rounded as written, also at the top of the range: SQLite's
// ROUND works on the binary value and would turn .99985 into .9998 and 47367360030.44675 into .4467.
TEST_F(OrdenesStandIn, StoredFiguresAreRoundedAsWrittenUpToTheTopOfTheRange)
{
    srv->query("UPDATE OrdenCostos SET Costo=0.5 WHERE IdTabla=311");
    const std::pair<const char*, const char*> casos[] = {
        {"99999999999.9999", "99999999999.9999"},  {"99999999999.99985", "99999999999.9999"},
        {"47367360030.44675", "47367360030.4468"}, {"-0", "0"},
        {"0.00005", "0.0001"},                     {"12345678901.23444", "12345678901.2344"},
    };
    for (const auto& [enviado, guardado] : casos) {
        ASSERT_EQ(error(QString("Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=311, @Cantidad=%1").arg(enviado)), "")
            << enviado;
        EXPECT_EQ(q("SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=311"), guardado) << enviado;
    }
}

// Get 17/18: a line's waste cost is the product of the waste and the cost per kilo it shows (both to four
// decimals), so a waste of 5.00004 at 8 shows 5.0000 and costs 40.0000, not 40.0003.
TEST_F(OrdenesStandIn, WasteCostIsTheProductOfTheFiguresShown)
{
    for (const char* clase : {"MP", "ME"}) {
        SCOPED_TRACE(clase);
        const QString linea = q(QString("SELECT MIN(e.IdOrdenMaterial) FROM Entregas e JOIN OrdenMateriales m ON m.IdTabla="
                                        "e.IdOrdenMaterial WHERE e.IdOrdenProduccion=1006 AND e.Estado='E' AND m.Clase='%1'")
                                    .arg(clase));
        ASSERT_FALSE(linea.isEmpty());
        const QString get = QString("Exec zubGetOrdenProduccion @Opcion='%1', @IdOrdenProduccion=1006")
                                .arg(QLatin1String(clase) == "MP" ? "17" : "18");
        // Delivered = used + 5.00004 at 8 a KU: one delivery takes the difference.
        srv->query("UPDATE Entregas SET CostoKU=8 WHERE IdOrdenMaterial=? AND Estado='E'", {linea});
        const db::Answer a = exec(get);
        int r = 0;
        while (r < a.rowCount() && a.value(r, "IdTabla").str() != linea)
            ++r;
        ASSERT_LT(r, a.rowCount());
        const double falta = a.value(r, "CantidadProd").toDouble() + a.value(r, "CantidadDev").toDouble() + 5.00004 -
                             a.value(r, "CantidadDes").toDouble();
        srv->query("UPDATE Entregas SET CantidadKU=CantidadKU+? WHERE IdTabla=(SELECT MIN(IdTabla) FROM Entregas WHERE"
                   " IdOrdenMaterial=? AND Estado='E')",
                   {falta, linea});
        const db::Answer b = exec(get);
        EXPECT_EQ(b.value(r, "Merma").str(), "5");
        EXPECT_EQ(b.value(r, "CostoK").str(), "8");
        EXPECT_EQ(b.value(r, "CostoMerma").str(), "40");
    }
}
