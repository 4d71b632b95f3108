/*
 * Tests the closing rules of the seeded open order 1007 by calling the server directly. error()
 * runs an Exec text and returns its refusal message, empty when the call is accepted, and q reads
 * a stored figure to check what a call left behind. Cases run in order against one database, so
 * each accepted call changes what the later ones see, while a refused call must leave the tables
 * as they were.
 */
#include "support/ServidorDirecto.h"

using db::Value;

namespace {

// The closing rules of the stand-in, called directly on the seeded open order 1007.
class CierreStandIn : public ServidorDirecto {
protected:
    // Returns the first column of the first row as text; counts and stored quantities are compared
    // through it.
    QString q(const QString& sql, const QVector<Value>& args = {}) { return srv->query(sql, args).value(0, 0).str(); }
};

} // namespace

// After return 3000 is removed, 150 KU is accepted where 105 was refused before, and removing 3000
// a second time reports that it no longer exists.
TEST_F(CierreStandIn, ClosingWritesAreCheckedAndRefusalsChangeNothing)
{
    const struct {
        const char* llamada;
        const char* error;
    } casos[] = {
        // 150 KU delivered, 50 already registered: 100 pending.
        {"Exec zubSetOrdenProduccionCierre @Opcion='02',@IdTabla=2100,@CantidadP=2.1,@CantidadPK=105,@IdBodega='B01',"
         "@IdUsuario='costos',@Tipo='E1MP'",
         "La cantidad a devolver excede lo entregado (pendiente 100.0000)"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='02',@IdTabla=2100,@CantidadP=1,@CantidadPK=50,@IdBodega='B02',"
         "@IdUsuario='costos',@Tipo='E1MP'",
         "La bodega B02 no esta habilitada para materia prima"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='02',@IdTabla=2100,@CantidadP=1,@CantidadPK=50,@IdBodega='B01',"
         "@IdUsuario='costos',@Tipo='E1ME'",
         "El tipo de devolucion 'E1ME' no corresponde a la entrega"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='02',@IdTabla=2010,@CantidadP=1,@CantidadPK=1,@IdBodega='B01',"
         "@IdUsuario='costos',@Tipo='E1MP'",
         "La orden 1005 no ha sido finalizada"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='06',@IdArticulo='ME-005',@CantidadP=1.5,@IdPresentacion=206,"
         "@IdOrdenProduccion=1007,@IdBodega='B05'",
         "La cantidad de envases debe ser un numero entero mayor a cero"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='06',@IdArticulo='ME-005',@CantidadP=2,@IdPresentacion=206,"
         "@IdOrdenProduccion=1007,@IdBodega='B01'",
         "La bodega B01 no esta habilitada para envases vacios"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='01',@IdTabla=108,@CantidadP=90,@CantidadPK=90,@KilosP=0,@IdBodega='B01'",
         "La bodega B01 no esta habilitada para producto terminado"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='03',@IdTabla=3000", ""},
        {"Exec zubSetOrdenProduccionCierre @Opcion='03',@IdTabla=3000", "La devolucion 3000 no existe"},
        {"Exec zubSetOrdenProduccionCierre @Opcion='02',@IdTabla=2100,@CantidadP=3,@CantidadPK=150,@IdBodega='B01',"
         "@IdUsuario='costos',@Tipo='E1MP'",
         ""},
    };
    // Order matters: the last case succeeds only because of the removal just before it.
    for (const auto& c : casos)
        EXPECT_EQ(error(QString::fromLatin1(c.llamada)), QString::fromLatin1(c.error)) << c.llamada;
    // The refused calls added nothing, so one return and one empty-container row remain for 1007.
    EXPECT_EQ(q("SELECT COUNT(*) FROM Devoluciones WHERE IdOrdenProduccion=1007"), "1");
    EXPECT_EQ(q("SELECT COUNT(*) FROM EnvasesVacios WHERE IdOrdenProduccion=1007"), "1");
    // Returns count as soon as they are registered.
    const db::Answer mp = srv->call(standin::parsearExec("Exec zubGetOrdenProduccion @Opcion='17', @IdOrdenProduccion=1007"));
    EXPECT_DOUBLE_EQ(mp.value(0, "CantidadDev").toDouble(), 150);
    EXPECT_DOUBLE_EQ(mp.value(0, "Merma").toDouble(), -100);
}

// A produced quantity whose standard cost (quantity x 304's 9.25) leaves the range is refused naming it, and
// nothing is stored; exactly at the top it is kept.
TEST_F(CierreStandIn, AProducedQuantityKeepsItsStandardCostInTheRange)
{
    // Worked: 10810810810.8108 x 9.25 = 99999999999.9999, exactly the top of the range, while
    // .8109 goes one ten-thousandth past it.
    const QString producido = "Exec zubSetOrdenProduccionCierre @Opcion='01',@IdTabla=108,@CantidadP=%1,@CantidadPK=%1,@KilosP=0,"
                              "@IdBodega='B03'";
    const QString linea = "SELECT CantidadProducida FROM OrdenPresentaciones WHERE IdTabla=108";
    const QString antes = q(linea);
    for (const char* cantidad : {"10810810810.8109", "99999999999.99"}) {
        const QString e = error(producido.arg(cantidad));
        EXPECT_TRUE(e.startsWith("Costo STD (presentacion 304): El valor \"")) << e.toStdString();
        EXPECT_TRUE(e.endsWith(" esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).")) << e.toStdString();
        // A refused quantity leaves the stored produced quantity untouched.
        EXPECT_EQ(q(linea), antes);
    }
    EXPECT_EQ(error(producido.arg("10810810810.8108")), "");
    EXPECT_EQ(q(linea), "10810810810.8108");
    // What the closing kept at the top, the costing takes too: its figures are compared as they are kept.
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007"), "");
    EXPECT_EQ(q("SELECT COUNT(*) FROM CosteoLineas WHERE IdOrdenProduccion=1007"), "1");
}

TEST_F(CierreStandIn, FinalClosingNeedsProductionAppliesReturnsOnceAndClosesTheOrder)
{
    // With no produced quantity the final closing is refused and posts no movement.
    srv->query("UPDATE OrdenPresentaciones SET CantidadProducida=NULL WHERE IdOrdenProduccion=1007");
    EXPECT_EQ(error("Exec zubSetProduccionGeneraDevolucion @IdOrdenProduccion=1007, @IdUsuario='costos'"),
              "La presentacion AZUCAR FRACCIONADA BOLSA 1 KG no tiene cantidad producida o bodega de ingreso");
    EXPECT_EQ(q("SELECT COUNT(*) FROM MovimientosCierre"), "0");
    srv->query("UPDATE OrdenPresentaciones SET CantidadProducida=100 WHERE IdOrdenProduccion=1007");

    const double sacos = q("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=101 AND IdLote=801 AND IdBodega='B01'").toDouble();
    EXPECT_EQ(error("Exec zubSetProduccionGeneraDevolucion @IdOrdenProduccion=1007, @IdUsuario='costos'"), "");
    EXPECT_DOUBLE_EQ(q("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=101 AND IdLote=801 AND IdBodega='B01'").toDouble(),
                     sacos + 50);
    EXPECT_EQ(q("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=206 AND IdLote=0 AND IdBodega='B05'"), "3");
    // One movement for each kind: the material return at its unit cost and the empty containers at
    // cost 0.
    EXPECT_EQ(q("SELECT group_concat(Tipo || ':' || CantidadKU || ':' || CostoKU) FROM MovimientosCierre"), "E1MP:50.0:8.0,EEV:3.0:0.0");
    EXPECT_EQ(q("SELECT Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007"), "1");

    // Closed: the lookup refuses it, writes are refused, and a second closing applies nothing twice.
    EXPECT_EQ(error("Exec zubGetOrdenProduccion @Opcion='27', @IdOrdenProduccion=1007"), "La orden 1007 ya fue cerrada");
    EXPECT_EQ(error("Exec zubSetOrdenProduccionCierre @Opcion='07',@IdTabla=3500"),
              "La orden 1007 ya fue cerrada, no se puede modificar");
    EXPECT_EQ(error("Exec zubSetProduccionGeneraDevolucion @IdOrdenProduccion=1007, @IdUsuario='costos'"),
              "La orden 1007 ya fue cerrada, no se puede modificar");
    // The refused second closing still leaves exactly the two movements from the first.
    EXPECT_EQ(q("SELECT COUNT(*) FROM MovimientosCierre"), "2");
}
