/*
 * Checks that the cost figures and sale prices of presentations stay valid figures after a change
 * to something they are built from. costoMateriaPrimaKilo prices one formula version per kilo of
 * product. revisarPresentacionEnVersion turns that, the version's labour cost and a presentation's
 * packing cost into per-unit figures and checks each one. The public functions differ only in
 * which presentation and version pairs they visit.
 */
#include "server/CostosFormula.h"
#include "platform/core/Citas.h"
#include "server/Limites.h"
#include <cmath>

namespace standin {

using db::Answer;

double costoMateriaPrimaKilo(Contexto& c, qint64 version)
{
    // Each component adds its standard use times a per-kilo price: the optimum presentation's
    // Costo/Factor when positive, else the mean of its matching presentations, else 0. E.g. 50%
    // with no shrink is 0.5, and at 400/50 = 8 per kilo it adds 4. A version with no components
    // sums to Null, which IFNULL turns into 0.
    return c.bd
        .escalar(QStringLiteral("SELECT IFNULL(SUM(" USO_COMPONENTE("c", "v") " * CASE WHEN IFNULL(po.Costo/po.Factor,0) > 0"
                                " THEN po.Costo/po.Factor ELSE IFNULL(" COSTO_COMPONENTE("c") ",0) END),0)"
                                " FROM FormulaComponentes c JOIN FormulaVersiones v ON v.IdTabla=c.IdVersionFormula"
                                " LEFT JOIN Presentaciones po ON po.IdPresentacion=c.IdPresentacionOptima"
                                " WHERE c.IdVersionFormula=?"),
                 {version})
        .toDouble();
}

// The cost build-up a presentation shows in one version of its formula (Costo MP, Costo MO, Costo Total) and
// the sale price shown from it, total cost x (margin / 100 + 1): each must stay a figure. A refusal names the
// version, since the editor shows one version at a time and the figure may be another one's.
namespace {

void revisarPresentacionEnVersion(Contexto& c, double factor, double costoEpq, double margen, qint64 version)
{
    // The description only labels the refusal messages.
    const QString nombre = c.bd.escalar(QStringLiteral("SELECT Descripcion FROM FormulaVersiones WHERE IdTabla=?"), {version}).str();
    const auto campo = [&](const char* n) {
        return QStringLiteral("%1 (version \"%2\")").arg(QLatin1String(n), citarValor(nombre));
    };
    // Labour cost per kilo is the sum of all the version's FormulaCostos rows, 0 when it has none.
    const double mo = c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(CostoKilo),0) FROM FormulaCostos WHERE IdVersionFormula=?"),
                                   {version})
                          .toDouble();
    // Factor turns per-kilo costs into per-unit costs: at Factor 0.5, a raw-material cost of 8 per
    // kilo gives 4.
    const double costoMp = cifraEnRango(redondo4(factor * costoMateriaPrimaKilo(c, version)), campo("Costo MP"));
    const double costoMo = cifraEnRango(redondo4(factor * mo), campo("Costo MO"));
    const double total = cifraDerivada(costoMp + costoEpq + costoMo, campo("Costo Total"));
    // The price is not kept; the call is made only for its check.
    cifraDerivada(total * (margen / 100 + 1), campo("Precio Venta"));
}

} // namespace

// The cost build-up and sale price of a presentation in every version of its formulas, with
// `empaqueAdicional` more packing cost per unit.
void revisarCostoYPrecio(Contexto& c, qint64 presentacion, double margen, double empaqueAdicional)
{
    // Packing cost per unit sums each packing line's Cantidad times that packing's cost per KU.
    // E.g. one 0.80 bag, one label from a roll of 1000 costing 150, and a twelfth of a 4.50 box
    // give 0.80 + 0.15 + 0.375 = 1.325.
    const Answer p = c.bd.consultar(
        QStringLiteral("SELECT p.Factor, IFNULL((SELECT SUM(e.Cantidad * q.Costo/q.Factor) FROM EmpaquesPresentacion e"
                       " JOIN Presentaciones q ON q.IdPresentacion=e.IdPresentacionEmpaque WHERE e.IdPresentacion=p.IdPresentacion),0)"
                       " FROM Presentaciones p WHERE p.IdPresentacion=?"),
        {presentacion});
    const double factor = p.value(0, 0).toDouble();
    // The extra packing is added before rounding and checking, so every version is tested with it
    // included.
    const double costoEpq = cifraEnRango(redondo4(p.value(0, 1).toDouble() + empaqueAdicional), QStringLiteral("Costo Empaque"));
    // Every version of every formula that lists the presentation, in id order.
    const Answer versiones = c.bd.consultar(QStringLiteral("SELECT v.IdTabla FROM FormulaVersiones v JOIN FormulaPresentaciones f"
                                                           " ON f.IdFormula=v.IdFormula WHERE f.IdPresentacion=? ORDER BY v.IdTabla"),
                                            {presentacion});
    for (int i = 0; i < versiones.rowCount(); ++i)
        revisarPresentacionEnVersion(c, factor, costoEpq, margen, versiones.value(i, 0).toInt());
}

// The same for every presentation of a version's formula, once the version's figures have changed.
void revisarPresentacionesDeVersion(Contexto& c, qint64 version)
{
    // One row per presentation of the version's formula, each with its own packing cost and
    // margin, so the version's new figures are checked against all of them.
    const Answer p = c.bd.consultar(
        QStringLiteral("SELECT p.Factor, IFNULL((SELECT SUM(e.Cantidad * q.Costo/q.Factor) FROM EmpaquesPresentacion e"
                       " JOIN Presentaciones q ON q.IdPresentacion=e.IdPresentacionEmpaque WHERE e.IdPresentacion=p.IdPresentacion),0),"
                       " IFNULL(p.Margen,0) FROM FormulaVersiones v JOIN FormulaPresentaciones f ON f.IdFormula=v.IdFormula"
                       " JOIN Presentaciones p ON p.IdPresentacion=f.IdPresentacion WHERE v.IdTabla=? ORDER BY p.IdPresentacion"),
        {version});
    for (int i = 0; i < p.rowCount(); ++i)
        revisarPresentacionEnVersion(c, p.value(i, 0).toDouble(),
                                     cifraEnRango(redondo4(p.value(i, 1).toDouble()), QStringLiteral("Costo Empaque")),
                                     p.value(i, 2).toDouble(), version);
}

void revisarUsosDeCosto(Contexto& c, qint64 presentacion)
{
    // Versions that use the presentation as a component's optimum, or that hold any component of
    // its article; matching by article alone covers every component whose mean cost could include
    // it, whatever the grade or supplier.
    const Answer versiones = c.bd.consultar(
        QStringLiteral("SELECT DISTINCT c.IdVersionFormula FROM FormulaComponentes c JOIN Presentaciones p ON"
                       " p.IdPresentacion=? WHERE c.IdPresentacionOptima=p.IdPresentacion OR c.IdArticulo=p.IdArticulo"
                       " ORDER BY 1"),
        {presentacion});
    for (int i = 0; i < versiones.rowCount(); ++i)
        revisarPresentacionesDeVersion(c, versiones.value(i, 0).toInt());
    // Presentations packed with this one are checked again with no extra packing, so their packing
    // cost is read as stored.
    const Answer empacadas = c.bd.consultar(
        QStringLiteral("SELECT DISTINCT e.IdPresentacion, IFNULL(p.Margen,0) FROM EmpaquesPresentacion e JOIN Presentaciones p"
                       " ON p.IdPresentacion=e.IdPresentacion WHERE e.IdPresentacionEmpaque=? ORDER BY 1"),
        {presentacion});
    for (int i = 0; i < empacadas.rowCount(); ++i)
        revisarCostoYPrecio(c, empacadas.value(i, 0).toInt(), empacadas.value(i, 1).toDouble(), 0);
}

} // namespace standin
