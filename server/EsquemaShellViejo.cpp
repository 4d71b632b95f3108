#include "server/Subsistemas.h"

namespace standin {

// The older login enters with the module name 'Principal': every user who may enter the module QX may
// enter it under that name too.
void semillaShellViejo(Semilla& s)
{
    s.bd.ejecutar(QStringLiteral("INSERT OR IGNORE INTO UsuarioModulos (IdUsuario, IdModulo)"
                                 " SELECT IdUsuario, 'Principal' FROM UsuarioModulos WHERE IdModulo='QX'"));
}

} // namespace standin
