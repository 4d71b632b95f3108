#pragma once
#include "db/Conexion.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

// Login state: written once per run by the login and the company-settings load, read everywhere.
extern QString gIdUsuario;
extern QString gNombreUsuario;
extern QString gModulo;          // "QX"
extern QString gVersion;         // own version text
extern QString gFechaVersion;
extern QString gServidor;        // SERVER of the chosen connection
extern QString gNombreConexion;  // NOMBRE of the chosen connection
extern bool gCambiarClave;
extern QString gConexion;        // company database
extern QString gConexionCentral; // company database on the central server
extern QString gArchivoIni;      // mAvo.ini in the program folder
extern QString gNomCorp;
extern int gLogoIndex;
extern QString gIdAgencia;
extern QString gIdCentral;
extern QString gXHTTP;
extern QString gXFTP;

// Shared connections: exist only between AbrirConexion and CerrarConexion.
extern std::shared_ptr<db::Conexion> gCn;
extern std::shared_ptr<db::Conexion> gCnCentral;

// Opener of a shared dialog, and the new-record flag a list sets before opening its detail window.
extern QPointer<QWidget> gFormOrigen;
extern bool gBandera;
