/*
 * Serves the formula catalog as options of zubGetFormulas, zubSetFormulas, zubGetFormulasPO and
 * two zubGetArticulos options: formula headers, their versions, each version's components, the
 * presentations linked to a formula with packing, margin and standard cost, and the production
 * cost lines of a version. Reads are single queries shaped as the client dialogs expect, while
 * writes check their inputs and throw Rechazo before writing. Validation locks a version:
 * component writes pass through revisarVersionAbierta, and versionModificar keeps a validated
 * version's shrink. Writes that move a figure feeding presentation costs call
 * revisarPresentacionesDeVersion or revisarCostoYPrecio afterwards, and the component options
 * answer in their own Error/ErrDesc shape through RechazoComponente.
 */
#include "server/Subsistemas.h"
#include "server/Limites.h"
#include "platform/core/Citas.h"
#include "server/Busqueda.h"
#include "server/CostosFormula.h"
#include <cmath>

namespace standin {

namespace {

using db::Answer;

// zubSetFormulas 09: gives a pre-formula its finished-product article. Only a formula without an article
// takes one, only an active PT article qualifies, and an article already produced by another formula is
// refused, so an assignment never makes a duplicate.
Answer asignarArticulo(Contexto& c)
{
    // All inputs are read before any check; the article code is trimmed so surrounding spaces do
    // not defeat the lookups.
    const qint64 formula = c.entero(QStringLiteral("IdFormula"));
    const QString articulo = c.texto(QStringLiteral("IdArticulo")).trimmed();
    const qint64 tipo = c.entero(QStringLiteral("IdTipoArticulo"));
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario"));

    const Answer f = c.bd.consultar(QStringLiteral("SELECT IdArticulo FROM Formulas WHERE IdFormula=?"), {formula});
    if (f.isEmpty())
        throw Rechazo(QStringLiteral("La formula %1 no existe").arg(formula));
    // Only a pre-formula, whose stored code is empty, passes; any formula with a code is refused.
    const QString actual = f.value(0, 0).str();
    if (!actual.isEmpty())
        throw Rechazo(QStringLiteral("La formula %1 ya tiene articulo").arg(formula));
    // The UPDATE below writes this value read back from Articulos rather than the typed text; it
    // is Null unless the article is an active PT of the given type.
    const db::Value real = c.bd.escalar(QStringLiteral("SELECT IdArticulo FROM Articulos WHERE IdArticulo=? AND"
                                                       " IdTipoArticulo=? AND Clase='PT' AND Estado='A'"),
                                        {articulo, tipo});
    if (real.isNull())
        throw Rechazo(QStringLiteral("El articulo %1 no es un producto terminado activo").arg(articulo));
    // MIN returns one row even when nothing matches: Null when no formula produces the article,
    // else the lowest such formula id, which the refusal names.
    const db::Value otra = c.bd.escalar(QStringLiteral("SELECT MIN(IdFormula) FROM Formulas WHERE IdArticulo=? AND"
                                                       " IdTipoArticulo=?"),
                                        {articulo, tipo});
    if (!otra.isNull())
        throw Rechazo(QStringLiteral("El articulo %1 ya esta asignado a la formula %2").arg(real.str()).arg(otra.toInt()));
    // The type is written as given, since it already matched the Articulos row above.
    c.bd.ejecutar(QStringLiteral("UPDATE Formulas SET IdArticulo=?, IdTipoArticulo=?, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdFormula=?"),
                  {real, tipo, usuario, c.ahoraIso(), formula});
    return db::respuestaError();
}

// zubSetFormulas 11: standard cost of a presentation for one formula type (1 or 2), inserted or replaced.
Answer costoEstandar(Contexto& c)
{
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    const double costo = c.decimal(QStringLiteral("CostoS"));
    const qint64 tipo = c.entero(QStringLiteral("TipoFormula"));
    // Only formula types 1 and 2 carry a standard cost; any other value is refused.
    if (tipo != 1 && tipo != 2)
        throw Rechazo(QStringLiteral("El tipo de formula %1 no es valido").arg(tipo));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Presentaciones WHERE IdPresentacion=?"), {presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no existe").arg(presentacion));
    // A cost of 0 is accepted; only negatives are refused.
    if (costo < 0)
        throw Rechazo(QStringLiteral("El costo estandar no puede ser negativo"));
    // The conflict target (IdPresentacion, TipoFormula) keeps at most one standard cost per
    // presentation and type; a repeat replaces the cost, user and date. ROUND(?,4) stores 4
    // decimals, e.g. 3.14159 becomes 3.1416.
    ejecutarRedondeado(c.bd, QStringLiteral("INSERT INTO CostosStandard (IdPresentacion, TipoFormula, CostoS, IdUsuarioModifica,"
                                 " FechaModifica) VALUES (?,?,ROUND(?,4),?,?) ON CONFLICT (IdPresentacion, TipoFormula)"
                                 " DO UPDATE SET CostoS=excluded.CostoS, IdUsuarioModifica=excluded.IdUsuarioModifica,"
                                 " FechaModifica=excluded.FechaModifica"),
                  {presentacion, tipo, costo, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    return db::respuestaError();
}


// ---- Reads

// zubGetFormulas 05: the catalog list. Every formula, pre-formulas ('' as code and type) and inactive ones
// included; the search is a substring of the article code or the formula name.
Answer listaFormulas(Contexto& c)
{
    // The one bound pattern ?1 serves both LIKEs, built from CONSULTA by patronBusqueda.
    // TiposArticulo joins only for a non-empty code, so a pre-formula shows an empty type. Any
    // TipoFormula other than 1 reads FRACCIONAMIENTO, any state other than A reads Inactiva.
    return c.bd.consultar(
        QStringLiteral("SELECT f.IdFormula, f.IdArticulo, f.Formula AS Articulo, IFNULL(t.Descripcion,'') AS TipoArticulo,"
                       " CASE f.TipoFormula WHEN 1 THEN 'FORMULACION' ELSE 'FRACCIONAMIENTO' END AS Tipo,"
                       " CASE f.Estado WHEN 'A' THEN 'Activa' ELSE 'Inactiva' END AS Estado"
                       " FROM Formulas f LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=f.IdTipoArticulo AND f.IdArticulo<>''"
                       " WHERE f.IdArticulo LIKE ?1 ESCAPE '\\' OR f.Formula LIKE ?1 ESCAPE '\\' ORDER BY f.IdFormula"),
        {patronBusqueda(c.texto(QStringLiteral("CONSULTA")))});
}

// zubGetFormulas 03: the header as the header dialog edits it.
Answer encabezadoDialogo(Contexto& c)
{
    // A Null classification id answers 0 and an unknown classification an empty name.
    return c.bd.consultar(QStringLiteral("SELECT f.Formula, IFNULL(f.IdFormulaCla,0) AS IdFormulaCla,"
                                         " IFNULL(k.Clasificacion,'') AS Clasificacion, f.TipoFormula FROM Formulas f"
                                         " LEFT JOIN FormulaClasificaciones k ON k.IdFormulaCla=f.IdFormulaCla"
                                         " WHERE f.IdFormula=?"),
                          {c.entero(QStringLiteral("IdFormula"))});
}

// zubGetFormulas B: the header as the editor shows it; ESTADO is the state letter.
Answer encabezadoEditor(Contexto& c)
{
    // ARTICULO is the name alone for a pre-formula, else code and name joined by " - ". Example:
    // code ABC and name Crema give "ABC - Crema".
    return c.bd.consultar(
        QStringLiteral("SELECT CASE f.TipoFormula WHEN 1 THEN 'FORMULACION' ELSE 'FRACCIONAMIENTO' END AS TIPO,"
                       " f.TipoFormula, CASE WHEN f.IdArticulo='' THEN f.Formula ELSE f.IdArticulo || ' - ' || f.Formula"
                       " END AS ARTICULO, IFNULL(k.Clasificacion,'') AS CLASIFICACION, IFNULL(f.IdUsuarioCrea,'') AS"
                       " IDUSUARIO, f.FechaCrea AS FECHA, f.Estado AS ESTADO FROM Formulas f"
                       " LEFT JOIN FormulaClasificaciones k ON k.IdFormulaCla=f.IdFormulaCla WHERE f.IdFormula=?"),
        {c.entero(QStringLiteral("IdFormula"))});
}

// zubGetFormulas D: every classification, by name.
Answer clasificaciones(Contexto& c)
{
    // Takes no parameters.
    return c.bd.consultar(
        QStringLiteral("SELECT Clasificacion, IdFormulaCla FROM FormulaClasificaciones ORDER BY Clasificacion"));
}

// zubGetFormulas E: the versions of a formula, oldest first.
Answer versiones(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT Descripcion AS DESCRIPCION, IdTabla AS IDTABLA FROM FormulaVersiones"
                                         " WHERE IdFormula=? ORDER BY IdTabla"),
                          {c.entero(QStringLiteral("IdFormula"))});
}

// zubGetFormulas G: the general data of one version.
Answer versionDatos(Contexto& c)
{
    // Selected by the version's IdTabla; a Null PreMaster answers 0 with an empty presentation
    // description.
    return c.bd.consultar(
        QStringLiteral("SELECT v.Descripcion AS DESCRIPCION, IFNULL(v.IdCliente,'') AS IDCLIENTE, IFNULL(k.Nombre,'') AS NOMBRE,"
                       " IFNULL(v.Instrucciones,'') AS INSTRUCCIONES, v.Merma, v.vDias, v.vMeses, v.vAnos,"
                       " IFNULL(v.PreMaster,0) AS PreMaster, IFNULL(p.Descripcion,'') AS Presentacion"
                       " FROM FormulaVersiones v LEFT JOIN Clientes k ON k.IdCliente=v.IdCliente"
                       " LEFT JOIN Presentaciones p ON p.IdPresentacion=v.PreMaster WHERE v.IdTabla=?"),
        {c.entero(QStringLiteral("IdTabla"))});
}

// zubGetFormulas 12: the presentations of a formula.
Answer presentacionesFormula(Contexto& c)
{
    // Ordered by presentation id, not by the order of linking.
    return c.bd.consultar(QStringLiteral("SELECT p.Descripcion AS Presentacion, p.IdPresentacion FROM FormulaPresentaciones f"
                                         " JOIN Presentaciones p ON p.IdPresentacion=f.IdPresentacion WHERE f.IdFormula=?"
                                         " ORDER BY p.IdPresentacion"),
                          {c.entero(QStringLiteral("IdFormula"))});
}

// zubGetFormulas 11: the components of a version with their cost per kilo of product (maximum and optimum).
Answer componentes(Contexto& c)
{
    // USO_COMPONENTE and COSTO_COMPONENTE are string macros spliced into the query text. A missing
    // cost counts as 0 through IFNULL, so Costo and CostoOptimo come back as numbers, never Null;
    // CostoOptimo uses the optimum presentation's Costo/Factor.
    return c.bd.consultar(
        QStringLiteral("SELECT c.IdTabla, IFNULL(c.Literal,'') AS Literal, c.IdArticulo, IFNULL(a.Descripcion,'') AS Descripcion,"
                       " IFNULL(t.Descripcion,'') AS Tipo, IFNULL(pr.Nombre,'') AS Proveedor, c.Porcentaje,"
                       " " USO_COMPONENTE("c", "v") " * IFNULL(" COSTO_COMPONENTE("c") ",0) AS Costo,"
                       " IFNULL(po.Descripcion,'') AS PresentacionOptima,"
                       " " USO_COMPONENTE("c", "v") " * IFNULL(po.Costo/po.Factor,0) AS CostoOptimo"
                       " FROM FormulaComponentes c JOIN FormulaVersiones v ON v.IdTabla=c.IdVersionFormula"
                       " LEFT JOIN Articulos a ON a.IdArticulo=c.IdArticulo AND a.IdTipoArticulo=c.IdTipoArticulo"
                       " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=c.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=c.IdProveedor"
                       " LEFT JOIN Presentaciones po ON po.IdPresentacion=c.IdPresentacionOptima"
                       " WHERE c.IdVersionFormula=? ORDER BY c.IdTabla"),
        {c.entero(QStringLiteral("IdTabla"))});
}

// zubGetFormulas 04: one component as the component dialog edits it.
Answer componente(Contexto& c)
{
    // One component by its IdTabla, with IgnoraTipo and IgnoraProveedor as stored.
    return c.bd.consultar(
        QStringLiteral("SELECT c.IdArticulo, IFNULL(a.Descripcion,'') AS Articulo, IFNULL(t.Descripcion,'') AS Tipo,"
                       " IFNULL(pr.Nombre,'') AS Proveedor, c.Porcentaje, c.Merma, IFNULL(c.Literal,'') AS Literal,"
                       " c.IgnoraTipo, c.IgnoraProveedor FROM FormulaComponentes c"
                       " LEFT JOIN Articulos a ON a.IdArticulo=c.IdArticulo AND a.IdTipoArticulo=c.IdTipoArticulo"
                       " LEFT JOIN TiposArticulo t ON t.IdTipoArticulo=c.IdTipoArticulo"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=c.IdProveedor WHERE c.IdTabla=?"),
        {c.entero(QStringLiteral("IdTabla"))});
}

// zubGetArticulos 5: active finished-product articles with their grade and mean cost per kilo or unit.
Answer articulosTerminados(Contexto& c)
{
    // COSTO is the mean Costo/Factor of the article's active presentations, 0 when it has none.
    // Example: presentations 50/25 and 30/10 give (2 + 3) / 2 = 2.5.
    return c.bd.consultar(
        QStringLiteral("SELECT a.IdTipoArticulo AS IDTIPOARTICULO, a.IdArticulo AS IDARTICULO, a.Descripcion AS DESCRIPCION,"
                       " t.Descripcion AS TIPO, IFNULL((SELECT AVG(p.Costo/p.Factor) FROM Presentaciones p WHERE"
                       " p.IdArticulo=a.IdArticulo AND p.IdTipoArticulo=a.IdTipoArticulo AND p.Estado='A'),0) AS COSTO"
                       " FROM Articulos a JOIN TiposArticulo t ON t.IdTipoArticulo=a.IdTipoArticulo"
                       " WHERE a.Clase='PT' AND a.Estado='A' AND (a.IdArticulo LIKE ?1 ESCAPE '\\' OR"
                       " a.Descripcion LIKE ?1 ESCAPE '\\') ORDER BY a.IdArticulo, a.IdTipoArticulo"),
        {patronBusqueda(c.texto(QStringLiteral("CONSULTA")))});
}

// zubGetArticulos 24: active raw materials, one row per supplier of their active presentations ('' and
// "N/A" for presentations without one, and for an article without presentations), with the mean cost.
Answer materiasPrimas(Contexto& c)
{
    // Grouping on IFNULL(p.IdProveedor,'') gives one row per supplier and folds presentations
    // without a supplier, and an article with no active presentation, into one '' row. MIN picks
    // one supplier name per group; 'N/A' when none joined. The final sort key 1 is the supplier id
    // column. The search text is read from Consulta.
    return c.bd.consultar(
        QStringLiteral("SELECT IFNULL(p.IdProveedor,'') AS IdProveedor, a.IdTipoArticulo, a.IdArticulo, a.Descripcion,"
                       " t.Descripcion AS Tipo, IFNULL(MIN(pr.Nombre),'N/A') AS Proveedor, IFNULL(AVG(p.Costo/p.Factor),0)"
                       " AS Costo FROM Articulos a JOIN TiposArticulo t ON t.IdTipoArticulo=a.IdTipoArticulo"
                       " LEFT JOIN Presentaciones p ON p.IdArticulo=a.IdArticulo AND p.IdTipoArticulo=a.IdTipoArticulo"
                       " AND p.Estado='A' LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                       " WHERE a.Clase='MP' AND a.Estado='A' AND (a.IdArticulo LIKE ?1 ESCAPE '\\' OR"
                       " a.Descripcion LIKE ?1 ESCAPE '\\')"
                       " GROUP BY a.IdArticulo, a.IdTipoArticulo, IFNULL(p.IdProveedor,'')"
                       " ORDER BY a.IdArticulo, a.IdTipoArticulo, 1"),
        {patronBusqueda(c.texto(QStringLiteral("Consulta")))});
}

// ---- Header writes

void revisarClasificacionYTipo(Contexto& c, qint64 clasificacion, qint64 tipo)
{
    // Shared by formulaNueva and formulaModificar, so both refuse the same classification and type
    // errors with the same texts.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaClasificaciones WHERE IdFormulaCla=?"), {clasificacion}))
        throw Rechazo(QStringLiteral("La clasificacion %1 no existe").arg(clasificacion));
    if (tipo != 1 && tipo != 2)
        throw Rechazo(QStringLiteral("El tipo de formula %1 no es valido").arg(tipo));
}

// zubSetFormulas A: a new formula header, without versions and inactive. A pre-formula has no article
// ('' and type 0); any other header names an active finished product that no other formula produces.
Answer formulaNueva(Contexto& c)
{
    const QString articulo = c.texto(QStringLiteral("IDARTICULO")).trimmed();
    const qint64 tipoArticulo = c.entero(QStringLiteral("IdTipoarticulo"));
    const QString nombre = c.texto(QStringLiteral("Formula"));
    const qint64 clasificacion = c.entero(QStringLiteral("IDFORMULACLA"));
    const qint64 tipo = c.entero(QStringLiteral("Tipo"));
    const QString usuario = c.textoOpcional(QStringLiteral("IDUSUARIO"));
    // A name made only of spaces is refused, although the name is stored untrimmed.
    if (nombre.trimmed().isEmpty())
        throw Rechazo(QStringLiteral("El nombre de la formula es obligatorio"));
    revisarClasificacionYTipo(c, clasificacion, tipo);
    // Starts as an empty text, not Null, so a pre-formula stores ''; the read options tell
    // pre-formulas apart by IdArticulo=''.
    db::Value codigo(QString{});
    // A code or a nonzero type makes it a real header, and both must then match one active PT
    // article.
    if (!articulo.isEmpty() || tipoArticulo != 0) {
        codigo = c.bd.escalar(QStringLiteral("SELECT IdArticulo FROM Articulos WHERE IdArticulo=? AND IdTipoArticulo=?"
                                             " AND Clase='PT' AND Estado='A'"),
                              {articulo, tipoArticulo});
        // The empty-code test also refuses a type sent without a code, even when the lookup found
        // a row.
        if (codigo.isNull() || articulo.isEmpty())
            throw Rechazo(QStringLiteral("El articulo %1 no es un producto terminado activo").arg(articulo));
        const db::Value otra = c.bd.escalar(
            QStringLiteral("SELECT MIN(IdFormula) FROM Formulas WHERE IdArticulo=? AND IdTipoArticulo=?"), {articulo, tipoArticulo});
        if (!otra.isNull())
            throw Rechazo(QStringLiteral("El articulo %1 ya esta asignado a la formula %2").arg(codigo.str()).arg(otra.toInt()));
    }
    // Every new header starts in state I; cambiarEstado sets it from its versions later.
    c.bd.ejecutar(QStringLiteral("INSERT INTO Formulas (IdArticulo, IdTipoArticulo, Formula, IdFormulaCla, TipoFormula, Estado,"
                                 " IdUsuarioCrea, FechaCrea) VALUES (?,?,?,?,?,'I',?,?)"),
                  {codigo, tipoArticulo, nombre, clasificacion, tipo, usuario, c.ahoraIso()});
    return db::respuestaError();
}

// zubSetFormulas 04: the header changes only its classification and formula type (pre-formulas too).
Answer formulaModificar(Contexto& c)
{
    const qint64 formula = c.entero(QStringLiteral("IdFormula"));
    const qint64 clasificacion = c.entero(QStringLiteral("IDFORMULACLA"));
    const qint64 tipo = c.entero(QStringLiteral("Tipo"));
    // Only classification and type change here; the article and the name stay as stored.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Formulas WHERE IdFormula=?"), {formula}))
        throw Rechazo(QStringLiteral("La formula %1 no existe").arg(formula));
    revisarClasificacionYTipo(c, clasificacion, tipo);
    c.bd.ejecutar(QStringLiteral("UPDATE Formulas SET IdFormulaCla=?, TipoFormula=?, IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdFormula=?"),
                  {clasificacion, tipo, c.textoOpcional(QStringLiteral("IDUSUARIO")), c.ahoraIso(), formula});
    return db::respuestaError();
}

// ---- Version writes

struct DatosVersion {
    // Texts as received; the customer is trimmed, and empty means no customer.
    QString descripcion, cliente, instrucciones;
    // Shrink in percent, kept in [0, 100) by datosVersion.
    double merma;
    // Shelf life in days, months and years, and the master presentation id, with 0 meaning none.
    qint64 dias, meses, anos, preMaster;
};

// The version tail of options D and I, checked: a description, a shrink in [0, 100), shelf life not
// negative, a known customer, and a master presentation that belongs to the formula (0 = none).
DatosVersion datosVersion(Contexto& c, qint64 formula)
{
    DatosVersion d;
    d.descripcion = c.texto(QStringLiteral("DESCRIPCION"));
    d.cliente = c.textoOpcional(QStringLiteral("IDCLIENTE")).trimmed();
    d.instrucciones = c.textoOpcional(QStringLiteral("INSTRUCCIONES"));
    // A Null optional Merma counts as 0; otherwise it is read as a decimal.
    d.merma = c.opcional(QStringLiteral("Merma")).isNull() ? 0.0 : c.decimal(QStringLiteral("Merma"));
    d.dias = c.enteroOpcional(QStringLiteral("vDias"));
    d.meses = c.enteroOpcional(QStringLiteral("vMeses"));
    d.anos = c.enteroOpcional(QStringLiteral("vAnos"));
    d.preMaster = c.enteroOpcional(QStringLiteral("PreMaster"));
    if (d.descripcion.trimmed().isEmpty())
        throw Rechazo(QStringLiteral("La descripcion de la version es obligatoria"));
    // 100 is refused: the range is [0, 100), e.g. 99.99 passes.
    if (d.merma < 0 || d.merma >= 100)
        throw Rechazo(QStringLiteral("La merma de la version debe ser de 0 a menos de 100"));
    if (d.dias < 0 || d.meses < 0 || d.anos < 0)
        throw Rechazo(QStringLiteral("El vencimiento no puede ser negativo"));
    // An empty customer skips the lookup; only a named customer must exist.
    if (!d.cliente.isEmpty() &&
        !c.bd.existe(QStringLiteral("SELECT 1 FROM Clientes WHERE IdCliente=?"), {d.cliente}))
        throw Rechazo(QStringLiteral("El cliente %1 no existe").arg(d.cliente));
    // The master presentation must be linked to this same formula in FormulaPresentaciones, not
    // merely exist.
    if (d.preMaster != 0 &&
        !c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaPresentaciones WHERE IdFormula=? AND IdPresentacion=?"),
                     {formula, d.preMaster}))
        throw Rechazo(QStringLiteral("La presentacion %1 no pertenece a la formula").arg(d.preMaster));
    return d;
}

// Empty text is stored as Null, for the customer and supplier columns.
db::Value textoONulo(const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); }

// zubSetFormulas D: a new version of a formula, not validated and inactive.
Answer versionNueva(Contexto& c)
{
    const qint64 formula = c.entero(QStringLiteral("IDFORMULA"));
    // The formula is checked first, so datosVersion checks the master presentation against a known
    // formula.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Formulas WHERE IdFormula=?"), {formula}))
        throw Rechazo(QStringLiteral("La formula %1 no existe").arg(formula));
    const DatosVersion d = datosVersion(c, formula);
    // A new version always starts with Validada NO and Estado D; PreMaster 0 is stored as Null.
    c.bd.ejecutar(QStringLiteral("INSERT INTO FormulaVersiones (IdFormula, Descripcion, IdCliente, Instrucciones, Merma, vDias,"
                                 " vMeses, vAnos, PreMaster, Validada, Estado, IdUsuarioCrea, FechaCrea)"
                                 " VALUES (?,?,?,?,?,?,?,?,?,'NO','D',?,?)"),
                  {formula, d.descripcion, textoONulo(d.cliente), d.instrucciones, d.merma, d.dias, d.meses, d.anos,
                   d.preMaster == 0 ? db::Value() : db::Value(d.preMaster), c.textoOpcional(QStringLiteral("IDUSUARIO")),
                   c.ahoraIso()});
    return db::respuestaError();
}

// zubSetFormulas I: the general data of a version. A validated version keeps its shrink (its components
// and their use are fixed); everything else may change.
Answer versionModificar(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IDTABLA"));
    // The formula id is needed before datosVersion to check the master presentation against the
    // right formula.
    const Answer v = c.bd.consultar(QStringLiteral("SELECT IdFormula, Validada FROM FormulaVersiones WHERE IdTabla=?"), {version});
    if (v.isEmpty())
        throw Rechazo(QStringLiteral("La version %1 no existe").arg(version));
    const qint64 formula = v.value(0, 0).toInt();
    // The sent values are validated here; tail values replaced by stored ones below are taken as
    // stored, without this check.
    DatosVersion d = datosVersion(c, formula);
    // A tail parameter left out (the older version dialog sends none of them) keeps what is stored.
    const Answer g = c.bd.consultar(QStringLiteral("SELECT Merma, vDias, vMeses, vAnos, IFNULL(PreMaster,0) FROM"
                                                   " FormulaVersiones WHERE IdTabla=?"), {version});
    // True when the call does not carry the parameter at all; only then is the stored value kept.
    const auto falta = [&c](const char* p) { return !c.llamada.has(QString::fromLatin1(p)); };
    d.merma = falta("Merma") ? g.value(0, 0).toDouble() : d.merma;
    d.dias = falta("vDias") ? g.value(0, 1).toInt() : d.dias;
    d.meses = falta("vMeses") ? g.value(0, 2).toInt() : d.meses;
    d.anos = falta("vAnos") ? g.value(0, 3).toInt() : d.anos;
    d.preMaster = falta("PreMaster") ? g.value(0, 4).toInt() : d.preMaster;
    const bool validada = v.value(0, 1).str() == QLatin1String("SI");
    // The first bound flag decides the shrink: 1 keeps the stored Merma, 0 writes the new one.
    // Example: validated with 5 stored and 7 typed, the shrink stays 5 while the description and
    // shelf life still change.
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaVersiones SET Descripcion=?, IdCliente=?, Instrucciones=?,"
                                 " Merma=CASE WHEN ? THEN Merma ELSE ? END, vDias=?, vMeses=?, vAnos=?, PreMaster=?,"
                                 " IdUsuarioModifica=?, FechaModifica=? WHERE IdTabla=?"),
                  {d.descripcion, textoONulo(d.cliente), d.instrucciones, validada ? 1 : 0, d.merma, d.dias, d.meses,
                   d.anos, d.preMaster == 0 ? db::Value() : db::Value(d.preMaster),
                   c.textoOpcional(QStringLiteral("IDUSUARIO")), c.ahoraIso(), version});
    // The version's shrink grosses up every component's use: the raw-material cost it feeds stays a figure.
    revisarPresentacionesDeVersion(c, version);
    // The rest is saved; the dialog tells the user the typed shrink was not taken (`Grabado` 1: not a refusal).
    if (validada && !falta("Merma") && std::fabs(d.merma - g.value(0, 0).toDouble()) > 0.00005)
        return Answer({QStringLiteral("Error"), QStringLiteral("Grabado")},
                      {{db::Value(QStringLiteral("La version esta validada; su merma no se modifico")), db::Value(1)}});
    // Also reached by a validated version whose typed shrink matches the stored one within
    // 0.00005, so no warning is sent.
    return db::respuestaError();
}

// ---- Component writes (options 10 and 05 answer Error 0/1 with the text in ErrDesc)

Answer respuestaComponente(const QString& error = {})
{
    // Error 0 with an empty ErrDesc on success, 1 with the text otherwise.
    return Answer({QStringLiteral("Error"), QStringLiteral("ErrDesc")},
                  {{db::Value(error.isEmpty() ? 0 : 1), db::Value(error)}});
}

// Carries a ready answer in the component shape, so refusals in options 10 and 05 reach the client
// as Error/ErrDesc rows.
struct RechazoComponente : Rechazo {
    explicit RechazoComponente(const QString& texto) : Rechazo(respuestaComponente(texto)) {}
};

// A component's share and shrink feed the raw-material cost of every presentation of its version; a figure
// that leaves the range refuses the write in the component options' own shape.
void revisarCostosDelComponente(Contexto& c, qint64 version)
{
    // Converts a plain refusal from the cost check into the component shape, taking its text from
    // the refusal's Error column.
    try {
        revisarPresentacionesDeVersion(c, version);
    } catch (const Rechazo& r) {
        throw RechazoComponente(r.respuesta.value(0, QStringLiteral("Error")).str());
    }
}

// A version that takes component changes: it exists and is not validated.
void revisarVersionAbierta(Contexto& c, qint64 version, bool formaComponente)
{
    // One read answers both questions: a Null result means no such version, SI means it is
    // validated.
    const db::Value validada =
        c.bd.escalar(QStringLiteral("SELECT Validada FROM FormulaVersiones WHERE IdTabla=?"), {version});
    QString error;
    if (validada.isNull())
        error = QStringLiteral("La version %1 no existe").arg(version);
    else if (validada.str() == QLatin1String("SI"))
        error = QStringLiteral("La version esta validada, no se pueden modificar sus componentes");
    if (error.isEmpty())
        return;
    // The caller picks the refusal shape; only the component options want Error/ErrDesc.
    if (formaComponente)
        throw RechazoComponente(error);
    throw Rechazo(error);
}

// Share and shrink of a component: the share is kept with 4 decimals and must lie in (0, 100]; the shrink in [0, 100).
double revisarCifras(Contexto& c)
{
    // The share is rounded before its range check: 100.00004 rounds to 100 and passes, 0.00004
    // rounds to 0 and is refused. The shrink is checked but not returned; callers read Merma from
    // the call again.
    const double porcentaje = redondo4(c.decimal(QStringLiteral("PORCENTAJE")));
    const double merma = c.decimal(QStringLiteral("Merma"));
    if (porcentaje <= 0 || porcentaje > 100)
        throw RechazoComponente(QStringLiteral("El porcentaje debe ser mayor que 0 y no mayor que 100"));
    if (merma < 0 || merma >= 100)
        throw RechazoComponente(QStringLiteral("La merma debe ser de 0 a menos de 100"));
    return porcentaje;
}

// zubSetFormulas 10: a new component. The article must be an active raw material, once per version; a named
// supplier must exist.
Answer componenteNuevo(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IDTABLA"));
    const QString articulo = c.texto(QStringLiteral("IDARTICULO")).trimmed();
    const qint64 tipo = c.entero(QStringLiteral("IDTIPOARTICULO"));
    // Read as required text but may be empty, which means no supplier and is stored as Null.
    const QString proveedor = c.texto(QStringLiteral("IDPROVEEDOR")).trimmed();
    // The version lock is checked before the figures, so a locked or missing version is reported
    // first.
    revisarVersionAbierta(c, version, true);
    const double porcentaje = revisarCifras(c);
    // Only an active MP article qualifies, and the row stores the code read back here.
    const db::Value codigo = c.bd.escalar(QStringLiteral("SELECT IdArticulo FROM Articulos WHERE IdArticulo=? AND"
                                                         " IdTipoArticulo=? AND Clase='MP' AND Estado='A'"),
                                          {articulo, tipo});
    if (codigo.isNull())
        throw RechazoComponente(QStringLiteral("El articulo %1 no es una materia prima activa").arg(articulo));
    // Duplicates are judged on article and type together, so the same code under another type is a
    // separate component.
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaComponentes WHERE IdVersionFormula=? AND IdArticulo=? AND"
                                   " IdTipoArticulo=?"),
                    {version, articulo, tipo}))
        throw RechazoComponente(QStringLiteral("El articulo %1 ya es componente de esta version").arg(codigo.str()));
    if (!proveedor.isEmpty() &&
        !c.bd.existe(QStringLiteral("SELECT 1 FROM Proveedores WHERE IdProveedor=?"), {proveedor}))
        throw RechazoComponente(QStringLiteral("El proveedor %1 no existe").arg(proveedor));
    // Anything but S after trimming and upper-casing stores N. Example: " s " gives S, "Y" gives
    // N.
    const auto sn = [&c](const char* nombre) {
        return c.texto(QString::fromLatin1(nombre)).trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S")
                                                                                              : QStringLiteral("N");
    };
    c.bd.ejecutar(QStringLiteral("INSERT INTO FormulaComponentes (IdVersionFormula, Literal, IdArticulo, IdTipoArticulo,"
                                 " IdProveedor, IgnoraTipo, IgnoraProveedor, Porcentaje, Merma, IdUsuarioCrea, FechaCrea)"
                                 " VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                  {version, c.textoOpcional(QStringLiteral("Literal")), codigo, tipo, textoONulo(proveedor),
                   sn("IgnoraTipo"), sn("IgnoraProveedor"), porcentaje, c.decimal(QStringLiteral("Merma")),
                   c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    // Runs after the insert, so the cost check sees the new component.
    revisarCostosDelComponente(c, version);
    return respuestaComponente();
}

// zubSetFormulas 05: share, shrink and literal of a component of the named version.
Answer componenteModificar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IDTABLA"));
    const qint64 version = c.entero(QStringLiteral("IDVERSIONFORMULA"));
    // The component must belong to the named version, so a mismatched pair is refused before the
    // lock check on that version.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaComponentes WHERE IdTabla=? AND IdVersionFormula=?"), {id, version}))
        throw RechazoComponente(QStringLiteral("El componente %1 no existe en la version %2").arg(id).arg(version));
    revisarVersionAbierta(c, version, true);
    const double porcentaje = revisarCifras(c);
    // Only share, shrink and literal change; article, supplier and the ignore flags stay as
    // stored.
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaComponentes SET Porcentaje=?, Merma=?, Literal=?, IdUsuarioModifica=?,"
                                 " FechaModifica=? WHERE IdTabla=?"),
                  {porcentaje, c.decimal(QStringLiteral("Merma")), c.textoOpcional(QStringLiteral("Literal")),
                   c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso(), id});
    revisarCostosDelComponente(c, version);
    return respuestaComponente();
}

// zubSetFormulas F: removes a component, not from a validated version.
Answer componenteQuitar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IDTABLA"));
    const db::Value version =
        c.bd.escalar(QStringLiteral("SELECT IdVersionFormula FROM FormulaComponentes WHERE IdTabla=?"), {id});
    // Answers in the plain refusal shape, unlike options 10 and 05.
    if (version.isNull())
        throw Rechazo(QStringLiteral("El componente %1 no existe").arg(id));
    // The lock is checked on the component's own version, read from its row, not on a version sent
    // by the client.
    revisarVersionAbierta(c, version.toInt(), false);
    c.bd.ejecutar(QStringLiteral("DELETE FROM FormulaComponentes WHERE IdTabla=?"), {id});
    return db::respuestaError();
}

// ---- Presentations, packing and the cost build-up

// zubGetFormulas I: the formula's presentations with the cost build-up of the version (per presentation
// unit: raw materials, packing, production costs), the margin and the standard cost of the formula type.
Answer presentacionesCostos(Contexto& c)
{
    const qint64 formula = c.entero(QStringLiteral("IDFORMULA"));
    const qint64 version = c.entero(QStringLiteral("IDTABLA"));
    const qint64 tipo = c.entero(QStringLiteral("TipoFormula"));
    // The raw-material and production figures are per kilo for the whole version, computed once
    // and scaled below by each presentation's Factor.
    const double mp = costoMateriaPrimaKilo(c, version);
    // The sum of CostoKilo over all cost lines of the version, 0 when it has none.
    const double mo = c.bd
                          .escalar(QStringLiteral("SELECT IFNULL(SUM(CostoKilo),0) FROM FormulaCostos WHERE IdVersionFormula=?"),
                                   {version})
                          .toDouble();
    // Per presentation: packing subtotal as the sum of quantity times packing Costo/Factor, 0
    // without packing; the standard cost of the requested formula type, 0 when not set. The
    // unnamed columns are read by index below.
    const Answer p = c.bd.consultar(
        QStringLiteral("SELECT p.IdPresentacion, p.Descripcion, IFNULL(pr.Nombre,''), p.Factor,"
                       " IFNULL((SELECT SUM(e.Cantidad * q.Costo/q.Factor) FROM EmpaquesPresentacion e JOIN Presentaciones q"
                       " ON q.IdPresentacion=e.IdPresentacionEmpaque WHERE e.IdPresentacion=p.IdPresentacion),0),"
                       " p.Margen, IFNULL((SELECT s.CostoS FROM CostosStandard s WHERE s.IdPresentacion=p.IdPresentacion"
                       " AND s.TipoFormula=?),0) FROM FormulaPresentaciones f JOIN Presentaciones p"
                       " ON p.IdPresentacion=f.IdPresentacion LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                       " WHERE f.IdFormula=? ORDER BY p.IdPresentacion"),
        {tipo, formula});
    QVector<QVector<db::Value>> filas;
    for (int i = 0; i < p.rowCount(); ++i) {
        const double factor = p.value(i, 3).toDouble();
        // Each part is rounded, and the total adds the rounded parts. Example: factor 25, raw
        // material 2.1, production 0.4 and packing 3 give 52.5, 3, 10 and a total of 65.5.
        const double costoMp = redondo4(factor * mp), costoEpq = redondo4(p.value(i, 4).toDouble()),
                     costoMo = redondo4(factor * mo);
        filas.push_back({p.value(i, 0), p.value(i, 1), p.value(i, 2), costoMp, costoEpq, costoMo,
                         redondo4(costoMp + costoEpq + costoMo), p.value(i, 5), p.value(i, 6)});
    }
    // CCosto carries the standard cost of the requested type.
    return Answer({QStringLiteral("IDPRESENTACION"), QStringLiteral("DESCRIPCION"), QStringLiteral("PROVEEDOR"),
                   QStringLiteral("COSTOMP"), QStringLiteral("COSTOEPQ"), QStringLiteral("COSTOMO"),
                   QStringLiteral("COSTOTOTAL"), QStringLiteral("MARGEN"), QStringLiteral("CCosto")},
                  filas);
}

// zubGetFormulas K: the packing lines of a presentation; COSTO is the packing's cost per unit.
Answer empaquesPresentacion(Contexto& c)
{
    // IDTABLA here holds the presentation id; COSTO and TOTAL are rounded to 4 decimals in SQL.
    return c.bd.consultar(
        QStringLiteral("SELECT e.IdTabla AS IDTABLA, e.IdPresentacionEmpaque AS IdPresentacion, q.Descripcion AS DESCRIPCION,"
                       " IFNULL(pr.Nombre,'') AS PROVEEDOR, e.Cantidad AS CANTIDAD, ROUND(q.Costo/q.Factor,4) AS COSTO,"
                       " ROUND(e.Cantidad * q.Costo/q.Factor,4) AS TOTAL FROM EmpaquesPresentacion e"
                       " JOIN Presentaciones q ON q.IdPresentacion=e.IdPresentacionEmpaque"
                       " LEFT JOIN Proveedores pr ON pr.IdProveedor=q.IdProveedor WHERE e.IdPresentacion=? ORDER BY e.IdTabla"),
        {c.entero(QStringLiteral("IDTABLA"))});
}

// zubGetFormulas H: the active presentations of the formula's article not yet linked to it.
Answer presentacionesLibres(Contexto& c)
{
    // A pre-formula, with an empty code, returns no rows; only active presentations not yet linked
    // to this formula are listed.
    return c.bd.consultar(
        QStringLiteral("SELECT p.IdPresentacion AS IDPRESENTACION, p.Descripcion AS DESCRIPCION FROM Formulas f"
                       " JOIN Presentaciones p ON p.IdArticulo=f.IdArticulo AND p.IdTipoArticulo=f.IdTipoArticulo"
                       " WHERE f.IdFormula=? AND f.IdArticulo<>'' AND p.Estado='A' AND NOT EXISTS (SELECT 1 FROM"
                       " FormulaPresentaciones x WHERE x.IdFormula=f.IdFormula AND x.IdPresentacion=p.IdPresentacion)"
                       " ORDER BY p.IdPresentacion"),
        {c.entero(QStringLiteral("IDFORMULA"))});
}

// zubGetFormulas J: packing materials by a search text: active ME presentations of the families that use
// packing (of every ME family when none is marked).
Answer buscarEmpaques(Contexto& c)
{
    // The NOT EXISTS clause turns the family filter off when no family has UsaEmpaque S; an
    // article without a family counts as N.
    return c.bd.consultar(
        QStringLiteral("SELECT p.IdPresentacion, p.Descripcion, IFNULL(pr.Nombre,'') AS Proveedor,"
                       " CASE p.Estado WHEN 'A' THEN 'ACTIVO' ELSE 'INACTIVO' END AS Estado, a.IdArticulo,"
                       " a.Descripcion AS Articulo, p.Descripcion AS Presentacion FROM Presentaciones p"
                       " JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND a.IdTipoArticulo=p.IdTipoArticulo"
                       " LEFT JOIN Familias m ON m.IdFamilia=a.IdFamilia LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor"
                       " WHERE a.Clase='ME' AND p.Estado='A' AND (IFNULL(m.UsaEmpaque,'N')='S' OR NOT EXISTS (SELECT 1"
                       " FROM Familias WHERE UsaEmpaque='S')) AND (p.Descripcion LIKE ?1 ESCAPE '\\' OR a.IdArticulo LIKE ?1"
                       " ESCAPE '\\') ORDER BY p.Descripcion, p.IdPresentacion"),
        {patronBusqueda(c.texto(QStringLiteral("CONSULTA")))});
}

// True when an order in one of `estados` has a line of the presentation.
bool presentacionEnOrdenes(Contexto& c, qint64 presentacion, const QString& estados)
{
    // instr matches when the order's state letter is one of the letters in estados. Example:
    // estados PCEI and state C give 2, a match; state F gives 0.
    return c.bd.existe(QStringLiteral("SELECT 1 FROM OrdenPresentaciones l JOIN PRODUCCIONORDENENC o"
                                      " ON o.IDORDENPRODUCCION=l.IdOrdenProduccion WHERE l.IdPresentacion=? AND"
                                      " instr(?, o.Estado) > 0"),
                       {presentacion, estados});
}

// A presentation linked to some formula.
void revisarPresentacionDeFormula(Contexto& c, qint64 presentacion)
{
    // Linked to any formula, not to a given one.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaPresentaciones WHERE IdPresentacion=?"), {presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no pertenece a ninguna formula").arg(presentacion));
}

// zubSetFormulas J: links one of the article's active presentations to the formula.
Answer presentacionAgregar(Contexto& c)
{
    const qint64 presentacion = c.entero(QStringLiteral("IDPRESENTACION"));
    const qint64 formula = c.entero(QStringLiteral("IDFORMULA"));
    // Only an active presentation of the formula's own article and type may be linked.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Formulas f JOIN Presentaciones p ON p.IdArticulo=f.IdArticulo AND"
                                    " p.IdTipoArticulo=f.IdTipoArticulo WHERE f.IdFormula=? AND p.IdPresentacion=? AND"
                                    " p.Estado='A'"),
                     {formula, presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no es una presentacion activa del articulo de la formula")
                          .arg(presentacion));
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaPresentaciones WHERE IdFormula=? AND IdPresentacion=?"),
                    {formula, presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 ya pertenece a la formula").arg(presentacion));
    // Inserted before the check so that the check sees the new link; the stored margin, or 0 when
    // Null, is passed with 0 as the last argument.
    c.bd.ejecutar(QStringLiteral("INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion) VALUES (?,?)"),
                  {formula, presentacion});
    // The presentation's cost build-up and price in the formula's versions are figures from now on.
    revisarCostoYPrecio(c, presentacion,
                        c.bd.escalar(QStringLiteral("SELECT IFNULL(Margen,0) FROM Presentaciones WHERE IdPresentacion=?"),
                                     {presentacion})
                            .toDouble(),
                        0);
    return db::respuestaError();
}

// zubSetFormulas Q: unlinks a presentation from its formula; not while it belongs to several formulas.
Answer presentacionQuitar(Contexto& c)
{
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    revisarPresentacionDeFormula(c, presentacion);
    // Refused while an order in any of the listed states holds a line of it.
    if (presentacionEnOrdenes(c, presentacion, QStringLiteral("PCEIFV")))
        throw Rechazo(QStringLiteral("La presentacion %1 esta en ordenes de produccion; no se puede quitar").arg(presentacion));
    // The DELETE below removes by presentation alone, which this count limits to a single row.
    if (c.bd.escalar(QStringLiteral("SELECT COUNT(*) FROM FormulaPresentaciones WHERE IdPresentacion=?"), {presentacion})
            .toInt() > 1)
        throw Rechazo(QStringLiteral("La presentacion %1 pertenece a varias formulas").arg(presentacion));
    c.bd.ejecutar(QStringLiteral("DELETE FROM FormulaPresentaciones WHERE IdPresentacion=?"), {presentacion});
    return db::respuestaError();
}

// zubSetFormulas M: the sale margin of a presentation, in percent; negative margins are refused.
Answer margen(Contexto& c)
{
    const qint64 presentacion = c.entero(QStringLiteral("IDPRESENTACION"));
    const double m = c.decimal(QStringLiteral("MARGEN"));
    revisarPresentacionDeFormula(c, presentacion);
    // A zero margin is accepted.
    if (m < 0)
        throw Rechazo(QStringLiteral("El margen no puede ser negativo"));
    // Checked with the new margin before the UPDATE, so the stored margin changes only when the
    // check passes.
    revisarCostoYPrecio(c, presentacion, m, 0);
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE Presentaciones SET Margen=ROUND(?,4), IdUsuarioModifica=?, FechaModifica=?"
                                 " WHERE IdPresentacion=?"),
                  {m, c.textoOpcional(QStringLiteral("IDUSUARIO")), c.ahoraIso(), presentacion});
    return db::respuestaError();
}

// The packing of a presentation may change unless an open order (P C E I) uses it.
void revisarEmpaqueModificable(Contexto& c, qint64 presentacion)
{
    revisarPresentacionDeFormula(c, presentacion);
    if (presentacionEnOrdenes(c, presentacion, QStringLiteral("PCEI")))
        throw Rechazo(QStringLiteral("La presentacion %1 tiene ordenes abiertas; no se puede modificar su empaque")
                          .arg(presentacion));
}

// zubSetFormulas 12: may the packing of the presentation change?
Answer empaqueModificable(Contexto& c)
{
    // Writes nothing; the answer is either the refusal or the plain answer.
    revisarEmpaqueModificable(c, c.entero(QStringLiteral("IdPresentacion")));
    return db::respuestaError();
}

// zubSetFormulas K: a packing material with its quantity per presentation unit; an existing line of the same
// material takes the quantity added.
Answer empaqueAgregar(Contexto& c)
{
    // IDTABLA carries the presentation being packed and IDPRESENTACION the packing material.
    const qint64 presentacion = c.entero(QStringLiteral("IDTABLA"));
    const qint64 empaque = c.entero(QStringLiteral("IDPRESENTACION"));
    const double cantidad = c.decimal(QStringLiteral("CANTIDAD"));
    revisarEmpaqueModificable(c, presentacion);
    if (cantidad <= 0)
        throw Rechazo(QStringLiteral("La cantidad debe ser mayor que 0"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Presentaciones p JOIN Articulos a ON a.IdArticulo=p.IdArticulo AND"
                                    " a.IdTipoArticulo=p.IdTipoArticulo WHERE p.IdPresentacion=? AND a.Clase='ME' AND"
                                    " p.Estado='A'"),
                     {empaque}))
        throw Rechazo(QStringLiteral("La presentacion %1 no es un material de empaque activo").arg(empaque));
    // The figure passed is what the line will hold after the upsert. Example: an existing 2 plus
    // 1.5 added gives 3.5.
    cifraDerivada(cantidad + c.bd.escalar(QStringLiteral("SELECT IFNULL(SUM(Cantidad),0) FROM EmpaquesPresentacion"
                                                        " WHERE IdPresentacion=? AND IdPresentacionEmpaque=?"),
                                         {presentacion, empaque})
                                .toDouble(),
                 QStringLiteral("Cantidad"));
    // The packing material's cost per unit, Costo divided by Factor.
    const double costoEmpaque = c.bd.escalar(QStringLiteral("SELECT Costo/Factor FROM Presentaciones WHERE IdPresentacion=?"),
                                             {empaque})
                                    .toDouble();
    // Runs before the insert, with the stored margin and the packing cost this addition brings.
    // Example: 1.5 units at 0.8 each add 1.2.
    revisarCostoYPrecio(c, presentacion,
                        c.bd.escalar(QStringLiteral("SELECT Margen FROM Presentaciones WHERE IdPresentacion=?"), {presentacion})
                            .toDouble(),
                        cantidad * costoEmpaque);
    // The conflict on (IdPresentacion, IdPresentacionEmpaque) adds to the existing quantity,
    // matching the sum checked above.
    c.bd.ejecutar(QStringLiteral("INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad)"
                                 " VALUES (?,?,?) ON CONFLICT (IdPresentacion, IdPresentacionEmpaque)"
                                 " DO UPDATE SET Cantidad=Cantidad+excluded.Cantidad"),
                  {presentacion, empaque, cantidad});
    return db::respuestaError();
}

// zubSetFormulas L: removes a packing line.
Answer empaqueQuitar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IDTABLA"));
    const db::Value p = c.bd.escalar(QStringLiteral("SELECT IdPresentacion FROM EmpaquesPresentacion WHERE IdTabla=?"), {id});
    if (p.isNull())
        throw Rechazo(QStringLiteral("La linea de empaque %1 no existe").arg(id));
    // The open-order lock is checked on the presentation that owns the line.
    revisarEmpaqueModificable(c, p.toInt());
    c.bd.ejecutar(QStringLiteral("DELETE FROM EmpaquesPresentacion WHERE IdTabla=?"), {id});
    return db::respuestaError();
}

// ---- Standard production costs of a version

// zubGetFormulas 02 (@IdFormula carries the version id): one line per catalog cost item, the missing ones
// added first at 0; Costo is the item's catalog cost.
Answer costosProduccion(Contexto& c)
{
    // The version id arrives under IdFormula. An unknown version answers the empty column set and
    // inserts nothing.
    const qint64 version = c.entero(QStringLiteral("IdFormula"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones WHERE IdTabla=?"), {version}))
        return Answer({QStringLiteral("IdTabla"), QStringLiteral("CostoProduccion"), QStringLiteral("TipoMedicion"),
                       QStringLiteral("Costo"), QStringLiteral("Cantidad"), QStringLiteral("CostoKilo")});
    // Adds one line for each catalog cost item the version lacks, with the other columns left to
    // their defaults, so a repeat call adds nothing; this read option therefore writes.
    c.bd.ejecutar(QStringLiteral("INSERT INTO FormulaCostos (IdVersionFormula, IdProduccionCosto) SELECT ?, IdCostoProduccion"
                                 " FROM ProduccionCostos p WHERE NOT EXISTS (SELECT 1 FROM FormulaCostos f WHERE"
                                 " f.IdVersionFormula=? AND f.IdProduccionCosto=p.IdCostoProduccion)"),
                  {version, version});
    // Sorted by cost item name, then by line id.
    return c.bd.consultar(
        QStringLiteral("SELECT f.IdTabla, p.CostoProduccion, IFNULL(t.TipoMedicion,'') AS TipoMedicion, p.Costo, f.Cantidad,"
                       " f.CostoKilo FROM FormulaCostos f JOIN ProduccionCostos p ON p.IdCostoProduccion=f.IdProduccionCosto"
                       " LEFT JOIN TiposMedicion t ON t.IdTipoMedicion=p.IdTipoMedicion WHERE f.IdVersionFormula=?"
                       " ORDER BY p.CostoProduccion, f.IdTabla"),
        {version});
}

// zubSetFormulas 02 / 03: quantity or cost per kilo of a cost line, never negative.
Answer cifraCosto(Contexto& c, const char* columna, const QString& parametro, const QString& negativo)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    const double v = c.decimal(parametro);
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaCostos WHERE IdTabla=?"), {id}))
        throw Rechazo(QStringLiteral("La linea de costo %1 no existe").arg(id));
    if (v < 0)
        throw Rechazo(negativo);
    // The column name is spliced in as text because SQL cannot bind identifiers; the only callers
    // pass the fixed Cantidad and CostoKilo. The value is stored with 4 decimals.
    ejecutarRedondeado(c.bd, QStringLiteral("UPDATE FormulaCostos SET %1=ROUND(?,4) WHERE IdTabla=?").arg(QLatin1String(columna)),
                  {v, id});
    // The presentations' labour cost, total and price it feeds stay figures; a refusal rolls the change back.
    revisarPresentacionesDeVersion(
        c, c.bd.escalar(QStringLiteral("SELECT IdVersionFormula FROM FormulaCostos WHERE IdTabla=?"), {id}).toInt());
    return db::respuestaError();
}
Answer costoCantidad(Contexto& c)
{
    // Option 02 sets the quantity of a cost line.
    return cifraCosto(c, "Cantidad", QStringLiteral("Cantidad"), QStringLiteral("La cantidad no puede ser negativa"));
}
Answer costoKilo(Contexto& c)
{
    // Option 03 sets the cost per kilo of a cost line.
    return cifraCosto(c, "CostoKilo", QStringLiteral("CostoKilo"), QStringLiteral("El costo no puede ser negativo"));
}

// ---- Validation, activation, import, optimum presentation

// zubGetFormulas 06: validation and activation state of a version. Who and when are '' until set; the
// activation date is Null until set.
Answer estadoVersion(Contexto& c)
{
    const Answer v = c.bd.consultar(QStringLiteral("SELECT Validada, IFNULL(IdUsuarioValida,''), FechaValida, Estado,"
                                                   " IFNULL(IdUsuarioActiva,''), FechaActiva FROM FormulaVersiones WHERE IdTabla=?"),
                                    {c.entero(QStringLiteral("IdTabla"))});
    QVector<QVector<db::Value>> filas;
    // An unknown version answers the columns with no row. A Null FechaValida is sent as an empty
    // text, while FechaActiva stays Null.
    if (!v.isEmpty())
        filas.push_back({v.value(0, 0), v.value(0, 1), v.value(0, 2).isNull() ? db::Value(QString()) : v.value(0, 2),
                         db::Value(v.value(0, 3).str() == QLatin1String("A") ? QStringLiteral("ACTIVA")
                                                                              : QStringLiteral("INACTIVA")),
                         v.value(0, 4), v.value(0, 5)});
    return Answer({QStringLiteral("Validada"), QStringLiteral("IdUsuarioValida"), QStringLiteral("FechaValida"),
                   QStringLiteral("Estado"), QStringLiteral("IdUsuarioEstado"), QStringLiteral("FechaEstado")},
                  filas);
}

// zubSetFormulas 06: validates a version that has components summing to 100 %. Always answers a text.
Answer validar(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IdTabla"));
    const db::Value validada = c.bd.escalar(QStringLiteral("SELECT Validada FROM FormulaVersiones WHERE IdTabla=?"), {version});
    if (validada.isNull())
        throw Rechazo(QStringLiteral("La version %1 no existe").arg(version));
    if (validada.str() == QLatin1String("SI"))
        throw Rechazo(QStringLiteral("La version ya esta validada"));
    // Count and sum in one query; the sum is 0 when there are no components.
    const Answer s = c.bd.consultar(
        QStringLiteral("SELECT COUNT(*), IFNULL(SUM(Porcentaje),0) FROM FormulaComponentes WHERE IdVersionFormula=?"), {version});
    if (s.value(0, 0).toInt() == 0)
        throw Rechazo(QStringLiteral("La version no tiene componentes"));
    const double suma = s.value(0, 1).toDouble();
    // Tolerance 0.0001: 99.99995 passes, while 99.9998 is refused with "99.9998%".
    if (std::abs(suma - 100.0) > 0.0001)
        throw Rechazo(QStringLiteral("Los componentes suman %1%; deben sumar 100%").arg(QString::number(redondo4(suma), 'f', 4)));
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaVersiones SET Validada='SI', IdUsuarioValida=?, FechaValida=? WHERE IdTabla=?"),
                  {c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso(), version});
    return db::respuestaError(QStringLiteral("Version validada exitosamente"));
}

// zubSetFormulas 07: activates (only a validated version; the formula's other versions are deactivated) or
// deactivates a version. The formula is active while one of its versions is.
Answer cambiarEstado(Contexto& c)
{
    const qint64 version = c.entero(QStringLiteral("IdTabla"));
    // Trimmed and upper-cased, so " a " counts as A.
    const QString estado = c.texto(QStringLiteral("Estado")).trimmed().toUpper();
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario"));
    const Answer v = c.bd.consultar(QStringLiteral("SELECT IdFormula, Validada FROM FormulaVersiones WHERE IdTabla=?"), {version});
    if (v.isEmpty())
        throw Rechazo(QStringLiteral("La version %1 no existe").arg(version));
    const qint64 formula = v.value(0, 0).toInt();
    // Activation needs validation; the other active versions of the formula drop to D and record
    // this user and date.
    if (estado == QLatin1String("A")) {
        if (v.value(0, 1).str() != QLatin1String("SI"))
            throw Rechazo(QStringLiteral("Solo se pueden activar versiones validadas"));
        c.bd.ejecutar(QStringLiteral("UPDATE FormulaVersiones SET Estado='D', IdUsuarioActiva=?, FechaActiva=?"
                                     " WHERE IdFormula=? AND IdTabla<>? AND Estado='A'"),
                      {usuario, c.ahoraIso(), formula, version});
    } else if (estado != QLatin1String("D")) {
        // Only A and D are accepted; any other state is refused before writing.
        throw Rechazo(QStringLiteral("El estado %1 no es valido").arg(estado));
    }
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaVersiones SET Estado=?, IdUsuarioActiva=?, FechaActiva=? WHERE IdTabla=?"),
                  {estado, usuario, c.ahoraIso(), version});
    // ?1 is bound once and used twice. Example: deactivating the formula's only active version
    // leaves the formula in state I.
    c.bd.ejecutar(QStringLiteral("UPDATE Formulas SET Estado=CASE WHEN EXISTS (SELECT 1 FROM FormulaVersiones WHERE"
                                 " IdFormula=?1 AND Estado='A') THEN 'A' ELSE 'I' END WHERE IdFormula=?1"),
                  {formula});
    return db::respuestaError();
}

// zubGetFormulas 07: the other versions of the version's formula, candidates to import components from.
Answer versionesOrigen(Contexto& c)
{
    // Lists the sibling versions in any state, validated or not.
    return c.bd.consultar(QStringLiteral("SELECT o.IdTabla, o.Descripcion FROM FormulaVersiones v JOIN FormulaVersiones o"
                                         " ON o.IdFormula=v.IdFormula AND o.IdTabla<>v.IdTabla WHERE v.IdTabla=? ORDER BY o.IdTabla"),
                          {c.entero(QStringLiteral("IdTabla"))});
}

// zubSetFormulas 08: replaces the target's components with copies of the source's.
Answer importarComponentes(Contexto& c)
{
    const qint64 destino = c.entero(QStringLiteral("IdTabla"));
    const qint64 origen = c.entero(QStringLiteral("IdOrigen"));
    // Only the target must be open; the source may be validated.
    revisarVersionAbierta(c, destino, false);
    if (origen == destino)
        throw Rechazo(QStringLiteral("No se pueden importar los componentes de la misma version"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaVersiones WHERE IdTabla=?"), {origen}))
        throw Rechazo(QStringLiteral("La version %1 no existe").arg(origen));
    // An empty source would only wipe the target.
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaComponentes WHERE IdVersionFormula=?"), {origen}))
        throw Rechazo(QStringLiteral("La version origen no tiene componentes"));
    // Delete then insert replaces all of the target's components; ORDER BY IdTabla keeps the
    // source order in the new ids, and the optimum presentations are copied too.
    c.bd.ejecutar(QStringLiteral("DELETE FROM FormulaComponentes WHERE IdVersionFormula=?"), {destino});
    c.bd.ejecutar(QStringLiteral("INSERT INTO FormulaComponentes (IdVersionFormula, Literal, IdArticulo, IdTipoArticulo,"
                                 " IdProveedor, IgnoraTipo, IgnoraProveedor, Porcentaje, Merma, IdPresentacionOptima,"
                                 " IdUsuarioCrea, FechaCrea) SELECT ?, Literal, IdArticulo, IdTipoArticulo, IdProveedor,"
                                 " IgnoraTipo, IgnoraProveedor, Porcentaje, Merma, IdPresentacionOptima, ?, ?"
                                 " FROM FormulaComponentes WHERE IdVersionFormula=? ORDER BY IdTabla"),
                  {destino, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso(), origen});
    // Runs after the copy, so the check sees the new components.
    revisarPresentacionesDeVersion(c, destino);
    return db::respuestaError();
}

// A presentation matches a component when it is active and of the same article; the type must
// match unless IgnoraTipo is S, and the supplier must match unless IgnoraProveedor is S or the
// component names no supplier. The list and the set options share it, so the set accepts what the
// list offers.
#define PRESENTACION_DEL_COMPONENTE                                                                                \
    " FROM FormulaComponentes c JOIN Presentaciones p ON p.Estado='A' AND p.IdArticulo=c.IdArticulo AND"          \
    " (c.IgnoraTipo='S' OR p.IdTipoArticulo=c.IdTipoArticulo) AND (c.IgnoraProveedor='S' OR"                       \
    " IFNULL(c.IdProveedor,'')='' OR p.IdProveedor=c.IdProveedor)"

// zubGetFormulasPO 01: the active presentations that match the component, with their cost per kilo.
Answer presentacionesOptimas(Contexto& c)
{
    // CostoK is Costo divided by Factor.
    return c.bd.consultar(QStringLiteral("SELECT p.IdPresentacion, p.Descripcion, IFNULL(p.Marca,'') AS Marca,"
                                         " IFNULL(pr.Nombre,'') AS Proveedor, p.Costo, p.Costo/p.Factor AS CostoK"
                                         PRESENTACION_DEL_COMPONENTE
                                         " LEFT JOIN Proveedores pr ON pr.IdProveedor=p.IdProveedor WHERE c.IdTabla=?"
                                         " ORDER BY p.IdPresentacion"),
                          {c.entero(QStringLiteral("IdTabla"))});
}

// zubGetFormulasPO 02: sets the optimum presentation; only one that matches the component.
Answer presentacionOptimaFijar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    const qint64 presentacion = c.entero(QStringLiteral("IdPresentacion"));
    if (!c.bd.existe(QStringLiteral("SELECT 1" PRESENTACION_DEL_COMPONENTE " WHERE c.IdTabla=? AND p.IdPresentacion=?"),
                     {id, presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no corresponde al componente").arg(presentacion));
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaComponentes SET IdPresentacionOptima=? WHERE IdTabla=?"), {presentacion, id});
    // Runs after the change, so the cost check sees the new optimum presentation.
    revisarPresentacionesDeVersion(
        c, c.bd.escalar(QStringLiteral("SELECT IdVersionFormula FROM FormulaComponentes WHERE IdTabla=?"), {id}).toInt());
    return db::respuestaError();
}

#undef PRESENTACION_DEL_COMPONENTE

// zubGetFormulasPO 03: removes the optimum presentation of a component.
Answer presentacionOptimaQuitar(Contexto& c)
{
    const qint64 id = c.entero(QStringLiteral("IdTabla"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM FormulaComponentes WHERE IdTabla=?"), {id}))
        throw Rechazo(QStringLiteral("El componente %1 no existe").arg(id));
    // Clearing leaves the component's cost on its own cost expression, with CostoOptimo read as 0.
    c.bd.ejecutar(QStringLiteral("UPDATE FormulaComponentes SET IdPresentacionOptima=NULL WHERE IdTabla=?"), {id});
    revisarPresentacionesDeVersion(
        c, c.bd.escalar(QStringLiteral("SELECT IdVersionFormula FROM FormulaComponentes WHERE IdTabla=?"), {id}).toInt());
    return db::respuestaError();
}

} // namespace

void procedimientosFormulas(Registro& r)
{
    // Builds a QString from a Latin-1 literal, the same value as the QStringLiteral calls used
    // further down.
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    r.agregar(s("zubGetFormulas"), s("05"), listaFormulas);
    r.agregar(s("zubGetFormulas"), s("03"), encabezadoDialogo);
    r.agregar(s("zubGetFormulas"), s("B"), encabezadoEditor);
    r.agregar(s("zubGetFormulas"), s("D"), clasificaciones);
    r.agregar(s("zubGetFormulas"), s("E"), versiones);
    r.agregar(s("zubGetFormulas"), s("G"), versionDatos);
    r.agregar(s("zubGetFormulas"), s("12"), presentacionesFormula);
    // The same option code names different handlers under different procedure names: 11 is the
    // component list here and the standard cost under zubSetFormulas.
    r.agregar(s("zubGetFormulas"), s("11"), componentes);
    r.agregar(s("zubGetFormulas"), s("04"), componente);
    r.agregar(s("zubGetArticulos"), s("5"), articulosTerminados);
    r.agregar(s("zubGetArticulos"), s("24"), materiasPrimas);
    r.agregar(s("zubSetFormulas"), s("A"), formulaNueva);
    r.agregar(s("zubSetFormulas"), s("04"), formulaModificar);
    r.agregar(s("zubSetFormulas"), s("D"), versionNueva);
    r.agregar(s("zubSetFormulas"), s("I"), versionModificar);
    r.agregar(s("zubSetFormulas"), s("10"), componenteNuevo);
    r.agregar(s("zubSetFormulas"), s("05"), componenteModificar);
    r.agregar(s("zubSetFormulas"), s("F"), componenteQuitar);
    r.agregar(QStringLiteral("zubSetFormulas"), QStringLiteral("09"), asignarArticulo);
    r.agregar(QStringLiteral("zubSetFormulas"), QStringLiteral("11"), costoEstandar);
    r.agregar(s("zubGetFormulas"), s("I"), presentacionesCostos);
    r.agregar(s("zubGetFormulas"), s("K"), empaquesPresentacion);
    r.agregar(s("zubGetFormulas"), s("H"), presentacionesLibres);
    r.agregar(s("zubGetFormulas"), s("J"), buscarEmpaques);
    r.agregar(s("zubGetFormulas"), s("02"), costosProduccion);
    r.agregar(s("zubGetFormulas"), s("06"), estadoVersion);
    r.agregar(s("zubGetFormulas"), s("07"), versionesOrigen);
    r.agregar(s("zubSetFormulas"), s("J"), presentacionAgregar);
    r.agregar(s("zubSetFormulas"), s("Q"), presentacionQuitar);
    r.agregar(s("zubSetFormulas"), s("M"), margen);
    r.agregar(s("zubSetFormulas"), s("12"), empaqueModificable);
    r.agregar(s("zubSetFormulas"), s("K"), empaqueAgregar);
    r.agregar(s("zubSetFormulas"), s("L"), empaqueQuitar);
    r.agregar(s("zubSetFormulas"), s("02"), costoCantidad);
    r.agregar(s("zubSetFormulas"), s("03"), costoKilo);
    r.agregar(s("zubSetFormulas"), s("06"), validar);
    r.agregar(s("zubSetFormulas"), s("07"), cambiarEstado);
    r.agregar(s("zubSetFormulas"), s("08"), importarComponentes);
    r.agregar(s("zubGetFormulasPO"), s("01"), presentacionesOptimas);
    r.agregar(s("zubGetFormulasPO"), s("02"), presentacionOptimaFijar);
    r.agregar(s("zubGetFormulasPO"), s("03"), presentacionOptimaQuitar);
}

} // namespace standin
