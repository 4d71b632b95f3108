#pragma once
#include "shell/Arranque.h"
#include "db/Answer.h"
#include <QString>

class frmMenu;

// Command-line values of the run (set by Main, kept for the whole run).
extern QString gArgUsuario;
extern QString gArgClave;
extern QString gArgConexion;
extern int gAutoLogin;

// Reads SYSDATA into the login state, adds the company logo, builds the central connection string and
// stamps the user's last login.
void CargarDatosSistema();

// The server's check of the user and password for `modulo` (run with `modo` and `timeout`): its row, or no rows
// after showing its refusal. No answer at all is a failure.
db::Answer ValidarUsuario(const QString& usuario, const QString& clave, const QString& modulo, const QString& modo, int timeout);
// The menu of the user the check `r` accepted, on connection `nombre` (server `servidor`, row `fila` of the
// login's list), with the system's data loaded and the version checked. A failure drops the menu and is thrown on.
frmMenu* AbrirMenu(const db::Answer& r, const QString& usuario, const QString& clave, int fila, const QString& nombre,
                   const QString& servidor);

// Compares the published version with ours; hands over to the updater (and ends the run) when it is
// newer, otherwise registers this run. `usuario`, `clave` and `posicion` are the login window's values.
void RevisarVersion(const QString& usuario, const QString& clave, int posicion);
// Registers the version with the server and arms the re-check timer; a refused run ends the program.
void VerificarVersion(const QString& modulo, const QString& version);

// Running copies of the program in this program folder: each run holds a lock of its own.
void registrarInstancia();
void liberarInstancia(); // when the program ends
bool otraCopiaCorriendo();
