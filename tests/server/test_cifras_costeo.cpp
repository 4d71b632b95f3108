#include "support/ServidorDirecto.h"

using db::Value;

namespace {

const QString kFuera = QStringLiteral(" esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).");

// The figures an order's costing derives from its lines, kept in range by the writes to those lines, and the
// writes of a finished order. Seed: MANO DE OBRA DIRECTA costs 25 a unit, ENERGIA ELECTRICA 1.5; 1006 (in
// process, 304 x 200, its material delivered at 1760) has MANO DE OBRA DIRECTA 8 (line 310), ENERGIA 40 (311) and
// two operators at 8 hours.
class CifrasCosteo : public ServidorDirecto {
protected:
    QString q(const QString& sql, const QVector<Value>& args = {}) { return srv->query(sql, args).value(0, 0).str(); }
    QString cifras1006()
    {
        return q("SELECT (SELECT group_concat(CantidadFinal, ' ') FROM OrdenCostos WHERE IdOrdenProduccion=1006) || '|' ||"
                 " (SELECT group_concat(HorasValidas, ' ') FROM OrdenOperarios WHERE IdOrdenProduccion=1006) || '|' ||"
                 " (SELECT group_concat(HorasCP || '/' || HorasMO, ' ') FROM OrdenPresentaciones WHERE IdOrdenProduccion=1006)");
    }
    QString operario(int orden, const char* nombre)
    {
        return q("SELECT oo.IdTabla FROM OrdenOperarios oo JOIN Operarios o ON o.IdOperario=oo.IdOperario"
                 " WHERE oo.IdOrdenProduccion=? AND o.Operario=?",
                 {orden, QString::fromLatin1(nombre)});
    }
};

} // namespace

// A cost line of a pending order that takes the order's expenses past the range is refused, though its own cost
// is within it; nothing is stored. Without the other line the same one is kept at the top.
TEST_F(CifrasCosteo, ACostLineThatTakesTheOrdersTotalPastTheRangeIsRefusedAtEntry)
{
    const QString energia = "Exec zubSetOrdenProduccion @Opcion='05', @IdOrdenProduccion=1001, @IdCostoProduccion=2, @Cantidad=%1";
    const QString lineas = "SELECT group_concat(IdCostoProduccion || ':' || Cantidad, ' ') FROM OrdenCostos WHERE IdOrdenProduccion=1001";
    const QString antes = q(lineas);
    EXPECT_EQ(error(energia.arg("66666666666.6666")), "Costo MO (orden 1001): El valor \"100000000199.9999\"" + kFuera);
    EXPECT_EQ(q(lineas), antes);

    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='05', @IdOrdenProduccion=1001, @IdCostoProduccion=1, @Cantidad=0"), "");
    EXPECT_EQ(error(energia.arg("66666666666.6666")), "");
    // Now MANO DE OBRA DIRECTA is the line that takes it past.
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='05', @IdOrdenProduccion=1001, @IdCostoProduccion=1, @Cantidad=8"),
              "Costo MO (orden 1001): El valor \"100000000199.9999\"" + kFuera);
    EXPECT_EQ(q("SELECT Cantidad FROM OrdenCostos WHERE IdOrdenProduccion=1001 AND IdCostoProduccion=1"), "0");
}

// Each write of the finishing window refuses a quantity that takes a figure of the costing past the range: the
// order's expenses and labour, a presentation's share of them, its "Costo Total" with the material delivered.
// A write that brings a figure already past the range down is taken, also when it stays past it.
TEST_F(CifrasCosteo, FinishingWritesKeepTheCostingsFiguresInTheRangeAndMayBringThemDown)
{
    const QString juan = operario(1006, "JUAN PEREZ");
    const QString linea = q("SELECT IdTabla FROM OrdenPresentaciones WHERE IdOrdenProduccion=1006");
    const QString set20 = "Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=310, @Cantidad=%1";
    const QString set23 = "Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=" + juan + ", @Cantidad=%1";
    const QString cierre04 = "Exec zubSetOrdenProduccionCierre @Opcion='04', @IdTabla=" + linea + ", @HorasCP=%1";
    const QString cierre05 = "Exec zubSetOrdenProduccionCierre @Opcion='05', @IdTabla=" + linea + ", @HorasMO=%1";
    const struct {
        const char* pasada; // 310's final quantity stored before the writes checked it; "" = the seed's 8
        QString llamada;
        QString error;
    } casos[] = {
        // The order's total 99,999,999,997.50 is within the range; 304's "Costo Total" with its material is not.
        {"", set20.arg("3999999981.50"), "Costo Total (presentacion 304): El valor \"100000001757.5\"" + kFuera},
        {"", set20.arg("3999999900"), ""},
        // 1e11 of expenses stored before: lower still past is taken, higher is not.
        {"4000000000", set20.arg("3999999999"), ""},
        {"4000000000", set20.arg("4000000001"), "Costo total de MANO DE OBRA DIRECTA: El valor \"100000000025\"" + kFuera},
        {"4000000000", set23.arg("7"), ""},
        {"4000000000", set23.arg("9"), "Costo MO (orden 1006): El valor \"100000000485\"" + kFuera},
        // One presentation: its share stays the whole, so the hours change nothing that is past the range.
        {"4000000000", cierre04.arg("5"), ""},
        {"4000000000", cierre05.arg("5"), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llamada.toStdString());
        srv->query("UPDATE OrdenCostos SET CantidadFinal=? WHERE IdTabla=310", {Value(QString::fromLatin1(*c.pasada ? c.pasada : "8"))});
        srv->query("UPDATE OrdenOperarios SET HorasValidas=8 WHERE IdOrdenProduccion=1006");
        srv->query("UPDATE OrdenPresentaciones SET HorasCP=0, HorasMO=0 WHERE IdOrdenProduccion=1006");
        const QString antes = cifras1006();
        EXPECT_EQ(error(c.llamada), c.error);
        if (c.error.isEmpty())
            EXPECT_NE(cifras1006(), antes);
        else
            EXPECT_EQ(cifras1006(), antes);
    }
}

// With two presentations, production hours that move the whole of the expenses onto the one holding the material
// take its "Costo Total" past the range though the order's total is within it.
TEST_F(CifrasCosteo, HoursThatMoveTheExpensesOntoOnePresentationAreChecked)
{
    srv->query("INSERT INTO OrdenPresentaciones (IdOrdenProduccion, IdPresentacion, Cantidad, Kilos) VALUES (1006, 305, 10, 10)");
    srv->query("UPDATE OrdenOperarios SET HorasValidas=0 WHERE IdOrdenProduccion=1006");
    srv->query("UPDATE OrdenPresentaciones SET HorasCP=0, HorasMO=0 WHERE IdOrdenProduccion=1006");
    srv->query("UPDATE OrdenCostos SET CantidadFinal=0 WHERE IdTabla=311");
    // 3999999960 x 25 = 99,999,999,000, shared 200:10 by kilos while no hours are recorded.
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=310, @Cantidad=3999999960"), "");
    const QString l304 = q("SELECT IdTabla FROM OrdenPresentaciones WHERE IdOrdenProduccion=1006 AND IdPresentacion=304");
    const QString l305 = q("SELECT IdTabla FROM OrdenPresentaciones WHERE IdOrdenProduccion=1006 AND IdPresentacion=305");
    const QString antes = cifras1006();
    const QString e = error("Exec zubSetOrdenProduccionCierre @Opcion='04', @IdTabla=" + l304 + ", @HorasCP=1");
    EXPECT_TRUE(e.startsWith("Costo Total (presentacion 304): El valor \"")) << e.toStdString();
    EXPECT_EQ(cifras1006(), antes);
    // Onto the one without material it fits.
    EXPECT_EQ(error("Exec zubSetOrdenProduccionCierre @Opcion='04', @IdTabla=" + l305 + ", @HorasCP=1"), "");
}

// Finishing is refused, and nothing of it kept, when the costing would be refused for a figure the order's own
// quantities put past the range; a figure that comes from a catalog does not stop it.
TEST_F(CifrasCosteo, FinishingIsRefusedWhenItsOwnQuantitiesWouldMakeTheCostingFail)
{
    const QString fin = "Exec zubSetOrdenProduccion @Opcion='27', @IdOrdenProduccion=1006, @IdUsuario='admin', "
                        "@Fecha='05-mar-2025 10:00', @TieneMermas=0";
    const QString cabecera = "SELECT Estado || ' ' || IFNULL(FechaFinaliza,'-') FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1006";
    // Stored before the writes checked it.
    srv->query("UPDATE OrdenCostos SET CantidadFinal=4000000000 WHERE IdTabla=310");
    EXPECT_EQ(error(fin), "Costo MO (presentacion 304): El valor \"100000000460\"" + kFuera);
    EXPECT_EQ(q(cabecera), "I -");
    // Brought down through the window's own write, it finishes.
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=310, @Cantidad=8"), "");
    srv->query("UPDATE CostosStandard SET CostoS=1000000000 WHERE IdPresentacion=304");
    EXPECT_EQ(error(fin), "") << "a standard cost is no quantity of the order";
    EXPECT_EQ(q(cabecera), "F 2025-03-05 10:00:00");
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1006"),
              "Costo STD (presentacion 304): El valor \"200000000000\"" + kFuera +
                  " Corrija el costo estandar de la presentacion 304 (1000000000).");
}

// A costing refused for a figure that comes from a catalog names what to change there: the cost an hour of the
// operators' cost item, or the presentation's standard cost.
TEST_F(CifrasCosteo, ACostingRefusedByACatalogNamesWhatToChange)
{
    // 1005 finished with JUAN PEREZ at 8 hours; then MANO DE OBRA DIRECTA's cost goes up.
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=" + operario(1005, "JUAN PEREZ") + ", @Cantidad=8"), "");
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='27', @IdOrdenProduccion=1005, @IdUsuario='admin', "
                    "@Fecha='05-mar-2025 10:00', @TieneMermas=1"),
              "");
    srv->query("UPDATE ProduccionCostos SET Costo=99999999999 WHERE IdCostoProduccion=1");
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1005"),
              "Costo MO (presentacion 301): El valor \"800000000252\"" + kFuera +
                  " Corrija el costo de MANO DE OBRA DIRECTA (99999999999) en los costos de produccion.");
    EXPECT_EQ(q("SELECT IFNULL(FechaCosteo,'-') FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1005"), "-");

    // 1007's produced quantity taken at a standard cost of 0.5, which then goes up to 9.25.
    srv->query("UPDATE CostosStandard SET CostoS=0.5 WHERE IdPresentacion=304");
    ASSERT_EQ(error("Exec zubSetOrdenProduccionCierre @Opcion='01',@IdTabla=108,@CantidadP=99999999999.99,"
                    "@CantidadPK=99999999999.99,@KilosP=0,@IdBodega='B03'"),
              "");
    srv->query("UPDATE CostosStandard SET CostoS=9.25 WHERE IdPresentacion=304");
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007"),
              "Costo STD (presentacion 304): El valor \"924999999999.9076\"" + kFuera +
                  " Corrija el costo estandar de la presentacion 304 (9.25).");
}

// Two copies of the program on one database: the one whose finishing window stayed open after the other finished
// and costed the order can change none of the figures the costing read.
TEST_F(CifrasCosteo, AStaleFinishingWindowCannotChangeAFinishedOrder)
{
    standin::Servidor otro(dbPath());
    const auto errorOtro = [&](const QString& t) { return otro.call(standin::parsearExec(t)).value(0, "Error").str(); };
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1004, @IdUsuario='admin', "
                    "@Fecha='05-mar-2025 09:00'"),
              "");
    const QString juan = operario(1004, "JUAN PEREZ");
    const QString costo = q("SELECT MIN(IdTabla) FROM OrdenCostos WHERE IdOrdenProduccion=1004");
    const QString linea = q("SELECT IdTabla FROM OrdenPresentaciones WHERE IdOrdenProduccion=1004");
    // The other copy's window still takes writes while the order is in process.
    ASSERT_EQ(errorOtro("Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=" + juan + ", @Cantidad=7"), "");
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=" + juan + ", @Cantidad=8"), "");
    ASSERT_EQ(error("Exec zubSetOrdenProduccion @Opcion='27', @IdOrdenProduccion=1004, @IdUsuario='admin', "
                    "@Fecha='05-mar-2025 10:00', @TieneMermas=0"),
              "");
    ASSERT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1004"), "");

    const QString cifras = "SELECT (SELECT group_concat(CantidadFinal, ' ') FROM OrdenCostos WHERE IdOrdenProduccion=1004) || '|' ||"
                           " (SELECT group_concat(HorasValidas, ' ') FROM OrdenOperarios WHERE IdOrdenProduccion=1004) || '|' ||"
                           " (SELECT group_concat(HorasCP || '/' || HorasMO, ' ') FROM OrdenPresentaciones WHERE"
                           " IdOrdenProduccion=1004)";
    const QString escrituras[] = {
        "Exec zubSetOrdenProduccion @Opcion='20', @IdTabla=" + costo + ", @Cantidad=100",
        "Exec zubSetOrdenProduccion @Opcion='23', @IdTabla=" + juan + ", @Cantidad=100",
        "Exec zubSetOrdenProduccionCierre @Opcion='04', @IdTabla=" + linea + ", @HorasCP=100",
        "Exec zubSetOrdenProduccionCierre @Opcion='05', @IdTabla=" + linea + ", @HorasMO=100",
        "Exec zubSetOrdenProduccionLote @Opcion='02', @IdOrdenProduccion=1004, @fProduccion='2025-03-01',"
        " @fVencimiento='2026-03-01'",
    };
    const QString antes = q(cifras);
    for (const char* estado : {"Finalizada", "Cerrada"}) {
        if (QLatin1String(estado) == QLatin1String("Cerrada"))
            srv->query("UPDATE PRODUCCIONORDENENC SET Cerrada=1 WHERE IDORDENPRODUCCION=1004");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(errorOtro(escrituras[i]), QString("La orden 1004 no esta en proceso; la orden 1004 esta %1").arg(estado))
                << escrituras[i].toStdString();
        EXPECT_EQ(errorOtro(escrituras[4]),
                  QString("En este estado ya no se modifican las fechas del lote; la orden 1004 esta %1").arg(estado));
        EXPECT_EQ(q(cifras), antes);
    }
}

// A pending assignment changes only while its order is in the state that assigns it: normal rows in C, additional
// rows in I. A window that listed the row before the order moved on changes nothing.
TEST_F(CifrasCosteo, PendingAssignmentsOfAnOrderThatMovedOnStayAsTheyAre)
{
    const struct {
        int orden;
        const char* tipo;   // the row's kind
        const char* modo;   // @Tipo of the call
        const char* error;  // of the change and the removal
    } casos[] = {
        {1005, "S1MP", "", "Solo se entrega material a ordenes confirmadas; la orden 1005 esta En Proceso"},
        {1007, "SAMP", "AD", "Solo se entrega material adicional a ordenes en proceso; la orden 1007 esta Finalizada"},
        {1002, "S1MP", "", ""},
        {1005, "SAMP", "AD", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        srv->query("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega, Cantidad,"
                   " CantidadKU, Estado) SELECT ?, MIN(IdTabla), ?, 101, 801, 'B01', 1, 50, 'P' FROM OrdenMateriales"
                   " WHERE IdOrdenProduccion=? AND Clase='MP'",
                   {c.orden, QString::fromLatin1(c.tipo), c.orden});
        const QString id = q("SELECT MAX(IdTabla) FROM Entregas");
        const QString fila = "SELECT IFNULL((SELECT Cantidad FROM Entregas WHERE IdTabla=" + id + "),'-')";
        const QString cambio = QString("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='%1', @IdTabla=%2, @nCantidad=0.5")
                                   .arg(QString::fromLatin1(c.modo), id);
        const QString baja = QString("Exec zubSetOrdenProduccion @Opcion='14', @Tipo='%1', @IdTabla=%2").arg(QString::fromLatin1(c.modo), id);
        // A change that is allowed has checks of its own (stock, coverage); the removal shows the state is fine.
        if (*c.error) {
            EXPECT_EQ(error(cambio), QString::fromLatin1(c.error));
            EXPECT_EQ(q(fila), "1");
        }
        EXPECT_EQ(error(baja), QString::fromLatin1(c.error));
        EXPECT_EQ(q(fila), *c.error ? "1" : "-");
    }
}

// Closing's produced quantity divides the order's costs into the figures per unit: a quantity that takes one of
// them past the range is refused while the order can still be corrected, not left to a costing of the closed
// order that nothing could then change. A sound quantity is taken.
TEST_F(CifrasCosteo, AProducedQuantityThatTakesAFigurePerUnitPastTheRangeIsRefusedAtClosing)
{
    // 1007 (finished, in closing: 304, line 108) with its expense line at a cost that keeps every figure in range.
    srv->query("UPDATE OrdenCostos SET Costo=10000000 WHERE IdTabla=312");
    const QString producido = "Exec zubSetOrdenProduccionCierre @Opcion='01',@IdTabla=108,@CantidadP=%1,@CantidadPK=%1,"
                              "@KilosP=0,@IdBodega='B03'";
    const QString antes = q("SELECT CantidadProducida FROM OrdenPresentaciones WHERE IdTabla=108");
    const QString e = error(producido.arg("0.0001"));
    EXPECT_TRUE(e.startsWith("Cos. Kg/Un Prd (presentacion 304): El valor") && e.endsWith(kFuera)) << e.toStdString();
    EXPECT_EQ(q("SELECT CantidadProducida FROM OrdenPresentaciones WHERE IdTabla=108"), antes);
    EXPECT_EQ(error(producido.arg("95")), "");
    EXPECT_EQ(q("SELECT CantidadProducida FROM OrdenPresentaciones WHERE IdTabla=108"), "95");
}
