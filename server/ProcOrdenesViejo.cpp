/*
 * Builds the rows of the older material-sheet prints for a production order and the list of
 * finished-product warehouses, and registers them under their procedure names and options. The
 * sheet is assembled from other registered procedures run with the same context (order header,
 * material rows, order lines), plus direct queries for delivery counts and the formula version's
 * instructions. Each material row is matched to its order line by position, and the header is
 * copied onto every row.
 */
#include "server/Subsistemas.h"

// Feeds of the older order prints (one material sheet per material line, with the order's header on every
// row) and the warehouses production is delivered into.
namespace standin {

namespace {

using db::Answer;
using db::Value;

// Looks up the handler registered for the procedure and option and runs it with the caller's own
// context, so it reads the same request parameters, IdOrdenProduccion included.
Answer llamar(Contexto& c, const char* procedimiento, const char* opcion)
{
    return registro().buscar(QString::fromLatin1(procedimiento), QString::fromLatin1(opcion))(c);
}

// Get 02 (MP) / Get 08 (ME): the rows of the order document's material sheet, each with the order's
// header, the material line it belongs to (IdRef) and that line's waste.
Answer hojaMateriales(Contexto& c, bool mp)
{
    const qint64 orden = c.entero(QStringLiteral("IdOrdenProduccion"));
    const Answer enc = llamar(c, "zubRepProduccionOrdenI", "01");
    // Option 03 gives the MP material rows and 04 the ME ones; the lines from 17/18 supply each
    // line's Merma by IdTabla.
    const Answer mat = llamar(c, "zubRepProduccionOrdenI", mp ? "03" : "04");
    const Answer lineas = llamar(c, "zubGetOrdenProduccion", mp ? "17" : "18");

    QStringList columnas = {QStringLiteral("TRANSACCION"), QStringLiteral("IDORDENPRODUCCION"), QStringLiteral("FECHA"),
                            QStringLiteral("ESTADO"), QStringLiteral("Area"), QStringLiteral("Responsable"),
                            QStringLiteral("Formula"), QStringLiteral("NumeroLote"), QStringLiteral("fProd"),
                            QStringLiteral("fVenc"), QStringLiteral("Clasificacion"), QStringLiteral("Version"),
                            QStringLiteral("fInicio"), QStringLiteral("fFin"), QStringLiteral("Usuario"),
                            QStringLiteral("Calidad"), QStringLiteral("Observaciones"), QStringLiteral("REPORTDATE"),
                            QStringLiteral("IdRef"), QStringLiteral("Codigo"), QStringLiteral("IdArticulo"),
                            QStringLiteral("Articulo"), QStringLiteral("Porcentaje"), QStringLiteral("CantidadReq"),
                            QStringLiteral("CantidadDes"), QStringLiteral("CantidadDev"), QStringLiteral("Merma"),
                            QStringLiteral("Lote"), QStringLiteral("Proveedor"), QStringLiteral("LoteVence"),
                            QStringLiteral("CantK"), QStringLiteral("tCantidadReq"), QStringLiteral("tCantidadDes"),
                            QStringLiteral("tCantidadDev")};
    // Both classes share the first 34 columns; MP adds Procedimiento and ME adds Detalle and
    // Picture, and each row below appends matching values.
    if (mp)
        columnas << QStringLiteral("Procedimiento");
    else
        columnas << QStringLiteral("Detalle") << QStringLiteral("Picture");
    Answer out(columnas);
    // With no header row the answer keeps its columns but has no rows, and no further queries run.
    if (enc.isEmpty())
        return out;

    // The sheet gives one row per assignment of each line (one row for a line without any), lines in id
    // order: so the rows are handed to their lines in that order.
    const Answer cuantas = c.bd.consultar(
        QStringLiteral("SELECT m.IdTabla, MAX(1, (SELECT COUNT(*) FROM Entregas e WHERE e.IdOrdenMaterial=m.IdTabla))"
                       " FROM OrdenMateriales m WHERE m.IdOrdenProduccion=? AND m.Clase=? ORDER BY m.IdTabla"),
        {orden, mp ? QStringLiteral("MP") : QStringLiteral("ME")});
    QVector<qint64> idRef;
    for (int i = 0; i < cuantas.rowCount(); ++i)
        for (qint64 k = cuantas.value(i, 1).toInt(); k > 0; --k)
            idRef << cuantas.value(i, 0).toInt();
    // Waste per line id; a ref with no entry, 0 included, falls back to 0.0 when the row is built.
    QHash<qint64, Value> merma;
    for (int i = 0; i < lineas.rowCount(); ++i)
        merma.insert(lineas.value(i, QStringLiteral("IdTabla")).toInt(), lineas.value(i, QStringLiteral("Merma")));
    // Only MP rows carry the formula version's instructions, '' when it has none.
    const Value procedimiento = mp ? c.bd.escalar(QStringLiteral("SELECT IFNULL(v.Instrucciones,'') FROM PRODUCCIONORDENENC o"
                                                                 " JOIN FormulaVersiones v ON v.IdTabla=o.IdVersionFormula"
                                                                 " WHERE o.IDORDENPRODUCCION=?"),
                                                  {orden})
                                   : Value();

    const auto e = [&](const char* col) { return enc.value(0, QString::fromLatin1(col)); };
    for (int i = 0; i < mat.rowCount(); ++i) {
        const auto m = [&](const char* col) { return mat.value(i, QString::fromLatin1(col)); };
        // Sheet rows past the expanded list get IdRef 0.
        const qint64 ref = i < idRef.size() ? idRef[i] : 0;
        // Header values come from its first row, some renamed: fProd from LoteProd, fVenc from
        // LoteVence, Usuario from UsuarioCrea, Calidad from AuditorCalidad; Codigo fills both
        // Codigo and IdArticulo, and REPORTDATE is the context's current time.
        QVector<Value> fila = {Value(QStringLiteral("ORDEN DE PRODUCCION")), e("IDORDENPRODUCCION"), e("FECHA"), e("ESTADO"),
                               e("Area"), e("Responsable"), e("Formula"), e("NumeroLote"), e("LoteProd"), e("LoteVence"),
                               e("Clasificacion"), e("Version"), e("fInicio"), e("fFin"), e("UsuarioCrea"),
                               e("AuditorCalidad"), e("Observaciones"), Value(c.ahora()), Value(ref), m("Codigo"),
                               m("Codigo"), m("Articulo"), m("Porcentaje"), m("CantidadReq"), m("CantidadDes"),
                               m("CantidadDev"), merma.value(ref, Value(0.0)), m("Lote"), m("Proveedor"),
                               m("LoteVence"), m("CantK"), m("tCantidadReq"), m("tCantidadDes"), m("tCantidadDev")};
        // ME rows get an empty Detalle and a null Picture.
        if (mp)
            fila << procedimiento;
        else
            fila << Value(QString()) << Value();
        out.appendRow(fila);
    }
    return out;
}

Answer hojaMP(Contexto& c) { return hojaMateriales(c, true); }
Answer hojaME(Contexto& c) { return hojaMateriales(c, false); }

// zubGetBodegas M: the active warehouses that receive finished product.
Answer bodegasProduccion(Contexto& c)
{
    // Only warehouses in state 'A' with a 'ProPT' parameter row, in id order, as IDBODEGA and
    // NOMBRE.
    return c.bd.consultar(QStringLiteral("SELECT b.IdBodega AS IDBODEGA, b.Nombre AS NOMBRE FROM Bodegas b"
                                         " JOIN BodegasParametro p ON p.IdBodega=b.IdBodega AND p.TipoParametro='ProPT'"
                                         " WHERE b.Estado='A' ORDER BY b.IdBodega"));
}

} // namespace

// Binds Get 02 and 08 to the MP and ME sheets and zubGetBodegas M to the warehouses.
void procedimientosOrdenesViejo(Registro& r)
{
    r.agregar(QStringLiteral("zubGetOrdenProduccion"), QStringLiteral("02"), hojaMP);
    r.agregar(QStringLiteral("zubGetOrdenProduccion"), QStringLiteral("08"), hojaME);
    r.agregar(QStringLiteral("zubGetBodegas"), QStringLiteral("M"), bodegasProduccion);
}

} // namespace standin
