#include "platform/core/Numeros.h"
#include "platform/core/Citas.h"
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <limits>

namespace {

bool saltable(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

int valorDigito(QChar c, int base)
{
    int d = -1;
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    return d < base ? d : -1;
}

// Generator state: a 24-bit linear congruential sequence with a fixed starting state.
constexpr std::uint32_t kSemillaInicial = 0x50000;
std::uint32_t g_semilla = kSemillaInicial;

float siguienteAleatorio()
{
    g_semilla = (g_semilla * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return float(g_semilla) / 16777216.0f;
}

// The raw reading of a text, before any check: `v` may be infinite or NaN.
struct Crudo {
    double v = 0;
    bool vacio = true;
    bool completo = true;
    bool digitos = false;    // sign and digits only: `exacto` holds it when it fits 64 bits
    bool cabe = false;
    qint64 exacto = 0;
    bool pasaCifra = false;  // the decimal it spells lies past ±kCifraMaxima
};

// A decimal text as its significant digits (no leading or trailing zeros) and where the point falls
// among them (0.d1d2… × 10^punto); empty digits for zero.
struct Digitos {
    QByteArray digitos;
    qint64 punto = 0;
};

Digitos digitosDe(const QByteArray& num)
{
    Digitos d;
    int i = 0;
    if (i < num.size() && (num[i] == '+' || num[i] == '-'))
        ++i;
    qint64 entero = 0;
    for (; i < num.size() && num[i] >= '0' && num[i] <= '9'; ++i, ++entero)
        d.digitos += num[i];
    if (i < num.size() && num[i] == '.')
        for (++i; i < num.size() && num[i] >= '0' && num[i] <= '9'; ++i)
            d.digitos += num[i];
    qint64 exp = 0;
    if (i < num.size() && (num[i] == 'e' || num[i] == 'E')) {
        ++i;
        const bool menos = i < num.size() && num[i] == '-';
        if (i < num.size() && (num[i] == '+' || num[i] == '-'))
            ++i;
        for (; i < num.size() && num[i] >= '0' && num[i] <= '9'; ++i)
            exp = qMin<qint64>(exp * 10 + (num[i] - '0'), 100000000); // far past any double either way
        if (menos)
            exp = -exp;
    }
    d.punto = entero + exp;
    qsizetype z = 0;
    while (z < d.digitos.size() && d.digitos[z] == '0')
        ++z;
    d.digitos.remove(0, z);
    d.punto -= z;
    while (d.digitos.endsWith('0'))
        d.digitos.chop(1);
    return d;
}

// True when the magnitude of the decimal text `num` is above kTextoCifraMaxima, compared digit by digit.
bool pasaDeLaCifraMaxima(const QByteArray& num)
{
    static const Digitos maximo = digitosDe(QByteArray(kTextoCifraMaxima));
    const Digitos d = digitosDe(num);
    if (d.digitos.isEmpty())
        return false;
    if (d.punto != maximo.punto)
        return d.punto > maximo.punto;
    return d.digitos > maximo.digitos; // both without trailing zeros: the longer of equal prefixes is larger
}

Crudo leerCrudo(const QString& texto)
{
    Crudo r;
    // Commas are thousands separators; blanks, tabs and line feeds are skipped wherever they are.
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto) {
        if (c != QLatin1Char(',') && !saltable(c))
            t += c;
    }
    if (t.isEmpty())
        return r;
    r.vacio = false;
    r.completo = false;

    {
        QString sinSigno = t;
        if (sinSigno.startsWith(QLatin1Char('+')) || sinSigno.startsWith(QLatin1Char('-')))
            sinSigno.remove(0, 1);
        const QString m = sinSigno.toLower();
        // Spelled-out infinities and NaN are what other programs write for them.
        if (m == QLatin1String("inf") || m == QLatin1String("infinity") || m == QLatin1String("nan")) {
            r.completo = true;
            r.v = std::numeric_limits<double>::quiet_NaN();
            return r;
        }
    }

    if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
        const QChar p = t[1].toUpper();
        const int base = p == QLatin1Char('H') ? 16 : p == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return r;
        double v = 0;
        int i = 2;
        for (; i < t.size(); ++i) {
            const int d = valorDigito(t[i], base);
            if (d < 0)
                break;
            v = v * base + d;
        }
        r.v = v;
        r.completo = i == t.size() && i > 2;
        r.pasaCifra = v > kCifraMaxima;
        return r;
    }

    // Collect the leading number in C syntax and let the locale-independent converter read it.
    QByteArray num;
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        num += char(t[i++].unicode());
    int digitos = 0;
    while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
        num += char(t[i++].unicode());
        ++digitos;
    }
    bool soloDigitos = digitos > 0;
    if (i < n && t[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        soloDigitos = false;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            num += char(t[i++].unicode());
            ++digitos;
        }
    }
    if (digitos == 0)
        return r;
    if (i < n) {
        const QChar e = t[i].toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            int j = i + 1;
            QByteArray exp = "e";
            if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
                exp += char(t[j++].unicode());
            int expDigitos = 0;
            while (j < n && t[j].unicode() >= '0' && t[j].unicode() <= '9') {
                exp += char(t[j++].unicode());
                ++expDigitos;
            }
            if (expDigitos > 0) {
                num += exp;
                i = j;
                soloDigitos = false;
            }
        }
    }
    r.completo = i == n;
    // strtod gives HUGE_VAL past the double range, which is what "1e309" is, and 0 below it; in the
    // C locale, so the point is the decimal separator whatever the program's locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    r.v = strtod_l(num.constData(), nullptr, c);
    // Past the top by the text itself: 99999999999.99991 reads as the same double as the top.
    r.pasaCifra = pasaDeLaCifraMaxima(num);
    if (soloDigitos) {
        r.digitos = true;
        r.exacto = num.toLongLong(&r.cabe);
    }
    return r;
}

// The bounds of a whole kind.
void limites(TipoNumero tipo, qint64* bajo, qint64* alto)
{
    switch (tipo) {
    case TipoNumero::Decimal:
    case TipoNumero::Entero64:
        *bajo = std::numeric_limits<qint64>::min();
        *alto = std::numeric_limits<qint64>::max();
        break;
    case TipoNumero::Entero32: *bajo = -2147483648LL; *alto = 2147483647LL; break;
    case TipoNumero::Entero16: *bajo = -32768; *alto = 32767; break;
    }
}

bool enRango(double v, TipoNumero tipo)
{
    qint64 bajo = 0, alto = 0;
    limites(tipo, &bajo, &alto);
    // 2^63 is the first double past the 64-bit top; every smaller whole double fits.
    return v >= double(bajo) && (tipo == TipoNumero::Entero64 ? v < 9223372036854775808.0 : v <= double(alto));
}

LecturaNumero comprobar(LecturaNumero l, double v, TipoNumero tipo, const Crudo* crudo)
{
    if (!std::isfinite(v)) {
        l.estado = LecturaNumero::Estado::NoFinito;
        return l;
    }
    if (tipo != TipoNumero::Decimal) {
        if (crudo && crudo->digitos) {
            // Plain digits are read exactly: 9223372036854775807 fits, 9223372036854775808 does not.
            qint64 bajo = 0, alto = 0;
            limites(tipo, &bajo, &alto);
            if (!crudo->cabe || crudo->exacto < bajo || crudo->exacto > alto) {
                l.estado = LecturaNumero::Estado::FueraDeRango;
                return l;
            }
            l.entero = crudo->exacto;
            l.valor = double(crudo->exacto);
            return l;
        }
        v = std::nearbyint(v); // the default rounding: to the nearest, halves to the even one
        if (!enRango(v, tipo)) {
            l.estado = LecturaNumero::Estado::FueraDeRango;
            return l;
        }
        l.entero = qint64(v);
    } else if (crudo ? crudo->pasaCifra : std::fabs(v) > kCifraMaxima) {
        l.estado = LecturaNumero::Estado::FueraDeRango;
        return l;
    }
    l.valor = v == 0 ? 0.0 : v; // "-0" reads 0
    return l;
}

} // namespace

double ValorNumerico(const QString& texto)
{
    const double v = leerCrudo(texto).v;
    return std::isfinite(v) && v != 0 ? v : 0;
}

LecturaNumero LeerNumero(const QString& texto, TipoNumero tipo)
{
    const Crudo c = leerCrudo(texto);
    LecturaNumero l;
    l.texto = texto;
    l.tipo = tipo;
    l.vacio = c.vacio;
    l.completo = c.completo;
    return comprobar(l, c.v, tipo, &c);
}

LecturaNumero LeerNumero(double valor, TipoNumero tipo)
{
    LecturaNumero l;
    // The shortest text that reads back as the same double: 1e300 is quoted "1e+300".
    l.texto = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    l.tipo = tipo;
    l.vacio = false;
    return comprobar(l, valor, tipo, nullptr);
}

QString LecturaNumero::mensaje(const QString& campo) const
{
    QString m;
    switch (estado) {
    case Estado::Valido: return {};
    case Estado::NoFinito: m = QStringLiteral("El valor \"%1\" no es un numero finito.").arg(citarValor(texto.trimmed())); break;
    case Estado::FueraDeRango: {
        qint64 bajo = 0, alto = 0;
        limites(tipo, &bajo, &alto);
        const QString cifra = QString::fromLatin1(kTextoCifraMaxima);
        const QString desde = tipo == TipoNumero::Decimal ? QLatin1Char('-') + cifra : QString::number(bajo);
        const QString hasta = tipo == TipoNumero::Decimal ? cifra : QString::number(alto);
        m = QStringLiteral("El valor \"%1\" esta fuera del rango permitido (de %2 a %3).")
                .arg(citarValor(texto.trimmed()), desde, hasta);
        break;
    }
    }
    return campo.isEmpty() ? m : campo + QStringLiteral(": ") + m;
}

double RedondearDecimales(double valor, int decimales)
{
    // Past 2^52 a double has no fraction; past the double range there is nothing to round.
    if (!std::isfinite(valor) || valor == 0 || std::fabs(valor) >= 4503599627370496.0)
        return valor;
    char buf[400];
    const auto fin = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed).ptr;
    const char* punto = std::find(buf, fin, '.');
    if (fin - punto - 1 <= decimales)
        return valor;
    std::string t(buf, std::size_t(punto + 1 + decimales - buf));
    if (punto[1 + decimales] >= '5') {
        // Half away from zero: add one at the last kept digit, carrying through nines.
        qsizetype k = qsizetype(t.size()) - 1;
        for (; k >= 0; --k) {
            if (t[k] == '.' || t[k] == '-')
                continue;
            if (t[k] != '9') {
                ++t[k];
                break;
            }
            t[k] = '0';
        }
        if (k < 0)
            t.insert(t[0] == '-' ? 1 : 0, 1, '1');
    }
    double r = 0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r == 0 ? 0.0 : r;
}

QString RellenarEspacios(const QString& valor, int ancho, const QString& lado)
{
    int a = 0;
    int b = valor.size();
    while (a < b && valor[a] == QLatin1Char(' '))
        ++a;
    while (b > a && valor[b - 1] == QLatin1Char(' '))
        --b;
    const QString t = valor.mid(a, b - a);
    const QString relleno(qMax(0, ancho - int(t.size())), QLatin1Char(' '));
    return lado == QLatin1String("D") ? t + relleno : relleno + t;
}

int NumeroAleatorio(int bajo, int alto)
{
    const float r = siguienteAleatorio();
    const float v = float(alto - bajo + 1) * r + float(bajo);
    return int(std::floor(v));
}

void ReiniciarAleatorio() { g_semilla = kSemillaInicial; }

bool EnLista(const QString& lista, const QString& texto)
{
    const QStringList piezas = lista.split(QLatin1Char(','), Qt::KeepEmptyParts);
    return piezas.contains(texto, Qt::CaseSensitive);
}
