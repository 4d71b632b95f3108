#include "server/Subsistemas.h"
#include "server/Limites.h"
#include "db/DbError.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>

// Supply of a master plan's orders and the shop-floor monitor: how far each order's material is covered,
// the automatic assignment of stock from chosen warehouses, the warehouses a user may supply from, the
// orders an area has waiting for a responsible operator and the assignment of one by the operator's PIN.
namespace standin {

namespace {

using db::Answer;
using db::Value;

constexpr double kCero = 0.00005; // "more than 0" for stored quantities

// Pending assignments already reserving a stock row `e`.
const char* kPendiente = "IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.Estado='P' AND"
                         " g.IdPresentacion=e.IdPresentacion AND g.IdLote=e.IdLote AND g.IdBodega=e.IdBodega),0)";

// Running share of one material class of an order: the mean over its lines of min(1, covered / required);
// 1 when it has no line of that class.
struct Cobertura {
    double suma = 0;
    int lineas = 0;
    void agregar(double req, double cubierto)
    {
        // Nothing required is nothing missing.
        suma += req <= kCero ? 1.0 : std::min(1.0, cubierto / req);
        ++lineas;
    }
    double valor() const { return lineas ? suma / lineas : 1; }
};

// zubGetProduccionMasterPlan 08: the plan's orders that are not cancelled, by number, with the share of
// their raw and packing material covered by its normal delivery, assigned or delivered (not rounded:
// exactly 1 means every line is covered).
Answer estadoSurtido(Contexto& c)
{
    const qint64 plan = c.entero(QStringLiteral("IdMasterPlan"));
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT o.IDORDENPRODUCCION, IFNULL(f.IdArticulo,''), IFNULL(a.Descripcion, f.Formula),"
                       " CASE o.TIPO WHEN 1 THEN 'Envasado' WHEN 2 THEN 'Fabricacion' WHEN 3 THEN 'Fraccionamiento'"
                       " ELSE 'Sin tipo' END, o.Estado"
                       " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                       " JOIN Formulas f ON f.IdFormula=v.IdFormula"
                       " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                       " WHERE o.IdMasterPlan=? AND o.Estado<>'A' ORDER BY o.IDORDENPRODUCCION"),
        {plan});
    // Every line of those orders in one statement, each class's lines in id order as the mean adds them.
    const Answer lineas = c.bd.consultar(
        QStringLiteral("SELECT m.IdOrdenProduccion, m.Clase, m.CantidadReq, IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g"
                       " WHERE g.IdOrdenMaterial=m.IdTabla AND g.Tipo='S1'||m.Clase),0)"
                       " FROM OrdenMateriales m JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=m.IdOrdenProduccion"
                       " WHERE o.IdMasterPlan=? AND o.Estado<>'A' ORDER BY m.IdOrdenProduccion, m.IdTabla"),
        {plan});
    QHash<qint64, std::pair<Cobertura, Cobertura>> porOrden; // MP, ME
    for (int i = 0; i < lineas.rowCount(); ++i) {
        auto& o = porOrden[lineas.value(i, 0).toInt()];
        (lineas.value(i, 1).toText() == QLatin1String("MP") ? o.first : o.second)
            .agregar(lineas.value(i, 2).toDouble(), lineas.value(i, 3).toDouble());
    }
    Answer out({QStringLiteral("IdOrdenProduccion"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                QStringLiteral("Tipo"), QStringLiteral("MP"), QStringLiteral("ME"), QStringLiteral("Estado")});
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto o = porOrden.value(r.value(i, 0).toInt());
        out.appendRow({r.value(i, 0), r.value(i, 1), r.value(i, 2), r.value(i, 3), Value(o.first.valor()),
                       Value(o.second.valor()), r.value(i, 4)});
    }
    return out;
}

// Active warehouses that serve production with raw (ProMP) or packing (ProME) material and that the user
// may supply from: every one for an administrator, else those assigned to the user.
const char* kBodegasSurtido =
    "SELECT b.IdBodega, b.Nombre FROM Bodegas b WHERE b.Estado='A' AND EXISTS (SELECT 1 FROM BodegasParametro bp"
    " WHERE bp.IdBodega=b.IdBodega AND bp.TipoParametro IN ('ProMP','ProME')) AND"
    " (EXISTS (SELECT 1 FROM Usuarios u WHERE u.IdUsuario=?1 AND u.Admin<>0) OR"
    " EXISTS (SELECT 1 FROM BodegasUsuario p WHERE p.IdUsuario=?1 AND p.IdBodega=b.IdBodega)) ORDER BY b.IdBodega";

// zubGetBodegas 26.
Answer bodegasSurtido(Contexto& c)
{
    return c.bd.consultar(QString::fromLatin1(kBodegasSurtido), {c.textoOpcional(QStringLiteral("IdUsuario")).trimmed()});
}

// zubSetProduccionMasterPlan 07: assigns stock of the listed warehouses to the plan's confirmed orders.
// For each order (by number) and each of its lines (by id), the line's shortfall is covered with whole
// presentations from the stock rows that could serve it, taken in the order of the list, then by expiry
// (no expiry last), presentation and lot. A listed warehouse the user may not supply from, or that does
// not serve the line's class, is passed over; nothing is reported.
Answer autoSurtir(Contexto& c)
{
    const qint64 plan = c.entero(QStringLiteral("IdMasterPlan"));
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
    const Answer permitidas = c.bd.consultar(QString::fromLatin1(kBodegasSurtido), {usuario});
    QStringList lista;
    for (const QString& b : c.textoOpcional(QStringLiteral("Bodegas")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = b.trimmed();
        bool permitida = false;
        for (int i = 0; i < permitidas.rowCount() && !permitida; ++i)
            permitida = permitidas.value(i, 0).str().compare(id, Qt::CaseInsensitive) == 0;
        if (permitida && !lista.contains(id, Qt::CaseInsensitive))
            lista << id;
    }
    if (lista.isEmpty())
        return db::respuestaError();

    const Answer lineas = c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, m.IdOrdenProduccion, m.Clase, m.IdArticulo, m.IdTipoArticulo, m.IgnoraTipo,"
                       " m.IdProveedor, m.IgnoraProveedor, m.CantidadReq,"
                       " IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.IdOrdenMaterial=m.IdTabla AND"
                       " substr(g.Tipo,1,2)='S1'),0)"
                       " FROM OrdenMateriales m JOIN PRODUCCIONORDENENC o ON o.IDORDENPRODUCCION=m.IdOrdenProduccion"
                       " WHERE o.IdMasterPlan=? AND o.Estado='C' ORDER BY o.IDORDENPRODUCCION, m.IdTabla"),
        {plan});
    for (int i = 0; i < lineas.rowCount(); ++i) {
        double falta = lineas.value(i, 8).toDouble() - lineas.value(i, 9).toDouble();
        if (falta <= kCero)
            continue;
        const bool mp = lineas.value(i, 2).str() == QLatin1String("MP");
        // Raw material keeps to the formula's grade and supplier unless the line ignores them; packing is
        // any presentation of the same packing article.
        const Value tipo = mp && lineas.value(i, 5).str() != QLatin1String("S") ? lineas.value(i, 4) : Value();
        const QString prov = lineas.value(i, 6).str();
        const Value proveedor =
            mp && !prov.isEmpty() && lineas.value(i, 7).str() != QLatin1String("S") ? Value(prov) : Value();
        const Answer filas = c.bd.consultar(
            QStringLiteral("SELECT e.IdPresentacion, e.IdLote, e.IdBodega, p.Factor, e.CantidadKU-%1,"
                           " IFNULL(e.IdDua,0), IFNULL(e.Dua,''), IFNULL(e.LineaDua,0)"
                           " FROM Existencias e JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion"
                           " JOIN Bodegas b ON b.IdBodega=e.IdBodega AND b.Estado='A'"
                           " JOIN BodegasParametro bp ON bp.IdBodega=e.IdBodega AND bp.TipoParametro=?4"
                           " LEFT JOIN Lotes l ON l.IdLote=e.IdLote"
                           " WHERE p.IdArticulo=?1 AND (?2 IS NULL OR p.IdTipoArticulo=?2) AND (?3 IS NULL OR p.IdProveedor=?3)"
                           " AND p.Factor>0 AND e.CantidadKU-%1>?5 AND (?6=0 OR l.Fecha_Vencimiento IS NULL OR"
                           " date(l.Fecha_Vencimiento)>=date(?7))"
                           " ORDER BY l.Fecha_Vencimiento IS NULL, l.Fecha_Vencimiento, e.IdPresentacion, e.IdLote")
                .arg(QString::fromLatin1(kPendiente)),
            {lineas.value(i, 3), tipo, proveedor, mp ? QStringLiteral("ProMP") : QStringLiteral("ProME"), kCero, mp ? 1 : 0,
             c.hoyIso()});
        // Listed order first; within one warehouse the query's order (expiry, presentation, lot) holds.
        QVector<int> orden;
        for (const QString& b : lista)
            for (int f = 0; f < filas.rowCount(); ++f)
                if (filas.value(f, 2).str().compare(b, Qt::CaseInsensitive) == 0)
                    orden << f;
        for (int f : orden) {
            if (falta <= kCero)
                break;
            const double factor = filas.value(f, 3).toDouble();
            const double disponible = filas.value(f, 4).toDouble();
            const double n = std::min(std::floor((disponible + kCero) / factor), std::ceil((falta - kCero) / factor));
            if (n < 1)
                continue;
            const double ku = redondo4(n * factor);
            c.bd.ejecutar(QStringLiteral("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote,"
                                         " IdBodega, Cantidad, CantidadKU, IdDua, Dua, LineaDua, Estado, CostoKU, IdUsuarioCrea,"
                                         " FechaCrea) VALUES (?,?,?,?,?,?,?,?,?,?,?,'P',0,?,?)"),
                          {lineas.value(i, 1), lineas.value(i, 0), mp ? QStringLiteral("S1MP") : QStringLiteral("S1ME"),
                           filas.value(f, 0), filas.value(f, 1), filas.value(f, 2), n, ku, filas.value(f, 5),
                           filas.value(f, 6), filas.value(f, 7), usuario, c.ahoraIso()});
            falta -= n * factor;
        }
    }
    return db::respuestaError();
}

// Orders of an area waiting for a responsible operator: confirmed, delivered or in process, none R yet.
const char* kDisponibles = "o.Estado IN ('C','E','I') AND NOT EXISTS (SELECT 1 FROM OrdenOperarios x WHERE"
                           " x.IdOrdenProduccion=o.IDORDENPRODUCCION AND x.Participacion='R')";

// zubGetOrdenProduccion 35.
Answer ordenesMonitor(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT o.IDORDENPRODUCCION AS IdOrdenProduccion, o.FechaCrea, IFNULL(f.IdArticulo,'') AS IdArticulo,"
                       " IFNULL(a.Descripcion, f.Formula) AS Articulo"
                       " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                       " JOIN Formulas f ON f.IdFormula=v.IdFormula"
                       " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                       " WHERE o.IdArea=? AND %1 ORDER BY o.IDORDENPRODUCCION")
            .arg(QString::fromLatin1(kDisponibles)),
        {c.entero(QStringLiteral("IdArea"))});
}

// zubSetOrdenProduccion 32: the active operator with that PIN becomes the order's responsible operator
// (a member already on the order is promoted). Only an order the monitor still lists can be taken.
Answer asignarPorPin(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Value operario = c.bd.escalar(QStringLiteral("SELECT IdOperario FROM Operarios WHERE Pin=? AND Estado='A'"
                                                       " ORDER BY IdOperario"),
                                        {c.texto(QStringLiteral("Pin"))});
    if (operario.isNull())
        throw Rechazo(QStringLiteral("PIN no valido"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC o WHERE o.IDORDENPRODUCCION=? AND %1")
                         .arg(QString::fromLatin1(kDisponibles)),
                     {orden}))
        throw Rechazo(QStringLiteral("La orden %1 ya no esta disponible").arg(orden));
    c.bd.ejecutar(QStringLiteral("UPDATE OrdenOperarios SET Participacion='M' WHERE IdOrdenProduccion=? AND Participacion='R'"),
                  {orden});
    if (c.bd.ejecutar(QStringLiteral("UPDATE OrdenOperarios SET Participacion='R' WHERE IdOrdenProduccion=? AND IdOperario=?"),
                      {orden, operario}) == 0)
        c.bd.ejecutar(QStringLiteral("INSERT INTO OrdenOperarios (IdOrdenProduccion, IdOperario, Participacion) VALUES (?,?,'R')"),
                      {orden, operario});
    return db::respuestaError();
}

} // namespace

void procedimientosPlanSurtido(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    r.agregar(s("zubGetProduccionMasterPlan"), s("08"), estadoSurtido);
    r.agregar(s("zubSetProduccionMasterPlan"), s("07"), autoSurtir);
    r.agregar(s("zubGetBodegas"), s("26"), bodegasSurtido);
    r.agregar(s("zubGetOrdenProduccion"), s("35"), ordenesMonitor);
    r.agregar(s("zubSetOrdenProduccion"), s("32"), asignarPorPin);
}

} // namespace standin
