/*
 * Answers the client's document procedures: lists and details of documents filed under an owner of
 * one of four kinds, saves and deletions of those documents, and upkeep of the document types of
 * each kind. The kind number IdOpcionDoc selects the owner column: 1 IdLote, 2 IdArticulo, 3
 * IdProveedor, 4 IdVersionFormula. Each handler reads named parameters from the Contexto and stops
 * at the first bad one by throwing Rechazo with a message for the user. Otherwise it queries or
 * writes through c.bd. procedimientosDocumentos, at the end, binds each handler to a procedure
 * name and a two-digit option in the Registro.
 */
#include "server/Subsistemas.h"

namespace standin {

namespace {

using db::Answer;
using db::Value;

// Limits are counted on the trimmed text in QString characters; notes are checked untrimmed.
constexpr int kMaxDescripcion = 200;
constexpr int kMaxNotas = 255;
constexpr int kMaxTipo = 50;

// A number the client may send bare or quoted ('11', 11); anything that is not a whole number reads as -1,
// which matches no owner.
qint64 numeroDe(const Value& v)
{
    // A missing parameter and a null value both fall here, so callers need no separate presence
    // check.
    if (v.isNull())
        return -1;
    // Integer values skip parsing; anything else is parsed as text after trimming, so " 11 " gives
    // 11 and "11a" gives -1.
    if (v.kind() == db::Kind::Integer)
        return v.toInt();
    bool ok = false;
    const qint64 n = v.str().trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

int opcionDoc(Contexto& c)
{
    // Only 1 to 4 pass. For example "5", "abc" or a missing value (-1) are all refused, and the
    // message repeats what the client sent.
    const qint64 k = numeroDe(c.valor(QStringLiteral("IdOpcionDoc")));
    if (k < 1 || k > 4)
        throw Rechazo(QStringLiteral("La opcion de documento %1 no es valida").arg(c.valor(QStringLiteral("IdOpcionDoc")).str()));
    return int(k);
}

// The list of one owner: the columns the documents window reads, oldest first.
Answer lista(Contexto& c, int opcion, const QString& columnaDueno, const Value& dueno)
{
    // columnaDueno is pasted into the SQL text, so it must only ever be one of the fixed column
    // names used by the four callers below. The supplier join skips empty supplier ids, and the
    // IFNULLs turn a missing supplier or article type into '' for the window. Documents whose type
    // row is gone drop out, because that join is inner.
    return c.bd.consultar(
        QStringLiteral("SELECT d.IdDocumento, d.NombreArchivo, d.Predeterminado, t.TipoDocumento,"
                       " IFNULL(p.Nombre, '') AS Proveedor, IFNULL(ta.Descripcion, '') AS TipoArticulo, d.Descripcion,"
                       " d.IdUsuarioCrea AS IdUSuario, d.FechaCrea AS Fecha, d.oLink, d.Vence, d.Notas"
                       " FROM Documentos d JOIN TiposDocumento t ON t.IdTipoDocumento = d.IdTipoDocumento"
                       " LEFT JOIN Proveedores p ON p.IdProveedor = d.IdProveedor AND d.IdProveedor <> ''"
                       " LEFT JOIN TiposArticulo ta ON ta.IdTipoArticulo = d.IdTipoArticulo"
                       " WHERE d.IdOpcionDoc = ? AND d.%1 = ? ORDER BY d.IdDocumento")
            .arg(columnaDueno),
        {opcion, dueno});
}

Answer documentosLote(Contexto& c)
{
    // Lot and version ids go through numeroDe, so an unreadable id becomes -1 and yields an empty
    // list rather than an error. Article and supplier ids are compared as trimmed text.
    return lista(c, 1, QStringLiteral("IdLote"), numeroDe(c.valor(QStringLiteral("IdLote"))));
}

Answer documentosArticulo(Contexto& c)
{
    return lista(c, 2, QStringLiteral("IdArticulo"), c.texto(QStringLiteral("IdArticulo")).trimmed());
}

Answer documentosProveedor(Contexto& c)
{
    return lista(c, 3, QStringLiteral("IdProveedor"), c.texto(QStringLiteral("IdProveedor")).trimmed());
}

// An empty or non-numeric version id lists nothing.
Answer documentosVersion(Contexto& c)
{
    return lista(c, 4, QStringLiteral("IdVersionFormula"), numeroDe(c.valor(QStringLiteral("IdVersionFormula"))));
}

// 02: types of a kind by name (the detail's first list); 05: the same in id order (the types window).
Answer tiposPorNombre(Contexto& c)
{
    // An unreadable kind becomes -1 and returns no rows.
    return c.bd.consultar(QStringLiteral("SELECT IdTipoDocumento, TipoDocumento FROM TiposDocumento WHERE IdOpcionDoc = ?"
                                         " ORDER BY TipoDocumento COLLATE NOCASE"),
                          {numeroDe(c.valor(QStringLiteral("IdOpcionDoc")))});
}

Answer tiposPorId(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdTipoDocumento, TipoDocumento FROM TiposDocumento WHERE IdOpcionDoc = ?"
                                         " ORDER BY IdTipoDocumento"),
                          {numeroDe(c.valor(QStringLiteral("IdOpcionDoc")))});
}

// 03: article types offered for a document: the lot's article's type (lots), the article's grades
// (articles), every type (suppliers).
Answer tiposArticulo(Contexto& c)
{
    // Any kind other than 1 or 2, including 4 and unreadable values, falls through to the full
    // list.
    const qint64 k = numeroDe(c.valor(QStringLiteral("IdOpcionDoc")));
    if (k == 1)
        return c.bd.consultar(QStringLiteral("SELECT t.IdTipoArticulo, t.Descripcion AS TipoArticulo FROM Lotes l"
                                             " JOIN TiposArticulo t ON t.IdTipoArticulo = l.IdTipoArticulo WHERE l.IdLote = ?"),
                              {numeroDe(c.valor(QStringLiteral("IdLote")))});
    if (k == 2)
        return c.bd.consultar(QStringLiteral("SELECT DISTINCT t.IdTipoArticulo, t.Descripcion AS TipoArticulo FROM Articulos a"
                                             " JOIN TiposArticulo t ON t.IdTipoArticulo = a.IdTipoArticulo"
                                             " WHERE a.IdArticulo = ? ORDER BY t.IdTipoArticulo"),
                              {c.texto(QStringLiteral("IdArticulo")).trimmed()});
    return c.bd.consultar(QStringLiteral("SELECT IdTipoArticulo, Descripcion AS TipoArticulo FROM TiposArticulo"
                                         " ORDER BY IdTipoArticulo"));
}

// 04: suppliers offered: those of the presentations of the lot's or the article's article; the supplier
// itself for suppliers.
Answer proveedores(Contexto& c)
{
    // Both owner-based branches use DISTINCT because an article can have several presentations
    // from the same supplier.
    const qint64 k = numeroDe(c.valor(QStringLiteral("IdOpcionDoc")));
    if (k == 1)
        return c.bd.consultar(QStringLiteral("SELECT DISTINCT p.IdProveedor, p.Nombre AS Proveedor FROM Lotes l"
                                             " JOIN Presentaciones pr ON pr.IdArticulo = l.IdArticulo"
                                             " AND pr.IdTipoArticulo = l.IdTipoArticulo"
                                             " JOIN Proveedores p ON p.IdProveedor = pr.IdProveedor WHERE l.IdLote = ?"
                                             " ORDER BY p.Nombre"),
                              {numeroDe(c.valor(QStringLiteral("IdLote")))});
    if (k == 2)
        return c.bd.consultar(QStringLiteral("SELECT DISTINCT p.IdProveedor, p.Nombre AS Proveedor FROM Presentaciones pr"
                                             " JOIN Proveedores p ON p.IdProveedor = pr.IdProveedor"
                                             " WHERE pr.IdArticulo = ? ORDER BY p.Nombre"),
                              {c.texto(QStringLiteral("IdArticulo")).trimmed()});
    if (k == 3)
        return c.bd.consultar(QStringLiteral("SELECT IdProveedor, Nombre AS Proveedor FROM Proveedores WHERE IdProveedor = ?"),
                              {c.texto(QStringLiteral("IdArticulo")).trimmed()});
    // Any other kind gets every supplier whose Estado is 'A', by name.
    return c.bd.consultar(QStringLiteral("SELECT IdProveedor, Nombre AS Proveedor FROM Proveedores WHERE Estado = 'A'"
                                         " ORDER BY Nombre"));
}

// 06: one document for the detail window; no row when it does not exist.
Answer documento(Contexto& c)
{
    // Unlike the list, the modifier is forced to '' when null, and the supplier and article type
    // names fall back to '' when missing.
    return c.bd.consultar(
        QStringLiteral("SELECT d.IdTipoDocumento, t.TipoDocumento, d.IdTipoArticulo, IFNULL(ta.Descripcion, '') AS TipoArticulo,"
                       " d.IdProveedor, IFNULL(p.Nombre, '') AS Proveedor, d.Descripcion, d.IdUsuarioCrea, d.FechaCrea,"
                       " IFNULL(d.IdUsuarioModifica, '') AS IdUsuarioModifica, d.FechaModifica, d.Vence, d.Notas"
                       " FROM Documentos d JOIN TiposDocumento t ON t.IdTipoDocumento = d.IdTipoDocumento"
                       " LEFT JOIN Proveedores p ON p.IdProveedor = d.IdProveedor AND d.IdProveedor <> ''"
                       " LEFT JOIN TiposArticulo ta ON ta.IdTipoArticulo = d.IdTipoArticulo WHERE d.IdDocumento = ?"),
        {c.entero(QStringLiteral("IdDocumento"))});
}

// The data both saves share, checked in the order a user would fix them.
struct DatosDocumento {
    // id is only read here; its range is checked by the caller that needs it.
    qint64 id = 0;
    int opcion = 0;
    QString descripcion;
    qint64 tipo = 0;
    // 0 means no article type and is stored as 0, not null.
    qint64 tipoArticulo = 0;
    // Empty means no supplier.
    QString proveedor;
    // Stays null when no valid expiry was sent, so saving writes null.
    Value vence;
    QString notas;
};

DatosDocumento leerDatos(Contexto& c)
{
    DatosDocumento d;
    // The checks run in this order, so the user sees the description error before any type or
    // supplier error.
    d.id = c.entero(QStringLiteral("IdDocumento"));
    d.opcion = opcionDoc(c);
    d.descripcion = c.texto(QStringLiteral("Descripcion")).trimmed();
    if (d.descripcion.isEmpty())
        throw Rechazo(QStringLiteral("La descripcion es obligatoria"));
    if (d.descripcion.size() > kMaxDescripcion)
        throw Rechazo(QStringLiteral("La descripcion no puede exceder de %1 caracteres").arg(kMaxDescripcion));
    // The type must belong to the same kind as the document; a type id from another kind is
    // reported as not existing.
    d.tipo = c.entero(QStringLiteral("IdTipoDocumento"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM TiposDocumento WHERE IdTipoDocumento = ? AND IdOpcionDoc = ?"),
                     {d.tipo, d.opcion}))
        throw Rechazo(QStringLiteral("El tipo de documento %1 no existe").arg(d.tipo));
    // The existence check is skipped for 0, so an absent article type is accepted.
    d.tipoArticulo = c.enteroOpcional(QStringLiteral("IdTipoArticulo"));
    if (d.tipoArticulo != 0 && !c.bd.existe(QStringLiteral("SELECT 1 FROM TiposArticulo WHERE IdTipoArticulo = ?"), {d.tipoArticulo}))
        throw Rechazo(QStringLiteral("El tipo de articulo %1 no existe").arg(d.tipoArticulo));
    d.proveedor = c.textoOpcional(QStringLiteral("IdProveedor")).trimmed();
    if (!d.proveedor.isEmpty() && !c.bd.existe(QStringLiteral("SELECT 1 FROM Proveedores WHERE IdProveedor = ?"), {d.proveedor}))
        throw Rechazo(QStringLiteral("El proveedor %1 no existe").arg(d.proveedor));
    // An expiry that is present but does not read as a valid date leaves vence null, the same as
    // sending none.
    if (c.llamada.has(QStringLiteral("Vence"))) {
        const QDateTime v = c.fecha(QStringLiteral("Vence"));
        if (v.isValid())
            d.vence = Value(QDateTime(v.date(), QTime(0, 0)));
    }
    d.notas = c.textoOpcional(QStringLiteral("Notas"));
    if (d.notas.size() > kMaxNotas)
        throw Rechazo(QStringLiteral("Las notas no pueden exceder de %1 caracteres").arg(kMaxNotas));
    return d;
}

// 01: records a new document under the number the client took (DocLo) for the owner of its kind.
Answer nuevoDocumento(Contexto& c)
{
    // The file name is read first but checked only after the number checks, so a duplicate number
    // is reported before a missing file name.
    const QString archivo = c.texto(QStringLiteral("NombreArchivo")).trimmed();
    const DatosDocumento d = leerDatos(c);
    // The number comes from the client, not the database, so it must be positive and unused.
    if (d.id <= 0)
        throw Rechazo(QStringLiteral("El numero de documento %1 no es valido").arg(d.id));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM Documentos WHERE IdDocumento = ?"), {d.id}))
        throw Rechazo(QStringLiteral("El documento %1 ya existe").arg(d.id));
    if (archivo.isEmpty())
        throw Rechazo(QStringLiteral("El nombre del archivo es obligatorio"));

    // Owner columns not used by this kind are stored as 0 or empty text. carpeta, stored in oLink,
    // is the owner's id as text.
    qint64 lote = 0, version = 0;
    QString articulo, proveedor = d.proveedor, carpeta;
    switch (d.opcion) {
    case 1:
        lote = c.entero(QStringLiteral("IdLote"));
        if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Lotes WHERE IdLote = ?"), {lote}))
            throw Rechazo(QStringLiteral("El lote %1 no existe").arg(lote));
        carpeta = QString::number(lote);
        break;
    case 2:
        articulo = c.texto(QStringLiteral("IdArticulo")).trimmed();
        if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Articulos WHERE IdArticulo = ?"), {articulo}))
            throw Rechazo(QStringLiteral("El articulo %1 no existe").arg(articulo));
        carpeta = articulo;
        break;
    case 3:
        // leerDatos has already checked that a non-empty supplier exists, so only its presence is
        // required here.
        if (proveedor.isEmpty())
            throw Rechazo(QStringLiteral("El proveedor es obligatorio"));
        carpeta = proveedor;
        break;
    // opcionDoc allows only 1 to 4, so default is kind 4.
    default:
        version = c.entero(QStringLiteral("IdVersionFormula"));
        // Formula versions are looked up by their IdTabla column.
        if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones WHERE IdTabla = ?"), {version}))
            throw Rechazo(QStringLiteral("La version de formula %1 no existe").arg(version));
        carpeta = QString::number(version);
        break;
    }
    c.bd.ejecutar(QStringLiteral("INSERT INTO Documentos (IdDocumento, IdOpcionDoc, IdLote, IdArticulo, IdProveedor,"
                                 " IdVersionFormula, IdTipoDocumento, IdTipoArticulo, Descripcion, NombreArchivo, oLink, Vence,"
                                 " Notas, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {d.id, d.opcion, lote, articulo, proveedor, version, d.tipo, d.tipoArticulo, d.descripcion, archivo, carpeta,
                   d.vence, d.notas, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    return db::respuestaError();
}

void exigirDocumento(Contexto& c, qint64 id)
{
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Documentos WHERE IdDocumento = ?"), {id}))
        throw Rechazo(QStringLiteral("El documento %1 no existe").arg(id));
}

// 05: changes the data of a document; its owner and file stay. No expiry parameter clears the expiry.
Answer modificarDocumento(Contexto& c)
{
    const DatosDocumento d = leerDatos(c);
    exigirDocumento(c, d.id);
    // Checked after existence so that a wrong number and a wrong kind give different messages.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Documentos WHERE IdDocumento = ? AND IdOpcionDoc = ?"), {d.id, d.opcion}))
        throw Rechazo(QStringLiteral("El documento %1 no pertenece a esta opcion").arg(d.id));
    // Because of the check above, the stored IdOpcionDoc in the CASEs equals d.opcion. Kind 4
    // always gets article type 0. Kinds 3 and 4 keep their stored supplier, so for a supplier
    // document the owner cannot be changed through IdProveedor.
    c.bd.ejecutar(QStringLiteral("UPDATE Documentos SET Descripcion=?, IdTipoDocumento=?,"
                                 " IdTipoArticulo=CASE WHEN IdOpcionDoc = 4 THEN 0 ELSE ? END,"
                                 " IdProveedor=CASE WHEN IdOpcionDoc IN (3, 4) THEN IdProveedor ELSE ? END,"
                                 " Vence=?, Notas=?, IdUsuarioModifica=?, FechaModifica=? WHERE IdDocumento=?"),
                  {d.descripcion, d.tipo, d.tipoArticulo, d.proveedor, d.vence, d.notas,
                   c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso(), d.id});
    return db::respuestaError();
}

// 06: removes the record only; the file on the store is left in place.
Answer eliminarDocumento(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdDocumento"));
    exigirDocumento(c, id);
    c.bd.ejecutar(QStringLiteral("DELETE FROM Documentos WHERE IdDocumento = ?"), {id});
    return db::respuestaError();
}

// 07: marks a lot's document as its default one (at most one per lot); 08 clears the mark.
Answer marcarPredeterminado(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdDocumento"));
    exigirDocumento(c, id);
    // exigirDocumento has just found the row, so row 0 is present.
    const Answer d = c.bd.consultar(QStringLiteral("SELECT IdOpcionDoc, IdLote FROM Documentos WHERE IdDocumento = ?"), {id});
    if (d.value(0, 0).toInt() != 1)
        throw Rechazo(QStringLiteral("Solo un documento de lote puede ser el predeterminado"));
    // One statement sets the mark on this document and clears it on the lot's others. For example,
    // if lot 7 has documents 10, 11 and 12 and 11 is marked, 11 gets 1 while 10 and 12 get 0.
    c.bd.ejecutar(QStringLiteral("UPDATE Documentos SET Predeterminado = CASE WHEN IdDocumento = ? THEN 1 ELSE 0 END"
                                 " WHERE IdOpcionDoc = 1 AND IdLote = ?"),
                  {id, d.value(0, 1)});
    return db::respuestaError();
}

Answer quitarPredeterminado(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdDocumento"));
    exigirDocumento(c, id);
    // There is no kind check here; clearing a document that was never marked changes nothing.
    c.bd.ejecutar(QStringLiteral("UPDATE Documentos SET Predeterminado = 0 WHERE IdDocumento = ?"), {id});
    return db::respuestaError();
}

QString nombreTipo(Contexto& c)
{
    // Trimmed before both checks, so a name of only spaces counts as empty.
    const QString t = c.texto(QStringLiteral("TipoDocumento")).trimmed();
    if (t.isEmpty())
        throw Rechazo(QStringLiteral("El tipo de documento es obligatorio"));
    if (t.size() > kMaxTipo)
        throw Rechazo(QStringLiteral("El tipo de documento no puede exceder de %1 caracteres").arg(kMaxTipo));
    return t;
}

// 02 / 03: names are unique within a kind, without case.
Answer nuevoTipo(Contexto& c)
{
    // The name is checked before the kind, so a bad name is reported first.
    const QString t = nombreTipo(c);
    const int k = opcionDoc(c);
    // The comparison ignores case, so "abc" is refused when "ABC" already exists in the same kind;
    // the same name is allowed in another kind.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM TiposDocumento WHERE IdOpcionDoc = ? AND TipoDocumento = ? COLLATE NOCASE"),
                    {k, t}))
        throw Rechazo(QStringLiteral("Ya existe el tipo de documento %1").arg(t));
    // IdTipoDocumento is left for the database to assign.
    c.bd.ejecutar(QStringLiteral("INSERT INTO TiposDocumento (TipoDocumento, IdOpcionDoc, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?)"),
                  {t, k, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    return db::respuestaError();
}

Answer renombrarTipo(Contexto& c)
{
    const QString t = nombreTipo(c);
    const int k = opcionDoc(c);
    const qint64 id = c.entero(QStringLiteral("IdTipoDocumento"));
    // The type must exist within the sent kind; the kind itself is never changed by a rename.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM TiposDocumento WHERE IdTipoDocumento = ? AND IdOpcionDoc = ?"), {id, k}))
        throw Rechazo(QStringLiteral("El tipo de documento %1 no existe").arg(id));
    // The type's own row is excluded, so a rename that changes only case, "abc" to "ABC", passes.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM TiposDocumento WHERE IdOpcionDoc = ? AND TipoDocumento = ? COLLATE NOCASE"
                                   " AND IdTipoDocumento <> ?"),
                    {k, t, id}))
        throw Rechazo(QStringLiteral("Ya existe el tipo de documento %1").arg(t));
    c.bd.ejecutar(QStringLiteral("UPDATE TiposDocumento SET TipoDocumento=?, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdTipoDocumento=?"),
                  {t, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso(), id});
    return db::respuestaError();
}

// 04: a type that documents use stays.
Answer eliminarTipo(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTipoDocumento"));
    // A null result means no such type; its name is kept for the refusal message below.
    const Value nombre = c.bd.escalar(QStringLiteral("SELECT TipoDocumento FROM TiposDocumento WHERE IdTipoDocumento = ?"), {id});
    if (nombre.isNull())
        throw Rechazo(QStringLiteral("El tipo de documento %1 no existe").arg(id));
    // The check covers documents of any kind that use this type id.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM Documentos WHERE IdTipoDocumento = ?"), {id}))
        throw Rechazo(QStringLiteral("El tipo de documento %1 tiene documentos; no se puede eliminar").arg(nombre.str()));
    c.bd.ejecutar(QStringLiteral("DELETE FROM TiposDocumento WHERE IdTipoDocumento = ?"), {id});
    return db::respuestaError();
}

} // namespace

void procedimientosDocumentos(Registro& r)
{
    // Each handler is registered under a procedure name and a two-digit option. The option numbers
    // in the handlers' comments refer to these codes.
    const QString get = QStringLiteral("zubGetDocumentos");
    r.agregar(get, QStringLiteral("01"), documentosLote);
    r.agregar(get, QStringLiteral("02"), tiposPorNombre);
    r.agregar(get, QStringLiteral("03"), tiposArticulo);
    r.agregar(get, QStringLiteral("04"), proveedores);
    r.agregar(get, QStringLiteral("05"), tiposPorId);
    r.agregar(get, QStringLiteral("06"), documento);
    r.agregar(get, QStringLiteral("08"), documentosArticulo);
    r.agregar(get, QStringLiteral("09"), documentosProveedor);
    r.agregar(get, QStringLiteral("10"), documentosVersion);
    const QString set = QStringLiteral("zubSetDocumentos");
    r.agregar(set, QStringLiteral("01"), nuevoDocumento);
    r.agregar(set, QStringLiteral("02"), nuevoTipo);
    r.agregar(set, QStringLiteral("03"), renombrarTipo);
    r.agregar(set, QStringLiteral("04"), eliminarTipo);
    r.agregar(set, QStringLiteral("05"), modificarDocumento);
    r.agregar(set, QStringLiteral("06"), eliminarDocumento);
    r.agregar(set, QStringLiteral("07"), marcarPredeterminado);
    r.agregar(set, QStringLiteral("08"), quitarPredeterminado);
}

} // namespace standin
