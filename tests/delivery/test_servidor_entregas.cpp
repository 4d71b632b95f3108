#include "QxTest.h"

// The stand-in's delivery rules, statement by statement.
class ServidorEntregasTest : public QxTest {
protected:
    // The text is parsed into a server call by standin::parsearExec, so a test writes the
    // statement just as the program would send it.
    db::Answer exec(const QString& texto) { return servidor().call(standin::parsearExec(texto)); }
    QString error(const QString& texto) { return exec(texto).value(0, "Error").str(); }
    // Returns the first cell of the first row as text, which is how the tests compare counts and
    // single values.
    QString uno(const QString& sql) { return servidor().query(sql).value(0, 0).str(); }
    // Finds the IdTabla of the order's material line for an article and returns it as text,
    // because the tests splice it into Exec strings.
    QString linea(int orden, const char* articulo)
    {
        return servidor()
            .query("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=? AND IdArticulo=?", {orden, articulo})
            .value(0, 0)
            .str();
    }
    // The quantity is passed as text so that "0" and "-2" reach the server unchanged. The defaults
    // make a raw-material assignment to order 1002.
    QString asignar(const QString& linea, int presentacion, int lote, const char* bodega, const char* cantidad,
                    int orden = 1002, const char* opcion = "09", const char* tipo = "S1MP")
    {
        // Each arg call fills the lowest placeholders still open. The first call fills %1 and %2,
        // the next three calls fill %3, %4 and %5, and the last call fills %6 with the quantity,
        // %7 with the warehouse and %8 with the line.
        return error(QStringLiteral("Exec zubSetOrdenProduccion @Opcion='%1',@Tipo='%2',@IdOrdenProduccion=%3,"
                                    "@IdPresentacion=%4,@IdLote=%5,@Cantidad=%6,@IdUsuario='bodega',@IdBodega='%7',"
                                    "@IdTabla=%8,@IdDua=0,@LineaDua=0")
                         .arg(opcion, tipo)
                         .arg(orden)
                         .arg(presentacion)
                         .arg(lote)
                         .arg(cantidad, bodega, linea));
    }
};

// Each case breaks one rule of an assignment that would otherwise be accepted, and the expected
// text is the exact refusal.
TEST_F(ServidorEntregasTest, AssignmentRefusals)
{
    const QString azucar = linea(1002, "MP-001"), acido = linea(1002, "MP-002");
    servidor().query("UPDATE Bodegas SET Estado='I' WHERE IdBodega='B06'");
    struct Caso {
        QString linea;
        int presentacion, lote;
        const char* bodega;
        const char* cantidad;
        int orden;
        QString error;
    } casos[] = {
        {azucar, 101, 802, "B01", "1", 1002, "El lote L-AZ-2312 esta vencido"},
        {azucar, 102, 803, "B01", "1", 1002, "La presentacion 102 no corresponde al articulo de la linea"},
        {azucar, 101, 801, "B02", "1", 1002, "La bodega B02 no esta habilitada para materia prima"},
        {azucar, 101, 801, "B01", "0", 1002, "La cantidad debe ser mayor a cero"},
        {azucar, 101, 801, "B01", "-2", 1002, "La cantidad debe ser mayor a cero"},
        {acido, 102, 803, "B01", "11", 1002, "Existencia insuficiente: disponible 250.0000"},
        {azucar, 101, 801, "B01", "1", 1003, QStringLiteral("La linea %1 no pertenece a la orden 1003").arg(azucar)},
        {azucar, 101, 801, "B01", "1", 1005, "Solo se entrega material a ordenes confirmadas; la orden 1005 esta En Proceso"},
    };
    // The expected message is streamed with each check, so a failure names its case.
    for (const Caso& c : casos)
        EXPECT_EQ(asignar(c.linea, c.presentacion, c.lote, c.bodega, c.cantidad, c.orden), c.error) << c.error.toStdString();
    // None of the refused assignments left a delivery row behind.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Entregas WHERE IdOrdenProduccion=1002"), "0");

    // Packing stock is listed whatever its lot's expiry, and what is listed can be assigned.
    servidor().query("UPDATE Lotes SET Fecha_Vencimiento='2024-01-01' WHERE IdLote=0");
    const QString bolsa = linea(1002, "ME-001");
    // Option 15 lists the stock available to the line; lot 0 still appears although its expiry
    // date is now in the past.
    EXPECT_EQ(exec("Exec zubGetOrdenProduccion @Opcion='15', @IdTabla=" + bolsa).value(0, "IdLote").str(), "0");
    EXPECT_EQ(asignar(bolsa, 201, 0, "B02", "1", 1002, "10", "S1ME"), "");
}

// Checks that assignment stops once the line is covered, that pending rows reserve stock, and that
// only pending rows can change.
TEST_F(ServidorEntregasTest, CoverageReservationAndChangesOfPendingRowsOnly)
{
    const QString acido = linea(1002, "MP-002"); // 30.303 KU required, sacks of 25
    // 30.303 KU are needed and a sack holds 25. The first sack covers only 25, so a second is
    // allowed, bringing the line to 50; a third is then refused.
    EXPECT_EQ(asignar(acido, 102, 803, "B01", "1"), "");
    EXPECT_EQ(asignar(acido, 102, 803, "B01", "1"), "") << "the last sack may overshoot";
    EXPECT_EQ(asignar(acido, 102, 803, "B01", "1"), "La linea ya tiene asignada la cantidad requerida");
    // The two pending sacks reserve 50 of the 250 KU.
    const db::Answer stock = exec("Exec zubGetOrdenProduccion @Opcion='31', @IdTabla=" + acido);
    // Only lot 803's row is checked: its 250 KU less the two pending sacks of 25 leaves 200.
    for (int i = 0; i < stock.rowCount(); ++i)
        if (stock.value(i, "IdLote").toInt() == 803) {
            EXPECT_EQ(stock.value(i, "ExistenciaKU").toDouble(), 200);
        }
    // The highest IdTabla is the row just added.
    const QString fila = uno("SELECT MAX(IdTabla) FROM Entregas WHERE IdOrdenProduccion=1002");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='AD', @IdTabla=" + fila + ", @nCantidad=1"),
              "La linea " + fila + " no existe") << "a normal row is not one of mode AD";
    // Half a sack of 25 becomes 12.5 KU, as the next check reads back.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='', @IdTabla=" + fila + ", @nCantidad=0.5"), "");
    EXPECT_EQ(uno("SELECT CantidadKU FROM Entregas WHERE IdTabla=" + fila), "12.5");
    // Delivered rows can no longer change.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='14', @Tipo='', @IdTabla=2001"),
              "La entrega ya fue generada, no se puede modificar");
}

TEST_F(ServidorEntregasTest, FullDeliveryMovesEveryLineAndTheOrderBecomesDelivered)
{
    // 1016: bicarbonate 100 KU (sacks of 25) and 100 bags.
    const QString bicarbonato = linea(1016, "MP-005"), bolsa = linea(1016, "ME-001");
    // Option 11 on an order with nothing pending is refused.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='11', @IdOrdenProduccion=1016, @IdUsuario='bodega'"),
              "No hay material asignado pendiente de entregar");
    // Four sacks of 25 make the 100 KU required.
    EXPECT_EQ(asignar(bicarbonato, 107, 807, "B01", "4", 1016), "");
    EXPECT_EQ(asignar(bolsa, 201, 0, "B02", "100", 1016, "10", "S1ME"), "");
    EXPECT_EQ(error("Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1016, @IdUsuario='bodega'"), "");
    // Lot 807 in B01 shows 400 after 100 KU were taken.
    EXPECT_EQ(uno("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=107 AND IdLote=807 AND IdBodega='B01'"), "400");
    EXPECT_EQ(uno("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=201 AND IdLote=0 AND IdBodega='B02'"), "4900");
    // There are two movements, one for each assigned row.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos WHERE IdOrdenProduccion=1016"), "2");
    EXPECT_EQ(uno("SELECT CostoKU FROM Entregas WHERE IdOrdenProduccion=1016 AND Tipo='S1MP'"), "12");
    // Option 16 closes the order, which then reads state E.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='16', @IdOrdenProduccion=1016"), "");
    EXPECT_EQ(uno("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1016"), "E");
    // Once delivered, the order takes no further assignment.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='15', @Tipo='S1MP', @IdOrdenProduccion=1016"),
              "Solo se entrega material a ordenes confirmadas; la orden 1016 esta Material Entregado");
}

// Checks that a failed generation changes neither stock nor rows.
TEST_F(ServidorEntregasTest, GenerationIsAllOrNothing)
{
    // Two sacks of acid from a lot that has since lost stock: the first row fits, the second does not.
    const QString acido = linea(1002, "MP-002");
    EXPECT_EQ(asignar(acido, 102, 803, "B01", "1"), "");
    EXPECT_EQ(asignar(acido, 102, 803, "B01", "1"), "");
    // With 40 KU left, the first 25 fit but the second 25 would go past the stock.
    servidor().query("UPDATE Existencias SET CantidadKU=40 WHERE IdPresentacion=102 AND IdLote=803");
    EXPECT_EQ(error("Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1002, @IdUsuario='bodega'"),
              "Existencia insuficiente de MP-002 lote L-AC-2501 en bodega B01");
    // The stock, the two pending rows and the absence of movements all show the refused generation
    // changed nothing.
    EXPECT_EQ(uno("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=102 AND IdLote=803"), "40");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Entregas WHERE IdOrdenProduccion=1002 AND Estado='P'"), "2");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Movimientos WHERE IdOrdenProduccion=1002"), "0");
}

// Presentation 101 taken from B01 is refused while remnant warehouse B04 holds some; taken from
// B04 itself, or for presentation 103, it passes.
TEST_F(ServidorEntregasTest, RemnantCheck)
{
    EXPECT_EQ(error("Exec zubGetProduccionSaldos @IdPresentacion=101,@Cantidad=1,@IdBodega='B01'"),
              "Hay existencia en bodega de saldos B04");
    EXPECT_EQ(error("Exec zubGetProduccionSaldos @IdPresentacion=101,@Cantidad=1,@IdBodega='B04'"), "");
    EXPECT_EQ(error("Exec zubGetProduccionSaldos @IdPresentacion=103,@Cantidad=1,@IdBodega='B01'"), "");
}
