/*
 * Defines the run's global state: login data, connection strings and the two shared connections.
 * gModulo and the version texts start with fixed values; the connections start empty.
 */
#include "shell/Globales.h"

QString gIdUsuario;
QString gNombreUsuario;
QString gModulo = QStringLiteral("QX");
QString gVersion = QStringLiteral("1.0.0.475");
QString gFechaVersion = QStringLiteral("28-FEB-2025");
QString gServidor;
QString gNombreConexion;
bool gCambiarClave = false;
QString gConexion;
QString gConexionCentral;
QString gArchivoIni;
QString gNomCorp;
int gLogoIndex = 0;
QString gIdAgencia;
QString gIdCentral;
QString gXHTTP;
QString gXFTP;

std::shared_ptr<db::Conexion> gCn;
std::shared_ptr<db::Conexion> gCnCentral;

QPointer<QWidget> gFormOrigen;
bool gBandera = false;
