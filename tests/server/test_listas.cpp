// The lists whose rows grow with the plant's history are read by statements shaped for large tables
// (indexes in the order shown, returns summed once per delivery). Each answers exactly what the plain
// shape answers: the rows the stand-in gives are compared with the straightforward statement, run on
// a plant with full and partial returns and orders created at the same second.
#include "support/ServidorDirecto.h"
#include <QTemporaryDir>

using db::Value;

namespace {

class ListasPlanta : public ServidorDirecto {
protected:
    void SetUp() override
    {
        ServidorDirecto::SetUp();
        standin::Servidor& s = *srv;
        // Ties: four open orders created at the same second, one without a date.
        s.query("UPDATE PRODUCCIONORDENENC SET FechaCrea=(SELECT FechaCrea FROM PRODUCCIONORDENENC"
                " WHERE IDORDENPRODUCCION=1004) WHERE IDORDENPRODUCCION IN (1003,1005,1006,1012)");
        s.query("UPDATE PRODUCCIONORDENENC SET FechaCrea=NULL WHERE IDORDENPRODUCCION=1002");
        // Returns on deliveries of open orders: all of the first, half of the second, two quarters of
        // the third, none of the rest; and one on a finished order's delivery.
        const db::Answer e = s.query(
            "SELECT e.IdTabla, e.IdOrdenProduccion, e.CantidadKU FROM Entregas e JOIN PRODUCCIONORDENENC o"
            " ON o.IDORDENPRODUCCION=e.IdOrdenProduccion WHERE e.Estado='E' AND o.Estado IN ('C','E','I')"
            " ORDER BY e.IdTabla");
        ASSERT_GE(e.rowCount(), 4);
        const auto devolver = [&](int fila, double parte) {
            s.query("INSERT INTO Devoluciones (IdOrdenProduccion, IdEntrega, Tipo, CantidadP, CantidadPK, IdBodega)"
                    " SELECT IdOrdenProduccion, IdTabla, 'E1'||substr(Tipo,3), 1, CantidadKU*?, IdBodega"
                    " FROM Entregas WHERE IdTabla=?",
                    {Value(parte), e.value(fila, 0)});
        };
        devolver(0, 1.0);
        devolver(1, 0.5);
        devolver(2, 0.25);
        devolver(2, 0.25);
        s.query("INSERT INTO Devoluciones (IdOrdenProduccion, IdEntrega, Tipo, CantidadP, CantidadPK, IdBodega)"
                " SELECT e.IdOrdenProduccion, e.IdTabla, 'E1'||substr(e.Tipo,3), 1, e.CantidadKU, e.IdBodega"
                " FROM Entregas e JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=e.IdOrdenProduccion"
                " WHERE e.Estado='E' AND o.Estado='F' LIMIT 1");
    }

    // The statements a call runs, as the stand-in ran them.
    std::vector<std::pair<QString, QVector<Value>>> sentencias(const QString& llamada)
    {
        std::vector<std::pair<QString, QVector<Value>>> out;
        srv->fijarTestigo([&](const char* sql, const QVector<Value>& args) { out.emplace_back(QString::fromUtf8(sql), args); });
        exec(llamada);
        srv->fijarTestigo({});
        return out;
    }
};

// Stock in plant as a look-up of the returns per delivery states it (or with returns left out).
QString existenciaLlana(bool porOrden, bool devoluciones = true)
{
    const QString dev =
        devoluciones ? "IFNULL((SELECT SUM(d.CantidadPK) FROM Devoluciones d WHERE d.IdEntrega=e.IdTabla),0)" : "0";
    return QString("SELECT%1 p.IdPresentacion, p.IdArticulo AS Codigo, IFNULL(a.Descripcion,p.IdArticulo) AS Articulo,"
                   " p.Descripcion AS Presentacion, IFNULL(pr.Nombre,'') AS Proveedor,"
                   " ROUND(SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU ELSE 0 END - %2)/p.Factor,4) AS Cantidad,"
                   " ROUND(SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU ELSE 0 END - %2),4) AS KiloUni,"
                   " ROUND(SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU*e.CostoKU ELSE 0 END - (%2)*e.CostoKU),4) AS Costo"
                   " FROM Entregas e JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=e.IdOrdenProduccion"
                   " JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                   " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                   " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                   " WHERE o.Estado IN ('C','E','I')"
                   " AND (p.IdArticulo LIKE ?1 OR IFNULL(a.Descripcion,'') LIKE ?1 OR p.Descripcion LIKE ?1)"
                   " GROUP BY %3 HAVING SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU ELSE 0 END - %2) > 0.00005"
                   " ORDER BY %4")
        .arg(porOrden ? " o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea AS Fecha," : "", dev,
             porOrden ? "o.IDORDENPRODUCCION, e.IdPresentacion" : "e.IdPresentacion",
             porOrden ? "o.IDORDENPRODUCCION, a.IdArticulo, p.IdPresentacion" : "a.IdArticulo, p.IdPresentacion");
}

} // namespace

TEST_F(ListasPlanta, StockInPlantSumsEachDeliverysReturnsOnceAndAnswersAsTheLookUpPerDelivery)
{
    const struct {
        const char* llamada;
        bool porOrden;
        const char* filtro;
    } casos[] = {
        {"Exec zubGetProduccionExistencia @Opcion='01', @Consulta='%%'", false, "%%"},
        {"Exec zubGetProduccionExistencia @Opcion='02', @Consulta='%%'", true, "%%"},
        {"Exec zubGetProduccionExistencia @Opcion='02', @Consulta='%azucar%'", true, "%azucar%"},
        {"Exec zubGetProduccionExistencia @Opcion='01', @Consulta='%unidad%'", false, "%unidad%"},
    };
    for (const auto& c : casos) {
        const db::Answer llano = srv->query(existenciaLlana(c.porOrden), {Value(QString(c.filtro))});
        EXPECT_FALSE(llano.isEmpty()) << c.llamada;
        EXPECT_EQ(exec(c.llamada).toTsv(), llano.toTsv()) << c.llamada;
    }
    // The returns of the fixture change the answer: the comparison above is not one of two empty sums.
    EXPECT_NE(exec("Exec zubGetProduccionExistencia @Opcion='02', @Consulta='%%'").toTsv(),
              srv->query(existenciaLlana(true, false), {Value(QString("%%"))}).toTsv());
}

TEST_F(ListasPlanta, ListsReadThroughAnIndexAnswerAsAFullSortDoes)
{
    // Each list call's statements run again with every index of the orders table set aside: the
    // same rows, in the same order, ties included.
    for (const char* llamada : {"Exec zubGetOrdenProduccion @Opcion='01'",
                                "Exec zubGetOrdenProduccion @Opcion='09', @Estado='I'",
                                "Exec zubGetOrdenProduccion @Opcion='09', @Estado='F'"}) {
        const db::Answer a = exec(llamada);
        ASSERT_FALSE(a.isEmpty()) << llamada;
        int comparadas = 0;
        for (const auto& [sql, args] : sentencias(llamada)) {
            if (!sql.contains("FROM PRODUCCIONORDENENC o JOIN"))
                continue;
            QString llano = sql;
            llano.replace("FROM PRODUCCIONORDENENC o JOIN", "FROM PRODUCCIONORDENENC o NOT INDEXED JOIN");
            EXPECT_EQ(a.toTsv(), srv->query(llano, args).toTsv()) << llamada;
            ++comparadas;
        }
        EXPECT_EQ(comparadas, 1) << llamada;
    }
}

// The planner's statistics are taken from the plant's own rows as it grows, never from the demo's few
// rows at creation: a new database holds none, a connection that only read leaves none, and one that
// wrote takes them, when it closes, for the tables its statements searched.
TEST(EstadisticasPlanificador, NingunaAlCrearYLasTomaAlCerrarLaConexionQueEscribio)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("Nueva.db");
    standin::crearBaseDatos(base, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    const auto estadisticas = [&] {
        standin::Servidor s(base);
        if (s.query("SELECT 1 FROM sqlite_master WHERE name='sqlite_stat1'").isEmpty())
            return QString();
        return s.query("SELECT tbl FROM sqlite_stat1 GROUP BY tbl ORDER BY tbl").toTsv();
    };
    const auto listas = [](standin::Servidor& s) {
        s.call(standin::parsearExec("Exec zubGetOrdenProduccion @Opcion='09', @Estado='I'"));
        s.call(standin::parsearExec("Exec zubGetProduccionExistencia @Opcion='02', @Consulta='%%'"));
    };
    EXPECT_EQ(estadisticas(), QString()) << "statistics of the demo's rows";
    {
        standin::Servidor lector(base);
        listas(lector);
    }
    EXPECT_EQ(estadisticas(), QString()) << "a connection that wrote nothing";
    {
        standin::Servidor escritor(base);
        listas(escritor);
        escritor.call(standin::parsearExec("Exec zubSetParametros @Opcion='A', @Parametro='X', @Valor='1', @ValorA='',"
                                           " @Unico='N', @IdUsuario='admin'"));
    }
    EXPECT_TRUE(estadisticas().contains("PRODUCCIONORDENENC")) << estadisticas().toStdString();
}
