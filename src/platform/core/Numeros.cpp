#include "platform/core/Numeros.h"
#include <QStringList>
#include <cmath>
#include <cstdint>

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

} // namespace

double ValorNumerico(const QString& texto)
{
    // Commas are thousands separators; blanks, tabs and line feeds are skipped wherever they are.
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto) {
        if (c != QLatin1Char(',') && !saltable(c))
            t += c;
    }
    if (t.isEmpty())
        return 0;

    if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
        const QChar p = t[1].toUpper();
        const int base = p == QLatin1Char('H') ? 16 : p == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return 0;
        double v = 0;
        for (int i = 2; i < t.size(); ++i) {
            const int d = valorDigito(t[i], base);
            if (d < 0)
                break;
            v = v * base + d;
        }
        return v;
    }

    // Collect the leading number in C syntax and let the locale-independent converter read it.
    QByteArray num;
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        num += char(t[i++].unicode());
    int digitos = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        num += char(t[i++].unicode());
        ++digitos;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            num += char(t[i++].unicode());
            ++digitos;
        }
    }
    if (digitos == 0)
        return 0;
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
            if (expDigitos > 0)
                num += exp;
        }
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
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
