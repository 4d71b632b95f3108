#pragma once
#include <QString>

// How many characters of a value a message quotes.
inline constexpr int kLargoCita = 50;

// A value as messages quote it: whole up to kLargoCita characters, else its first kLargoCita
// characters followed by "…", so that an absurdly long value never fills a message.
QString citarValor(const QString& valor);
