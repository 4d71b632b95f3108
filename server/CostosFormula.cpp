#include "server/CostosFormula.h"

namespace standin {

double costoMateriaPrimaKilo(Contexto& c, qint64 version)
{
    return c.bd
        .escalar(QStringLiteral("SELECT IFNULL(SUM(" USO_COMPONENTE("c", "v") " * CASE WHEN IFNULL(po.Costo/po.Factor,0) > 0"
                                " THEN po.Costo/po.Factor ELSE IFNULL(" COSTO_COMPONENTE("c") ",0) END),0)"
                                " FROM FormulaComponentes c JOIN FormulaVersiones v ON v.IdTabla=c.IdVersionFormula"
                                " LEFT JOIN Presentaciones po ON po.IdPresentacion=c.IdPresentacionOptima"
                                " WHERE c.IdVersionFormula=?"),
                 {version})
        .toDouble();
}

} // namespace standin
