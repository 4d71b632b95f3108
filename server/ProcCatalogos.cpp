#include "server/Subsistemas.h"

namespace standin {

namespace {

using db::Answer;
using db::Value;

// A required description: not blank once trimmed and at most `maximo` characters. Stored as sent.
QString descripcion(Contexto& c, const QString& parametro, int maximo)
{
    const QString t = c.texto(parametro);
    if (t.trimmed().isEmpty())
        throw Rechazo(QStringLiteral("La descripcion es obligatoria"));
    if (t.size() > maximo)
        throw Rechazo(QStringLiteral("La descripcion no puede exceder de %1 caracteres").arg(maximo));
    return t;
}

QString estado(Contexto& c)
{
    const QString e = c.texto(QStringLiteral("Estado")).trimmed().toUpper();
    if (e != QLatin1String("A") && e != QLatin1String("I"))
        throw Rechazo(QStringLiteral("El estado '%1' no es valido").arg(e));
    return e;
}

QString usuario(Contexto& c)
{
    const QString u = c.texto(QStringLiteral("IdUsuario")).trimmed();
    if (u.isEmpty())
        throw Rechazo(QStringLiteral("El usuario es obligatorio"));
    return u;
}

// The id of an update: it must name an existing row of `tabla`.
qint64 existente(Contexto& c, const QString& tabla, const QString& columna)
{
    const qint64 id = c.entero(columna);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(tabla, columna), {id}))
        throw Rechazo(QStringLiteral("El registro %1 no existe").arg(id));
    return id;
}

// Descriptions of auditors, areas and cost items are unique, compared trimmed and without case.
void unica(Contexto& c, const QString& tabla, const QString& columnaId, const QString& columnaTexto,
           const QString& texto, qint64 id)
{
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM %1 WHERE trim(%3)=trim(?) COLLATE NOCASE AND %2<>?")
                        .arg(tabla, columnaId, columnaTexto),
                    {texto, id}))
        throw Rechazo(QStringLiteral("Ya existe un registro con esa descripcion"));
}

// ---- Cost items and measurement types

Answer costosLista(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT p.IdCostoProduccion, p.CostoProduccion, t.TipoMedicion, p.Costo, p.CuentaContable"
                       " FROM ProduccionCostos p LEFT JOIN TiposMedicion t ON t.IdTipoMedicion=p.IdTipoMedicion"
                       " ORDER BY p.IdCostoProduccion"));
}

Answer costosUno(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT p.CostoProduccion, t.TipoMedicion, p.IdTipoMedicion, p.Costo, p.CuentaContable, "
                       "p.IdUsuarioModifica,"
                       " p.FechaModifica, p.IdUsuarioCrea, p.FechaCrea"
                       " FROM ProduccionCostos p LEFT JOIN TiposMedicion t ON t.IdTipoMedicion=p.IdTipoMedicion"
                       " WHERE p.IdCostoProduccion=?"),
        {c.entero(QStringLiteral("IdCostoProduccion"))});
}

// Option C: the cost items an operator may be linked to (cost items have no state: all of them).
Answer costosParaOperario(Contexto& c)
{
    return c.bd.consultar(QStringLiteral(
        "SELECT CostoProduccion, IdCostoProduccion FROM ProduccionCostos ORDER BY CostoProduccion, IdCostoProduccion"));
}

Answer tiposMedicion(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT TipoMedicion, IdTipoMedicion FROM TiposMedicion ORDER BY IdTipoMedicion"));
}

Answer grabarCosto(Contexto& c, bool nuevo)
{
    const qint64 id = nuevo ? 0 : existente(c, QStringLiteral("ProduccionCostos"), QStringLiteral("IdCostoProduccion"));
    const QString texto = descripcion(c, QStringLiteral("CostoProduccion"), 100);
    unica(c, QStringLiteral("ProduccionCostos"), QStringLiteral("IdCostoProduccion"), QStringLiteral("CostoProduccion"),
          texto, id);
    const qint64 tipo = c.entero(QStringLiteral("IdTipoMedicion"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM TiposMedicion WHERE IdTipoMedicion=?"), {tipo}))
        throw Rechazo(QStringLiteral("El tipo de medicion %1 no existe").arg(tipo));
    const double costo = c.decimal(QStringLiteral("Costo"));
    if (costo < 0)
        throw Rechazo(QStringLiteral("El costo no puede ser negativo"));
    const QString cuenta = c.textoOpcional(QStringLiteral("CuentaContable")).trimmed();
    if (cuenta.size() > 20)
        throw Rechazo(QStringLiteral("La cuenta contable no puede exceder de 20 caracteres"));
    const Value cuentaValor = cuenta.isEmpty() ? Value() : Value(cuenta);
    const QString u = usuario(c);
    if (nuevo)
        c.bd.ejecutar(
            QStringLiteral("INSERT INTO ProduccionCostos (CostoProduccion, IdTipoMedicion, Costo, CuentaContable,"
                           " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?)"),
            {texto, tipo, costo, cuentaValor, u, c.ahoraIso()});
    else
        c.bd.ejecutar(
            QStringLiteral("UPDATE ProduccionCostos SET CostoProduccion=?, IdTipoMedicion=?, Costo=?,"
                           " CuentaContable=?, IdUsuarioModifica=?, FechaModifica=? WHERE IdCostoProduccion=?"),
            {texto, tipo, costo, cuentaValor, u, c.ahoraIso(), id});
    return db::respuestaError();
}

Answer costoNuevo(Contexto& c)
{
    return grabarCosto(c, true);
}
Answer costoModificar(Contexto& c)
{
    return grabarCosto(c, false);
}

// ---- Operators

Answer operariosLista(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdOperario, Operario, Estado FROM Operarios ORDER BY IdOperario"));
}

Answer operarioUno(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT o.Operario, o.Pin, o.IdCostoProduccion, p.CostoProduccion, o.IdUsuarioCrea, o.FechaCrea,"
                       " o.IdUsuarioModifica, o.FechaModifica, o.Estado"
                       " FROM Operarios o LEFT JOIN ProduccionCostos p ON p.IdCostoProduccion=o.IdCostoProduccion"
                       " WHERE o.IdOperario=?"),
        {c.entero(QStringLiteral("IdOperario"))});
}

Answer grabarOperario(Contexto& c, bool nuevo)
{
    const qint64 id = nuevo ? 0 : existente(c, QStringLiteral("Operarios"), QStringLiteral("IdOperario"));
    const QString nombre = descripcion(c, QStringLiteral("Operario"), 150);
    const QString costoTexto = c.texto(QStringLiteral("IdCostoProduccion")).trimmed();
    bool numero = false;
    const qint64 costo = costoTexto.toLongLong(&numero);
    if (!numero || !c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionCostos WHERE IdCostoProduccion=?"), {costo}))
        throw Rechazo(QStringLiteral("El costo de produccion %1 no existe").arg(costoTexto));
    // The PIN is a secret: no refusal repeats it.
    const QString pin = c.texto(QStringLiteral("Pin"));
    bool digitos = pin.size() >= 4 && pin.size() <= 8;
    for (QChar ch : pin)
        digitos = digitos && ch >= u'0' && ch <= u'9';
    if (!digitos)
        throw Rechazo(QStringLiteral("El PIN debe tener de 4 a 8 digitos"));
    const QString e = estado(c);
    if (e == QLatin1String("A") &&
        c.bd.existe(QStringLiteral("SELECT 1 FROM Operarios WHERE Pin=? AND Estado='A' AND IdOperario<>?"), {pin, id}))
        throw Rechazo(QStringLiteral("El PIN ya esta asignado a otro operario activo"));
    const QString u = usuario(c);
    if (nuevo)
        c.bd.ejecutar(QStringLiteral("INSERT INTO Operarios (Operario, IdCostoProduccion, Pin, Estado, IdUsuarioCrea,"
                                     " FechaCrea) VALUES (?,?,?,?,?,?)"),
                      {nombre, costo, pin, e, u, c.ahoraIso()});
    else
        c.bd.ejecutar(QStringLiteral("UPDATE Operarios SET Operario=?, IdCostoProduccion=?, Pin=?, Estado=?,"
                                     " IdUsuarioModifica=?, FechaModifica=? WHERE IdOperario=?"),
                      {nombre, costo, pin, e, u, c.ahoraIso(), id});
    return db::respuestaError();
}

Answer operarioNuevo(Contexto& c)
{
    return grabarOperario(c, true);
}
Answer operarioModificar(Contexto& c)
{
    return grabarOperario(c, false);
}

// ---- Quality auditors and production areas: one shape, two tables

struct Simple {
    const char* tabla;
    const char* id;
    const char* texto;
};
const Simple kAuditores{"AuditoresCalidad", "IdAuditorCalidad", "AuditorCalidad"};
const Simple kAreas{"ProduccionAreas", "IdArea", "AreaProduccion"};

Answer simpleLista(Contexto& c, const Simple& s)
{
    return c.bd.consultar(QStringLiteral("SELECT %2, %3, Estado FROM %1 ORDER BY %2")
                              .arg(QLatin1String(s.tabla), QLatin1String(s.id), QLatin1String(s.texto)));
}

Answer simpleUno(Contexto& c, const Simple& s)
{
    const QString id = QLatin1String(s.id);
    return c.bd.consultar(QStringLiteral("SELECT %3, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica, Estado"
                                         " FROM %1 WHERE %2=?")
                              .arg(QLatin1String(s.tabla), id, QLatin1String(s.texto)),
                          {c.entero(id)});
}

// Hook run before an update is written (areas refuse to close while orders use them).
using Verificacion = void (*)(Contexto&, qint64 id, const QString& estado);

Answer simpleGrabar(Contexto& c, const Simple& s, bool nuevo, Verificacion verificar = nullptr)
{
    const QString tabla = QLatin1String(s.tabla);
    const QString colId = QLatin1String(s.id);
    const QString colTexto = QLatin1String(s.texto);
    const qint64 id = nuevo ? 0 : existente(c, tabla, colId);
    const QString texto = descripcion(c, colTexto, 150);
    unica(c, tabla, colId, colTexto, texto, id);
    const QString e = estado(c);
    const QString u = usuario(c);
    if (verificar && !nuevo)
        verificar(c, id, e);
    if (nuevo)
        c.bd.ejecutar(QStringLiteral("INSERT INTO %1 (%2, Estado, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?)")
                          .arg(tabla, colTexto),
                      {texto, e, u, c.ahoraIso()});
    else
        c.bd.ejecutar(QStringLiteral("UPDATE %1 SET %3=?, Estado=?, IdUsuarioModifica=?, FechaModifica=? WHERE %2=?")
                          .arg(tabla, colId, colTexto),
                      {texto, e, u, c.ahoraIso(), id});
    return db::respuestaError();
}

void areaSinOrdenesAbiertas(Contexto& c, qint64 id, const QString& e)
{
    if (e != QLatin1String("I"))
        return;
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IdArea=? AND Estado IN ('P','C','E','I')"),
                    {id}))
        throw Rechazo(
            QStringLiteral("El area %1 tiene ordenes de produccion abiertas")
                .arg(c.bd.escalar(QStringLiteral("SELECT AreaProduccion FROM ProduccionAreas WHERE IdArea=?"), {id})
                         .str()));
}

Answer auditoresLista(Contexto& c)
{
    return simpleLista(c, kAuditores);
}
Answer auditorUno(Contexto& c)
{
    return simpleUno(c, kAuditores);
}
Answer auditorNuevo(Contexto& c)
{
    return simpleGrabar(c, kAuditores, true);
}
Answer auditorModificar(Contexto& c)
{
    return simpleGrabar(c, kAuditores, false);
}
Answer areasLista(Contexto& c)
{
    return simpleLista(c, kAreas);
}
Answer areaUna(Contexto& c)
{
    return simpleUno(c, kAreas);
}
Answer areaNueva(Contexto& c)
{
    return simpleGrabar(c, kAreas, true);
}
Answer areaModificar(Contexto& c)
{
    return simpleGrabar(c, kAreas, false, areaSinOrdenesAbiertas);
}

// ---- Production parameters: packaging families and warehouse lists per kind

Answer familias(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdFamilia, Descripcion AS Familia,"
                                         " CASE WHEN UsaEmpaque='S' THEN 1 ELSE 0 END AS Activa"
                                         " FROM Familias WHERE Estado='A' ORDER BY IdFamilia"));
}

// Option 03 marks a family as used for packaging; nothing un-marks one.
Answer familiaUsada(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdFamilia"));
    if (c.bd.ejecutar(QStringLiteral("UPDATE Familias SET UsaEmpaque='S' WHERE IdFamilia=?"), {id}) == 0)
        throw Rechazo(QStringLiteral("La familia %1 no existe").arg(id));
    return db::respuestaError();
}

// Every warehouse, with CHK = 1 when it belongs to the kind (inactive ones too: the client filters them).
Answer bodegasDeTipo(Contexto& c, const QString& tipo)
{
    return c.bd.consultar(QStringLiteral("SELECT b.IdBodega AS IDBODEGA, b.Nombre AS NOMBRE, b.Estado AS ESTADO,"
                                         " CASE WHEN p.IdBodega IS NULL THEN 0 ELSE 1 END AS CHK FROM Bodegas b"
                                         " LEFT JOIN BodegasParametro p ON p.IdBodega=b.IdBodega AND p.TipoParametro=?"
                                         " ORDER BY b.IdBodega"),
                          {tipo});
}

Answer bodegasMP(Contexto& c)
{
    return bodegasDeTipo(c, QStringLiteral("ProMP"));
}
Answer bodegasME(Contexto& c)
{
    return bodegasDeTipo(c, QStringLiteral("ProME"));
}
Answer bodegasPT(Contexto& c)
{
    return bodegasDeTipo(c, QStringLiteral("ProPT"));
}
Answer bodegasPRD(Contexto& c)
{
    return bodegasDeTipo(c, QStringLiteral("PRD"));
}

QString bodegaExistente(Contexto& c)
{
    const QString b = c.texto(QStringLiteral("IDBODEGA")).trimmed();
    const Value real = c.bd.escalar(QStringLiteral("SELECT IdBodega FROM Bodegas WHERE IdBodega=?"), {b});
    if (real.isNull())
        throw Rechazo(QStringLiteral("La bodega %1 no existe").arg(b));
    return real.str();
}

QString tipoParametro(Contexto& c)
{
    const QString t = c.texto(QStringLiteral("TipoParametro")).trimmed();
    for (const char* k : {"ProMP", "ProME", "ProPT"})
        if (t.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(k);
    throw Rechazo(QStringLiteral("El tipo de parametro %1 no existe").arg(t));
}

void agregarATipo(Contexto& c, const QString& tipo, const QString& bodega)
{
    c.bd.ejecutar(QStringLiteral("INSERT INTO BodegasParametro (TipoParametro, IdBodega) VALUES (?,?)"
                                 " ON CONFLICT DO NOTHING"),
                  {tipo, bodega});
}

void quitarDeTipo(Contexto& c, const QString& tipo, const QString& bodega)
{
    c.bd.ejecutar(QStringLiteral("DELETE FROM BodegasParametro WHERE TipoParametro=? AND IdBodega=?"), {tipo, bodega});
}

Answer tipoAgregar(Contexto& c)
{
    const QString t = tipoParametro(c);
    agregarATipo(c, t, bodegaExistente(c));
    return db::respuestaError();
}

Answer tipoQuitar(Contexto& c)
{
    const QString t = tipoParametro(c);
    quitarDeTipo(c, t, bodegaExistente(c));
    return db::respuestaError();
}

Answer prdAgregar(Contexto& c)
{
    agregarATipo(c, QStringLiteral("PRD"), bodegaExistente(c));
    return db::respuestaError();
}

Answer prdQuitar(Contexto& c)
{
    quitarDeTipo(c, QStringLiteral("PRD"), bodegaExistente(c));
    return db::respuestaError();
}

// ---- Warehouses of a report (the list dialog's report mode)

QString reporte(Contexto& c)
{
    const QString r = c.texto(QStringLiteral("IDREPORTE")).trimmed();
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("El reporte es obligatorio"));
    return r;
}

Answer bodegasReporte(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT b.IdBodega AS IDBODEGA, b.Nombre AS NOMBRE, b.Estado AS ESTADO,"
                                         " CASE WHEN r.IdBodega IS NULL THEN 0 ELSE 1 END AS CHK FROM Bodegas b"
                                         " LEFT JOIN BodegasReporte r ON r.IdBodega=b.IdBodega AND r.IdReporte=?"
                                         " ORDER BY b.IdBodega"),
                          {c.texto(QStringLiteral("IDREPORTE")).trimmed()});
}

Answer reporteAgregar(Contexto& c)
{
    const QString r = reporte(c);
    c.bd.ejecutar(
        QStringLiteral("INSERT INTO BodegasReporte (IdReporte, IdBodega) VALUES (?,?) ON CONFLICT DO NOTHING"),
        {r, bodegaExistente(c)});
    return db::respuestaError();
}

Answer reporteQuitar(Contexto& c)
{
    const QString r = reporte(c);
    c.bd.ejecutar(QStringLiteral("DELETE FROM BodegasReporte WHERE IdReporte=? AND IdBodega=?"),
                  {r, bodegaExistente(c)});
    return db::respuestaError();
}

// ---- Lists order entry reads

// zubGetProduccionCostos D (@IdFormula = a version, 0 = none): every cost item with the version's quantity,
// 0 where the version has no line.
Answer costosDeVersion(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT p.IdCostoProduccion, p.CostoProduccion, IFNULL(t.TipoMedicion,'') AS"
                                         " TipoMedicion, IFNULL(fc.Cantidad,0) AS Cantidad FROM ProduccionCostos p"
                                         " LEFT JOIN TiposMedicion t ON t.IdTipoMedicion=p.IdTipoMedicion"
                                         " LEFT JOIN FormulaCostos fc ON fc.IdProduccionCosto=p.IdCostoProduccion AND"
                                         " fc.IdVersionFormula=? ORDER BY p.IdCostoProduccion"),
                          {c.enteroOpcional(QStringLiteral("IdFormula"))});
}

// zubGetOperarios C: the operators that may be put on an order (the active ones).
Answer operariosActivos(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT IdOperario, Operario FROM Operarios WHERE Estado='A' ORDER BY Operario, IdOperario"));
}

// zubGetProduccionAuditorC 03: the auditors an order may name (the active ones).
Answer auditoresActivos(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT AuditorCalidad, IdAuditorCalidad FROM AuditoresCalidad WHERE Estado='A'"
                                         " ORDER BY AuditorCalidad, IdAuditorCalidad"));
}

} // namespace

void procedimientosCatalogos(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    r.agregar(s("zubGetProduccionCostos"), s("D"), costosDeVersion);
    r.agregar(s("zubGetOperarios"), s("C"), operariosActivos);
    r.agregar(s("zubGetProduccionAuditorC"), s("03"), auditoresActivos);
    r.agregar(s("zubGetProduccionCostos"), s("A"), costosLista);
    r.agregar(s("zubGetProduccionCostos"), s("B"), costosUno);
    r.agregar(s("zubGetProduccionCostos"), s("C"), costosParaOperario);
    r.agregar(s("zubGetTiposMedicion"), s("A"), tiposMedicion);
    r.agregar(s("zubSetProduccionCostos"), s("A"), costoNuevo);
    r.agregar(s("zubSetProduccionCostos"), s("B"), costoModificar);

    r.agregar(s("zubGetOperarios"), s("A"), operariosLista);
    r.agregar(s("zubGetOperarios"), s("B"), operarioUno);
    r.agregar(s("zubSetOperarios"), s("A"), operarioNuevo);
    r.agregar(s("zubSetOperarios"), s("B"), operarioModificar);

    r.agregar(s("zubGetProduccionAuditorC"), s("01"), auditoresLista);
    r.agregar(s("zubGetProduccionAuditorC"), s("02"), auditorUno);
    r.agregar(s("zubSetProduccionAuditorC"), s("01"), auditorNuevo);
    r.agregar(s("zubSetProduccionAuditorC"), s("02"), auditorModificar);
    r.agregar(s("zubGetProduccionAreas"), s("01"), areasLista);
    r.agregar(s("zubGetProduccionAreas"), s("02"), areaUna);
    r.agregar(s("zubSetProduccionAreas"), s("01"), areaNueva);
    r.agregar(s("zubSetProduccionAreas"), s("02"), areaModificar);

    r.agregar(s("zubGetProduccionParametros"), s("03"), familias);
    r.agregar(s("zubSetProduccionParametros"), s("03"), familiaUsada);
    r.agregar(s("zubGetProduccionParametros"), s("05"), bodegasMP);
    r.agregar(s("zubGetProduccionParametros"), s("06"), bodegasME);
    r.agregar(s("zubGetProduccionParametros"), s("07"), bodegasPT);
    r.agregar(s("zubGetProduccionParametros"), s("08"), bodegasPRD);
    r.agregar(s("zubSetProduccionParametros"), s("04"), tipoAgregar);
    r.agregar(s("zubSetProduccionParametros"), s("05"), tipoQuitar);
    r.agregar(s("zubSetProduccionParametros"), s("07"), prdAgregar);
    r.agregar(s("zubSetProduccionParametros"), s("06"), prdQuitar);

    r.agregar(s("zubGetBodegas"), s("06"), bodegasReporte);
    r.agregar(s("zubGetBodegas"), s("H"), bodegasReporte);
    r.agregar(s("zubSetBodegas"), s("F"), reporteAgregar);
    r.agregar(s("zubSetBodegas"), s("G"), reporteQuitar);
}

} // namespace standin
