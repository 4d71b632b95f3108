#include "QxTest.h"
#include "server/StandIn.h"

// The stand-in's plan supply and monitor rules, statement by statement.
class ServidorSurtidoTest : public QxTest {
protected:
    db::Answer exec(const QString& texto) { return servidor().call(standin::parsearExec(texto)); }
    QString error(const QString& texto) { return exec(texto).value(0, "Error").str(); }

    // The plan's assignments as "order article warehouse presentations", in id order.
    QStringList asignaciones()
    {
        const db::Answer r = servidor().query(
            "SELECT e.IdOrdenProduccion, m.IdArticulo, e.IdBodega, e.Cantidad FROM Entregas e"
            " JOIN OrdenMateriales m ON m.IdTabla=e.IdOrdenMaterial WHERE e.IdOrdenProduccion IN (1015,1016)"
            " AND e.Estado='P' ORDER BY e.IdTabla");
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringLiteral("%1 %2 %3 %4").arg(r.value(i, 0).str(), r.value(i, 1).str(), r.value(i, 2).str(),
                                                     r.value(i, 3).str());
        return out;
    }
};

TEST_F(ServidorSurtidoTest, AutoSupplyFollowsTheListedWarehousesTheUserMayUse)
{
    const struct {
        const char* usuario;
        const char* bodegas;
        QStringList filas;
    } casos[] = {
        // The remnant warehouse first: one whole sack of its 75 KU, the rest from B01's lot that expires first.
        {"admin", "B04,B01,B02",
         {"1015 MP-001 B04 1", "1015 MP-001 B01 3", "1015 ME-001 B02 100", "1015 ME-002 B02 200", "1016 MP-005 B01 4",
          "1016 ME-001 B02 100"}},
        // B04 is not one of planif's warehouses and B02 is not listed: packing stays unsupplied.
        {"planif", "B04,B01", {"1015 MP-001 B01 4", "1016 MP-005 B01 4"}},
        {"admin", "B03", {}},
        {"admin", "", {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(k.usuario, k.bodegas).toStdString());
        servidor().query("DELETE FROM Entregas WHERE IdOrdenProduccion IN (1015,1016)");
        EXPECT_EQ(error(QStringLiteral("Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='%1',"
                                       " @Bodegas='%2'")
                            .arg(k.usuario, k.bodegas)),
                  "");
        EXPECT_EQ(asignaciones(), k.filas);
    }

    // A short that is not a whole number of sacks takes one sack more; what is already assigned counts.
    servidor().query("DELETE FROM Entregas WHERE IdOrdenProduccion IN (1015,1016)");
    servidor().query("UPDATE OrdenMateriales SET CantidadReq=120 WHERE IdOrdenProduccion=1015 AND IdArticulo='MP-001'");
    exec("Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='admin', @Bodegas='B01'");
    exec("Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='admin', @Bodegas='B01'");
    EXPECT_EQ(asignaciones(), (QStringList{"1015 MP-001 B01 3", "1016 MP-005 B01 4"}));
    const db::Answer s = exec("Exec zubGetProduccionMasterPlan @Opcion='08', @IdMasterPlan=2");
    ASSERT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.value(0, "MP").toDouble(), 1.0) << "covered, not above 1";
    EXPECT_EQ(s.value(0, "ME").toDouble(), 0.0);
    EXPECT_EQ(s.value(0, "Tipo").str(), "Fraccionamiento");
}

// Each order's share of a class is the mean over its lines of what its normal delivery covers, capped at 1;
// a line that needs nothing and a class without lines count as covered, additional deliveries do not count.
TEST_F(ServidorSurtidoTest, SupplyStatusSharesAreTakenOrderByOrder)
{
    const char* entrega = "INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                          " Cantidad, CantidadKU, Estado) VALUES (?, ?, ?, 101, 801, 'B01', 1, ?, 'P')";
    // 1015: MP-001 (66) 200 required, ME-001 (67) and ME-002 (68); 1016: MP-005 (69) 100, ME-001 (70).
    servidor().query(entrega, {1015, 66, "S1MP", 300});
    servidor().query(entrega, {1015, 68, "S1ME", 50});
    servidor().query(entrega, {1015, 68, "SAME", 150});
    servidor().query(entrega, {1016, 69, "S1MP", 25});
    servidor().query("UPDATE OrdenMateriales SET CantidadReq=0 WHERE IdTabla=67");
    servidor().query("DELETE FROM OrdenMateriales WHERE IdTabla=70");
    const db::Answer s = exec("Exec zubGetProduccionMasterPlan @Opcion='08', @IdMasterPlan=2");
    const struct {
        int orden;
        double mp, me;
    } filas[] = {{1015, 1.0, 0.625}, {1016, 0.25, 1.0}};
    ASSERT_EQ(s.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.value(i, "IdOrdenProduccion").toInt(), filas[i].orden);
        EXPECT_EQ(s.value(i, "MP").toDouble(), filas[i].mp) << filas[i].orden;
        EXPECT_EQ(s.value(i, "ME").toDouble(), filas[i].me) << filas[i].orden;
    }
}

TEST_F(ServidorSurtidoTest, PinAssignmentRefusalsAndEffect)
{
    servidor().query("UPDATE Operarios SET Pin='1111' WHERE Operario='ANA RUIZ'");
    const struct {
        const char* pin;
        int orden;
        const char* error;
    } casos[] = {
        {"1111", 1015, "PIN no valido"},  // only an inactive operator holds it
        {"0000", 1015, "PIN no valido"},
        {"5678", 1004, "La orden 1004 ya no esta disponible"},  // has a responsible operator
        {"5678", 1001, "La orden 1001 ya no esta disponible"},  // pending
        {"5678", 4242, "La orden 4242 ya no esta disponible"},
        {"5678", 1015, ""},
        {"1234", 1015, "La orden 1015 ya no esta disponible"},  // taken by the call before
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(k.pin)).arg(k.orden).toStdString());
        EXPECT_EQ(error(QStringLiteral("Exec zubSetOrdenProduccion @Opcion='32', @IdOrdenProduccion=%1, @Pin='%2'")
                            .arg(k.orden)
                            .arg(QLatin1String(k.pin))),
                  k.error);
    }
    EXPECT_EQ(servidor()
                  .query("SELECT o.Operario FROM OrdenOperarios x JOIN Operarios o ON o.IdOperario=x.IdOperario"
                         " WHERE x.IdOrdenProduccion=1015 AND x.Participacion='R'")
                  .value(0, 0)
                  .str(),
              "PEDRO LOPEZ");
    const db::Answer m = exec("Exec zubGetOrdenProduccion @Opcion='35', @IdArea=1");
    QStringList ordenes;
    for (int i = 0; i < m.rowCount(); ++i)
        ordenes << m.value(i, "IdOrdenProduccion").str();
    EXPECT_EQ(ordenes, (QStringList{"1003", "1016"}));
}
