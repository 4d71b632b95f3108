#pragma once
#include <QString>
#include <optional>

// A whole number typed into a box (an order, request, requisition, plan or document number), read
// through LeerNumero with the 32-bit range. Empty text or text that is no number reads 0, as the windows
// always read it; a number past the range shows the reading's range message naming `campo` and gives
// nullopt, so the caller sends nothing.
std::optional<qint64> LeerNumeroCaja(const QString& texto, const QString& campo);

// A typed figure (quantity, amount, ratio): ValorNumerico's reading, refused the same way when it is
// not finite or leaves the figure range.
std::optional<double> LeerCifraCaja(const QString& texto, const QString& campo);
