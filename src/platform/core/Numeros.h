#pragma once
#include <QString>

// The number at the start of a typed or displayed text, after removing every "," (thousands
// separators): blanks, tabs and line feeds anywhere are skipped; an optional sign, digits, an optional
// "." and digits (the point is the decimal separator whatever the locale), an optional exponent ("E"
// or "D", a sign and digits); reading stops at the first other character. "&H" and "&O" read a
// hexadecimal or octal whole number. Empty text, or text that does not begin with a number, is 0; so
// is a number too large for a double.
double ValorNumerico(const QString& texto);
inline double ValorNumerico(const char* texto) { return ValorNumerico(QString::fromUtf8(texto)); }
inline double ValorNumerico(double valor) { return valor; }

// `valor` with its surrounding blanks removed, then padded with blanks to `ancho` characters: on the
// right when `lado` is "D", on the left otherwise. A text already longer than `ancho` is kept whole.
QString RellenarEspacios(const QString& valor, int ancho, const QString& lado);

// A whole number from `bajo` to `alto` inclusive: the whole part of (alto - bajo + 1) * r + bajo in
// single precision, r the next value in [0, 1) of a uniform generator that is never seeded, so every
// run draws the same sequence.
int NumeroAleatorio(int bajo, int alto);
// Starts the sequence again, as at program start (tests).
void ReiniciarAleatorio();

// True when one of the pieces of `lista` cut at each "," equals `texto` exactly (letter case and
// blanks count). An empty piece matches an empty text.
bool EnLista(const QString& lista, const QString& texto);
