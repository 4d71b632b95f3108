#pragma once
#include <QString>

namespace standin {

// Passwords are kept as Argon2id hashes of the lower-cased password; the login lower-cases what it
// verifies the same way, so a password typed in capitals still matches.
QString hashClave(const QString& clave);
bool verificarClave(const QString& hash, const QString& clave);

} // namespace standin
