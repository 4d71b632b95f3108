#include "server/Subsistemas.h"
#include "server/Limites.h"

namespace standin {

namespace {

using db::Answer;

// Search text to a LIKE pattern: blanks around it dropped, '%' the wildcard, '_' and '\' literal.
QString literalLike(const QString& texto)
{
    QString t = texto.trimmed();
    return t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
}
QString patronBusqueda(const QString& texto) { return QLatin1Char('%') + literalLike(texto) + QLatin1Char('%'); }

// ---- Formula classifications (options B and C answer ERROR 0/1 with the text in ERRDESC)

Answer respuestaClasificacion(const QString& error = {})
{
    return Answer({QStringLiteral("ERROR"), QStringLiteral("ERRDESC")},
                  {{db::Value(error.isEmpty() ? 0 : 1), db::Value(error)}});
}

struct RechazoClasificacion : Rechazo {
    explicit RechazoClasificacion(const QString& texto) : Rechazo(respuestaClasificacion(texto)) {}
};

// zubGetFormulas C: classifications whose name holds the search text, by name.
Answer buscarClasificaciones(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdFormulaCla AS IDFORMULACLA, Clasificacion AS CLASIFICACION"
                                         " FROM FormulaClasificaciones WHERE Clasificacion LIKE ? ESCAPE '\\'"
                                         " ORDER BY Clasificacion, IdFormulaCla"),
                          {patronBusqueda(c.texto(QStringLiteral("CONSULTA")))});
}

// A classification name as stored: required, and unique without case among the other rows.
QString nombreClasificacion(Contexto& c, qint64 propia)
{
    const QString nombre = c.texto(QStringLiteral("CLASIFICACION"));
    if (nombre.trimmed().isEmpty())
        throw RechazoClasificacion(QStringLiteral("La clasificacion es obligatoria"));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaClasificaciones WHERE Clasificacion=? AND IdFormulaCla<>?"),
                    {nombre, propia}))
        throw RechazoClasificacion(QStringLiteral("Ya existe la clasificacion %1").arg(nombre));
    return nombre;
}

// zubSetFormulas B: a new classification.
Answer clasificacionNueva(Contexto& c)
{
    const QString nombre = nombreClasificacion(c, 0);
    c.bd.ejecutar(QStringLiteral("INSERT INTO FormulaClasificaciones (Clasificacion) VALUES (?)"), {nombre});
    return respuestaClasificacion();
}

// zubSetFormulas C: renames a classification.
Answer clasificacionRenombrar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IDFORMULACLA"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaClasificaciones WHERE IdFormulaCla=?"), {id}))
        throw RechazoClasificacion(QStringLiteral("El registro %1 no existe").arg(id));
    const QString nombre = nombreClasificacion(c, id);
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaClasificaciones SET Clasificacion=? WHERE IdFormulaCla=?"), {nombre, id});
    return respuestaClasificacion();
}

// ---- Families

// zubGetFamilias I: every active family with its sub-family, by name.
Answer familiasSubFamilias(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT Descripcion AS Familia, SubFamilia, IdFamilia, IdSubFamilia FROM Familias"
                                         " WHERE Estado='A' AND IdSubFamilia IS NOT NULL"
                                         " ORDER BY Descripcion, SubFamilia"));
}

// zubGetFamilias 02: the active families with their code, by id.
Answer familiasCodigo(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdFamilia, Descripcion, IFNULL(FamiliaID,'') AS FamiliaID FROM Familias"
                                         " WHERE Estado='A' ORDER BY IdFamilia"));
}

// zubGetProduccionFormulasFR 01: for each fractioning formula of the family's articles, one row per
// presentation linked to it, with its packaging and measure.
Answer formulasFraccionamiento(Contexto& c)
{
    return c.bd.consultar(
        QStringLiteral("SELECT f.IdFormula AS IdFormulaFR, IFNULL(p.IdEmpaque,0) AS IdEmpaque, IFNULL(e.Descripcion,'')"
                       " AS Empaque, IFNULL(p.IdMedida,0) AS IdMedida, IFNULL(m.Descripcion,'') AS Medida"
                       " FROM Formulas f JOIN Articulos a ON a.IdArticulo=f.IdArticulo AND a.IdTipoArticulo=f.IdTipoArticulo"
                       " JOIN FormulaPresentaciones fp ON fp.IdFormula=f.IdFormula"
                       " JOIN Presentaciones p ON p.IdPresentacion=fp.IdPresentacion"
                       " LEFT JOIN Empaques e ON e.IdEmpaque=p.IdEmpaque LEFT JOIN Medidas m ON m.IdMedida=p.IdMedida"
                       " WHERE f.TipoFormula=2 AND a.IdFamilia=? ORDER BY f.IdFormula, p.IdPresentacion"),
        {c.entero(QStringLiteral("IdFamilia"))});
}

// ---- Fractioning wizard

// Active finished products that no formula produces, with their grade; `filtro` narrows them.
Answer articulosSinFormula(Contexto& c, const QString& filtro, const QVector<db::Value>& args)
{
    return c.bd.consultar(
        QStringLiteral("SELECT a.IdArticulo, a.IdTipoArticulo, a.Descripcion AS Articulo, t.Descripcion AS Tipo"
                       " FROM Articulos a JOIN TiposArticulo t ON t.IdTipoArticulo=a.IdTipoArticulo"
                       " WHERE a.Clase='PT' AND a.Estado='A' AND NOT EXISTS (SELECT 1 FROM Formulas f"
                       " WHERE f.IdArticulo=a.IdArticulo AND f.IdTipoArticulo=a.IdTipoArticulo) AND ") +
            filtro + QStringLiteral(" ORDER BY a.IdArticulo, a.IdTipoArticulo"),
        args);
}

// zubGetFormulas N: by family and sub-family.
Answer sinFormulaPorFamilia(Contexto& c)
{
    return articulosSinFormula(c,
                               QStringLiteral("a.IdFamilia IN (SELECT IdFamilia FROM Familias WHERE IdFamilia=?"
                                              " AND IdSubFamilia=?)"),
                               {c.entero(QStringLiteral("IdFamilia")), c.entero(QStringLiteral("IdSubFamilia"))});
}

// zubGetFormulas O: by a text in the description.
Answer sinFormulaPorDescripcion(Contexto& c)
{
    return articulosSinFormula(c, QStringLiteral("a.Descripcion LIKE ? ESCAPE '\\'"),
                               {patronBusqueda(c.texto(QStringLiteral("Consulta")))});
}

// zubGetFormulas P: by the start of the code.
Answer sinFormulaPorCodigo(Contexto& c)
{
    return articulosSinFormula(c, QStringLiteral("a.IdArticulo LIKE ? ESCAPE '\\'"),
                               {literalLike(c.texto(QStringLiteral("IdArticulo"))) + QLatin1Char('%')});
}

QString llave(Contexto& c)
{
    const QString k = c.texto(QStringLiteral("IdLlave")).trimmed();
    if (k.isEmpty())
        throw Rechazo(QStringLiteral("La llave de generacion es obligatoria"));
    return k;
}

// zubSetFormulas N: stages an active finished product under a key; a repeat is ignored.
Answer etapaArticulo(Contexto& c)
{
    const QString k = llave(c);
    const QString articulo = c.texto(QStringLiteral("IdArticulo")).trimmed();
    const qint64 tipo = c.entero(QStringLiteral("IdTipoArticulo"));
    const db::Value real = c.bd.escalar(QStringLiteral("SELECT IdArticulo FROM Articulos WHERE IdArticulo=? AND"
                                                       " IdTipoArticulo=? AND Clase='PT' AND Estado='A'"),
                                        {articulo, tipo});
    if (real.isNull())
        throw Rechazo(QStringLiteral("El articulo %1 no es un producto terminado activo").arg(articulo));
    c.bd.ejecutar(QStringLiteral("INSERT OR IGNORE INTO FraccionamientoArticulos (IdLlave, IdArticulo, IdTipoArticulo,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?)"),
                  {k, real, tipo, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    return db::respuestaError();
}

// The distinct packaging and measure of the active presentations of the articles staged under a key.
const char* const kCombinaciones =
    "SELECT DISTINCT p.IdEmpaque, p.IdMedida, e.Descripcion AS Empaque, m.Descripcion AS Medida"
    " FROM FraccionamientoArticulos s JOIN Presentaciones p ON p.IdArticulo=s.IdArticulo"
    " AND p.IdTipoArticulo=s.IdTipoArticulo AND p.Estado='A'"
    " JOIN Empaques e ON e.IdEmpaque=p.IdEmpaque JOIN Medidas m ON m.IdMedida=p.IdMedida WHERE s.IdLlave=?";

// zubGetFormulas Q: the combinations of the staged articles.
Answer combinaciones(Contexto& c)
{
    return c.bd.consultar(QString::fromLatin1(kCombinaciones) + QStringLiteral(" ORDER BY 3, 4, 1, 2"),
                          {c.texto(QStringLiteral("IdLlave"))});
}

// zubGetFormulas R: the packing rows staged for one combination.
Answer empaquesCombinacion(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT f.IdTabla, p.IdArticulo, p.Descripcion AS Articulo, f.Cantidad"
                                         " FROM FraccionamientoEmpaques f JOIN Presentaciones p"
                                         " ON p.IdPresentacion=f.IdPresentacion WHERE f.IdLlave=? AND f.IdEmpaque=?"
                                         " AND f.IdMedida=? ORDER BY f.IdTabla"),
                          {c.texto(QStringLiteral("IdLlave")), c.entero(QStringLiteral("IdEmpaque")),
                           c.entero(QStringLiteral("IdMedida"))});
}

// Active packing presentations: of the families that use packing, of every packing family when none is marked.
const char* const kEmpaquesActivos =
    "SELECT p.IdPresentacion, p.Descripcion AS Articulo FROM Presentaciones p"
    " JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
    " LEFT JOIN Familias m ON m.IdFamilia=a.IdFamilia WHERE a.Clase='ME' AND p.Estado='A'"
    " AND (IFNULL(m.UsaEmpaque,'N')='S' OR NOT EXISTS (SELECT 1 FROM Familias WHERE UsaEmpaque='S'))";

// zubGetFormulas S: packing presentations by a text in their description or article code.
Answer buscarPresentacionesEmpaque(Contexto& c)
{
    return c.bd.consultar(QString::fromLatin1(kEmpaquesActivos) +
                              QStringLiteral(" AND (p.Descripcion LIKE ?1 ESCAPE '\\' OR a.IdArticulo LIKE ?1 ESCAPE '\\')"
                                             " ORDER BY p.Descripcion, p.IdPresentacion"),
                          {patronBusqueda(c.texto(QStringLiteral("Consulta")))});
}

// zubSetFormulas O: a packing material with its quantity for a combination of the key; the same material
// again takes the quantity added.
Answer empaqueEtapa(Contexto& c)
{
    const QString k = llave(c);
    const qint64 empaque = c.entero(QStringLiteral("IdEmpaque"));
    const qint64 medida = c.entero(QStringLiteral("IdMedida"));
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double cantidad = c.decimal(QStringLiteral("Cantidad"));
    if (cantidad <= 0.00005)
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor que 0"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM (") + QString::fromLatin1(kCombinaciones) +
                         QStringLiteral(") WHERE IdEmpaque=? AND IdMedida=?"),
                     {k, empaque, medida}))
        throw Rechazo(QStringLiteral("El empaque %1 y la medida %2 no son de los articulos de la llave %3")
                          .arg(empaque)
                          .arg(medida)
                          .arg(k));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM (") + QString::fromLatin1(kEmpaquesActivos) +
                         QStringLiteral(") WHERE IdPresentacion=?"),
                     {presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no es un material de empaque activo").arg(presentacion));
    cifraDerivada(cantidad + c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(Cantidad),0) FROM FraccionamientoEmpaques WHERE"
                                                        " IdLlave=? AND IdEmpaque=? AND IdMedida=? AND IdPresentacion=?"),
                                         {k, empaque, medida, presentacion})
                                .toDouble(),
                 QStringLiteral("Cantidad"));
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO FraccionamientoEmpaques (IdLlave, IdEmpaque, IdMedida, IdPresentacion,"
                                 " Cantidad) VALUES (?,?,?,?,ROUND(?,4)) ON CONFLICT (IdLlave, IdEmpaque, IdMedida,"
                                 " IdPresentacion) DO UPDATE SET Cantidad=Cantidad+excluded.Cantidad"),
                  {k, empaque, medida, presentacion, cantidad});
    return db::respuestaError();
}

// zubSetFormulas P: removes a staged packing row.
Answer empaqueEtapaQuitar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    if (c.bd.ejecutar(QStringLiteral("DELETE FROM FraccionamientoEmpaques WHERE IdTabla=?"), {id}) == 0)
        throw Rechazo(QStringLiteral("El registro %1 no existe").arg(id));
    return db::respuestaError();
}

} // namespace

void procedimientosFormulasAnteriores(Registro& r)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    r.agregar(s("zubGetFormulas"), s("C"), buscarClasificaciones);
    r.agregar(s("zubSetFormulas"), s("B"), clasificacionNueva);
    r.agregar(s("zubSetFormulas"), s("C"), clasificacionRenombrar);
    r.agregar(s("zubGetFamilias"), s("I"), familiasSubFamilias);
    r.agregar(s("zubGetFamilias"), s("02"), familiasCodigo);
    r.agregar(s("zubGetProduccionFormulasFR"), s("01"), formulasFraccionamiento);
    r.agregar(s("zubGetFormulas"), s("N"), sinFormulaPorFamilia);
    r.agregar(s("zubGetFormulas"), s("O"), sinFormulaPorDescripcion);
    r.agregar(s("zubGetFormulas"), s("P"), sinFormulaPorCodigo);
    r.agregar(s("zubSetFormulas"), s("N"), etapaArticulo);
    r.agregar(s("zubGetFormulas"), s("Q"), combinaciones);
    r.agregar(s("zubGetFormulas"), s("R"), empaquesCombinacion);
    r.agregar(s("zubGetFormulas"), s("S"), buscarPresentacionesEmpaque);
    r.agregar(s("zubSetFormulas"), s("O"), empaqueEtapa);
    r.agregar(s("zubSetFormulas"), s("P"), empaqueEtapaQuitar);
}

} // namespace standin
