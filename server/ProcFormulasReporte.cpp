#include "server/Subsistemas.h"

namespace standin {

namespace {

using db::Answer;

// zubGetFormulas 01, the formula printout: one row per component of the formulas whose article code lies
// between @FInicial and @FFinal (codes without case; an empty bound leaves that side open; pre-formulas
// never). Each formula prints its active version, or its newest one when none is active. Rows come by
// the formula's article code, formula id and component letter, so a formula's rows are together.
// Porcentaje is answered as a fraction (12.5 % is 0.125): the layout's percent format multiplies by 100.
Answer formulasReporte(Contexto& c)
{
    const QString desde = c.textoOpcional(QStringLiteral("FInicial"));
    const QString hasta = c.textoOpcional(QStringLiteral("FFinal"));
    Answer a = c.bd.consultar(QStringLiteral(R"sql(
WITH elegidas AS (
    SELECT f.IdFormula, f.IdArticulo, f.Formula, f.TipoFormula,
        COALESCE((SELECT v.IdTabla FROM FormulaVersiones v WHERE v.IdFormula=f.IdFormula AND v.Estado='A'
                  ORDER BY v.IdTabla DESC LIMIT 1),
                 (SELECT v.IdTabla FROM FormulaVersiones v WHERE v.IdFormula=f.IdFormula
                  ORDER BY v.FechaCrea DESC, v.IdTabla DESC LIMIT 1)) AS IdVersion
    FROM Formulas f
    WHERE f.IdArticulo<>'' AND (?1='' OR f.IdArticulo>=?1) AND (?2='' OR f.IdArticulo<=?2))
SELECT e.IdFormula AS IdxFormula,
    CASE e.TipoFormula WHEN 1 THEN 'FORMULACION' ELSE 'FRACCIONAMIENTO' END AS Tipo,
    e.Formula AS Producto, v.Descripcion AS Version, v.FechaCrea AS Fecha,
    k.IdArticulo AS Codigo, IFNULL(ar.Descripcion, k.IdArticulo) AS Articulo, IFNULL(p.Nombre, '') AS Proveedor,
    k.Porcentaje / 100.0 AS Porcentaje, IFNULL(v.IdUsuarioCrea, '') AS Usuario
FROM elegidas e
JOIN FormulaVersiones v ON v.IdTabla=e.IdVersion
JOIN FormulaComponentes k ON k.IdVersionFormula=v.IdTabla
LEFT JOIN Articulos ar ON ar.IdArticulo=k.IdArticulo AND ar.IdTipoArticulo=k.IdTipoArticulo
LEFT JOIN Proveedores p ON p.IdProveedor=k.IdProveedor
ORDER BY e.IdArticulo, e.IdFormula, k.Literal, k.IdTabla
)sql"),
                              {desde, hasta});
    // The report's date and time: the server's clock, the same on every row.
    QStringList columnas = a.columns();
    columnas << QStringLiteral("REPORTDATE");
    Answer r(columnas);
    for (int i = 0; i < a.rowCount(); ++i) {
        QVector<db::Value> fila = a.row(i);
        fila << db::Value(c.ahora());
        r.appendRow(std::move(fila));
    }
    return r;
}

} // namespace

void procedimientosFormulasReporte(Registro& r)
{
    r.agregar(QStringLiteral("zubGetFormulas"), QStringLiteral("01"), formulasReporte);
}

} // namespace standin
