/*
 * Serves the ERP posting of a production order as numbered options of one procedure name: a
 * pending flag, the lines to post, a pre-post check and the recording of the ERP document number,
 * each for the material issue and for the product receipt. Every option runs through impedimento,
 * which reads the order header and its OrdenesErp row and returns a refusal text, or an empty
 * string when posting may go ahead. The line options reuse consumo and produccion, the same
 * queries impedimento runs, so a check and the lines it approves agree. Recording writes
 * OrdenesErp, which impedimento then reads to refuse a second posting of the same side.
 */
#include "server/Subsistemas.h"
#include "server/Limites.h"
#include <cmath>

// What the ERP posting of a costed order reads and records: the material the order consumed (goods issue),
// the product it made (goods receipt), and the ERP document numbers once they are posted.
namespace standin {

// Declared here so procedimientosErp can register the older order procedures in the same pass.
void procedimientosOrdenesViejo(Registro& r); // ProcOrdenesViejo.cpp

// IF NOT EXISTS lets this run on every start without touching stored rows. Each order has at most
// one row, keyed by the order id, with separate number and date columns for the issue and for the
// receipt.
void esquemaErp(Bd& bd)
{
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS OrdenesErp (
    IdOrdenProduccion INTEGER PRIMARY KEY, IdSapSalida INTEGER, FechaSalida DATETIME, IdUsuarioSalida TEXT,
    IdSapEntrada INTEGER, FechaEntrada DATETIME);
)sql"));
}

namespace {

using db::Answer;
using db::Value;

// Delivered rows of the order less what was returned against each: what the order consumed.
Answer consumo(Contexto& c, qint64 orden)
{
    // The returned quantity is subtracted twice, once for the output column and once in WHERE, so
    // a fully returned delivery drops out. The 0.00005 bound leaves out nets that would round to 0
    // at 4 decimals. Example: delivered 10 with returns of 4 and 6 gives a net of 0 and no row;
    // delivered 10 with 2.5 returned gives 7.5. The CASEs prefer the delivery's own item code and
    // lot, and a delivery with IdLote 0 gets an empty lot.
    return c.bd.consultar(
        QStringLiteral(
            "SELECT CASE WHEN IFNULL(e.ItemCode,'')<>'' THEN e.ItemCode ELSE p.IdArticulo END AS ItemCode,"
            " p.IdArticulo, e.IdBodega,"
            " ROUND(e.CantidadKU - IFNULL((SELECT SUM(d.CantidadPK) FROM Devoluciones d WHERE d.IdEntrega=e.IdTabla),0),4)"
            " AS Cantidad,"
            " CASE WHEN IFNULL(e.LoteSAP,'')<>'' THEN e.LoteSAP WHEN e.IdLote=0 THEN '' ELSE IFNULL(l.Numero_Lote,'') END"
            " AS LoteSAP, e.CostoKU"
            " FROM Entregas e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
            " LEFT JOIN Lotes l ON l.IdLote=e.IdLote"
            " WHERE e.IdOrdenProduccion=? AND e.Estado='E'"
            " AND e.CantidadKU - IFNULL((SELECT SUM(d.CantidadPK) FROM Devoluciones d WHERE d.IdEntrega=e.IdTabla),0) > 0.00005"
            " ORDER BY e.IdTabla"),
        {orden});
}

// The product lines: effective units into the receiving warehouse (else the first active finished-product
// warehouse) at the costing's production cost per unit, in the order's lot.
Answer produccion(Contexto& c, qint64 orden)
{
    // The warehouse falls back to the lowest-numbered active warehouse that has a ProPT parameter
    // row; when none exists IdBodega stays Null, which impedimento turns into a refusal. Lines at
    // or below 0.00005 units are left out. The lot and its dates come from the order header, so
    // every line carries the same lot.
    const Answer l = c.bd.consultar(
        QStringLiteral(
            "SELECT op.IdTabla, CASE WHEN IFNULL(p.ItemCode,'')<>'' THEN p.ItemCode ELSE p.IdArticulo END AS ItemCode,"
            " IFNULL(op.IdBodega, (SELECT b.IdBodega FROM Bodegas b JOIN BodegasParametro bp ON bp.IdBodega=b.IdBodega"
            "  AND bp.TipoParametro='ProPT' WHERE b.Estado='A' ORDER BY b.IdBodega LIMIT 1)) AS IdBodega,"
            " IFNULL(op.CantidadProducida, op.Cantidad) AS CantidadProducida,"
            " IFNULL(lo.Numero_Lote,'') AS Lote, lo.Fecha_Vencimiento AS FVenc, lo.Fecha_Produccion AS FProd"
            " FROM OrdenPresentaciones op JOIN Presentaciones p ON p.IdPresentacion=op.IdPresentacion"
            " JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=op.IdOrdenProduccion"
            " LEFT JOIN Lotes lo ON lo.IdLote=o.IdLote"
            " WHERE op.IdOrdenProduccion=? AND IFNULL(op.CantidadProducida, op.Cantidad) > 0.00005 ORDER BY op.IdTabla"),
        {orden});
    // The production cost per unit of each line, as the costing detail shows it.
    const Answer costos = registro().buscar(QStringLiteral("zubGetOrdenProduccion"), QStringLiteral("28"))(c);
    // Keyed by the IdTabla column of the costing answer and matched below against op.IdTabla; a
    // line with no entry gets 0 through the default of costo.value, and a repeated IdTabla keeps
    // the last cost inserted.
    QHash<qint64, double> costo;
    for (int i = 0; i < costos.rowCount(); ++i)
        costo.insert(costos.value(i, QStringLiteral("IdTabla")).toInt(), costos.value(i, QStringLiteral("CostoProduccion")).toDouble());
    // The internal IdTabla column is dropped from the output; IdBodega is passed as text, the form
    // in which impedimento tests it for emptiness.
    Answer out({QStringLiteral("ItemCode"), QStringLiteral("IdBodega"), QStringLiteral("CantidadProducida"),
                QStringLiteral("CostoProduccion"), QStringLiteral("Lote"), QStringLiteral("FVenc"), QStringLiteral("FProd")});
    // Column indexes follow the SELECT: 1 item code, 2 warehouse, 3 quantity, 4 lot, 5 expiry, 6
    // production date. Example: a unit cost of 12.345678 is sent as 12.3457.
    for (int i = 0; i < l.rowCount(); ++i)
        out.appendRow({l.value(i, 1), Value(l.value(i, 2).str()), l.value(i, 3),
                       Value(redondo4(costo.value(l.value(i, 0).toInt(), 0.0))), l.value(i, 4), l.value(i, 5), l.value(i, 6)});
    return out;
}

// Why the order's issue (salida) or receipt cannot be posted now; "" when it can.
QString impedimento(Contexto& c, qint64 orden, bool salida)
{
    // LEFT JOIN so an order that was never posted still returns its header, with Null document
    // numbers.
    const Answer o = c.bd.consultar(
        QStringLiteral("SELECT o.Estado, o.Cerrada, o.FechaCosteo, o.FechaCierre, x.IdSapSalida, x.IdSapEntrada"
                       " FROM PRODUCCIONORDENENC o LEFT JOIN OrdenesErp x ON x.IdOrdenProduccion=o.IDORDENPRODUCCION"
                       " WHERE o.IDORDENPRODUCCION=?"),
        {orden});
    if (o.isEmpty())
        return QStringLiteral("La orden %1 no existe").arg(orden);
    const QString estado = o.value(0, 0).str();
    // The order counts as closed only in state F with a nonzero Cerrada, or in state V.
    if (!((estado == QLatin1String("F") && o.value(0, 1).toInt() != 0) || estado == QLatin1String("V")))
        return QStringLiteral("La orden %1 no ha sido cerrada").arg(orden);
    // A Null costing date refuses; so does a costing earlier than the closing. Example: closed at
    // 10:00 and costed at 09:00 is refused; with a Null closing date any costing date passes.
    if (o.value(0, 2).isNull() || (!o.value(0, 3).isNull() && o.value(0, 2).toDateTime() < o.value(0, 3).toDateTime()))
        return QStringLiteral("La orden %1 no ha sido costeada").arg(orden);
    // Column 4 holds the issue number and 5 the receipt number; a non-Null one means that side is
    // already posted, so each side can be posted once while the other stays open.
    const Value registrado = o.value(0, salida ? 4 : 5);
    if (!registrado.isNull())
        return salida ? QStringLiteral("La salida de la orden %1 ya fue registrada en el ERP (documento %2)").arg(orden).arg(registrado.toInt())
                      : QStringLiteral("La entrada de la orden %1 ya fue registrada en el ERP (documento %2)").arg(orden).arg(registrado.toInt());
    // The issue needs at least one consumed line with a positive net quantity.
    if (salida && consumo(c, orden).isEmpty())
        return QStringLiteral("La orden %1 no tiene material consumido que descargar").arg(orden);
    if (!salida) {
        const Answer p = produccion(c, orden);
        if (p.isEmpty())
            return QStringLiteral("La orden %1 no tiene producto terminado que ingresar").arg(orden);
        // A line without a warehouse means no active ProPT warehouse was found for a line that
        // names none of its own.
        for (int i = 0; i < p.rowCount(); ++i)
            if (p.value(i, QStringLiteral("IdBodega")).str().isEmpty())
                return QStringLiteral("No hay bodegas de producto terminado activas");
    }
    return {};
}

// Options 1 and 3: 1 while the document is to be posted, else 0 (an unknown order too).
Answer bandera(Contexto& c, bool salida)
{
    // An unknown order also yields a refusal text, so it reports 0 just like an order already
    // posted.
    const bool pendiente = impedimento(c, c.entero(QStringLiteral("IdOrdenProduccion")), salida).isEmpty();
    return Answer({salida ? QStringLiteral("Salidas") : QStringLiteral("Entradas")}, {{Value(qint64(pendiente ? 1 : 0))}});
}

Answer salidas(Contexto& c) { return bandera(c, true); }
Answer entradas(Contexto& c) { return bandera(c, false); }
Answer lineasSalida(Contexto& c) { return consumo(c, c.entero(QStringLiteral("IdOrdenProduccion"))); }
Answer lineasEntrada(Contexto& c) { return produccion(c, c.entero(QStringLiteral("IdOrdenProduccion"))); }

// Options 7 and 8: the check just before the document is added.
Answer verificarSalida(Contexto& c)
{
    // Passes the refusal text, empty when posting may proceed, to db::respuestaError, so the
    // client sees the same wording registrar would refuse with.
    return db::respuestaError(impedimento(c, c.entero(QStringLiteral("IdOrdenProduccion")), true));
}
Answer verificarEntrada(Contexto& c)
{
    return db::respuestaError(impedimento(c, c.entero(QStringLiteral("IdOrdenProduccion")), false));
}

// Options 4 and 6: the ERP number of the posted document.
Answer registrar(Contexto& c, bool salida)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const qint64 documento = c.entero(QStringLiteral("IdSAP"));
    // A zero or negative document number is refused before any check on the order.
    if (documento <= 0)
        throw Rechazo(QStringLiteral("El documento del ERP %1 no es valido").arg(documento));
    // Checked again at record time, so a side posted since the client's check is refused and its
    // stored number is never overwritten.
    const QString motivo = impedimento(c, orden, salida);
    if (!motivo.isEmpty())
        throw Rechazo(motivo);
    // Makes sure the row exists before the UPDATE, which would otherwise touch nothing on the
    // first posting; DO NOTHING keeps an existing row with the other side's number intact.
    c.bd.ejecutar(QStringLiteral("INSERT INTO OrdenesErp (IdOrdenProduccion) VALUES (?) ON CONFLICT DO NOTHING"), {orden});
    c.bd.ejecutar(salida ? QStringLiteral("UPDATE OrdenesErp SET IdSapSalida=?, FechaSalida=? WHERE IdOrdenProduccion=?")
                         : QStringLiteral("UPDATE OrdenesErp SET IdSapEntrada=?, FechaEntrada=? WHERE IdOrdenProduccion=?"),
                  {documento, c.ahora(), orden});
    return db::respuestaError();
}

Answer registrarSalida(Contexto& c) { return registrar(c, true); }
Answer registrarEntrada(Contexto& c) { return registrar(c, false); }

} // namespace

// Each option string of zubGetOrdenProduccionSAP maps to one handler; the issue and receipt pairs
// are 1/3 for the flags, 2/5 for the lines, 4/6 to record and 7/8 to check.
void procedimientosErp(Registro& r)
{
    const QString sap = QStringLiteral("zubGetOrdenProduccionSAP");
    r.agregar(sap, QStringLiteral("1"), salidas);
    r.agregar(sap, QStringLiteral("2"), lineasSalida);
    r.agregar(sap, QStringLiteral("3"), entradas);
    r.agregar(sap, QStringLiteral("4"), registrarSalida);
    r.agregar(sap, QStringLiteral("5"), lineasEntrada);
    r.agregar(sap, QStringLiteral("6"), registrarEntrada);
    r.agregar(sap, QStringLiteral("7"), verificarSalida);
    r.agregar(sap, QStringLiteral("8"), verificarEntrada);
    procedimientosOrdenesViejo(r);
}

} // namespace standin
