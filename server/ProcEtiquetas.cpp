#include "server/Subsistemas.h"

namespace standin {

namespace {

using db::Answer;

// The presentations of an order with the order's lot and its dates, for its labels. The quantity is
// the produced one once recorded, else the ordered one. A lot without a date answers Null there.
Answer presentacionesEtiquetas(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT p.IdArticulo AS IdArticulo, IFNULL(a.Descripcion,'') AS Descripcion,"
                       " p.Descripcion AS Presentacion, IFNULL(l.Numero_Lote,'') AS Lote,"
                       " l.Fecha_Produccion AS FProd, l.Fecha_Vencimiento AS FVen,"
                       " IFNULL(op.CantidadProducida, op.Cantidad) AS Cantidad"
                       " FROM OrdenPresentaciones op JOIN PRODUCCIONORDENENC e ON e.IDORDENPRODUCCION=op.IdOrdenProduccion"
                       " JOIN Presentaciones p ON p.IdPresentacion=op.IdPresentacion"
                       " LEFT JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Lotes l ON l.IdLote=e.IdLote"
                       " WHERE op.IdOrdenProduccion=? ORDER BY op.IdTabla"),
        {c.entero(QStringLiteral("IdOrdenProduccion"))});
}

} // namespace

void procedimientosEtiquetas(Registro& r)
{
    r.agregar(QStringLiteral("zubGetOrdenProduccion"), QStringLiteral("36"), presentacionesEtiquetas);
}

} // namespace standin
