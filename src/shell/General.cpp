#include "shell/General.h"
#include "platform/Form.h"
#include "shell/Globales.h"
#include "shell/Login.h"
#include "shell/fLogin.h"
#include <QApplication>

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
    // The program ends only where the windows end it (TerminarPrograma): not when a message box closes
    // over the login, which is a tool window and does not count as a window for Qt.
    QApplication::setQuitOnLastWindowClosed(false);
    mostrar(Formulario<fLogin>());
}
