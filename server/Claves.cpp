/*
 * Hashes a password into libsodium's crypto_pwhash string form and checks a password against such
 * a string, lower-casing it in both cases; each call first makes sure the library is initialised.
 */
#include "server/Claves.h"
#include "db/DbError.h"
#include <sodium.h>

namespace standin {

namespace {

void iniciarSodium()
{
    // The static is evaluated once per process: sodium_init gives 0 on first success and 1 if
    // already done, so only a negative result fails, and then every later call throws.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw db::DbError(QStringLiteral("No se pudo iniciar la libreria de cifrado"));
}

} // namespace

QString hashClave(const QString& clave)
{
    iniciarSodium();
    const QByteArray u = clave.toLower().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, u.constData(), static_cast<unsigned long long>(u.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw db::DbError(QStringLiteral("No hay memoria para cifrar la clave"));
    return QString::fromLatin1(out);
}

bool verificarClave(const QString& hash, const QString& clave)
{
    if (hash.isEmpty())
        return false;
    iniciarSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray u = clave.toLower().toUtf8();
    return crypto_pwhash_str_verify(h.constData(), u.constData(), static_cast<unsigned long long>(u.size())) == 0;
}

} // namespace standin
