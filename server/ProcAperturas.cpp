/*
 * Serves a per-user stock watch and box-opening orders. The stock watch keeps a minimum per
 * article and warehouse in MonitorSaldos and comes with its warehouse and lot lookups. A
 * box-opening order turns boxed presentations of an article into its unit presentations. Such an
 * order is numbered by reservar from the Correlativos row 'AbrirCajas' and created PENDIENTE by
 * crear. agregarLinea and borrarLinea change its lines until it is APLICADA. aplicar then moves
 * the stock from the exit warehouse to the entry warehouse, writing an 'AC' movement on each side
 * of every line.
 */
#include "server/Subsistemas.h"
#include "server/Limites.h"
#include <cmath>

namespace standin {

namespace {

using db::Answer;
using db::Value;

// The smallest quantity treated as non-zero: half of the fourth decimal, so anything below it
// rounds to 0 when stored.
constexpr double kCero = 0.00005;

QString s(const char* t) { return QString::fromLatin1(t); }

// A missing warehouse and one whose Estado is not 'A' get the same refusal; an empty code is
// refused the same way.
void exigirBodegaActiva(Contexto& c, const QString& bodega)
{
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Bodegas WHERE IdBodega=? AND Estado='A'"), {bodega}))
        throw Rechazo(QStringLiteral("La bodega '%1' no existe o esta inactiva").arg(bodega));
}

// ---- stock watch ----

// zubGetMonitorSaldos A: the user's entries, by article, then warehouse.
Answer monitor(Contexto& c)
{
    // Sorts by the shown description, with the raw codes breaking ties, so entries whose articles
    // share a description keep a stable order. Missing article or warehouse rows show their codes
    // instead.
    return c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, IFNULL(a.Descripcion, m.IdArticulo) AS Articulo, m.Minimo, IFNULL(b.Nombre, m.IdBodega)"
                       " AS Bodega FROM MonitorSaldos m"
                       " LEFT JOIN Articulos a ON a.IdArticulo=m.IdArticulo AND a.IdTipoArticulo=m.IdTipoArticulo"
                       " LEFT JOIN Bodegas b ON b.IdBodega=m.IdBodega WHERE m.IdUsuario=?"
                       " ORDER BY Articulo, m.IdArticulo, m.IdTipoArticulo, Bodega, m.IdBodega"),
        {c.texto(s("IdUsuario")).trimmed()});
}

// zubSetMonitorSaldos A: one minimum per (user, article, warehouse); a repeat replaces the minimum.
Answer grabarMonitor(Contexto& c)
{
    const QString usuario = c.texto(s("IdUsuario")).trimmed();
    const QString articulo = c.texto(s("IdArticulo")).trimmed();
    const qint64 tipo = c.entero(s("IdTipoArticulo"));
    const QString bodega = c.texto(s("IdBodega")).trimmed();
    const double minimo = c.decimal(s("Minimo"));
    if (usuario.isEmpty())
        throw Rechazo(s("El usuario es obligatorio"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Articulos WHERE IdArticulo=? AND IdTipoArticulo=?"), {articulo, tipo}))
        throw Rechazo(QStringLiteral("El articulo '%1' de tipo %2 no existe").arg(articulo).arg(tipo));
    exigirBodegaActiva(c, bodega);
    // The negated test also refuses NaN, and any minimum no larger than kCero counts as zero.
    if (!(minimo > kCero))
        throw Rechazo(s("El minimo debe ser mayor a cero"));
    // A new IdTabla is one past the largest of the highest in use, 7000 and the table's
    // sqlite_sequence entry, so the first entry is 7001. On a repeated (user, article, type,
    // warehouse) the conflict keeps the existing row and its IdTabla, replacing only Minimo and
    // FechaModifica. The minimum is stored rounded by redondo4.
    c.bd.ejecutar(QStringLiteral("INSERT INTO MonitorSaldos (IdTabla, IdUsuario, IdArticulo, IdTipoArticulo, IdBodega, Minimo,"
                                 " FechaModifica) VALUES ((SELECT MAX(IFNULL(MAX(IdTabla),0), 7000, IFNULL((SELECT seq FROM sqlite_sequence"
                                 " WHERE name='MonitorSaldos'),0)) + 1 FROM MonitorSaldos),?,?,?,?,?,?)"
                                 " ON CONFLICT (IdUsuario, IdArticulo, IdTipoArticulo, IdBodega) DO UPDATE SET"
                                 " Minimo=excluded.Minimo, FechaModifica=excluded.FechaModifica"),
                  {usuario, articulo, tipo, bodega, redondo4(minimo), c.ahoraIso()});
    return db::respuestaError();
}

// zubSetMonitorSaldos B: deletes one entry.
Answer borrarMonitor(Contexto& c)
{
    const qint64 id = c.entero(s("IdTabla"));
    // A result of zero from ejecutar means no entry had that IdTabla, and the call is refused.
    if (c.bd.ejecutar(QStringLiteral("DELETE FROM MonitorSaldos WHERE IdTabla=?"), {id}) == 0)
        throw Rechazo(QStringLiteral("La entrada %1 del monitoreo no existe").arg(id));
    return db::respuestaError();
}

// zubGetBodegas A: every active warehouse.
Answer bodegasActivas(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdBodega, Nombre FROM Bodegas WHERE Estado='A' ORDER BY IdBodega"));
}

// ---- box-opening orders ----

struct Apertura {
    qint64 numero = 0;
    QString estado;
    // salida is the warehouse stock leaves in aplicar, and entrada the warehouse it arrives in.
    QString salida;
    QString entrada;
};

Apertura leerApertura(Contexto& c, qint64 numero)
{
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT Estado, IdBodegaSalida, IdBodegaEntrada FROM AperturasCajas WHERE Numero=?"), {numero});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La orden de apertura %1 no existe").arg(numero));
    return {numero, r.value(0, 0).str(), r.value(0, 1).str(), r.value(0, 2).str()};
}

Apertura pendiente(Contexto& c, qint64 numero)
{
    const Apertura a = leerApertura(c, numero);
    // Every state other than APLICADA passes, so an order stays editable until it is applied;
    // crear writes PENDIENTE.
    if (a.estado == QLatin1String("APLICADA"))
        throw Rechazo(QStringLiteral("La orden de apertura %1 ya fue aplicada").arg(numero));
    return a;
}

// AbrirCajas Get A: reserves the next number. Each call consumes one, and a number an order already holds is
// skipped, so two callers never get the same number.
Answer reservar(Contexto& c)
{
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('AbrirCajas', 1) ON CONFLICT (Tipo) DO NOTHING"));
    qint64 n = 0;
    // Each pass reads the counter and then advances it, so the number read is consumed even when
    // an order already holds it. For example, with the counter at 4 and order 4 existing, 4 is
    // skipped, 5 is returned and the counter is left at 6.
    do {
        n = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='AbrirCajas'")).toInt();
        c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=Siguiente+1 WHERE Tipo='AbrirCajas'"));
    } while (c.bd.existe(QStringLiteral("SELECT 1 FROM AperturasCajas WHERE Numero=?"), {n}));
    return Answer({s("Error"), s("CORRE")}, {{Value(QString()), Value(n)}});
}

// The shared header query. Warehouse names fall back to their codes, and the upper-case aliases
// are the column names the windows read.
const char* kCabecera =
    "SELECT a.Numero, a.Fecha AS FECHA, IFNULL(s.Nombre, a.IdBodegaSalida) AS SALE, IFNULL(e.Nombre, a.IdBodegaEntrada) AS ENTRA,"
    " a.Estado AS ESTADO, a.IdUsuario AS USUARIO, a.Notas AS NOTAS FROM AperturasCajas a"
    " LEFT JOIN Bodegas s ON s.IdBodega=a.IdBodegaSalida LEFT JOIN Bodegas e ON e.IdBodega=a.IdBodegaEntrada";

// AbrirCajas Get B: every order, newest first.
Answer aperturas(Contexto& c)
{
    return c.bd.consultar(QString::fromLatin1(kCabecera) + QStringLiteral(" ORDER BY a.Numero DESC"));
}

// AbrirCajas Get C: one order (no row when it does not exist).
Answer apertura(Contexto& c)
{
    return c.bd.consultar(QString::fromLatin1(kCabecera) + QStringLiteral(" WHERE a.Numero=?"), {c.entero(s("NUMERO"))});
}

// AbrirCajas Get D / E: the article's active presentations that are boxes (Factor > 1) / units (Factor <= 1).
Answer presentaciones(Contexto& c, bool cajas)
{
    // Factor > 1 marks a box and a factor of at most 1 a unit, the same split that presentacionDe
    // enforces. Only active presentations of the trimmed article are listed.
    return c.bd.consultar(QStringLiteral("SELECT IdPresentacion AS IDPRESENTACION, Descripcion AS DESCRIPCION FROM Presentaciones"
                                         " WHERE IdArticulo=? AND Estado='A' AND ")
                              + (cajas ? QStringLiteral("Factor > 1") : QStringLiteral("Factor <= 1"))
                              + QStringLiteral(" ORDER BY IdPresentacion"),
                          {c.texto(s("IDARTICULO")).trimmed()});
}
Answer presentacionesCaja(Contexto& c) { return presentaciones(c, true); }
Answer presentacionesUnidad(Contexto& c) { return presentaciones(c, false); }

// AbrirCajas Get F: the lines of an order, with the resulting units.
Answer lineas(Contexto& c)
{
    // CANTIDAD_D is the units a line yields: boxes times the box factor over the unit factor,
    // rounded to four decimals. For example, 3 boxes of factor 12 opened into units of factor 1
    // give 36. A missing origin presentation gives 0, and a missing destination divides by 1.
    return c.bd.consultar(
        QStringLiteral("SELECT l.IdTabla AS IDTABLA, l.IdArticulo AS CODIGO,"
                       " IFNULL((SELECT MIN(a.Descripcion) FROM Articulos a WHERE a.IdArticulo=l.IdArticulo),'') AS ARTICULO,"
                       " IFNULL(o.Descripcion,'') AS DE, l.Cantidad_O AS CANTIDAD_O, IFNULL(d.Descripcion,'') AS A,"
                       " ROUND(l.Cantidad_O * IFNULL(o.Factor,0) / IFNULL(d.Factor,1), 4) AS CANTIDAD_D"
                       " FROM AperturasCajasLineas l LEFT JOIN Presentaciones o ON o.IdPresentacion=l.IdPresentacion_O"
                       " LEFT JOIN Presentaciones d ON d.IdPresentacion=l.IdPresentacion_D WHERE l.Numero=? ORDER BY l.IdTabla"),
        {c.entero(s("NUMERO"))});
}

// zubGetLotes E: the article's lots that hold stock, and lot 0 when the article holds stock there.
Answer lotesConExistencia(Contexto& c)
{
    // ?1 binds the single article parameter in both places. The stock summed is the article's KU
    // in that lot across every warehouse and presentation, with no pending assignments taken off.
    return c.bd.consultar(
        QStringLiteral("SELECT l.IdLote AS IDLOTE, IFNULL(l.Numero_Lote,'') AS NUMERO_LOTE, l.Fecha_Produccion AS FECHA_PRODUCCION,"
                       " l.Fecha_Vencimiento AS FECHA_VENCIMIENTO FROM Lotes l WHERE (l.IdLote=0 OR l.IdArticulo=?1) AND"
                       " (SELECT IFNULL(SUM(x.CantidadKU),0) FROM Existencias x JOIN Presentaciones p ON"
                       " p.IdPresentacion=x.IdPresentacion WHERE x.IdLote=l.IdLote AND p.IdArticulo=?1) > 0.00005"
                       " ORDER BY l.IdLote"),
        {c.texto(s("IDARTICULO")).trimmed()});
}

// AbrirCajas Set A: creates the order under a reserved number.
Answer crear(Contexto& c)
{
    // The number need only be positive and unused; reservar's loop later skips any number taken
    // this way. The number is checked before the warehouses, so a used number is reported first.
    const qint64 numero = c.entero(s("NUMERO"));
    const QString usuario = c.texto(s("USUARIO")).trimmed();
    const QString salida = c.texto(s("BODEGASALIDA")).trimmed();
    const QString entrada = c.texto(s("BODEGAENTRADA")).trimmed();
    if (numero <= 0)
        throw Rechazo(QStringLiteral("El numero de apertura %1 no es valido").arg(numero));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM AperturasCajas WHERE Numero=?"), {numero}))
        throw Rechazo(QStringLiteral("El numero de apertura %1 ya fue usado").arg(numero));
    if (salida.isEmpty())
        throw Rechazo(s("Debe indicar la bodega de salida"));
    if (entrada.isEmpty())
        throw Rechazo(s("Debe indicar la bodega de entrada"));
    exigirBodegaActiva(c, salida);
    exigirBodegaActiva(c, entrada);
    c.bd.ejecutar(QStringLiteral("INSERT INTO AperturasCajas (Numero, Fecha, IdBodegaSalida, IdBodegaEntrada, Estado, IdUsuario, Notas)"
                                 " VALUES (?,?,?,?,'PENDIENTE',?,?)"),
                  {numero, c.ahoraIso(), salida, entrada, usuario, c.textoOpcional(s("NOTAS"))});
    return db::respuestaError();
}

// The presentation of the article and its factor; refused when it is not a box (caja) or unit presentation.
double presentacionDe(Contexto& c, qint64 id, const QString& articulo, bool caja)
{
    // A presentation that is missing, inactive or of another article gets the same refusal as one
    // of the wrong kind: a box needs Factor > 1, a unit at most 1. agregarLinea calls it only for
    // that refusal.
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Factor FROM Presentaciones WHERE IdPresentacion=? AND IdArticulo=? AND"
                                                   " Estado='A'"),
                                    {id, articulo});
    const double factor = r.isEmpty() ? 0 : r.value(0, 0).toDouble();
    if (r.isEmpty() || (caja ? !(factor > 1) : factor > 1))
        throw Rechazo(QStringLiteral("La presentacion %1 no es una presentacion de %2 del articulo '%3'")
                          .arg(id)
                          .arg(caja ? s("caja") : s("unidad"), articulo));
    return factor;
}

// AbrirCajas Set B: adds a line to a pending order.
Answer agregarLinea(Contexto& c)
{
    const qint64 numero = c.entero(s("NUMERO"));
    const QString articulo = c.texto(s("IDARTICULO")).trimmed();
    const qint64 origen = c.entero(s("IDPRESENTACION_O"));
    const qint64 destino = c.entero(s("IDPRESENTACION_D"));
    const double cajas = c.decimal(s("CANTIDAD_O"));
    const qint64 lote = c.entero(s("IDLOTE"));
    // The order must exist and not be applied before the presentations, the lot and the quantity
    // are checked.
    pendiente(c, numero);
    presentacionDe(c, origen, articulo, true);
    presentacionDe(c, destino, articulo, false);
    const Answer l = c.bd.consultar(QStringLiteral("SELECT IdArticulo FROM Lotes WHERE IdLote=?"), {lote});
    if (l.isEmpty())
        throw Rechazo(QStringLiteral("El lote %1 no existe").arg(lote));
    // Lot 0 belongs to no article and is accepted for any. Every other lot must belong to the
    // article, compared without regard to case.
    if (lote != 0 && l.value(0, 0).str().compare(articulo, Qt::CaseInsensitive) != 0)
        throw Rechazo(QStringLiteral("El lote %1 no es del articulo '%2'").arg(lote).arg(articulo));
    // The negated test also refuses NaN and any quantity no larger than kCero.
    if (!(cajas > kCero))
        throw Rechazo(s("La cantidad debe ser mayor a cero"));
    // IdTabla is allocated as in MonitorSaldos: one past the largest of the highest in use, 5099
    // and the sqlite_sequence entry, so the first line is 5100. Boxes are stored rounded to four
    // decimals. Stock is checked only later, by aplicar.
    c.bd.ejecutar(QStringLiteral("INSERT INTO AperturasCajasLineas (IdTabla, Numero, IdArticulo, IdPresentacion_O, IdPresentacion_D,"
                                 " Cantidad_O, IdLote) VALUES ((SELECT MAX(IFNULL(MAX(IdTabla),0), 5099, IFNULL((SELECT seq FROM"
                                 " sqlite_sequence WHERE name='AperturasCajasLineas'),0)) + 1 FROM AperturasCajasLineas),"
                                 "?,?,?,?,?,?)"),
                  {numero, articulo, origen, destino, redondo4(cajas), lote});
    return db::respuestaError();
}

// AbrirCajas Set C: deletes a line of a pending order.
Answer borrarLinea(Contexto& c)
{
    const qint64 id = c.entero(s("IDTABLA"));
    // The line's order is read first, so only a line of an order not yet applied can be deleted; a
    // null Numero means no line has that IdTabla.
    const Value numero = c.bd.escalar(QStringLiteral("SELECT Numero FROM AperturasCajasLineas WHERE IdTabla=?"), {id});
    if (numero.isNull())
        throw Rechazo(QStringLiteral("La linea %1 no existe").arg(id));
    pendiente(c, numero.toInt());
    c.bd.ejecutar(QStringLiteral("DELETE FROM AperturasCajasLineas WHERE IdTabla=?"), {id});
    return db::respuestaError();
}

// AbrirCajas Set D: applies the order, all or nothing. Answers ERROR 0 on success, 1 with ERRDESC on a refusal.
Answer aplicar(Contexto& c)
{
    const QStringList cols{s("ERROR"), s("ERRDESC")};
    // Each refusal of this procedure carries an ERROR/ERRDESC answer with ERROR 1, the same
    // columns as the success answer, instead of a plain message.
    const auto rechazo = [&](const QString& texto) { return Rechazo(Answer(cols, {{Value(1), Value(texto)}})); };
    const qint64 numero = c.entero(s("NUMERO"));
    const QString usuario = c.texto(s("USUARIO")).trimmed();
    Apertura a;
    try {
        // pendiente's refusal is wrapped again, with its first cell becoming ERRDESC, so unknown
        // and already applied orders answer in the ERROR/ERRDESC form too.
        a = pendiente(c, numero);
    } catch (const Rechazo& r) {
        throw rechazo(r.respuesta.value(0, 0).str());
    }
    // Inner joins leave out lines whose presentations have no row. Column 3 is the KU leaving
    // (boxes times box factor), 6 the boxes, 7 the box's cost per KU (Costo/Factor) and 8 the unit
    // factor. The description and lot number fall back to their codes for the message.
    const Answer l = c.bd.consultar(
        QStringLiteral("SELECT l.IdPresentacion_O, l.IdPresentacion_D, l.IdLote, l.Cantidad_O * o.Factor,"
                       " IFNULL((SELECT MIN(x.Descripcion) FROM Articulos x WHERE x.IdArticulo=l.IdArticulo), l.IdArticulo),"
                       " IFNULL(t.Numero_Lote, CAST(l.IdLote AS TEXT)), l.Cantidad_O, o.Costo / o.Factor, d.Factor"
                       " FROM AperturasCajasLineas l JOIN Presentaciones o ON o.IdPresentacion=l.IdPresentacion_O"
                       " JOIN Presentaciones d ON d.IdPresentacion=l.IdPresentacion_D LEFT JOIN Lotes t ON t.IdLote=l.IdLote"
                       " WHERE l.Numero=? ORDER BY l.IdTabla"),
        {numero});
    if (l.isEmpty())
        throw rechazo(QStringLiteral("La orden de apertura %1 no tiene lineas").arg(numero));
    for (int i = 0; i < l.rowCount(); ++i) {
        // The KU is rounded as it is stored before it is compared, so the check and the
        // subtraction use the same figure.
        const double ku = redondo4(l.value(i, 3).toDouble());
        // Only what is available may leave: stock less its pending assignments to orders. Several lines may
        // draw on one stock row: what the earlier ones took is already subtracted.
        const double existencia =
            c.bd
                .escalar(QStringLiteral("SELECT e.CantidadKU - IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE"
                                        " g.Estado='P' AND g.IdPresentacion=e.IdPresentacion AND g.IdLote=e.IdLote AND"
                                        " g.IdBodega=e.IdBodega),0) FROM Existencias e WHERE e.IdPresentacion=? AND"
                                        " e.IdLote=? AND e.IdBodega=?"),
                         {l.value(i, 0), l.value(i, 2), a.salida})
                .toDouble();
        // A shortfall smaller than kCero is tolerated: with 10 KU to move, 9.99996 available
        // passes while 9.9999 is refused.
        if (existencia < ku - kCero)
            throw rechazo(QStringLiteral("Existencia insuficiente de %1 lote %2 en bodega %3")
                              .arg(l.value(i, 4).str(), l.value(i, 5).str(), a.salida));
        // Both movements carry the box presentation's cost per KU, so the value per KU moves
        // unchanged from the boxes to the units.
        const double costoKU = l.value(i, 7).toDouble();
        // This subtraction must land before the next line's availability query, which reads the
        // same row; ROUND keeps the stored quantity at four decimals.
        c.bd.ejecutar(QStringLiteral("UPDATE Existencias SET CantidadKU=ROUND(CantidadKU-?,4) WHERE IdPresentacion=? AND"
                                     " IdLote=? AND IdBodega=?"),
                      {ku, l.value(i, 0), l.value(i, 2), a.salida});
        // The entry side upserts the unit presentation's row under the same lot, creating it when
        // the entry warehouse does not hold that presentation yet.
        c.bd.ejecutar(QStringLiteral("INSERT INTO Existencias (IdPresentacion, IdLote, IdBodega, CantidadKU) VALUES (?,?,?,?)"
                                     " ON CONFLICT (IdPresentacion, IdLote, IdBodega) DO UPDATE SET"
                                     " CantidadKU=ROUND(CantidadKU+excluded.CantidadKU,4)"),
                      {l.value(i, 1), l.value(i, 2), a.entrada, ku});
        const QString movimiento = QStringLiteral("INSERT INTO Movimientos (Tipo, IdPresentacion, IdLote, IdBodega, Cantidad,"
                                                  " CantidadKU, CostoKU, IdUsuario, Fecha) VALUES ('AC',?,?,?,?,?,?,?,?)");
        // The exit movement is negative, in boxes (Cantidad_O) and in KU.
        c.bd.ejecutar(movimiento, {l.value(i, 0), l.value(i, 2), a.salida, -l.value(i, 6).toDouble(), -ku, costoKU, usuario,
                                   c.ahoraIso()});
        // The entry movement is positive, with its quantity in units: KU over the unit factor, so
        // 36 KU at factor 1 is 36 units.
        c.bd.ejecutar(movimiento, {l.value(i, 1), l.value(i, 2), a.entrada, redondo4(ku / l.value(i, 8).toDouble()), ku, costoKU,
                                   usuario, c.ahoraIso()});
    }
    // Writing APLICADA last means pendiente refuses any later change, and any second application,
    // of the order.
    c.bd.ejecutar(QStringLiteral("UPDATE AperturasCajas SET Estado='APLICADA', IdUsuarioAplica=?, FechaAplica=? WHERE Numero=?"),
                  {usuario, c.ahoraIso(), numero});
    return Answer(cols, {{Value(0), Value(QString())}});
}

} // namespace

// Binds each pair of procedure name and code to its handler; zubGetBodegas and zubGetLotes receive
// only codes A and E here.
void procedimientosAperturas(Registro& r)
{
    r.agregar(s("zubGetMonitorSaldos"), s("A"), monitor);
    r.agregar(s("zubSetMonitorSaldos"), s("A"), grabarMonitor);
    r.agregar(s("zubSetMonitorSaldos"), s("B"), borrarMonitor);
    // The searched list (F) is the older lookup's.
    r.agregar(s("zubGetBodegas"), s("A"), bodegasActivas);
    r.agregar(s("zubGetLotes"), s("E"), lotesConExistencia);
    const QString get = s("zubGetProdAbrirCajas");
    const QString set = s("zubSetProdAbrirCajas");
    r.agregar(get, s("A"), reservar);
    r.agregar(get, s("B"), aperturas);
    r.agregar(get, s("C"), apertura);
    r.agregar(get, s("D"), presentacionesCaja);
    r.agregar(get, s("E"), presentacionesUnidad);
    r.agregar(get, s("F"), lineas);
    r.agregar(set, s("A"), crear);
    r.agregar(set, s("B"), agregarLinea);
    r.agregar(set, s("C"), borrarLinea);
    r.agregar(set, s("D"), aplicar);
}

} // namespace standin
