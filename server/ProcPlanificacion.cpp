/*
 * Keeps production requisitions, explodes them into raw and packing material, and checks whether a
 * master plan may still take a template load; each handler is registered under a procedure name
 * and an option code. A requisition is created in P, takes lines while it stays P, and is
 * confirmed to C; explosionCrear then takes confirmed requisitions (X) into a PENDIENTE explosion.
 * A run clears old results, sums the requisitions' presentations and marks the explosion
 * INCOMPLETA. It then picks a formula version for each presentation and adds each exploded
 * presentation's kilos and packing units into the MP and ME tables. The run becomes EXPLOSIONADA
 * when the last presentation with a version has been exploded or when none has one;
 * ejecutarExplosion does the same steps in a single call.
 */
#include "server/Subsistemas.h"
#include "server/Limites.h"
#include <QSet>

namespace standin {

using db::Answer;
using db::Value;

namespace {

// Column name for the refusal text; reqLineaElegida reads a caught refusal's text back from this
// column.
const QString kError = QStringLiteral("Error");

// ---- Master plan

// zubGetProduccionMasterPlan 06: may the plan take a template load? Not once it has generated orders.
db::Answer masterPlanCargable(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdMasterPlan"));
    c.entero(QStringLiteral("Origen")); // only the template load (1) asks; every origin follows the same rule
    // A missing plan gets an error text in the answer rather than a thrown refusal.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionMasterPlan WHERE IdMasterPlan=?"), {id}))
        return db::respuestaError(QStringLiteral("El Master Plan %1 no existe").arg(id));
    // Either source counts: a detail line that already points at an order, or any order header of
    // the plan; existe needs only one row from the union.
    const bool conOrdenes = c.bd.existe(
        QStringLiteral("SELECT 1 FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=? AND IdOrdenProduccion IS NOT NULL"
                       " UNION ALL SELECT 1 FROM PRODUCCIONORDENENC WHERE IdMasterPlan=?"),
        {id, id});
    if (conOrdenes)
        return db::respuestaError(QStringLiteral("El Master Plan %1 ya tiene ordenes generadas").arg(id));
    // No error text: the plan may be loaded, the same empty answer other handlers give on success.
    return db::respuestaError();
}

// ---- Requisitions

// The refusal for a requisition that may no longer change; "" when it is still P.
QString motivoNoEditable(Bd& bd, qint64 id)
{
    // Null when the requisition has no row.
    const Value estado = bd.escalar(QStringLiteral("SELECT Estado FROM ProduccionReq WHERE IdReqProduccion=?"), {id});
    if (estado.isNull())
        return QStringLiteral("El requerimiento %1 no existe").arg(id);
    // Every state other than P, such as C or X, gets the "confirmed" text.
    if (estado.str() != QLatin1String("P"))
        return QStringLiteral("El requerimiento %1 ya fue confirmado").arg(id);
    return {};
}

// The throwing form, called before every change to a requisition or its lines.
void exigirEditable(Bd& bd, qint64 id)
{
    const QString motivo = motivoNoEditable(bd, id);
    if (!motivo.isEmpty())
        throw Rechazo(motivo);
}

// "> 0" as the plant counts it.
bool positiva(double cantidad) { return cantidad > 0.00005; }

// zubGetProduccionReq 01: every requisition, by number.
Answer reqLista(Contexto& c)
{
    // The creator comes back as '' rather than Null.
    return c.bd.consultar(QStringLiteral("SELECT IdReqProduccion, Fecha, Descripcion, Ref1, Ref2, Ref3, Estado,"
                                         " IFNULL(IdUsuarioCrea,'') AS IdUsuarioCrea FROM ProduccionReq"
                                         " ORDER BY IdReqProduccion"));
}

// zubGetProduccionReq 02: the lines of a requisition; names are Null for an unknown presentation.
Answer reqLineas(Contexto& c)
{
    // LEFT JOINs keep lines whose presentation or article is gone.
    return c.bd.consultar(
        QStringLiteral("SELECT d.IdTabla, d.IdPresentacion, p.IdArticulo, a.Descripcion AS Articulo,"
                       " p.Descripcion AS Presentacion, d.Cantidad FROM ProduccionReqDetalle d"
                       " LEFT JOIN Presentaciones p ON p.IdPresentacion=d.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " WHERE d.IdReqProduccion=? ORDER BY d.IdTabla"),
        {c.entero(QStringLiteral("IdReqProduccion"))});
}

// zubGetProduccionReq 03: may the requisition still be changed?
Answer reqEditable(Contexto& c)
{
    // An editable requisition answers with an empty error text, so the client reads "" as "may
    // change".
    return db::respuestaError(motivoNoEditable(c.bd, c.entero(QStringLiteral("IdReqProduccion"))));
}

// zubSetProduccionReq 01: a new header. An automatic number is the next free correlative; a typed one must
// be new. The typed number is answered also when it is refused (0 when an automatic one is).
Answer reqCrear(Contexto& c)
{
    const qint64 tecleado = c.entero(QStringLiteral("IdReqProduccion"));
    const bool automatico = c.entero(QStringLiteral("Auto")) == 1;
    const QDateTime fecha = c.fecha(QStringLiteral("Fecha"));
    const QStringList cols{QStringLiteral("IdReqProduccion"), kError};
    // Refusals carry the same two columns as success so the client reads both alike; an automatic
    // request echoes 0, since no number was chosen.
    auto rechazo = [&](const QString& texto) {
        return Rechazo(Answer(cols, {{Value(automatico ? 0 : tecleado), Value(texto)}}));
    };
    if (!fecha.isValid())
        throw rechazo(QStringLiteral("Ingrese una fecha valida"));
    qint64 id = tecleado;
    if (automatico) {
        // Each pass takes the correlative and advances it, skipping numbers already used by typed
        // ids. Example: Siguiente 10 with 10 and 11 typed earlier reads 10, 11, then 12, leaves
        // Siguiente at 13 and uses 12.
        for (;;) {
            id = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='Requerimiento'")).toInt();
            c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=Siguiente+1 WHERE Tipo='Requerimiento'"));
            if (!c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionReq WHERE IdReqProduccion=?"), {id}))
                break;
        }
    } else {
        // Only a typed number is checked for range and uniqueness; the automatic path cannot give
        // a used one.
        if (id <= 0)
            throw rechazo(QStringLiteral("Ingrese un numero valido"));
        if (c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionReq WHERE IdReqProduccion=?"), {id}))
            throw rechazo(QStringLiteral("El requerimiento %1 ya existe").arg(id));
    }
    // The date is stored at midnight, dropping any time the client sent; new headers always start
    // in P.
    c.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Ref1, Ref2, Ref3, Estado,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,'P',?,?)"),
                  {id, Value(QDateTime(fecha.date(), QTime(0, 0))), c.texto(QStringLiteral("Descripcion")),
                   c.texto(QStringLiteral("Ref1")), c.texto(QStringLiteral("Ref2")), c.texto(QStringLiteral("Ref3")),
                   c.texto(QStringLiteral("IdUsuario")), c.ahoraIso()});
    // The error column is empty on success.
    return Answer(cols, {{Value(id), Value(QString())}});
}

// Adds units of a presentation to a requisition (a repeated presentation adds to its line); the line's id.
qint64 agregarLinea(Contexto& c)
{
    const qint64 req = c.entero(QStringLiteral("IdReqProduccion"));
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    const QString usuario = c.texto(QStringLiteral("IdUsuario"));
    // Editability is checked first, so a non-P requisition is refused whatever the quantity.
    exigirEditable(c.bd, req);
    if (!positiva(cantidad))
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    // A requisition holds at most one line per presentation; a repeat adds to that line instead of
    // inserting.
    const Value linea = c.bd.escalar(
        QStringLiteral("SELECT IdTabla FROM ProduccionReqDetalle WHERE IdReqProduccion=? AND IdPresentacion=?"),
        {req, presentacion});
    if (!linea.isNull()) {
        // The sum is passed to cifraDerivada under the name Cantidad before it is stored; e.g. an
        // existing 2.5 plus 1.25 checks 3.75.
        cifraDerivada(cantidad + c.bd.escalar(QStringLiteral("SELECT Cantidad FROM ProduccionReqDetalle WHERE IdTabla=?"),
                                             {linea})
                                    .toDouble(),
                     QStringLiteral("Cantidad"));
        // The addition and the 4-decimal rounding happen in SQL on the stored value.
        c.bd.ejecutar(QStringLiteral("UPDATE ProduccionReqDetalle SET Cantidad=ROUND(Cantidad+?,4), IdUsuarioModifica=?,"
                                     " FechaModifica=? WHERE IdTabla=?"),
                      {cantidad, usuario, c.ahoraIso(), linea});
        return linea.toInt();
    }
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad, IdUsuarioCrea,"
                                 " FechaCrea) VALUES (?,?,ROUND(?,4),?,?)"),
                  {req, presentacion, cantidad, usuario, c.ahoraIso()});
    // The new line's IdTabla.
    return c.bd.ultimoId();
}

// zubSetProduccionReq 02: a line read from a spreadsheet.
Answer reqLineaImportada(Contexto& c)
{
    // The line id is dropped; a refusal propagates as thrown.
    agregarLinea(c);
    return db::respuestaError();
}

// zubSetProduccionReq 03: a line chosen in the picker; answers its id (0 on refusal).
Answer reqLineaElegida(Contexto& c)
{
    const QStringList cols{QStringLiteral("IdTabla"), kError};
    try {
        const qint64 id = agregarLinea(c);
        return Answer(cols, {{Value(id), Value(QString())}});
    } catch (const Rechazo& r) {
        // Rethrown in this option's two-column shape with id 0, keeping the original refusal's
        // text.
        throw Rechazo(Answer(cols, {{Value(0), Value(r.respuesta.value(0, kError).str())}}));
    }
}

// The requisition of a line; refused when the line does not exist or the requisition is not P.
qint64 requerimientoDeLinea(Contexto& c, qint64 linea)
{
    const Value req =
        c.bd.escalar(QStringLiteral("SELECT IdReqProduccion FROM ProduccionReqDetalle WHERE IdTabla=?"), {linea});
    if (req.isNull())
        throw Rechazo(QStringLiteral("La linea %1 no existe").arg(linea));
    // A line of a requisition that is no longer P cannot be changed or deleted.
    exigirEditable(c.bd, req.toInt());
    return req.toInt();
}

// zubSetProduccionReq 04: a line's new quantity.
Answer reqCambiarCantidad(Contexto& c)
{
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    // Called only for its refusals; the requisition number is not needed here.
    requerimientoDeLinea(c, linea);
    // The line is checked before the quantity, so an unknown line is reported first.
    if (!positiva(cantidad))
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE ProduccionReqDetalle SET Cantidad=ROUND(?,4), IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdTabla=?"),
                  {cantidad, c.texto(QStringLiteral("IdUsuario")), c.ahoraIso(), linea});
    return db::respuestaError();
}

// zubSetProduccionReq 05: deletes a line.
Answer reqBorrarLinea(Contexto& c)
{
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    // Same checks as a quantity change before the delete.
    requerimientoDeLinea(c, linea);
    c.bd.ejecutar(QStringLiteral("DELETE FROM ProduccionReqDetalle WHERE IdTabla=?"), {linea});
    return db::respuestaError();
}

// zubSetProduccionReq 06: deletes a requisition still in P, with its lines.
Answer reqBorrar(Contexto& c)
{
    const qint64 req = c.entero(QStringLiteral("IdReqProduccion"));
    exigirEditable(c.bd, req);
    // Lines go before the header.
    c.bd.ejecutar(QStringLiteral("DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion=?"), {req});
    c.bd.ejecutar(QStringLiteral("DELETE FROM ProduccionReq WHERE IdReqProduccion=?"), {req});
    return db::respuestaError();
}

// zubSetProduccionReq 07: confirms a requisition that has lines.
Answer reqConfirmar(Contexto& c)
{
    const qint64 req = c.entero(QStringLiteral("IdReqProduccion"));
    exigirEditable(c.bd, req);
    // An empty requisition cannot be confirmed.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionReqDetalle WHERE IdReqProduccion=?"), {req}))
        throw Rechazo(QStringLiteral("El requerimiento %1 no tiene lineas").arg(req));
    // State C makes it listable by option 02 of explosions and takeable by explosionCrear.
    c.bd.ejecutar(QStringLiteral("UPDATE ProduccionReq SET Estado='C', IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdReqProduccion=?"),
                  {c.texto(QStringLiteral("IdUsuario")), c.ahoraIso(), req});
    return db::respuestaError();
}

// zubGetArticulos 48: active finished-product presentations matching the search text.
Answer presentacionesTerminadas(Contexto& c)
{
    QString t = c.texto(QStringLiteral("Consulta")).trimmed();
    // Backslash is doubled before underscore is escaped, so the backslashes added for '_' are not
    // doubled again; "a_b" becomes "%a\_b%".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QString patron = QLatin1Char('%') + t + QLatin1Char('%');
    // The one pattern ?1 is matched against the article id, the article's description and the
    // presentation's description.
    return c.bd.consultar(
        QStringLiteral("SELECT p.IdPresentacion, p.IdArticulo, a.Descripcion AS Articulo, p.Descripcion AS Presentacion,"
                       " IFNULL(p.Marca,'') AS Marca, IFNULL(pv.Nombre,'') AS Proveedor FROM Presentaciones p"
                       " JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Proveedores pv ON pv.IdProveedor=p.IdProveedor"
                       " WHERE p.Estado='A' AND a.Estado='A' AND a.Clase='PT' AND (p.IdArticulo LIKE ?1 ESCAPE '\\'"
                       " OR a.Descripcion LIKE ?1 ESCAPE '\\' OR p.Descripcion LIKE ?1 ESCAPE '\\')"
                       " ORDER BY p.IdArticulo, p.IdPresentacion"),
        {patron});
}

// ---- Explosions

void exigirExplosion(Bd& bd, qint64 id)
{
    // Throws a plain refusal; used by every write on an explosion.
    if (!bd.existe(QStringLiteral("SELECT 1 FROM ProduccionExplosion WHERE IdExplosion=?"), {id}))
        throw Rechazo(QStringLiteral("La explosion %1 no existe").arg(id));
}

// Step 1 of a run: old results cleared, the presentations of the explosion's requisitions summed.
Answer prepararExplosion(Bd& bd, qint64 id, const QString& usuario, const QString& ahora)
{
    // Checked before anything is deleted.
    exigirExplosion(bd, id);
    // Results of an earlier run are cleared so a rerun does not add to old sums.
    bd.ejecutar(QStringLiteral("DELETE FROM ProduccionExplosionPres WHERE IdExplosion=?"), {id});
    bd.ejecutar(QStringLiteral("DELETE FROM ProduccionExplosionMP WHERE IdExplosion=?"), {id});
    bd.ejecutar(QStringLiteral("DELETE FROM ProduccionExplosionME WHERE IdExplosion=?"), {id});
    // One row per presentation, summed over every requisition taken by this explosion.
    bd.ejecutar(QStringLiteral("INSERT INTO ProduccionExplosionPres (IdExplosion, IdPresentacion, Cantidad)"
                               " SELECT ?1, d.IdPresentacion, SUM(d.Cantidad) FROM ProduccionReqDetalle d"
                               " JOIN ProduccionReq r ON r.IdReqProduccion=d.IdReqProduccion WHERE r.IdExplosion=?1"
                               " GROUP BY d.IdPresentacion"),
                {id});
    // Exploded only once the run has ended: a run cut short stays marked as such.
    bd.ejecutar(QStringLiteral("UPDATE ProduccionExplosion SET Estado='INCOMPLETA', IdUsuarioModifica=?,"
                               " FechaModifica=? WHERE IdExplosion=?"),
                {usuario, ahora, id});
    // COUNT(*) OVER () repeats the row total on each row so the client knows how many
    // presentations follow.
    return bd.consultar(QStringLiteral("SELECT COUNT(*) OVER () AS Registros, IdPresentacion, Cantidad"
                                       " FROM ProduccionExplosionPres WHERE IdExplosion=? ORDER BY IdPresentacion"),
                        {id});
}

// The run sends no closing call: it has ended when nothing is left to explode.
void terminarExplosion(Bd& bd, qint64 id)
{
    // Only an INCOMPLETA run changes, so a repeated end call does nothing and a PENDIENTE
    // explosion is not marked exploded.
    bd.ejecutar(QStringLiteral("UPDATE ProduccionExplosion SET Estado='EXPLOSIONADA' WHERE IdExplosion=?"
                               " AND Estado='INCOMPLETA'"),
                {id});
}

// The formulas of one type linked to the presentation that have an active validated version: the version
// when there is one, -2 when there are several, 0 when none.
qint64 versionDeTipo(Bd& bd, qint64 presentacion, qint64 tipo)
{
    // Only active, validated versions of formulas of the given type linked to the presentation
    // count.
    const Answer a = bd.consultar(QStringLiteral("SELECT v.IdTabla FROM FormulaPresentaciones fp"
                                                 " JOIN Formulas f ON f.IdFormula=fp.IdFormula"
                                                 " JOIN FormulaVersiones v ON v.IdFormula=f.IdFormula"
                                                 " WHERE fp.IdPresentacion=? AND f.TipoFormula=? AND v.Estado='A'"
                                                 " AND v.Validada='SI' ORDER BY v.IdTabla"),
                                  {presentacion, tipo});
    if (a.rowCount() == 0)
        return 0;
    // Example: two such versions give -2, one version 17 gives 17.
    return a.rowCount() == 1 ? a.value(0, 0).toInt() : -2;
}

// Step 1, per presentation: the version to explode it with (-2 several formulas, -1 none; the other type
// is tried when the preferred one has none).
void clasificarPresentacion(Bd& bd, qint64 id, qint64 presentacion, double cantidad, qint64 tipo)
{
    // Only types 1 and 2 are known; the fallback swaps between them.
    if (tipo != 1 && tipo != 2)
        throw Rechazo(QStringLiteral("Tipo de formula invalido: %1").arg(tipo));
    // Example: preferred type 1 has none, type 2 has version 17: 17. Both none: -1. A -2 from the
    // preferred type is kept and the other type is not tried.
    qint64 version = versionDeTipo(bd, presentacion, tipo);
    if (version == 0)
        version = versionDeTipo(bd, presentacion, tipo == 1 ? 2 : 1);
    if (version == 0)
        version = -1;
    // The upsert overwrites quantity and version, so the row prepararExplosion wrote gets its
    // version and a rerun replaces it.
    bd.ejecutar(QStringLiteral("INSERT INTO ProduccionExplosionPres (IdExplosion, IdPresentacion, Cantidad, IdVersionFormula)"
                               " VALUES (?,?,?,?) ON CONFLICT (IdExplosion, IdPresentacion)"
                               " DO UPDATE SET Cantidad=excluded.Cantidad, IdVersionFormula=excluded.IdVersionFormula"),
                {id, presentacion, cantidad, version});
    // The explosion keeps the type of the last classification call.
    bd.ejecutar(QStringLiteral("UPDATE ProduccionExplosion SET TipoFormula=? WHERE IdExplosion=?"), {tipo, id});
}

// Step 3, per presentation: units U of a presentation with factor F need U x F x u kilos of each component
// (u = the standard use per kilo) and U x the packing quantity of each packing presentation.
void explotarPresentacion(Bd& bd, qint64 id, qint64 presentacion, double unidades, qint64 version)
{
    // Missing presentation or version is refused before any row is written.
    const Value factor =
        bd.escalar(QStringLiteral("SELECT Factor FROM Presentaciones WHERE IdPresentacion=?"), {presentacion});
    if (factor.isNull())
        throw Rechazo(QStringLiteral("La presentacion %1 no existe").arg(presentacion));
    const Value mermaVersion = bd.escalar(QStringLiteral("SELECT Merma FROM FormulaVersiones WHERE IdTabla=?"), {version});
    if (mermaVersion.isNull())
        throw Rechazo(QStringLiteral("La version %1 no existe").arg(version));
    const double kilos = unidades * factor.toDouble();
    const double mv = mermaVersion.toDouble();
    const Answer comps = bd.consultar(
        QStringLiteral("SELECT IdArticulo, CASE WHEN IgnoraTipo='S' THEN NULL ELSE IdTipoArticulo END AS Tipo,"
                       " CASE WHEN IgnoraProveedor='S' OR IFNULL(IdProveedor,'')='' THEN NULL ELSE IdProveedor END AS Prov,"
                       " Porcentaje, Merma FROM FormulaComponentes WHERE IdVersionFormula=? ORDER BY IdTabla"),
        {version});
    for (int i = 0; i < comps.rowCount(); ++i) {
        // The component's percentage is grossed up for its own waste and the version's; 20% with
        // 5% component waste and 0 version waste gives 0.2/0.95 = 0.2105 kilos per kilo.
        const double u = comps.value(i, 3).toDouble() / 100.0 / (1.0 - comps.value(i, 4).toDouble() / 100.0) /
                         (1.0 - mv / 100.0);
        // Example: 100 units with factor 0.5 are 50 kilos, needing 10.526 kilos of that component.
        const double cantidad = kilos * u;
        const Value articulo = comps.value(i, 0), tipo = comps.value(i, 1), prov = comps.value(i, 2);
        // IS compares Null as equal, so components with ignored grade or supplier merge into one
        // row per article.
        const int cambiadas = bd.ejecutar(QStringLiteral("UPDATE ProduccionExplosionMP SET Cantidad=Cantidad+? WHERE"
                                                         " IdExplosion=? AND IdArticulo=? AND IdTipoArticulo IS ?"
                                                         " AND IdProveedor IS ?"),
                                          {cantidad, id, articulo, tipo, prov});
        // No row changed means this article, grade and supplier combination is new to the run.
        if (cambiadas == 0)
            bd.ejecutar(QStringLiteral("INSERT INTO ProduccionExplosionMP (IdExplosion, IdArticulo, IdTipoArticulo,"
                                       " IdProveedor, Cantidad) VALUES (?,?,?,?,?)"),
                        {id, articulo, tipo, prov, cantidad});
    }
    // Each packing presentation needs units times its packing quantity; the upsert adds to the
    // run's existing row.
    bd.ejecutar(QStringLiteral("INSERT INTO ProduccionExplosionME (IdExplosion, IdPresentacion, Cantidad)"
                               " SELECT ?1, IdPresentacionEmpaque, ?2 * Cantidad FROM EmpaquesPresentacion"
                               " WHERE IdPresentacion=?3 AND true"
                               " ON CONFLICT (IdExplosion, IdPresentacion) DO UPDATE SET Cantidad=Cantidad+excluded.Cantidad"),
                {id, unidades, presentacion});
    // The run's sums stay figures.
    cifraDerivada(bd.escalar(QStringLiteral("SELECT IFNULL(MAX(ABS(Cantidad)),0) FROM ProduccionExplosionMP WHERE IdExplosion=?"), {id})
                     .toDouble(),
                 QStringLiteral("Kilos de materia prima"));
    // Same check for the packing sums.
    cifraDerivada(bd.escalar(QStringLiteral("SELECT IFNULL(MAX(ABS(Cantidad)),0) FROM ProduccionExplosionME WHERE IdExplosion=?"), {id})
                     .toDouble(),
                 QStringLiteral("Cantidad de empaque"));
}

// zubGetProduccionExplosiones 01: every explosion, by number, with the creator as '' rather than
// Null.
Answer explosionesLista(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdExplosion, Fecha, Descripcion, Requerimientos, Estado,"
                                         " IFNULL(IdUsuarioCrea,'') AS IdUsuarioCrea FROM ProduccionExplosion"
                                         " ORDER BY IdExplosion"));
}

// zubGetProduccionExplosiones 02: confirmed requisitions that no explosion has taken.
Answer explosionesRequerimientos(Contexto& c)
{
    // Taken requisitions have IdExplosion set and state X, so each can join at most one explosion.
    return c.bd.consultar(QStringLiteral("SELECT IdReqProduccion, Fecha, Descripcion FROM ProduccionReq"
                                         " WHERE Estado='C' AND IdExplosion IS NULL ORDER BY IdReqProduccion"));
}

// zubGetProduccionExplosiones 03: the classification counts of a run.
Answer explosionesConteo(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdExplosion"));
    // Counts by stored version: positive has a formula, -2 several, and -1 or 0 none.
    const Answer a = c.bd.consultar(QStringLiteral("SELECT COUNT(CASE WHEN IdVersionFormula>0 THEN 1 END) AS conFormula,"
                                                   " COUNT(CASE WHEN IdVersionFormula=-2 THEN 1 END) AS masFormula,"
                                                   " COUNT(CASE WHEN IdVersionFormula<=0 AND IdVersionFormula<>-2 THEN 1 END)"
                                                   " AS sinFormula FROM ProduccionExplosionPres WHERE IdExplosion=?"),
                                    {id});
    // Nothing to explode: the run skips its last step and ends here.
    if (a.value(0, 0).toInt() == 0)
        terminarExplosion(c.bd, id);
    // One row with the three counts.
    return a;
}

// zubGetProduccionExplosiones 04: the presentations that have a version to explode with.
Answer explosionesAExplotar(Contexto& c)
{
    // Same order as ejecutarExplosion uses and as the last-presentation check in explosionExplotar
    // expects.
    return c.bd.consultar(QStringLiteral("SELECT COUNT(*) OVER () AS Registros, IdPresentacion, Cantidad, IdVersionFormula"
                                         " FROM ProduccionExplosionPres WHERE IdExplosion=? AND IdVersionFormula>0"
                                         " ORDER BY IdPresentacion"),
                          {c.entero(QStringLiteral("IdExplosion"))});
}

// zubGetProduccionExplosiones 05: raw material in kilos by article, grade and supplier.
Answer explosionesMateriaPrima(Contexto& c)
{
    // With a Null grade the description comes from the article's lowest grade; rounding is only
    // for display, the stored sums stay unrounded.
    return c.bd.consultar(
        QStringLiteral("SELECT m.IdArticulo, IFNULL((SELECT a.Descripcion FROM Articulos a WHERE a.IdArticulo=m.IdArticulo"
                       " AND (m.IdTipoArticulo IS NULL OR a.IdTipoArticulo=m.IdTipoArticulo)"
                       " ORDER BY a.IdTipoArticulo LIMIT 1),'') AS Articulo,"
                       " IFNULL(t.Descripcion,'') AS Tipo, IFNULL(pv.Nombre,'') AS Proveedor,"
                       " ROUND(m.Cantidad,4) AS Cantidad FROM ProduccionExplosionMP m"
                       " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=m.IdTipoArticulo"
                       " LEFT JOIN Proveedores pv ON pv.IdProveedor=m.IdProveedor WHERE m.IdExplosion=?"
                       " ORDER BY m.IdArticulo, IFNULL(m.IdTipoArticulo,0), IFNULL(m.IdProveedor,'')"),
        {c.entero(QStringLiteral("IdExplosion"))});
}

// zubGetProduccionExplosiones 06: packing material in KU by packing presentation.
Answer explosionesEmpaque(Contexto& c)
{
    // An inner join: packing rows whose presentation no longer exists are left out.
    return c.bd.consultar(
        QStringLiteral("SELECT p.IdArticulo, IFNULL(a.Descripcion,'') AS Articulo, p.Descripcion AS Presentacion,"
                       " IFNULL(pv.Nombre,'') AS Proveedor, ROUND(e.Cantidad,4) AS Cantidad FROM ProduccionExplosionME e"
                       " JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Proveedores pv ON pv.IdProveedor=p.IdProveedor WHERE e.IdExplosion=?"
                       " ORDER BY p.IdArticulo, e.IdPresentacion"),
        {c.entero(QStringLiteral("IdExplosion"))});
}

// zubSetProduccionExplosiones 01: a new explosion over confirmed requisitions, which it takes (X).
Answer explosionCrear(Contexto& c)
{
    const QString descripcion = c.texto(QStringLiteral("Descripcion"));
    const QString lista = c.texto(QStringLiteral("Requerimientos"));
    const QString usuario = c.texto(QStringLiteral("IdUsuario"));
    const QStringList cols{QStringLiteral("IdExplosion"), kError};
    auto rechazo = [&](const QString& texto) { return Rechazo(Answer(cols, {{Value(0), Value(texto)}})); };
    // Blank or whitespace-only descriptions are refused.
    if (descripcion.trimmed().isEmpty())
        throw rechazo(QStringLiteral("La descripcion es obligatoria"));
    QVector<qint64> reqs;
    QSet<qint64> vistos;
    // Every piece must be a number naming a confirmed, untaken requisition; one bad piece refuses
    // the whole call before anything is written.
    for (const QString& pieza : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = pieza.trimmed().toLongLong(&ok);
        if (!ok || !c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionReq WHERE IdReqProduccion=? AND Estado='C'"
                                               " AND IdExplosion IS NULL"),
                                {n}))
            throw rechazo(QStringLiteral("El requerimiento %1 no esta disponible para explosion").arg(pieza.trimmed()));
        // A repeated number is taken once, in the order first seen.
        if (!vistos.contains(n)) {
            vistos.insert(n);
            reqs << n;
        }
    }
    // An empty list, or one of only commas, is refused.
    if (reqs.isEmpty())
        throw rechazo(QStringLiteral("Debe seleccionar al menos un requerimiento"));
    // The correlative is read and advanced without the existence check reqCrear makes.
    const qint64 id = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='Explosion'")).toInt();
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=Siguiente+1 WHERE Tipo='Explosion'"));
    // The requisition list is stored as typed; the date is today at midnight; the explosion starts
    // PENDIENTE.
    c.bd.ejecutar(QStringLiteral("INSERT INTO ProduccionExplosion (IdExplosion, Fecha, Descripcion, Requerimientos, Estado,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,'PENDIENTE',?,?)"),
                  {id, Value(QDateTime(c.ahora().date(), QTime(0, 0))), descripcion, lista, usuario, c.ahoraIso()});
    // Marks each requisition X with this explosion, which removes it from option 02.
    for (qint64 r : reqs)
        c.bd.ejecutar(QStringLiteral("UPDATE ProduccionReq SET Estado='X', IdExplosion=?, IdUsuarioModifica=?, FechaModifica=?"
                                     " WHERE IdReqProduccion=?"),
                      {id, usuario, c.ahoraIso(), r});
    return Answer(cols, {{Value(id), Value(QString())}});
}

// zubSetProduccionExplosiones 02: the start of a run; answers the presentations to classify.
Answer explosionPreparar(Contexto& c)
{
    // The user is optional here and is stored as the modifier when the run starts.
    return prepararExplosion(c.bd, c.entero(QStringLiteral("IdExplosion")), c.textoOpcional(QStringLiteral("IdUsuario")),
                             c.ahoraIso());
}

// zubSetProduccionExplosiones 03: classifies one presentation.
Answer explosionClasificar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdExplosion"));
    // The explosion must exist before a presentation is classified.
    exigirExplosion(c.bd, id);
    clasificarPresentacion(c.bd, id, c.entero(QStringLiteral("IdPresentacion")), c.decimal(QStringLiteral("Cantidad")),
                           c.entero(QStringLiteral("TipoFormula")));
    c.texto(QStringLiteral("IdUsuario"));
    return db::respuestaError();
}

// zubSetProduccionExplosiones 04: explodes one presentation with its version.
Answer explosionExplotar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdExplosion"));
    exigirExplosion(c.bd, id);
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    // The negated test also refuses NaN.
    if (!(cantidad > 0))
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    explotarPresentacion(c.bd, id, presentacion, cantidad, c.entero(QStringLiteral("IdVersionFormula")));
    // The last presentation of option 04's list ends the run.
    const Value ultima = c.bd.escalar(QStringLiteral("SELECT MAX(IdPresentacion) FROM ProduccionExplosionPres"
                                                     " WHERE IdExplosion=? AND IdVersionFormula>0"),
                                      {id});
    // The run ends only when the exploded presentation is the highest one with a version, so the
    // client must explode in option 04's order.
    if (!ultima.isNull() && ultima.toInt() == presentacion)
        terminarExplosion(c.bd, id);
    return db::respuestaError();
}

} // namespace

// A whole run in one call, through the same steps as options 02 to 04, classifying every
// presentation with the same preferred type.
void ejecutarExplosion(Bd& bd, qint64 id, int tipo, const QString& usuario, const QDateTime& ahora)
{
    const Answer pres = prepararExplosion(bd, id, usuario, fechaIso(ahora));
    for (int i = 0; i < pres.rowCount(); ++i)
        clasificarPresentacion(bd, id, pres.value(i, 1).toInt(), pres.value(i, 2).toDouble(), tipo);
    // Re-read after classification so only presentations with one version are exploded.
    const Answer a = bd.consultar(QStringLiteral("SELECT IdPresentacion, Cantidad, IdVersionFormula FROM"
                                                 " ProduccionExplosionPres WHERE IdExplosion=? AND IdVersionFormula>0"
                                                 " ORDER BY IdPresentacion"),
                                  {id});
    for (int i = 0; i < a.rowCount(); ++i)
        explotarPresentacion(bd, id, a.value(i, 0).toInt(), a.value(i, 1).toDouble(), a.value(i, 2).toInt());
    // Ends the run even when no presentation had a version.
    terminarExplosion(bd, id);
}

// Each handler is registered under its procedure name and option code.
void procedimientosPlanificacion(Registro& r)
{
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    r.agregar(s("zubGetProduccionMasterPlan"), s("06"), masterPlanCargable);

    r.agregar(s("zubGetProduccionReq"), s("01"), reqLista);
    r.agregar(s("zubGetProduccionReq"), s("02"), reqLineas);
    r.agregar(s("zubGetProduccionReq"), s("03"), reqEditable);
    r.agregar(s("zubSetProduccionReq"), s("01"), reqCrear);
    r.agregar(s("zubSetProduccionReq"), s("02"), reqLineaImportada);
    r.agregar(s("zubSetProduccionReq"), s("03"), reqLineaElegida);
    r.agregar(s("zubSetProduccionReq"), s("04"), reqCambiarCantidad);
    r.agregar(s("zubSetProduccionReq"), s("05"), reqBorrarLinea);
    r.agregar(s("zubSetProduccionReq"), s("06"), reqBorrar);
    r.agregar(s("zubSetProduccionReq"), s("07"), reqConfirmar);
    r.agregar(s("zubGetArticulos"), s("48"), presentacionesTerminadas);

    r.agregar(s("zubGetProduccionExplosiones"), s("01"), explosionesLista);
    r.agregar(s("zubGetProduccionExplosiones"), s("02"), explosionesRequerimientos);
    r.agregar(s("zubGetProduccionExplosiones"), s("03"), explosionesConteo);
    r.agregar(s("zubGetProduccionExplosiones"), s("04"), explosionesAExplotar);
    r.agregar(s("zubGetProduccionExplosiones"), s("05"), explosionesMateriaPrima);
    r.agregar(s("zubGetProduccionExplosiones"), s("06"), explosionesEmpaque);
    r.agregar(s("zubSetProduccionExplosiones"), s("01"), explosionCrear);
    r.agregar(s("zubSetProduccionExplosiones"), s("02"), explosionPreparar);
    r.agregar(s("zubSetProduccionExplosiones"), s("03"), explosionClasificar);
    r.agregar(s("zubSetProduccionExplosiones"), s("04"), explosionExplotar);
}

} // namespace standin
