#include "shell/General.h"
#include "platform/Form.h"
#include "shell/Globales.h"
#include "shell/Login.h"
#include "shell/fLogin.h"

void Main(const QStringList& argumentos)
{
    gModulo = QStringLiteral("QX");
    gAutoLogin = 0;
    const LineaComandos lc = leerLineaComandos(argumentos);
    gArgUsuario = lc.usuario;
    gArgClave = lc.clave;
    gArgConexion = lc.conexion;
    gAutoLogin = lc.autoLogin;
    gVersion = QStringLiteral("1.0.0.475");
    gFechaVersion = QStringLiteral("28-FEB-2025");
    registrarInstancia();
    mostrar(Formulario<fLogin>());
}
