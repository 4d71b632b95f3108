#include "support/ServidorDirecto.h"

using db::Value;

namespace {

// Order document feeds, stock in plant and supply requests of the stand-in, called directly.
class OrdenesReportesStandIn : public ServidorDirecto {
protected:
};

} // namespace

TEST_F(OrdenesReportesStandIn, SupplyRequestAttachesOnlyConfirmedOrdersInNoRequest)
{
    const db::Answer nueva = exec("Exec zubSetProduccionSurtido @Opcion='01', @IdUsuario='planif', @Notas=''");
    EXPECT_EQ(nueva.value(0, "Error").str(), "");
    EXPECT_EQ(nueva.value(0, "IdSurtido").toInt(), 3);
    const struct {
        const char* llamada;
        const char* error;
    } casos[] = {
        {"@IdSurtido=3, @IdOrdenProduccion=1003", ""},
        {"@IdSurtido=3, @IdOrdenProduccion=1004", ""},
        {"@IdSurtido=3, @IdOrdenProduccion=1003", "La orden 1003 ya esta en la solicitud 3"},
        {"@IdSurtido=3, @IdOrdenProduccion=1002", "La orden 1002 ya esta en la solicitud 1"},
        {"@IdSurtido=3, @IdOrdenProduccion=1001", "Solo se surten ordenes confirmadas; la orden 1001 esta Pendiente"},
        {"@IdSurtido=3, @IdOrdenProduccion=1008", "Solo se surten ordenes confirmadas; la orden 1008 esta Cerrada"},
        {"@IdSurtido=3, @IdOrdenProduccion=999", "La orden 999 no existe"},
        {"@IdSurtido=9, @IdOrdenProduccion=1001", "La solicitud de surtido 9 no existe"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(exec(QStringLiteral("Exec zubSetProduccionSurtido @Opcion='02', %1").arg(c.llamada)).value(0, "Error").str(),
                  QString::fromUtf8(c.error))
            << c.llamada;

    EXPECT_TRUE(exec("Exec zubGetOrdenProduccion @Opcion='34'").isEmpty()) << "1003 is taken now";
    const db::Answer lista = exec("Exec zubGetProduccionSurtido @Opcion='01'");
    ASSERT_EQ(lista.rowCount(), 3);
    EXPECT_EQ(lista.value(0, "IdSurtido").toInt(), 3);
    EXPECT_EQ(lista.value(2, "Observaciones").str(), "SURTIR ANTES DEL LUNES");
    const db::Answer ordenes = exec("Exec zubGetProduccionSurtido @Opcion='02', @IdSurtido=3");
    ASSERT_EQ(ordenes.rowCount(), 2);
    EXPECT_EQ(ordenes.value(1, "Estado").str(), "E");
    EXPECT_EQ(ordenes.value(1, "EstadoE").str(), "Material Entregado");
    // 1003 (300 x 1 kg + 400 x 0.5 kg of sugar) and 1004 (100 kg): 600 kg of sugar.
    const db::Answer mp = exec("Exec zubGetProduccionSurtido @Opcion='03', @IdSurtido=3");
    ASSERT_EQ(mp.rowCount(), 1);
    EXPECT_EQ(mp.value(0, "IdArticulo").str(), "MP-001");
    EXPECT_DOUBLE_EQ(mp.value(0, "Cantidad").toDouble(), 600);
}

TEST_F(OrdenesReportesStandIn, DetailYieldsAreFractionsAndZeroWithoutKilos)
{
    srv->query("UPDATE OrdenPresentaciones SET CantidadProducida=290, KilosProducidos=290 WHERE IdOrdenProduccion=1003"
               " AND IdPresentacion=304");
    srv->query("UPDATE OrdenPresentaciones SET Cantidad=0, Kilos=0 WHERE IdOrdenProduccion=1003 AND IdPresentacion=305");
    const db::Answer d = exec("Exec zubRepProduccionOrdenI @OPCION='02', @IdOrdenProduccion=1003");
    ASSERT_EQ(d.rowCount(), 2);
    EXPECT_NEAR(d.value(0, "RendimientoKilos").toDouble(), 290.0 / 300, 1e-9);
    EXPECT_EQ(d.value(1, "RendimientoKilos").toDouble(), 0) << "no kilos ordered";
    EXPECT_EQ(d.value(1, "CantidadProducida").toDouble(), 0) << "nothing recorded reads 0";
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(d.value(r, "sKilos").toDouble(), 300);
        EXPECT_EQ(d.value(r, "sKilosP").toDouble(), 290);
    }
    EXPECT_TRUE(exec("Exec zubRepProduccionOrdenI @Opcion='01', @IdOrdenProduccion=999").isEmpty());
}

TEST_F(OrdenesReportesStandIn, MaterialSheetRowsPerAssignmentAndStockInPlant)
{
    // 1003 (V20: sugar alone) has one pending sack of sugar.
    const db::Answer mp = exec("Exec zubRepProduccionOrdenI @OPCION='03', @IdOrdenProduccion=1003");
    ASSERT_EQ(mp.rowCount(), 1);
    EXPECT_EQ(mp.value(0, "Lote").str(), "L-AZ-2410");
    EXPECT_EQ(mp.value(0, "CantK").toDouble(), 50) << "pending assignments print too";
    EXPECT_EQ(mp.value(0, "CantidadDes").toDouble(), 0) << "but only deliveries count as dispatched";
    EXPECT_EQ(mp.value(0, "Porcentaje").toDouble(), 1);
    // An ME line without assignment: one row without lot.
    const db::Answer me = exec("Exec zubRepProduccionOrdenI @OPCION='04', @IdOrdenProduccion=1003");
    ASSERT_GE(me.rowCount(), 1);
    EXPECT_TRUE(me.value(0, "Lote").isNull());
    EXPECT_EQ(me.value(0, "CantK").toDouble(), 0);

    // Stock in plant: what 1004 received (the started orders' deliveries set aside); a filter on the
    // presentation's name.
    servidor().query("DELETE FROM Entregas WHERE IdOrdenProduccion NOT IN (1003, 1004)");
    const db::Answer todo = exec("Exec zubGetProduccionExistencia @Opcion='01', @Consulta='%%'");
    EXPECT_EQ(todo.rowCount(), 2);
    const db::Answer bolsa = exec("Exec zubGetProduccionExistencia @Opcion='02', @Consulta='%unidad%'");
    ASSERT_EQ(bolsa.rowCount(), 1);
    EXPECT_EQ(bolsa.value(0, "IdOrdenProduccion").toInt(), 1004);
    EXPECT_DOUBLE_EQ(bolsa.value(0, "Costo").toDouble(), 80);
}
