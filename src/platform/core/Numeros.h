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

// What a number from outside (typed, read from a file, a cell or a statement) is going to be.
// Decimal: a quantity, an amount or a ratio, within the range the company database stores figures in
// (kCifraMaxima either way, any number of decimals). The range is the one a double holds exactly at four
// decimals (15 significant digits), so a figure inside it is stored, shown and saved again as typed. A
// typed text is compared as the decimal it spells, not as the double it reads as.
enum class TipoNumero { Decimal, Entero64, Entero32, Entero16 };
inline constexpr double kCifraMaxima = 99999999999.9999;
inline constexpr const char* kTextoCifraMaxima = "99999999999.9999";

// One reading of a number from outside: ValorNumerico's reading, plus what ValorNumerico cannot say.
// A value that is not finite ("inf", "nan", "1e309") or does not fit its kind is not valid; its
// reading is then 0 and mensaje() says why, so it is never stored.
struct LecturaNumero {
    enum class Estado { Valido, NoFinito, FueraDeRango };
    Estado estado = Estado::Valido;
    double valor = 0;    // the reading; whole kinds: rounded to the nearest, halves to the even one
    qint64 entero = 0;   // the same as a whole number (whole kinds only; exact for plain digit texts)
    bool vacio = true;   // nothing but blanks and commas
    bool completo = true; // nothing follows the number (blanks and commas aside); false also when no number
    QString texto;       // as given, for the message
    TipoNumero tipo = TipoNumero::Decimal;

    bool valido() const { return estado == Estado::Valido; }
    // Empty when valid; otherwise a sentence naming the value and, when given, the field.
    QString mensaje(const QString& campo = {}) const;
};
LecturaNumero LeerNumero(const QString& texto, TipoNumero tipo = TipoNumero::Decimal);
LecturaNumero LeerNumero(double valor, TipoNumero tipo = TipoNumero::Decimal);

// `valor` rounded half away from zero to `decimales` decimals, rounding the shortest decimal text that
// reads back as `valor` (what was typed or stored), so a figure inside the range is never moved by the
// rounding itself: 99999999999.99985 is 99999999999.9999 at four decimals, 1.00005 is 1.0001.
double RedondearDecimales(double valor, int decimales);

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
