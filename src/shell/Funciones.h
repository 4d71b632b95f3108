#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"
#include "platform/Prompts.h"
#include "shell/Globales.h"
#include <QDateTime>

// The shared connection. AbrirConexion makes a new gCn: server cursor for mode "S" (exact), client
// cursor otherwise; both time-outs set to `timeout` (0 = no limit). A failure to open is shown with
// MensajeError and AbrirConexion returns normally; the statement that follows then fails with DbError
// (FalloYaMostrado in a statement cycle: the action stops without showing the same failure twice).
void AbrirConexion(const QString& modo = {}, int timeout = 0);
void CerrarConexion();
void AbrirConexionCentral(const QString& modo = {});
void CerrarConexionCentral();

// Statement cycle: open the shared connection, run, close it again (also when the statement fails).
db::Answer Ejecutar(const db::ServerCall& c, const QString& modo = {}, int timeout = 0);
db::Answer Ejecutar(const db::NamedQuery& q, const QString& modo = {}, int timeout = 0);
db::Answer EjecutarCentral(const db::ServerCall& c);

// Refusal column: true when the answer has no row, or its Error is empty or Null; otherwise the text
// is shown with MensajeError and false is returned. Also used for writes whose answer the window
// would otherwise not read, so a refusal never passes for success.
bool SinError(const db::Answer& r);

// Right check; a refusal is shown (title "ERROR") unless `silencioso`.
bool TienePermiso(const QString& clave, const QString& usuario = gIdUsuario, bool silencioso = false,
                  const QString& especial = {});
QDateTime FechaServidor();
QString LeerParametro(const QString& nombre);
// Returns false (after showing the server's text) when the write is refused.
bool GrabarParametro(const QString& opcion, const QString& nombre, const QString& valor, const QString& valorA,
                     const QString& unico);
int GetCorrelativo(const QString& tipo);
int GetTipoOrden(qint64 idOrden);
bool ValidaMasterPlan(qint64 idMasterPlan, int origen);

// A column value or a default when it is Null.
db::Value SiNulo(const db::Value& v, const db::Value& porDefecto);
// Number of a cell, typed or displayed text: Null or empty is 0.
double ValorNumerico(const db::Value& v);

class IdCombo;
// Fills a two-column drop-down list from a statement run in a statement cycle.
void LlenarCombo(IdCombo* combo, const QString& descCol, const QString& idCol, const db::NamedQuery& q,
                 bool addFirst = false, const QString& mode = {}, const QString& caption = {});
void LlenarCombo(IdCombo* combo, const QString& descCol, const QString& idCol, const db::ServerCall& c,
                 bool addFirst = false, const QString& mode = {}, const QString& caption = {});
