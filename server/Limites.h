#pragma once
#include "platform/core/Numeros.h"
#include "server/Bd.h"
#include "server/Registro.h"

// The ranges of the figures and the lengths of the texts the stand-in stores (server/README.md lists
// them), and messages that never quote more than the first characters of a value.
namespace standin {

// The whole-number range of the database's whole columns.
inline constexpr qint64 kEnteroMinimo = -2147483648LL;
inline constexpr qint64 kEnteroMaximo = 2147483647LL;
// Shelf-life boxes (days, months, years).
inline constexpr int kVidaMaxima = 999;
// Texts without a length of their own.
inline constexpr int kLargoTextoComun = 255;

// The longest text a parameter may carry; 0 for parameters that are not texts of the model.
int largoMaximo(const QString& parametro);

// Refuses the call (Rechazo naming the parameter) when a figure is not finite or leaves its range, a
// whole number leaves 32 bits, a shelf life leaves 0..999, or a text is longer than its field.
void comprobarParametros(const db::ServerCall& llamada);

// A figure the stand-in derives from what was sent (a sum, a total, a price): returned when finite and
// within the figure range, else the call is refused naming `campo`.
double cifraEnRango(double valor, const QString& campo);

// The stand-in's rounding of stored figures to four decimals, exact for every figure inside the range.
inline double redondo4(double x) { return RedondearDecimales(x, 4); }

// A figure derived by arithmetic (a product, a sum, a total): compared as it is stored and shown, rounded to
// four decimals, so 1.5 x 66666666666.6666 (99999999999.99991 as a double) is the top of the range and passes.
// Returns the rounded figure; out of range, the call is refused naming `campo` and quoting the figure as derived.
double cifraDerivada(double valor, const QString& campo);

// Whether a derived figure, rounded to four decimals as it is kept, lies within the figure range.
bool dentroDelRango(double valor);

// The refusal cifraDerivada gives for `valor` named `campo` (for a figure already known to be out of range).
QString textoFueraDeRango(double valor, const QString& campo);

// A derived figure that replaces `previo`: refused as cifraDerivada refuses it, unless it does not rise past a
// figure that was already out of range, so a write that brings such a figure down is taken.
void cifraSinSubir(double valor, double previo, const QString& campo);

// A figure as the stand-in quotes it in its messages: its shortest digits, without an exponent.
QString textoCifra(double valor);

// Runs a write whose "ROUND(?,4)" placeholders store their value rounded by redondo4: SQLite's ROUND rounds
// the binary value, so a typed 47367360030.44675 would keep .4467 where the figure's decimals say .4468.
int ejecutarRedondeado(Bd& bd, const QString& sql, QVector<db::Value> args = {});

// Runs a procedure as the dispatcher does: the parameters are checked first, and every message that
// comes out (refusals, `Error` texts, failures) quotes at most the first characters of a long value.
db::Answer ejecutarConLimites(Procedimiento p, Contexto& c);

// The call's text for messages and logs: long values cut as citarValor cuts them.
QString textoCitado(const db::ServerCall& llamada);

} // namespace standin
