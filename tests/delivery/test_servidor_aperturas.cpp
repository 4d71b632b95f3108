/*
 * Checks the server's rules for box openings (zubSetProdAbrirCajas) and for the stock watch
 * (zubSetMonitorSaldos). Each test sends Exec statements straight to servidor() and reads the
 * error column and the tables, with no window involved. The fixture's helpers parse and run a
 * statement, read the Error column of the first row, fetch a single value by plain SQL, sum the
 * stock KU, and send a line (option B) for opening number 1.
 */
#include "QxTest.h"

// The stand-in's box-opening and stock-watch rules, statement by statement.
class ServidorAperturasTest : public QxTest {
protected:
    db::Answer exec(const QString& texto) { return servidor().call(standin::parsearExec(texto)); }
    // Reads the Error column of the first row; an accepted statement leaves it empty.
    QString error(const QString& texto) { return exec(texto).value(0, "Error").str(); }
    QString uno(const QString& sql) { return servidor().query(sql).value(0, 0).str(); }
    double ku(int presentacion, int lote, const char* bodega)
    {
        // IFNULL makes a missing stock row count as 0 KU.
        return servidor()
            .query("SELECT IFNULL(SUM(CantidadKU),0) FROM Existencias WHERE IdPresentacion=? AND IdLote=? AND IdBodega=?",
                   {presentacion, lote, QString::fromLatin1(bodega)})
            .value(0, 0)
            .toDouble();
    }
    QString linea(const char* resto)
    {
        // Builds an option B statement for opening number 1 from the given parameters and returns
        // its error.
        return error(QStringLiteral("Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=1, ") + QString::fromLatin1(resto));
    }
};

TEST_F(ServidorAperturasTest, CreationAndLineRefusals)
{
    // B05 is made inactive so that creating an opening that takes from it is refused.
    servidor().query("UPDATE Bodegas SET Estado='I' WHERE IdBodega='B05'");
    const struct {
        const char* sentencia;
        const char* error;
    } casos[] = {
        {"Exec zubSetProdAbrirCajas @OPCION='A', @NUMERO=1, @USUARIO='admin', @BODEGASALIDA='B02', @BODEGAENTRADA='B01', @NOTAS=''",
         "El numero de apertura 1 ya fue usado"},
        {"Exec zubSetProdAbrirCajas @OPCION='A', @NUMERO=9, @USUARIO='admin', @BODEGASALIDA='B05', @BODEGAENTRADA='B01', @NOTAS=''",
         "La bodega 'B05' no existe o esta inactiva"},
        {"Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=7, @IDARTICULO='ME-001', @IDPRESENTACION_O=202, @IDPRESENTACION_D=201, @CANTIDAD_O=1, @IDLOTE=0",
         "La orden de apertura 7 no existe"},
        {"Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=1, @IDARTICULO='ME-001', @IDPRESENTACION_O=201, @IDPRESENTACION_D=201, @CANTIDAD_O=1, @IDLOTE=0",
         "La presentacion 201 no es una presentacion de caja del articulo 'ME-001'"},
        {"Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=1, @IDARTICULO='PT-001', @IDPRESENTACION_O=303, @IDPRESENTACION_D=201, @CANTIDAD_O=1, @IDLOTE=812",
         "La presentacion 201 no es una presentacion de unidad del articulo 'PT-001'"},
        {"Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=1, @IDARTICULO='PT-001', @IDPRESENTACION_O=303, @IDPRESENTACION_D=301, @CANTIDAD_O=1, @IDLOTE=801",
         "El lote 801 no es del articulo 'PT-001'"},
        {"Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=1, @IDARTICULO='PT-001', @IDPRESENTACION_O=303, @IDPRESENTACION_D=301, @CANTIDAD_O=0, @IDLOTE=812",
         "La cantidad debe ser mayor a cero"},
        {"Exec zubSetProdAbrirCajas @OPCION='C', @IDTABLA=500", "La linea 500 no existe"},
    };
    // Each statement must be refused with exactly its text, and the counts afterwards show that
    // none of them added an opening or a line.
    for (const auto& c : casos)
        EXPECT_EQ(error(QString::fromLatin1(c.sentencia)), QString::fromLatin1(c.error)) << c.sentencia;
    EXPECT_EQ(uno("SELECT COUNT(*) FROM AperturasCajas"), "1");
    EXPECT_EQ(uno("SELECT COUNT(*) FROM AperturasCajasLineas"), "1");
}

TEST_F(ServidorAperturasTest, ApplyingMovesTheStockAllOrNothingAndOnlyOnce)
{
    // A second line that the warehouse cannot serve refuses the whole order.
    EXPECT_EQ(linea("@IDARTICULO='ME-001', @IDPRESENTACION_O=202, @IDPRESENTACION_D=201, @CANTIDAD_O=19, @IDLOTE=0"), "");
    db::Answer r = exec("Exec zubSetProdAbrirCajas @OPCION='D', @NUMERO=1, @USUARIO='bodega'");
    // Option D reports through ERROR and ERRDESC; the refusal leaves the B02 stock at 2000 and the
    // order PENDIENTE.
    EXPECT_EQ(r.value(0, "ERROR").toInt(), 1);
    EXPECT_EQ(r.value(0, "ERRDESC").str(), "Existencia insuficiente de BOLSA IMPRESA 1 KG lote LOTE UNICO en bodega B02");
    EXPECT_DOUBLE_EQ(ku(202, 0, "B02"), 2000);
    EXPECT_EQ(uno("SELECT Estado FROM AperturasCajas WHERE Numero=1"), "PENDIENTE");

    // Lowering the other lines to 18 makes the order fit; applying it then empties presentation
    // 202 in B02 and brings 201 to 7000.
    servidor().query("UPDATE AperturasCajasLineas SET Cantidad_O=18 WHERE IdTabla<>5100");
    r = exec("Exec zubSetProdAbrirCajas @OPCION='D', @NUMERO=1, @USUARIO='bodega'");
    EXPECT_EQ(r.value(0, "ERROR").toInt(), 0);
    EXPECT_DOUBLE_EQ(ku(202, 0, "B02"), 0);
    EXPECT_DOUBLE_EQ(ku(201, 0, "B02"), 7000);
    // Four AC movements are written, and their KU sum to zero.
    EXPECT_EQ(uno("SELECT COUNT(*) || ' ' || SUM(CantidadKU) FROM Movimientos WHERE Tipo='AC'"), "4 0.0");

    // Once the order is applied, a repeated apply, a new line and a line deletion all get the same
    // refusal.
    const char* aplicada = "La orden de apertura 1 ya fue aplicada";
    r = exec("Exec zubSetProdAbrirCajas @OPCION='D', @NUMERO=1, @USUARIO='bodega'");
    EXPECT_EQ(r.value(0, "ERRDESC").str(), aplicada);
    EXPECT_EQ(linea("@IDARTICULO='ME-001', @IDPRESENTACION_O=202, @IDPRESENTACION_D=201, @CANTIDAD_O=1, @IDLOTE=0"), aplicada);
    EXPECT_EQ(error("Exec zubSetProdAbrirCajas @OPCION='C', @IDTABLA=5100"), aplicada);

    // An order without lines is refused too.
    const int n = int(exec("Exec zubGetProdAbrirCajas @OPCION='A'").value(0, "CORRE").toInt());
    EXPECT_EQ(error(QStringLiteral("Exec zubSetProdAbrirCajas @OPCION='A', @NUMERO=%1, @USUARIO='admin', @BODEGASALIDA='B02',"
                                   " @BODEGAENTRADA='B02', @NOTAS=''")
                        .arg(n)),
              "");
    r = exec(QStringLiteral("Exec zubSetProdAbrirCajas @OPCION='D', @NUMERO=%1, @USUARIO='bodega'").arg(n));
    EXPECT_EQ(r.value(0, "ERRDESC").str(), QStringLiteral("La orden de apertura %1 no tiene lineas").arg(n));
}

TEST_F(ServidorAperturasTest, WatchEntriesAreOnePerUserArticleAndWarehouse)
{
    const QString grabar = "Exec zubSetMonitorSaldos @Opcion='A', @IdArticulo='PT-001', @IdTipoArticulo=4, @IdUsuario='%1',"
                           " @IdBodega='%2', @Minimo=%3";
    // A repeat for the same user, article and warehouse replaces the minimum, while another user
    // gets an entry of its own.
    EXPECT_EQ(error(grabar.arg("admin", "B03", "25")), "");
    EXPECT_EQ(error(grabar.arg("admin", "B03", "40")), "") << "a repeat replaces the minimum";
    EXPECT_EQ(error(grabar.arg("bodega", "B03", "5")), "");
    EXPECT_EQ(error(grabar.arg("admin", "B06", "5")), "La bodega 'B06' no existe o esta inactiva");
    EXPECT_EQ(error(grabar.arg("admin", "B01", "0")), "El minimo debe ser mayor a cero");
    // Reading as 'ADMIN' still finds the single admin entry, with the replaced minimum 40.
    const db::Answer a = exec("Exec zubGetMonitorSaldos @Opcion='A', @IdUsuario='ADMIN'");
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.value(0, "Minimo").toDouble(), 40);
    EXPECT_EQ(a.value(0, "Bodega").str(), "PRODUCTO TERMINADO");
    // Deleting by IdTabla succeeds once; the second delete reports the entry as missing.
    EXPECT_EQ(error("Exec zubSetMonitorSaldos @Opcion='B', @IdTabla=" + a.value(0, "IdTabla").str()), "");
    EXPECT_EQ(error("Exec zubSetMonitorSaldos @Opcion='B', @IdTabla=" + a.value(0, "IdTabla").str()),
              "La entrada " + a.value(0, "IdTabla").str() + " del monitoreo no existe");
}
