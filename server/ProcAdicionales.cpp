/*
 * Keeps requests for additional material of production orders in process, and serves the windows
 * that deliver what was authorised. esquemaAdicionales and semillaAdicionales create and fill the
 * two request tables, and procedimientosAdicionales binds the handlers to the codes of
 * zubGetProduccionAdicionales and zubSetProduccionAdicionales. A request is created saved (P) by
 * Set 01 and takes per-line KU through Set 03. Set 04 sends it (S), and Set 06 or 07 then
 * authorises (A) or denies (D) it. Only P requests may be edited or deleted, and only S requests
 * decided. The delivery group compares authorised KU (requests A or E) with the Entregas rows
 * whose Tipo begins with "SA".
 */
#include "server/Ordenes.h"
#include "server/Limites.h"
#include "server/Subsistemas.h"
#include <cmath>

namespace standin {

// IF NOT EXISTS lets the script run against a database that already holds the tables without
// touching their rows. The line key (request, material line) keeps at most one quantity per
// material line, and Set 03's upsert relies on that key.
void esquemaAdicionales(Bd& bd)
{
    // Requests for additional material of an order in process. Estado: P saved, S requested, A authorised,
    // D denied, E delivered. One line per order material line with its additional KU.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS SolicitudesAdicionales (
    IdSolicitudAdicional INTEGER PRIMARY KEY, IdOrdenProduccion INTEGER NOT NULL,
    Estado TEXT NOT NULL DEFAULT 'P' CHECK (Estado IN ('P','S','A','D','E')),
    Fecha DATETIME, IdUsuario TEXT, FechaModifica DATETIME, IdUsuarioModifica TEXT, Observaciones TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS SolicitudesAdicionalesLineas (
    IdSolicitudAdicional INTEGER NOT NULL, IdOrdenMaterial INTEGER NOT NULL, CantidadKU REAL NOT NULL,
    PRIMARY KEY (IdSolicitudAdicional, IdOrdenMaterial));
)sql"));
}

// Requests of the orders in process: 1005 has SA1 authorised (citric acid), SA2 requested (sugar) and SA5
// delivered (one bag of colorant, its SAMP row delivered); 1006 has SA3 saved (unit bags) and SA4 denied
// (sugar). The next number is 6.
void semillaAdicionales(Semilla& s)
{
    Bd& bd = s.bd;
    // Request lines point at order material lines by IdTabla, so each seed row is resolved from
    // its order and article. The OrdenMateriales rows of orders 1005 and 1006 must therefore be
    // seeded before this runs.
    const auto linea = [&](int orden, const char* articulo) {
        return bd.escalar(QStringLiteral("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=? AND IdArticulo=?"),
                          {orden, QString::fromLatin1(articulo)});
    };
    struct Sol {
        int id, orden;
        const char* estado;
        const char* articulo;
        double ku;
        int dia;
        const char* notas;
    };
    // dia is an offset in days handed to s.dia, which builds the creation time at 11:00 of that
    // day.
    const Sol sols[] = {
        {1, 1005, "A", "MP-002", 5, -8, "ACIDO PARA AJUSTE DE SABOR"},
        {2, 1005, "S", "MP-001", 10, -7, "AZUCAR POR DERRAME"},
        {3, 1006, "P", "ME-001", 20, -6, "BOLSAS DANADAS"},
        {4, 1006, "D", "MP-001", 5, -6, "AZUCAR ADICIONAL"},
        {5, 1005, "E", "MP-004", 1, -9, "COLORANTE ADICIONAL"},
    };
    for (const Sol& x : sols) {
        const QDateTime crea = s.dia(x.dia, QTime(11, 0));
        // Only a request past P shows a modification, one hour after its creation; a saved request
        // keeps FechaModifica equal to Fecha. The modifier is 'planif' for P and S and 'costos'
        // for A, D and E.
        const bool cambiada = QLatin1String(x.estado) != QLatin1String("P");
        bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesAdicionales (IdSolicitudAdicional, IdOrdenProduccion, Estado, Fecha,"
                                   " IdUsuario, FechaModifica, IdUsuarioModifica, Observaciones) VALUES (?,?,?,?,'planif',?,?,?)"),
                    {x.id, x.orden, x.estado, crea, cambiada ? crea.addSecs(3600) : crea,
                     QLatin1String(x.estado) == QLatin1String("P") || QLatin1String(x.estado) == QLatin1String("S") ? QStringLiteral("planif") : QStringLiteral("costos"), x.notas});
        bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesAdicionalesLineas (IdSolicitudAdicional, IdOrdenMaterial, CantidadKU)"
                                   " VALUES (?,?,?)"),
                    {x.id, linea(x.orden, x.articulo), x.ku});
    }
    // SA5's bag of colorant left the raw-material warehouse at its cost.
    const db::Answer origen = bd.consultar(QStringLiteral("SELECT e.IdLote, p.Costo/p.Factor FROM Existencias e JOIN Presentaciones p"
                                                          " ON p.IdPresentacion=e.IdPresentacion WHERE e.IdPresentacion=105"
                                                          " AND e.IdBodega='B01' ORDER BY e.IdLote LIMIT 1"));
    const QDateTime entregado = s.dia(-9, QTime(14, 0));
    // The delivery takes the first lot of presentation 105 held in B01, with its cost per KU
    // (Costo/Factor). That cost goes through ROUND(?,4), so ejecutarRedondeado stores it as
    // redondo4 rounds it. IdTabla 2200 is fixed, and Tipo 'SAMP' starts with "SA", as the delivery
    // queries below match.
    ejecutarRedondeado(bd, QStringLiteral("INSERT INTO Entregas (IdTabla, IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote,"
                               " IdBodega, Cantidad, CantidadKU, Estado, CostoKU, IdUsuarioCrea, FechaCrea, FechaEntrega)"
                               " VALUES (2200,1005,?,'SAMP',105,?,'B01',1,1,'E',ROUND(?,4),'bodega',?,?)"),
                {linea(1005, "MP-004"), origen.value(0, 0), origen.value(0, 1), entregado, entregado});
}

namespace {

using db::Answer;
using db::Value;

// The order of a request (refused when it is not in process).
void exigirOrdenEnProceso(Contexto& c, qint64 orden)
{
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {orden});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(orden));
    // Only Estado 'I' passes. A missing order gets its own message; any other state is refused,
    // quoting the state as estadoOrdenE words it, with a non-zero Cerrada read as closed.
    if (r.value(0, 0).str() != QLatin1String("I"))
        throw Rechazo(QStringLiteral("Solo se solicita material adicional para ordenes en proceso; la orden %1 esta %2")
                          .arg(orden)
                          .arg(estadoOrdenE(r.value(0, 0).str(), r.value(0, 1).toInt() != 0)));
}

// The parts of a request header that the checks below need: its number, its order and its state
// letter.
struct Solicitud {
    qint64 id = 0;
    qint64 orden = 0;
    QString estado;
};

// Reads IdSolicitudAdicional from the call and refuses a number that has no header. pendiente and
// porAutorizar add their state check on top of this read.
Solicitud leerSolicitud(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdSolicitudAdicional"));
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT IdOrdenProduccion, Estado FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=?"), {id});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La solicitud %1 no existe").arg(id));
    return {id, r.value(0, 0).toInt(), r.value(0, 1).str()};
}

Solicitud pendiente(Contexto& c)
{
    const Solicitud s = leerSolicitud(c);
    // Only a saved request passes; S, A, D and E requests all get the same refusal.
    if (s.estado != QLatin1String("P"))
        throw Rechazo(QStringLiteral("Solo se pueden modificar solicitudes pendientes"));
    return s;
}

Solicitud porAutorizar(Contexto& c)
{
    const Solicitud s = leerSolicitud(c);
    // Only a sent request (S) can be authorised or denied, so a request is decided at most once.
    if (s.estado != QLatin1String("S"))
        throw Rechazo(QStringLiteral("La solicitud %1 no esta pendiente de autorizacion").arg(s.id));
    return s;
}

// Stamps FechaModifica on every change. The user is replaced only when the call carries IdUsuario,
// because binding a null makes COALESCE keep the stored user. An IdUsuario that is present but
// blank stores an empty text.
void modificada(Contexto& c, qint64 id)
{
    c.bd.ejecutar(QStringLiteral("UPDATE SolicitudesAdicionales SET FechaModifica=?, IdUsuarioModifica=COALESCE(?, IdUsuarioModifica)"
                                 " WHERE IdSolicitudAdicional=?"),
                  {c.ahora(), c.opcional(QStringLiteral("IdUsuario")).isNull() ? Value() : Value(c.textoOpcional(QStringLiteral("IdUsuario")).trimmed()), id});
}

// Get 01: every material line of the order with this request's quantity; `Error` on every row.
Answer lineas(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    // The request number is optional. Any material line that the bound request has no line for
    // shows 0 in Adicional.
    const qint64 sol = c.enteroOpcional(QStringLiteral("IdSolicitudAdicional"));
    exigirOrdenEnProceso(c, orden);
    // Descripcion is the smallest description of the line's article, limited to its type unless
    // IgnoraTipo is 'S'. Tipo shows the article type for MP lines and the presentation text
    // otherwise. CantidadDes sums only delivered (Estado 'E') rows. Clase DESC puts MP lines
    // before ME lines. The bindings follow the placeholders: the request first, then the order.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, m.IdArticulo,"
                       " IFNULL((SELECT MIN(a.Descripcion) FROM Articulos a WHERE a.IdArticulo=m.IdArticulo AND"
                       " (m.IgnoraTipo='S' OR a.IdTipoArticulo=m.IdTipoArticulo)),''),"
                       " CASE WHEN m.Clase='MP' THEN IFNULL(t.Descripcion,'') ELSE IFNULL(m.Presentacion,'') END,"
                       " IFNULL(pr.Nombre,''), m.CantidadReq,"
                       " IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.IdOrdenMaterial=m.IdTabla AND g.Estado='E'),0),"
                       " IFNULL((SELECT d.CantidadKU FROM SolicitudesAdicionalesLineas d WHERE d.IdOrdenMaterial=m.IdTabla"
                       " AND d.IdSolicitudAdicional=?),0)"
                       " FROM OrdenMateriales m LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=m.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=m.IdProveedor"
                       " WHERE m.IdOrdenProduccion=? ORDER BY m.Clase DESC, m.IdTabla"),
        {sol, orden});
    Answer out({QStringLiteral("Error"), QStringLiteral("IdTabla"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                QStringLiteral("Tipo"), QStringLiteral("Proveedor"), QStringLiteral("CantidadReq"), QStringLiteral("CantidadDes"),
                QStringLiteral("Adicional")});
    // Error is an empty text on every row. The delivered sum is rounded to four decimals, as
    // stored figures are, so the binary residue of adding REAL values never shows.
    for (int i = 0; i < r.rowCount(); ++i)
        out.appendRow({Value(QString()), r.value(i, 0), r.value(i, 1), r.value(i, 2), r.value(i, 3), r.value(i, 4),
                       r.value(i, 5), Value(redondo4(r.value(i, 6).toDouble())), r.value(i, 7)});
    return out;
}

// Get 02: every request, newest first; Estado as its word.
Answer lista(Contexto& c)
{
    return c.bd.consultar(QStringLiteral(
        "SELECT IdSolicitudAdicional, IdOrdenProduccion, Fecha,"
        " CASE Estado WHEN 'P' THEN 'Pendiente' WHEN 'S' THEN 'Solicitada' WHEN 'A' THEN 'Autorizada'"
        " WHEN 'D' THEN 'Denegada' WHEN 'E' THEN 'Entregada' ELSE Estado END AS Estado,"
        " IdUsuario, IdUsuarioModifica, FechaModifica"
        " FROM SolicitudesAdicionales ORDER BY IdSolicitudAdicional DESC"));
}

// Get 03: answers the empty error response when the request is still P and refuses it otherwise,
// so a window can test before it opens the request for editing.
Answer puedeModificar(Contexto& c)
{
    pendiente(c);
    return db::respuestaError();
}

// Get 04: the header of a request in any state, once leerSolicitud has refused an unknown number.
Answer cabecera(Contexto& c)
{
    const Solicitud s = leerSolicitud(c);
    return c.bd.consultar(QStringLiteral("SELECT '' AS Error, IdOrdenProduccion, Observaciones FROM SolicitudesAdicionales"
                                         " WHERE IdSolicitudAdicional=?"),
                          {s.id});
}

// Get 05: passes only for a request in state S, before the window offers authorise or deny.
Answer puedeAutorizar(Contexto& c)
{
    porAutorizar(c);
    return db::respuestaError();
}

// Set 01: a new request of an order in process; answers its number.
Answer crear(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    exigirOrdenEnProceso(c, orden);
    // Creates the counter row on first use; DO NOTHING leaves an existing counter as it is.
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES ('SolAdicional', 1) ON CONFLICT (Tipo) DO NOTHING"));
    qint64 n = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='SolAdicional'")).toInt();
    const qint64 usado = c.bd.escalar(QStringLiteral("SELECT IFNULL(MAX(IdSolicitudAdicional),0) FROM SolicitudesAdicionales")).toInt();
    // The number taken is the larger of the counter and one past the highest request in use, so
    // requests written without the counter are never reused. With the seed's five requests and a
    // fresh counter of 1, n is 6 and the counter is left at 7.
    n = std::max(n, usado + 1);
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=? WHERE Tipo='SolAdicional'"), {n + 1});
    // The trimmed user is stored as both creator and modifier, with the same current time for
    // Fecha and FechaModifica.
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario")).trimmed();
    c.bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesAdicionales (IdSolicitudAdicional, IdOrdenProduccion, Estado, Fecha,"
                                 " IdUsuario, FechaModifica, IdUsuarioModifica, Observaciones) VALUES (?,?,'P',?,?,?,?,?)"),
                  {n, orden, c.ahora(), usuario, c.ahora(), usuario, c.textoOpcional(QStringLiteral("Observaciones"))});
    return Answer({QStringLiteral("Error"), QStringLiteral("IdSolicitudAdicional")}, {{Value(QString()), Value(n)}});
}

// A request is changed, sent or authorised only while its order is in process (a window left open since the
// order moved on would otherwise write to it); deleting or denying one stays possible, to close it out.
Answer actualizar(Contexto& c)
{
    // pendiente runs before the order check. A request that is no longer P gets that refusal even
    // when its order has also moved on.
    const Solicitud s = pendiente(c);
    exigirOrdenEnProceso(c, s.orden);
    c.bd.ejecutar(QStringLiteral("UPDATE SolicitudesAdicionales SET Observaciones=? WHERE IdSolicitudAdicional=?"),
                  {c.textoOpcional(QStringLiteral("Observaciones")), s.id});
    modificada(c, s.id);
    return db::respuestaError();
}

// Set 03: the quantity of one line; 0 removes it.
Answer cantidad(Contexto& c)
{
    const Solicitud s = pendiente(c);
    exigirOrdenEnProceso(c, s.orden);
    const qint64 linea = c.entero(QStringLiteral("IdTabla"));
    const double ku = c.decimal(QStringLiteral("Cantidad"));
    // The negated test also refuses NaN, which fails every comparison, so only zero and positive
    // figures continue.
    if (!(ku >= 0))
        throw Rechazo(QStringLiteral("La cantidad no puede ser negativa"));
    // The material line must belong to the request's own order, so a request cannot ask for
    // material of another order.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM OrdenMateriales WHERE IdTabla=? AND IdOrdenProduccion=?"), {linea, s.orden}))
        throw Rechazo(QStringLiteral("La linea %1 no es de la orden %2").arg(linea).arg(s.orden));
    // Below 0.00005 a quantity rounds to 0 at four decimals, so the line is removed instead of
    // storing a zero. For example, 0.00004 deletes the line and 0.0001 stores it.
    if (ku < 0.00005)
        c.bd.ejecutar(QStringLiteral("DELETE FROM SolicitudesAdicionalesLineas WHERE IdSolicitudAdicional=? AND IdOrdenMaterial=?"),
                      {s.id, linea});
    else
        c.bd.ejecutar(QStringLiteral("INSERT INTO SolicitudesAdicionalesLineas (IdSolicitudAdicional, IdOrdenMaterial, CantidadKU)"
                                     " VALUES (?,?,?) ON CONFLICT DO UPDATE SET CantidadKU=excluded.CantidadKU"),
                      {s.id, linea, ku});
    modificada(c, s.id);
    return db::respuestaError();
}

// Set 04: moves a P request to S. A request with no lines is refused, so nothing empty reaches
// authorisation.
Answer solicitar(Contexto& c)
{
    const Solicitud s = pendiente(c);
    exigirOrdenEnProceso(c, s.orden);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM SolicitudesAdicionalesLineas WHERE IdSolicitudAdicional=?"), {s.id}))
        throw Rechazo(QStringLiteral("La solicitud %1 no tiene cantidades").arg(s.id));
    c.bd.ejecutar(QStringLiteral("UPDATE SolicitudesAdicionales SET Estado='S' WHERE IdSolicitudAdicional=?"), {s.id});
    return db::respuestaError();
}

// Set 05: there is no order check, so a pending request can still be deleted after its order
// leaves process. Its lines are deleted first, then its header.
Answer eliminar(Contexto& c)
{
    const Solicitud s = pendiente(c);
    c.bd.ejecutar(QStringLiteral("DELETE FROM SolicitudesAdicionalesLineas WHERE IdSolicitudAdicional=?"), {s.id});
    c.bd.ejecutar(QStringLiteral("DELETE FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=?"), {s.id});
    return db::respuestaError();
}

// Writes the given state letter onto a request that porAutorizar confirms is S. modificada is not
// called here, so the decision leaves FechaModifica as it was.
Answer decidir(Contexto& c, const char* estado)
{
    const Solicitud s = porAutorizar(c);
    c.bd.ejecutar(QStringLiteral("UPDATE SolicitudesAdicionales SET Estado=? WHERE IdSolicitudAdicional=?"),
                  {QString::fromLatin1(estado), s.id});
    return db::respuestaError();
}

Answer autorizar(Contexto& c)
{
    // Authorising also needs the order in process, while denying (Set 07) does not. porAutorizar
    // reads the request here for its order and again inside decidir.
    exigirOrdenEnProceso(c, porAutorizar(c).orden);
    return decidir(c, "A");
}
Answer denegar(Contexto& c) { return decidir(c, "D"); }

// ---- Delivery of authorised additional material (mode AD of the delivery windows)

// Authorised KU of a line: its lines in requests A or E.
const char* const kAutorizado =
    "IFNULL((SELECT SUM(d.CantidadKU) FROM SolicitudesAdicionalesLineas d JOIN SolicitudesAdicionales s"
    " ON s.IdSolicitudAdicional=d.IdSolicitudAdicional WHERE d.IdOrdenMaterial=m.IdTabla AND s.Estado IN ('A','E')),0)";

// Get 26 of the order procedures: orders in process with authorised requests not yet delivered.
Answer ordenesConAutorizadas(Contexto& c)
{
    // Only requests in state A list an order; once they are marked E they no longer count.
    // Articulo falls back to the formula code when the formula's article has no row. A matching
    // order appears once, however many A requests it has.
    const Answer r = c.bd.consultar(QStringLiteral(
        "SELECT o.IDORDENPRODUCCION, o.FechaCrea, IFNULL(a.Descripcion, f.Formula), o.Cantidad, o.Estado, o.Cerrada,"
        " IFNULL(o.IdUsuarioCrea,'')"
        " FROM PRODUCCIONORDENENC o JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
        " JOIN Formulas f ON f.IdFormula=v.IdFormula"
        " LEFT JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
        " WHERE o.Estado='I' AND EXISTS (SELECT 1 FROM SolicitudesAdicionales s WHERE s.IdOrdenProduccion=o.IDORDENPRODUCCION"
        " AND s.Estado='A') ORDER BY o.IDORDENPRODUCCION"));
    Answer out({QStringLiteral("IdOrdenProduccion"), QStringLiteral("FechaCrea"), QStringLiteral("Articulo"),
                QStringLiteral("Cantidad"), QStringLiteral("Estado"), QStringLiteral("IdUsuarioCrea")});
    // The order's state letter and its Cerrada flag become the state word of estadoOrdenE.
    for (int i = 0; i < r.rowCount(); ++i)
        out.appendRow({r.value(i, 0), r.value(i, 1), r.value(i, 2), r.value(i, 3),
                       Value(estadoOrdenE(r.value(i, 4).str(), r.value(i, 5).toInt() != 0)), r.value(i, 6)});
    return out;
}

// The same check as exigirOrdenEnProceso, worded for deliveries. It reads the order from the
// call's IdOrdenProduccion and returns it to the caller.
qint64 ordenEnProcesoParaEntregar(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Answer r = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {orden});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(orden));
    if (r.value(0, 0).str() != QLatin1String("I"))
        throw Rechazo(QStringLiteral("Solo se entrega material adicional a ordenes en proceso; la orden %1 esta %2")
                          .arg(orden)
                          .arg(estadoOrdenE(r.value(0, 0).str(), r.value(0, 1).toInt() != 0)));
    return orden;
}

// Get 06 / 07: the order may receive authorised additional raw / packing material.
Answer puedeEntregarClase(Contexto& c, const char* clase)
{
    // At least one line of the class must sit in an A request of the order. Lines of requests
    // already marked E do not count here, although kAutorizado counts them.
    const qint64 orden = ordenEnProcesoParaEntregar(c);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM SolicitudesAdicionalesLineas d JOIN SolicitudesAdicionales s"
                                    " ON s.IdSolicitudAdicional=d.IdSolicitudAdicional JOIN OrdenMateriales m"
                                    " ON m.IdTabla=d.IdOrdenMaterial WHERE s.IdOrdenProduccion=? AND s.Estado='A' AND m.Clase=?"),
                     {orden, QString::fromLatin1(clase)}))
        throw Rechazo(QStringLiteral("La orden %1 no tiene material adicional autorizado de %2")
                          .arg(orden)
                          .arg(QLatin1String(clase) == QLatin1String("MP") ? QStringLiteral("materia prima")
                                                                            : QStringLiteral("material de empaque")));
    return db::respuestaError();
}
Answer puedeEntregarMP(Contexto& c) { return puedeEntregarClase(c, "MP"); }
Answer puedeEntregarME(Contexto& c) { return puedeEntregarClase(c, "ME"); }

// Get 08 / 09: the order's lines of the class with authorised KU; Despachada = SA assigned or delivered.
Answer lineasAutorizadas(Contexto& c, const char* clase)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const bool mp = QLatin1String(clase) == QLatin1String("MP");
    // %1 is replaced by kAutorizado in two places: as the CantidadReq column, and in the filter
    // that keeps only lines with more than 0.00005 authorised KU. CantidadDes sums every Entregas
    // row of the line whose Tipo starts with SA, whatever its Estado, so both assigned and
    // delivered rows count. The order is not checked to be in process here.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, m.IdArticulo,"
                       " IFNULL((SELECT MIN(a.Descripcion) FROM Articulos a WHERE a.IdArticulo=m.IdArticulo AND"
                       " (m.IgnoraTipo='S' OR a.IdTipoArticulo=m.IdTipoArticulo)),''),"
                       " IFNULL(t.Descripcion,''), IFNULL(m.Presentacion,''), IFNULL(pr.Nombre,''), %1,"
                       " IFNULL((SELECT SUM(g.CantidadKU) FROM Entregas g WHERE g.IdOrdenMaterial=m.IdTabla AND"
                       " substr(g.Tipo,1,2)='SA'),0)"
                       " FROM OrdenMateriales m LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=m.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=m.IdProveedor"
                       " WHERE m.IdOrdenProduccion=? AND m.Clase=? AND %1>0.00005 ORDER BY m.IdTabla")
            .arg(QString::fromLatin1(kAutorizado)),
        {orden, QString::fromLatin1(clase)});
    Answer out({QStringLiteral("IdTabla"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                mp ? QStringLiteral("Tipo") : QStringLiteral("Presentacion"), QStringLiteral("Proveedor"),
                QStringLiteral("CantidadReq"), QStringLiteral("CantidadDes")});
    // The fourth column is the article type for MP lines and the presentation text for ME lines,
    // and its header is named to match. The additional KU dispatched is rounded to four decimals.
    for (int i = 0; i < r.rowCount(); ++i)
        out.appendRow({r.value(i, 0), r.value(i, 1), r.value(i, 2), mp ? r.value(i, 3) : r.value(i, 4), r.value(i, 5),
                       r.value(i, 6), Value(redondo4(r.value(i, 7).toDouble()))});
    return out;
}
Answer lineasAutorizadasMP(Contexto& c) { return lineasAutorizadas(c, "MP"); }
Answer lineasAutorizadasME(Contexto& c) { return lineasAutorizadas(c, "ME"); }

// Get 10: the additional rows (assigned and delivered) of one line.
Answer asignacionesAdicionales(Contexto& c)
{
    // Keyed by the material line's IdTabla. The article is described through the delivered
    // presentation's article and type. The lot number is null when the lot has no row in Lotes.
    return c.bd.consultar(
        QStringLiteral("SELECT g.IdTabla, m.IdArticulo, IFNULL(a.Descripcion,'') AS Articulo, p.Descripcion AS Presentacion,"
                       " l.Numero_Lote AS Lote, g.Cantidad, g.CantidadKU, g.IdBodega, g.Dua, g.LineaDua"
                       " FROM Entregas g JOIN OrdenMateriales m ON m.IdTabla=g.IdOrdenMaterial"
                       " JOIN Presentaciones p ON p.IdPresentacion=g.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Lotes l ON l.IdLote=g.IdLote"
                       " WHERE g.IdOrdenMaterial=? AND substr(g.Tipo,1,2)='SA' ORDER BY g.IdTabla"),
        {c.entero(QStringLiteral("IdTabla"))});
}

// Get 11: the order has additional material assigned and not yet delivered.
Answer puedeGenerarAdicional(Contexto& c)
{
    const qint64 orden = ordenEnProcesoParaEntregar(c);
    // An SA row of the order still in Estado 'P' is material that is assigned but not yet
    // delivered; without one there is nothing to generate.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Entregas WHERE IdOrdenProduccion=? AND Estado='P' AND substr(Tipo,1,2)='SA'"),
                     {orden}))
        throw Rechazo(QStringLiteral("No hay material adicional asignado pendiente de entregar"));
    return db::respuestaError();
}

} // namespace

// Binds each pair of procedure name and code to one handler. Get 26 belongs to
// zubGetOrdenProduccion but is registered here, beside the rest of the additional-material
// delivery.
void procedimientosAdicionales(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const QString get = s("zubGetProduccionAdicionales"), set = s("zubSetProduccionAdicionales");
    r.agregar(get, s("01"), lineas);
    r.agregar(get, s("02"), lista);
    r.agregar(get, s("03"), puedeModificar);
    r.agregar(get, s("04"), cabecera);
    r.agregar(get, s("05"), puedeAutorizar);
    r.agregar(set, s("01"), crear);
    r.agregar(set, s("02"), actualizar);
    r.agregar(set, s("03"), cantidad);
    r.agregar(set, s("04"), solicitar);
    r.agregar(set, s("05"), eliminar);
    r.agregar(set, s("06"), autorizar);
    r.agregar(set, s("07"), denegar);
    r.agregar(get, s("06"), puedeEntregarMP);
    r.agregar(get, s("07"), puedeEntregarME);
    r.agregar(get, s("08"), lineasAutorizadasMP);
    r.agregar(get, s("09"), lineasAutorizadasME);
    r.agregar(get, s("10"), asignacionesAdicionales);
    r.agregar(get, s("11"), puedeGenerarAdicional);
    r.agregar(s("zubGetOrdenProduccion"), s("26"), ordenesConAutorizadas);
}

} // namespace standin
