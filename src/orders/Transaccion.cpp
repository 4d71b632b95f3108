/*
 * Wraps a series of server calls in one SQL Server transaction on the global connection. The
 * constructor opens gCn and sends BEGIN. paso sends each step and rolls back on the first reported
 * Error, and confirmar commits. The destructor rolls back whatever is still open, closes the
 * connection and clears gCn if it still points to it.
 */
#include "orders/Transaccion.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "shell/Funciones.h"

namespace ordenes {

namespace {
db::NamedQuery control(const char* nombre, const char* sqlServer, const char* standIn)
{
    return db::NamedQuery{QString::fromLatin1(nombre), QString::fromLatin1(sqlServer), QString::fromLatin1(standIn), {}};
}
} // namespace

Transaccion::Transaccion()
{
    AbrirConexion();
    cn_ = gCn;
    if (!cn_ || !cn_->abierta())
        throw db::DbError(QStringLiteral("No se pudo abrir la conexion"));
    cn_->ejecutar(control("IniciarTransaccion", "BEGIN TRANSACTION", "BEGIN TRANSACTION"));
    abierta_ = true;
}

Transaccion::~Transaccion()
{
    deshacer();
    if (cn_)
        cn_->cerrar();
    if (gCn == cn_)
        gCn.reset();
}

bool Transaccion::paso(const db::ServerCall& c, const QString& paso, db::Answer* respuesta)
{
    const db::Answer r = cn_->ejecutar(c);
    if (respuesta)
        *respuesta = r;
    // Only the first row's Error counts; an empty answer, or one without that column, is a
    // success.
    const QString error = r.isEmpty() || !r.hasColumn(QStringLiteral("Error")) ? QString()
                                                                                 : r.value(0, QStringLiteral("Error")).str();
    if (error.isEmpty())
        return true;
    deshacer();
    MensajeError(paso.isEmpty() ? error : paso + QStringLiteral(": ") + error);
    return false;
}

void Transaccion::confirmar()
{
    cn_->ejecutar(control("ConfirmarTransaccion", "COMMIT TRANSACTION", "COMMIT TRANSACTION"));
    abierta_ = false;
}

void Transaccion::deshacer() noexcept
{
    if (!abierta_)
        return;
    abierta_ = false;
    try {
        // The @@TRANCOUNT test skips the rollback when the server has already ended the
        // transaction. Any exception is swallowed because this runs from the destructor.
        cn_->ejecutar(control("DeshacerTransaccion", "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION", "ROLLBACK TRANSACTION"));
    } catch (...) {
    }
}

} // namespace ordenes
