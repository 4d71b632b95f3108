/*
 * Creates the production-order tables and seeds the demo plant's orders, one in each state, with
 * their presentation lines, cost lines, operators, lots, material lines and deliveries.
 * esquemaOrdenes must run on a database without these tables, and semillaOrdenes must run after
 * it. semillaOrdenes also reads Presentaciones, ProduccionCostos, FormulaVersiones, Formulas and
 * Existencias, and writes Lotes and Existencias, so those tables must already exist and hold their
 * seed rows. It inserts headers first, then the per-order rows, then sets each lot and calls
 * explotarOrden, and only then records deliveries from the OrdenMateriales rows present after
 * those calls. Every date is an offset from s.dia.
 */
#include "server/Ordenes.h"
#include "server/Limites.h"
#include "server/Subsistemas.h"
#include <cmath>

namespace standin {

// The statements are plain CREATE TABLE and CREATE INDEX, so SQLite rejects them when the tables
// already exist. The CHECK constraints limit each state and type column to the listed codes, so a
// seed row with any other code fails its insert. OrdenEmpaqueUso's key allows one row per pair of
// presentation line and material line.
void esquemaOrdenes(Bd& bd)
{
    // Estado: P C E I F V A (README). Cantidad in KU. TIPO Null = legacy order without type.
    // The order list reads PRODUCCIONORDENENC_FechaCrea backwards and nothing else of the table (the columns
    // after the date are the list's), and its units from OrdenPresentaciones_Orden alone: no sort of every
    // order and no jump to each row.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE PRODUCCIONORDENENC (
    IDORDENPRODUCCION INTEGER PRIMARY KEY,
    IdVersionFormula INTEGER NOT NULL,
    TIPO INTEGER,
    Estado TEXT NOT NULL CHECK (Estado IN ('P','C','E','I','F','V','A')),
    Cantidad REAL NOT NULL DEFAULT 0,
    IdLote INTEGER,
    IdAuditorCalidad INTEGER,
    IdArea INTEGER,
    IdMasterPlan INTEGER,
    IgnoraTipo TEXT NOT NULL DEFAULT 'N',
    Observaciones TEXT,
    Completa INTEGER NOT NULL DEFAULT 0,
    FechaConfirma DATETIME,
    FechaInicio DATETIME,
    FechaFinaliza DATETIME,
    FechaCierre DATETIME,
    FechaCosteo DATETIME,
    FechaValida DATETIME,
    FechaAnula DATETIME,
    TieneMermas INTEGER NOT NULL DEFAULT 0,
    Cerrada INTEGER NOT NULL DEFAULT 0,
    EPT INTEGER NOT NULL DEFAULT 0,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX PRODUCCIONORDENENC_Estado ON PRODUCCIONORDENENC (Estado);
CREATE INDEX PRODUCCIONORDENENC_FechaCrea ON PRODUCCIONORDENENC
    (FechaCrea, IdVersionFormula, Cantidad, Estado, Cerrada, TIPO, IdLote, IdUsuarioCrea);
CREATE INDEX PRODUCCIONORDENENC_MasterPlan ON PRODUCCIONORDENENC (IdMasterPlan);
CREATE TABLE OrdenPresentaciones (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL,
    Cantidad REAL NOT NULL, Kilos REAL NOT NULL, CantidadProducida REAL, KilosProducidos REAL, IdBodega TEXT COLLATE NOCASE,
    HorasCP REAL NOT NULL DEFAULT 0, HorasMO REAL NOT NULL DEFAULT 0);
CREATE INDEX OrdenPresentaciones_Orden ON OrdenPresentaciones (IdOrdenProduccion, Cantidad);
CREATE TABLE OrdenCostos (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdCostoProduccion INTEGER NOT NULL,
    Cantidad REAL NOT NULL, CantidadFinal REAL NOT NULL, Costo REAL NOT NULL DEFAULT 0);
CREATE INDEX OrdenCostos_Orden ON OrdenCostos (IdOrdenProduccion);
CREATE TABLE OrdenOperarios (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdOperario INTEGER NOT NULL,
    Participacion TEXT NOT NULL CHECK (Participacion IN ('R','M')), HorasValidas REAL NOT NULL DEFAULT 0);
CREATE INDEX OrdenOperarios_Orden ON OrdenOperarios (IdOrdenProduccion);
CREATE TABLE OrdenMateriales (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, Clase TEXT NOT NULL CHECK (Clase IN ('MP','ME')),
    IdArticulo TEXT NOT NULL COLLATE NOCASE, IdTipoArticulo INTEGER NOT NULL, IdProveedor TEXT COLLATE NOCASE,
    IgnoraTipo TEXT NOT NULL DEFAULT 'N', IgnoraProveedor TEXT NOT NULL DEFAULT 'N', Literal TEXT, u REAL,
    IdPresentacionRef INTEGER, Presentacion TEXT, CantidadReq REAL NOT NULL);
CREATE INDEX OrdenMateriales_Orden ON OrdenMateriales (IdOrdenProduccion);
CREATE TABLE OrdenEmpaqueUso (
    IdOrdenPresentacion INTEGER NOT NULL, IdOrdenMaterial INTEGER NOT NULL, Cantidad REAL NOT NULL,
    PRIMARY KEY (IdOrdenPresentacion, IdOrdenMaterial));
CREATE TABLE Entregas (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdOrdenMaterial INTEGER NOT NULL,
    Tipo TEXT NOT NULL CHECK (Tipo IN ('S1MP','S1ME','SAMP','SAME')), IdPresentacion INTEGER NOT NULL,
    IdLote INTEGER NOT NULL, IdBodega TEXT NOT NULL COLLATE NOCASE, Cantidad REAL NOT NULL, CantidadKU REAL NOT NULL,
    IdDua INTEGER NOT NULL DEFAULT 0, Dua TEXT NOT NULL DEFAULT '', LineaDua INTEGER NOT NULL DEFAULT 0,
    LoteSAP TEXT, ItemCode TEXT, Estado TEXT NOT NULL CHECK (Estado IN ('P','E')), CostoKU REAL NOT NULL DEFAULT 0,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, FechaEntrega DATETIME);
CREATE INDEX Entregas_Orden ON Entregas (IdOrdenProduccion);
)sql"));
}

namespace {

// Orders of the demo plant. Version ids: V10 = 10, V11 = 11, V20 = 20, V30 = 30. Cantidad (KU) is the sum of
// the presentation lines' kilos that the orders subsystem seeds (README lists them).
struct OrdenSemilla {
    int id;
    int version;
    int tipo; // 0 = Null (legacy)
    const char* estado;
    // Kilos, not units: 1001 has 100 units of 301 and 200 of 302, yet 200 KU, because each line's
    // kilos are its units times the presentation's Factor.
    double cantidad;
    int area;
    int masterPlan; // 0 = none
    // Nonzero sets Cerrada and also FechaCierre and FechaCosteo in semillaEncabezados.
    int cerrada;
    int ept;
    const char* observaciones;
};

// Ids run from 1001 to 1016 without gaps. The creation-day offset (1017 - id) depends on this, so
// 1001 is 16 days old and 1016 is one day old. The shell's next OrdenProduccion number, 1017,
// follows the last id.
const OrdenSemilla kOrdenes[] = {
    {1001, 11, 1, "P", 200, 2, 0, 0, 0, "ORDEN PENDIENTE DE CONFIRMAR"},
    {1002, 11, 1, "C", 300, 2, 0, 0, 0, "EN SOLICITUD DE SURTIDO 1"},
    {1003, 20, 3, "C", 500, 1, 0, 0, 0, "CON MATERIAL ASIGNADO PENDIENTE DE ENTREGA"},
    {1004, 20, 3, "E", 100, 1, 0, 0, 0, "MATERIAL ENTREGADO"},
    {1005, 11, 1, "I", 100, 2, 0, 0, 0, "EN PROCESO CON MATERIAL ADICIONAL"},
    {1006, 20, 3, "I", 200, 1, 0, 0, 0, "EN PROCESO SIN MERMA"},
    {1007, 20, 3, "F", 100, 1, 0, 0, 0, "FINALIZADA, CIERRE EN CURSO"},
    {1008, 20, 3, "F", 100, 1, 0, 1, 0, "CERRADA Y COSTEADA"},
    {1009, 11, 1, "F", 50, 2, 0, 1, 0, "CERRADA, COSTO FUERA DE RANGO"},
    {1010, 11, 1, "V", 100, 2, 0, 1, 1, "VALIDADA"},
    {1011, 11, 1, "A", 100, 2, 0, 0, 0, "ANULADA"},
    {1012, 20, 3, "I", 100, 1, 0, 0, 0, "LOTE DE AZUCAR CON EXISTENCIA NEGATIVA"},
    {1013, 20, 0, "V", 100, 1, 0, 1, 1, "ORDEN ANTIGUA SIN TIPO"},
    {1014, 10, 2, "P", 100, 2, 0, 0, 0, "VERSION INACTIVA"},
    {1015, 20, 3, "C", 200, 1, 2, 0, 0, "GENERADA POR MASTER PLAN 2"},
    {1016, 30, 3, "C", 100, 1, 2, 0, 0, "GENERADA POR MASTER PLAN 2"},
};

} // namespace

namespace {

// Inserts one header per kOrdenes entry with its state dates derived from the creation time.
// IdLote stays NULL because lots are made later in semillaOrdenes. TieneMermas starts at 0, and
// semillaOrdenes turns it on for 1009 alone.
void semillaEncabezados(Semilla& s)
{
    for (const OrdenSemilla& o : kOrdenes) {
        const QString e = QString::fromLatin1(o.estado);
        // Older orders were made earlier: order n was created (1017 - n) days before D0.
        const int dias = -(1017 - o.id);
        const QDateTime crea = s.dia(dias, QTime(8, 0));
        // Binds the timestamp when the order has reached that step, and NULL otherwise.
        auto si = [](bool cond, const QDateTime& t) { return cond ? db::Value(t) : db::Value(); };
        // FechaConfirma is additionally withheld from annulled orders in the insert below, so an
        // 'A' order gets FechaAnula but no confirmation date.
        const bool confirmada = e != "P";
        // 'E' (material delivered) does not count as started, so 1004 gets a confirmation date and
        // no FechaInicio.
        const bool iniciada = e == "I" || e == "F" || e == "V";
        const bool finalizada = e == "F" || e == "V";
        // Dates after creation: confirm +1 h, start +4 h, finish +8 h, close and costing +1 day,
        // validation +1 day +1 h, annulment +2 h. For 1010 ('V', closed) every date except
        // FechaAnula is set. For 1001 ('P') all of them are NULL. IdAuditorCalidad 1 and Completa
        // 1 are fixed for every order.
        s.bd.ejecutar(
            QStringLiteral("INSERT INTO PRODUCCIONORDENENC (IDORDENPRODUCCION, IdVersionFormula, TIPO, Estado, Cantidad,"
                           " IdAuditorCalidad, IdArea, IdMasterPlan, IgnoraTipo, Observaciones, Completa, FechaConfirma,"
                           " FechaInicio, FechaFinaliza, FechaCierre, FechaCosteo, FechaValida, FechaAnula, TieneMermas,"
                           " Cerrada, EPT, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica)"
                           " VALUES (?,?,?,?,?,1,?,?,'N',?,1,?,?,?,?,?,?,?,0,?,?,'planif',?,'planif',?)"),
            {o.id, o.version, o.tipo ? db::Value(o.tipo) : db::Value(), o.estado, o.cantidad, o.area,
             o.masterPlan ? db::Value(o.masterPlan) : db::Value(), o.observaciones,
             si(confirmada && e != "A", crea.addSecs(3600)), si(iniciada, crea.addSecs(4 * 3600)),
             si(finalizada, crea.addSecs(8 * 3600)), si(o.cerrada, crea.addDays(1)), si(o.cerrada, crea.addDays(1)),
             si(e == "V", crea.addDays(1).addSecs(3600)), si(e == "A", crea.addSecs(2 * 3600)), o.cerrada, o.ept,
             crea, crea});
    }
}


struct LineaSemilla {
    int orden;
    int presentacion;
    // Units of the presentation. The stored Kilos is the unit count times Factor, rounded to 4
    // decimals.
    double unidades;
};

// Presentation lines; the header Cantidad is their kilos.
const LineaSemilla kLineas[] = {
    {1001, 301, 100}, {1001, 302, 200}, {1002, 301, 300}, {1003, 304, 300}, {1003, 305, 400}, {1004, 304, 100},
    {1005, 301, 100}, {1006, 304, 200}, {1007, 304, 100}, {1008, 304, 100}, {1009, 301, 50},  {1010, 301, 100},
    {1011, 301, 100}, {1012, 304, 100}, {1013, 304, 100}, {1014, 301, 100}, {1015, 304, 100}, {1015, 305, 200},
    {1016, 309, 100},
};

// Lot of each order: the lots seeded with the articles, or one made here (number "L{n}").
struct LoteOrden {
    int orden;
    int lote;
};
// Orders not listed here get new lots numbered from 820. 1006 and 1013 share lot 813.
const LoteOrden kLotesSeed[] = {{1001, 810}, {1002, 811}, {1006, 813}, {1010, 812}, {1013, 813}};

} // namespace

// Seeds everything below the headers, and depends on the order of its steps, described at each
// step.
void semillaOrdenes(Semilla& s)
{
    // The headers come first because the lot UPDATE and explotarOrden below act on existing order
    // rows.
    semillaEncabezados(s);
    Bd& bd = s.bd;
    // Line ids are assigned explicitly: the 19 lines take 100 to 118, in table order.
    int idLinea = 100;
    // INSERT ... SELECT adds nothing when the presentation is missing from Presentaciones, yet
    // idLinea still advances, leaving a gap in the ids.
    for (const LineaSemilla& l : kLineas)
        bd.ejecutar(QStringLiteral("INSERT INTO OrdenPresentaciones (IdTabla, IdOrdenProduccion, IdPresentacion, Cantidad,"
                                   " Kilos) SELECT ?,?,IdPresentacion,?,ROUND(?*Factor,4) FROM Presentaciones"
                                   " WHERE IdPresentacion=?"),
                    {idLinea++, l.orden, l.unidades, l.unidades, l.presentacion});

    // Cost lines at the catalog cost; JUAN PEREZ responsible and PEDRO LOPEZ member, except on the orders
    // that planning made (1003, 1015, 1016), which have no operators yet.
    int idCosto = 300, idOperario = 400;
    // Every order gets cost 1 with quantity 8 and cost 2 with quantity 40, at the catalog Costo.
    // That is 32 rows with ids 300 to 331; the operator ids advance only for orders that get
    // operators.
    for (const OrdenSemilla& o : kOrdenes) {
        for (const auto& [costo, cantidad] : {std::pair{1, 8.0}, std::pair{2, 40.0}})
            bd.ejecutar(QStringLiteral("INSERT INTO OrdenCostos (IdTabla, IdOrdenProduccion, IdCostoProduccion, Cantidad,"
                                       " CantidadFinal, Costo) SELECT ?,?,IdCostoProduccion,?,?,Costo FROM ProduccionCostos"
                                       " WHERE IdCostoProduccion=?"),
                        {idCosto++, o.id, cantidad, cantidad, costo});
        // These three orders keep their cost lines but get no operator rows.
        if (o.id == 1003 || o.id == 1015 || o.id == 1016)
            continue;
        // Operator 1 takes part as 'R' and operator 2 as 'M'.
        bd.ejecutar(QStringLiteral("INSERT INTO OrdenOperarios (IdTabla, IdOrdenProduccion, IdOperario, Participacion)"
                                   " VALUES (?,?,1,'R'), (?,?,2,'M')"),
                    {idOperario, o.id, idOperario + 1, o.id});
        // Two ids are used per order that has operators, so the 13 orders take ids 400 to 425.
        idOperario += 2;
    }

    // Lots: the seeded ones, else the order's own lot made on its creation day with the version's shelf life
    // (1005 and 1012 were made ten days ago).
    int idLote = 820;
    for (const OrdenSemilla& o : kOrdenes) {
        int lote = 0;
        // Each order appears at most once in kLotesSeed, so at most one match is found.
        for (const LoteOrden& l : kLotesSeed)
            if (l.orden == o.id)
                lote = l.lote;
        // No seeded lot, so one is created for this order from the next free id.
        if (!lote) {
            lote = idLote++;
            // Same offset as the header's FechaCrea, so the lot is dated on the order's creation
            // day.
            const QDate crea = s.d0.date().addDays(-(1017 - o.id));
            const QDate prod = (o.id == 1005 || o.id == 1012) ? s.d0.date().addDays(-10) : crea;
            // Fetches the version's formula article and type, plus vMeses, the months added to the
            // production date to give the expiry date.
            const db::Answer v = bd.consultar(QStringLiteral("SELECT f.IdArticulo, f.IdTipoArticulo, v.vMeses FROM"
                                                             " FormulaVersiones v JOIN Formulas f ON f.IdFormula=v.IdFormula"
                                                             " WHERE v.IdTabla=?"),
                                              {o.version});
            // For 1005 and 1012, D0 + 355 is exactly 365 days after their production date of D0 -
            // 10. Any other lot expires vMeses months after production.
            const QDate venc = (o.id == 1005 || o.id == 1012) ? s.d0.date().addDays(355)
                                                              : prod.addMonths(int(v.value(0, 2).toInt()));
            // Numero_Lote is "L" followed by the order id, for example L1004. IdOrdenOrigen links
            // the lot back to the order.
            bd.ejecutar(QStringLiteral("INSERT INTO Lotes (IdLote, Numero_Lote, IdArticulo, IdTipoArticulo, Fecha_Produccion,"
                                       " Fecha_Vencimiento, IdOrdenOrigen, IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,?,?,'planif',?)"),
                        {lote, QStringLiteral("L%1").arg(o.id), v.value(0, 0), v.value(0, 1), QDateTime(prod, QTime(0, 0)),
                         QDateTime(venc, QTime(0, 0)), o.id, QDateTime(crea, QTime(8, 0))});
        }
        // Every order ends up with a lot, either seeded or just created.
        bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET IdLote=? WHERE IDORDENPRODUCCION=?"), {lote, o.id});
        // Called once per order, after its lot is recorded. The delivery steps below read the
        // OrdenMateriales rows that exist after these calls.
        explotarOrden(bd, o.id);
    }

    // 1003 has one sack of sugar assigned and not yet delivered; 1004 has had all its material delivered.
    auto linea = [&](int orden, const char* articulo) {
        // Looks up the order's material line id for one article, used as IdOrdenMaterial in the
        // fixed deliveries.
        return bd.escalar(QStringLiteral("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=? AND IdArticulo=?"),
                          {orden, articulo});
    };
    // The fixed deliveries are dated one day before D0, at 09:00.
    const QDateTime cuando = s.dia(-1, QTime(9, 0));
    // Row 2000 stays 'P' with FechaEntrega NULL. Row 2001 is 2 presentations of 101 at 50 KU each,
    // 100 KU in all. Row 2002 is packing drawn with lot 0.
    bd.ejecutar(QStringLiteral("INSERT INTO Entregas (IdTabla, IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion,"
                               " IdLote, IdBodega, Cantidad, CantidadKU, Estado, CostoKU, IdUsuarioCrea, FechaCrea, FechaEntrega)"
                               " VALUES (2000,1003,?,'S1MP',101,801,'B01',1,50,'P',8,'bodega',?,NULL),"
                               " (2001,1004,?,'S1MP',101,801,'B01',2,100,'E',8,'bodega',?,?),"
                               " (2002,1004,?,'S1ME',201,0,'B02',100,100,'E',0.8,'bodega',?,?)"),
                {linea(1003, "MP-001"), cuando, linea(1004, "MP-001"), cuando, cuando, linea(1004, "ME-001"), cuando,
                 cuando});

    // Started and finished orders have their material delivered (between confirmation and start): every line
    // gets its requirement, except 1005's sugar, which took two whole sacks (waste at finishing), and 1009,
    // which took whole presentations of every raw material (part-used sacks: its cost per kilo is far above
    // its presentation's); 1012's sugar came from a lot whose stock went negative (the integrity check
    // refuses it).
    bd.ejecutar(QStringLiteral("INSERT INTO Lotes (IdLote, Numero_Lote, IdArticulo, IdTipoArticulo, Fecha_Produccion,"
                               " Fecha_Vencimiento, IdUsuarioCrea, FechaCrea) VALUES (809,'L-AZ-2409','MP-001',1,?,?,'bodega',?)"),
                {s.dia(-165, QTime(0, 0)), s.dia(200, QTime(0, 0)), s.dia(-160)});
    // Gives lot 809 a stock of -50 in B01, so 1012's sugar delivery below comes from a lot with
    // negative existence.
    bd.ejecutar(QStringLiteral("INSERT INTO Existencias (IdPresentacion, IdLote, IdBodega, CantidadKU) VALUES (101,809,'B01',-50)"));
    // Starts after the fixed rows 2000 to 2002.
    int idEntrega = 2010;
    // The orders that get computed deliveries. Each material line with stock yields one row.
    for (int orden : {1005, 1006, 1008, 1009, 1010, 1012, 1013}) {
        // Delivered on the order's creation day at 10:00, after its confirmation at 09:00 and
        // before its start at 12:00.
        const QDateTime entregado = s.dia(-(1017 - orden), QTime(10, 0));
        // Ordered by IdTabla, so delivery ids follow the material lines' order.
        const db::Answer lineas = bd.consultar(QStringLiteral("SELECT IdTabla, Clase, IdArticulo, IdTipoArticulo, IdPresentacionRef,"
                                                              " CantidadReq FROM OrdenMateriales WHERE IdOrdenProduccion=?"
                                                              " ORDER BY IdTabla"),
                                               {orden});
        for (int i = 0; i < lineas.rowCount(); ++i) {
            const bool mp = lineas.value(i, 1).str() == QLatin1String("MP");
            const QString articulo = lineas.value(i, 2).str();
            // The stock row it came from: the article's first lot in the plant's warehouses.
            const db::Answer origen = bd.consultar(
                QStringLiteral("SELECT x.IdPresentacion, x.IdLote, x.IdBodega, p.Factor, p.Costo/p.Factor FROM Existencias x"
                               " JOIN Presentaciones p ON p.IdPresentacion=x.IdPresentacion WHERE p.IdArticulo=? AND"
                               " p.IdTipoArticulo=? AND x.IdBodega IN ('B01','B02') AND x.CantidadKU>0"
                               " AND (?3 IS NULL OR p.IdPresentacion=?3) ORDER BY x.IdLote, x.IdPresentacion LIMIT 1"),
                {articulo, lineas.value(i, 3), mp ? db::Value() : lineas.value(i, 4)});
            // A line with no positive stock in B01 or B02 gets no delivery and uses no id.
            if (origen.isEmpty())
                continue;
            // Starts from the line's requirement in KU.
            double ku = lineas.value(i, 5).toDouble();
            db::Value presentacion = origen.value(0, 0), lote = origen.value(0, 1);
            double factor = origen.value(0, 3).toDouble();
            // Sugar is always delivered as presentation 101 with a factor of 50, from lot 801, or
            // from lot 809 for 1012. The cost per KU still comes from the stock row found above.
            if (mp && articulo == QLatin1String("MP-001")) {
                presentacion = 101;
                factor = 50;
                lote = orden == 1012 ? 809 : 801;
                if (orden == 1005)
                    ku = 100; // two whole sacks for 85.86 kg
            }
            // Rounds up to whole presentations. With ku 120 and factor 50, ceil(2.4) gives 3 and
            // ku 150. The -1e-9 keeps an exact multiple such as 100/50 at 2, so floating-point
            // error cannot push it to 3.
            if (mp && orden == 1009)
                ku = std::ceil(ku / factor - 1e-9) * factor;
            // Cantidad is in presentations (ku / factor): for 1005's sugar, 100 / 50 = 2 sacks.
            ejecutarRedondeado(bd, QStringLiteral("INSERT INTO Entregas (IdTabla, IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion,"
                                       " IdLote, IdBodega, Cantidad, CantidadKU, Estado, CostoKU, IdUsuarioCrea, FechaCrea,"
                                       " FechaEntrega) VALUES (?,?,?,?,?,?,?,ROUND(?,4),ROUND(?,4),'E',ROUND(?,4),'bodega',?,?)"),
                        {idEntrega++, orden, lineas.value(i, 0), mp ? QStringLiteral("S1MP") : QStringLiteral("S1ME"),
                         presentacion, lote, origen.value(0, 2), ku / factor, ku, origen.value(0, 4), entregado, entregado});
        }
    }
    // The closed and validated orders have their production recorded in the finished-product warehouse.
    bd.ejecutar(QStringLiteral("UPDATE OrdenPresentaciones SET CantidadProducida=Cantidad, KilosProducidos=Kilos, IdBodega='B03'"
                               " WHERE IdOrdenProduccion IN (1008,1009,1010,1013)"));
    // 1009 is the only order flagged with waste. Every other header keeps 0.
    bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET TieneMermas=1 WHERE IDORDENPRODUCCION=1009"));
    // 1006 has its hours typed.
    bd.ejecutar(QStringLiteral("UPDATE OrdenOperarios SET HorasValidas=8 WHERE IdOrdenProduccion=1006"));
    // The 16 labour hours equal its two operator rows at 8 hours each.
    bd.ejecutar(QStringLiteral("UPDATE OrdenPresentaciones SET HorasCP=8, HorasMO=16 WHERE IdOrdenProduccion=1006"));
}

} // namespace standin
