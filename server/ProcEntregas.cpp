#include "server/Ordenes.h"
#include "server/Limites.h"
#include "server/Subsistemas.h"
#include "db/DbError.h"
#include <algorithm>
#include <cmath>

// Material delivery to production orders: the list of orders to serve, their requirement lines, the stock
// a line may be served from, the assignment of stock to a line (a pending row of Entregas that reserves
// the stock) and the generation that moves the assigned stock out of the warehouse into the order.
namespace standin {

// Creates the table and its index only when they are missing, so running it on an existing
// database keeps its rows. Warehouse codes compare case-insensitively.
void esquemaEntregas(Bd& bd)
{
    // One row per stock movement. Other subsystems (closing returns, finished product) write here too.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS Movimientos (
    IdMovimiento INTEGER PRIMARY KEY AUTOINCREMENT, Tipo TEXT NOT NULL, IdOrdenProduccion INTEGER, IdOrdenMaterial INTEGER,
    IdEntrega INTEGER, IdPresentacion INTEGER NOT NULL, IdLote INTEGER NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE,
    Cantidad REAL NOT NULL, CantidadKU REAL NOT NULL, CostoKU REAL NOT NULL DEFAULT 0, IdUsuario TEXT, Fecha DATETIME);
CREATE INDEX IF NOT EXISTS Movimientos_Orden ON Movimientos (IdOrdenProduccion);
)sql"));
}

// Every seeded delivered row has its stock movement, dated when it was delivered, as a generation writes it.
void semillaEntregas(Semilla& s)
{
    // Only delivered rows with no movement for their IdTabla get one, so running the seed again
    // adds nothing. Ordering by IdTabla makes the autoincrement ids follow the delivery rows.
    s.bd.ejecutar(QStringLiteral("INSERT INTO Movimientos (Tipo, IdOrdenProduccion, IdOrdenMaterial, IdEntrega, IdPresentacion,"
                                 " IdLote, IdBodega, Cantidad, CantidadKU, CostoKU, IdUsuario, Fecha)"
                                 " SELECT g.Tipo, g.IdOrdenProduccion, g.IdOrdenMaterial, g.IdTabla, g.IdPresentacion, g.IdLote,"
                                 " g.IdBodega, g.Cantidad, g.CantidadKU, g.CostoKU, g.IdUsuarioCrea, g.FechaEntrega FROM Entregas g"
                                 " WHERE g.Estado='E' AND NOT EXISTS (SELECT 1 FROM Movimientos m WHERE m.IdEntrega=g.IdTabla)"
                                 " ORDER BY g.IdTabla"));
}

namespace {

using db::Answer;
using db::Value;

// Used both as the smallest quantity accepted and as the slack in every comparison of KU sums
// against a target or against stock.
constexpr double kCero = 0.00005; // "more than 0" for stored quantities

// Fixed-point text with four decimals, trailing zeros kept, used in the "available" messages.
QString texto4(double v)
{
    return QString::number(redondo4(v), 'f', 4);
}

// Snapshot of an order header. The state code drives every permission check, and the closed flag
// only shapes the wording of rejections.
struct Orden {
    qint64 id = 0;
    QString estado;
    bool cerrada = false;
};

// Rejects an unknown order id. Any nonzero Cerrada counts as closed.
Orden leerOrden(Contexto& c, qint64 id)
{
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {id});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(id));
    return {id, r.value(0, 0).str(), r.value(0, 1).toInt() != 0};
}

// Reads the order named by the IdOrdenProduccion parameter, so every handler that calls it fails
// first on an unknown order.
Orden ordenDe(Contexto& c)
{
    return leerOrden(c, c.entero(QStringLiteral("IdOrdenProduccion")));
}

// estados is a string of allowed one-letter codes tested by containment, e.g. "C" passes against
// "C". The message appends the state as estadoOrdenE words it together with the closed flag.
void exigirEstado(const Orden& o, const QString& estados, const QString& primeraParte)
{
    if (!estados.contains(o.estado))
        throw Rechazo(QStringLiteral("%1; la orden %2 esta %3").arg(primeraParte).arg(o.id).arg(estadoOrdenE(o.estado, o.cerrada)));
}

// The user stamped on inserted rows, movements and order changes, taken from an optional parameter
// and trimmed.
QString usuario(Contexto& c)
{
    return c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
}

// Any class other than "MP" is named as packing material.
QString nombreClase(const QString& clase)
{
    return clase == QLatin1String("MP") ? QStringLiteral("materia prima") : QStringLiteral("material de empaque");
}

// ---- The delivery list

Answer ordenesPorEstado(Contexto& c)
{
    // The Estado parameter is trimmed and upper-cased before the comparison, so " c" selects state
    // C. The inner joins to formula versions and formulas leave out orders without them. The
    // article name falls back to the formula when no article matches, and TIPO codes 1 to 3 become
    // words.
    return c.bd.consultar(
        QStringLiteral("SELECT o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea,"
                       " IFNULL(a.Descripcion, f.Formula) AS Articulo, o.Cantidad, %1 AS Estado,"
                       " IFNULL(o.IdUsuarioCrea,'') AS IdUsuarioCrea, o.FechaFinaliza,"
                       " CASE o.TIPO WHEN 1 THEN 'Envasado' WHEN 2 THEN 'Fabricacion' WHEN 3 THEN 'Fraccionamiento'"
                       " ELSE 'Sin tipo' END AS Tipo"
                       " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                       " JOIN Formulas f ON f.IdFormula=v.IdFormula"
                       " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                       " WHERE o.Estado=? ORDER BY o.IDORDENPRODUCCION")
            .arg(estadoOrdenSql(QStringLiteral("o"))),
        {c.texto(QStringLiteral("Estado")).trimmed().toUpper()});
}

// ---- Requirement lines and their assignments

// KU of a line's rows of one mode ("S1" normal, "SA" additional) in the given states.
double kuDeLinea(Contexto& c, qint64 linea, const char* modo, const char* estados)
{
    // The mode is compared with the first two characters of Tipo, e.g. "SAMP" counts as "SA". The
    // states are matched with instr, so "PE" adds pending and delivered rows together.
    return c.bd
        .escalar(QStringLiteral("SELECT IFNULL(SUM(CantidadKU),0) FROM Entregas WHERE IdOrdenMaterial=? AND"
                                " substr(Tipo,1,2)=? AND instr(?, Estado)>0"),
                 {linea, QString::fromLatin1(modo), QString::fromLatin1(estados)})
        .toDouble();
}

// Throws before the query when the order does not exist.
Answer lineasOrden(Contexto& c, const char* clase)
{
    const Orden o = ordenDe(c);
    // Chooses which column fills the fourth output slot: the grade description for MP, the
    // presentation text for ME.
    const bool mp = QLatin1String(clase) == QLatin1String("MP");
    // Despachada = what the normal delivery already covers: assigned (pending) and delivered S1 rows.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, m.IdArticulo,"
                       " IFNULL((SELECT MIN(a.Descripcion) FROM Articulos a WHERE a.IdArticulo=m.IdArticulo AND"
                       " (m.IgnoraTipo='S' OR a.IdTipoArticulo=m.IdTipoArticulo)),''),"
                       " IFNULL(t.Descripcion,''), IFNULL(m.Presentacion,''), IFNULL(pr.Nombre,''), m.CantidadReq,"
                       " IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.IdOrdenMaterial=m.IdTabla AND"
                       " substr(g.Tipo,1,2)='S1'),0)"
                       " FROM OrdenMateriales m LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=m.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=m.IdProveedor"
                       " WHERE m.IdOrdenProduccion=? AND m.Clase=? ORDER BY m.IdTabla"),
        {o.id, QString::fromLatin1(clase)});
    // The fourth column is titled Tipo or Presentacion by class so the window can bind it by name.
    // The description takes MIN over the matching articles, matching the grade unless IgnoraTipo
    // is 'S'.
    Answer out({QStringLiteral("IdTabla"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                mp ? QStringLiteral("Tipo") : QStringLiteral("Presentacion"), QStringLiteral("Proveedor"),
                QStringLiteral("CantidadReq"), QStringLiteral("CantidadDes")});
    // Copies the query rows in order and rounds the covered KU with redondo4.
    for (int i = 0; i < r.rowCount(); ++i)
        out.appendRow({r.value(i, 0), r.value(i, 1), r.value(i, 2), mp ? r.value(i, 3) : r.value(i, 4), r.value(i, 5),
                       r.value(i, 6), Value(redondo4(r.value(i, 7).toDouble()))});
    return out;
}

Answer lineasMP(Contexto& c) { return lineasOrden(c, "MP"); }
Answer lineasME(Contexto& c) { return lineasOrden(c, "ME"); }

// Filters on the order as well as the line, so a line id of another order yields no rows. Rows of
// every state are listed, but only normal (S1) ones. Options 12 and 14 both route here.
Answer asignacionesLinea(Contexto& c)
{
    const Orden o = ordenDe(c);
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    // `Lote` is Null for a lot without a number: the window shows its own placeholder for it.
    return c.bd.consultar(
        QStringLiteral("SELECT g.IdTabla, m.IdArticulo, IFNULL(a.Descripcion,'') AS Articulo, p.Descripcion AS Presentacion,"
                       " l.Numero_Lote AS Lote, g.Cantidad, g.CantidadKU, g.IdBodega, g.Dua, g.LineaDua"
                       " FROM Entregas g JOIN OrdenMateriales m ON m.IdTabla=g.IdOrdenMaterial"
                       " JOIN Presentaciones p ON p.IdPresentacion=g.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Lotes l ON l.IdLote=g.IdLote"
                       " WHERE g.IdOrdenProduccion=? AND g.IdOrdenMaterial=? AND substr(g.Tipo,1,2)='S1' ORDER BY g.IdTabla"),
        {o.id, linea});
}

// ---- Stock a line may be served from

struct Linea {
    qint64 id = 0;
    qint64 orden = 0;
    QString clase;
    QString articulo;
    Value tipo;      // Null = any grade
    Value proveedor; // Null = any supplier
    // Read with 0 when the line has no reference presentation.
    qint64 presentacionRef = 0;
    // CantidadReq, which the coverage checks compare with sums of CantidadKU, so it is taken as a
    // KU figure.
    double requerida = 0;
};

// Turns the line's Ignora flags into Null filters. The grade becomes Null when IgnoraTipo is 'S',
// and the supplier becomes Null when it is empty or IgnoraProveedor is 'S'. Null then means "any"
// in kSirveLinea. An unknown id is rejected.
Linea leerLinea(Contexto& c, qint64 id)
{
    const Answer r = c.bd.consultar(QStringLiteral("SELECT IdOrdenProduccion, Clase, IdArticulo, IdTipoArticulo, IgnoraTipo,"
                                                   " IdProveedor, IgnoraProveedor, IFNULL(IdPresentacionRef,0), CantidadReq"
                                                   " FROM OrdenMateriales WHERE IdTabla=?"),
                                    {id});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La linea %1 no existe").arg(id));
    Linea l;
    l.id = id;
    l.orden = r.value(0, 0).toInt();
    l.clase = r.value(0, 1).str();
    l.articulo = r.value(0, 2).str();
    // With IgnoraTipo 'S' the stored grade is dropped even when present.
    l.tipo = r.value(0, 4).str() == QLatin1String("S") ? Value() : Value(r.value(0, 3));
    const QString prov = r.value(0, 5).str();
    // An empty supplier and an ignored supplier both become Null.
    l.proveedor = (prov.isEmpty() || r.value(0, 6).str() == QLatin1String("S")) ? Value() : Value(prov);
    l.presentacionRef = r.value(0, 7).toInt();
    l.requerida = r.value(0, 8).toDouble();
    return l;
}

// Presentations that serve a line: MP the line's article (grade and supplier as the formula asks);
// ME the same packing article as the line's packing presentation.
const char* kSirveLinea = "p.IdArticulo=?1 AND (?2 IS NULL OR p.IdTipoArticulo=?2) AND (?3 IS NULL OR p.IdProveedor=?3)";

// Correlated subquery on the outer alias e. It holds the KU of pending rows of any order and any
// line for the same presentation, lot and warehouse. Subtracting it from e.CantidadKU gives what
// is still free. It only works inside a query that names Existencias as e.
const char* kPendiente = "IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.Estado='P' AND"
                         " g.IdPresentacion=e.IdPresentacion AND g.IdLote=e.IdLote AND g.IdBodega=e.IdBodega),0)";

// For ME, grade and supplier are passed as Null, so every presentation of the line's article
// qualifies.
Answer existenciasLinea(Contexto& c, const char* clase)
{
    const Linea l = leerLinea(c, c.entero(QStringLiteral("IdTabla")));
    const bool mp = QLatin1String(clase) == QLatin1String("MP");
    // Uses numbered parameters so kSirveLinea's ?1 to ?3 line up. The warehouse must be active and
    // carry ProMP or ProME, and only rows whose free KU exceeds kCero appear. The expiry filter
    // applies only when ?6 is 1 (MP): lots expiring before today are dropped and lots without
    // expiry are kept. Earliest expiry comes first and lots without expiry come last.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT e.IdPresentacion, e.IdLote, IFNULL(pr.Nombre,'') AS Proveedor, p.Descripcion,"
                       " l.Numero_Lote, l.Fecha_Produccion, l.Fecha_Vencimiento, e.CantidadKU-%1 AS Disponible,"
                       " e.IdBodega, p.Factor, IFNULL(e.Dua,''), IFNULL(e.LineaDua,0), IFNULL(e.IdDua,0), IFNULL(p.ItemCode,'')"
                       " FROM Existencias e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                       " JOIN Bodegas b ON b.IdBodega=e.IdBodega AND b.Estado='A'"
                       " JOIN BodegasParametro bp ON bp.IdBodega=e.IdBodega AND bp.TipoParametro=?4"
                       " LEFT JOIN Lotes l ON l.IdLote=e.IdLote LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                       " WHERE %2 AND e.CantidadKU-%1>?5 AND (?6=0 OR l.Fecha_Vencimiento IS NULL OR"
                       " date(l.Fecha_Vencimiento)>=date(?7))"
                       " ORDER BY l.Fecha_Vencimiento IS NULL, l.Fecha_Vencimiento, e.IdBodega, e.IdPresentacion, e.IdLote")
            .arg(QString::fromLatin1(kPendiente), QString::fromLatin1(kSirveLinea)),
        {l.articulo, mp ? l.tipo : Value(), mp ? l.proveedor : Value(),
         mp ? QStringLiteral("ProMP") : QStringLiteral("ProME"), kCero, mp ? 1 : 0, c.hoyIso()});
    // Existencia is shown in presentations and ExistenciaKU in KU, both from the same free figure.
    Answer out({QStringLiteral("IdPresentacion"), QStringLiteral("IdLote"), QStringLiteral("Proveedor"),
                QStringLiteral("Descripcion"), QStringLiteral("Numero_Lote"), QStringLiteral("Fecha_Produccion"),
                QStringLiteral("Fecha_Vencimiento"), QStringLiteral("Existencia"), QStringLiteral("ExistenciaKU"),
                QStringLiteral("IdBodega"), QStringLiteral("Factor"), QStringLiteral("Dua"), QStringLiteral("LineaDua"),
                QStringLiteral("IdDua"), QStringLiteral("ItemCode")});
    // Walks the stock rows, turning each free KU figure into presentations by its factor.
    for (int i = 0; i < r.rowCount(); ++i) {
        const double ku = r.value(i, 7).toDouble();
        const double factor = r.value(i, 9).toDouble();
        // Presentations are free KU divided by factor, e.g. 50 KU with factor 25 gives 2. A factor
        // of zero or less shows 0 rather than dividing.
        out.appendRow({r.value(i, 0), r.value(i, 1), r.value(i, 2), r.value(i, 3), r.value(i, 4), r.value(i, 5),
                       r.value(i, 6), Value(factor > 0 ? redondo4(ku / factor) : 0.0), Value(redondo4(ku)),
                       r.value(i, 8), r.value(i, 9), r.value(i, 10), r.value(i, 11), r.value(i, 12), r.value(i, 13)});
    }
    return out;
}

Answer existenciasMP(Contexto& c) { return existenciasLinea(c, "MP"); }
Answer existenciasME(Contexto& c) { return existenciasLinea(c, "ME"); }

// ---- Assignment of stock to a line (Set 09 raw material, Set 10 packing)

// Authorised KU of a line for additional material: its lines in requests A or E. A database without
// additional requests authorises nothing.
double autorizadoAdicional(Contexto& c, qint64 linea)
{
    // Checks sqlite_master first, so the sum never runs against a missing table.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='SolicitudesAdicionalesLineas'")))
        return 0;
    // Counting requests in E as well as in A keeps the target in step with kuDeLinea. That sum
    // still includes the SA rows already delivered after a generation marks their requests E.
    return c.bd
        .escalar(QStringLiteral("SELECT IFNULL(SUM(d.CantidadKU),0) FROM SolicitudesAdicionalesLineas d"
                                " JOIN SolicitudesAdicionales s ON s.IdSolicitudAdicional=d.IdSolicitudAdicional"
                                " WHERE d.IdOrdenMaterial=? AND s.Estado IN ('A','E')"),
                 {linea})
        .toDouble();
}

// Coverage of a line's target (normal: its requirement; additional: the authorised KU). `cantidad`
// presentations of `factor` KU may join `yaAsignado` KU only while all but the last of them still leave the
// line below its target: the last sack may overshoot, a further one may not. A line already covered says so;
// one that is not is told what it needs and what it has.
void exigirCobertura(double yaAsignado, double cantidad, double factor, double objetivo)
{
    // A line whose current pending plus delivered KU already reaches the target refuses any
    // further presentation, whatever its size.
    if (yaAsignado >= objetivo - kCero)
        throw Rechazo(QStringLiteral("La linea ya tiene asignada la cantidad requerida"));
    // Worked case: target 100, factor 25, 30 already assigned. Three presentations check
    // 30+2×25=80 < 100 and pass, ending at 105. Four check 30+3×25=105 and are refused. A fraction
    // such as 0.5 counts zero presentations before the last.
    if (yaAsignado + std::max(cantidad - 1.0, 0.0) * factor >= objetivo - kCero) {
        // Trims the four-decimal figure, e.g. "100.5000" becomes "100.5" and "100.0000" becomes
        // "100". A "-0" left by trimming prints as "0".
        const auto cifra = [](double x) {
            QString t = QString::number(redondo4(x), 'f', 4);
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
            return t == QLatin1String("-0") ? QStringLiteral("0") : t;
        };
        throw Rechazo(QStringLiteral("La cantidad excede lo que requiere la linea: requerido %1, asignado %2")
                          .arg(cifra(objetivo), cifra(yaAsignado)));
    }
}

// Validation runs in order before anything is written: mode and state, line, presentation,
// warehouse, lot, quantity, free stock, then coverage. The first failure throws and nothing is
// inserted.
Answer asignar(Contexto& c, const char* clase)
{
    const QString tipo = c.texto(QStringLiteral("Tipo")).trimmed().toUpper();
    const QString kind = QString::fromLatin1(clase);
    // Tipo must be S1 or SA followed by the handler's class, e.g. " s1mp" becomes "S1MP" and is
    // accepted only by asignarMP.
    if (tipo != QLatin1String("S1") + kind && tipo != QLatin1String("SA") + kind)
        throw Rechazo(QStringLiteral("El tipo de movimiento '%1' no es valido").arg(tipo));
    const bool adicional = tipo.startsWith(QLatin1String("SA"));
    const Orden o = ordenDe(c);
    if (adicional)
        exigirEstado(o, QStringLiteral("I"), QStringLiteral("Solo se entrega material adicional a ordenes en proceso"));
    else
        exigirEstado(o, QStringLiteral("C"), QStringLiteral("Solo se entrega material a ordenes confirmadas"));
    // The line must belong to this order and this class, so a window cannot hang a row on another
    // order's line.
    const qint64 idLinea = c.entero(QStringLiteral("IdTabla"));
    const Answer existeLinea =
        c.bd.consultar(QStringLiteral("SELECT 1 FROM OrdenMateriales WHERE IdTabla=? AND IdOrdenProduccion=? AND Clase=?"),
                       {idLinea, o.id, kind});
    if (existeLinea.isEmpty())
        throw Rechazo(QStringLiteral("La linea %1 no pertenece a la orden %2").arg(idLinea).arg(o.id));
    const Linea l = leerLinea(c, idLinea);

    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    // Renaming ?1 to ?4 frees ?1 for the presentation id while kSirveLinea keeps ?2 and ?3. The
    // line's grade is passed for both classes and its supplier only for MP.
    const Answer p = c.bd.consultar(
        QStringLiteral("SELECT p.Factor, p.Costo FROM Presentaciones p WHERE p.IdPresentacion=?1 AND %1")
            .arg(QString::fromLatin1(kSirveLinea).replace(QLatin1String("?1"), QLatin1String("?4"))),
        {presentacion, l.tipo, kind == QLatin1String("MP") ? l.proveedor : Value(), l.articulo});
    if (p.isEmpty())
        throw Rechazo(QStringLiteral("La presentacion %1 no corresponde al articulo de la linea").arg(presentacion));
    const double factor = p.value(0, 0).toDouble();

    // The warehouse must be active and enabled for the class, the same rule the stock list
    // applies.
    const QString bodega = c.texto(QStringLiteral("IdBodega")).trimmed();
    const QString parametro = kind == QLatin1String("MP") ? QStringLiteral("ProMP") : QStringLiteral("ProME");
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Bodegas b JOIN BodegasParametro bp ON bp.IdBodega=b.IdBodega"
                                    " WHERE b.IdBodega=? AND b.Estado='A' AND bp.TipoParametro=?"),
                     {bodega, parametro}))
        throw Rechazo(QStringLiteral("La bodega %1 no esta habilitada para %2").arg(bodega, nombreClase(kind)));

    const qint64 lote = c.entero(QStringLiteral("IdLote"));
    const Answer lt = c.bd.consultar(QStringLiteral("SELECT IFNULL(Numero_Lote,''), Fecha_Vencimiento FROM Lotes WHERE IdLote=?"),
                                     {lote});
    if (lt.isEmpty())
        throw Rechazo(QStringLiteral("El lote %1 no existe").arg(lote));
    // Messages name the lot by number, or by its id when it has no number.
    const QString numeroLote = lt.value(0, 0).str().isEmpty() ? QString::number(lote) : lt.value(0, 0).str();
    // Packing lots are offered whatever their expiry, so only raw material is held to it.
    if (kind == QLatin1String("MP") && !lt.value(0, 1).isNull() && lt.value(0, 1).toDateTime().date() < c.ahora().date())
        throw Rechazo(QStringLiteral("El lote %1 esta vencido").arg(numeroLote));

    // Presentations may be fractional, but must be finite and above kCero.
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    if (!std::isfinite(cantidad) || cantidad <= kCero)
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    // KU of the assignment, e.g. 3 presentations of factor 25 give 75 KU.
    const double ku = redondo4(cantidad * factor);

    // Free KU of the exact stock row plus its DUA columns, which the new row copies.
    const Answer x = c.bd.consultar(
        QStringLiteral("SELECT e.CantidadKU-%1, IFNULL(e.IdDua,0), IFNULL(e.Dua,''), IFNULL(e.LineaDua,0) FROM Existencias e"
                       " WHERE e.IdPresentacion=? AND e.IdLote=? AND e.IdBodega=?")
            .arg(QString::fromLatin1(kPendiente)),
        {presentacion, lote, bodega});
    // A missing stock row counts as nothing free.
    const double disponible = x.isEmpty() ? 0 : x.value(0, 0).toDouble();
    if (ku > disponible + kCero)
        throw Rechazo(QStringLiteral("Existencia insuficiente: disponible %1").arg(texto4(qMax(0.0, disponible))));

    // Normal rows are measured against the line's requirement and additional rows against the
    // authorised KU. Pending and delivered rows of the same mode count as already assigned.
    const double objetivo = adicional ? autorizadoAdicional(c, l.id) : l.requerida;
    exigirCobertura(kuDeLinea(c, l.id, adicional ? "SA" : "S1", "PE"), cantidad, factor, objetivo);

    // LoteSAP and ItemCode are stored only when parameter SAP is 'S' after trimming. Otherwise
    // they are Null.
    const QString sap = c.bd.escalar(QStringLiteral("SELECT IFNULL(Valor,'') FROM Parametros WHERE Parametro='SAP'")).str();
    const bool conSap = sap.trimmed() == QLatin1String("S");
    // The row is inserted pending with cost 0. Generation fills in CostoKU and the delivery date.
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote,"
                                 " IdBodega, Cantidad, CantidadKU, IdDua, Dua, LineaDua, LoteSAP, ItemCode, Estado, CostoKU,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,ROUND(?,4),?,?,?,?,?,?,'P',0,?,?)"),
                  {o.id, l.id, tipo, presentacion, lote, bodega, cantidad, ku, x.value(0, 1), x.value(0, 2), x.value(0, 3),
                   conSap ? c.opcional(QStringLiteral("LoteSAP")) : Value(),
                   conSap ? c.opcional(QStringLiteral("ItemCode")) : Value(), usuario(c), c.ahoraIso()});
    return db::respuestaError();
}

Answer asignarMP(Contexto& c) { return asignar(c, "MP"); }
Answer asignarME(Contexto& c) { return asignar(c, "ME"); }

// A pending row of the mode that @Tipo names: '' normal (S1 rows), 'AD' additional (SA rows).
Answer leerAsignacion(Contexto& c)
{
    // Tipo "AD" selects additional (SA) rows and anything else normal (S1). A row of the other
    // mode is reported as nonexistent.
    const QString modo = c.textoOpcional(QStringLiteral("Tipo")).trimmed().toUpper();
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    const Answer r = c.bd.consultar(QStringLiteral("SELECT g.Estado, g.IdOrdenMaterial, g.IdPresentacion, g.IdLote, g.IdBodega,"
                                                   " g.CantidadKU, p.Factor, substr(g.Tipo,1,2), g.IdOrdenProduccion FROM Entregas g"
                                                   " JOIN Presentaciones p ON p.IdPresentacion=g.IdPresentacion WHERE g.IdTabla=?"),
                                    {id});
    const bool adicional = modo == QLatin1String("AD");
    // A row of the wrong mode fails with the same "does not exist" message as a missing id.
    if (r.isEmpty() || r.value(0, 7).str() != (adicional ? QLatin1String("SA") : QLatin1String("S1")))
        throw Rechazo(QStringLiteral("La linea %1 no existe").arg(id));
    // Delivered rows are never changed or deleted.
    if (r.value(0, 0).str() != QLatin1String("P"))
        throw Rechazo(QStringLiteral("La entrega ya fue generada, no se puede modificar"));
    // The order may have moved on since the window listed the row: pending rows change only in the state that
    // assigns them.
    const Orden o = leerOrden(c, r.value(0, 8).toInt());
    if (adicional)
        exigirEstado(o, QStringLiteral("I"), QStringLiteral("Solo se entrega material adicional a ordenes en proceso"));
    else
        exigirEstado(o, QStringLiteral("C"), QStringLiteral("Solo se entrega material a ordenes confirmadas"));
    // Returns the row so callers reuse its columns: line (1), stock keys (2 to 4), KU (5), factor
    // (6) and mode (7).
    return r;
}

Answer cambiarCantidad(Contexto& c)
{
    const Answer g = leerAsignacion(c);
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    // The new quantity comes in nCantidad, in presentations of the row's own presentation.
    const double cantidad = c.decimal(QStringLiteral("nCantidad"));
    if (!std::isfinite(cantidad) || cantidad <= kCero)
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor a cero"));
    const double factor = g.value(0, 6).toDouble();
    const double ku = redondo4(cantidad * factor);
    const double propio = g.value(0, 5).toDouble();
    // The pending sum includes this row, so its own KU is added back. For example, 100 in stock
    // with 60 pending, 40 of it this row's, leaves 80 for the new quantity.
    const double disponible =
        c.bd.escalar(QStringLiteral("SELECT e.CantidadKU-%1 FROM Existencias e WHERE e.IdPresentacion=? AND e.IdLote=?"
                                    " AND e.IdBodega=?")
                         .arg(QString::fromLatin1(kPendiente)),
                     {g.value(0, 2), g.value(0, 3), g.value(0, 4)})
            .toDouble() +
        propio;
    if (ku > disponible + kCero)
        throw Rechazo(QStringLiteral("Existencia insuficiente: disponible %1").arg(texto4(qMax(0.0, disponible))));
    const qint64 linea = g.value(0, 1).toInt();
    const bool adicional = g.value(0, 7).str() == QLatin1String("SA");
    const Linea l = leerLinea(c, linea);
    const double objetivo = adicional ? autorizadoAdicional(c, linea) : l.requerida;
    // Subtracting the row's own KU measures the line as if this row were replaced by the new
    // quantity.
    exigirCobertura(kuDeLinea(c, linea, adicional ? "SA" : "S1", "PE") - propio, cantidad, factor, objetivo);
    // Only quantity and KU change. The stock keys and the mode stay those the row was assigned
    // with.
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE Entregas SET Cantidad=ROUND(?,4), CantidadKU=? WHERE IdTabla=?"), {cantidad, ku, id});
    return db::respuestaError();
}

Answer eliminarAsignacion(Contexto& c)
{
    // All validations come before the delete. Removing a pending row frees its stock, since
    // availability is derived from pending rows.
    leerAsignacion(c);
    c.bd.ejecutar(QStringLiteral("DELETE FROM Entregas WHERE IdTabla=?"), {c.entero(QStringLiteral("IdTabla"))});
    return db::respuestaError();
}

// ---- Checks and generation

Answer puedeEntregar(Contexto& c)
{
    // Only the last two characters of Tipo are used, as the class, e.g. "S1ME" checks for packing
    // lines.
    const QString tipo = c.texto(QStringLiteral("Tipo")).trimmed().toUpper();
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("C"), QStringLiteral("Solo se entrega material a ordenes confirmadas"));
    const QString clase = tipo.right(2);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM OrdenMateriales WHERE IdOrdenProduccion=? AND Clase=?"), {o.id, clase}))
        throw Rechazo(QStringLiteral("La orden %1 no tiene lineas de %2").arg(o.id).arg(nombreClase(clase)));
    return db::respuestaError();
}

// Whether the order has a pending row of the mode ("S1" or "SA"), in any line or class.
bool hayPendientes(Contexto& c, qint64 orden, const char* modo)
{
    return c.bd.existe(QStringLiteral("SELECT 1 FROM Entregas WHERE IdOrdenProduccion=? AND Estado='P' AND substr(Tipo,1,2)=?"),
                       {orden, QString::fromLatin1(modo)});
}

// Pre-check for the normal generation: the order must be confirmed and have pending S1 rows.
Answer puedeGenerar(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("C"), QStringLiteral("Solo se entrega material a ordenes confirmadas"));
    if (!hayPendientes(c, o.id, "S1"))
        throw Rechazo(QStringLiteral("No hay material asignado pendiente de entregar"));
    return db::respuestaError();
}

// Declared ahead because generarEntrega calls it before its definition.
void marcarEntregada(Contexto& c, const Orden& o);

// Moves every pending row of the mode out of its warehouse into the order, all or nothing.
void generar(Contexto& c, const Orden& o, const char* modo)
{
    // Rows are processed in IdTabla order, and each one is checked right before its own update. A
    // rejection on a later row comes after earlier rows have already been written in this call.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT g.IdTabla, g.IdOrdenMaterial, g.Tipo, g.IdPresentacion, g.IdLote, g.IdBodega, g.Cantidad,"
                       " g.CantidadKU, p.Factor, p.Costo, p.IdArticulo, IFNULL(l.Numero_Lote,''), l.Fecha_Vencimiento,"
                       " IFNULL((SELECT e.CantidadKU FROM Existencias e WHERE e.IdPresentacion=g.IdPresentacion AND"
                       " e.IdLote=g.IdLote AND e.IdBodega=g.IdBodega),0)"
                       " FROM Entregas g JOIN Presentaciones p ON p.IdPresentacion=g.IdPresentacion"
                       " LEFT JOIN Lotes l ON l.IdLote=g.IdLote"
                       " WHERE g.IdOrdenProduccion=? AND g.Estado='P' AND substr(g.Tipo,1,2)=? ORDER BY g.IdTabla"),
        {o.id, QString::fromLatin1(modo)});
    for (int i = 0; i < r.rowCount(); ++i) {
        // The lot label for messages: its number, or its id when it has none.
        const QString lote = r.value(i, 11).str().isEmpty() ? r.value(i, 4).str() : r.value(i, 11).str();
        const double ku = r.value(i, 7).toDouble();
        // Several rows may draw on one stock row: what the earlier ones took is already subtracted.
        const double existencia = c.bd
                                      .escalar(QStringLiteral("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=? AND"
                                                              " IdLote=? AND IdBodega=?"),
                                               {r.value(i, 3), r.value(i, 4), r.value(i, 5)})
                                      .toDouble();
        // Stock is checked again at generation, since it may have moved since the assignment.
        if (existencia < ku - kCero)
            throw Rechazo(QStringLiteral("Existencia insuficiente de %1 lote %2 en bodega %3")
                              .arg(r.value(i, 10).str(), lote, r.value(i, 5).str()));
        // Only rows whose Tipo ends in MP are held to the lot's expiry, as at assignment.
        if (r.value(i, 2).str().endsWith(QLatin1String("MP")) && !r.value(i, 12).isNull() &&
            r.value(i, 12).toDateTime().date() < c.ahora().date())
            throw Rechazo(QStringLiteral("El lote %1 esta vencido").arg(lote));
        const double factor = r.value(i, 8).toDouble();
        // Cost per KU is the presentation cost divided by its factor, e.g. 50 over 25 gives 2. A
        // factor of zero or less gives cost 0.
        const double costoKU = factor > 0 ? redondo4(r.value(i, 9).toDouble() / factor) : 0;
        // Subtracts this row's KU from the exact stock row, so the next row drawing on it reads
        // the reduced figure.
        c.bd.ejecutar(QStringLiteral("UPDATE Existencias SET CantidadKU=ROUND(CantidadKU-?,4) WHERE IdPresentacion=? AND"
                                     " IdLote=? AND IdBodega=?"),
                      {ku, r.value(i, 3), r.value(i, 4), r.value(i, 5)});
        // The movement keeps the full Tipo, the quantity in presentations and the KU, and links
        // back to the Entregas row through IdEntrega.
        c.bd.ejecutar(QStringLiteral("INSERT INTO Movimientos (Tipo, IdOrdenProduccion, IdOrdenMaterial, IdEntrega, IdPresentacion,"
                                     " IdLote, IdBodega, Cantidad, CantidadKU, CostoKU, IdUsuario, Fecha)"
                                     " VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                      {r.value(i, 2), o.id, r.value(i, 1), r.value(i, 0), r.value(i, 3), r.value(i, 4), r.value(i, 5),
                       r.value(i, 6), ku, costoKU, usuario(c), c.ahoraIso()});
        // Marking the row delivered takes it out of the pending reserve, stamped with the cost and
        // date it left at.
        c.bd.ejecutar(QStringLiteral("UPDATE Entregas SET Estado='E', CostoKU=?, FechaEntrega=? WHERE IdTabla=?"),
                      {costoKU, c.ahoraIso(), r.value(i, 0)});
    }
}

// Same checks as puedeGenerar, repeated, because generation may be called without that check.
Answer generarEntrega(Contexto& c)
{
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("C"), QStringLiteral("Solo se entrega material a ordenes confirmadas"));
    // Without pending S1 rows the call is refused before anything is read for generation.
    if (!hayPendientes(c, o.id, "S1"))
        throw Rechazo(QStringLiteral("No hay material asignado pendiente de entregar"));
    generar(c, o, "S1");
    // The window's later state step may be lost; the generation itself moves a fully served order on.
    marcarEntregada(c, o);
    return db::respuestaError();
}

// Additional delivery: the pending SA rows of an order in process; then the authorised requests whose lines
// the additional deliveries now cover, oldest first, become delivered.
Answer generarEntregaAdicional(Contexto& c)
{
    // Additional generation needs the order in process (I) and at least one pending SA row.
    const Orden o = ordenDe(c);
    exigirEstado(o, QStringLiteral("I"), QStringLiteral("Solo se entrega material adicional a ordenes en proceso"));
    if (!hayPendientes(c, o.id, "SA"))
        throw Rechazo(QStringLiteral("No hay material adicional asignado pendiente de entregar"));
    generar(c, o, "SA");
    const Answer sols = c.bd.consultar(QStringLiteral("SELECT IdSolicitudAdicional FROM SolicitudesAdicionales"
                                                      " WHERE IdOrdenProduccion=? AND Estado='A' ORDER BY IdSolicitudAdicional"),
                                       {o.id});
    // A request is covered when none of its lines needs more than the delivered SA KU plus kCero,
    // counting KU authorised by E requests and by A requests up to this one. For example, a line
    // with 40 authorised by request 1, 30 by request 2 and 50 delivered marks request 1 delivered,
    // then stops at request 2, which needs 70. A request without lines passes.
    for (int i = 0; i < sols.rowCount(); ++i) {
        const bool falta = c.bd.existe(
            QStringLiteral("SELECT 1 FROM SolicitudesAdicionalesLineas d WHERE d.IdSolicitudAdicional=? AND"
                           " (SELECT SUM(x.CantidadKU) FROM SolicitudesAdicionalesLineas x JOIN SolicitudesAdicionales s"
                           " ON s.IdSolicitudAdicional=x.IdSolicitudAdicional WHERE x.IdOrdenMaterial=d.IdOrdenMaterial AND"
                           " (s.Estado='E' OR (s.Estado='A' AND s.IdSolicitudAdicional<=d.IdSolicitudAdicional)))"
                           " > IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.IdOrdenMaterial=d.IdOrdenMaterial"
                           " AND g.Estado='E' AND substr(g.Tipo,1,2)='SA'),0)+?"),
            {sols.value(i, 0), kCero});
        // Stopping at the first uncovered request keeps requests becoming delivered in id order.
        if (falta)
            break;
        c.bd.ejecutar(QStringLiteral("UPDATE SolicitudesAdicionales SET Estado='E' WHERE IdSolicitudAdicional=?"),
                      {sols.value(i, 0)});
    }
    return db::respuestaError();
}

// C -> E once every line has its requirement delivered by the normal delivery. Idempotent.
void marcarEntregada(Contexto& c, const Orden& o)
{
    // Acts only on a confirmed order, so calling it again after the move, or on another state,
    // changes nothing.
    if (o.estado != QLatin1String("C"))
        return;
    // A line is short while its requirement exceeds its delivered S1 KU by more than kCero.
    // Pending rows do not count, and neither does additional material.
    const bool falta = c.bd.existe(
        QStringLiteral("SELECT 1 FROM OrdenMateriales m WHERE m.IdOrdenProduccion=? AND m.CantidadReq>"
                       " IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.IdOrdenMaterial=m.IdTabla AND g.Estado='E'"
                       " AND substr(g.Tipo,1,2)='S1'),0)+?"),
        {o.id, kCero});
    const bool hayLineas = c.bd.existe(QStringLiteral("SELECT 1 FROM OrdenMateriales WHERE IdOrdenProduccion=?"), {o.id});
    // An order with no lines stays in C.
    if (hayLineas && !falta)
        c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='E', IdUsuarioModifica=?, FechaModifica=?"
                                     " WHERE IDORDENPRODUCCION=?"),
                      {usuario(c), c.ahoraIso(), o.id});
}

Answer cerrarEntrega(Contexto& c)
{
    // Reads the order fresh, so the state check uses its current state.
    marcarEntregada(c, ordenDe(c));
    return db::respuestaError();
}

// Remnant check: another remnant warehouse has stock of the presentation available.
Answer haySaldos(Contexto& c)
{
    // Warns, without blocking, when another warehouse for remnants holds free stock of the
    // presentation.
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const QString bodega = c.textoOpcional(QStringLiteral("IdBodega")).trimmed();
    // When the given warehouse is itself one for remnants, no warning is given.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM Bodegas WHERE IdBodega=? AND Saldos='S'"), {bodega}))
        return db::respuestaError();
    // Free stock is computed as elsewhere, net of pending rows. Only active remnant warehouses
    // other than the given one count, and the first one by id is named.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT e.IdBodega FROM Existencias e JOIN Bodegas b ON b.IdBodega=e.IdBodega AND b.Estado='A'"
                       " AND b.Saldos='S' WHERE e.IdPresentacion=? AND e.IdBodega<>? AND e.CantidadKU-%1>? ORDER BY e.IdBodega")
            .arg(QString::fromLatin1(kPendiente)),
        {presentacion, bodega, kCero});
    if (r.isEmpty())
        return db::respuestaError();
    // The warning comes back as a message in the answer instead of a thrown rejection.
    return db::respuestaError(QStringLiteral("Hay existencia en bodega de saldos %1").arg(r.value(0, 0).str()));
}

} // namespace

// Maps each procedure name and option code to its handler. Get options 12 and 14 share one
// handler, and the remnant check is registered with an empty option.
void procedimientosEntregas(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const QString get = s("zubGetOrdenProduccion"), set = s("zubSetOrdenProduccion");
    r.agregar(get, s("09"), ordenesPorEstado);
    r.agregar(get, s("10"), lineasMP);
    r.agregar(get, s("13"), lineasME);
    r.agregar(get, s("12"), asignacionesLinea);
    r.agregar(get, s("14"), asignacionesLinea);
    r.agregar(get, s("31"), existenciasMP);
    r.agregar(get, s("15"), existenciasME);
    r.agregar(set, s("09"), asignarMP);
    r.agregar(set, s("10"), asignarME);
    r.agregar(set, s("13"), cambiarCantidad);
    r.agregar(set, s("14"), eliminarAsignacion);
    r.agregar(set, s("15"), puedeEntregar);
    r.agregar(set, s("11"), puedeGenerar);
    r.agregar(set, s("16"), cerrarEntrega);
    r.agregar(s("zubSetProduccionGeneraEntrega"), s("01"), generarEntrega);
    r.agregar(s("zubSetProduccionGeneraEntrega"), s("02"), generarEntregaAdicional);
    r.agregar(s("zubGetProduccionSaldos"), QString(), haySaldos);
}

} // namespace standin
