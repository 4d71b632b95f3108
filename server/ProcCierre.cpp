/*
 * Schema, seed data and server handlers for closing a finished production order, registered by
 * procedimientosCierre under procedure and option codes. The Get handlers only read: warehouse
 * lists filtered by active state and a parameter type, presentation lines, delivered lots, returns
 * and empty containers. Each Set handler finds the owning order and calls exigirAbierta, so
 * nothing changes unless the order is finished ('F') and not closed. It then checks quantities and
 * warehouses and writes one row. generarDevolucion runs last: it turns every unapplied return and
 * empty container into an Existencias increase plus a MovimientosCierre row, flags them applied
 * and sets Cerrada, after which exigirAbierta refuses every Set call on that order. The tables
 * from esquemaCierre must exist before the seed or any handler runs.
 */
#include "server/Ordenes.h"
#include "server/Limites.h"
#include "server/Subsistemas.h"
#include <cmath>

// Order closing: produced quantities, registered returns and empty containers of a finished order, and
// the final closing that turns them into stock movements and marks the order closed.
namespace standin {

// Every statement uses IF NOT EXISTS, so running this again over an existing database changes
// nothing. The CHECK constraints limit returns to E1MP/E1ME and closing movements to those two
// plus EEV. NOCASE makes warehouse and article codes compare without regard to case.
// Aplicada/Aplicado start at 0, meaning not yet turned into stock by generarDevolucion.
void esquemaCierre(Bd& bd)
{
    // The index on IdEntrega serves the per-delivery sum in grabarDevolucion. The index on
    // IdOrdenProduccion serves the listings and the final closing, which all filter by order.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS Devoluciones (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdEntrega INTEGER NOT NULL,
    Tipo TEXT NOT NULL CHECK (Tipo IN ('E1MP','E1ME')), CantidadP REAL NOT NULL, CantidadPK REAL NOT NULL,
    IdBodega TEXT NOT NULL COLLATE NOCASE, Aplicada INTEGER NOT NULL DEFAULT 0,
    IdUsuarioCrea TEXT, FechaCrea DATETIME);
CREATE INDEX IF NOT EXISTS Devoluciones_Entrega ON Devoluciones (IdEntrega);
CREATE INDEX IF NOT EXISTS Devoluciones_Orden ON Devoluciones (IdOrdenProduccion);
CREATE TABLE IF NOT EXISTS EnvasesVacios (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdArticulo TEXT NOT NULL COLLATE NOCASE,
    IdPresentacion INTEGER NOT NULL, Cantidad REAL NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE,
    Aplicado INTEGER NOT NULL DEFAULT 0, FechaCrea DATETIME);
CREATE TABLE IF NOT EXISTS MovimientosCierre (
    IdMovimiento INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL,
    Tipo TEXT NOT NULL CHECK (Tipo IN ('E1MP','E1ME','EEV')), IdPresentacion INTEGER NOT NULL,
    IdLote INTEGER NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE, CantidadKU REAL NOT NULL,
    CostoKU REAL NOT NULL DEFAULT 0, IdDua INTEGER NOT NULL DEFAULT 0, Dua TEXT NOT NULL DEFAULT '',
    LineaDua INTEGER NOT NULL DEFAULT 0, IdUsuario TEXT, Fecha DATETIME);
)sql"));
}

// 1007 is finished and open: its material was delivered (three sacks of sugar for 100 kg, 100 bags),
// its production proposal is recorded, one whole sack is registered as a return and three empty
// buckets as empty containers. Like the other seeded deliveries, the seeded stock is the stock after them.
void semillaCierre(Semilla& s)
{
    Bd& bd = s.bd;
    // Seeds only while order 1007 exists, is finished and is still open, so a second seeding, or
    // one after the order was closed, adds nothing and cannot collide with the fixed IdTabla
    // values below.
    if (!bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007 AND Estado='F' AND Cerrada=0")))
        return;
    // Returns the IdTabla of the order's material line for an article; the scalar is bound
    // directly as the delivery's IdOrdenMaterial.
    auto linea = [&](const char* articulo) {
        return bd.escalar(QStringLiteral("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=1007 AND IdArticulo=?"),
                          {QString::fromLatin1(articulo)});
    };
    const QDateTime entregado = s.dia(-9, QTime(9, 0));
    // Delivery 2100 is 3 presentations of 101, lot 801, into B01 as 150 KU at cost 8, so 50 KU per
    // presentation. Delivery 2101 is 100 units of presentation 201 into B02. Estado 'E' is the
    // state lotesEntregados and grabarDevolucion accept.
    bd.ejecutar(QStringLiteral("INSERT INTO Entregas (IdTabla, IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion,"
                               " IdLote, IdBodega, Cantidad, CantidadKU, Estado, CostoKU, IdUsuarioCrea, FechaCrea, FechaEntrega)"
                               " VALUES (2100,1007,?,'S1MP',101,801,'B01',3,150,'E',8,'bodega',?,?),"
                               " (2101,1007,?,'S1ME',201,0,'B02',100,100,'E',0.8,'bodega',?,?)"),
                {linea("MP-001"), entregado, entregado, linea("ME-001"), entregado, entregado});
    // Every presentation line gets its planned quantity and kilos as produced, plus warehouse B03,
    // so the closing check for missing production or warehouse passes.
    bd.ejecutar(QStringLiteral("UPDATE OrdenPresentaciones SET CantidadProducida=Cantidad, KilosProducidos=Kilos, IdBodega='B03'"
                               " WHERE IdOrdenProduccion=1007"));
    // One presentation (50 KU) of delivery 2100 goes back to B01, unapplied. This leaves 150 - 50
    // = 100 KU pending for further returns of that delivery.
    bd.ejecutar(QStringLiteral("INSERT INTO Devoluciones (IdTabla, IdOrdenProduccion, IdEntrega, Tipo, CantidadP, CantidadPK,"
                               " IdBodega, IdUsuarioCrea, FechaCrea) VALUES (3000,1007,2100,'E1MP',1,50,'B01','costos',?)"),
                {s.dia(-1, QTime(9, 0))});
    // Three units of presentation 206 go to B05. At closing, Cantidad times the presentation's
    // Factor becomes the KU added to stock.
    bd.ejecutar(QStringLiteral("INSERT INTO EnvasesVacios (IdTabla, IdOrdenProduccion, IdArticulo, IdPresentacion, Cantidad,"
                               " IdBodega, FechaCrea) VALUES (3500,1007,'ME-005',206,3,'B05',?)"),
                {s.dia(-1, QTime(9, 5))});
}

namespace {

using db::Answer;
using db::Value;

// The two header fields that decide whether closing data may change; estado holds the letter codes
// tested in motivoNoAbierta.
struct OrdenCierre {
    qint64 id = 0;
    QString estado;
    bool cerrada = false;
};

// Refuses an order with no header row; any nonzero Cerrada counts as closed.
OrdenCierre leer(Contexto& c, qint64 id)
{
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {id});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(id));
    return {id, r.value(0, 0).str(), r.value(0, 1).toInt() != 0};
}

// Why an order cannot be closed, or '' when it is finished and open.
QString motivoNoAbierta(const OrdenCierre& o)
{
    // The state is tested before the closed flag, so a validated or annulled order reports that
    // state even when Cerrada is also set.
    if (o.estado == QLatin1String("V"))
        return QStringLiteral("La orden %1 ya fue validada").arg(o.id);
    if (o.estado == QLatin1String("A"))
        return QStringLiteral("La orden %1 esta anulada").arg(o.id);
    // Any state other than 'F' (after V and A) is reported as not finished; only 'F' reaches the
    // closed test.
    if (o.estado != QLatin1String("F"))
        return QStringLiteral("La orden %1 no ha sido finalizada").arg(o.id);
    if (o.cerrada)
        return QStringLiteral("La orden %1 ya fue cerrada").arg(o.id);
    return {};
}

// Closing data change only while the order is finished and not closed.
void exigirAbierta(const OrdenCierre& o)
{
    // A finished and closed order gets a message that mentions modification. motivoNoAbierta would
    // also refuse this case, only with different wording.
    if (o.estado == QLatin1String("F") && o.cerrada)
        throw Rechazo(QStringLiteral("La orden %1 ya fue cerrada, no se puede modificar").arg(o.id));
    const QString motivo = motivoNoAbierta(o);
    if (!motivo.isEmpty())
        throw Rechazo(motivo);
}

// Finds the order owning a row of `tabla` by the row's IdTabla. Callers pass fixed table names,
// since the name is spliced into the SQL. `noExiste` must carry %1 for the row id. leer then
// refuses a row whose order header is missing.
OrdenCierre ordenDeTabla(Contexto& c, const QString& tabla, qint64 id, const QString& noExiste)
{
    const Value orden = c.bd.escalar(QStringLiteral("SELECT IdOrdenProduccion FROM %1 WHERE IdTabla=?").arg(tabla), {id});
    if (orden.isNull())
        throw Rechazo(noExiste.arg(id));
    return leer(c, orden.toInt());
}

// True only for an active warehouse that has a BodegasParametro row of the given type; returns and
// produced quantities use it to check the chosen warehouse.
bool bodegaEn(Contexto& c, const QString& bodega, const char* lista)
{
    return c.bd.existe(QStringLiteral("SELECT 1 FROM Bodegas b JOIN BodegasParametro p ON p.IdBodega=b.IdBodega WHERE"
                                      " b.IdBodega=? AND b.Estado='A' AND p.TipoParametro=?"),
                       {bodega, QString::fromLatin1(lista)});
}

// Lists the warehouses that would pass bodegaEn for the same type, ordered by code.
Answer bodegasDe(Contexto& c, const char* lista)
{
    return c.bd.consultar(QStringLiteral("SELECT b.Nombre AS Bodega, b.IdBodega FROM Bodegas b JOIN BodegasParametro p ON"
                                         " p.IdBodega=b.IdBodega WHERE b.Estado='A' AND p.TipoParametro=? ORDER BY b.IdBodega"),
                          {QString::fromLatin1(lista)});
}

// Get 27: may the order be closed? `Formula` names the formula and its version, also when refused.
Answer ordenACerrar(Contexto& c)
{
    // Always answers one row. An empty Error means the order may be closed. Formula stays empty
    // when the order, its version or its formula is missing, because the joins are inner.
    const qint64 id = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Answer f = c.bd.consultar(QStringLiteral("SELECT f.Formula || ' - ' || v.Descripcion FROM PRODUCCIONORDENENC o"
                                                   " JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                                                   " JOIN Formulas f ON f.IdFormula=v.IdFormula WHERE o.IDORDENPRODUCCION=?"),
                                    {id});
    const QString formula = f.isEmpty() ? QString() : f.value(0, 0).str();
    Answer out({QStringLiteral("Error"), QStringLiteral("Formula")});
    QString error;
    // Existence is checked first so a missing order comes back as a message in the row rather than
    // the Rechazo leer would throw.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {id}))
        error = QStringLiteral("La orden %1 no existe").arg(id);
    else
        error = motivoNoAbierta(leer(c, id));
    out.appendRow({Value(error), Value(formula)});
    return out;
}

// Cierre Get 01: warehouses that take finished product.
Answer bodegasPT(Contexto& c)
{
    // The line id is read but not used: the list is the same for every line.
    c.entero(QStringLiteral("IdTabla"));
    return bodegasDe(c, "ProPT");
}
// The ProMP and ProME lists match the warehouses grabarDevolucion accepts for raw material and
// packaging returns.
Answer bodegasMP(Contexto& c) { return bodegasDe(c, "ProMP"); }
Answer bodegasME(Contexto& c) { return bodegasDe(c, "ProME"); }

// Empty-container warehouses are chosen by the Envases flag, not by BodegasParametro, the same
// test grabarEnvase applies.
Answer bodegasEnvases(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT Nombre AS Bodega, IdBodega FROM Bodegas WHERE Estado='A' AND Envases='S'"
                                         " ORDER BY IdBodega"));
}

// Cierre Get 02: the presentation lines with what was recorded as produced (0 while nothing is).
Answer presentaciones(Contexto& c)
{
    // IFNULL shows unrecorded production as 0 and ''. The final closing tests CantidadProducida IS
    // NULL, so a line shown as 0 may still block it. The LEFT JOIN keeps lines with no warehouse
    // yet.
    return c.bd.consultar(
        QStringLiteral("SELECT op.IdTabla, p.Factor, p.Descripcion, op.Cantidad, op.Kilos,"
                       " IFNULL(op.CantidadProducida,0) AS CantidadProducida, IFNULL(op.KilosProducidos,0) AS KilosProducidos,"
                       " IFNULL(op.IdBodega,'') AS IdBodega, IFNULL(b.Nombre,'') AS Bodega"
                       " FROM OrdenPresentaciones op JOIN Presentaciones p ON p.IdPresentacion=op.IdPresentacion"
                       " LEFT JOIN Bodegas b ON b.IdBodega=op.IdBodega WHERE op.IdOrdenProduccion=? ORDER BY op.IdTabla"),
        {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

// Cierre Get 03: the delivered lots of a material line; Cantidad in presentations.
Answer lotesEntregados(Contexto& c)
{
    // IdTabla here is the material line (Entregas.IdOrdenMaterial), and only deliveries in state
    // 'E' are listed. Articulos is matched on both article and type, as in the other listings.
    return c.bd.consultar(
        QStringLiteral("SELECT e.IdTabla, p.IdArticulo, a.Descripcion AS Articulo, p.Descripcion AS Presentacion,"
                       " IFNULL(l.Numero_Lote,'') AS Lote, e.Cantidad, e.IdBodega, IFNULL(b.Nombre,'') AS Bodega, p.Factor"
                       " FROM Entregas e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                       " JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Lotes l ON l.IdLote=e.IdLote LEFT JOIN Bodegas b ON b.IdBodega=e.IdBodega"
                       " WHERE e.IdOrdenMaterial=? AND e.Estado='E' ORDER BY e.IdTabla"),
        {c.entero(QStringLiteral("IdTabla"))});
}

// Cierre Get 05: the returns of one kind, applied or not; Cantidad in kilos or units.
Answer devoluciones(Contexto& c)
{
    // Tipo selects E1MP or E1ME. The DUA shown is the delivery's, and Bodega falls back to the
    // code when the warehouse row is missing.
    return c.bd.consultar(
        QStringLiteral("SELECT d.IdTabla, p.IdArticulo, a.Descripcion AS Articulo, p.Descripcion AS Presentacion,"
                       " IFNULL(v.Nombre,'') AS Proveedor, IFNULL(l.Numero_Lote,'') AS Lote, e.Dua, e.LineaDua,"
                       " d.CantidadPK AS Cantidad, IFNULL(b.Nombre,d.IdBodega) AS Bodega"
                       " FROM Devoluciones d JOIN Entregas e ON e.IdTabla=d.IdEntrega"
                       " JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                       " JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Proveedores v ON v.IdProveedor=p.IdProveedor LEFT JOIN Lotes l ON l.IdLote=e.IdLote"
                       " LEFT JOIN Bodegas b ON b.IdBodega=d.IdBodega"
                       " WHERE d.IdOrdenProduccion=? AND d.Tipo=? ORDER BY d.IdTabla"),
        {c.entero(QStringLiteral("IdOrdenProduccion")), c.texto(QStringLiteral("Tipo"))});
}

// Cierre Get 08: the empty containers of the order.
Answer envases(Contexto& c)
{
    // The lot is shown as a fixed text because closing always enters empty containers into lot 0.
    return c.bd.consultar(
        QStringLiteral("SELECT ev.IdTabla, ev.IdArticulo, a.Descripcion, p.Descripcion AS Presentacion,"
                       " 'Lote Unico' AS Numero_Lote, ev.Cantidad, IFNULL(b.Nombre,ev.IdBodega) AS Bodega"
                       " FROM EnvasesVacios ev JOIN Presentaciones p ON p.IdPresentacion=ev.IdPresentacion"
                       " JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Bodegas b ON b.IdBodega=ev.IdBodega WHERE ev.IdOrdenProduccion=? ORDER BY ev.IdTabla"),
        {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

// Cierre Set 01: produced quantity and receiving warehouse of a presentation line.
Answer grabarProducido(Contexto& c)
{
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    const double cantidad = c.decimal(QStringLiteral("CantidadP"));
    const double cantidadK = c.decimal(QStringLiteral("CantidadPK"));
    const double kilos = c.decimal(QStringLiteral("KilosP"));
    const QString bodega = c.texto(QStringLiteral("IdBodega")).trimmed();
    // Refuses a presentation line that does not exist, then one whose order is not finished and
    // open.
    const OrdenCierre o = ordenDeTabla(c, QStringLiteral("OrdenPresentaciones"), linea, QStringLiteral("La linea %1 no existe"));
    exigirAbierta(o);
    // Zero is accepted, so a line can be recorded as producing nothing.
    if (cantidad < 0 || kilos < 0)
        throw Rechazo(QStringLiteral("La cantidad no puede ser negativa"));
    if (!bodegaEn(c, bodega, "ProPT"))
        throw Rechazo(QStringLiteral("La bodega %1 no esta habilitada para producto terminado").arg(bodega));
    // The line's standard cost at costing is this quantity at the presentation's standard: refused here, where
    // the quantity can still be corrected.
    const Answer p = c.bd.consultar(QStringLiteral("SELECT op.IdPresentacion, o.TIPO FROM OrdenPresentaciones op JOIN PRODUCCIONORDENENC o"
                                                   " ON o.IDORDENPRODUCCION=op.IdOrdenProduccion WHERE op.IdTabla=?"),
                                    {linea});
    // A row is always found here, since ordenDeTabla already found the line and its order header.
    // A null order TIPO is passed to costoStandard as 0.
    const qint64 presentacion = p.value(0, 0).toInt();
    cifraEnRango(redondo4(redondo4(cantidad) * costoStandard(c.bd, presentacion, p.value(0, 1).isNull() ? 0 : p.value(0, 1).toInt())),
                 QStringLiteral("Costo STD (presentacion %1)").arg(presentacion));
    // The produced kilos share the order's costs among its presentations, and the produced quantity divides
    // them into the figures per unit: refused here, while the order can still be corrected, rather than at a
    // costing of the closed order.
    const auto antes = cifrasDeCosteoOrden(c.bd, o.id);
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE OrdenPresentaciones SET CantidadProducida=ROUND(?,4), KilosProducidos=ROUND(?,4),"
                                 " IdBodega=? WHERE IdTabla=?"),
                  {cantidad, kilos > 0.00005 ? kilos : cantidadK, bodega, linea});
    revisarCifrasDeCosteo(c.bd, o.id, antes);
    // Reached only when no check threw.
    return db::respuestaError();
}

// Cierre Set 02: registers a return of a delivered lot; CantidadPK (kilos or units) is what goes back.
Answer grabarDevolucion(Contexto& c)
{
    // IdTabla names the delivery being returned, not the return row.
    const qint64 entrega = c.entero(QStringLiteral("IdTabla"));
    const double cantidad = c.decimal(QStringLiteral("CantidadP"));
    const double ku = c.decimal(QStringLiteral("CantidadPK"));
    const QString bodega = c.texto(QStringLiteral("IdBodega")).trimmed();
    const QString tipo = c.texto(QStringLiteral("Tipo")).trimmed().toUpper();
    const Answer e = c.bd.consultar(QStringLiteral("SELECT IdOrdenProduccion, Tipo, CantidadKU, Estado FROM Entregas WHERE IdTabla=?"),
                                    {entrega});
    // A delivery in any state other than 'E' is reported as not existing, the same as a missing
    // one.
    if (e.isEmpty() || e.value(0, 3).str() != QLatin1String("E"))
        throw Rechazo(QStringLiteral("La entrega %1 no existe").arg(entrega));
    exigirAbierta(leer(c, e.value(0, 0).toInt()));
    // A delivery type ending in MP (as S1MP) is raw material, any other is packaging; the
    // requested Tipo must then be E1MP or E1ME accordingly.
    const bool mp = e.value(0, 1).str().endsWith(QLatin1String("MP"));
    if (tipo != (mp ? QLatin1String("E1MP") : QLatin1String("E1ME")))
        throw Rechazo(QStringLiteral("El tipo de devolucion '%1' no corresponde a la entrega").arg(tipo));
    // Both counts must exceed 0.00005: the presentation count CantidadP and the kilos or units
    // CantidadPK that actually go back.
    if (cantidad <= 0.00005 || ku <= 0.00005)
        throw Rechazo(QStringLiteral("La cantidad a devolver debe ser mayor que cero"));
    if (!bodegaEn(c, bodega, mp ? "ProMP" : "ProME"))
        throw Rechazo(QStringLiteral("La bodega %1 no esta habilitada para %2")
                          .arg(bodega, mp ? QStringLiteral("materia prima") : QStringLiteral("material de empaque")));
    // Counts every return of this delivery, applied or not. With the seed, delivery 2100 has 150
    // KU and 50 returned, so 100 is pending. A request of 100.00004 passes the tolerance; 100.0001
    // is refused.
    const double devuelto =
        c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CantidadPK),0) FROM Devoluciones WHERE IdEntrega=?"), {entrega}).toDouble();
    const double pendiente = redondo4(e.value(0, 2).toDouble() - devuelto);
    if (ku > pendiente + 0.00005)
        throw Rechazo(QStringLiteral("La cantidad a devolver excede lo entregado (pendiente %1)").arg(pendiente, 0, 'f', 4));
    // The order id comes from the delivery row, so the return always belongs to the order the
    // material was delivered to.
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO Devoluciones (IdOrdenProduccion, IdEntrega, Tipo, CantidadP, CantidadPK, IdBodega,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,ROUND(?,4),ROUND(?,4),?,?,?)"),
                  {e.value(0, 0), entrega, tipo, cantidad, ku, bodega, c.textoOpcional(QStringLiteral("IdUsuario")),
                   c.ahoraIso()});
    return db::respuestaError();
}

// Cierre Set 03: deletes a registered return that has not been applied.
Answer quitarDevolucion(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    const OrdenCierre o = ordenDeTabla(c, QStringLiteral("Devoluciones"), id, QStringLiteral("La devolucion %1 no existe"));
    exigirAbierta(o);
    // Applied returns cannot be deleted. After closing, exigirAbierta already refuses the call, so
    // this guards rows flagged applied while the order is open.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM Devoluciones WHERE IdTabla=? AND Aplicada=1"), {id}))
        throw Rechazo(QStringLiteral("La devolucion %1 ya fue aplicada").arg(id));
    // A return no longer registered is material the order consumed: its costs grow.
    const auto antes = cifrasDeLineasOrden(c.bd, o.id);
    c.bd.ejecutar(QStringLiteral("DELETE FROM Devoluciones WHERE IdTabla=?"), {id});
    revisarCifrasDeLineas(c.bd, o.id, antes);
    return db::respuestaError();
}

// Cierre Set 06: a whole number of empty containers of a presentation into an empty-container warehouse.
Answer grabarEnvase(Contexto& c)
{
    const QString articulo = c.texto(QStringLiteral("IdArticulo")).trimmed();
    const double cantidad = c.decimal(QStringLiteral("CantidadP"));
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const QString bodega = c.texto(QStringLiteral("IdBodega")).trimmed();
    exigirAbierta(leer(c, orden));
    // Refuses counts at or below 0.00005 or farther than 0.00005 from a whole number: 3.00003 is
    // accepted and stored as 3; 2.5 is refused.
    if (cantidad <= 0.00005 || std::abs(cantidad - std::round(cantidad)) > 0.00005)
        throw Rechazo(QStringLiteral("La cantidad de envases debe ser un numero entero mayor a cero"));
    // The presentation must belong to the given article, since the listing joins Articulos through
    // the presentation.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Presentaciones WHERE IdPresentacion=? AND IdArticulo=?"), {presentacion, articulo}))
        throw Rechazo(QStringLiteral("La presentacion %1 no corresponde al articulo %2").arg(presentacion).arg(articulo));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Bodegas WHERE IdBodega=? AND Estado='A' AND Envases='S'"), {bodega}))
        throw Rechazo(QStringLiteral("La bodega %1 no esta habilitada para envases vacios").arg(bodega));
    c.bd.ejecutar(QStringLiteral("INSERT INTO EnvasesVacios (IdOrdenProduccion, IdArticulo, IdPresentacion, Cantidad, IdBodega,"
                                 " FechaCrea) VALUES (?,?,?,?,?,?)"),
                  {orden, articulo, presentacion, std::round(cantidad), bodega, c.ahoraIso()});
    return db::respuestaError();
}

// Cierre Set 07: deletes an empty-container line that has not been applied.
Answer quitarEnvase(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    // Refuses a missing line, then one whose order is not finished and open.
    exigirAbierta(ordenDeTabla(c, QStringLiteral("EnvasesVacios"), id, QStringLiteral("La linea %1 no existe")));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM EnvasesVacios WHERE IdTabla=? AND Aplicado=1"), {id}))
        throw Rechazo(QStringLiteral("La linea %1 ya fue aplicada").arg(id));
    c.bd.ejecutar(QStringLiteral("DELETE FROM EnvasesVacios WHERE IdTabla=?"), {id});
    return db::respuestaError();
}

// Adds ku to the stock row for this presentation, lot, warehouse and DUA data, creating it when
// absent. On a uniqueness conflict the amounts are summed and rounded to 4 decimals, e.g. 100 on
// hand plus a 50 KU return gives 150.
void sumarExistencia(Contexto& c, const Value& presentacion, const Value& lote, const Value& bodega, double ku,
                     const Value& idDua, const Value& dua, const Value& lineaDua)
{
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO Existencias (IdPresentacion, IdLote, IdBodega, CantidadKU, IdDua, Dua, LineaDua)"
                                 " VALUES (?,?,?,ROUND(?,4),?,?,?) ON CONFLICT DO UPDATE SET"
                                 " CantidadKU=ROUND(CantidadKU+excluded.CantidadKU,4)"),
                  {presentacion, lote, bodega, ku, idDua, dua, lineaDua});
    // The stock a return or an empty container adds to stays a figure (the whole call is undone otherwise).
    cifraEnRango(c.bd.escalar(QStringLiteral("SELECT IFNULL(MAX(ABS(CantidadKU)),0) FROM Existencias WHERE IdPresentacion=?"
                                             " AND IdLote=? AND IdBodega=?"),
                              {presentacion, lote, bodega})
                     .toDouble(),
                 QStringLiteral("Existencia"));
}

// GeneraDevolucion: the final closing. Every presentation line must have its production and warehouse;
// unapplied returns go back to stock (the delivered presentation and lot, the chosen warehouse) and
// empty containers enter lot 0 of theirs, each with its movement; the order is closed.
Answer generarDevolucion(Contexto& c)
{
    // Refuses a missing order and any order not finished and open, so an order is closed at most
    // once.
    const OrdenCierre o = leer(c, c.entero(QStringLiteral("IdOrdenProduccion")));
    exigirAbierta(o);
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
    // Closing stops at the first line, in IdTabla order, with no produced quantity (NULL) or no
    // warehouse. A recorded 0 passes.
    const Answer sin = c.bd.consultar(QStringLiteral("SELECT p.Descripcion FROM OrdenPresentaciones op JOIN Presentaciones p ON"
                                                     " p.IdPresentacion=op.IdPresentacion WHERE op.IdOrdenProduccion=? AND"
                                                     " (op.CantidadProducida IS NULL OR IFNULL(op.IdBodega,'')='') ORDER BY op.IdTabla"),
                                      {o.id});
    if (!sin.isEmpty())
        throw Rechazo(QStringLiteral("La presentacion %1 no tiene cantidad producida o bodega de ingreso").arg(sin.value(0, 0).str()));

    // Each unapplied return is joined to its delivery for the presentation, lot, DUA data and unit
    // cost. The warehouse is the one chosen on the return, not the delivery's.
    const Answer dev = c.bd.consultar(QStringLiteral("SELECT d.IdTabla, d.Tipo, d.CantidadPK, d.IdBodega, e.IdPresentacion, e.IdLote,"
                                                     " e.IdDua, e.Dua, e.LineaDua, e.CostoKU FROM Devoluciones d JOIN Entregas e"
                                                     " ON e.IdTabla=d.IdEntrega WHERE d.IdOrdenProduccion=? AND d.Aplicada=0"
                                                     " ORDER BY d.IdTabla"),
                                      {o.id});
    // For each return, stock grows by CantidadPK, and a movement of the return's Tipo records it
    // at the delivery's CostoKU. With the seed: 50 KU of presentation 101, lot 801, into B01 at
    // cost 8.
    for (int i = 0; i < dev.rowCount(); ++i) {
        const double ku = dev.value(i, QStringLiteral("CantidadPK")).toDouble();
        sumarExistencia(c, dev.value(i, QStringLiteral("IdPresentacion")), dev.value(i, QStringLiteral("IdLote")),
                        dev.value(i, QStringLiteral("IdBodega")), ku, dev.value(i, QStringLiteral("IdDua")),
                        dev.value(i, QStringLiteral("Dua")), dev.value(i, QStringLiteral("LineaDua")));
        c.bd.ejecutar(QStringLiteral("INSERT INTO MovimientosCierre (IdOrdenProduccion, Tipo, IdPresentacion, IdLote, IdBodega,"
                                     " CantidadKU, CostoKU, IdDua, Dua, LineaDua, IdUsuario, Fecha) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {o.id, dev.value(i, QStringLiteral("Tipo")), dev.value(i, QStringLiteral("IdPresentacion")),
                       dev.value(i, QStringLiteral("IdLote")), dev.value(i, QStringLiteral("IdBodega")), ku,
                       dev.value(i, QStringLiteral("CostoKU")), dev.value(i, QStringLiteral("IdDua")),
                       dev.value(i, QStringLiteral("Dua")), dev.value(i, QStringLiteral("LineaDua")), usuario, c.ahoraIso()});
    }
    // Empty containers are counted in presentations; Cantidad times Factor gives the KU added to
    // stock.
    const Answer ev = c.bd.consultar(QStringLiteral("SELECT ev.IdPresentacion, ev.IdBodega, ev.Cantidad*p.Factor AS KU FROM"
                                                    " EnvasesVacios ev JOIN Presentaciones p ON p.IdPresentacion=ev.IdPresentacion"
                                                    " WHERE ev.IdOrdenProduccion=? AND ev.Aplicado=0 ORDER BY ev.IdTabla"),
                                     {o.id});
    for (int i = 0; i < ev.rowCount(); ++i) {
        const double ku = ev.value(i, QStringLiteral("KU")).toDouble();
        sumarExistencia(c, ev.value(i, 0), Value(0), ev.value(i, 1), ku, Value(0), Value(QString()), Value(0));
        // Movements for empty containers carry Tipo EEV and cost 0.
        c.bd.ejecutar(QStringLiteral("INSERT INTO MovimientosCierre (IdOrdenProduccion, Tipo, IdPresentacion, IdLote, IdBodega,"
                                     " CantidadKU, CostoKU, IdUsuario, Fecha) VALUES (?,'EEV',?,0,?,?,0,?,?)"),
                      {o.id, ev.value(i, 0), ev.value(i, 1), ku, usuario, c.ahoraIso()});
    }
    // Every return and empty container of the order is flagged after the stock and movement
    // writes. A later closing finds nothing left to apply, and the deletes refuse applied rows.
    c.bd.ejecutar(QStringLiteral("UPDATE Devoluciones SET Aplicada=1 WHERE IdOrdenProduccion=?"), {o.id});
    c.bd.ejecutar(QStringLiteral("UPDATE EnvasesVacios SET Aplicado=1 WHERE IdOrdenProduccion=?"), {o.id});
    // FechaCierre and FechaModifica come from separate ahoraIso calls.
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Cerrada=1, FechaCierre=?, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IDORDENPRODUCCION=?"),
                  {c.ahoraIso(), usuario, c.ahoraIso(), o.id});
    return db::respuestaError();
}

} // namespace

// Binds each handler to a procedure name and option code. The final closing is registered with an
// empty option, and the closability check is registered under the general order procedure, option
// 27.
void procedimientosCierre(Registro& r)
{
    // Converts the Latin-1 literals used as procedure names and option codes.
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const QString get = s("zubGetOrdenProduccionCierre"), set = s("zubSetOrdenProduccionCierre");
    r.agregar(s("zubGetOrdenProduccion"), s("27"), ordenACerrar);
    r.agregar(get, s("01"), bodegasPT);
    r.agregar(get, s("02"), presentaciones);
    r.agregar(get, s("03"), lotesEntregados);
    r.agregar(get, s("04"), bodegasMP);
    r.agregar(get, s("05"), devoluciones);
    r.agregar(get, s("06"), bodegasME);
    r.agregar(get, s("08"), envases);
    r.agregar(get, s("09"), bodegasEnvases);
    r.agregar(set, s("01"), grabarProducido);
    r.agregar(set, s("02"), grabarDevolucion);
    r.agregar(set, s("03"), quitarDevolucion);
    r.agregar(set, s("06"), grabarEnvase);
    r.agregar(set, s("07"), quitarEnvase);
    r.agregar(s("zubSetProduccionGeneraDevolucion"), QString(), generarDevolucion);
}

} // namespace standin
