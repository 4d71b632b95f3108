/*
 * Wraps database access for the shell. Each Ejecutar call runs a statement cycle: it opens a new
 * connection into gCn or gCnCentral, runs the statement and closes the connection again. A failure
 * to open is shown once, and the cycle then throws. The helpers below build server calls or named
 * queries for permissions, parameters, correlatives and plan checks, and read the server's Error
 * column either through SinError or directly.
 */
#include "shell/Funciones.h"
#include "db/DbError.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/core/Numeros.h"

namespace {

std::shared_ptr<db::Conexion> abrir(const QString& cadena, const QString& modo, int timeout)
{
    auto cn = std::make_shared<db::Conexion>(cadena, modo == QLatin1String("S") ? db::Cursor::Servidor : db::Cursor::Cliente,
                                             timeout);
    try {
        cn->abrir();
    } catch (const db::DbError& e) {
        MensajeError(e.description());
    } catch (const std::exception& e) {
        MensajeError(QString::fromLocal8Bit(e.what()));
    }
    return cn;
}

template <typename Stmt>
db::Answer ciclo(std::shared_ptr<db::Conexion>& cn, const QString& cadena, const Stmt& s, const QString& modo, int timeout)
{
    // Each cycle replaces the shared pointer with a fresh connection. A connection still held by
    // an outer cycle stays alive through that cycle's own copy.
    cn = abrir(cadena, modo, timeout);
    // Keep our own handle: a routine called while this runs may replace the shared one.
    auto propia = cn;
    // The statement fails on a connection that did not open; the opening has shown why.
    if (!propia->abierta()) {
        // Clearing the global here keeps gCn from pointing at a connection that never opened.
        cn.reset();
        throw FalloYaMostrado(QStringLiteral("La operacion no esta permitida si el objeto esta cerrado"));
    }
    // The destructor runs on a normal return and when ejecutar throws. It clears the global only
    // if the global still holds this cycle's connection. Example: the outer cycle sets gCn to A,
    // and a nested cycle sets it to B and clears it on exit. When the outer cycle then closes A,
    // gCn is already null, not A, so nothing else is dropped.
    struct Cierre {
        std::shared_ptr<db::Conexion>& global;
        std::shared_ptr<db::Conexion> propia;
        ~Cierre()
        {
            propia->cerrar();
            if (global == propia)
                global.reset();
        }
    } cierre{cn, propia};
    // The answer is built before Cierre's destructor closes the connection.
    return propia->ejecutar(s);
}

} // namespace

void AbrirConexion(const QString& modo, int timeout) { gCn = abrir(gConexion, modo, timeout); }

void CerrarConexion()
{
    if (gCn)
        gCn->cerrar();
    gCn.reset();
}

// The central connection always opens with no time-out.
void AbrirConexionCentral(const QString& modo) { gCnCentral = abrir(gConexionCentral, modo, 0); }

void CerrarConexionCentral()
{
    if (gCnCentral)
        gCnCentral->cerrar();
    gCnCentral.reset();
}

db::Answer Ejecutar(const db::ServerCall& c, const QString& modo, int timeout)
{
    return ciclo(gCn, gConexion, c, modo, timeout);
}

db::Answer Ejecutar(const db::NamedQuery& q, const QString& modo, int timeout)
{
    return ciclo(gCn, gConexion, q, modo, timeout);
}

// An empty mode selects a client cursor, and 0 means no time-out.
db::Answer EjecutarCentral(const db::ServerCall& c) { return ciclo(gCnCentral, gConexionCentral, c, {}, 0); }

// Only the first row is examined. Example: a row whose Error is an empty string returns true and
// shows nothing.
bool SinError(const db::Answer& r)
{
    if (r.isEmpty() || !r.hasColumn(QStringLiteral("Error")))
        return true;
    const db::Value e = r.value(0, QStringLiteral("Error"));
    const QString texto = e.str();
    if (texto.isEmpty())
        return true;
    MensajeError(texto);
    return false;
}

bool TienePermiso(const QString& clave, const QString& usuario, bool silencioso, const QString& especial)
{
    db::ServerCall c(QStringLiteral("zubPermisos"));
    c.text(QStringLiteral("USUARIO"), usuario).text(QStringLiteral("IDMENU"), clave).text(QStringLiteral("Especial"), especial);
    const db::Answer r = Ejecutar(c);
    // A nonzero ERROR on the first row grants access. Zero falls through to the refusal.
    if (r.value(0, QStringLiteral("ERROR")).toInt() != 0)
        return true;
    if (!silencioso)
        prompts().mensaje(QStringLiteral("NO POSEE ACCESO A ESTA OPCION [") + clave +
                              QStringLiteral("], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"),
                          QStringLiteral("ERROR"), Icono::Informacion, Botones::Ok);
    return false;
}

QDateTime FechaServidor()
{
    // Reads the server's clock, not the local one.
    const db::Answer r = Ejecutar(db::NamedQuery{QStringLiteral("FechaServidor"), QStringLiteral("SELECT GETDATE() AS FECHA"), {}, {}});
    return r.value(0, QStringLiteral("FECHA")).toDateTime();
}

QString LeerParametro(const QString& nombre)
{
    // The name is bound as a positional value. No row gives an empty string, the same result as a
    // parameter whose Valor is empty.
    const db::Answer r = Ejecutar(db::NamedQuery{QStringLiteral("LeerParametro"),
                                                 QStringLiteral("Select Valor From Parametros Where Parametro=?"), {}, {db::Value(nombre)}});
    if (r.isEmpty())
        return {};
    return r.value(0, QStringLiteral("Valor")).str();
}

bool GrabarParametro(const QString& opcion, const QString& nombre, const QString& valor, const QString& valorA,
                     const QString& unico)
{
    db::ServerCall c(QStringLiteral("zubSetParametros"));
    c.opcion(opcion)
        .text(QStringLiteral("Parametro"), nombre)
        .text(QStringLiteral("Valor"), valor)
        .text(QStringLiteral("ValorA"), valorA)
        .text(QStringLiteral("Unico"), unico)
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    return SinError(Ejecutar(c));
}

int GetCorrelativo(const QString& tipo)
{
    db::ServerCall c(QStringLiteral("zubGetCorrelativo"));
    c.text(QStringLiteral("TIPO"), tipo);
    // The server hands out the next correlative for the type, and the value is narrowed to int.
    return int(Ejecutar(c).value(0, QStringLiteral("CORRELATIVO")).toInt());
}

int GetTipoOrden(qint64 idOrden)
{
    // ISNULL makes a Null TIPO read as 0.
    const db::Answer r = Ejecutar(db::NamedQuery{
        QStringLiteral("GetTipoOrden"),
        QStringLiteral("SELECT ISNULL(TIPO,0) AS TIPOORDEN FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?"), {}, {db::Value(idOrden)}});
    return int(r.value(0, QStringLiteral("TIPOORDEN")).toInt());
}

bool ValidaMasterPlan(qint64 idMasterPlan, int origen)
{
    db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
    c.opcion(QStringLiteral("06")).integer(QStringLiteral("IdMasterPlan"), idMasterPlan).integer(QStringLiteral("Origen"), origen);
    // A non-empty Error on the first row is shown and makes the check fail. An empty one passes.
    const QString e = Ejecutar(c).value(0, QStringLiteral("Error")).str();
    if (e.isEmpty())
        return true;
    MensajeError(e);
    return false;
}

db::Value SiNulo(const db::Value& v, const db::Value& porDefecto) { return v.isNull() ? porDefecto : v; }

double ValorNumerico(const db::Value& v)
{
    if (v.isNull())
        return 0;
    // Typed numbers are converted directly. Any other value goes through its text form to the text
    // overload.
    if (v.isNumber())
        return v.toDouble();
    return ValorNumerico(v.str());
}

void LlenarCombo(IdCombo* combo, const QString& descCol, const QString& idCol, const db::NamedQuery& q, bool addFirst,
                 const QString& mode, const QString& caption)
{
    // Both overloads run the statement in a statement cycle and pass the answer to the overload
    // that takes an answer.
    LlenarCombo(combo, descCol, idCol, Ejecutar(q), addFirst, mode, caption);
}

void LlenarCombo(IdCombo* combo, const QString& descCol, const QString& idCol, const db::ServerCall& c, bool addFirst,
                 const QString& mode, const QString& caption)
{
    LlenarCombo(combo, descCol, idCol, Ejecutar(c), addFirst, mode, caption);
}
