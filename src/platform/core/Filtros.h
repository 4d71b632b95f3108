#pragma once
#include <QFlags>
#include <QString>
#include <optional>

// Key filters of the entry fields. A key code is the Windows-1252 code of the typed character
// (8 Backspace, 13 Enter, 27 Esc); a filter may change it, and 0 means the key is dropped.

// Digits, ".", Backspace, Enter and Esc pass; anything else becomes 0. Returns whether the key passed.
bool SoloDecimal(int& KeyAscii);
// Digits and Backspace pass; anything else (Enter and Esc too) becomes 0. Returns whether the key passed.
bool SoloEnteros(int& KeyAscii);
// A "." becomes 0 when `texto` already holds one. Returns the 1-based position of the first "." of
// `texto`, 0 when there is none.
int ValidaPunto(const QString& texto, int& KeyAscii);
// a-z to A-Z and ñ to Ñ; accented vowels and everything else unchanged.
void Mayusculas(int& KeyAscii);
// A-Z to a-z and Ñ to ñ; accented vowels and everything else unchanged.
void Minusculas(int& KeyAscii);

// Windows-1252 code of a character; characters outside that code page keep their Unicode value
// (always above 255, so no filter lets them through as a digit or changes their case).
int codigoTecla(QChar c);
QChar caracterTecla(int KeyAscii);

enum class Filtro {
    Ninguno = 0,
    Decimal = 0x01,     // SoloDecimal
    Enteros = 0x02,     // SoloEnteros
    Punto = 0x04,       // ValidaPunto, against the text the key goes into
    Mayusculas = 0x08,
    Minusculas = 0x10,
};
Q_DECLARE_FLAGS(FiltrosTecla, Filtro)
Q_DECLARE_OPERATORS_FOR_FLAGS(FiltrosTecla)

// One key through the chosen filters, in the order Decimal, Enteros, Punto, Mayusculas, Minusculas
// (the order the entry fields call them). `texto` is the field's text for the point check.
int filtrarTecla(const QString& texto, int KeyAscii, FiltrosTecla filtros);

// Text inserted at once (pasted, dropped, typed through an input method) as if typed one key at a
// time: each character goes through filtrarTecla against `actual` plus what was kept so far, and
// only what the filters let through (maybe with its case changed) is returned. Control characters
// are never kept when a digit filter is on; Backspace and Esc are never kept (they are keys, not text).
QString filtrarTexto(const QString& actual, const QString& pegado, FiltrosTecla filtros);

// The digit and point filters of a set: those that decide which figure a text is.
FiltrosTecla filtrosDeCifra(FiltrosTecla filtros);

// Text pasted or dropped as a whole: a pasted figure never turns into another one, so when a digit
// or point filter would drop any of its characters the paste is refused (nothing is returned). The
// case filters still change its letters and never refuse it.
std::optional<QString> filtrarPegado(const QString& actual, const QString& pegado, FiltrosTecla filtros);
