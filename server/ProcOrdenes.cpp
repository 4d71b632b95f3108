#include "server/Ordenes.h"
#include "server/Limites.h"
#include "server/Subsistemas.h"
#include "db/DbError.h"
#include <QHash>
#include <cmath>
#include <limits>
#include <optional>

namespace standin {

namespace {

// An order state's letter and word; F reads "Cerrada" once the order is closed.
struct EstadoOrden {
    const char* letra;
    const char* palabra;
};
constexpr EstadoOrden kEstadosOrden[] = {{"P", "Pendiente"},  {"C", "Confirmada"}, {"E", "Material Entregado"},
                                         {"I", "En Proceso"}, {"F", "Finalizada"}, {"V", "Validada"},
                                         {"A", "Anulada"}};
constexpr const char* kCerrada = "Cerrada";

} // namespace

QString estadoOrdenE(const QString& estado, bool cerrada)
{
    for (const EstadoOrden& e : kEstadosOrden)
        if (estado == QLatin1String(e.letra))
            return QLatin1String(estado == QLatin1String("F") && cerrada ? kCerrada : e.palabra);
    return {};
}

QString estadoOrdenSql(const QString& alias)
{
    QString sql = QStringLiteral("CASE %1.Estado").arg(alias);
    for (const EstadoOrden& e : kEstadosOrden) {
        const QString palabra = QStringLiteral("'%1'").arg(QLatin1String(e.palabra));
        sql += QStringLiteral(" WHEN '%1' THEN %2")
                   .arg(QLatin1String(e.letra),
                        QLatin1String(e.letra) == QLatin1String("F")
                            ? QStringLiteral("CASE WHEN %1.Cerrada<>0 THEN '%2' ELSE %3 END")
                                  .arg(alias, QLatin1String(kCerrada), palabra)
                            : palabra);
    }
    return sql + QStringLiteral(" ELSE '' END");
}

void explotarOrden(Bd& bd, qint64 orden)
{
    bd.ejecutar(QStringLiteral("DELETE FROM OrdenEmpaqueUso WHERE IdOrdenPresentacion IN (SELECT IdTabla FROM"
                               " OrdenPresentaciones WHERE IdOrdenProduccion=?)"),
                {orden});
    bd.ejecutar(QStringLiteral("DELETE FROM OrdenMateriales WHERE IdOrdenProduccion=?"), {orden});
    // MP: standard use per kg of product, both shrinks below 100 %, rounded once when stored.
    bd.ejecutar(QStringLiteral(
                    "INSERT INTO OrdenMateriales (IdOrdenProduccion, Clase, IdArticulo, IdTipoArticulo, IdProveedor,"
                    " IgnoraTipo, IgnoraProveedor, Literal, u, CantidadReq)"
                    " SELECT o.IDORDENPRODUCCION, 'MP', c.IdArticulo, c.IdTipoArticulo, c.IdProveedor, c.IgnoraTipo,"
                    " c.IgnoraProveedor, c.Literal, (c.Porcentaje/100.0)/(1-c.Merma/100.0)/(1-v.Merma/100.0),"
                    " ROUND(o.Cantidad*(c.Porcentaje/100.0)/(1-c.Merma/100.0)/(1-v.Merma/100.0),4)"
                    " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                    " JOIN FormulaComponentes c ON c.IdVersionFormula=v.IdTabla WHERE o.IDORDENPRODUCCION=?"
                    " ORDER BY c.Literal, c.IdTabla"),
                {orden});
    // ME: one line per packing article, named after the first packing presentation that needs it.
    const db::Answer usos = bd.consultar(
        QStringLiteral("SELECT op.IdTabla AS Linea, op.Cantidad AS Unidades, e.Cantidad AS PorUnidad,"
                       " e.IdPresentacionEmpaque, p.IdArticulo, p.IdTipoArticulo, p.IdProveedor, p.Descripcion"
                       " FROM OrdenPresentaciones op JOIN EmpaquesPresentacion e ON e.IdPresentacion=op.IdPresentacion"
                       " JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacionEmpaque"
                       " WHERE op.IdOrdenProduccion=? ORDER BY op.IdTabla, e.IdTabla"),
        {orden});
    QHash<QString, qint64> lineas;
    QHash<qint64, double> requerido;
    for (int i = 0; i < usos.rowCount(); ++i) {
        const QString clave = usos.value(i, QStringLiteral("IdArticulo")).str().toUpper() + QLatin1Char('|') +
                              usos.value(i, QStringLiteral("IdTipoArticulo")).str();
        qint64 id = lineas.value(clave, 0);
        if (!id) {
            bd.ejecutar(QStringLiteral("INSERT INTO OrdenMateriales (IdOrdenProduccion, Clase, IdArticulo, IdTipoArticulo,"
                                       " IdProveedor, IdPresentacionRef, Presentacion, CantidadReq) VALUES (?,'ME',?,?,?,?,?,0)"),
                        {orden, usos.value(i, QStringLiteral("IdArticulo")), usos.value(i, QStringLiteral("IdTipoArticulo")),
                         usos.value(i, QStringLiteral("IdProveedor")), usos.value(i, QStringLiteral("IdPresentacionEmpaque")),
                         usos.value(i, QStringLiteral("Descripcion"))});
            id = bd.ultimoId();
            lineas.insert(clave, id);
        }
        const double porUnidad = usos.value(i, QStringLiteral("PorUnidad")).toDouble();
        requerido[id] += usos.value(i, QStringLiteral("Unidades")).toDouble() * porUnidad;
        bd.ejecutar(QStringLiteral("INSERT INTO OrdenEmpaqueUso (IdOrdenPresentacion, IdOrdenMaterial, Cantidad) VALUES (?,?,?)"
                                   " ON CONFLICT DO UPDATE SET Cantidad=Cantidad+excluded.Cantidad"),
                    {usos.value(i, QStringLiteral("Linea")), id, porUnidad});
    }
    for (auto it = requerido.cbegin(); it != requerido.cend(); ++it)
        ejecutarRedondeado(bd, QStringLiteral("UPDATE OrdenMateriales SET CantidadReq=ROUND(?,4) WHERE IdTabla=?"), {it.value(), it.key()});
}

namespace {

using db::Answer;
using db::Value;

struct Orden {
    qint64 id = 0;
    QString estado;
    bool cerrada = false;
    qint64 version = 0;
    qint64 lote = 0; // 0 = none
    QDateTime creada;
};

Orden leerOrden(Contexto& c, qint64 id)
{
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada, IdVersionFormula, IdLote, FechaCrea FROM"
                                                   " PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {id});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(id));
    Orden o;
    o.id = id;
    o.estado = r.value(0, 0).str();
    o.cerrada = r.value(0, 1).toInt() != 0;
    o.version = r.value(0, 2).toInt();
    o.lote = r.value(0, 3).isNull() ? 0 : r.value(0, 3).toInt();
    o.creada = r.value(0, 4).isNull() ? QDateTime() : r.value(0, 4).toDateTime();
    return o;
}

Orden ordenDe(Contexto& c)
{
    return leerOrden(c, c.entero(QStringLiteral("IdOrdenProduccion")));
}

// "<first half>; la orden {n} esta {EstadoE}"
QString textoEstado(const Orden& o, const QString& primeraParte)
{
    return QStringLiteral("%1; la orden %2 esta %3").arg(primeraParte).arg(o.id).arg(estadoOrdenE(o.estado, o.cerrada));
}

void exigirEstado(const Orden& o, const QString& estados, const QString& primeraParte)
{
    if (!estados.contains(o.estado))
        throw Rechazo(textoEstado(o, primeraParte));
}

void exigirPendiente(const Orden& o)
{
    exigirEstado(o, QStringLiteral("P"), QStringLiteral("Solo se pueden modificar ordenes pendientes"));
}

QString usuario(Contexto& c)
{
    return c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
}

// ---- Reads of order entry and the list

Answer listaOrdenes(Contexto& c)
{
    // Classifications are the formulas subsystem's; an older database without them shows none.
    static const QString conClasificacion = QStringLiteral("IFNULL((SELECT k.Clasificacion FROM FormulaClasificaciones k"
                                                           " WHERE k.IdFormulaCla=f.IdFormulaCla),'')");
    const bool hayClasificaciones =
        c.bd.existe(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='FormulaClasificaciones'"));
    // The answer goes back as the query read it: the state's word is worked out in the statement.
    return c.bd.consultar(
        QStringLiteral("SELECT o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea,"
                       " IFNULL(a.Descripcion, f.Formula) AS Articulo, o.Cantidad,"
                       " IFNULL((SELECT SUM(p.Cantidad) FROM OrdenPresentaciones p WHERE p.IdOrdenProduccion="
                       "o.IDORDENPRODUCCION),0) AS Unidades, o.Estado, %2 AS EstadoE,"
                       " CASE o.TIPO WHEN 1 THEN 'Envasado' WHEN 2 THEN 'Fabricacion' WHEN 3 THEN 'Fraccionamiento'"
                       " ELSE 'Sin tipo' END AS Tipo, %1 AS Clasificacion,"
                       " IFNULL(l.Numero_Lote,'') AS NumeroLote, IFNULL(o.IdUsuarioCrea,'') AS IdUsuarioCrea"
                       " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                       " JOIN Formulas f ON f.IdFormula=v.IdFormula"
                       " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                       " LEFT JOIN Lotes l ON l.IdLote=o.IdLote ORDER BY o.FechaCrea DESC, o.IDORDENPRODUCCION DESC")
            .arg(hayClasificaciones ? conClasificacion : QStringLiteral("''"), estadoOrdenSql(QStringLiteral("o"))));
}

Answer encabezado(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT o.FechaCrea, f.Formula, o.IdVersionFormula AS IdFormula, o.Cantidad, v.Descripcion AS Version,"
                       " IFNULL(o.IdLote,0) AS IdLote, IFNULL(l.Numero_Lote,'') AS NumeroLote, l.Fecha_Produccion AS fProd,"
                       " l.Fecha_Vencimiento AS fVenc, IFNULL(o.IdAuditorCalidad,0) AS IdAuditorCalidad,"
                       " IFNULL(q.AuditorCalidad,'') AS AuditorCalidad, IFNULL(o.Observaciones,'') AS Observaciones,"
                       " IFNULL(o.IdUsuarioCrea,'') AS IdUsuarioCrea, IFNULL(o.IdUsuarioModifica,'') AS IdUsuarioModifica,"
                       " IFNULL(o.FechaModifica,o.FechaCrea) AS FechaModifica, o.IgnoraTipo,"
                       " CASE o.TIPO WHEN 1 THEN 'Envasado' WHEN 2 THEN 'Fabricacion' WHEN 3 THEN 'Fraccionamiento'"
                       " ELSE 'Sin tipo' END AS TipoOrdenD, IFNULL(o.TIPO,0) AS TipoOrden"
                       " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                       " JOIN Formulas f ON f.IdFormula=v.IdFormula LEFT JOIN Lotes l ON l.IdLote=o.IdLote"
                       " LEFT JOIN AuditoresCalidad q ON q.IdAuditorCalidad=o.IdAuditorCalidad"
                       " WHERE o.IDORDENPRODUCCION=?"),
        {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

Answer presentacionesOrden(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT op.IdPresentacion AS IDPRESENTACION, p.Factor AS FACTOR,"
                                         " p.Descripcion AS DESCRIPCION, IFNULL(v.Nombre,'') AS PROVEEDOR, op.Cantidad,"
                                         " op.Kilos FROM OrdenPresentaciones op JOIN Presentaciones p ON"
                                         " p.IdPresentacion=op.IdPresentacion LEFT JOIN Proveedores v ON"
                                         " v.IdProveedor=p.IdProveedor WHERE op.IdOrdenProduccion=? ORDER BY op.IdTabla"),
                          {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

Answer costosOrden(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT oc.IdCostoProduccion, p.CostoProduccion, IFNULL(t.TipoMedicion,'') AS"
                                         " TipoMedicion, oc.Cantidad FROM OrdenCostos oc JOIN ProduccionCostos p ON"
                                         " p.IdCostoProduccion=oc.IdCostoProduccion LEFT JOIN TiposMedicion t ON"
                                         " t.IdTipoMedicion=p.IdTipoMedicion WHERE oc.IdOrdenProduccion=? ORDER BY oc.IdTabla"),
                          {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

Answer operariosOrden(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT oo.IdOperario, o.Operario, oo.Participacion FROM OrdenOperarios oo JOIN"
                                         " Operarios o ON o.IdOperario=oo.IdOperario WHERE oo.IdOrdenProduccion=?"
                                         " ORDER BY oo.IdTabla"),
                          {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

// ---- Formula-side reads of order entry: the version picker, a version's presentations and lot expiry

Answer versionesElegibles(Contexto& c)
{
    QString t = c.textoOpcional(QStringLiteral("CONSULTA")).trimmed();
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QString patron = QLatin1Char('%') + t + QLatin1Char('%');
    return c.bd.consultar(
        QStringLiteral("SELECT v.IdTabla AS IDTABLA, f.Formula AS FORMULA, CASE f.TipoFormula WHEN 2 THEN 'FRACCIONAMIENTO'"
                       " ELSE 'FORMULACION' END AS TIPO, v.Descripcion AS VERSION FROM FormulaVersiones v"
                       " JOIN Formulas f ON f.IdFormula=v.IdFormula WHERE v.Estado='A' AND v.Validada='SI'"
                       " AND f.IdArticulo<>'' AND (f.Formula LIKE ?1 ESCAPE '\\' OR f.IdArticulo LIKE ?1 ESCAPE '\\'"
                       " OR v.Descripcion LIKE ?1 ESCAPE '\\') ORDER BY f.Formula, v.IdTabla"),
        {patron});
}

Answer presentacionesVersion(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT p.IdPresentacion AS IDPRESENTACION, p.Factor AS FACTOR, p.Descripcion AS"
                                         " DESCRIPCION, IFNULL(pr.Nombre,'') AS PROVEEDOR FROM FormulaVersiones v"
                                         " JOIN FormulaPresentaciones fp ON fp.IdFormula=v.IdFormula"
                                         " JOIN Presentaciones p ON p.IdPresentacion=fp.IdPresentacion AND p.Estado='A'"
                                         " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor WHERE v.IdTabla=?"
                                         " ORDER BY p.IdPresentacion"),
                          {c.entero(QStringLiteral("IdTabla"))});
}

QDate vencimientoLote(Contexto& c, qint64 version)
{
    const Answer v = c.bd.consultar(QStringLiteral("SELECT vAnos, vMeses, vDias FROM FormulaVersiones WHERE IdTabla=?"), {version});
    const QDate hoy = c.ahora().date();
    if (v.isEmpty())
        return hoy.addDays(365);
    const int anos = int(v.value(0, 0).toInt()), meses = int(v.value(0, 1).toInt()), dias = int(v.value(0, 2).toInt());
    if (anos == 0 && meses == 0 && dias == 0)
        return hoy.addDays(365);
    return hoy.addYears(anos).addMonths(meses).addDays(dias);
}

Answer vencimientoNuevoLote(Contexto& c)
{
    const QDate f = vencimientoLote(c, c.entero(QStringLiteral("IdTabla")));
    return Answer({QStringLiteral("Fecha")}, {{Value(QDateTime(f, QTime(0, 0)))}});
}

// ---- Stock check of a formula version

// Stock rows matching a requirement: same article, same grade unless ignored, same supplier unless ignored
// or none set. ?1 article, ?2 grade (Null = any), ?3 supplier (Null = any).
const char* kCoincide = "p.IdArticulo=?1 AND (?2 IS NULL OR p.IdTipoArticulo=?2) AND (?3 IS NULL OR p.IdProveedor=?3)";

Answer existenciasVersion(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IdTabla"));
    const Answer comp = c.bd.consultar(
        QStringLiteral("SELECT c.IdArticulo, c.IdTipoArticulo, c.IdProveedor, c.IgnoraTipo, c.IgnoraProveedor, c.Porcentaje,"
                       " (c.Porcentaje/100.0)/(1-c.Merma/100.0)/(1-v.Merma/100.0) AS u,"
                       " (SELECT MIN(a.Descripcion) FROM Articulos a WHERE a.IdArticulo=c.IdArticulo AND"
                       " (c.IgnoraTipo='S' OR a.IdTipoArticulo=c.IdTipoArticulo)) AS Articulo,"
                       " t.Descripcion AS Tipo, pr.Nombre AS Proveedor"
                       " FROM FormulaComponentes c JOIN FormulaVersiones v ON v.IdTabla=c.IdVersionFormula"
                       " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=c.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=c.IdProveedor"
                       " WHERE c.IdVersionFormula=? ORDER BY c.Literal, c.IdTabla"),
        {version});
    const QString desde = QStringLiteral(
        " FROM Existencias e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
        " JOIN Bodegas b ON b.IdBodega=e.IdBodega AND b.Estado='A' LEFT JOIN Lotes l ON l.IdLote=e.IdLote WHERE ");
    const QString pendiente = QStringLiteral("IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.Estado='P' AND"
                                             " g.IdPresentacion=e.IdPresentacion AND g.IdLote=e.IdLote AND g.IdBodega=e.IdBodega),0)");
    Answer out({QStringLiteral("IdTipoArticulo"), QStringLiteral("IdProveedor"), QStringLiteral("IdArticulo"),
                QStringLiteral("Articulo"), QStringLiteral("Tipo"), QStringLiteral("Proveedor"), QStringLiteral("Porcentaje"),
                QStringLiteral("Inventario"), QStringLiteral("Reservado"), QStringLiteral("Disponible"),
                QStringLiteral("Equivalente"), QStringLiteral("Minimo")});
    int minimo = -1;
    double menor = std::numeric_limits<double>::max();
    for (int i = 0; i < comp.rowCount(); ++i) {
        const bool ignoraTipo = comp.value(i, QStringLiteral("IgnoraTipo")).str() == QLatin1String("S");
        const Value prov = comp.value(i, QStringLiteral("IdProveedor"));
        const bool sinProveedor = prov.isNull() || prov.str().isEmpty() ||
                                  comp.value(i, QStringLiteral("IgnoraProveedor")).str() == QLatin1String("S");
        const Value tipo = ignoraTipo ? Value() : comp.value(i, QStringLiteral("IdTipoArticulo"));
        const Value proveedor = sinProveedor ? Value() : prov;
        const QVector<Value> args{comp.value(i, QStringLiteral("IdArticulo")), tipo, proveedor, Value(c.hoyIso())};
        const Answer s = c.bd.consultar(
            QStringLiteral("SELECT IFNULL(SUM(e.CantidadKU),0), IFNULL(SUM(%1),0), IFNULL(SUM(CASE WHEN EXISTS (SELECT 1"
                           " FROM BodegasParametro bp WHERE bp.TipoParametro='PRD' AND bp.IdBodega=e.IdBodega) AND"
                           " (l.Fecha_Vencimiento IS NULL OR date(l.Fecha_Vencimiento)>=date(?4)) THEN e.CantidadKU-%1"
                           " ELSE 0 END),0)")
                    .arg(pendiente) +
                desde + QString::fromLatin1(kCoincide),
            args);
        const double u = comp.value(i, QStringLiteral("u")).toDouble();
        const double disponible = s.value(0, 2).toDouble();
        const double equivalente = u > 0 ? disponible / u : 0;
        if (equivalente < menor) {
            menor = equivalente;
            minimo = i;
        }
        out.appendRow({tipo, proveedor, comp.value(i, QStringLiteral("IdArticulo")),
                       Value(comp.value(i, QStringLiteral("Articulo")).str()), Value(comp.value(i, QStringLiteral("Tipo")).str()),
                       sinProveedor ? Value() : comp.value(i, QStringLiteral("Proveedor")),
                       comp.value(i, QStringLiteral("Porcentaje")), Value(s.value(0, 0).toDouble()),
                       Value(s.value(0, 1).toDouble()), Value(disponible), Value(equivalente), Value(0)});
    }
    if (minimo >= 0) {
        Answer marcada(out.columns());
        for (int i = 0; i < out.rowCount(); ++i) {
            QVector<Value> fila = out.row(i);
            fila[11] = Value(i == minimo ? 1 : 0);
            marcada.appendRow(fila);
        }
        return marcada;
    }
    return out;
}

// @IdTipoArticulo Null / @IdProveedor 'Null' = any grade / supplier.
Answer detalleExistencias(Contexto& c)
{
    const Value tipoParam = c.opcional(QStringLiteral("IdTipoArticulo"));
    const QString provParam = c.textoOpcional(QStringLiteral("IdProveedor")).trimmed();
    const Value tipo = tipoParam.isNull() || tipoParam.str().compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0
                           ? Value()
                           : Value(tipoParam.toInt());
    const Value proveedor = provParam.isEmpty() || provParam.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0
                                ? Value()
                                : Value(provParam);
    return c.bd.consultar(
        QStringLiteral("SELECT b.Nombre AS Bodega, p.Descripcion AS Presentacion, IFNULL(l.Numero_Lote,'') AS Lote,"
                       " ROUND((e.CantidadKU-IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.Estado='P' AND"
                       " g.IdPresentacion=e.IdPresentacion AND g.IdLote=e.IdLote AND g.IdBodega=e.IdBodega),0))/p.Factor,4)"
                       " AS Cantidad_Disponible, e.CantidadKU-IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE"
                       " g.Estado='P' AND g.IdPresentacion=e.IdPresentacion AND g.IdLote=e.IdLote AND"
                       " g.IdBodega=e.IdBodega),0) AS Kilos"
                       " FROM Existencias e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                       " JOIN Bodegas b ON b.IdBodega=e.IdBodega AND b.Estado='A' LEFT JOIN Lotes l ON l.IdLote=e.IdLote"
                       " WHERE e.CantidadKU<>0 AND ") +
            QString::fromLatin1(kCoincide) + QStringLiteral(" ORDER BY b.IdBodega, p.IdPresentacion, e.IdLote"),
        {c.texto(QStringLiteral("IdArticulo")).trimmed(), tipo, proveedor});
}

// ---- Saving an order: number, header, lines, completion

Answer siguienteNumero(Contexto& c)
{
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('OrdenProduccion', 1)"
                                 " ON CONFLICT (Tipo) DO NOTHING"));
    const qint64 n = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='OrdenProduccion'")).toInt();
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=Siguiente+1 WHERE Tipo='OrdenProduccion'"));
    return Answer({QStringLiteral("Error"), QStringLiteral("CORRE")}, {{Value(QString()), Value(n)}});
}

struct Articulo {
    QString id;
    qint64 tipo = 0;
};

Articulo articuloDeVersion(Contexto& c, qint64 version)
{
    const Answer r = c.bd.consultar(QStringLiteral("SELECT f.IdArticulo, f.IdTipoArticulo FROM FormulaVersiones v JOIN"
                                                   " Formulas f ON f.IdFormula=v.IdFormula WHERE v.IdTabla=?"),
                                    {version});
    if (r.isEmpty())
        return {};
    return {r.value(0, 0).str(), r.value(0, 1).toInt()};
}

// The header's lot: an existing lot of the formula's article, or a new one made from @NumeroLote.
// `orden` is the order being saved; its own lot may be renamed and re-dated by a change.
qint64 loteDelEncabezado(Contexto& c, const Orden* actual, qint64 orden, qint64 version, const QDateTime& prod,
                         const QDateTime& venc)
{
    const Articulo art = articuloDeVersion(c, version);
    const qint64 idLote = c.entero(QStringLiteral("IdLote"));
    const QString numero = c.texto(QStringLiteral("NumeroLote"));
    const qint64 propio = actual ? actual->lote : 0;
    const bool propioGenerado =
        propio && c.bd.existe(QStringLiteral("SELECT 1 FROM Lotes WHERE IdLote=? AND IdOrdenOrigen=?"), {propio, orden});
    if (idLote == 0) {
        if (numero.trimmed().isEmpty())
            throw Rechazo(QStringLiteral("El numero de lote es obligatorio"));
        // Any key in the client's lot field resets its id to 0, so a change may send the order's current lot
        // by its number alone: that lot is kept, and only a lot the order generated takes the new dates.
        if (propio && c.bd.existe(QStringLiteral("SELECT 1 FROM Lotes WHERE IdLote=? AND Numero_Lote=?"), {propio, numero})) {
            if (propioGenerado)
                c.bd.ejecutar(QStringLiteral("UPDATE Lotes SET Fecha_Produccion=?, Fecha_Vencimiento=? WHERE IdLote=?"),
                              {prod, venc, propio});
            return propio;
        }
        if (c.bd.existe(QStringLiteral("SELECT 1 FROM Lotes WHERE Numero_Lote=? AND IdArticulo=? AND IdTipoArticulo=?"),
                        {numero, art.id, art.tipo}))
            throw Rechazo(QStringLiteral("El lote %1 ya existe; seleccionelo en la lista de lotes").arg(numero));
        c.bd.ejecutar(QStringLiteral("INSERT INTO Lotes (Numero_Lote, IdArticulo, IdTipoArticulo, Fecha_Produccion,"
                                     " Fecha_Vencimiento, IdOrdenOrigen, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,?)"),
                      {numero, art.id, art.tipo, prod, venc, orden, usuario(c), c.ahoraIso()});
        return c.bd.ultimoId();
    }
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Lotes WHERE IdLote=? AND IdArticulo=? AND IdTipoArticulo=?"),
                     {idLote, art.id, art.tipo}))
        throw Rechazo(QStringLiteral("El lote %1 no corresponde al producto de la formula").arg(idLote));
    if (propioGenerado && idLote == propio)
        c.bd.ejecutar(QStringLiteral("UPDATE Lotes SET Numero_Lote=?, Fecha_Produccion=?, Fecha_Vencimiento=? WHERE IdLote=?"),
                      {numero, prod, venc, propio});
    return idLote;
}

// A lot this order generated and nothing uses any more is removed.
void borrarLoteHuerfano(Contexto& c, qint64 lote, qint64 orden)
{
    if (lote <= 0)
        return;
    c.bd.ejecutar(QStringLiteral("DELETE FROM Lotes WHERE IdLote=? AND IdOrdenOrigen=? AND NOT EXISTS (SELECT 1 FROM"
                                 " PRODUCCIONORDENENC WHERE IdLote=?) AND NOT EXISTS (SELECT 1 FROM Existencias WHERE IdLote=?)"),
                  {lote, orden, lote, lote});
}

struct Encabezado {
    double cantidad;
    qint64 auditor;
    QDateTime prod, venc;
    QString ignora;
    QString observaciones;
};

Encabezado leerEncabezado(Contexto& c)
{
    Encabezado e;
    e.cantidad = c.decimal(QStringLiteral("Cantidad"));
    if (e.cantidad <= 0.00005)
        throw Rechazo(QStringLiteral("La cantidad a producir debe ser mayor a cero"));
    e.auditor = c.entero(QStringLiteral("IdAuditorCalidad"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM AuditoresCalidad WHERE IdAuditorCalidad=? AND Estado='A'"), {e.auditor}))
        throw Rechazo(QStringLiteral("El auditor de calidad %1 no esta activo").arg(e.auditor));
    e.prod = c.fecha(QStringLiteral("FProd"));
    e.venc = c.fecha(QStringLiteral("FVenc"));
    if (!e.prod.isValid() || !e.venc.isValid() || e.venc.date() <= e.prod.date())
        throw Rechazo(QStringLiteral("La fecha de vencimiento debe ser mayor a la de produccion"));
    e.prod = QDateTime(e.prod.date(), QTime(0, 0));
    e.venc = QDateTime(e.venc.date(), QTime(0, 0));
    e.ignora = c.textoOpcional(QStringLiteral("IgnoraTipo"), QStringLiteral("N")).trimmed().toUpper() == QLatin1String("S")
                   ? QStringLiteral("S")
                   : QStringLiteral("N");
    e.observaciones = c.textoOpcional(QStringLiteral("Observaciones"));
    return e;
}

Value areaOpcional(Contexto& c)
{
    const Value v = c.opcional(QStringLiteral("IdArea"));
    if (v.isNull())
        return {};
    const qint64 area = v.toInt();
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM ProduccionAreas WHERE IdArea=? AND Estado='A'"), {area}))
        throw Rechazo(QStringLiteral("El area %1 no esta activa").arg(area));
    return Value(area);
}

Value tipoOrden(Contexto& c, qint64 version)
{
    const Value v = c.opcional(QStringLiteral("TipoOrden"));
    if (!v.isNull() && !v.str().trimmed().isEmpty())
        return Value(v.toInt());
    const qint64 tipoFormula = c.bd.escalar(QStringLiteral("SELECT f.TipoFormula FROM FormulaVersiones v JOIN Formulas f ON"
                                                           " f.IdFormula=v.IdFormula WHERE v.IdTabla=?"),
                                            {version})
                                   .toInt();
    return Value(tipoFormula == 2 ? 3 : 1);
}

Answer nuevoEncabezado(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IdVersionFormula"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones v JOIN Formulas f ON f.IdFormula=v.IdFormula WHERE"
                                    " v.IdTabla=? AND v.Estado='A' AND v.Validada='SI' AND f.IdArticulo<>''"),
                     {version}))
        throw Rechazo(QStringLiteral("La version de formula %1 no esta activa").arg(version));
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {orden}))
        throw Rechazo(QStringLiteral("La orden %1 ya existe").arg(orden));
    const Encabezado e = leerEncabezado(c);
    const Value area = areaOpcional(c);
    const qint64 lote = loteDelEncabezado(c, nullptr, orden, version, e.prod, e.venc);
    const QString u = usuario(c);
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO PRODUCCIONORDENENC (IDORDENPRODUCCION, IdVersionFormula, TIPO, Estado, Cantidad,"
                                 " IdLote, IdAuditorCalidad, IdArea, IdMasterPlan, IgnoraTipo, Observaciones, Completa,"
                                 " IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica)"
                                 " VALUES (?,?,?,'P',ROUND(?,4),?,?,?,?,?,?,0,?,?,?,?)"),
                  {orden, version, tipoOrden(c, version), e.cantidad, lote, e.auditor, area,
                   c.opcional(QStringLiteral("IdMasterPlan")), e.ignora, e.observaciones, u, c.ahoraIso(), u, c.ahoraIso()});
    return db::respuestaError();
}

void borrarLineas(Contexto& c, qint64 orden)
{
    c.bd.ejecutar(QStringLiteral("DELETE FROM OrdenEmpaqueUso WHERE IdOrdenPresentacion IN (SELECT IdTabla FROM"
                                 " OrdenPresentaciones WHERE IdOrdenProduccion=?)"),
                  {orden});
    for (const char* t : {"OrdenPresentaciones", "OrdenCostos", "OrdenOperarios", "OrdenMateriales"})
        c.bd.ejecutar(QStringLiteral("DELETE FROM %1 WHERE IdOrdenProduccion=?").arg(QLatin1String(t)), {orden});
}

Answer cambiarEncabezado(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirPendiente(o);
    const Encabezado e = leerEncabezado(c);
    const qint64 lote = loteDelEncabezado(c, &o, o.id, o.version, e.prod, e.venc);
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE PRODUCCIONORDENENC SET Cantidad=ROUND(?,4), IdLote=?, IdAuditorCalidad=?,"
                                 " IgnoraTipo=?, Observaciones=?, Completa=0, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IDORDENPRODUCCION=?"),
                  {e.cantidad, lote, e.auditor, e.ignora, e.observaciones, usuario(c), c.ahoraIso(), o.id});
    // The type is kept when not sent; 0 is a legacy order without type.
    const Value tipo = c.opcional(QStringLiteral("TipoOrden"));
    if (!tipo.isNull() && !tipo.str().trimmed().isEmpty())
        c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET TIPO=? WHERE IDORDENPRODUCCION=?"),
                      {tipo.toInt() == 0 ? Value() : Value(tipo.toInt()), o.id});
    if (lote != o.lote)
        borrarLoteHuerfano(c, o.lote, o.id);
    borrarLineas(c, o.id);
    return db::respuestaError();
}

Answer lineaPresentacion(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirPendiente(o);
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double unidades = c.decimal(QStringLiteral("Cantidad"));
    const Value factor = c.bd.escalar(QStringLiteral("SELECT p.Factor FROM FormulaVersiones v JOIN FormulaPresentaciones fp ON"
                                                     " fp.IdFormula=v.IdFormula JOIN Presentaciones p ON"
                                                     " p.IdPresentacion=fp.IdPresentacion WHERE v.IdTabla=? AND"
                                                     " p.IdPresentacion=?"),
                                      {o.version, presentacion});
    if (factor.isNull())
        throw Rechazo(QStringLiteral("La presentacion %1 no pertenece a la formula").arg(presentacion));
    if (unidades <= 0.00005)
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    c.bd.ejecutar(QStringLiteral("DELETE FROM OrdenPresentaciones WHERE IdOrdenProduccion=? AND IdPresentacion=?"),
                  {o.id, presentacion});
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO OrdenPresentaciones (IdOrdenProduccion, IdPresentacion, Cantidad, Kilos)"
                                 " VALUES (?,?,ROUND(?,4),ROUND(?,4))"),
                  {o.id, presentacion, unidades, unidades * factor.toDouble()});
    return db::respuestaError();
}

Answer lineaCosto(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirPendiente(o);
    const qint64 costo = c.entero(QStringLiteral("IdCostoProduccion"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    const Answer item = c.bd.consultar(QStringLiteral("SELECT Costo, CostoProduccion FROM ProduccionCostos WHERE IdCostoProduccion=?"),
                                       {costo});
    if (item.isEmpty())
        throw Rechazo(QStringLiteral("El costo de produccion %1 no existe").arg(costo));
    const Value unitario = item.value(0, 0);
    if (cantidad < 0)
        throw Rechazo(QStringLiteral("La cantidad no puede ser negativa"));
    const double previo = c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CantidadFinal*Costo),0) FROM OrdenCostos WHERE"
                                                      " IdOrdenProduccion=? AND IdCostoProduccion=?"),
                                       {o.id, costo})
                              .toDouble();
    cifraSinSubir(redondo4(cantidad) * unitario.toDouble(), previo, QStringLiteral("Costo total de ") + item.value(0, 1).str());
    const auto antes = cifrasDeLineasOrden(c.bd, o.id);
    c.bd.ejecutar(QStringLiteral("DELETE FROM OrdenCostos WHERE IdOrdenProduccion=? AND IdCostoProduccion=?"), {o.id, costo});
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO OrdenCostos (IdOrdenProduccion, IdCostoProduccion, Cantidad, CantidadFinal, Costo)"
                                 " VALUES (?,?,ROUND(?,4),ROUND(?,4),?)"),
                  {o.id, costo, cantidad, cantidad, unitario});
    // The order's total and what each presentation gets of it are refused here, where the line can still be
    // corrected, rather than at the costing.
    revisarCifrasDeLineas(c.bd, o.id, antes);
    return db::respuestaError();
}

Answer lineaOperario(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirPendiente(o);
    const qint64 operario = c.entero(QStringLiteral("IdOperario"));
    const QString p = c.texto(QStringLiteral("Participacion")).trimmed().toUpper();
    if (p != QLatin1String("R") && p != QLatin1String("M"))
        throw Rechazo(QStringLiteral("La participacion '%1' no es valida").arg(p));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Operarios WHERE IdOperario=? AND Estado='A'"), {operario}))
        throw Rechazo(QStringLiteral("El operario %1 no esta activo").arg(operario));
    if (p == QLatin1String("R"))
        c.bd.ejecutar(QStringLiteral("UPDATE OrdenOperarios SET Participacion='M' WHERE IdOrdenProduccion=? AND"
                                     " Participacion='R'"),
                      {o.id});
    c.bd.ejecutar(QStringLiteral("DELETE FROM OrdenOperarios WHERE IdOrdenProduccion=? AND IdOperario=?"), {o.id, operario});
    c.bd.ejecutar(QStringLiteral("INSERT INTO OrdenOperarios (IdOrdenProduccion, IdOperario, Participacion) VALUES (?,?,?)"),
                  {o.id, operario, p});
    return db::respuestaError();
}

Answer completar(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirPendiente(o);
    explotarOrden(c.bd, o.id);
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Completa=1 WHERE IDORDENPRODUCCION=?"), {o.id});
    return db::respuestaError();
}

// ---- Life cycle

Answer puedeModificar(Contexto& c)
{
    exigirPendiente(ordenDe(c));
    return db::respuestaError();
}

Answer confirmar(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("P"), QStringLiteral("Solo se pueden confirmar ordenes pendientes"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM OrdenMateriales WHERE IdOrdenProduccion=?"), {o.id}))
        throw Rechazo(QStringLiteral("La orden %1 no tiene materiales; grabela nuevamente").arg(o.id));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones WHERE IdTabla=? AND Estado='A'"), {o.version}))
        throw Rechazo(QStringLiteral("La version de formula de la orden %1 ya no esta activa").arg(o.id));
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='C', FechaConfirma=?, IdUsuarioModifica=?,"
                                 " FechaModifica=? WHERE IDORDENPRODUCCION=?"),
                  {c.ahoraIso(), usuario(c), c.ahoraIso(), o.id});
    return db::respuestaError();
}

bool hayEntregas(Contexto& c, qint64 orden, const char* estado)
{
    return c.bd.existe(QStringLiteral("SELECT 1 FROM Entregas WHERE IdOrdenProduccion=? AND Estado=?"),
                       {orden, QString::fromLatin1(estado)});
}

Answer iniciar(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("CE"), QStringLiteral("Solo se pueden iniciar ordenes confirmadas"));
    if (!hayEntregas(c, o.id, "E"))
        throw Rechazo(QStringLiteral("La orden %1 no tiene entregas de material generadas").arg(o.id));
    if (hayEntregas(c, o.id, "P"))
        throw Rechazo(QStringLiteral("La orden %1 tiene material asignado pendiente de generar entrega").arg(o.id));
    const QDateTime inicio = c.fecha(QStringLiteral("Fecha"));
    const QDateTime desde = o.creada.isValid()
                                ? QDateTime(o.creada.date(), QTime(o.creada.time().hour(), o.creada.time().minute()))
                                : QDateTime();
    if (!inicio.isValid() || (desde.isValid() && inicio < desde) || inicio > c.ahora())
        throw Rechazo(QStringLiteral("Fecha de inicio fuera de rango"));
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='I', FechaInicio=?, IdUsuarioModifica=?,"
                                 " FechaModifica=? WHERE IDORDENPRODUCCION=?"),
                  {fechaIso(inicio), usuario(c), c.ahoraIso(), o.id});
    return db::respuestaError();
}

Answer puedeFinalizar(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("I"), QStringLiteral("Solo se pueden finalizar ordenes en proceso"));
    if (hayEntregas(c, o.id, "P"))
        throw Rechazo(QStringLiteral("La orden %1 tiene entregas pendientes de generar").arg(o.id));
    return db::respuestaError();
}

Answer anular(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("PC"), QStringLiteral("Solo se pueden anular ordenes pendientes o confirmadas"));
    if (hayEntregas(c, o.id, "E"))
        throw Rechazo(QStringLiteral("La orden %1 tiene entregas generadas, no se puede anular").arg(o.id));
    c.bd.ejecutar(QStringLiteral("DELETE FROM Entregas WHERE IdOrdenProduccion=? AND Estado='P'"), {o.id});
    c.bd.ejecutar(QStringLiteral("UPDATE ProduccionMasterPlanDetalle SET IdOrdenProduccion=NULL WHERE IdOrdenProduccion=?"),
                  {o.id});
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='A', FechaAnula=?, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IDORDENPRODUCCION=?"),
                  {c.ahoraIso(), usuario(c), c.ahoraIso(), o.id});
    return db::respuestaError();
}

// The lot an order may re-date: its own generated lot while the order is in P, C, E or I.
void exigirLoteFechable(Contexto& c, const Orden& o)
{
    exigirEstado(o, QStringLiteral("PCEI"), QStringLiteral("En este estado ya no se modifican las fechas del lote"));
    if (!o.lote || !c.bd.existe(QStringLiteral("SELECT 1 FROM Lotes WHERE IdLote=? AND IdOrdenOrigen=?"), {o.lote, o.id}))
        throw Rechazo(QStringLiteral("La orden %1 no genero su lote; sus fechas no se modifican").arg(o.id));
}

Answer datosLote(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdOrdenProduccion"));
    const QStringList cols{QStringLiteral("Error"), QStringLiteral("IdOrdenProduccion"), QStringLiteral("IdVersionFormula"),
                           QStringLiteral("NumeroLote"), QStringLiteral("FProd"), QStringLiteral("FVenc")};
    try {
        const Orden o = leerOrden(c, id);
        exigirLoteFechable(c, o);
        const Answer l = c.bd.consultar(QStringLiteral("SELECT IFNULL(Numero_Lote,''), Fecha_Produccion, Fecha_Vencimiento"
                                                       " FROM Lotes WHERE IdLote=?"),
                                        {o.lote});
        return Answer(cols, {{Value(QString()), Value(o.id), Value(o.version), l.value(0, 0), l.value(0, 1), l.value(0, 2)}});
    } catch (const Rechazo& r) {
        return Answer(cols, {{r.respuesta.value(0, 0), Value(id), Value(0), Value(QString()), Value(), Value()}});
    }
}

Answer fechasLote(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirLoteFechable(c, o);
    const QDateTime prod = c.fecha(QStringLiteral("FProd"));
    const QDateTime venc = c.fecha(QStringLiteral("FVenc"));
    if (!prod.isValid() || !venc.isValid() || venc.date() <= prod.date())
        throw Rechazo(QStringLiteral("La fecha de vencimiento debe ser mayor a la de produccion"));
    c.bd.ejecutar(QStringLiteral("UPDATE Lotes SET Fecha_Produccion=?, Fecha_Vencimiento=? WHERE IdLote=?"),
                  {QDateTime(prod.date(), QTime(0, 0)), QDateTime(venc.date(), QTime(0, 0)), o.lote});
    return db::respuestaError();
}

// zubGetOrdenProduccion 33: may the cost detail of the order be shown? Only once it is closed
// (and so costed) or validated.
Answer costoConsultable(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {id});
    if (r.isEmpty())
        return db::respuestaError(QStringLiteral("La orden %1 no existe").arg(id));
    const QString estado = r.value(0, QStringLiteral("Estado")).str();
    const bool cerrada = r.value(0, QStringLiteral("Cerrada")).toInt() != 0;
    if (estado == QLatin1String("V") || (estado == QLatin1String("F") && cerrada))
        return db::respuestaError();
    return db::respuestaError(QStringLiteral("La orden %1 no tiene costos que consultar; la orden %1 esta %2")
                                  .arg(id)
                                  .arg(estadoOrdenE(estado, cerrada)));
}

// ---- Finishing

// The order a line of `tabla` belongs to; an unknown line is refused.
Orden ordenDeLinea(Contexto& c, const char* tabla, qint64 linea)
{
    const Value orden = c.bd.escalar(QStringLiteral("SELECT IdOrdenProduccion FROM %1 WHERE IdTabla=?").arg(QLatin1String(tabla)),
                                     {linea});
    if (orden.isNull())
        throw Rechazo(QStringLiteral("La linea %1 no existe").arg(linea));
    return leerOrden(c, orden.toInt());
}

// Final figures of an order (cost quantities, hours) change only while it is in process: once finished it is
// costed with them, and a window still open on it must not change what the costing read.
void exigirEnProceso(const Orden& o)
{
    if (o.estado != QLatin1String("I"))
        throw Rechazo(textoEstado(o, QStringLiteral("La orden %1 no esta en proceso").arg(o.id)));
}

// What one unit of a line's quantity costs and the name of that cost, for lines whose quantity is costed
// (a cost line's final quantity, an operator's valid hours); empty otherwise.
struct CostoDeLinea {
    double unitario = 0;
    QString nombre;
};
std::optional<CostoDeLinea> costoDeLinea(Contexto& c, const char* tabla, qint64 linea)
{
    Answer r;
    if (qstrcmp(tabla, "OrdenCostos") == 0)
        r = c.bd.consultar(QStringLiteral("SELECT oc.Costo, 'Costo total de ' || p.CostoProduccion FROM OrdenCostos oc JOIN ProduccionCostos p"
                                          " ON p.IdCostoProduccion=oc.IdCostoProduccion WHERE oc.IdTabla=?"),
                           {linea});
    else if (qstrcmp(tabla, "OrdenOperarios") == 0)
        // Labour is costed at the operator's cost item's catalog cost.
        r = c.bd.consultar(QStringLiteral("SELECT p.Costo, 'Costo total de ' || p.CostoProduccion || ' - ' || o.Operario FROM OrdenOperarios oo"
                                          " JOIN Operarios o ON o.IdOperario=oo.IdOperario JOIN ProduccionCostos p"
                                          " ON p.IdCostoProduccion=o.IdCostoProduccion WHERE oo.IdTabla=?"),
                           {linea});
    if (r.isEmpty())
        return std::nullopt;
    return CostoDeLinea{r.value(0, 0).isNull() ? 0.0 : r.value(0, 0).toDouble(), r.value(0, 1).str()};
}

// Writes one figure of an order line: `columna` of `tabla` from parameter `parametro`. A costed quantity
// whose cost would leave the figure range is refused, naming that cost; so is one that takes a figure of the
// order's costing past it. Figures already past it may be brought down.
Answer cifraDeLinea(Contexto& c, const char* tabla, const char* columna, const char* parametro)
{
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    const double valor = c.decimal(QString::fromLatin1(parametro));
    const Orden o = ordenDeLinea(c, tabla, linea);
    exigirEnProceso(o);
    if (valor < 0)
        throw Rechazo(QStringLiteral("La cantidad no puede ser negativa"));
    // A cost is compared as kept, to four decimals, so one exactly at the top of the range is taken.
    if (const auto costo = costoDeLinea(c, tabla, linea)) {
        const double previo = c.bd.escalar(QStringLiteral("SELECT IFNULL(%2,0) FROM %1 WHERE IdTabla=?")
                                               .arg(QLatin1String(tabla), QLatin1String(columna)),
                                           {linea})
                                  .toDouble();
        cifraSinSubir(redondo4(valor) * costo->unitario, previo * costo->unitario, costo->nombre);
    }
    const auto antes = cifrasDeLineasOrden(c.bd, o.id);
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE %1 SET %2=ROUND(?,4) WHERE IdTabla=?").arg(QLatin1String(tabla), QLatin1String(columna)),
                  {valor, linea});
    // The costing's figures are refused here, while the quantity can still be corrected, rather than at the
    // costing (the refusal undoes the write above).
    revisarCifrasDeLineas(c.bd, o.id, antes);
    return db::respuestaError();
}

Answer cantidadFinalCosto(Contexto& c) { return cifraDeLinea(c, "OrdenCostos", "CantidadFinal", "Cantidad"); }
Answer horasOperario(Contexto& c) { return cifraDeLinea(c, "OrdenOperarios", "HorasValidas", "Cantidad"); }
Answer horasCP(Contexto& c) { return cifraDeLinea(c, "OrdenPresentaciones", "HorasCP", "HorasCP"); }
Answer horasMO(Contexto& c) { return cifraDeLinea(c, "OrdenPresentaciones", "HorasMO", "HorasMO"); }

Answer costosFinales(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT oc.IdTabla, p.CostoProduccion, oc.Cantidad, oc.CantidadFinal FROM OrdenCostos oc"
                                         " JOIN ProduccionCostos p ON p.IdCostoProduccion=oc.IdCostoProduccion"
                                         " WHERE oc.IdOrdenProduccion=? ORDER BY oc.IdTabla"),
                          {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

Answer horasOperarios(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT oo.IdTabla, o.Operario, oo.HorasValidas FROM OrdenOperarios oo JOIN Operarios o"
                                         " ON o.IdOperario=oo.IdOperario WHERE oo.IdOrdenProduccion=? ORDER BY oo.IdTabla"),
                          {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

// Cierre Get 07: produced and wasted per presentation line; production is the recorded one, else the ordered.
Answer mermasProduccion(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT op.IdTabla, p.Descripcion, op.Cantidad, op.Kilos,"
                       " IFNULL(op.CantidadProducida,op.Cantidad) AS CantidadProducida,"
                       " IFNULL(op.KilosProducidos,op.Kilos) AS KilosProducidos,"
                       " ROUND(op.Cantidad-IFNULL(op.CantidadProducida,op.Cantidad),4) AS Merma,"
                       " ROUND(op.Kilos-IFNULL(op.KilosProducidos,op.Kilos),4) AS MermaKilos,"
                       " CASE WHEN op.Kilos>0.00005 THEN ROUND((op.Kilos-IFNULL(op.KilosProducidos,op.Kilos))/op.Kilos*100,4)"
                       " ELSE 0 END AS MermaP, op.HorasCP, op.HorasMO"
                       " FROM OrdenPresentaciones op JOIN Presentaciones p ON p.IdPresentacion=op.IdPresentacion"
                       " WHERE op.IdOrdenProduccion=? ORDER BY op.IdTabla"),
        {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

// Get 17 (MP) / Get 18 (ME): the material lines with what was required, delivered, used, returned and wasted.
Answer materialesOrden(Contexto& c, const char* clase)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const bool mp = qstrcmp(clase, "MP") == 0;
    const Answer k = c.bd.consultar(QStringLiteral("SELECT IFNULL(SUM(IFNULL(KilosProducidos,Kilos)),0), IFNULL(SUM(Kilos),0)"
                                                   " FROM OrdenPresentaciones WHERE IdOrdenProduccion=?"),
                                    {orden});
    const double ordenados = k.value(0, 1).toDouble();
    const double proporcion = ordenados > 0.00005 ? k.value(0, 0).toDouble() / ordenados : 1.0;
    const Answer l = c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, m.IdArticulo, IFNULL(a.Descripcion,m.IdArticulo) || ' - ' || IFNULL(t.Descripcion,'')"
                       " AS Articulo, IFNULL(v.Nombre,'') AS Proveedor, m.CantidadReq, m.IdTipoArticulo, m.IdProveedor,"
                       " m.IgnoraTipo, m.IgnoraProveedor, m.IdPresentacionRef,"
                       " IFNULL((SELECT SUM(e.CantidadKU) FROM Entregas e WHERE e.IdOrdenMaterial=m.IdTabla AND e.Estado='E'),0)"
                       " AS Des, (SELECT SUM(e.CantidadKU*e.CostoKU)/SUM(e.CantidadKU) FROM Entregas e WHERE"
                       " e.IdOrdenMaterial=m.IdTabla AND e.Estado='E' AND e.CantidadKU>0) AS CostoEntregado,"
                       " IFNULL((SELECT SUM(IFNULL(op.CantidadProducida,op.Cantidad)*u.Cantidad) FROM OrdenEmpaqueUso u"
                       " JOIN OrdenPresentaciones op ON op.IdTabla=u.IdOrdenPresentacion WHERE u.IdOrdenMaterial=m.IdTabla),0)"
                       " AS UsoEmpaque, IFNULL((SELECT SUM(d.CantidadPK) FROM Devoluciones d JOIN Entregas e ON"
                       " e.IdTabla=d.IdEntrega WHERE e.IdOrdenMaterial=m.IdTabla),0) AS Dev,"
                       " (SELECT k.CostoK FROM CosteoMateriales k WHERE k.IdTabla=m.IdTabla) AS CostoCosteo"
                       " FROM OrdenMateriales m LEFT JOIN Articulos a ON a.IdArticulo=m.IdArticulo AND"
                       " a.IdTipoArticulo=m.IdTipoArticulo LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=m.IdTipoArticulo"
                       " LEFT JOIN Proveedores v ON v.IdProveedor=m.IdProveedor"
                       " WHERE m.IdOrdenProduccion=? AND m.Clase=? ORDER BY m.IdTabla"),
        {orden, QString::fromLatin1(clase)});
    Answer out({QStringLiteral("IdTabla"), QStringLiteral("IdArticulo"), QStringLiteral("Articulo"), QStringLiteral("Proveedor"),
                QStringLiteral("CostoK"), QStringLiteral("CantidadReq"), QStringLiteral("CantidadDes"),
                QStringLiteral("CantidadProd"), QStringLiteral("CantidadDev"), QStringLiteral("Merma"),
                QStringLiteral("CostoMerma")});
    for (int i = 0; i < l.rowCount(); ++i) {
        const double req = l.value(i, QStringLiteral("CantidadReq")).toDouble();
        const double des = l.value(i, QStringLiteral("Des")).toDouble();
        const double prod = mp ? req * proporcion : l.value(i, QStringLiteral("UsoEmpaque")).toDouble();
        const double dev = l.value(i, QStringLiteral("Dev")).toDouble(); // returns registered at closing
        const double merma = des - prod - dev;
        // Delivered lines cost what was delivered; the others what the order was costed with, else today's catalog.
        const Value entregado = l.value(i, QStringLiteral("CostoEntregado"));
        const Value costeado = l.value(i, QStringLiteral("CostoCosteo"));
        const double costo = !entregado.isNull() ? entregado.toDouble()
                             : !costeado.isNull() ? costeado.toDouble()
                                                  : costoKDeCatalogo(c.bd, l.value(i, 0).toInt());
        out.appendRow({l.value(i, 0), l.value(i, 1), l.value(i, 2), l.value(i, 3), Value(redondo4(costo)), Value(redondo4(req)),
                       Value(redondo4(des)), Value(redondo4(prod)), Value(redondo4(dev)), Value(redondo4(merma)),
                       // From the figures the line shows, so the waste's cost is what a reader works out from them.
                       Value(redondo4(std::max(redondo4(merma), 0.0) * redondo4(costo)))});
    }
    return out;
}

Answer materiaPrima(Contexto& c) { return materialesOrden(c, "MP"); }
Answer materialEmpaque(Contexto& c) { return materialesOrden(c, "ME"); }

// Lote Set 01: the order's lot; IdLote 0 when the order generated it (its dates may change), the real id otherwise.
Answer loteDeOrden(Contexto& c)
{
    const Orden o = ordenDe(c);
    Answer out({QStringLiteral("NumeroLote"), QStringLiteral("IdLote"), QStringLiteral("fProd"), QStringLiteral("fVenc")});
    const Answer l = c.bd.consultar(QStringLiteral("SELECT IFNULL(Numero_Lote,''), IdOrdenOrigen, Fecha_Produccion,"
                                                   " Fecha_Vencimiento FROM Lotes WHERE IdLote=?"),
                                    {o.lote});
    if (l.isEmpty())
        return out;
    const bool propio = !l.value(0, 1).isNull() && l.value(0, 1).toInt() == o.id;
    auto fecha = [](const Value& v) { return v.isNull() ? Value(QString()) : v; };
    out.appendRow({l.value(0, 0), Value(propio ? 0 : o.lote), fecha(l.value(0, 2)), fecha(l.value(0, 3))});
    return out;
}

// Lote Set 02: the dates of the lot the order generated.
Answer grabarFechasLote(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirLoteFechable(c, o);
    const QDateTime prod = c.fecha(QStringLiteral("fProduccion"));
    const QDateTime venc = c.fecha(QStringLiteral("fVencimiento"));
    if (!prod.isValid() || !venc.isValid())
        throw Rechazo(QStringLiteral("Las fechas del lote son obligatorias"));
    c.bd.ejecutar(QStringLiteral("UPDATE Lotes SET Fecha_Produccion=?, Fecha_Vencimiento=? WHERE IdLote=?"),
                  {QDateTime(prod.date(), QTime(0, 0)), QDateTime(venc.date(), QTime(0, 0)), o.lote});
    return db::respuestaError();
}

// ValidaI: the stock of every lot delivered to the order must not be negative.
Answer validarIntegridad(Contexto& c)
{
    const Orden o = ordenDe(c);
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM Existencias x JOIN Entregas e ON e.IdPresentacion=x.IdPresentacion AND"
                                   " e.IdLote=x.IdLote WHERE e.IdOrdenProduccion=? AND e.Estado='E' AND x.CantidadKU<-0.00005"),
                    {o.id}))
        return db::respuestaError(QStringLiteral("Existencias negativas en lotes de la orden %1").arg(o.id));
    return db::respuestaError();
}

Answer finalizar(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("I"), QStringLiteral("Solo se pueden finalizar ordenes en proceso"));
    if (hayEntregas(c, o.id, "P"))
        throw Rechazo(QStringLiteral("La orden %1 tiene entregas pendientes de generar").arg(o.id));
    const QDateTime fin = c.fecha(QStringLiteral("Fecha"));
    const Value inicio = c.bd.escalar(QStringLiteral("SELECT FechaInicio FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {o.id});
    QDateTime desde;
    if (!inicio.isNull()) {
        const QDateTime t = inicio.toDateTime();
        desde = QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
    }
    if (!fin.isValid() || (desde.isValid() && fin < desde) || fin > c.ahora())
        throw Rechazo(QStringLiteral("Fecha de finalizacion fuera de rango"));
    const int mermas = c.enteroOpcional(QStringLiteral("TieneMermas")) != 0 ? 1 : 0;
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='F', FechaFinaliza=?, TieneMermas=?, IdUsuarioModifica=?,"
                                 " FechaModifica=? WHERE IDORDENPRODUCCION=?"),
                  {fechaIso(fin), mermas, usuario(c), c.ahoraIso(), o.id});
    // An order whose costing its own quantities would make fail stays in process, where they can be corrected
    // (the refusal undoes the finish).
    revisarCosteoAlFinalizar(c.bd, o.id);
    return db::respuestaError();
}

// Set 31: the production proposal. Lines without recorded production take produced = ordered and the first
// active finished-product warehouse. No stock moves: the product enters stock when it is posted after closing.
Answer propuestaProduccion(Contexto& c)
{
    const Orden o = ordenDe(c);
    if (o.estado != QLatin1String("F"))
        throw Rechazo(textoEstado(o, QStringLiteral("La orden %1 no esta finalizada").arg(o.id)));
    const Value bodega = c.bd.escalar(QStringLiteral("SELECT b.IdBodega FROM Bodegas b JOIN BodegasParametro p ON"
                                                     " p.IdBodega=b.IdBodega AND p.TipoParametro='ProPT' WHERE b.Estado='A'"
                                                     " ORDER BY b.IdBodega LIMIT 1"));
    if (bodega.isNull())
        throw Rechazo(QStringLiteral("No hay bodegas de producto terminado activas"));
    c.bd.ejecutar(QStringLiteral("UPDATE OrdenPresentaciones SET CantidadProducida=Cantidad, KilosProducidos=Kilos,"
                                 " IdBodega=IFNULL(IdBodega,?) WHERE IdOrdenProduccion=? AND CantidadProducida IS NULL"),
                  {bodega, o.id});
    c.bd.ejecutar(QStringLiteral("UPDATE OrdenPresentaciones SET IdBodega=? WHERE IdOrdenProduccion=? AND IdBodega IS NULL"),
                  {bodega, o.id});
    return db::respuestaError();
}

} // namespace

double costoKDeCatalogo(Bd& bd, qint64 lineaMaterial)
{
    const Answer l = bd.consultar(QStringLiteral("SELECT m.Clase, m.IdArticulo, m.IdTipoArticulo, m.IdProveedor, m.IgnoraTipo,"
                                                 " m.IgnoraProveedor, m.IdPresentacionRef, o.IgnoraTipo FROM OrdenMateriales m"
                                                 " JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=m.IdOrdenProduccion"
                                                 " WHERE m.IdTabla=?"),
                                  {lineaMaterial});
    if (l.isEmpty())
        return 0;
    // Packaging: its reference presentation.
    if (l.value(0, 0).str() != QLatin1String("MP"))
        return bd.escalar(QStringLiteral("SELECT IFNULL(Costo/Factor,0) FROM Presentaciones WHERE IdPresentacion=?"), {l.value(0, 6)})
            .toDouble();
    // A component: mean cost per kilo of the active presentations that match the line.
    const bool ignoraTipo = l.value(0, 7).str() == QLatin1String("S") || l.value(0, 4).str() == QLatin1String("S");
    const Value proveedor = l.value(0, 5).str() == QLatin1String("S") ? Value() : l.value(0, 3);
    return bd.escalar(QStringLiteral("SELECT IFNULL(AVG(p.Costo/p.Factor),0) FROM Presentaciones p WHERE p.Estado='A' AND %1")
                          .arg(QLatin1String(kCoincide)),
                      {l.value(0, 1), ignoraTipo ? Value() : l.value(0, 2),
                       proveedor.isNull() || proveedor.str().isEmpty() ? Value() : proveedor})
        .toDouble();
}

double costoStandard(Bd& bd, qint64 presentacion, qint64 tipo)
{
    const Value v = bd.escalar(QStringLiteral("SELECT CostoS FROM CostosStandard WHERE IdPresentacion=?"
                                              " ORDER BY TipoFormula<>?, TipoFormula LIMIT 1"),
                               {presentacion, tipo});
    return v.isNull() ? 0.0 : v.toDouble();
}

void procedimientosOrdenes(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const QString get = s("zubGetOrdenProduccion"), set = s("zubSetOrdenProduccion");
    r.agregar(get, s("01"), listaOrdenes);
    r.agregar(get, s("03"), encabezado);
    r.agregar(get, s("04"), presentacionesOrden);
    r.agregar(get, s("05"), costosOrden);
    r.agregar(get, s("06"), operariosOrden);
    r.agregar(get, s("23"), existenciasVersion);
    r.agregar(get, s("24"), detalleExistencias);
    r.agregar(get, s("33"), costoConsultable);
    r.agregar(get, s("37"), datosLote);

    r.agregar(set, s("01"), siguienteNumero);
    r.agregar(set, s("02"), nuevoEncabezado);
    r.agregar(set, s("03"), lineaPresentacion);
    r.agregar(set, s("04"), lineaOperario);
    r.agregar(set, s("05"), lineaCosto);
    r.agregar(set, s("06"), completar);
    r.agregar(set, s("07"), cambiarEncabezado);
    r.agregar(set, s("08"), confirmar);
    r.agregar(set, s("17"), iniciar);
    r.agregar(set, s("33"), fechasLote);
    r.agregar(set, s("34"), puedeModificar);
    r.agregar(set, s("35"), puedeFinalizar);
    r.agregar(s("zubSetProduccionAnulaOrden"), s("01"), anular);

    // Finishing.
    r.agregar(get, s("17"), materiaPrima);
    r.agregar(get, s("18"), materialEmpaque);
    r.agregar(get, s("19"), costosFinales);
    r.agregar(get, s("20"), horasOperarios);
    r.agregar(set, s("20"), cantidadFinalCosto);
    r.agregar(set, s("23"), horasOperario);
    r.agregar(set, s("27"), finalizar);
    r.agregar(set, s("31"), propuestaProduccion);
    r.agregar(s("zubGetOrdenProduccionCierre"), s("07"), mermasProduccion);
    r.agregar(s("zubSetOrdenProduccionCierre"), s("04"), horasCP);
    r.agregar(s("zubSetOrdenProduccionCierre"), s("05"), horasMO);
    r.agregar(s("zubSetOrdenProduccionLote"), s("01"), loteDeOrden);
    r.agregar(s("zubSetOrdenProduccionLote"), s("02"), grabarFechasLote);
    r.agregar(s("zubSetProduccionValidaI"), QString(), validarIntegridad);

    // Formula-side reads order entry needs (version picker, a version's presentations, a new lot's expiry).
    r.agregar(s("zubGetFormulas"), s("L"), versionesElegibles);
    r.agregar(s("zubGetFormulas"), s("13"), presentacionesVersion);
    r.agregar(s("zubGetFormulas"), s("14"), vencimientoNuevoLote);
}

} // namespace standin
