#include "server/Claves.h"
#include "server/Subsistemas.h"

namespace standin {

namespace {

using db::Answer;
using db::Value;

Answer numeroError(int n)
{
    // Every screen's right check answers 0 or 1: those two are built once and shared.
    static const Answer cero({QStringLiteral("ERROR")}, {{Value(0)}}), uno({QStringLiteral("ERROR")}, {{Value(1)}});
    if (n == 0)
        return cero;
    if (n == 1)
        return uno;
    return Answer({QStringLiteral("ERROR")}, {{Value(n)}});
}

// zubPermisos: ERROR 1 when the user holds the key. Admin holds every key but PO8, which marks a user
// who may not change closings and is granted only by an explicit row. Unknown or inactive users hold none.
Answer permisos(Contexto& c)
{
    const QString usuario = c.texto(QStringLiteral("USUARIO")).trimmed();
    const QString clave = c.texto(QStringLiteral("IDMENU")).trimmed();
    if (clave.isEmpty())
        return numeroError(0);
    // One statement: every screen asks this before it opens.
    const Answer u = c.bd.consultar(
        QStringLiteral("SELECT Admin, EXISTS (SELECT 1 FROM Permisos WHERE IdUsuario=?1 AND CodigoPermiso=?2)"
                       " FROM Usuarios WHERE IdUsuario=?1 AND Estado='A'"),
        {usuario, clave});
    if (u.isEmpty())
        return numeroError(0);
    if (u.value(0, 0).toInt() != 0 && clave.compare(QLatin1String("PO8"), Qt::CaseInsensitive) != 0)
        return numeroError(1);
    return numeroError(u.value(0, 1).toInt() != 0 ? 1 : 0);
}

// zubSetParametros A: insert or update; E: delete (the value then reads "").
Answer setParametrosA(Contexto& c)
{
    const QString nombre = c.texto(QStringLiteral("Parametro")).trimmed();
    if (nombre.isEmpty())
        throw Rechazo(QStringLiteral("El nombre del parametro es obligatorio"));
    c.bd.ejecutar(QStringLiteral("INSERT INTO Parametros (Parametro, Valor, ValorA, Unico, IdUsuarioModifica, FechaModifica)"
                                 " VALUES (?,?,?,?,?,?) ON CONFLICT (Parametro) DO UPDATE SET Valor=excluded.Valor,"
                                 " ValorA=excluded.ValorA, Unico=excluded.Unico,"
                                 " IdUsuarioModifica=excluded.IdUsuarioModifica, FechaModifica=excluded.FechaModifica"),
                  {nombre, c.valor(QStringLiteral("Valor")), c.opcional(QStringLiteral("ValorA")),
                   c.opcional(QStringLiteral("Unico")), c.opcional(QStringLiteral("IdUsuario")), c.ahoraIso()});
    return db::respuestaError();
}

Answer setParametrosE(Contexto& c)
{
    c.bd.ejecutar(QStringLiteral("DELETE FROM Parametros WHERE Parametro=?"),
                  {c.texto(QStringLiteral("Parametro")).trimmed()});
    return db::respuestaError();
}

// zubGetCorrelativo: hands out the next number of a kind and consumes it; a new kind starts at 1.
Answer correlativo(Contexto& c)
{
    const QString tipo = c.texto(QStringLiteral("TIPO")).trimmed();
    const QStringList cols{QStringLiteral("Error"), QStringLiteral("CORRELATIVO")};
    if (tipo.isEmpty())
        throw Rechazo(Answer(cols, {{Value("El tipo de correlativo es obligatorio"), Value(0)}}));
    c.bd.ejecutar(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) VALUES (?, 1) ON CONFLICT (Tipo) DO NOTHING"),
                  {tipo});
    const qint64 n = c.bd.escalar(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo=?"), {tipo}).toInt();
    c.bd.ejecutar(QStringLiteral("UPDATE Correlativos SET Siguiente=Siguiente+1 WHERE Tipo=?"), {tipo});
    return Answer(cols, {{Value(""), Value(n)}});
}

// zubGetUsuarios 03: the login. The password is compared lower-cased; the user id without case.
Answer login(Contexto& c)
{
    const QString id = c.texto(QStringLiteral("IdUsuario")).trimmed();
    const QString clave = c.texto(QStringLiteral("Contrasena"));
    const QString modulo = c.texto(QStringLiteral("Modulo")).trimmed();
    const QStringList cols{QStringLiteral("Error"), QStringLiteral("Usuario"), QStringLiteral("ResetPassword")};
    auto rechazo = [&](const QString& texto) { return Answer(cols, {{Value(texto), Value(), Value(0)}}); };

    const Answer u = c.bd.consultar(
        QStringLiteral("SELECT IdUsuario, Nombre, Clave, ResetPassword, Estado FROM Usuarios WHERE IdUsuario=?"), {id});
    // Wrong id and wrong password read alike, so the answer does not tell which ids exist.
    if (u.isEmpty() || !verificarClave(u.value(0, QStringLiteral("Clave")).str(), clave))
        return rechazo(QStringLiteral("Usuario o contraseña incorrectos"));
    const QString idReal = u.value(0, QStringLiteral("IdUsuario")).str();
    if (u.value(0, QStringLiteral("Estado")).str() != QLatin1String("A"))
        return rechazo(QStringLiteral("El usuario %1 esta inactivo").arg(idReal));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM UsuarioModulos WHERE IdUsuario=? AND IdModulo=?"), {idReal, modulo}))
        return rechazo(QStringLiteral("El usuario %1 no tiene acceso al modulo %2").arg(idReal, modulo));
    return Answer(cols, {{Value(""), u.value(0, QStringLiteral("Nombre")),
                          Value(u.value(0, QStringLiteral("ResetPassword")).toInt() != 0 ? 1 : 0)}});
}

// zubSetUsuarios 02: password change. ERROR 1 when the current password verifies and the new one is not
// blank (stored, ResetPassword cleared); else 0 and nothing changes. A blank new password after a right
// current one also says why in ErrDesc, so the user is not told the current one was wrong.
Answer cambiarClave(Contexto& c)
{
    const QString id = c.texto(QStringLiteral("IDUSUARIO")).trimmed();
    const QString actual = c.texto(QStringLiteral("CLAVE"));
    const QString nueva = c.texto(QStringLiteral("NUEVA"));
    const Value hash = c.bd.escalar(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario=? AND Estado='A'"), {id});
    if (hash.isNull() || !verificarClave(hash.str(), actual))
        return numeroError(0);
    if (nueva.trimmed().isEmpty())
        return Answer({QStringLiteral("ERROR"), QStringLiteral("ErrDesc")},
                      {{Value(0), Value(QStringLiteral("La nueva clave no puede estar vacia"))}});
    c.bd.ejecutar(QStringLiteral("UPDATE Usuarios SET Clave=?, ResetPassword=0, IdUsuarioModifica=IdUsuario,"
                                 " FechaModifica=? WHERE IdUsuario=?"),
                  {hashClave(nueva), c.ahoraIso(), id});
    return numeroError(1);
}

// zubGetVersion: registers a run of a module version. Error = the module's message, else the blocked-version
// text, else ""; Timer = the re-check interval.
Answer version(Contexto& c)
{
    const QString modulo = c.texto(QStringLiteral("IdModulo")).trimmed();
    const QString version = c.texto(QStringLiteral("Version"));
    const Answer m = c.bd.consultar(
        QStringLiteral("SELECT Timer, Mensaje, Bloqueadas FROM VersionesModulo WHERE IdModulo=?"), {modulo});
    QString error;
    qint64 timer = 0;
    if (m.isEmpty()) {
        error = QStringLiteral("El modulo %1 no esta registrado").arg(modulo);
    } else {
        timer = m.value(0, 0).toInt();
        const QString mensaje = m.value(0, 1).str().trimmed();
        const QStringList bloqueadas = m.value(0, 2).str().split(';', Qt::SkipEmptyParts);
        bool bloqueada = false;
        for (const QString& b : bloqueadas)
            bloqueada = bloqueada || b.trimmed() == version;
        if (!mensaje.isEmpty())
            error = mensaje;
        else if (bloqueada)
            error = QStringLiteral("La version %1 del modulo %2 ya no esta permitida").arg(version, modulo);
    }
    c.bd.ejecutar(QStringLiteral("INSERT INTO VersionesModuloLog (IdModulo, Version, Fecha, Error) VALUES (?,?,?,?)"),
                  {modulo, version, c.ahoraIso(), error});
    return Answer({QStringLiteral("Error"), QStringLiteral("Timer")}, {{Value(error), Value(timer)}});
}

const QStringList kColumnasOpcion{QStringLiteral("IdTabla"), QStringLiteral("IdMenu"), QStringLiteral("Nombre")};

// zubGetMenu A: the module's groups, in order.
Answer menuGrupos(Contexto& c)
{
    return c.bd.consultar(QStringLiteral("SELECT IdMenu, Nombre FROM MenuGrupos WHERE IdModulo=? ORDER BY Orden, IdMenu"),
                          {c.texto(QStringLiteral("IdModulo")).trimmed()});
}

// zubGetMenu B: the group's options the user holds a right for; group FV lists the user's favourites
// with IdTabla = the favourite's id.
Answer menuOpciones(Contexto& c)
{
    const QString grupo = c.texto(QStringLiteral("IdPadre")).trimmed();
    const QString usuario = c.texto(QStringLiteral("IdUsuario")).trimmed();
    const QString modulo = c.texto(QStringLiteral("IdModulo")).trimmed();
    // A right: active user and (Admin, or an explicit row); PO8 is no menu option.
    const QString derecho = QStringLiteral(
        " EXISTS (SELECT 1 FROM Usuarios u WHERE u.IdUsuario=? AND u.Estado='A' AND (u.Admin<>0 OR EXISTS"
        " (SELECT 1 FROM Permisos p WHERE p.IdUsuario=u.IdUsuario AND p.CodigoPermiso=m.IdMenu)))");
    if (grupo.compare(QLatin1String("FV"), Qt::CaseInsensitive) == 0)
        return c.bd.consultar(QStringLiteral("SELECT f.IdFavorito AS IdTabla, m.IdMenu, m.Nombre FROM Favoritos f"
                                             " JOIN Menus m ON m.IdTabla=f.IdTabla"
                                             " WHERE f.IdUsuario=? AND m.IdModulo=? AND") + derecho +
                                  QStringLiteral(" ORDER BY f.IdFavorito"),
                              {usuario, modulo, usuario});
    return c.bd.consultar(QStringLiteral("SELECT m.IdTabla, m.IdMenu, m.Nombre FROM Menus m"
                                         " WHERE m.IdPadre=? AND m.IdModulo=? AND") + derecho +
                              QStringLiteral(" ORDER BY m.Orden, m.IdTabla"),
                          {grupo, modulo, usuario});
}

// zubGetMenu C: search on option name and code, without case; '%' is a wildcard, empty lists all.
Answer menuBuscar(Contexto& c)
{
    QString t = c.texto(QStringLiteral("Consulta")).trimmed();
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QString patron = QLatin1Char('%') + t + QLatin1Char('%');
    return c.bd.consultar(QStringLiteral("SELECT m.IdTabla, m.IdMenu, m.Nombre FROM Menus m WHERE m.IdModulo=?"
                                         " AND (m.Nombre LIKE ? ESCAPE '\\' OR m.IdMenu LIKE ? ESCAPE '\\')"
                                         " ORDER BY m.Orden, m.IdTabla"),
                          {c.texto(QStringLiteral("IdModulo")).trimmed(), patron, patron});
}

// zubSetMenu A: adds a favourite; ids that are no menu row (0, favourite ids) and repeats are ignored.
Answer menuFavoritoA(Contexto& c)
{
    const QString usuario = c.texto(QStringLiteral("IdUsuario")).trimmed();
    const qint64 idTabla = c.entero(QStringLiteral("IdTabla"));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Usuarios WHERE IdUsuario=?"), {usuario}))
        throw Rechazo(QStringLiteral("El usuario %1 no existe").arg(usuario));
    if (!c.bd.existe(QStringLiteral("SELECT 1 FROM Menus WHERE IdTabla=?"), {idTabla}))
        return db::respuestaError();
    if (c.bd.existe(QStringLiteral("SELECT 1 FROM Favoritos WHERE IdUsuario=? AND IdTabla=?"), {usuario, idTabla}))
        return db::respuestaError();
    c.bd.ejecutar(QStringLiteral("INSERT INTO Favoritos (IdFavorito, IdUsuario, IdTabla, FechaCrea)"
                                 " SELECT MAX(100000, IFNULL(MAX(IdFavorito), 0), IFNULL((SELECT seq FROM sqlite_sequence"
                                 " WHERE name='Favoritos'), 0)) + 1, ?, ?, ? FROM Favoritos"),
                  {usuario, idTabla, c.ahoraIso()});
    return db::respuestaError();
}

// zubSetMenu B: deletes that favourite; any other id is ignored.
Answer menuFavoritoB(Contexto& c)
{
    c.bd.ejecutar(QStringLiteral("DELETE FROM Favoritos WHERE IdFavorito=?"), {c.entero(QStringLiteral("IdTabla"))});
    return db::respuestaError();
}

} // namespace

void procedimientosShell(Registro& r)
{
    r.agregarLectura(QStringLiteral("zubPermisos"), {}, permisos);
    r.agregar(QStringLiteral("zubSetParametros"), QStringLiteral("A"), setParametrosA);
    r.agregar(QStringLiteral("zubSetParametros"), QStringLiteral("E"), setParametrosE);
    r.agregar(QStringLiteral("zubGetCorrelativo"), {}, correlativo);
    r.agregar(QStringLiteral("zubGetUsuarios"), QStringLiteral("03"), login);
    r.agregar(QStringLiteral("zubSetUsuarios"), QStringLiteral("02"), cambiarClave);
    r.agregar(QStringLiteral("zubGetVersion"), {}, version);
    r.agregar(QStringLiteral("zubGetMenu"), QStringLiteral("A"), menuGrupos);
    r.agregar(QStringLiteral("zubGetMenu"), QStringLiteral("B"), menuOpciones);
    r.agregar(QStringLiteral("zubGetMenu"), QStringLiteral("C"), menuBuscar);
    r.agregar(QStringLiteral("zubSetMenu"), QStringLiteral("A"), menuFavoritoA);
    r.agregar(QStringLiteral("zubSetMenu"), QStringLiteral("B"), menuFavoritoB);
}

} // namespace standin
