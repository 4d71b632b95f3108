#include "server/StandIn.h"
#include "support/ServidorDirecto.h"
#include <QFile>
#include <string>

using db::Value;

namespace {

// Rules of the stand-in's own model, sent as the windows send them, on a fresh seeded copy.
class ReglasStandIn : public ServidorDirecto {
protected:
    QString q(const QString& sql, const QVector<Value>& args = {}) { return srv->query(sql, args).value(0, 0).str(); }
    QString linea(int orden, const char* articulo)
    {
        return q("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=? AND IdArticulo=?", {orden, articulo});
    }
    // Set 09 / 10 of `n` presentations for a line, in the mode of `tipo`.
    QString asignar(const char* tipo, int orden, const QString& lineaId, int presentacion, int lote, const char* bodega,
                    double n)
    {
        const QString opcion = QString::fromLatin1(tipo).endsWith("MP") ? "09" : "10";
        return error(QStringLiteral("Exec zubSetOrdenProduccion @Opcion='%1', @Tipo='%2', @IdOrdenProduccion=%3,"
                                    " @IdPresentacion=%4, @IdLote=%5, @Cantidad=%6, @IdUsuario='bodega', @IdBodega='%7',"
                                    " @IdTabla=%8, @IdDua=0, @LineaDua=0")
                         .arg(opcion, tipo)
                         .arg(orden)
                         .arg(presentacion)
                         .arg(lote)
                         .arg(n)
                         .arg(bodega, lineaId));
    }
};

constexpr const char* kCubierta = "La linea ya tiene asignada la cantidad requerida";
// A line not yet covered, asked for more than it may take.
std::string excede(const char* requerido, const char* asignado)
{
    return std::string("La cantidad excede lo que requiere la linea: requerido ") + requerido + ", asignado " + asignado;
}

} // namespace

// n presentations are accepted only while all but the last still leave the line below its target: the last
// sack may overshoot, a further one may not. A covered line says so; one that is not says what it needs and
// has. Set 13 applies the rule to the row's new quantity.
TEST_F(ReglasStandIn, CoverageLimitsAssignmentsInBothKinds)
{
    // 1002: sugar 257.5758 KU (sacks of 50 from lot 801), unit bags 300 KU (packs of 100 from lot 0).
    const QString azucar = linea(1002, "MP-001"), bolsas = linea(1002, "ME-001");
    const struct {
        const char* tipo;
        const QString& linea;
        int presentacion, lote;
        const char* bodega;
        double n;
        std::string error;
    } casos[] = {
        {"S1MP", azucar, 101, 801, "B01", 39, excede("257.5758", "0")},
        {"S1MP", azucar, 101, 801, "B01", 7, excede("257.5758", "0")},
        {"S1MP", azucar, 101, 801, "B01", 5, ""},   // 250
        {"S1MP", azucar, 101, 801, "B01", 2, excede("257.5758", "250")},
        {"S1MP", azucar, 101, 801, "B01", 1, ""},   // 300: the last sack overshoots
        {"S1MP", azucar, 101, 801, "B01", 1, kCubierta},
        {"S1MP", azucar, 101, 801, "B01", 0.5, kCubierta},
        {"S1ME", bolsas, 202, 0, "B02", 20, excede("300", "0")},
        {"S1ME", bolsas, 202, 0, "B02", 4, excede("300", "0")},
        {"S1ME", bolsas, 202, 0, "B02", 3, ""},
        {"S1ME", bolsas, 201, 0, "B02", 1, kCubierta},
    };
    for (const auto& c : casos)
        EXPECT_EQ(asignar(c.tipo, 1002, c.linea, c.presentacion, c.lote, c.bodega, c.n).toStdString(), c.error)
            << c.tipo << " x" << c.n;
    EXPECT_EQ(q("SELECT GROUP_CONCAT(printf('%g', CantidadKU), ' ') FROM (SELECT CantidadKU FROM Entregas WHERE"
                " IdOrdenProduccion=1002 ORDER BY IdTabla)"),
              "250 50 300");

    // Set 13 on the packs row: 4 packs would pass the target with one to spare, 2 leave room.
    const QString packs = q("SELECT IdTabla FROM Entregas WHERE IdOrdenMaterial=? AND IdPresentacion=202", {bolsas});
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='', @IdTabla=" + packs + ", @nCantidad=4").toStdString(),
              excede("300", "0"));
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='', @IdTabla=" + packs + ", @nCantidad=2"), "");
    EXPECT_EQ(asignar("S1ME", 1002, bolsas, 201, 0, "B02", 101).toStdString(), excede("300", "200"))
        << "200 + 100 units is beyond 300";
    EXPECT_EQ(asignar("S1ME", 1002, bolsas, 201, 0, "B02", 100), "");
    // The sugar rows: raising the 250 row to 6 sacks with another 50 beside it is refused, to 5 is the same.
    const QString saco5 = q("SELECT MIN(IdTabla) FROM Entregas WHERE IdOrdenMaterial=?", {azucar});
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='', @IdTabla=" + saco5 + ", @nCantidad=6").toStdString(),
              excede("257.5758", "50"));
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='13', @Tipo='', @IdTabla=" + saco5 + ", @nCantidad=5"), "");
}

// In mode AD the target is the authorised KU: SA1 authorises 5 KU of citric acid to 1005.
TEST_F(ReglasStandIn, AuthorisedQuantityIsTheTargetOfAnAdditionalDelivery)
{
    const QString acido = linea(1005, "MP-002");
    const int lote = q("SELECT IdLote FROM Existencias WHERE IdPresentacion=102 AND IdBodega='B01'").toInt();
    EXPECT_EQ(asignar("SAMP", 1005, acido, 102, lote, "B01", 10).toStdString(), excede("5", "0"));
    EXPECT_EQ(asignar("SAMP", 1005, acido, 102, lote, "B01", 2).toStdString(), excede("5", "0"));
    EXPECT_EQ(asignar("SAMP", 1005, acido, 102, lote, "B01", 1), "") << "one sack overshoots 5 KU";
    EXPECT_EQ(asignar("SAMP", 1005, acido, 102, lote, "B01", 1), kCubierta);
    // Nothing authorised for the sugar line (SA2 is only requested): no sack at all.
    EXPECT_EQ(asignar("SAMP", 1005, linea(1005, "MP-001"), 101, 801, "B01", 1), kCubierta);

    EXPECT_EQ(error("Exec zubSetProduccionGeneraEntrega @Opcion='02', @IdOrdenProduccion=1005, @IdUsuario='bodega'"), "");
    EXPECT_EQ(q("SELECT Estado FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=1"), "E");
    EXPECT_EQ(q("SELECT printf('%g', SUM(CantidadKU)) FROM Entregas WHERE IdOrdenMaterial=? AND Tipo='SAMP'", {acido}), "25");
}

// A box opening takes only what no order has reserved: all or nothing, ERROR 1 and the stock text.
TEST_F(ReglasStandIn, BoxOpeningTakesOnlyAvailableStock)
{
    // Order 1 opens 2 packages of 202 (200 KU) from lot 0 in B02, which holds 2,000 KU.
    const auto existencia = [&] {
        return q("SELECT printf('%g', CantidadKU) FROM Existencias WHERE IdPresentacion=202 AND IdLote=0 AND IdBodega='B02'");
    };
    ASSERT_EQ(existencia(), "2000");
    const auto reservar = [&](double ku) {
        srv->query("DELETE FROM Entregas WHERE IdTabla=9000");
        srv->query("INSERT INTO Entregas (IdTabla, IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                   " Cantidad, CantidadKU, Estado) VALUES (9000, 1002, ?, 'S1ME', 202, 0, 'B02', ?, ?, 'P')",
                   {linea(1002, "ME-001"), ku / 100, ku});
    };
    const QString articulo = q("SELECT Descripcion FROM Articulos WHERE IdArticulo='ME-001'");
    reservar(1800.5);
    const db::Answer r = exec("Exec zubSetProdAbrirCajas @Opcion='D', @NUMERO=1, @USUARIO='bodega'");
    EXPECT_EQ(r.value(0, "ERROR").toInt(), 1);
    EXPECT_EQ(r.value(0, "ERRDESC").str(), QStringLiteral("Existencia insuficiente de %1 lote LOTE UNICO en bodega B02").arg(articulo));
    EXPECT_EQ(existencia(), "2000");
    EXPECT_EQ(q("SELECT Estado FROM AperturasCajas WHERE Numero=1"), "PENDIENTE");

    reservar(1800); // exactly 200 left
    EXPECT_EQ(exec("Exec zubSetProdAbrirCajas @Opcion='D', @NUMERO=1, @USUARIO='bodega'").value(0, "ERROR").toInt(), 0);
    EXPECT_EQ(existencia(), "1800");
}

// The product enters stock at its average cost, which becomes the presentation's cost.
TEST_F(ReglasStandIn, ProductEntrySetsThePresentationCostToTheAverage)
{
    const db::Answer k = exec("Exec zubGetOrdenProduccion @Opcion='28', @IdOrdenProduccion=1008");
    const double promedio = k.value(0, "CostoPromedio").toDouble();
    ASSERT_NE(QString::number(promedio, 'f', 4), "9.5000");
    EXPECT_EQ(error("Exec zubSetOrdenProduccionEPT @IdOrdenProduccion=1008, @IdUsuario='costos'"), "");
    EXPECT_EQ(q("SELECT printf('%.4f', Costo) FROM Presentaciones WHERE IdPresentacion=304"), QString::number(promedio, 'f', 4));
    // The next costing of the same presentation starts from it.
    exec("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007");
    EXPECT_NEAR(exec("Exec zubGetOrdenProduccion @Opcion='28', @IdOrdenProduccion=1007").value(0, "CostoActual").toDouble(),
                promedio, 0.00005);
}

TEST_F(ReglasStandIn, FormulaWritesRefuseWhatWouldLoseData)
{
    // An import from a version without components leaves the target whole.
    srv->query("INSERT INTO FormulaVersiones (IdTabla, IdFormula, Descripcion) VALUES (13, 1, 'VACIA')");
    const QString antes = q("SELECT COUNT(*) FROM FormulaComponentes WHERE IdVersionFormula=12");
    ASSERT_NE(antes, "0");
    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='08', @IdUsuario='admin', @IdTabla=12, @IdOrigen=13"),
              "La version origen no tiene componentes");
    EXPECT_EQ(q("SELECT COUNT(*) FROM FormulaComponentes WHERE IdVersionFormula=12"), antes);
    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='08', @IdUsuario='admin', @IdTabla=13, @IdOrigen=12"), "");
    EXPECT_EQ(q("SELECT COUNT(*) FROM FormulaComponentes WHERE IdVersionFormula=13"), antes);

    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='09', @IdFormula=1, @IdArticulo='PT-004', @IdTipoArticulo=4,"
                    " @IdUsuario='admin'"),
              "La formula 1 ya tiene articulo");

    // A validated version keeps its shrink and says so; the rest is saved.
    const auto setI = [&](const char* merma) {
        return error(QStringLiteral("Exec zubSetFormulas @OPCION='I', @IDTABLA=11, @IDFORMULA=1, @DESCRIPCION='V11 REVISADA',"
                                    " @IDUSUARIO='admin', @IDCLIENTE='C001', @INSTRUCCIONES='', @Merma=%1, @vDias=0,"
                                    " @vMeses=12, @vAnos=0, @PreMaster=0")
                         .arg(QLatin1String(merma)));
    };
    const db::Answer nota = exec(QStringLiteral("Exec zubSetFormulas @OPCION='I', @IDTABLA=11, @IDFORMULA=1,"
                                                  " @DESCRIPCION='V11 REVISADA', @IDUSUARIO='admin', @IDCLIENTE='C001',"
                                                  " @INSTRUCCIONES='', @Merma=5, @vDias=0, @vMeses=12, @vAnos=0, @PreMaster=0"));
    EXPECT_EQ(nota.value(0, "Error").str(), "La version esta validada; su merma no se modifico");
    EXPECT_EQ(nota.value(0, "Grabado").toInt(), 1);
    EXPECT_EQ(q("SELECT printf('%g', Merma) || '|' || Descripcion FROM FormulaVersiones WHERE IdTabla=11"), "1|V11 REVISADA");
    EXPECT_EQ(setI("1"), "") << "the stored shrink sent back is no change";
}

// A generation that serves every line moves the order on by itself; the later step stays harmless.
TEST_F(ReglasStandIn, GenerationMovesAFullyServedOrderToDelivered)
{
    EXPECT_EQ(error("Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='admin', @Bodegas='B01,B02'"), "");
    EXPECT_EQ(error("Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1015, @IdUsuario='bodega'"), "");
    EXPECT_EQ(q("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1015"), "E");
    EXPECT_EQ(error("Exec zubSetOrdenProduccion @Opcion='16', @IdOrdenProduccion=1015"), "");
    EXPECT_EQ(q("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1015"), "E");
    // A partial generation leaves the order in C.
    EXPECT_EQ(error("Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1003, @IdUsuario='bodega'"), "");
    EXPECT_EQ(q("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1003"), "C");
}

// A deleted row's id is never handed out again, so a window still showing it cannot reach a new row.
TEST_F(ReglasStandIn, IdsAreNeverReused)
{
    const struct {
        const char* nombre;
        const char* crear;
        const char* nuevoId; // query of the newest id
        const char* borrar;  // %1 = the id
    } casos[] = {
        {"requisition line", "Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=303, @Cantidad=5,"
                             " @IdUsuario='planif'",
         "SELECT MAX(IdTabla) FROM ProduccionReqDetalle", "Exec zubSetProduccionReq @Opcion='05', @IdTabla=%1"},
        {"assignment", "Exec zubSetOrdenProduccion @Opcion='09', @Tipo='S1MP', @IdOrdenProduccion=1002, @IdPresentacion=101,"
                       " @IdLote=801, @Cantidad=1, @IdUsuario='bodega', @IdBodega='B01', @IdTabla=%L, @IdDua=0, @LineaDua=0",
         "SELECT MAX(IdTabla) FROM Entregas", "Exec zubSetOrdenProduccion @Opcion='14', @Tipo='', @IdTabla=%1"},
        {"favourite", "Exec zubSetMenu @Opcion='A', @IdUsuario='planif', @IdTabla=3", "SELECT MAX(IdFavorito) FROM Favoritos",
         "Exec zubSetMenu @Opcion='B', @IdTabla=%1"},
        {"watch entry", "Exec zubSetMonitorSaldos @Opcion='A', @IdArticulo='MP-001', @IdTipoArticulo=1, @IdUsuario='bodega',"
                        " @IdBodega='B01', @Minimo=10",
         "SELECT MAX(IdTabla) FROM MonitorSaldos", "Exec zubSetMonitorSaldos @Opcion='B', @IdTabla=%1"},
    };
    for (const auto& c : casos) {
        const QString crear = QString::fromLatin1(c.crear).replace("%L", linea(1002, "MP-001"));
        ASSERT_EQ(error(crear), "") << c.nombre;
        const qint64 primero = q(c.nuevoId).toLongLong();
        ASSERT_EQ(error(QString::fromLatin1(c.borrar).arg(primero)), "") << c.nombre;
        ASSERT_EQ(error(crear), "") << c.nombre;
        EXPECT_GT(q(c.nuevoId).toLongLong(), primero) << c.nombre;
    }
}

// qx-db check: a current file passes; a table of an older design (a key without AUTOINCREMENT) and a missing index
// (a file made before the order list read by one) are named.
TEST_F(ReglasStandIn, CheckNoticesAnOlderTableDesign)
{
    EXPECT_EQ(standin::tablasCambiadas(dbPath()), QStringList{});
    EXPECT_EQ(standin::tablasQueFaltan(dbPath()), QStringList{});
    srv->query("DROP TABLE ProduccionReqDetalle");
    srv->query("CREATE TABLE ProduccionReqDetalle (IdTabla INTEGER PRIMARY KEY, IdReqProduccion INTEGER NOT NULL,"
               " IdPresentacion INTEGER NOT NULL, Cantidad REAL NOT NULL)");
    EXPECT_EQ(standin::tablasCambiadas(dbPath()), QStringList{"ProduccionReqDetalle"});
    srv->query("DROP INDEX PRODUCCIONORDENENC_FechaCrea");
    EXPECT_TRUE(standin::tablasQueFaltan(dbPath()).contains("PRODUCCIONORDENENC_FechaCrea"));
}

// Every seeded order's figures agree across the windows that show them: the delivery's rows, the order's
// movements, the closing and the costing.
TEST_F(ReglasStandIn, SeededOrdersAgreeAcrossDeliveryClosingAndCosting)
{
    const db::Answer ordenes = srv->query("SELECT DISTINCT IdOrdenProduccion FROM Entregas WHERE Estado='E' ORDER BY 1");
    ASSERT_GE(ordenes.rowCount(), 9);
    for (int i = 0; i < ordenes.rowCount(); ++i) {
        const QString o = ordenes.value(i, 0).str();
        // The delivered rows and the movements (Get 32) carry the same KU and value.
        const double entregado = q("SELECT SUM(CantidadKU*CostoKU) FROM Entregas WHERE Estado='E' AND IdOrdenProduccion=" + o).toDouble();
        const db::Answer mov = exec("Exec zubGetOrdenProduccion @Opcion='32', @IdOrdenProduccion=" + o);
        double salidas = 0;
        for (int j = 0; j < mov.rowCount(); ++j)
            if (mov.value(j, "Tipo").str().startsWith("S"))
                salidas += mov.value(j, "Total").toDouble();
        EXPECT_NEAR(salidas, entregado, 0.01) << o.toStdString();
        const db::Answer det = exec("Exec zubGetProduccionDetalleCostos @IdOrdenProduccion=" + o);
        EXPECT_NEAR(det.value(0, "SalidaMP").toDouble() + det.value(0, "SalidaME").toDouble(), entregado, 0.01) << o.toStdString();
    }
    // Closed and validated orders: production recorded in a finished-product warehouse; the costing's material
    // is the delivered material.
    for (const char* o : {"1008", "1009", "1010", "1013"}) {
        EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM OrdenPresentaciones WHERE IdOrdenProduccion=%1 AND"
                                   " (CantidadProducida IS NULL OR IdBodega IS NULL)").arg(o)),
                  "0")
            << o;
        const db::Answer k = exec(QStringLiteral("Exec zubGetOrdenProduccion @Opcion='28', @IdOrdenProduccion=%1").arg(o));
        const db::Answer det = exec(QStringLiteral("Exec zubGetProduccionDetalleCostos @IdOrdenProduccion=%1").arg(o));
        double mp = 0;
        for (int j = 0; j < k.rowCount(); ++j)
            mp += k.value(j, "CostoMP").toDouble();
        EXPECT_GT(mp, 0) << o;
        EXPECT_NEAR(mp, det.value(0, "CostoMP").toDouble(), 0.01) << o;
    }
    // The designed outcomes: 1008 passes the product entry, 1009's cost per kilo is out of its range.
    EXPECT_TRUE(error("Exec zubSetOrdenProduccionEPT @IdOrdenProduccion=1009, @IdUsuario='costos'")
                    .startsWith("Presentacion 301: variacion de costo"));
    EXPECT_EQ(error("Exec zubSetOrdenProduccionEPT @IdOrdenProduccion=1008, @IdUsuario='costos'"), "");

    // The requests of the additional-material list, and the version cost lines a new order proposes.
    EXPECT_EQ(exec("Exec zubGetProduccionAdicionales @Opcion='02'").rowCount(), 5);
    const db::Answer costos = exec("Exec zubGetProduccionCostos @Opcion='D', @IdFormula=11");
    QVector<double> cantidades;
    for (int j = 0; j < costos.rowCount(); ++j)
        cantidades << costos.value(j, "Cantidad").toDouble();
    EXPECT_EQ(cantidades, (QVector<double>{8, 40, 0, 0}));
}

// A request of an order that has left process (a window left open since) is no longer changed, sent or
// authorised; it can still be deleted or denied, so that it is closed out.
TEST_F(ReglasStandIn, ARequestOfAnOrderNoLongerInProcessIsOnlyClosedOut)
{
    // SA3 is pending on 1006, SA2 awaits authorisation on 1005; both orders are finished meanwhile.
    srv->query("UPDATE PRODUCCIONORDENENC SET Estado='F' WHERE IDORDENPRODUCCION IN (1005, 1006)");
    const QString bolsas = linea(1006, "ME-001");
    const struct {
        const char* que;
        QString sentencia;
        const char* orden; // refused for this order, or "" when taken
    } casos[] = {
        {"notes", "Exec zubSetProduccionAdicionales @Opcion='02', @IdSolicitudAdicional=3, @Observaciones='X'", "1006"},
        {"a quantity", "Exec zubSetProduccionAdicionales @Opcion='03', @IdSolicitudAdicional=3, @IdTabla=" + bolsas +
                           ", @Cantidad=25", "1006"},
        {"sent", "Exec zubSetProduccionAdicionales @Opcion='04', @IdSolicitudAdicional=3", "1006"},
        {"authorised", "Exec zubSetProduccionAdicionales @Opcion='06', @IdSolicitudAdicional=2", "1005"},
        {"denied", "Exec zubSetProduccionAdicionales @Opcion='07', @IdSolicitudAdicional=2", ""},
        {"deleted", "Exec zubSetProduccionAdicionales @Opcion='05', @IdSolicitudAdicional=3", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QString e = error(c.sentencia);
        if (*c.orden)
            EXPECT_TRUE(e.contains(QStringLiteral("la orden %1 esta Finalizada").arg(QLatin1String(c.orden)))) << e.toStdString();
        else
            EXPECT_EQ(e, "");
    }
    EXPECT_EQ(q("SELECT Estado FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=2"), "D");
    EXPECT_EQ(q("SELECT COUNT(*) FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=3"), "0");
}
