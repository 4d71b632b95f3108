#include "server/Ordenes.h"
#include "server/Subsistemas.h"
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

// Order documents (the four layouts and their sections), stock in plant and supply requests.
namespace standin {

void esquemaOrdenesReportes(Bd& bd)
{
    // An order is in at most one supply request.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS Surtidos (
    IdSurtido INTEGER PRIMARY KEY, Fecha DATETIME NOT NULL, IdUsuario TEXT, Notas TEXT, IdMasterPlan INTEGER);
CREATE TABLE IF NOT EXISTS SurtidoOrdenes (
    IdOrdenProduccion INTEGER PRIMARY KEY, IdSurtido INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS SurtidoOrdenes_Surtido ON SurtidoOrdenes (IdSurtido);
)sql"));
}

void semillaOrdenesReportes(Semilla& s)
{
    // Request 1 holds 1002; request 2 came from master plan 2 with its orders 1015 and 1016.
    s.bd.ejecutar(QStringLiteral("INSERT INTO Surtidos (IdSurtido, Fecha, IdUsuario, Notas, IdMasterPlan) VALUES"
                                 " (1,?,'planif','SURTIR ANTES DEL LUNES',NULL), (2,?,'planif','MASTER PLAN 2',2)"),
                  {s.dia(-15, QTime(9, 0)), s.dia(-2, QTime(9, 0))});
    s.bd.ejecutar(QStringLiteral("INSERT INTO SurtidoOrdenes (IdOrdenProduccion, IdSurtido) VALUES (1002,1), (1015,2), (1016,2)"));
}

namespace {

using db::Answer;
using db::Value;

bool hayTabla(Bd& bd, const QString& tabla, const QString& columna)
{
    return bd.existe(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"), {tabla, columna});
}

// KU returned against the delivery rows `e` (an SQL alias of Entregas); 0 where returns are not recorded.
QString devueltoKU(Bd& bd, const QString& e)
{
    if (!hayTabla(bd, QStringLiteral("Devoluciones"), QStringLiteral("IdEntrega")) ||
        !hayTabla(bd, QStringLiteral("Devoluciones"), QStringLiteral("CantidadPK")))
        return QStringLiteral("0");
    return QStringLiteral("IFNULL((SELECT SUM(d.CantidadPK) FROM Devoluciones d WHERE d.IdEntrega=%1.IdTabla),0)").arg(e);
}

// The answer with one column's values replaced.
Answer cambiarColumna(const Answer& a, const QString& columna, const std::function<Value(int fila)>& valor)
{
    const int col = a.columnIndex(columna);
    QVector<QVector<Value>> filas;
    filas.reserve(a.rowCount());
    for (int i = 0; i < a.rowCount(); ++i) {
        QVector<Value> f = a.row(i);
        f[col] = valor(i);
        filas.push_back(std::move(f));
    }
    return Answer(a.columns(), filas);
}

QString textoEstado(Bd& bd, qint64 orden)
{
    const Answer r = bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                  {orden});
    return r.isEmpty() ? QString() : estadoOrdenE(r.value(0, 0).str(), r.value(0, 1).toInt() != 0);
}

// ---- Order documents

// Rep 01: the header of the order documents.
Answer repEncabezado(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    Answer r = c.bd.consultar(
        QStringLiteral(
            "SELECT o.IDORDENPRODUCCION, o.FechaCrea AS FECHA, '' AS ESTADO,"
            " IFNULL(ar.AreaProduccion,'') AS Area,"
            " IFNULL((SELECT op.Operario FROM OrdenOperarios oo JOIN Operarios op ON op.IdOperario=oo.IdOperario"
            " WHERE oo.IdOrdenProduccion=o.IDORDENPRODUCCION AND oo.Participacion='R' LIMIT 1),'') AS Responsable,"
            " f.Formula AS Formula, f.IdArticulo, IFNULL(l.Numero_Lote,'') AS NumeroLote,"
            " l.Fecha_Produccion AS LoteProd, l.Fecha_Vencimiento AS LoteVence,"
            " IFNULL((SELECT k.Clasificacion FROM FormulaClasificaciones k WHERE k.IdFormulaCla=f.IdFormulaCla),'')"
            " AS Clasificacion, v.Descripcion AS Version, o.FechaInicio AS fInicio, o.FechaFinaliza AS fFin,"
            " IFNULL(au.AuditorCalidad,'') AS AuditorCalidad, IFNULL(o.IdUsuarioCrea,'') AS UsuarioCrea,"
            " IFNULL(o.Observaciones,'') AS Observaciones, NULL AS REPORTDATE"
            " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
            " JOIN Formulas f ON f.IdFormula=v.IdFormula LEFT JOIN Lotes l ON l.IdLote=o.IdLote"
            " LEFT JOIN ProduccionAreas ar ON ar.IdArea=o.IdArea"
            " LEFT JOIN AuditoresCalidad au ON au.IdAuditorCalidad=o.IdAuditorCalidad"
            " WHERE o.IDORDENPRODUCCION=?"),
        {orden});
    const QString estado = textoEstado(c.bd, orden);
    r = cambiarColumna(r, QStringLiteral("ESTADO"), [&](int) { return Value(estado); });
    return cambiarColumna(r, QStringLiteral("REPORTDATE"), [&](int) { return Value(c.ahora()); });
}

// Rep 02: ordered against produced by presentation, yields as fractions, the order's totals on every row.
// Nothing produced yet reads 0; a division by 0 gives 0.
Answer repDetalle(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    return c.bd.consultar(
        QStringLiteral(
            "WITH l AS (SELECT op.IdTabla, p.Descripcion AS Presentacion, op.Cantidad, op.Kilos,"
            "  IFNULL(op.CantidadProducida,0) AS CantidadProducida, IFNULL(op.KilosProducidos,0) AS KilosProducidos"
            "  FROM OrdenPresentaciones op JOIN Presentaciones p ON p.IdPresentacion=op.IdPresentacion"
            "  WHERE op.IdOrdenProduccion=?),"
            " t AS (SELECT IFNULL(SUM(Cantidad),0) AS sC, IFNULL(SUM(Kilos),0) AS sK, IFNULL(SUM(CantidadProducida),0) AS sCP,"
            "  IFNULL(SUM(KilosProducidos),0) AS sKP FROM l)"
            " SELECT l.Presentacion, l.Cantidad, l.Kilos, l.CantidadProducida, l.KilosProducidos,"
            " CASE WHEN l.Cantidad=0 THEN 0.0 ELSE l.CantidadProducida*1.0/l.Cantidad END AS RendimientoCantidad,"
            " CASE WHEN l.Kilos=0 THEN 0.0 ELSE l.KilosProducidos*1.0/l.Kilos END AS RendimientoKilos,"
            " t.sC AS sCantidad, t.sK AS sKilos, t.sCP AS sCantidadP, t.sKP AS sKilosP,"
            " CASE WHEN t.sC=0 THEN 0.0 ELSE t.sCP*1.0/t.sC END AS sCantidadR,"
            " CASE WHEN t.sK=0 THEN 0.0 ELSE t.sKP*1.0/t.sK END AS sKilosR"
            " FROM l, t ORDER BY l.IdTabla"),
        {orden});
}

// Rep 03 (MP) and Rep 04 (ME): one row per assignment (pending or delivered) of each material line, the
// rows of a line next to each other; a line without assignment gives one row without lot. The order's
// totals and notes on every row.
Answer repMateriales(Contexto& c, const QString& clase)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const QString dev = devueltoKU(c.bd, QStringLiteral("e"));
    const QString sql = QStringLiteral(
        "WITH m AS (SELECT om.IdTabla, om.IdArticulo, om.IdTipoArticulo, om.CantidadReq,"
        "  IFNULL((SELECT SUM(e.CantidadKU) FROM Entregas e WHERE e.IdOrdenMaterial=om.IdTabla AND e.Estado='E'),0) AS Des,"
        "  IFNULL((SELECT SUM(%1) FROM Entregas e WHERE e.IdOrdenMaterial=om.IdTabla),0) AS Dev,"
        "  IFNULL((SELECT SUM(fc.Porcentaje) FROM FormulaComponentes fc WHERE fc.IdVersionFormula=o.IdVersionFormula"
        "   AND fc.IdArticulo=om.IdArticulo AND fc.IdTipoArticulo=om.IdTipoArticulo),0)/100.0 AS Porcentaje"
        "  FROM OrdenMateriales om JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=om.IdOrdenProduccion"
        "  WHERE om.IdOrdenProduccion=? AND om.Clase=?),"
        " t AS (SELECT IFNULL(SUM(CantidadReq),0) AS tR, IFNULL(SUM(Des),0) AS tD, IFNULL(SUM(Dev),0) AS tV FROM m)"
        " SELECT m.IdArticulo AS Codigo, IFNULL(a.Descripcion,m.IdArticulo) AS Articulo, m.Porcentaje,"
        " m.CantidadReq, m.Des AS CantidadDes, m.Dev AS CantidadDev,"
        " CASE WHEN e.IdTabla IS NULL THEN NULL ELSE IFNULL(l.Numero_Lote,'') END AS Lote,"
        " CASE WHEN e.IdTabla IS NULL THEN NULL ELSE IFNULL(pr.Nombre,'') END AS Proveedor,"
        " l.Fecha_Vencimiento AS LoteVence, IFNULL(e.CantidadKU,0) AS CantK,"
        " t.tR AS tCantidadReq, t.tD AS tCantidadDes, t.tV AS tCantidadDev, IFNULL(o.Observaciones,'') AS Observaciones,"
        " IFNULL(ar.AreaProduccion,'') AS Area,"
        " IFNULL((SELECT op.Operario FROM OrdenOperarios oo JOIN Operarios op ON op.IdOperario=oo.IdOperario"
        "  WHERE oo.IdOrdenProduccion=o.IDORDENPRODUCCION AND oo.Participacion='R' LIMIT 1),'') AS Responsable,"
        " o.FechaInicio AS fInicio, o.FechaFinaliza AS fFin"
        " FROM m CROSS JOIN t JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=?"
        " LEFT JOIN Articulos a ON a.IdArticulo=m.IdArticulo AND a.IdTipoArticulo=m.IdTipoArticulo"
        " LEFT JOIN Entregas e ON e.IdOrdenMaterial=m.IdTabla"
        " LEFT JOIN Lotes l ON l.IdLote=e.IdLote AND e.IdLote<>0"
        " LEFT JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
        " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
        " LEFT JOIN ProduccionAreas ar ON ar.IdArea=o.IdArea"
        " ORDER BY m.IdTabla, e.IdTabla").arg(dev);
    return c.bd.consultar(sql, {orden, clase, orden});
}

Answer repMP(Contexto& c) { return repMateriales(c, QStringLiteral("MP")); }
Answer repME(Contexto& c) { return repMateriales(c, QStringLiteral("ME")); }

// ---- Stock in plant: delivered less returned KU of the orders in C, E, I.

// The rows of `s` (each group's KU and cost) with their presentation, article and provider, filtered by the
// three LIKE patterns; per order first in the detail.
QString existenciaFinal(bool porOrden)
{
    return QStringLiteral(
               " SELECT%1 p.IdPresentacion, p.IdArticulo AS Codigo, IFNULL(a.Descripcion,p.IdArticulo) AS Articulo,"
               " p.Descripcion AS Presentacion, IFNULL(pr.Nombre,'') AS Proveedor,"
               " ROUND(s.KU/p.Factor,4) AS Cantidad, ROUND(s.KU,4) AS KiloUni, ROUND(s.Costo,4) AS Costo"
               " FROM s JOIN Presentaciones p ON p.IdPresentacion=s.IdPresentacion"
               " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
               " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
               " WHERE (p.IdArticulo LIKE ? OR IFNULL(a.Descripcion,'') LIKE ? OR p.Descripcion LIKE ?)"
               " ORDER BY %2")
        .arg(porOrden ? QStringLiteral(" s.IdOrdenProduccion, s.Fecha,") : QString(),
             porOrden ? QStringLiteral("s.IdOrdenProduccion, a.IdArticulo, p.IdPresentacion")
                      : QStringLiteral("a.IdArticulo, p.IdPresentacion"));
}

bool hayDevoluciones(Bd& bd)
{
    return hayTabla(bd, QStringLiteral("Devoluciones"), QStringLiteral("IdEntrega")) &&
           hayTabla(bd, QStringLiteral("Devoluciones"), QStringLiteral("CantidadPK"));
}

// The detail (a group per order and presentation): the returns of those orders summed once per delivery, joined
// to the deliveries (a return is recorded against a delivery of its own order): no look-up of the returns per
// delivery. (Summed apart as the summary is, its many groups would be sorted twice.)
Answer existenciaDetalle(Contexto& c)
{
    const QString devueltas =
        hayDevoluciones(c.bd) ? QStringLiteral("SELECT d.IdEntrega, SUM(d.CantidadPK) AS KU FROM PRODUCCIONORDENENC od"
                                               " JOIN Devoluciones d ON d.IdOrdenProduccion=od.IDORDENPRODUCCION"
                                               " WHERE od.Estado IN ('C','E','I') GROUP BY d.IdEntrega")
                              : QStringLiteral("SELECT NULL AS IdEntrega, 0 AS KU WHERE 0");
    // Summed per group first; the presentation, its article and the filter are looked at once per group.
    const QString ku = QStringLiteral("SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU ELSE 0 END - IFNULL(dv.KU,0))");
    const QString sql = QStringLiteral(
        "WITH dv AS (%1),"
        " s AS (SELECT o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea AS Fecha, e.IdPresentacion, %3 AS KU,"
        " SUM(CASE WHEN e.Estado='E' THEN e.CantidadKU*e.CostoKU ELSE 0 END - IFNULL(dv.KU,0)*e.CostoKU) AS Costo"
        " FROM PRODUCCIONORDENENC o JOIN Entregas e ON e.IdOrdenProduccion=o.IDORDENPRODUCCION"
        " LEFT JOIN dv ON dv.IdEntrega=e.IdTabla"
        " WHERE o.Estado IN ('C','E','I') GROUP BY o.IDORDENPRODUCCION, e.IdPresentacion HAVING %3 > 0.00005)"
        "%2").arg(devueltas, existenciaFinal(true), ku);
    const QString filtro = c.textoOpcional(QStringLiteral("Consulta"));
    return c.bd.consultar(sql, {filtro, filtro, filtro});
}

// The summary: the deliveries of the orders in plant read once and summed here per presentation (few
// presentations, many deliveries: a GROUP BY would sort every delivery first), the returns (few) summed apart
// and then added, each joined to the delivery it returns (a return is recorded against a delivery of its own
// order). The sums then go back to the statement as a JSON list, to be named and filtered as the detail is.
Answer existenciaResumen(Contexto& c)
{
    struct Suma {
        double ku = 0, costo = 0;
        bool hayKu = false, hayCosto = false;
        void sumar(const Bd::Fila& f, int cantidad, int costoKu)
        {
            if (f.nulo(cantidad))
                return;
            const double q = f.decimal(cantidad);
            ku += q;
            hayKu = true;
            if (!f.nulo(costoKu)) {
                costo += q * f.decimal(costoKu);
                hayCosto = true;
            }
        }
    };
    std::map<qint64, std::pair<Suma, Suma>> sumas; // presentation -> deliveries, returns
    c.bd.recorrer(QStringLiteral("SELECT e.IdPresentacion, e.CantidadKU, e.CostoKU"
                                 " FROM PRODUCCIONORDENENC o JOIN Entregas e ON e.IdOrdenProduccion=o.IDORDENPRODUCCION"
                                 " WHERE o.Estado IN ('C','E','I') AND e.Estado='E' AND e.IdPresentacion IS NOT NULL"),
                  {}, [&](const Bd::Fila& f) { sumas[f.entero(0)].first.sumar(f, 1, 2); });
    if (hayDevoluciones(c.bd))
        c.bd.recorrer(QStringLiteral("SELECT e.IdPresentacion, d.CantidadPK, e.CostoKU"
                                     " FROM PRODUCCIONORDENENC od JOIN Devoluciones d ON d.IdOrdenProduccion=od.IDORDENPRODUCCION"
                                     " JOIN Entregas e ON e.IdTabla=d.IdEntrega"
                                     " JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=e.IdOrdenProduccion"
                                     " WHERE od.Estado IN ('C','E','I') AND o.Estado IN ('C','E','I')"
                                     " AND e.IdPresentacion IS NOT NULL"),
                      {}, [&](const Bd::Fila& f) { sumas[f.entero(0)].second.sumar(f, 1, 2); });

    // A sum of none reads Null, which adds nothing and keeps nothing.
    const auto numero = [](QByteArray& out, bool hay, double v) {
        if (!hay || !std::isfinite(v)) {
            out += "null";
            return;
        }
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
    };
    QByteArray lista = "[";
    for (const auto& [presentacion, s] : sumas) {
        const auto& [entregado, devuelto] = s;
        if (!entregado.hayKu && !devuelto.hayKu)
            continue;
        const double ku = entregado.ku - devuelto.ku;
        if (!(ku > 0.00005))
            continue;
        if (lista.size() > 1)
            lista += ',';
        lista += '[' + QByteArray::number(presentacion) + ',';
        numero(lista, true, ku);
        lista += ',';
        numero(lista, entregado.hayCosto || devuelto.hayCosto, entregado.costo - devuelto.costo);
        lista += ']';
    }
    lista += ']';
    const QString sql = QStringLiteral(
        "WITH s AS (SELECT json_extract(j.value,'$[0]') AS IdPresentacion, json_extract(j.value,'$[1]') AS KU,"
        " json_extract(j.value,'$[2]') AS Costo FROM json_each(?) j)%1").arg(existenciaFinal(false));
    const QString filtro = c.textoOpcional(QStringLiteral("Consulta"));
    return c.bd.consultar(sql, {QString::fromLatin1(lista), filtro, filtro, filtro});
}


// ---- Supply requests

// Get 34: confirmed orders in no request.
Answer ordenesSurtir(Contexto& c)
{
    return c.bd.consultar(QStringLiteral(
        "SELECT o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea, IFNULL(a.Descripcion, f.Formula) AS Articulo,"
        " o.Cantidad, %1 AS EstadoE"
        " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
        " JOIN Formulas f ON f.IdFormula=v.IdFormula"
        " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
        " WHERE o.Estado='C' AND NOT EXISTS (SELECT 1 FROM SurtidoOrdenes s WHERE s.IdOrdenProduccion=o.IDORDENPRODUCCION)"
        " ORDER BY o.IDORDENPRODUCCION").arg(estadoOrdenSql(QStringLiteral("o"))));
}

// Surtido Set 01: a new request; answers its number.
Answer crearSurtido(Contexto& c)
{
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('Surtido', 1) ON CONFLICT (Tipo) DO NOTHING"));
    qint64 n = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='Surtido'")).toInt();
    // A number already used (a request written by other means) is skipped.
    const qint64 usado = c.bd.escalar(QStringLiteral("SELECT IFNULL(MAX(IdSurtido),0) FROM Surtidos")).toInt();
    n = std::max(n, usado + 1);
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=? WHERE Tipo='Surtido'"), {n + 1});
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
    c.bd.ejecutar(QStringLiteral("INSERT INTO Surtidos (IdSurtido, Fecha, IdUsuario, Notas) VALUES (?,?,?,?)"),
                  {n, c.ahora(), usuario, c.textoOpcional(QStringLiteral("Notas"))});
    return Answer({QStringLiteral("Error"), QStringLiteral("IdSurtido")}, {{Value(QString()), Value(n)}});
}

// Surtido Set 02: attaches a confirmed (or fully delivered) order that is in no request.
Answer adjuntarOrden(Contexto& c)
{
    const qint64 surtido = c.entero(QStringLiteral("IdSurtido"));
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Surtidos WHERE IdSurtido=?"), {surtido}))
        throw Rechazo(QStringLiteral("La solicitud de surtido %1 no existe").arg(surtido));
    const Answer o = c.bd.consultar(QStringLiteral("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {orden});
    if (o.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(orden));
    const QString estado = o.value(0, 0).str();
    if (estado != QLatin1String("C") && estado != QLatin1String("E"))
        throw Rechazo(QStringLiteral("Solo se surten ordenes confirmadas; la orden %1 esta %2").arg(orden).arg(textoEstado(c.bd, orden)));
    const Value ya = c.bd.escalar(QStringLiteral("SELECT IdSurtido FROM SurtidoOrdenes WHERE IdOrdenProduccion=?"), {orden});
    if (!ya.isNull())
        throw Rechazo(QStringLiteral("La orden %1 ya esta en la solicitud %2").arg(orden).arg(ya.toInt()));
    c.bd.ejecutar(QStringLiteral("INSERT INTO SurtidoOrdenes (IdOrdenProduccion, IdSurtido) VALUES (?,?)"), {orden, surtido});
    return db::respuestaError();
}

// Surtido Get 01: every request, newest first.
Answer listaSurtidos(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdSurtido, Fecha, IFNULL(Notas,'') AS Observaciones, IFNULL(IdUsuario,'')"
                                         " AS IdUsuario FROM Surtidos ORDER BY IdSurtido DESC"));
}

// Surtido Get 02: the request's orders; Estado is the letter, EstadoE its text.
Answer ordenesSurtido(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea, IFNULL(a.Descripcion, f.Formula) AS Articulo,"
                       " o.Cantidad, o.Estado, %1 AS EstadoE, IFNULL(o.IdUsuarioCrea,'') AS IdUsuarioCrea, o.Cerrada"
                       " FROM SurtidoOrdenes s JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=s.IdOrdenProduccion"
                       " JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula JOIN Formulas f ON f.IdFormula=v.IdFormula"
                       " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                       " WHERE s.IdSurtido=? ORDER BY o.IDORDENPRODUCCION")
            .arg(estadoOrdenSql(QStringLiteral("o"))),
        {c.entero(QStringLiteral("IdSurtido"))});
}

// Surtido Get 03/04: what the request's orders (not cancelled) require, summed per MP key or per packing
// presentation.
Answer materialSurtido(Contexto& c, bool empaque)
{
    const QString sql = QStringLiteral(
        "SELECT om.IdArticulo, IFNULL(a.Descripcion, om.IdArticulo) AS Descripcion, %1,"
        " IFNULL(pr.Nombre,'') AS Proveedor, ROUND(SUM(om.CantidadReq),4) AS Cantidad"
        " FROM SurtidoOrdenes s JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=s.IdOrdenProduccion AND o.Estado<>'A'"
        " JOIN OrdenMateriales om ON om.IdOrdenProduccion=o.IDORDENPRODUCCION AND om.Clase=?"
        " LEFT JOIN Articulos a ON a.IdArticulo=om.IdArticulo AND a.IdTipoArticulo=om.IdTipoArticulo"
        " LEFT JOIN TiposArticulo ta ON ta.IdTipoArticulo=om.IdTipoArticulo"
        " LEFT JOIN Proveedores pr ON pr.IdProveedor=om.IdProveedor"
        " WHERE s.IdSurtido=? GROUP BY om.IdArticulo, %2, IFNULL(om.IdProveedor,'')"
        " ORDER BY om.IdArticulo, %2")
                            .arg(empaque ? QStringLiteral("IFNULL(om.Presentacion,'') AS Presentacion")
                                         : QStringLiteral("IFNULL(ta.Descripcion,'') AS Tipo"),
                                 empaque ? QStringLiteral("om.IdPresentacionRef") : QStringLiteral("om.IdTipoArticulo"));
    return c.bd.consultar(sql, {empaque ? QStringLiteral("ME") : QStringLiteral("MP"), c.entero(QStringLiteral("IdSurtido"))});
}

Answer materiaPrimaSurtido(Contexto& c) { return materialSurtido(c, false); }
Answer empaqueSurtido(Contexto& c) { return materialSurtido(c, true); }

} // namespace

void procedimientosOrdenesReportes(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const QString rep = s("zubRepProduccionOrdenI");
    r.agregar(rep, s("01"), repEncabezado);
    r.agregar(rep, s("02"), repDetalle);
    r.agregar(rep, s("03"), repMP);
    r.agregar(rep, s("04"), repME);

    r.agregar(s("zubGetProduccionExistencia"), s("01"), existenciaResumen);
    r.agregar(s("zubGetProduccionExistencia"), s("02"), existenciaDetalle);

    r.agregar(s("zubGetOrdenProduccion"), s("34"), ordenesSurtir);
    r.agregar(s("zubSetProduccionSurtido"), s("01"), crearSurtido);
    r.agregar(s("zubSetProduccionSurtido"), s("02"), adjuntarOrden);
    r.agregar(s("zubGetProduccionSurtido"), s("01"), listaSurtidos);
    r.agregar(s("zubGetProduccionSurtido"), s("02"), ordenesSurtido);
    r.agregar(s("zubGetProduccionSurtido"), s("03"), materiaPrimaSurtido);
    r.agregar(s("zubGetProduccionSurtido"), s("04"), empaqueSurtido);
}

} // namespace standin
