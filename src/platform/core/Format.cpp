/*
 * Formats numbers, dates and texts with spreadsheet-style patterns, with Spanish month and weekday
 * names. A pattern may be a named format, a numeric pattern of up to three sections (positive;
 * negative; zero), or a date pattern with day, month, year, time, week, quarter and AM/PM tokens.
 * Format resolves each pattern once into a cached Clase and routes the value: to a general form,
 * to formatoFecha on a QDateTime, or through an exact Decimal into formatoSeccion. Numbers and
 * dates convert through serial days counted from kDiaCero. Parsed patterns live in function-level
 * static caches that every call shares.
 */
#include "platform/core/Format.h"
#include <QLocale>
#include "platform/core/Numeros.h"
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <QStringList>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const char* const kMesesCortos[12] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
const char* const kMesesLargos[12] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                                      "septiembre", "octubre", "noviembre", "diciembre"};
// Indexed by QDate::dayOfWeek() - 1 (Monday first).
const char* const kDiasCortos[7] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
const char* const kDiasLargos[7] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

// Serial n is n days after this day; the fraction of a serial is the time of day.
const QDate kDiaCero(1899, 12, 30);

QString dosDigitos(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// ---------------------------------------------------------------- named formats

struct Nombrado {
    const char* nombre;
    const char* patron;   // nullptr: the general form
};
// Names match after trimming and lower-casing. "general number" and "general date" both resolve to
// no pattern and are told apart later by claseDe.
const Nombrado kNombrados[] = {
    {"general number", nullptr}, {"fixed", "0.00"}, {"standard", "#,##0.00"}, {"percent", "0.00%"},
    {"currency", "#,##0.00"}, {"general date", nullptr}, {"long date", "dddd, d \"de\" mmmm \"de\" yyyy"},
    {"medium date", "dd-mmm-yy"}, {"short date", "dd/mm/yyyy"}, {"long time", "hh:mm:ss AMPM"},
    {"medium time", "hh:mm AMPM"}, {"short time", "hh:mm"},
};

// The pattern a named format stands for; an empty result means the general form.
QString resolverNombre(const QString& patron)
{
    // Lower-casing is only for the lookup. A pattern that is no name comes back untrimmed and with
    // its case, since the case of an AM/PM marker decides the printed case.
    const QString p = patron.trimmed().toLower();
    for (const Nombrado& n : kNombrados) {
        if (p == QLatin1String(n.nombre))
            return n.patron ? QString::fromLatin1(n.patron) : QString();
    }
    return patron;
}

// True for a pattern that formats numbers: it has a digit placeholder outside quotes.
bool esPatronNumerico(const QString& patron)
{
    // Quoted text is skipped and a backslash skips the next character, so "\0" and a quoted "0"
    // are literals, not placeholders.
    bool comillas = false;
    for (int i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
        } else if (comillas) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            return true;
        }
    }
    return false;
}

bool esPatronFecha(const QString& patron)
{
    // A numeric pattern is never a date pattern, so "0.00 d" formats as a number even though it
    // holds a date letter.
    if (esPatronNumerico(patron))
        return false;
    bool comillas = false;
    for (int i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
        } else if (comillas) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (QStringLiteral("dmnyhswqc").contains(c.toLower())) {
            return true;
        } else if (c.toLower() == QLatin1Char('a') && (patron.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0 ||
                                                       patron.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0 ||
                                                       patron.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0)) {
            return true;
        }
    }
    return false;
}

// Splits at ";" outside quotes and escapes.
QStringList secciones(const QString& patron)
{
    QStringList out;
    QString actual;
    bool comillas = false;
    for (int i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        // The quote toggles before the escape check, and escapes keep their backslash, so each
        // section stays a valid pattern: "0;\;0" splits into "0" and "\;0".
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        if (!comillas && c == QLatin1Char('\\') && i + 1 < patron.size()) {
            actual += c;
            actual += patron[++i];
            continue;
        }
        if (!comillas && c == QLatin1Char(';')) {
            out << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    out << actual;
    return out;
}

// ---------------------------------------------------------------- numbers

// An exact decimal: digits × 10^exp, digits without leading zeros (empty for zero).
struct Decimal {
    bool negativo = false;
    QString digitos;
    int exp = 0;
    bool esCero() const { return digitos.isEmpty(); }
};

Decimal decimalDe(double v)
{
    Decimal d;
    if (v == 0)
        return d;
    d.negativo = v < 0;
    // The shortest decimal that reads back as the same double: what was typed or stored (2.345, not
    // 2.34499…; 12345678901234.56, not cut to 15 significant digits), then rounded at the pattern's decimals.
    const QString s = QString::number(std::fabs(v), 'e', QLocale::FloatingPointShortest);
    const int e = s.indexOf(QLatin1Char('e'));
    const QString mantisa = s.left(e);
    const int punto = mantisa.indexOf(QLatin1Char('.'));
    d.digitos = punto < 0 ? mantisa : mantisa.left(punto) + mantisa.mid(punto + 1);
    // The exponent moves by the decimals of the mantissa: 1200 prints as "1.2e+03", giving digits
    // "12" and exp 3 - 1 = 2.
    d.exp = s.mid(e + 1).toInt() - (punto < 0 ? 0 : int(mantisa.size()) - punto - 1);
    // Pushes any trailing zeros into the exponent, so digitos ends in a nonzero digit.
    while (d.digitos.endsWith(QLatin1Char('0'))) {
        d.digitos.chop(1);
        ++d.exp;
    }
    return d;
}

Decimal decimalDe(qint64 v)
{
    Decimal d;
    if (v == 0)
        return d;
    d.negativo = v < 0;
    // The magnitude is taken in quint64 so that the minimum qint64 negates without overflow;
    // integers keep exp 0 and their trailing zeros.
    const quint64 a = d.negativo ? quint64(0) - quint64(v) : quint64(v);
    d.digitos = QString::number(a);
    return d;
}

// Rounds half away from zero to `dec` decimals: whole part without leading zeros, and exactly
// `dec` decimals.
void fijar(const Decimal& v, int dec, QString& entero, QString& fraccion)
{
    QString d = v.digitos;
    int e = v.exp;
    // Only digits past the wanted decimals are cut, and the first cut digit decides the rounding.
    // For example, 2345×10^-3 with dec 2 keeps "234", sees '5', and rounds up to "235", giving
    // entero "2" and fraccion "35".
    if (-e > dec) {
        const qsizetype quedan = d.size() - (-e - dec);
        bool subir = false;
        // All digits lie beyond the rounding position, so the value rounds to zero: 4×10^-4 with
        // dec 2. With quedan 0 the first digit still rounds: 6×10^-3 becomes 1×10^-2.
        if (quedan < 0) {
            d.clear();
        } else {
            subir = d[quedan].unicode() >= '5';
            d.truncate(quedan);
        }
        // The carry runs through nines, and a carry out of the top digit adds a digit: "999"
        // becomes "1000".
        if (subir) {
            qsizetype k = d.size() - 1;
            while (k >= 0 && d[k] == QLatin1Char('9')) {
                d[k] = QLatin1Char('0');
                --k;
            }
            if (k < 0)
                d.prepend(QLatin1Char('1'));
            else
                d[k] = QChar(char16_t(d[k].unicode() + 1));
        }
        e = -dec;
    }
    // A positive exponent turns into explicit zeros: 12×10^2 becomes "1200".
    if (e > 0) {
        d += QString(e, QLatin1Char('0'));
        e = 0;
    }
    // Pads on the right to exactly dec decimals: 5×10^-1 with dec 3 becomes "500".
    if (-e < dec)
        d += QString(dec + e, QLatin1Char('0'));
    // Pads on the left so a value below 1 still has dec fraction digits: 5×10^-2 with dec 2
    // becomes "05", with an empty whole part.
    if (d.size() < dec)
        d.prepend(QString(dec - d.size(), QLatin1Char('0')));
    entero = d.left(d.size() - dec);
    fraccion = d.right(dec);
    // Leading zeros are removed, so the whole part of zero is empty; formatoSeccion adds back the
    // zeros the pattern asks for.
    qsizetype z = 0;
    while (z < entero.size() && entero[z] == QLatin1Char('0'))
        ++z;
    entero.remove(0, z);
}

enum class Pieza { Cero, Almohadilla, Punto, Coma, Porciento, Literal };
struct Elemento {
    Pieza tipo;
    QString texto;
};

std::vector<Elemento> analizarNumero(const QString& seccion)
{
    std::vector<Elemento> out;
    bool hayPunto = false;
    // Only the first '.' is the decimal point; later ones, and any unlisted character, become
    // one-character literals. An unclosed quote runs to the end of the section.
    for (int i = 0; i < seccion.size(); ++i) {
        const QChar c = seccion[i];
        if (c == QLatin1Char('"')) {
            const int fin = seccion.indexOf(QLatin1Char('"'), i + 1);
            const int hasta = fin < 0 ? seccion.size() : fin;
            out.push_back({Pieza::Literal, seccion.mid(i + 1, hasta - i - 1)});
            i = hasta;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < seccion.size())
                out.push_back({Pieza::Literal, QString(seccion[++i])});
        } else if (c == QLatin1Char('0')) {
            out.push_back({Pieza::Cero, {}});
        } else if (c == QLatin1Char('#')) {
            out.push_back({Pieza::Almohadilla, {}});
        } else if (c == QLatin1Char('.') && !hayPunto) {
            hayPunto = true;
            out.push_back({Pieza::Punto, {}});
        } else if (c == QLatin1Char(',')) {
            out.push_back({Pieza::Coma, {}});
        } else if (c == QLatin1Char('%')) {
            // The '%' keeps its text so it is printed where it stands, besides scaling the value
            // in formatoSeccion.
            out.push_back({Pieza::Porciento, QStringLiteral("%")});
        } else {
            out.push_back({Pieza::Literal, QString(c)});
        }
    }
    return out;
}

bool esLugar(Pieza p) { return p == Pieza::Cero || p == Pieza::Almohadilla; }

QString agrupar(const QString& digitos)
{
    QString out;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Puts a comma before each group of three digits counted from the right: "1234567" becomes
        // "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digitos[i];
    }
    return out;
}

// Patterns parsed once: the same few are drawn for every row of a list or report (one thread). The
// reference stays valid until the next call on the same cache.
template <class T, class Analizar>
const T& enCache(QHash<QString, T>& cache, const QString& patron, Analizar analizar)
{
    auto it = cache.constFind(patron);
    if (it == cache.constEnd()) {
        // Past 512 distinct patterns the whole cache is emptied before the insert, which keeps
        // memory bounded when patterns keep changing.
        if (cache.size() > 512)
            cache.clear();
        it = cache.insert(patron, analizar(patron));
    }
    return *it;
}

const std::vector<Elemento>& elementosDe(const QString& seccion)
{
    static QHash<QString, std::vector<Elemento>> cache;
    return enCache(cache, seccion, analizarNumero);
}

QString formatoSeccion(Decimal v, const QString& seccion, bool conSigno)
{
    const std::vector<Elemento>& el = elementosDe(seccion);
    const int n = int(el.size());
    // punto stays n when the section has no decimal point, so every piece counts as part of the
    // whole part.
    int punto = n;
    for (int i = 0; i < n; ++i) {
        if (el[i].tipo == Pieza::Punto) {
            punto = i;
            break;
        }
    }
    // minEntero counts the '0's before the point, lugaresEntero all placeholders there, and maxDec
    // the decimal placeholders. minDec is the position of the last '0' after the point. For
    // "#,##0.0#" this gives 1, 4, 2 and 1.
    int minEntero = 0, lugaresEntero = 0, maxDec = 0, minDec = 0, porcientos = 0, escala = 0;
    bool grupos = false;
    for (int i = 0; i < n; ++i) {
        const Pieza t = el[i].tipo;
        if (t == Pieza::Porciento)
            ++porcientos;
        if (i < punto) {
            if (t == Pieza::Cero)
                ++minEntero;
            if (esLugar(t))
                ++lugaresEntero;
            // A comma with a placeholder after it turns on grouping. A comma after the last whole
            // placeholder divides by a thousand instead: "0," shows 12345 as "12".
            if (t == Pieza::Coma) {
                bool lugarDespues = false;
                for (int j = i + 1; j < punto; ++j)
                    lugarDespues = lugarDespues || esLugar(el[j].tipo);
                if (lugarDespues)
                    grupos = true;
                else if (lugaresEntero > 0)
                    ++escala;
            }
        } else if (i > punto && esLugar(t)) {
            ++maxDec;
            if (t == Pieza::Cero)
                minDec = maxDec;
        }
    }
    if (!v.esCero())
        v.exp += 2 * porcientos - 3 * escala;

    QString entero, fraccion;
    fijar(v, maxDec, entero, fraccion);
    // A plain scan: this runs for every number a report or list draws.
    const bool cero = entero.isEmpty() && std::none_of(fraccion.cbegin(), fraccion.cend(), [](QChar c) {
                          return c >= QLatin1Char('1') && c <= QLatin1Char('9');
                      });
    // '#' decimals drop trailing zeros down to minDec: 1.50 under "0.0#" prints "1.5".
    while (fraccion.size() > minDec && fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    if (entero.size() < minEntero)
        entero.prepend(QString(minEntero - entero.size(), QLatin1Char('0')));
    if (grupos)
        entero = agrupar(entero);

    // Whole digits fill the placeholders from the right; the leftmost one takes whatever is left.
    std::vector<QString> piezas(n);
    qsizetype resto = entero.size();
    int lugaresVistos = 0;
    // Coma pieces print nothing; the commas added by agrupar travel inside the digits. For 12345
    // under "#,##0", entero "12,345" is split from the right: "5", "4", "3", and the leftmost '#'
    // takes "12,".
    for (int i = punto - 1; i >= 0; --i) {
        const Pieza t = el[i].tipo;
        if (esLugar(t)) {
            ++lugaresVistos;
            const bool ultimo = lugaresVistos == lugaresEntero;
            const qsizetype toma = ultimo ? resto : qMin<qsizetype>(1, resto);
            piezas[i] = entero.mid(resto - toma, toma);
            resto -= toma;
        } else if (t == Pieza::Literal || t == Pieza::Porciento) {
            piezas[i] = el[i].texto;
        }
    }
    int k = 0;
    // Decimal placeholders take one digit each from the left; those past the kept fraction print
    // nothing.
    for (int i = punto + 1; i < n; ++i) {
        const Pieza t = el[i].tipo;
        if (esLugar(t)) {
            if (k < fraccion.size())
                piezas[i] = fraccion[k];
            ++k;
        } else if (t == Pieza::Literal || t == Pieza::Porciento) {
            piezas[i] = el[i].texto;
        }
    }
    if (punto < n)
        piezas[punto] = (lugaresEntero == 0 ? entero : QString()) + QLatin1Char('.');

    QString out;
    for (const QString& p : piezas)
        out += p;
    if (conSigno && v.negativo && !cero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString generalNumero(double v)
{
    // Zero is tested apart, so -0.0 prints "0". Otherwise 15 significant digits are kept: 0.1+0.2
    // shows "0.3", and very large or small values switch to exponent notation.
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

QString formatoNumero(const Decimal& v, const QString& patron)
{
    static QHash<QString, QStringList> cache;
    const QStringList s = enCache(cache, patron, secciones);
    // A zero section or negative section is used only when present and non-empty. Either prints
    // without a sign, since the section shows its own. Zero is tested on the exact value, so 0.001
    // still takes the first section.
    if (v.esCero() && s.size() >= 3 && !s[2].isEmpty())
        return formatoSeccion(v, s[2], false);
    if (v.negativo && s.size() >= 2 && !s[1].isEmpty())
        return formatoSeccion(v, s[1], false);
    return formatoSeccion(v, s[0], true);
}

// ---------------------------------------------------------------- dates

enum class Marca { Literal, Dia, Mes, Minuto, Anio, Hora, Segundo, Semana, Trimestre, AmPm, General };
struct Token {
    Marca tipo;
    int n = 0;
    QString texto;      // literal text, or the AM/PM spelling ("AMPM", "AM/PM", "am/pm", "A/P", "a/p")
};

std::vector<Token> analizarFecha(const QString& p)
{
    std::vector<Token> out;
    // Adjacent literal text, whether quoted, escaped or plain, merges into one Literal token.
    auto literal = [&out](const QString& t) {
        if (!out.empty() && out.back().tipo == Marca::Literal)
            out.back().texto += t;
        else
            out.push_back({Marca::Literal, 0, t});
    };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const int fin = p.indexOf(QLatin1Char('"'), i + 1);
            const int hasta = fin < 0 ? p.size() : fin;
            literal(p.mid(i + 1, hasta - i - 1));
            i = hasta;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size())
                literal(QString(p[++i]));
            continue;
        }
        // An 'a' starts an AM/PM token only in these spellings; the matched text keeps its case,
        // which decides the printed case.
        if (l == QLatin1Char('a')) {
            bool hecho = false;
            for (const char* forma : {"am/pm", "ampm", "a/p"}) {
                const QString f = QString::fromLatin1(forma);
                if (p.mid(i, f.size()).compare(f, Qt::CaseInsensitive) == 0) {
                    out.push_back({Marca::AmPm, 0, p.mid(i, f.size())});
                    i += int(f.size()) - 1;
                    hecho = true;
                    break;
                }
            }
            if (!hecho)
                literal(QString(c));
            continue;
        }
        Marca m = Marca::Literal;
        switch (l.unicode()) {
        case 'd': m = Marca::Dia; break;
        case 'm': m = Marca::Mes; break;
        case 'n': m = Marca::Minuto; break;
        case 'y': m = Marca::Anio; break;
        case 'h': m = Marca::Hora; break;
        case 's': m = Marca::Segundo; break;
        case 'w': m = Marca::Semana; break;
        case 'q': m = Marca::Trimestre; break;
        case 'c': m = Marca::General; break;
        default: break;
        }
        if (m == Marca::Literal) {
            literal(QString(c));
            continue;
        }
        // A run of one letter becomes one token carrying the run length: "dddd" is a single Dia
        // token with n 4.
        int j = i;
        while (j < p.size() && p[j].toLower() == l)
            ++j;
        out.push_back({m, j - i, {}});
        i = j - 1;
    }
    // "m" and "mm" right after an hour, or right before seconds, are minutes.
    for (size_t i = 0; i < out.size(); ++i) {
        // This pass needs the whole token list, skipping literals when looking for neighbours.
        // "h:mm" and "mm:ss" are minutes, while "dd/mm/yyyy" keeps its month; runs of three or
        // more m are always months.
        if (out[i].tipo != Marca::Mes || out[i].n > 2)
            continue;
        Marca antes = Marca::Literal, despues = Marca::Literal;
        for (size_t j = i; j-- > 0;) {
            if (out[j].tipo != Marca::Literal) {
                antes = out[j].tipo;
                break;
            }
        }
        for (size_t j = i + 1; j < out.size(); ++j) {
            if (out[j].tipo != Marca::Literal) {
                despues = out[j].tipo;
                break;
            }
        }
        if (antes == Marca::Hora || despues == Marca::Segundo)
            out[i].tipo = Marca::Minuto;
    }
    return out;
}

// A date and time with the seconds rounded.
struct Momento {
    QDate fecha;
    int h = 0, m = 0, s = 0;
};

Momento momentoDe(const QDateTime& dt)
{
    Momento r;
    r.fecha = dt.date();
    const QTime t = dt.time().isValid() ? dt.time() : QTime(0, 0);
    // Rounding half a second up can reach midnight: 23:59:59.500 becomes 00:00:00 of the next day.
    // An invalid time counts as midnight.
    int seg = t.msecsSinceStartOfDay() / 1000 + (t.msec() >= 500 ? 1 : 0);
    if (seg >= 86400) {
        seg -= 86400;
        r.fecha = r.fecha.addDays(1);
    }
    r.h = seg / 3600;
    r.m = seg / 60 % 60;
    r.s = seg % 60;
    return r;
}

QString formatoFecha(const QDateTime& dt, const QString& patron);

QString generalFecha(const QDateTime& dt)
{
    const Momento m = momentoDe(dt);
    // A time on day zero shows without a date, and midnight shows the date alone.
    const bool conHora = m.h || m.m || m.s;
    if (m.fecha == kDiaCero && conHora)
        return formatoFecha(dt, QStringLiteral("hh:mm:ss AMPM"));
    return formatoFecha(dt, conHora ? QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM") : QStringLiteral("dd/mm/yyyy"));
}

QString formatoFecha(const QDateTime& dt, const QString& patron)
{
    // An invalid date or time prints nothing.
    if (!dt.isValid() || !dt.date().isValid())
        return {};
    const Momento mo = momentoDe(dt);
    const QDate& f = mo.fecha;
    static QHash<QString, std::vector<Token>> cache;
    // A copy: a "c" token formats the general date through this same cache.
    const std::vector<Token> tokens = enCache(cache, patron, analizarFecha);
    bool doce = false;
    for (const Token& t : tokens)
        doce = doce || t.tipo == Marca::AmPm;
    const bool pm = mo.h >= 12;
    QString out;
    for (const Token& t : tokens) {
        switch (t.tipo) {
        case Marca::Literal:
            out += t.texto;
            break;
        case Marca::Dia:
            // d and dd give the day of the month, ddd and dddd the weekday names. Five d give the
            // short date and six or more the long date, both through a recursive call that drops
            // the time.
            if (t.n == 1)
                out += QString::number(f.day());
            else if (t.n == 2)
                out += dosDigitos(f.day());
            else if (t.n == 3)
                out += QString::fromUtf8(kDiasCortos[f.dayOfWeek() - 1]);
            else if (t.n == 4)
                out += QString::fromUtf8(kDiasLargos[f.dayOfWeek() - 1]);
            else
                out += formatoFecha(QDateTime(f, QTime(0, 0)), t.n == 5 ? QStringLiteral("dd/mm/yyyy")
                                                                        : QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
            break;
        case Marca::Mes:
            // m and mm give the month number, mmm the short name, and four or more m the full
            // name.
            if (t.n == 1)
                out += QString::number(f.month());
            else if (t.n == 2)
                out += dosDigitos(f.month());
            else if (t.n == 3)
                out += QString::fromLatin1(kMesesCortos[f.month() - 1]);
            else
                out += QString::fromLatin1(kMesesLargos[f.month() - 1]);
            break;
        case Marca::Minuto:
            out += t.n == 1 ? QString::number(mo.m) : dosDigitos(mo.m);
            break;
        case Marca::Anio:
            // A single y gives the day of the year, yy the two-digit year, and three or more y the
            // year padded to four digits.
            if (t.n == 1)
                out += QString::number(f.dayOfYear());
            else if (t.n == 2)
                out += dosDigitos(f.year() % 100);
            else
                out += QStringLiteral("%1").arg(f.year(), 4, 10, QLatin1Char('0'));
            break;
        case Marca::Hora: {
            int h = mo.h;
            if (doce) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += t.n == 1 ? QString::number(h) : dosDigitos(h);
            break;
        }
        case Marca::Segundo:
            out += t.n == 1 ? QString::number(mo.s) : dosDigitos(mo.s);
            break;
        case Marca::Semana: {
            // Qt numbers Monday 1 to Sunday 7, so % 7 + 1 gives Sunday 1 and Monday 2. With ww,
            // week 1 holds 1 January and each later week starts on a Sunday.
            const int diaSemana = f.dayOfWeek() % 7 + 1;   // Sunday 1
            if (t.n == 1) {
                out += QString::number(diaSemana);
            } else {
                const int enero1 = QDate(f.year(), 1, 1).dayOfWeek() % 7 + 1;
                out += QString::number((f.dayOfYear() - 1 + enero1 - 1) / 7 + 1);
            }
            break;
        }
        case Marca::Trimestre:
            out += QString::number((f.month() - 1) / 3 + 1);
            break;
        case Marca::AmPm: {
            const QString& s = t.texto;
            // AMPM prints AM or PM in upper case; the other spellings print their own half as
            // written. After noon "am/pm" gives "pm" and "A/P" gives "P".
            if (s.compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0)
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            else if (s.size() == 5)
                out += s.mid(pm ? 3 : 0, 2);
            else
                out += s.mid(pm ? 2 : 0, 1);
            break;
        }
        case Marca::General:
            // 'c' prints the general date of the unrounded input.
            out += generalFecha(dt);
            break;
        }
    }
    return out;
}

// What a pattern is, worked out once per pattern: every value of a column is drawn with the same one.
struct Clase {
    QString patron;              // the pattern a named format stands for; empty: the general form
    bool generalFecha = false;   // "General Date"
    bool generalNumero = false;  // "General Number"
    bool fecha = false;
    bool numerico = false;
};

const Clase& claseDe(const QString& patron)
{
    static QHash<QString, Clase> cache;
    return enCache(cache, patron, [](const QString& patron) {
        Clase c;
        // The general flags test the trimmed name in any case. fecha and numerico test the
        // resolved pattern, so "Short Date" counts as a date, and an empty pattern is the general
        // form with neither flag set.
        c.patron = resolverNombre(patron);
        const QString nombre = patron.trimmed();
        c.generalFecha = nombre.compare(QLatin1String("general date"), Qt::CaseInsensitive) == 0;
        c.generalNumero = nombre.compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0;
        c.fecha = esPatronFecha(c.patron);
        c.numerico = esPatronNumerico(c.patron);
        return c;
    });
}

bool esNumeroTexto(const QString& t)
{
    // Accepts digits with commas after the first digit, an optional fraction and an exponent
    // marked e or d. " 1,234.5 ", "-.5" and "2d3" match; "1.2.3" does not.
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?\\s*(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([eEdD][+-]?\\d+)?\\s*$"));
    return re.match(t).hasMatch();
}

} // namespace

double SerialDeFecha(const QDateTime& fecha)
{
    // An invalid value gives 0, the serial of day zero itself.
    if (!fecha.isValid())
        return 0;
    const qint64 dias = kDiaCero.daysTo(fecha.date());
    const double fraccion = fecha.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day zero the whole part counts back and the fraction still counts forward.
    return dias >= 0 ? double(dias) + fraccion : double(dias) - fraccion;
}

QDateTime FechaDeSerial(double serial)
{
    // Non-finite serials and those beyond ±3,000,000 days give an invalid QDateTime.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return {};
    const double entero = std::trunc(serial);
    // The fraction is taken by magnitude, mirroring SerialDeFecha: -1.25 gives day -1 at 06:00.
    qint64 ms = std::llround(std::fabs(serial - entero) * 86400000.0);
    qint64 dias = qint64(entero);
    // Rounding to the millisecond can reach a whole day, which then moves one day away from zero:
    // 0.9999999999 gives day 1 at midnight.
    if (ms >= 86400000) {
        ms -= 86400000;
        dias += serial < 0 ? -1 : 1;
    }
    return QDateTime(kDiaCero.addDays(dias), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDateTime LeerFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    static const char* const conHora[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "dd/MM/yyyy HH:mm:ss",
                                          "dd/MM/yyyy HH:mm", "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm"};
    // Layouts with a time are tried first, then date-only layouts; each must match the whole
    // trimmed text, and the first valid result wins.
    for (const char* f : conHora) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    static const char* const soloFecha[] = {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "d-M-yyyy"};
    for (const char* f : soloFecha) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // Day, Spanish month abbreviation or name, year; then an optional time with AM/PM.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[-/ ]([^\\d\\s/-]{3,})[-/ ](\\d{4})"
                       "(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(?:([AaPp])\\.?\\s*[Mm]\\.?)?)?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return {};
    const QString mes = m.captured(2).toLower();
    int numMes = 0;
    // The month matches its short or full Spanish name in any case, so "ENE" and "enero" both give
    // 1.
    for (int i = 0; i < 12; ++i) {
        if (mes == QLatin1String(kMesesCortos[i]) || mes == QLatin1String(kMesesLargos[i]))
            numMes = i + 1;
    }
    const QDate d(m.captured(3).toInt(), numMes, m.captured(1).toInt());
    if (numMes == 0 || !d.isValid())
        return {};
    int h = m.captured(4).toInt();
    const int mi = m.captured(5).toInt();
    const int s = m.captured(6).toInt();
    const QString ap = m.captured(7).toUpper();
    if (!ap.isEmpty()) {
        // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 1 PM
        // becomes 13.
        if (h < 1 || h > 12)
            return {};
        h = h % 12 + (ap == QLatin1String("P") ? 12 : 0);
    }
    // Without AM or PM, QTime refuses hours past 23 and minutes or seconds past 59.
    const QTime hora(h, mi, s);
    if (!hora.isValid())
        return {};
    return QDateTime(d, hora);
}

QString Format(double valor, const QString& patron)
{
    if (!std::isfinite(valor))
        return {};
    const Clase c = claseDe(patron);
    // "General Date" reads the number as a serial and formats it as a date; any other general form
    // prints up to 15 significant digits.
    if (c.patron.isEmpty())
        return c.generalFecha ? Format(FechaDeSerial(valor), patron) : generalNumero(valor);
    // Date patterns read the value as a serial: 45000.5 under "hh:mm" gives "12:00".
    if (c.fecha)
        return formatoFecha(FechaDeSerial(valor), c.patron);
    return formatoNumero(decimalDe(valor), c.patron);
}

QString Format(qint64 valor, const QString& patron)
{
    const Clase c = claseDe(patron);
    if (c.patron.isEmpty()) {
        if (c.generalFecha)
            return Format(double(valor), patron);
        // General prints the integer in full rather than through a double, so all 64 bits show.
        return QString::number(valor);
    }
    if (c.fecha)
        return formatoFecha(FechaDeSerial(double(valor)), c.patron);
    return formatoNumero(decimalDe(valor), c.patron);
}

QString Format(const QDateTime& valor, const QString& patron)
{
    if (!valor.isValid())
        return {};
    const Clase c = claseDe(patron);
    if (c.patron.isEmpty()) {
        // A date under "General Number" or a numeric pattern prints its serial: noon of day 1
        // under "0.0" gives "1.5".
        if (c.generalNumero)
            return generalNumero(SerialDeFecha(valor));
        return generalFecha(valor);
    }
    if (c.numerico)
        return formatoNumero(decimalDe(SerialDeFecha(valor)), c.patron);
    return formatoFecha(valor, c.patron);
}

QString Format(const QDate& valor, const QString& patron)
{
    if (!valor.isValid())
        return {};
    return Format(QDateTime(valor, QTime(0, 0)), patron);
}

QString Format(const QTime& valor, const QString& patron)
{
    if (!valor.isValid())
        return {};
    // A bare time sits on day zero, so the general date shows it without a date.
    return Format(QDateTime(kDiaCero, valor), patron);
}

QString Format(const QString& texto, const QString& patron)
{
    // An empty pattern returns the text unchanged.
    if (patron.isEmpty())
        return texto;
    const Clase& c = claseDe(patron);
    // The reading the pattern expects goes first. Under a date pattern a date is tried before a
    // number; otherwise a number goes before a date. Under "dd/mm/yyyy", "3" is no date but a
    // number, so it prints as serial 3. Text that is neither comes back as it is.
    const bool fecha = c.patron.isEmpty() ? c.generalFecha : c.fecha;
    if (fecha) {
        const QDateTime dt = LeerFecha(texto);
        if (dt.isValid())
            return Format(dt, patron);
    }
    if (esNumeroTexto(texto))
        return Format(ValorNumerico(texto), patron);
    if (!fecha) {
        const QDateTime dt = LeerFecha(texto);
        if (dt.isValid())
            return Format(dt, patron);
    }
    return texto;
}

QString Format(const QVariant& valor, const QString& patron)
{
    // A null value of any type prints nothing.
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDateTime:
        return Format(valor.toDateTime(), patron);
    case QMetaType::QDate:
        return Format(valor.toDate(), patron);
    case QMetaType::QTime:
        return Format(valor.toTime(), patron);
    case QMetaType::Double:
    case QMetaType::Float:
        return Format(valor.toDouble(), patron);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Format(valor.toLongLong(), patron);
    case QMetaType::ULongLong:
        // ULongLong takes the double path, since its values can exceed the qint64 range.
        return Format(valor.toDouble(), patron);
    case QMetaType::Bool:
        // true formats as -1 and false as 0, the values a logical cell reads as in an import.
        return Format(qint64(valor.toBool() ? -1 : 0), patron);
    default:
        return Format(valor.toString(), patron);
    }
}

double RedondearAlFormato(double valor, const QString& patron)
{
    if (!std::isfinite(valor))
        return valor;
    // Rounds by printing under the pattern and reading the text back, so the result matches what
    // is shown: 2.345 under "0.00" gives 2.35. With a percent sign the text shows a hundred times
    // the value, so the figure read back is divided by 100.
    const QString t = Format(valor, patron);
    const double v = ValorNumerico(t);
    return t.contains(QLatin1Char('%')) ? v / 100 : v;
}
