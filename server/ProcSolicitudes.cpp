/*
 * Serves the production-request and planning procedures. Each function reads its parameters from a
 * Contexto, runs SQL through c.bd and answers a db::Answer, and procedimientosSolicitudes
 * registers all fourteen under a procedure name and option. Writes refuse bad input by throwing
 * Rechazo, whose answer replaces the result while the call is undone. Requests are created by
 * solicitudCrear, which hands out the number that solicitudLinea and solicitudQuitarLinea then
 * edit. A range run is filled row by row by rangoAgregar and summed into raw material by
 * rangoMateriaPrima under the same IdExplosion.
 */
#include "server/Subsistemas.h"
#include "server/Limites.h"
#include "server/CostosFormula.h"
#include <algorithm>
#include <cmath>

namespace standin {

namespace {

using db::Answer;
using db::Value;

// Quantities are kept to four decimals, so anything at or below 0.00005 would round to 0.0000;
// such values count as not positive, and so do zero and negatives.
bool positiva(double x) { return x > 0.00005; }

// Search text as a LIKE pattern: substring, '%' a wildcard, '_' literal, empty = everything.
QString patron(const QString& texto)
{
    // Backslash is escaped before underscore, otherwise the backslash added for '_' would be
    // doubled. With ESCAPE '\' in the query, a_b becomes %a\_b% and matches only a literal
    // underscore, while an empty text gives %%, which matches every non-null value.
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// ---- Production requests

// zubGetMovProduccion E: the header of a request.
Answer solicitudEncabezado(Contexto& c)
{
    // One row when the request exists, none otherwise; a branch missing from Sucursales still
    // yields the row, with an empty Sucursal.
    return c.bd.consultar(QStringLiteral("SELECT s.Fecha, s.IdSucursal, IFNULL(b.Sucursal,'') AS Sucursal, s.FEntrega,"
                                         " s.Observaciones FROM SolicitudesProduccion s"
                                         " LEFT JOIN Sucursales b ON b.IdSucursal=s.IdSucursal WHERE s.IdReqProduccion=?"),
                          {c.entero(QStringLiteral("IdReqProduccion"))});
}

// zubGetMovProduccion C: the lines of a request.
Answer solicitudLineas(Contexto& c)
{
    // The LEFT JOINs keep a line whose presentation or article is gone, showing empty codes and
    // names instead of dropping it.
    return c.bd.consultar(QStringLiteral("SELECT d.IdTabla, IFNULL(p.IdArticulo,'') AS IdArticulo,"
                                         " IFNULL(a.Descripcion,'') AS Articulo, IFNULL(p.Descripcion,'') AS Presentacion,"
                                         " d.Cantidad FROM SolicitudesProduccionDetalle d"
                                         " LEFT JOIN Presentaciones p ON p.IdPresentacion=d.IdPresentacion"
                                         " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                                         " WHERE d.IdReqProduccion=? ORDER BY d.IdTabla"),
                          {c.entero(QStringLiteral("IdReqProduccion"))});
}

// zubGetMovProduccion F: every request line to plan; every request names a branch, so the origin is S.
Answer solicitudesPlaneacion(Contexto& c)
{
    // Unlike the per-request lines, the presentation join is inner, so lines of a missing
    // presentation are left out. KU is units times the presentation's Factor: 3 units at Factor
    // 2.5 give 7.5. No request filter applies, so lines of all requests come back in request
    // order.
    return c.bd.consultar(QStringLiteral("SELECT d.IdTabla, p.IdArticulo, p.IdTipoArticulo, 'S' AS Origen,"
                                         " IFNULL(a.Descripcion,'') AS Articulo, IFNULL(t.Descripcion,'') AS Tipo,"
                                         " p.Descripcion AS Presentacion, d.Cantidad, ROUND(d.Cantidad*p.Factor,4) AS KU"
                                         " FROM SolicitudesProduccionDetalle d"
                                         " JOIN Presentaciones p ON p.IdPresentacion=d.IdPresentacion"
                                         " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                                         " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=p.IdTipoArticulo"
                                         " ORDER BY d.IdReqProduccion, d.IdTabla"));
}

// The single-row answer shape of request creation, an Error text beside the number, so refusals
// and successes share columns.
Answer numeroSolicitud(const QString& error, qint64 numero)
{
    return Answer({QStringLiteral("Error"), QStringLiteral("IdReqProduccion")}, {{Value(error), Value(numero)}});
}

// zubSetMovProduccion E: a new request; answers its number (0 on refusal).
Answer solicitudCrear(Contexto& c)
{
    const qint64 sucursal = c.entero(QStringLiteral("IdSucursal"));
    const QDateTime entrega = c.fecha(QStringLiteral("FEntrega"));
    const QString notas = c.texto(QStringLiteral("Observaciones"));
    const QString usuario = c.texto(QStringLiteral("IdUsuario"));
    // An unknown branch is refused with number 0 in the creation answer shape rather than a plain
    // error row.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Sucursales WHERE IdSucursal=?"), {sucursal}))
        throw Rechazo(numeroSolicitud(QStringLiteral("La sucursal %1 no existe").arg(sucursal), 0));
    // Only the date parts are compared, so any time on today passes; a Null FEntrega gives an
    // invalid QDateTime and is refused here.
    if (!entrega.isValid() || entrega.date() < c.ahora().date())
        throw Rechazo(numeroSolicitud(QStringLiteral("La fecha de entrega debe ser mayor o igual al dia de hoy"), 0));
    // Creates the counter row at 1 the first time; ON CONFLICT leaves an existing counter
    // untouched.
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('SolProduccion', 1)"
                                 " ON CONFLICT (Tipo) DO NOTHING"));
    qint64 id = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='SolProduccion'")).toInt();
    // A number already taken (rows written outside the correlative) is skipped.
    const qint64 mayor =
        c.bd.escalar(QStringLiteral("SELECT IFNULL(MAX(IdReqProduccion),0) FROM SolicitudesProduccion")).toInt();
    // With the counter at 5 and requests up to 9, the id is 10 and the counter is stored as 11;
    // with the counter at 12 and a maximum of 9, the id stays 12.
    id = std::max(id, mayor + 1);
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=? WHERE Tipo='SolProduccion'"), {id + 1});
    // Fecha is today at midnight and FEntrega keeps only its date, also at midnight; FechaCrea
    // carries the full clock time of the call.
    c.bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesProduccion (IdReqProduccion, Fecha, IdSucursal, FEntrega,"
                                 " Observaciones, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?)"),
                  {id, c.hoyIso() + QStringLiteral(" 00:00:00"), sucursal,
                   entrega.date().toString(Qt::ISODate) + QStringLiteral(" 00:00:00"), notas, usuario, c.ahoraIso()});
    return numeroSolicitud({}, id);
}

// zubSetMovProduccion B: adds units of an active presentation to a request; a repeat adds to its line.
Answer solicitudLinea(Contexto& c)
{
    const qint64 solicitud = c.entero(QStringLiteral("IdReqProduccion"));
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    // The checks run in this order, so an unknown request is reported even when the quantity or
    // presentation is also bad.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM SolicitudesProduccion WHERE IdReqProduccion=?"), {solicitud}))
        throw Rechazo(QStringLiteral("La solicitud %1 no existe").arg(solicitud));
    if (!positiva(cantidad))
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor que cero"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Presentaciones WHERE IdPresentacion=? AND Estado='A'"), {presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no existe o esta inactiva").arg(presentacion));
    // The conflict target on request and presentation makes a repeated presentation add to its
    // line: 2.5 already there plus 1.25 leaves 3.75, each amount rounded to four decimals.
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO SolicitudesProduccionDetalle (IdReqProduccion, IdPresentacion, Cantidad)"
                                 " VALUES (?,?,ROUND(?,4)) ON CONFLICT (IdReqProduccion, IdPresentacion)"
                                 " DO UPDATE SET Cantidad=ROUND(Cantidad+excluded.Cantidad,4)"),
                  {solicitud, presentacion, cantidad});
    return db::respuestaError();
}

// zubSetMovProduccion C: deletes a line.
Answer solicitudQuitarLinea(Contexto& c)
{
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    // The count of deleted rows tells whether IdTabla existed; a zero count becomes a refusal
    // rather than a silent success.
    if (c.bd.ejecutar(QStringLiteral("DELETE FROM SolicitudesProduccionDetalle WHERE IdTabla=?"), {linea}) == 0)
        throw Rechazo(QStringLiteral("La linea %1 no existe").arg(linea));
    return db::respuestaError();
}

// zubGetArticulos 23: active presentations of active finished products that match the search.
Answer presentacionesSolicitud(Contexto& c)
{
    // ?1 is bound once and reused by all three LIKEs, so the search matches the article code, the
    // article description or the presentation description. Only presentations and articles with
    // Estado 'A' and articles of Clase 'PT' are offered.
    return c.bd.consultar(QStringLiteral("SELECT p.IdPresentacion, a.Descripcion || ' - ' || p.Descripcion AS Articulo"
                                         " FROM Presentaciones p JOIN Articulos a ON a.IdArticulo=p.IdArticulo"
                                         " AND a.IdTipoArticulo=p.IdTipoArticulo"
                                         " WHERE p.Estado='A' AND a.Estado='A' AND a.Clase='PT' AND (p.IdArticulo LIKE ?1"
                                         " ESCAPE '\\' OR a.Descripcion LIKE ?1 ESCAPE '\\' OR p.Descripcion LIKE ?1 ESCAPE '\\')"
                                         " ORDER BY p.IdArticulo, p.IdPresentacion"),
                          {patron(c.texto(QStringLiteral("Consulta")))});
}

// ---- Planning reads

// zubGetFormulas T: the active validated versions of the article's active formulas.
Answer versionesArticulo(Contexto& c)
{
    // Only formulas and versions with Estado 'A' and versions with Validada 'SI' are listed,
    // lowest IdTabla first; the article is matched by both code and type.
    return c.bd.consultar(QStringLiteral("SELECT v.IdTabla, v.Descripcion FROM FormulaVersiones v"
                                         " JOIN Formulas f ON f.IdFormula=v.IdFormula"
                                         " WHERE f.IdArticulo=? AND f.IdTipoArticulo=? AND f.Estado='A'"
                                         " AND v.Estado='A' AND v.Validada='SI' ORDER BY v.IdTabla"),
                          {c.texto(QStringLiteral("IdArticulo")), c.entero(QStringLiteral("IdTipoArticulo"))});
}

// zubGetFormulas U: the components of a version, Porcentaje in percent.
Answer componentesVersion(Contexto& c)
{
    // Keyed by the version's IdTabla. Porcentaje comes back as stored, and components whose
    // article or type is missing still appear, with empty names.
    return c.bd.consultar(QStringLiteral("SELECT c.IdArticulo, c.IdTipoArticulo, IFNULL(a.Descripcion,'') AS Articulo,"
                                         " IFNULL(t.Descripcion,'') AS Tipo, c.Porcentaje FROM FormulaComponentes c"
                                         " LEFT JOIN Articulos a ON a.IdArticulo=c.IdArticulo AND a.IdTipoArticulo=c.IdTipoArticulo"
                                         " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=c.IdTipoArticulo"
                                         " WHERE c.IdVersionFormula=? ORDER BY c.IdTabla"),
                          {c.entero(QStringLiteral("IdTabla"))});
}

// zubGetLotes Q: the article's stock in active warehouses, per warehouse and presentation holding some.
Answer saldosArticulo(Contexto& c)
{
    // Saldo divides the summed KU by the presentation's Factor, so 12 KU at Factor 4 give 3. The
    // HAVING drops groups at or below 0.00005 KU, so empty and negative totals are not shown;
    // inactive warehouses are excluded by the join.
    return c.bd.consultar(QStringLiteral("SELECT b.Nombre AS Bodega, p.Descripcion AS Presentacion,"
                                         " ROUND(SUM(e.CantidadKU)/p.Factor,4) AS Saldo, ROUND(SUM(e.CantidadKU),4) AS KU"
                                         " FROM Existencias e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                                         " JOIN Bodegas b ON b.IdBodega=e.IdBodega AND b.Estado='A'"
                                         " WHERE p.IdArticulo=? AND p.IdTipoArticulo=?"
                                         " GROUP BY e.IdBodega, e.IdPresentacion HAVING SUM(e.CantidadKU) > 0.00005"
                                         " ORDER BY e.IdBodega, e.IdPresentacion"),
                          {c.texto(QStringLiteral("IdArticulo")), c.entero(QStringLiteral("IdTipoArticulo"))});
}

// ---- Formula-range explosion

// zubGetFormulas 08: formulas whose article code lies in the range (without case, an empty bound is open)
// and that have an active validated version; IdLink is that version.
Answer formulasRango(Contexto& c)
{
    // A formula with several active validated versions gives one row per version. An empty
    // FInicial or FFinal leaves that side open, so both empty list every formula with a non-empty
    // article code. The comparisons ignore case, so FInicial 'b' starts at codes beginning with
    // 'B'.
    return c.bd.consultar(QStringLiteral("SELECT v.IdTabla AS IdLink, f.IdArticulo AS Codigo,"
                                         " IFNULL(a.Descripcion, f.Formula) AS Articulo, v.Descripcion AS Version"
                                         " FROM Formulas f JOIN FormulaVersiones v ON v.IdFormula=f.IdFormula"
                                         " AND v.Estado='A' AND v.Validada='SI'"
                                         " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                                         " WHERE f.IdArticulo<>'' AND (?1='' OR f.IdArticulo >= ?1 COLLATE NOCASE)"
                                         " AND (?2='' OR f.IdArticulo <= ?2 COLLATE NOCASE)"
                                         " ORDER BY f.IdArticulo COLLATE NOCASE, f.IdFormula, v.IdTabla"),
                          {c.texto(QStringLiteral("FInicial")), c.texto(QStringLiteral("FFinal"))});
}

// zubGetFormulas 09: cost per kilo of a version: raw materials at their standard use plus production costs.
Answer costoKiloVersion(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IdTabla"));
    // An unknown version answers the Costo column with no rows instead of refusing.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones WHERE IdTabla=?"), {version}))
        return Answer({QStringLiteral("Costo")});
    const double mp = costoMateriaPrimaKilo(c, version);
    // Production costs are the sum of CostoKilo over the version's FormulaCostos rows, 0 when it
    // has none; 12.3456 of raw material plus 0.5 answers 12.8456.
    const double mo =
        c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CostoKilo),0) FROM FormulaCostos WHERE IdVersionFormula=?"), {version})
            .toDouble();
    return Answer({QStringLiteral("Costo")}, {{Value(redondo4(mp + mo))}});
}

// zubRepExplosion 01: kilos of a version in a run.
Answer rangoAgregar(Contexto& c)
{
    const qint64 corrida = c.entero(QStringLiteral("IdExplosion"));
    const qint64 version = c.entero(QStringLiteral("IdLink"));
    const double kilos = c.decimal(QStringLiteral("Cantidad"));
    // Only the version is looked up. Each call inserts a new row, so the same version added twice
    // to a run counts twice when the run is summed.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones WHERE IdTabla=?"), {version}))
        throw Rechazo(QStringLiteral("La version %1 no existe").arg(version));
    if (!positiva(kilos))
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor que cero"));
    c.bd.ejecutar(QStringLiteral("INSERT INTO ExplosionRango (IdExplosion, IdVersionFormula, Kilos) VALUES (?,?,?)"),
                  {corrida, version, kilos});
    return db::respuestaError();
}

// zubRepExplosion 02: raw material of a run, one row per component key (article, type unless ignored,
// supplier when set and not ignored), kilos x standard use.
Answer rangoMateriaPrima(Contexto& c)
{
    // The inner query groups by article, effective type and effective supplier. An ignored type or
    // supplier becomes NULL, and NULLs fall into one group, so a component used with types 1 and 2
    // under IgnoraTipo 'S' sums into one row. Each component contributes run kilos times
    // USO_COMPONENTE. When the type is NULL, the description is taken from the article of the
    // lowest type.
    return c.bd.consultar(
        QStringLiteral("SELECT m.IdArticulo, IFNULL((SELECT a.Descripcion FROM Articulos a WHERE a.IdArticulo=m.IdArticulo"
                       " AND (m.Tipo IS NULL OR a.IdTipoArticulo=m.Tipo) ORDER BY a.IdTipoArticulo LIMIT 1),'') AS Articulo,"
                       " IFNULL(t.Descripcion,'') AS Tipo, IFNULL(pv.Nombre,'') AS Proveedor, ROUND(m.Cantidad,4) AS Cantidad"
                       " FROM (SELECT c.IdArticulo AS IdArticulo,"
                       " CASE WHEN c.IgnoraTipo='S' THEN NULL ELSE c.IdTipoArticulo END AS Tipo,"
                       " CASE WHEN c.IgnoraProveedor='S' OR IFNULL(c.IdProveedor,'')='' THEN NULL ELSE c.IdProveedor END AS Prov,"
                       " SUM(e.Kilos * " USO_COMPONENTE("c", "v") ") AS Cantidad FROM ExplosionRango e"
                       " JOIN FormulaVersiones v ON v.IdTabla=e.IdVersionFormula"
                       " JOIN FormulaComponentes c ON c.IdVersionFormula=v.IdTabla WHERE e.IdExplosion=?"
                       " GROUP BY 1, 2, 3) m"
                       " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=m.Tipo"
                       " LEFT JOIN Proveedores pv ON pv.IdProveedor=m.Prov"
                       " ORDER BY m.IdArticulo, IFNULL(m.Tipo,0), IFNULL(m.Prov,'')"),
        {c.entero(QStringLiteral("IdExplosion"))});
}

} // namespace

// Every name and option pair registered here must be unique across subsystems, since
// Registro::agregar stops the process on a duplicate. All of them are added with agregar, so each
// runs inside a transaction of its own.
void procedimientosSolicitudes(Registro& r)
{
    // Converts the Latin-1 literals to QString for the registry's keys.
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    r.agregar(s("zubGetMovProduccion"), s("E"), solicitudEncabezado);
    r.agregar(s("zubGetMovProduccion"), s("C"), solicitudLineas);
    r.agregar(s("zubGetMovProduccion"), s("F"), solicitudesPlaneacion);
    r.agregar(s("zubSetMovProduccion"), s("E"), solicitudCrear);
    r.agregar(s("zubSetMovProduccion"), s("B"), solicitudLinea);
    r.agregar(s("zubSetMovProduccion"), s("C"), solicitudQuitarLinea);
    r.agregar(s("zubGetArticulos"), s("23"), presentacionesSolicitud);
    r.agregar(s("zubGetFormulas"), s("T"), versionesArticulo);
    r.agregar(s("zubGetFormulas"), s("U"), componentesVersion);
    r.agregar(s("zubGetLotes"), s("Q"), saldosArticulo);
    r.agregar(s("zubGetFormulas"), s("08"), formulasRango);
    r.agregar(s("zubGetFormulas"), s("09"), costoKiloVersion);
    r.agregar(s("zubRepExplosion"), s("01"), rangoAgregar);
    r.agregar(s("zubRepExplosion"), s("02"), rangoMateriaPrima);
}

} // namespace standin
