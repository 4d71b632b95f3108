#include "server/Subsistemas.h"

namespace standin {

namespace {

using db::Answer;

// zubSetFormulas 09: gives a pre-formula its finished-product article. Only a formula without an article
// takes one, only an active PT article qualifies, and an article already produced by another formula is
// refused, so an assignment never makes a duplicate.
Answer asignarArticulo(Contexto& c)
{
    const qint64 formula = c.entero(QStringLiteral("IdFormula"));
    const QString articulo = c.texto(QStringLiteral("IdArticulo")).trimmed();
    const qint64 tipo = c.entero(QStringLiteral("IdTipoArticulo"));
    const QString usuario = c.textoOpcional(QStringLiteral("IdUsuario"));

    const Answer f = c.bd.consultar(QStringLiteral("SELECT IdArticulo FROM Formulas WHERE IdFormula=?"), {formula});
    if (f.isEmpty())
        throw Rechazo(QStringLiteral("La formula %1 no existe").arg(formula));
    const QString actual = f.value(0, 0).str();
    if (!actual.isEmpty())
        throw Rechazo(QStringLiteral("La formula %1 ya tiene asignado el articulo %2").arg(formula).arg(actual));
    const db::Value real = c.bd.escalar(QStringLiteral("SELECT IdArticulo FROM Articulos WHERE IdArticulo=? AND"
                                                       " IdTipoArticulo=? AND Clase='PT' AND Estado='A'"),
                                        {articulo, tipo});
    if (real.isNull())
        throw Rechazo(QStringLiteral("El articulo %1 no es un producto terminado activo").arg(articulo));
    const db::Value otra = c.bd.escalar(QStringLiteral("SELECT MIN(IdFormula) FROM Formulas WHERE IdArticulo=? AND"
                                                       " IdTipoArticulo=?"),
                                        {articulo, tipo});
    if (!otra.isNull())
        throw Rechazo(QStringLiteral("El articulo %1 ya esta asignado a la formula %2").arg(real.str()).arg(otra.toInt()));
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
    if (tipo != 1 && tipo != 2)
        throw Rechazo(QStringLiteral("El tipo de formula %1 no es valido").arg(tipo));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Presentaciones WHERE IdPresentacion=?"), {presentacion}))
        throw Rechazo(QStringLiteral("La presentacion %1 no existe").arg(presentacion));
    if (costo < 0)
        throw Rechazo(QStringLiteral("El costo estandar no puede ser negativo"));
    c.bd.ejecutar(QStringLiteral("INSERT INTO CostosStandard (IdPresentacion, TipoFormula, CostoS, IdUsuarioModifica,"
                                 " FechaModifica) VALUES (?,?,ROUND(?,4),?,?) ON CONFLICT (IdPresentacion, TipoFormula)"
                                 " DO UPDATE SET CostoS=excluded.CostoS, IdUsuarioModifica=excluded.IdUsuarioModifica,"
                                 " FechaModifica=excluded.FechaModifica"),
                  {presentacion, tipo, costo, c.textoOpcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    return db::respuestaError();
}

} // namespace

void procedimientosFormulas(Registro& r)
{
    r.agregar(QStringLiteral("zubSetFormulas"), QStringLiteral("09"), asignarArticulo);
    r.agregar(QStringLiteral("zubSetFormulas"), QStringLiteral("11"), costoEstandar);
}

} // namespace standin
