/*
 * Costs production orders and checks the results. calcularCosteo reads an order's presentation
 * lines, delivered materials, expenses and operator hours, and spreads them over the lines by
 * kilos, packaging use or hours. escribirCosteo upserts those lines into CosteoLineas and
 * snapshots the operator and material costs. derivar turns a stored line into totals, averages,
 * dollar prices and percentage variations. The flow is: Get 25 costs and checks an order, EPT
 * (ingresoProducto) needs a costing no older than the closing, posts stock and movements and sets
 * EPT=1, and Set 28 validates only after that. The exported cifras functions snapshot named
 * figures so a later edit can be checked against them.
 */
#include "server/Subsistemas.h"
#include "server/Limites.h"
#include "server/CostosFormula.h"
#include "server/Ordenes.h"
#include <cmath>

// Order costing: the costing of a finished order (its lines kept in CosteoLineas), the cost lines the
// accountant reviews, final prices and the rejection back to closing.
namespace standin {

// CosteoLineas.IdTabla takes the OrdenPresentaciones line id, and the IdTabla of CosteoOperarios
// and CosteoMateriales take the ids of OrdenOperarios and OrdenMateriales. That is what lets every
// upsert in escribirCosteo key on the order's own rows. Precio is the only nullable cost column; a
// Null there means the suggested price applies.
void esquemaCosteo(Bd& bd)
{
    bd.script(QStringLiteral(R"sql(
CREATE TABLE IF NOT EXISTS CosteoLineas (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdOrdenProduccion INTEGER NOT NULL, IdPresentacion INTEGER NOT NULL,
    CantidadProducida REAL NOT NULL, KilosProducidos REAL NOT NULL, CostoMP REAL NOT NULL, CostoME REAL NOT NULL,
    CostoMO REAL NOT NULL, CostoSTD REAL NOT NULL, CostoKiloActual REAL NOT NULL, Existencia REAL NOT NULL,
    CostoActual REAL NOT NULL, Margen REAL NOT NULL, PActual REAL NOT NULL, TipoCambio REAL NOT NULL,
    IVA REAL NOT NULL, RecargoP90 REAL NOT NULL, Moneda TEXT NOT NULL, Precio REAL);
CREATE INDEX IF NOT EXISTS CosteoLineas_Orden ON CosteoLineas (IdOrdenProduccion);
CREATE TABLE IF NOT EXISTS CosteoOperarios (
    IdTabla INTEGER PRIMARY KEY, IdOrdenProduccion INTEGER NOT NULL, Costo REAL NOT NULL);
CREATE TABLE IF NOT EXISTS CosteoMateriales (
    IdTabla INTEGER PRIMARY KEY, IdOrdenProduccion INTEGER NOT NULL, CostoK REAL NOT NULL);
CREATE TABLE IF NOT EXISTS VariacionesPresentacion (
    IdPresentacion INTEGER PRIMARY KEY, CostoMinimo REAL NOT NULL, CostoMaximo REAL NOT NULL,
    PrecioMinimo REAL NOT NULL, PrecioMaximo REAL NOT NULL, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE TABLE IF NOT EXISTS VariacionesHistorial (
    IdTabla INTEGER PRIMARY KEY AUTOINCREMENT, IdPresentacion INTEGER NOT NULL, CostoMinimo REAL NOT NULL, CostoMaximo REAL NOT NULL,
    PrecioMinimo REAL NOT NULL, PrecioMaximo REAL NOT NULL, Margen REAL NOT NULL, IdUsuario TEXT, Fecha DATETIME);
)sql"));
}

namespace {
// Declared ahead because semillaCosteo, outside this anonymous namespace, calls it before its
// definition.
void costearOrden(Bd& bd, qint64 orden, const QString& ahora);
}

// The orders the seed shows as costed carry their costing; 301 (sugar in sacks) has tight allowed variations.
void semillaCosteo(Semilla& s)
{
    // Each seeded costed order is costed again with its own FechaCosteo as "now", so that date is
    // kept. This must run before the movement insert below, which joins CosteoLineas on the line
    // id. There, CostoKU is the line's total cost over KU: for example 500 over 100 units × factor
    // 2 gives 2.5.
    const db::Answer r = s.bd.consultar(QStringLiteral("SELECT IDORDENPRODUCCION, FechaCosteo FROM PRODUCCIONORDENENC"
                                                       " WHERE FechaCosteo IS NOT NULL ORDER BY 1"));
    for (int i = 0; i < r.rowCount(); ++i)
        costearOrden(s.bd, r.value(i, 0).toInt(), r.value(i, 1).str());
    // The validated orders' product entered stock (the seeded finished-product lots) at its production cost.
    s.bd.ejecutar(QStringLiteral("INSERT INTO Movimientos (Tipo, IdOrdenProduccion, IdPresentacion, IdLote, IdBodega, Cantidad,"
                                 " CantidadKU, CostoKU, IdUsuario, Fecha) SELECT 'EPT', o.IDORDENPRODUCCION, op.IdPresentacion,"
                                 " o.IdLote, op.IdBodega, op.CantidadProducida, ROUND(op.CantidadProducida*p.Factor,4),"
                                 " ROUND((k.CostoMP+k.CostoME+k.CostoMO)/(op.CantidadProducida*p.Factor),4), 'costos', o.FechaValida"
                                 " FROM PRODUCCIONORDENENC o JOIN OrdenPresentaciones op ON op.IdOrdenProduccion=o.IDORDENPRODUCCION"
                                 " JOIN Presentaciones p ON p.IdPresentacion=op.IdPresentacion JOIN CosteoLineas k ON"
                                 " k.IdTabla=op.IdTabla WHERE o.EPT=1 AND op.CantidadProducida>0 AND op.IdBodega IS NOT NULL"
                                 " ORDER BY o.IDORDENPRODUCCION, op.IdTabla"));
    // The positional values follow the table's columns: presentation 301, cost variation −10% to
    // 10%, price variation −50% to 50%, then user and date.
    s.bd.ejecutar(QStringLiteral("INSERT INTO VariacionesPresentacion VALUES (301,-10,10,-50,50,'costos',?)"), {s.dia(-30)});
    // The history row takes the presentation's current margin from Presentaciones, so it matches
    // what Variaciones Get 01 shows.
    s.bd.ejecutar(QStringLiteral("INSERT INTO VariacionesHistorial (IdPresentacion, CostoMinimo, CostoMaximo, PrecioMinimo,"
                                 " PrecioMaximo, Margen, IdUsuario, Fecha) SELECT 301,-10,10,-50,50,Margen,'costos',?"
                                 " FROM Presentaciones WHERE IdPresentacion=301"),
                  {s.dia(-30)});
}

namespace {

using db::Answer;
using db::Value;

// Null reads as 0, so a missing sum or column adds nothing.
double num(const Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }
// A zero divisor gives 0 instead of infinity or NaN. Every ratio shown to the user goes through
// this.
double div0(double a, double b) { return b == 0 ? 0.0 : a / b; }
// Percent change against a base. For example 11 against 10 gives 10, and 9 against 10 gives −10. A
// base of 0 gives 0.
double variacion(double valor, double base) { return base == 0 ? 0.0 : (valor / base - 1.0) * 100.0; }

// A missing parameter row, or text that does not parse as a number, gives 0.
double parametro(Bd& bd, const char* nombre)
{
    const Value v = bd.escalar(QStringLiteral("SELECT Valor FROM Parametros WHERE Parametro=?"), {QString::fromLatin1(nombre)});
    bool ok = false;
    const double d = v.str().toDouble(&ok);
    return ok ? d : 0.0;
}

// One presentation line as the costing reads it: q is quantity, k is kilos, and horasCP and
// horasMO are the hours used to share expenses and labour.
struct Linea {
    qint64 id = 0, presentacion = 0;
    double q = 0, k = 0, horasCP = 0, horasMO = 0;
};

// Cost of the material of one class ("MP" or "ME"), or of one packaging line: delivered rows at their cost
// less every registered return, applied or not.
double costoEntregado(Bd& bd, qint64 orden, const QString& clase, qint64 lineaMaterial = 0)
{
    // substr(Tipo,3,2) takes characters 3 and 4 of the entry type as the material class. Only
    // entries in state 'E' count. With lineaMaterial 0 the (?=0 OR …) test passes for every
    // material line of the order.
    const double entregado = num(bd.escalar(
        QStringLiteral("SELECT IFNULL(SUM(e.CantidadKU*e.CostoKU),0) FROM Entregas e WHERE e.IdOrdenProduccion=?"
                       " AND e.Estado='E' AND substr(e.Tipo,3,2)=? AND (?=0 OR e.IdOrdenMaterial=?)"),
        {orden, clase, lineaMaterial, lineaMaterial}));
    // Returns are matched by type "E1" plus the class and are valued at the CostoKU of the
    // delivery they point to. There is no state filter, so pending returns lower the cost too.
    const double devuelto = num(bd.escalar(
        QStringLiteral("SELECT IFNULL(SUM(d.CantidadPK*e.CostoKU),0) FROM Devoluciones d JOIN Entregas e ON e.IdTabla=d.IdEntrega"
                       " WHERE d.IdOrdenProduccion=? AND d.Tipo=? AND (?=0 OR e.IdOrdenMaterial=?)"),
        {orden, QStringLiteral("E1") + clase, lineaMaterial, lineaMaterial}));
    return entregado - devuelto;
}

// One presentation line of a costing: what CosteoLineas keeps of it.
struct FilaCosteo {
    qint64 id = 0, presentacion = 0;
    // std is the per-unit standard cost times q. kiloActual is the catalog cost divided by the
    // factor. existencia is stock in KU divided by the factor, which gives presentation units.
    // actual is the catalog cost itself.
    double q = 0, k = 0, mp = 0, me = 0, mo = 0, costoS = 0, std = 0, kiloActual = 0, existencia = 0, actual = 0,
           margen = 0, pActual = 0, tc = 0, iva = 0, recargo = 0;
    QString moneda;
    Value precio; // a final price already given; Null for the suggested one
};

struct Costeo {
    double gastos = 0, manoObra = 0; // the order's expenses and labour before they are shared
    // One row per OrdenPresentaciones line, in IdTabla order. Callers index figures of one costing
    // against another by this position.
    QVector<FilaCosteo> filas;
};

// What the costing would make of an order under a supposition: its final cost quantities and valid hours at 0
// (what the finishing window can still change), or its operators' cost items costing 0 an hour.
struct Supuesto {
    // sinCantidades zeroes both the expenses and the labour. sinCostoHora zeroes only the labour,
    // so the expense share stays.
    bool sinCantidades = false;
    bool sinCostoHora = false;
};

// The costing of one order, whatever its state, without writing it.
Costeo calcularCosteo(Bd& bd, qint64 orden, Supuesto supuesto = {})
{
    // A missing order or a Null TIPO costs with type 0. The type is used only to look up the
    // standard cost.
    const Value tipoV = bd.escalar(QStringLiteral("SELECT TIPO FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {orden});
    const qint64 tipo = tipoV.isNull() ? 0 : tipoV.toInt();

    QVector<Linea> lineas;
    // Before production is recorded, the planned Cantidad and Kilos stand in for the produced
    // ones.
    const Answer l = bd.consultar(QStringLiteral("SELECT IdTabla, IdPresentacion, IFNULL(CantidadProducida,Cantidad),"
                                                   " IFNULL(KilosProducidos,Kilos), HorasCP, HorasMO FROM OrdenPresentaciones"
                                                   " WHERE IdOrdenProduccion=? ORDER BY IdTabla"),
                                    {orden});
    double kTotal = 0, cpTotal = 0, moTotal = 0;
    for (int i = 0; i < l.rowCount(); ++i) {
        Linea x{l.value(i, 0).toInt(), l.value(i, 1).toInt(), num(l.value(i, 2)), num(l.value(i, 3)), num(l.value(i, 4)),
                num(l.value(i, 5))};
        kTotal += x.k;
        cpTotal += x.horasCP;
        moTotal += x.horasMO;
        lineas.push_back(x);
    }
    // A line's share is its part of the order's kilos. Lines of 30 and 70 kg get 0.3 and 0.7. When
    // no line has kilos, each gets an equal share, so two lines get 0.5 each.
    const auto parteK = [&](const Linea& x) { return kTotal == 0 ? 1.0 / lineas.size() : x.k / kTotal; };

    // All raw material is one pool, split among the lines by their kilo share.
    const double cmp = costoEntregado(bd, orden, QStringLiteral("MP"));
    // Packaging: each line's cost split by the standard use of each presentation.
    QHash<qint64, double> costoME;
    const Answer me = bd.consultar(QStringLiteral("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=? AND Clase='ME'"),
                                     {orden});
    // Each packaging material line is split by its recorded use per presentation line. A cost of
    // 90 used 2 and 1 gives 60 and 30. With no recorded use it falls back to the kilo share.
    for (int j = 0; j < me.rowCount(); ++j) {
        const qint64 idMat = me.value(j, 0).toInt();
        const double costo = costoEntregado(bd, orden, QStringLiteral("ME"), idMat);
        const double usoTotal = num(bd.escalar(
            QStringLiteral("SELECT IFNULL(SUM(Cantidad),0) FROM OrdenEmpaqueUso WHERE IdOrdenMaterial=?"), {idMat}));
        for (const Linea& x : lineas) {
            const double uso = num(bd.escalar(QStringLiteral("SELECT IFNULL(SUM(Cantidad),0) FROM OrdenEmpaqueUso"
                                                               " WHERE IdOrdenMaterial=? AND IdOrdenPresentacion=?"),
                                                {idMat, x.id}));
            costoME[x.id] += usoTotal == 0 ? costo * parteK(x) : costo * uso / usoTotal;
        }
    }
    Costeo out;
    // Expenses are the final quantity times the snapshot cost of each OrdenCostos row.
    out.gastos = supuesto.sinCantidades ? 0.0 : num(bd.escalar(
        QStringLiteral("SELECT IFNULL(SUM(CantidadFinal*Costo),0) FROM OrdenCostos WHERE IdOrdenProduccion=?"), {orden}));
    // Labour is valid hours times the operator item's current catalog cost per hour. It is not the
    // CosteoOperarios snapshot, so recosting after a catalog change moves it.
    out.manoObra = supuesto.sinCantidades || supuesto.sinCostoHora ? 0.0 : num(bd.escalar(
        QStringLiteral("SELECT IFNULL(SUM(oo.HorasValidas*pc.Costo),0) FROM OrdenOperarios oo JOIN Operarios op ON"
                       " op.IdOperario=oo.IdOperario JOIN ProduccionCostos pc ON pc.IdCostoProduccion=op.IdCostoProduccion"
                       " WHERE oo.IdOrdenProduccion=?"),
        {orden}));

    // These values are read once per costing and copied onto every line. A missing exchange rate
    // makes the dollar figures 0 through div0.
    const double tc = parametro(bd, "TipoCambio"), iva = parametro(bd, "IVA"), recargo = parametro(bd, "RecargoP90");
    const QString moneda = bd.escalar(QStringLiteral("SELECT Valor FROM Parametros WHERE Parametro='Moneda'")).str();

    for (const Linea& x : lineas) {
        const Answer p = bd.consultar(QStringLiteral("SELECT Costo, Factor, Margen, PrecioUS FROM Presentaciones WHERE IdPresentacion=?"),
                                        {x.presentacion});
        // A presentation missing from the catalog costs as 0 with factor 1, so ratios by factor
        // stay defined.
        const double costo = p.isEmpty() ? 0 : num(p.value(0, 0)), factor = p.isEmpty() ? 1 : num(p.value(0, 1));
        FilaCosteo f;
        f.id = x.id;
        f.presentacion = x.presentacion;
        f.q = x.q;
        f.k = x.k;
        f.mp = cmp * parteK(x);
        f.me = costoME.value(x.id);
        // Expenses split by CP hours and labour by MO hours. Each falls back to the kilo share
        // when its hour total is 0. For example, expenses of 100 with CP hours 3 and 1 give 75 and
        // 25.
        f.mo = out.gastos * (cpTotal == 0 ? parteK(x) : x.horasCP / cpTotal) +
               out.manoObra * (moTotal == 0 ? parteK(x) : x.horasMO / moTotal);
        f.costoS = costoStandard(bd, x.presentacion, tipo);
        f.std = f.costoS * x.q;
        f.kiloActual = div0(costo, factor);
        // Stock across all lots and warehouses, divided by the factor. For example, 200 KU at
        // factor 2 is 100 units.
        f.existencia = div0(num(bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CantidadKU),0) FROM Existencias WHERE IdPresentacion=?"),
                                           {x.presentacion})),
                            factor);
        f.actual = costo;
        f.margen = p.isEmpty() ? 0 : num(p.value(0, 2));
        f.pActual = p.isEmpty() ? 0 : num(p.value(0, 3));
        f.tc = tc;
        f.iva = iva;
        f.recargo = recargo;
        f.moneda = moneda;
        // Keeps any final price already set on this line. It is Null for a line never priced or
        // never costed, and derivar then uses the suggested price.
        f.precio = bd.escalar(QStringLiteral("SELECT Precio FROM CosteoLineas WHERE IdTabla=?"), {x.id});
        out.filas.push_back(f);
    }
    return out;
}

// The costing of one order into CosteoLineas, whatever its state.
void escribirCosteo(Bd& bd, qint64 orden, const Costeo& k, const QString& ahora)
{
    // The upsert is keyed by line id. Precio is neither inserted nor updated, so a price given
    // through Set 29 survives recosting and a new line starts with Null.
    for (const FilaCosteo& f : k.filas) {
        // A new costing keeps a final price already given to the line.
        bd.ejecutar(QStringLiteral("INSERT INTO CosteoLineas (IdTabla, IdOrdenProduccion, IdPresentacion, CantidadProducida,"
                                     " KilosProducidos, CostoMP, CostoME, CostoMO, CostoSTD, CostoKiloActual, Existencia, CostoActual,"
                                     " Margen, PActual, TipoCambio, IVA, RecargoP90, Moneda)"
                                     " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT (IdTabla) DO UPDATE SET"
                                     " CantidadProducida=excluded.CantidadProducida, KilosProducidos=excluded.KilosProducidos,"
                                     " CostoMP=excluded.CostoMP, CostoME=excluded.CostoME, CostoMO=excluded.CostoMO,"
                                     " CostoSTD=excluded.CostoSTD, CostoKiloActual=excluded.CostoKiloActual,"
                                     " Existencia=excluded.Existencia, CostoActual=excluded.CostoActual, Margen=excluded.Margen,"
                                     " PActual=excluded.PActual, TipoCambio=excluded.TipoCambio, IVA=excluded.IVA,"
                                     " RecargoP90=excluded.RecargoP90, Moneda=excluded.Moneda"),
                      {f.id, orden, f.presentacion, f.q, f.k, f.mp, f.me, f.mo, f.std, f.kiloActual, f.existencia, f.actual,
                       f.margen, f.pActual, f.tc, f.iva, f.recargo, f.moneda});
    }
    // The costs it was costed with stay with it: each operator's cost an hour and each material line's catalog
    // cost, so its labour and its undelivered lines read the same after the catalogs change.
    bd.ejecutar(QStringLiteral("INSERT INTO CosteoOperarios (IdTabla, IdOrdenProduccion, Costo) SELECT oo.IdTabla, oo.IdOrdenProduccion,"
                               " pc.Costo FROM OrdenOperarios oo JOIN Operarios op ON op.IdOperario=oo.IdOperario"
                               " JOIN ProduccionCostos pc ON pc.IdCostoProduccion=op.IdCostoProduccion WHERE oo.IdOrdenProduccion=?"
                               " ON CONFLICT (IdTabla) DO UPDATE SET Costo=excluded.Costo"),
                {orden});
    // Every material line, of any class, gets its current catalog cost per K stored with the
    // costing.
    const Answer materiales = bd.consultar(QStringLiteral("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=?"), {orden});
    for (int i = 0; i < materiales.rowCount(); ++i)
        bd.ejecutar(QStringLiteral("INSERT INTO CosteoMateriales (IdTabla, IdOrdenProduccion, CostoK) VALUES (?,?,?)"
                                   " ON CONFLICT (IdTabla) DO UPDATE SET CostoK=excluded.CostoK"),
                    {materiales.value(i, 0), orden, costoKDeCatalogo(bd, materiales.value(i, 0).toInt())});
    // FechaCosteo is written last. ingresoProducto refuses an order whose FechaCosteo is older
    // than its FechaCierre.
    bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET FechaCosteo=? WHERE IDORDENPRODUCCION=?"), {ahora, orden});
}

void costearOrden(Bd& bd, qint64 orden, const QString& ahora)
{
    // Computes and writes with no range checks. Only the seed uses it. Get 25 checks before
    // writing.
    escribirCosteo(bd, orden, calcularCosteo(bd, orden), ahora);
}

// The figures Get 28 derives from a costing line.
struct Derivadas {
    // The figures derived from a stored line; none of them is kept in CosteoLineas.
    double total = 0, costoKilo = 0, variacionCosto = 0, costoProduccion = 0, costoExistencia = 0, promedio = 0, us = 0,
           usIva = 0, precio90 = 0, sugerido = 0, precio = 0, variacionPrecio = 0;
};

// Example: MP 60, ME 30 and MO 10 give a total of 100. At 50 kg that is 2 a kilo, which is +25%
// against a current 1.6. With stock of 100 units at 1.5 (150) and 50 produced, the average is
// 250/150 ≈ 1.6667. At exchange rate 8 that is ≈0.2083 US. IVA and margin then multiply it by
// (1+%/100), and the P90 surcharge applies to the suggested price.
Derivadas derivar(const FilaCosteo& f)
{
    Derivadas d;
    d.total = f.mp + f.me + f.mo;
    d.costoKilo = div0(d.total, f.k);
    d.variacionCosto = variacion(d.costoKilo, f.kiloActual);
    d.costoProduccion = div0(d.total, f.q);
    d.costoExistencia = f.existencia * f.actual;
    d.promedio = div0(d.costoExistencia + d.total, f.existencia + f.q);
    d.us = div0(d.promedio, f.tc);
    d.usIva = d.us * (1 + f.iva / 100);
    d.sugerido = d.usIva * (1 + f.margen / 100);
    d.precio90 = d.sugerido * (1 + f.recargo / 100);
    d.precio = f.precio.isNull() ? d.sugerido : num(f.precio);
    d.variacionPrecio = variacion(d.precio, f.pActual);
    return d;
}

// Every figure Get 28 shows of a costing line, named as the closing window titles its columns, in the order the
// costing checks them.
QVector<std::pair<const char*, double>> figuras(const FilaCosteo& f)
{
    const Derivadas d = derivar(f);
    // The order matters in two ways. revisarFiguras refuses the first figure out of range in this
    // order. causaDeCatalogo and revisarCosteoAlFinalizar also pick a figure of another costing by
    // its position j, so this list must keep the same layout for every line.
    return {{"Costo MP", f.mp},
            {"Costo ME", f.me},
            {"Costo MO", f.mo},
            {"Costo STD", f.std},
            {"Costo Total", d.total},
            {"Cos. Kg/Un Prd", d.costoKilo},
            {"Cos. Kg/Un Act", f.kiloActual},
            {"% Var. Costo", d.variacionCosto},
            {"Costo Produccion", d.costoProduccion},
            {"Existencia", f.existencia},
            {"Costo Existencia", d.costoExistencia},
            {"Costo Promedio", d.promedio},
            {"Costo Prom. US.", d.us},
            {"Costo Prom. US. IVA", d.usIva},
            {"Precio P90 US.", d.precio90},
            {"Precio Sugerido", d.sugerido},
            {"Precio Final", d.precio},
            {"% Var. Precio", d.variacionPrecio}};
}

QString nombreFigura(const char* figura, qint64 presentacion)
{
    // For example "Costo MO (presentacion 301)". sinSubir matches before and after figures by this
    // exact text.
    return QStringLiteral("%1 (presentacion %2)").arg(QString::fromLatin1(figura)).arg(presentacion);
}

// What of the catalogs put figure `j` of line `i` out of range, as the sentence that tells the user what to change:
// the cost an hour of the operators' cost items, or the presentation's standard cost. Empty when neither.
QString causaDeCatalogo(Bd& bd, qint64 orden, const Costeo& k, int i, int j)
{
    const FilaCosteo& f = k.filas.at(i);
    // Only the standard-cost figure is blamed on the presentation's standard cost, quoted per
    // unit.
    if (qstrcmp(figuras(f).at(j).first, "Costo STD") == 0)
        return QStringLiteral(" Corrija el costo estandar de la presentacion %1 (%2).").arg(f.presentacion).arg(textoCifra(f.costoS));
    // With no labour, the hourly costs cannot be what put the figure out of range.
    if (k.manoObra == 0)
        return {};
    Supuesto s;
    s.sinCostoHora = true;
    // The order is costed again with labour at 0 an hour. The hourly costs are named only when the
    // same figure then comes back in range. When the line count differs, or the figure is still
    // out, no cause is given.
    const Costeo sinHora = calcularCosteo(bd, orden, s);
    if (sinHora.filas.size() != k.filas.size() || !dentroDelRango(figuras(sinHora.filas.at(i)).at(j).second))
        return {};
    // Lists each cost item once, by item id, and only for operators with non-zero valid hours, as
    // "name (cost)" joined by commas.
    const Answer items = bd.consultar(QStringLiteral("SELECT DISTINCT pc.CostoProduccion, pc.Costo, pc.IdCostoProduccion FROM OrdenOperarios oo"
                                                     " JOIN Operarios op ON op.IdOperario=oo.IdOperario JOIN ProduccionCostos pc"
                                                     " ON pc.IdCostoProduccion=op.IdCostoProduccion WHERE oo.IdOrdenProduccion=?"
                                                     " AND oo.HorasValidas<>0 ORDER BY pc.IdCostoProduccion"),
                                      {orden});
    QStringList nombres;
    for (int r = 0; r < items.rowCount(); ++r)
        nombres << QStringLiteral("%1 (%2)").arg(items.value(r, 0).str(), textoCifra(num(items.value(r, 1))));
    if (nombres.isEmpty())
        return {};
    return QStringLiteral(" Corrija el costo de %1 en los costos de produccion.").arg(nombres.join(QStringLiteral(", ")));
}

// The first figure of a costing out of the range for which `culpa` holds, refused naming it and, when it comes
// from a catalog, what to change there.
template <class Culpa>
void revisarFiguras(Bd& bd, qint64 orden, const Costeo& k, Culpa culpa)
{
    // Lines are scanned in order, then figures in figuras order. The first figure that is both out
    // of range and accepted by culpa throws, so nothing after the call runs.
    for (int i = 0; i < k.filas.size(); ++i) {
        const auto lista = figuras(k.filas.at(i));
        for (int j = 0; j < lista.size(); ++j)
            if (!dentroDelRango(lista.at(j).second) && culpa(i, j))
                throw Rechazo(textoFueraDeRango(lista.at(j).second, nombreFigura(lista.at(j).first, k.filas.at(i).presentacion)) +
                              causaDeCatalogo(bd, orden, k, i, j));
    }
}

Answer lineasCosto(Bd& bd, qint64 orden);

// Get 25: costs a finished order whose product has not entered stock; elsewhere nothing happens. Every figure
// the costing shows must stay a figure, or the costing is refused (and nothing of it kept) naming the first
// that leaves the range, with its presentation.
Answer costear(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    // An order that is unknown, not finished, or already entered to stock returns here without
    // costing. The reply is the same as on success.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=? AND Estado='F' AND EPT=0"), {orden}))
        return db::respuestaError();
    const Costeo k = calcularCosteo(c.bd, orden);
    // Every out-of-range figure is refused. It runs before escribirCosteo, so a refused costing
    // leaves nothing behind.
    revisarFiguras(c.bd, orden, k, [](int, int) { return true; });
    escribirCosteo(c.bd, orden, k, c.ahoraIso());
    return db::respuestaError();
}

// The order's last costing, one row per presentation line, with the figures derived from it.
Answer lineasCosto(Bd& bd, qint64 orden)
{
    // Reads the stored costing, including the exchange rate, IVA and surcharge saved with it.
    // Later parameter changes therefore do not alter a costed line.
    const Answer r = bd.consultar(
        QStringLiteral("SELECT k.IdTabla, k.IdPresentacion, p.IdArticulo, p.Descripcion, IFNULL(pr.Nombre,''), k.CantidadProducida,"
                       " k.KilosProducidos, k.CostoMP, k.CostoME, k.CostoMO, k.CostoSTD, k.CostoKiloActual, k.Existencia,"
                       " k.CostoActual, k.Margen, k.PActual, k.TipoCambio, k.IVA, k.RecargoP90, k.Moneda, k.Precio"
                       " FROM CosteoLineas k JOIN Presentaciones p ON p.IdPresentacion=k.IdPresentacion"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor WHERE k.IdOrdenProduccion=? ORDER BY k.IdTabla"),
        {orden});
    // ingresoProducto reads this row by position: 1 IdPresentacion, 5 CantidadProducida, 14
    // VariacionCosto, 16 Existencia, 18 CostoPromedio and 27 VariacionPrecio. Reordering these
    // names breaks it.
    QStringList columnas;
    for (const char* n : {"IdTabla", "IdPresentacion", "IdArticulo", "Descripcion", "Proveedor", "CantidadProducida",
                          "KilosProducidos", "CostoMP", "CostoME", "CostoMO", "CostoSTD", "CostoTotal", "CostoKilo",
                          "CostoKiloActual", "VariacionCosto", "CostoProduccion", "Existencia", "CostoExistencia",
                          "CostoPromedio", "CostoActual", "Margen", "CostoPromedioUS", "CostoPromedioUSIVA", "Precio90",
                          "PSugerido", "PActual", "Precio", "VariacionPrecio", "sMoneda"})
        columnas << QString::fromLatin1(n);
    Answer out(columnas);
    for (int i = 0; i < r.rowCount(); ++i) {
        // Only the fields derivar needs are filled. CostoSTD and the ids pass through from the
        // query unchanged.
        FilaCosteo f;
        f.q = num(r.value(i, 5));
        f.k = num(r.value(i, 6));
        f.mp = num(r.value(i, 7));
        f.me = num(r.value(i, 8));
        f.mo = num(r.value(i, 9));
        f.kiloActual = num(r.value(i, 11));
        f.existencia = num(r.value(i, 12));
        f.actual = num(r.value(i, 13));
        f.margen = num(r.value(i, 14));
        f.pActual = num(r.value(i, 15));
        f.tc = num(r.value(i, 16));
        f.iva = num(r.value(i, 17));
        f.recargo = num(r.value(i, 18));
        f.precio = r.value(i, 20);
        const Derivadas d = derivar(f);
        out.appendRow({r.value(i, 0), r.value(i, 1), r.value(i, 2), r.value(i, 3), r.value(i, 4), Value(f.q), Value(f.k),
                       r.value(i, 7), r.value(i, 8), r.value(i, 9), r.value(i, 10), Value(d.total), Value(d.costoKilo),
                       Value(f.kiloActual), Value(d.variacionCosto), Value(d.costoProduccion), Value(f.existencia),
                       Value(d.costoExistencia), Value(d.promedio), Value(f.actual), Value(f.margen), Value(d.us),
                       Value(d.usIva), Value(d.precio90), Value(d.sugerido), Value(f.pActual), Value(d.precio),
                       Value(d.variacionPrecio), r.value(i, 19)});
    }
    return out;
}

// Get 28: the order's last costing.
Answer costosOrden(Contexto& c)
{
    return lineasCosto(c.bd, c.entero(QStringLiteral("IdOrdenProduccion")));
}

// Set 29: the final price of one costed line.
Answer precioFinal(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    const double precio = c.decimal(QStringLiteral("Precio"));
    // One query checks both that the line has been costed and the state of its order.
    const Answer o = c.bd.consultar(QStringLiteral("SELECT o.Estado FROM CosteoLineas k JOIN PRODUCCIONORDENENC o ON"
                                                   " o.IDORDENPRODUCCION=k.IdOrdenProduccion WHERE k.IdTabla=?"),
                                    {id});
    if (o.isEmpty())
        throw Rechazo(QStringLiteral("La linea %1 no esta costeada").arg(id));
    // Once the order is validated, its prices are frozen.
    if (o.value(0, 0).str() == QLatin1String("V"))
        throw Rechazo(QStringLiteral("La orden ya fue validada"));
    // A negative price, infinity or NaN is refused.
    if (!std::isfinite(precio) || precio < 0)
        throw Rechazo(QStringLiteral("Precio invalido"));
    // The variation against the current price, which the line shows, stays a figure.
    cifraDerivada(variacion(precio, num(c.bd.escalar(QStringLiteral("SELECT PActual FROM CosteoLineas WHERE IdTabla=?"), {id}))),
                  QStringLiteral("% Var. Precio"));
    // Written only after the variation check above has passed. Precio is the one column of
    // CosteoLineas that costing never overwrites.
    c.bd.ejecutar(QStringLiteral("UPDATE CosteoLineas SET Precio=? WHERE IdTabla=?"), {precio, id});
    return db::respuestaError();
}

// Inventory against production cost of an order, from posted movements only: delivered rows out, applied
// returns back in. Always one row; the differences are 0 once the order is closed.
Answer resumen(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    // A closed order multiplies every difference by k = 0. The raw sums are still returned.
    const bool cerrada = c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=? AND Cerrada=1"), {orden});
    const auto salida = [&](const char* clase) {
        // Delivered entries in state 'E' of one class, at their own cost, with no returns
        // subtracted.
        return num(c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CantidadKU*CostoKU),0) FROM Entregas WHERE IdOrdenProduccion=?"
                                               " AND Estado='E' AND substr(Tipo,3,2)=?"),
                                {orden, QString::fromLatin1(clase)}));
    };
    const auto entrada = [&](const char* clase) {
        // Returns posted to MovimientosCierre, of type "E1" plus the class, at their own cost.
        return num(c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CantidadKU*CostoKU),0) FROM MovimientosCierre"
                                               " WHERE IdOrdenProduccion=? AND Tipo=?"),
                                {orden, QStringLiteral("E1") + QString::fromLatin1(clase)}));
    };
    const double salMP = salida("MP"), entMP = entrada("MP"), salME = salida("ME"), entME = entrada("ME");
    const double cmp = costoEntregado(c.bd, orden, QStringLiteral("MP")), cme = costoEntregado(c.bd, orden, QStringLiteral("ME"));
    // The two sides count returns differently. Production uses costoEntregado, which subtracts
    // every registered return at the cost of its delivery. Inventory subtracts only the posted
    // rows, at their own cost.
    const double miMP = salMP - entMP, miME = salME - entME, total = miMP + miME, produccion = cmp + cme;
    const double k = cerrada ? 0.0 : 1.0;
    QStringList columnas;
    for (const char* n : {"SalidaME", "EntradaME", "CostoMIME", "CostoME", "DiferenciaME", "SalidaMP", "EntradaMP", "CostoMIMP",
                          "CostoMP", "DiferenciaMP", "CostoMITotal", "CostoProduccion", "Diferencia", "Variacion"})
        columnas << QString::fromLatin1(n);
    Answer out(columnas);
    // Variacion is (total − production)/total × 100. For example, inventory 1000 against
    // production 980 gives 2. A total of 0 gives 0.
    out.appendRow({Value(salME), Value(entME), Value(miME), Value(cme), Value(k * (miME - cme)), Value(salMP), Value(entMP),
                   Value(miMP), Value(cmp), Value(k * (miMP - cmp)), Value(total), Value(produccion),
                   Value(k * (total - produccion)), Value(k * div0(total - produccion, total) * 100.0)});
    return out;
}

// Two decimals, the form used in the variation refusals.
QString pct(double v) { return QString::number(v, 'f', 2); }

// EPT: the checks before validating, then the finished product into stock.
Answer ingresoProducto(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Answer o = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada, EPT, FechaCosteo, FechaCierre, IdLote"
                                                   " FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {orden});
    if (o.isEmpty())
        throw Rechazo(QStringLiteral("La orden %1 no existe").arg(orden));
    // Product already entered: a repeated call does nothing.
    if (o.value(0, 2).toInt() != 0)
        return db::respuestaError();
    // The order must be finished and closed.
    if (o.value(0, 0).str() != QLatin1String("F") || o.value(0, 1).toInt() == 0)
        throw Rechazo(QStringLiteral("La orden %1 no ha sido cerrada").arg(orden));
    // There must be a costing, and it must be no older than the last closing. A closing after the
    // costing forces a new Get 25.
    if (o.value(0, 3).isNull() || (!o.value(0, 4).isNull() && o.value(0, 3).toDateTime() < o.value(0, 4).toDateTime()))
        throw Rechazo(QStringLiteral("La orden %1 no ha sido costeada").arg(orden));
    // Checks use the stored costing, not a fresh computation.
    const Answer l = lineasCosto(c.bd, orden);
    for (int i = 0; i < l.rowCount(); ++i) {
        const Answer v = c.bd.consultar(QStringLiteral("SELECT CostoMinimo, CostoMaximo, PrecioMinimo, PrecioMaximo"
                                                       " FROM VariacionesPresentacion WHERE IdPresentacion=?"),
                                        {l.value(i, 1)});
        // A presentation with no bounds row is not checked. Bounds are inclusive at both ends.
        if (v.isEmpty())
            continue;
        const auto fuera = [&](const char* que, double x, double min, double max) {
            if (x < min || x > max)
                throw Rechazo(QStringLiteral("Presentacion %1: variacion de %2 %3% fuera del rango (%4% a %5%)")
                                  .arg(l.value(i, 1).str(), QString::fromLatin1(que), pct(x), pct(min), pct(max)));
        };
        // Columns 14 and 27 of lineasCosto are the cost and price variations in percent.
        fuera("costo", num(l.value(i, 14)), num(v.value(0, 0)), num(v.value(0, 1)));
        fuera("precio", num(l.value(i, 27)), num(v.value(0, 2)), num(v.value(0, 3)));
    }
    // Column 13 of resumen is Variacion. Its sign is ignored.
    const double variacionInv = num(resumen(c).value(0, 13));
    // A missing TolVariacion reads as 0, which allows no difference at all.
    const double tolerancia = parametro(c.bd, "TolVariacion");
    if (std::fabs(variacionInv) > tolerancia)
        throw Rechazo(QStringLiteral("La diferencia entre inventario y costo (%1%) excede la tolerancia de %2%")
                          .arg(pct(variacionInv), pct(tolerancia)));
    // Each line's effective production enters its receiving warehouse (the first finished-product one when
    // none was recorded) in the order's lot, at its cost per KU.
    const Answer p = c.bd.consultar(QStringLiteral("SELECT op.IdTabla, op.IdPresentacion, IFNULL(op.CantidadProducida,op.Cantidad),"
                                                   " IFNULL(op.IdBodega,(SELECT b.IdBodega FROM Bodegas b JOIN BodegasParametro bp ON"
                                                   " bp.IdBodega=b.IdBodega AND bp.TipoParametro='ProPT' WHERE b.Estado='A'"
                                                   " ORDER BY b.IdBodega LIMIT 1)),"
                                                   " p.Factor FROM OrdenPresentaciones op JOIN Presentaciones p ON"
                                                   " p.IdPresentacion=op.IdPresentacion WHERE op.IdOrdenProduccion=?"),
                                    {orden});
    const Value lote = o.value(0, 5);
    for (int i = 0; i < p.rowCount(); ++i) {
        // KU are quantity times factor. For example, 50 units at factor 2 is 100 KU.
        const double ku = num(p.value(i, 2)) * num(p.value(i, 4));
        // A line is skipped when it has nothing produced, no warehouse (not even the fallback), or
        // the order has no lot.
        if (ku == 0 || p.value(i, 3).isNull() || lote.isNull())
            continue;
        // Cost per KU is the line's costed total over its KU. For example, 500 over 100 is 5.
        const double costo = div0(num(c.bd.escalar(QStringLiteral("SELECT CostoMP+CostoME+CostoMO FROM CosteoLineas WHERE IdTabla=?"),
                                                   {p.value(i, 0)})),
                                  ku);
        // Adds to an existing row for the same presentation, lot and warehouse instead of failing
        // on it.
        c.bd.ejecutar(QStringLiteral("INSERT INTO Existencias (IdPresentacion, IdLote, IdBodega, CantidadKU) VALUES (?,?,?,?)"
                                     " ON CONFLICT (IdPresentacion, IdLote, IdBodega) DO UPDATE SET CantidadKU=CantidadKU+excluded.CantidadKU"),
                      {p.value(i, 1), lote, p.value(i, 3), ku});
        // The lot's stock, and the presentation's that every later costing reads, stay figures (the refusal
        // undoes the entry).
        const Answer x = c.bd.consultar(QStringLiteral("SELECT x.CantidadKU, IFNULL(l.Numero_Lote,x.IdLote), (SELECT SUM(CantidadKU)"
                                                       " FROM Existencias WHERE IdPresentacion=x.IdPresentacion) FROM Existencias x"
                                                       " LEFT JOIN Lotes l ON l.IdLote=x.IdLote WHERE x.IdPresentacion=? AND x.IdLote=?"
                                                       " AND x.IdBodega=?"),
                                        {p.value(i, 1), lote, p.value(i, 3)});
        // Both stock figures are rounded to four decimals before the check. The second is the
        // whole presentation in units, that is KU divided by the factor.
        cifraEnRango(redondo4(num(x.value(0, 0))),
                     QStringLiteral("Existencia (presentacion %1, lote %2)").arg(p.value(i, 1).str(), x.value(0, 1).str()));
        cifraEnRango(redondo4(div0(num(x.value(0, 2)), num(p.value(i, 4)))),
                     QStringLiteral("Existencia (presentacion %1)").arg(p.value(i, 1).str()));
        // The movement keeps the presentation quantity, the KU and the cost per KU, with the
        // caller's user.
        c.bd.ejecutar(QStringLiteral("INSERT INTO Movimientos (Tipo, IdOrdenProduccion, IdPresentacion, IdLote, IdBodega, Cantidad,"
                                     " CantidadKU, CostoKU, IdUsuario, Fecha) VALUES ('EPT',?,?,?,?,?,?,?,?,?)"),
                      {orden, p.value(i, 1), lote, p.value(i, 3), p.value(i, 2), ku, costo, c.texto(QStringLiteral("IdUsuario")),
                       c.ahoraIso()});
    }
    // The product entered at its average cost: that average becomes the presentation's cost. A line with no
    // stock and no production has no average and leaves the cost alone.
    for (int i = 0; i < l.rowCount(); ++i)
        if (num(l.value(i, 16)) + num(l.value(i, 5)) > 0) {
            // The new cost is the stored CostoPromedio (column 18). Its stock and production
            // (columns 16 and 5) come from the costing, not from the stock entered above.
            ejecutarRedondeado(c.bd, QStringLiteral("UPDATE Presentaciones SET Costo=ROUND(?,4) WHERE IdPresentacion=?"),
                          {num(l.value(i, 18)), l.value(i, 1)});
            // The new cost feeds the formulas that use the presentation: their figures stay in range.
            revisarUsosDeCosto(c, l.value(i, 1).toInt());
        }
    // Set last, so a refusal above leaves EPT at 0. Once EPT is 1, repeat calls return early, Set
    // 30 refuses, and Set 28 may validate.
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET EPT=1 WHERE IDORDENPRODUCCION=?"), {orden});
    return db::respuestaError();
}

// Set 28: validation of an order whose product has entered stock; it leaves the cost list.
Answer validar(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    // Another workstation may have validated it since this one loaded the order.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=? AND Estado='V'"), {orden}))
        throw Rechazo(QStringLiteral("La orden %1 ya fue validada").arg(orden));
    // Validation needs a finished, closed order whose product has entered stock.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=? AND Estado='F' AND Cerrada=1 AND EPT=1"),
                     {orden}))
        throw Rechazo(QStringLiteral("Debe ingresar el producto terminado antes de validar"));
    // State V also makes Set 29 refuse further price changes on the order.
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='V', FechaValida=?, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IDORDENPRODUCCION=?"),
                  {c.ahoraIso(), c.texto(QStringLiteral("IdUsuario")), c.ahoraIso(), orden});
    return db::respuestaError();
}

// Variaciones Get 01: a presentation's allowed variations (bounds 0 without a row) and its margin.
Answer variaciones(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdPresentacion"));
    // The LEFT JOINs let a presentation without an article, supplier or bounds still answer, with
    // '' or 0 in those columns.
    const Answer r = c.bd.consultar(
        QStringLiteral("SELECT p.IdArticulo, IFNULL(a.Descripcion,''), p.Descripcion, IFNULL(pr.Nombre,''), IFNULL(v.CostoMaximo,0),"
                       " IFNULL(v.CostoMinimo,0), IFNULL(v.PrecioMaximo,0), IFNULL(v.PrecioMinimo,0), p.Margen"
                       " FROM Presentaciones p LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                       " LEFT JOIN VariacionesPresentacion v ON v.IdPresentacion=p.IdPresentacion WHERE p.IdPresentacion=?"),
        {id});
    if (r.isEmpty())
        throw Rechazo(QStringLiteral("La presentacion %1 no existe").arg(id));
    Answer out({QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"), QStringLiteral("Presentacion"), QStringLiteral("Proveedor"),
                QStringLiteral("CostoMaximo"), QStringLiteral("CostoMinimo"), QStringLiteral("PrecioMaximo"),
                QStringLiteral("PrecioMinimo"), QStringLiteral("Margen")});
    // The query row is copied as it is. The column names come from out, in the same order as the
    // SELECT.
    out.appendRow(r.row(0));
    return out;
}

// Variaciones Get 02: the history of the settings, newest first.
Answer historialVariaciones(Contexto& c)
{
    // Newest first by insertion id, not by date.
    return c.bd.consultar(QStringLiteral("SELECT IFNULL(IdUsuario,'') AS IdUsuario, Fecha, CostoMaximo, CostoMinimo, PrecioMaximo,"
                                         " PrecioMinimo, Margen FROM VariacionesHistorial WHERE IdPresentacion=?"
                                         " ORDER BY IdTabla DESC"),
                          {c.entero(QStringLiteral("IdPresentacion"))});
}

// Variaciones Set 01: upserts the bounds, writes the presentation's margin and adds a history row.
Answer grabarVariaciones(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdPresentacion"));
    const double cMax = c.decimal(QStringLiteral("CostoMaximo")), cMin = c.decimal(QStringLiteral("CostoMinimo"));
    const double pMax = c.decimal(QStringLiteral("PrecioMaximo")), pMin = c.decimal(QStringLiteral("PrecioMinimo"));
    const double margen = c.decimal(QStringLiteral("Margen"));
    // Any non-finite value is refused before anything is written.
    for (double v : {cMax, cMin, pMax, pMin, margen})
        if (!std::isfinite(v))
            throw Rechazo(QStringLiteral("Valor no valido"));
    // Equal bounds are allowed, and so are bounds that do not include 0.
    if (pMin > pMax)
        throw Rechazo(QStringLiteral("La variacion minima en precio no puede ser mayor a la maxima"));
    if (cMin > cMax)
        throw Rechazo(QStringLiteral("La variacion minima en costo no puede ser mayor a la maxima"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Presentaciones WHERE IdPresentacion=?"), {id}))
        throw Rechazo(QStringLiteral("La presentacion %1 no existe").arg(id));
    const QString usuario = c.texto(QStringLiteral("IdUsuario"));
    // The positional values follow the table's columns: id, the cost minimum and maximum, the
    // price minimum and maximum, user, date. An existing row is overwritten.
    c.bd.ejecutar(QStringLiteral("INSERT INTO VariacionesPresentacion VALUES (?,?,?,?,?,?,?) ON CONFLICT (IdPresentacion) DO UPDATE SET"
                                 " CostoMinimo=excluded.CostoMinimo, CostoMaximo=excluded.CostoMaximo, PrecioMinimo=excluded.PrecioMinimo,"
                                 " PrecioMaximo=excluded.PrecioMaximo, IdUsuarioModifica=excluded.IdUsuarioModifica,"
                                 " FechaModifica=excluded.FechaModifica"),
                  {id, cMin, cMax, pMin, pMax, usuario, c.ahoraIso()});
    c.bd.ejecutar(QStringLiteral("UPDATE Presentaciones SET Margen=?, IdUsuarioModifica=?, FechaModifica=? WHERE IdPresentacion=?"),
                  {margen, usuario, c.ahoraIso(), id});
    // The margin sets the presentation's sale price in its formulas' versions.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaPresentaciones WHERE IdPresentacion=?"), {id}))
        revisarCostoYPrecio(c, id, margen, 0);
    // History is appended only after every check and write above has passed.
    c.bd.ejecutar(QStringLiteral("INSERT INTO VariacionesHistorial (IdPresentacion, CostoMinimo, CostoMaximo, PrecioMinimo, PrecioMaximo,"
                                 " Margen, IdUsuario, Fecha) VALUES (?,?,?,?,?,?,?,?)"),
                  {id, cMin, cMax, pMin, pMax, margen, usuario, c.ahoraIso()});
    return db::respuestaError();
}

// Get 30: the order's expense items (their snapshot cost) and one labour row per operator, at the cost an hour
// the order was costed with (the catalog cost of the operator's item while it was never costed).
Answer manoObraOrden(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    // Expense rows carry k=0 and operator rows k=1, so sorting by columns 7 and 8 lists expenses
    // first, each group by row id. An operator row uses its CosteoOperarios snapshot once the
    // order has been costed.
    return c.bd.consultar(
        QStringLiteral("SELECT pc.CostoProduccion AS DescripcionCosto, tm.TipoMedicion, oc.Cantidad, oc.Costo, oc.CantidadFinal,"
                       " oc.CantidadFinal*oc.Costo AS CostoMO, 0 AS k, oc.IdTabla AS i FROM OrdenCostos oc"
                       " JOIN ProduccionCostos pc ON pc.IdCostoProduccion=oc.IdCostoProduccion"
                       " JOIN TiposMedicion tm ON tm.IdTipoMedicion=pc.IdTipoMedicion WHERE oc.IdOrdenProduccion=?"
                       " UNION ALL SELECT pc.CostoProduccion || ' – ' || o.Operario, tm.TipoMedicion, oo.HorasValidas,"
                       " IFNULL(k.Costo,pc.Costo), oo.HorasValidas, oo.HorasValidas*IFNULL(k.Costo,pc.Costo), 1, oo.IdTabla"
                       " FROM OrdenOperarios oo LEFT JOIN CosteoOperarios k ON k.IdTabla=oo.IdTabla"
                       " JOIN Operarios o ON o.IdOperario=oo.IdOperario JOIN ProduccionCostos pc ON pc.IdCostoProduccion=o.IdCostoProduccion"
                       " JOIN TiposMedicion tm ON tm.IdTipoMedicion=pc.IdTipoMedicion WHERE oo.IdOrdenProduccion=?"
                       " ORDER BY 7, 8"),
        {orden, orden});
}

// Get 32: the order's stock movements (deliveries, returns, empty containers, finished product), in KU.
Answer movimientosOrden(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    // Merges both movement tables. Rows are ordered by date, then Movimientos before
    // MovimientosCierre on the same date, then by movement id.
    return c.bd.consultar(
        QStringLiteral("SELECT m.Tipo, p.IdArticulo, IFNULL(a.Descripcion,'') AS Articulo, p.Descripcion AS Presentacion, IFNULL(pr.Nombre,'') AS Proveedor,"
                       " m.CantidadKU AS Cantidad, m.CostoKU AS Costo, m.CantidadKU*m.CostoKU AS Total FROM"
                       " (SELECT Tipo, IdPresentacion, CantidadKU, CostoKU, Fecha, 0 AS o, IdMovimiento AS i FROM Movimientos WHERE IdOrdenProduccion=?"
                       "  UNION ALL SELECT Tipo, IdPresentacion, CantidadKU, CostoKU, Fecha, 1, IdMovimiento FROM MovimientosCierre"
                       "  WHERE IdOrdenProduccion=?) m"
                       " JOIN Presentaciones p ON p.IdPresentacion=m.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor ORDER BY m.Fecha, m.o, m.i"),
        {orden, orden});
}

// Set 30: the order goes back to closing; it stays finished, so the cost list still shows it.
Answer rechazar(Contexto& c)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Answer o = c.bd.consultar(QStringLiteral("SELECT Estado, Cerrada, EPT FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"),
                                    {orden});
    // Only finished, closed orders can be rejected.
    if (o.isEmpty() || o.value(0, 0).str() != QLatin1String("F") || o.value(0, 1).toInt() == 0)
        throw Rechazo(QStringLiteral("Solo se pueden rechazar ordenes cerradas no validadas"));
    // Once product has entered stock, rejection is refused.
    if (o.value(0, 2).toInt() != 0)
        throw Rechazo(QStringLiteral("El producto terminado ya fue ingresado, no se puede rechazar"));
    // Clearing Cerrada returns the order to closing. Estado stays 'F', and the next EPT needs it
    // closed again.
    c.bd.ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Cerrada=0, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IDORDENPRODUCCION=?"),
                  {c.texto(QStringLiteral("IdUsuario")), c.ahoraIso(), orden});
    return db::respuestaError();
}

} // namespace

QVector<CifraCosteo> cifrasDeLineasOrden(Bd& bd, qint64 orden)
{
    // As kept, to four decimals: the refusals quote them so.
    const Costeo k = calcularCosteo(bd, orden);
    // The first figure is the order's whole expenses plus labour. Each line then adds its MO share
    // and its total cost.
    QVector<CifraCosteo> out{{QStringLiteral("Costo MO (orden %1)").arg(orden), redondo4(k.gastos + k.manoObra)}};
    for (const FilaCosteo& f : k.filas) {
        out.push_back({nombreFigura("Costo MO", f.presentacion), redondo4(f.mo)});
        out.push_back({nombreFigura("Costo Total", f.presentacion), redondo4(f.mp + f.me + f.mo)});
    }
    return out;
}

namespace {
void sinSubir(const QVector<CifraCosteo>& antes, const QVector<CifraCosteo>& despues)
{
    // A figure whose name was absent before is compared against 0.
    QHash<QString, double> previas;
    for (const CifraCosteo& a : antes)
        previas.insert(a.nombre, a.valor);
    for (const CifraCosteo& d : despues)
        cifraSinSubir(d.valor, previas.value(d.nombre, 0.0), d.nombre);
}
} // namespace

void revisarCifrasDeLineas(Bd& bd, qint64 orden, const QVector<CifraCosteo>& antes)
{
    // The caller takes `antes` from cifrasDeLineasOrden before changing the order and calls this
    // after the change.
    sinSubir(antes, cifrasDeLineasOrden(bd, orden));
}

QVector<CifraCosteo> cifrasDeCosteoOrden(Bd& bd, qint64 orden)
{
    // The line figures come first. Their "Costo MO" and "Costo Total" names come back from figuras
    // with the same rounded values.
    QVector<CifraCosteo> out = cifrasDeLineasOrden(bd, orden);
    const Costeo k = calcularCosteo(bd, orden);
    for (const FilaCosteo& f : k.filas)
        for (const auto& [nombre, valor] : figuras(f))
            out.push_back({nombreFigura(nombre, f.presentacion), redondo4(valor)});
    return out;
}

void revisarCifrasDeCosteo(Bd& bd, qint64 orden, const QVector<CifraCosteo>& antes)
{
    sinSubir(antes, cifrasDeCosteoOrden(bd, orden));
}

// Costs the order twice: as it stands, and with final quantities and hours at 0.
void revisarCosteoAlFinalizar(Bd& bd, qint64 orden)
{
    const Costeo k = calcularCosteo(bd, orden);
    Supuesto s;
    s.sinCantidades = true;
    const Costeo sin = calcularCosteo(bd, orden, s);
    // Only a figure the window's quantities put out of range: those are what it can still correct.
    revisarFiguras(bd, orden, k, [&](int i, int j) {
        // A figure is refused only if it is back in range once the quantities are zeroed, since
        // only those quantities put it out. A differing line count blames nothing.
        return sin.filas.size() == k.filas.size() && dentroDelRango(figuras(sin.filas.at(i)).at(j).second);
    });
}

void procedimientosCosteo(Registro& r)
{
    // Options 28 and 30 exist under both get and set, with different handlers. The two procedures
    // registered with an empty option take no option code.
    const QString get = QStringLiteral("zubGetOrdenProduccion"), set = QStringLiteral("zubSetOrdenProduccion");
    r.agregar(get, QStringLiteral("25"), costear);
    r.agregar(get, QStringLiteral("28"), costosOrden);
    r.agregar(set, QStringLiteral("29"), precioFinal);
    r.agregar(get, QStringLiteral("30"), manoObraOrden);
    r.agregar(get, QStringLiteral("32"), movimientosOrden);
    r.agregar(set, QStringLiteral("28"), validar);
    r.agregar(set, QStringLiteral("30"), rechazar);
    r.agregar(QStringLiteral("zubGetProduccionDetalleCostos"), QString(), resumen);
    r.agregar(QStringLiteral("zubGetProduccionVariaciones"), QStringLiteral("01"), variaciones);
    r.agregar(QStringLiteral("zubGetProduccionVariaciones"), QStringLiteral("02"), historialVariaciones);
    r.agregar(QStringLiteral("zubSetProduccionVariaciones"), QStringLiteral("01"), grabarVariaciones);
    r.agregar(QStringLiteral("zubSetOrdenProduccionEPT"), QString(), ingresoProducto);
}

} // namespace standin
