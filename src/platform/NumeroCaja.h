#pragma once
#include "platform/core/Numeros.h"
#include <QString>
#include <optional>

// A whole number typed into a box (an order, request, requisition, plan or document number), read
// through LeerNumero with the 32-bit range. Empty text or text that is no number reads 0, as the windows
// always read it; a number past the range shows the reading's range message naming `campo` and gives
// nullopt, so the caller sends nothing.
std::optional<qint64> LeerNumeroCaja(const QString& texto, const QString& campo);

// A typed figure (quantity, amount, ratio) as every window reads one: ValorNumerico's reading (empty
// text, or text that is no number, reads 0; `vacio` and `completo` tell those apart). When it is not
// finite or leaves the figure range, the range message quoting the text as typed and naming `campo`
// (the caption the user sees) is shown and nullopt returned, so nothing is sent or shown in its place.
std::optional<LecturaNumero> LeerCifraTecleada(const QString& texto, const QString& campo);

// The same, as the figure to store: with `patron` (the cell's or box's display format), rounded as that
// format rounds, so what is shown is what is stored. A figure inside the range that those decimals carry
// past it is refused saying so, quoting the typed text and what it would become; `enCelda` names where.
std::optional<double> LeerCifraCaja(const QString& texto, const QString& campo, const QString& patron = {},
                                    bool enCelda = true);
// LeerCifraCaja's check alone, for windows that show its refusal their own way: empty when the figure is
// accepted, else the refusal's text.
QString RechazoCifraCaja(const QString& texto, const QString& campo, const QString& patron = {}, bool enCelda = true);
