/*
 * Filters the keys of entry fields, working on Windows-1252 key codes. Single-key filters rewrite
 * a code in place, zeroing it to drop the key. codigoTecla and caracterTecla convert between
 * characters and codes, and filtrarTecla chains the chosen filters in a fixed order. filtrarTexto
 * sends inserted text through filtrarTecla one character at a time, adding each kept character to
 * the context so the point check sees earlier points. filtrarPegado first runs only the digit and
 * point filters to decide whether a paste is refused, then runs the full set to produce the text.
 */
#include "platform/core/Filtros.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kPunto = 46;

// Unicode of Windows-1252 codes 0x80-0x9F; 0 marks the five codes the page leaves undefined
// (they map to themselves, as Windows does).
constexpr char16_t kAltos[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

bool esDigito(int k) { return k >= '0' && k <= '9'; }

} // namespace

bool SoloDecimal(int& KeyAscii)
{
    if (esDigito(KeyAscii) || KeyAscii == kPunto || KeyAscii == kBackspace || KeyAscii == kEnter || KeyAscii == kEsc)
        return true;
    KeyAscii = 0;
    return false;
}

bool SoloEnteros(int& KeyAscii)
{
    if (esDigito(KeyAscii) || KeyAscii == kBackspace)
        return true;
    KeyAscii = 0;
    return false;
}

int ValidaPunto(const QString& texto, int& KeyAscii)
{
    // indexOf gives -1 when there is no point, so adding 1 yields 0 there and the 1-based position
    // otherwise: "12.5" gives 3.
    const int pos = texto.indexOf(QLatin1Char('.')) + 1;
    if (KeyAscii == kPunto && pos > 0)
        KeyAscii = 0;
    return pos;
}

void Mayusculas(int& KeyAscii)
{
    // Only ASCII letters shift by 32; of the other codes only ñ (241) maps to Ñ (209).
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    else if (KeyAscii == 241)
        KeyAscii = 209;
}

void Minusculas(int& KeyAscii)
{
    if (KeyAscii >= 'A' && KeyAscii <= 'Z')
        KeyAscii += 32;
    else if (KeyAscii == 209)
        KeyAscii = 241;
}

int codigoTecla(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and 0xA0-0xFF have the same value in Windows-1252 and Unicode, so they pass unchanged.
    // Only 0x80-0x9F needs the table, found by a linear search over its 32 entries.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kAltos[i] == u)
            return 0x80 + i;
    }
    return u;   // C1 controls keep their own value, like the undefined codes of the page
}

QChar caracterTecla(int KeyAscii)
{
    // Undefined slots hold 0 and fall through to the code's own value, as do codes above 255.
    if (KeyAscii >= 0x80 && KeyAscii <= 0x9F && kAltos[KeyAscii - 0x80] != 0)
        return QChar(kAltos[KeyAscii - 0x80]);
    return QChar(char16_t(KeyAscii));
}

int filtrarTecla(const QString& texto, int KeyAscii, FiltrosTecla filtros)
{
    // Each filter sees the previous one's result, so a key zeroed by Decimal stays 0 through the
    // rest, since 0 is no digit, point or letter.
    int k = KeyAscii;
    if (filtros.testFlag(Filtro::Decimal))
        SoloDecimal(k);
    if (filtros.testFlag(Filtro::Enteros))
        SoloEnteros(k);
    if (filtros.testFlag(Filtro::Punto))
        ValidaPunto(texto, k);
    if (filtros.testFlag(Filtro::Mayusculas))
        Mayusculas(k);
    if (filtros.testFlag(Filtro::Minusculas))
        Minusculas(k);
    return k;
}

QString filtrarTexto(const QString& actual, const QString& pegado, FiltrosTecla filtros)
{
    const bool soloDigitos = filtros.testFlag(Filtro::Decimal) || filtros.testFlag(Filtro::Enteros);
    QString contexto = actual;
    QString out;
    out.reserve(pegado.size());
    for (QChar c : pegado) {
        // The context grows only with kept characters, so pasting "1.2.3" into an empty field
        // under Punto keeps the first point and drops the second, giving "1.23".
        const int k = filtrarTecla(contexto, codigoTecla(c), filtros);
        // Enter passes the Decimal filter as a key but is below 32, so it is not kept as text.
        // Without a digit filter, a tab or newline is kept.
        if (k == 0 || k == kBackspace || k == kEsc || (soloDigitos && k < 32))
            continue;
        const QChar r = caracterTecla(k);
        out += r;
        contexto += r;
    }
    return out;
}

FiltrosTecla filtrosDeCifra(FiltrosTecla filtros)
{
    return filtros & (Filtro::Decimal | Filtro::Enteros | Filtro::Punto);
}

std::optional<QString> filtrarPegado(const QString& actual, const QString& pegado, FiltrosTecla filtros)
{
    const FiltrosTecla cifra = filtrosDeCifra(filtros);
    // The digit and point filters alone must keep the paste whole. For example, "12a" under
    // Enteros would lose its "a", so it is refused rather than pasted as "12".
    if (cifra && filtrarTexto(actual, pegado, cifra) != pegado)
        return std::nullopt;
    return filtrarTexto(actual, pegado, filtros);
}
