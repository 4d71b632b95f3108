#include "db/ServerCall.h"
#include "db/DbError.h"
#include "db/SinCaso.h"
#include <QMutex>
#include <QRegularExpression>
#include <QUrl>

namespace db {

ServerCall& ServerCall::add(const QString& name, const Value& v)
{
    QString n = name.startsWith('@') ? name.mid(1) : name;
    params_.push_back({n, v});
    return *this;
}

const Param* ServerCall::find(const QString& name) const
{
    QStringView n(name);
    if (n.startsWith(QLatin1Char('@')))
        n = n.sliced(1);
    for (const Param& p : params_)
        if (igualSinCaso(p.name, n))
            return &p;
    return nullptr;
}

Celda ServerCall::param(const QString& name) const
{
    const Param* p = find(name);
    if (!p) {
        QString n = name.startsWith('@') ? name.mid(1) : name;
        throw DbError(QStringLiteral("Falta el parametro @%1").arg(n), texto());
    }
    return Celda(p->value, p->name, Celda::Parametro{});
}

Value ServerCall::optional(const QString& name) const
{
    const Param* p = find(name);
    return p ? p->value : Value();
}

QString ServerCall::opcionCode() const
{
    const Param* p = find(QStringLiteral("Opcion"));
    return p ? p->value.str() : QString();
}

bool ServerCall::esSecreto(const QString& paramName)
{
    QString n = paramName.startsWith('@') ? paramName.mid(1) : paramName;
    n = n.toLower();
    return n == "contrasena" || n.startsWith("clave") || n == "pin" || n == "nueva" || n == "password";
}

namespace {

const QRegularExpression& asignacion()
{
    // [@][[]name[]] = 'quoted, '' doubled, maybe unterminated' | "double-quoted" | bare word. Blanks may
    // be any space character. A name starts a word: without that, a long run of letters (an answer of
    // megabytes) would be read again from each of its letters.
    static const QRegularExpression re(QStringLiteral(
        R"((@?)(\[?)(?<![A-Za-z0-9_])([A-Za-z_][A-Za-z0-9_]*)(\]?[\s\p{Zs}]*=[\s\p{Zs}]*)(N?'(?:[^']|'')*(?:'|$)|"(?:[^"]|"")*(?:"|$)|[^\s\p{Zs},;)]*))"));
    return re;
}

// A secret's name where a value may follow it: "@Clave", "[Clave] =", "Pwd=", "@Clave 'x'".
// The names are those nombreSecreto takes.
const QRegularExpression& nombreDeSecreto()
{
    static const QRegularExpression re(
        QStringLiteral(R"((@[\s\p{Zs}]*\[?)?(?<![A-Za-z0-9_])(contrasena|clave[A-Za-z0-9_]*|pin|nueva|password|pwd)(?![A-Za-z0-9_])(\]?[\s\p{Zs}]*=)?([\s\p{Zs}]*N?['"])?)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool nombreSecreto(const QString& n) { return ServerCall::esSecreto(n) || n.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0; }

constexpr qsizetype kMinimoSecreto = 4;

// Masking may run on another thread (a long answer is masked off the window's thread).
QMutex& cerrojoSecretos()
{
    static QMutex m;
    return m;
}

QStringList& secretos()
{
    static QStringList s;
    return s;
}

} // namespace

void registrarSecreto(const QString& valor)
{
    const QMutexLocker cierre(&cerrojoSecretos());
    if (valor.size() >= kMinimoSecreto && !secretos().contains(valor))
        secretos() << valor;
}

namespace {

// `texto` with its XML character references decoded (&amp; &lt; &gt; &quot; &apos; &#38; &#x26;);
// `origen[i]` is where decoded character i starts in `texto`, and its last entry is texto's size.
QString sinReferencias(const QString& texto, QList<qsizetype>& origen)
{
    static const QRegularExpression ref(QStringLiteral(R"(\G&(?:(amp|lt|gt|quot|apos)|#([0-9]{1,7})|#[xX]([0-9A-Fa-f]{1,6}));)"));
    QString out;
    origen.clear();
    out.reserve(texto.size());
    origen.reserve(texto.size() + 1);
    for (qsizetype i = 0; i < texto.size();) {
        if (texto[i] == QLatin1Char('&')) {
            const auto m = ref.match(texto, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            char32_t c = 0;
            if (m.hasMatch()) {
                const QString n = m.captured(1);
                if (!n.isEmpty())
                    c = n == u"amp" ? U'&' : n == u"lt" ? U'<' : n == u"gt" ? U'>' : n == u"quot" ? U'"' : U'\'';
                else
                    c = m.capturedLength(2) ? m.captured(2).toUInt() : m.captured(3).toUInt(nullptr, 16);
            }
            if (c > 0 && c <= 0x10FFFF) {
                const QString decodificado = QString::fromUcs4(&c, 1);
                for (qsizetype k = 0; k < decodificado.size(); ++k)
                    origen.append(i);
                out += decodificado;
                i = m.capturedEnd(0);
                continue;
            }
        }
        origen.append(i);
        out += texto[i++];
    }
    origen.append(texto.size());
    return out;
}

} // namespace

QString enmascararValor(QString texto, const QString& valor)
{
    if (valor.size() < kMinimoSecreto)
        return texto;
    texto.replace(valor, QStringLiteral("***"), Qt::CaseInsensitive);
    // The forms a remote side echoes it in: percent-encoded (an address) and XML-escaped (a SOAP fault).
    const QString url = QString::fromLatin1(QUrl::toPercentEncoding(valor));
    if (url != valor)
        texto.replace(url, QStringLiteral("***"), Qt::CaseInsensitive);
    if (!texto.contains(QLatin1Char('&')))
        return texto;
    // XML escapes it in any spelling (named or numbered references, some characters left raw): matched
    // on the decoded text, each match masked over the escaped characters it came from.
    QList<qsizetype> origen;
    const QString claro = sinReferencias(texto, origen);
    QList<std::pair<qsizetype, qsizetype>> tramos;
    for (qsizetype i = claro.indexOf(valor, 0, Qt::CaseInsensitive); i >= 0;
         i = claro.indexOf(valor, i + valor.size(), Qt::CaseInsensitive))
        tramos.append({origen[i], origen[i + valor.size()]});
    for (auto it = tramos.crbegin(); it != tramos.crend(); ++it)
        texto.replace(it->first, it->second - it->first, QStringLiteral("***"));
    return texto;
}

namespace {

bool blanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

// A value read up to `fin` ends where a statement's value ends: at the end of the text or the line, at a
// separator, or before the next "name =". Anything else ("''X'", "'a' b'") means the quoting is not
// what it seems and the value's true end is unknown.
bool terminaLimpio(const QString& texto, qsizetype fin, const QString& valor)
{
    if (valor.startsWith(QLatin1Char('?')) || valor.startsWith(QLatin1Char('@')))
        return true; // a placeholder, not a value
    const bool bare = !valor.startsWith(QLatin1Char('\'')) && !valor.startsWith(QLatin1Char('"')) &&
                      !valor.startsWith(QLatin1String("N'"));
    qsizetype i = fin;
    while (i < texto.size() && blanco(texto[i]))
        ++i;
    if (i >= texto.size() || QStringView(u",;)]>/&\r\n").contains(texto[i]))
        return true;
    if (i == fin && !bare)
        return false; // a character glued to the closing quote
    static const QRegularExpression siguiente(QStringLiteral(R"(\G@?\[?[A-Za-z_][A-Za-z0-9_]*\]?[\s\p{Zs}]*=)"));
    return siguiente.match(texto, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch();
}

// The secret values of `texto` masked. `ilegible` gets -1, or where the name of the first secret ends
// whose value cannot be told apart (its quoting is odd, or the name sits inside another value).
QString enmascararAsignaciones(const QString& texto, qsizetype* ilegible)
{
    QString out;
    qsizetype desde = 0;
    qsizetype primero = -1;
    QList<std::pair<qsizetype, qsizetype>> leidos; // each masked secret: its name's start, its value's end
    auto it = asignacion().globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!nombreSecreto(m.captured(3)))
            continue;
        const QString valor = m.captured(5);
        if (ilegible && (valor.isEmpty() || !terminaLimpio(texto, m.capturedEnd(5), valor))) {
            primero = m.capturedEnd(3);
            break;
        }
        if (valor.isEmpty())
            continue;
        leidos.append({m.capturedStart(0), m.capturedEnd(5)});
        out += texto.mid(desde, m.capturedStart(5) - desde) + QStringLiteral("'***'");
        desde = m.capturedEnd(5);
    }
    if (ilegible) {
        // A secret's name the pass above did not read as the start of a value.
        auto jt = nombreDeSecreto().globalMatch(texto);
        while (jt.hasNext()) {
            const auto m = jt.next();
            if (primero >= 0 && m.capturedStart(2) >= primero)
                break;
            if (m.capturedLength(3) == 0 && (m.capturedLength(1) == 0 || m.capturedLength(4) == 0))
                continue;
            bool leido = false;
            for (const auto& [a, b] : std::as_const(leidos))
                leido = leido || (m.capturedStart(2) >= a && m.capturedStart(2) < b);
            if (!leido) {
                primero = m.capturedEnd(2);
                break;
            }
        }
        *ilegible = primero;
    }
    if (primero >= 0)
        return enmascararAsignaciones(texto.left(primero), nullptr) + QStringLiteral("='***'");
    out += texto.mid(desde);
    return out;
}

// A login sent in an HTTP header and echoed back ("Authorization: Basic <user:password in base64>").
void enmascararCabecera(QString& out)
{
    if (out.contains(QLatin1String("authorization"), Qt::CaseInsensitive)) {
        static const QRegularExpression cabecera(QStringLiteral(R"((authorization\s*:\s*(?:basic|bearer|digest)\s+)[^\s<"&]+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        out.replace(cabecera, QStringLiteral("\\1***"));
    }
}

void enmascararRegistrados(QString& out)
{
    QStringList registrados;
    {
        const QMutexLocker cierre(&cerrojoSecretos());
        registrados = secretos();
    }
    for (const QString& s : std::as_const(registrados))
        out = enmascararValor(out, s);
}

} // namespace

QString enmascararRespuesta(const QString& texto)
{
    // "clave = x", "@Clave 'x'", "[Pwd]=x": the '=' (or the '@' form's quote) says a value follows. Only
    // horizontal blanks: a value never starts on the next line.
    static const QRegularExpression nombre(
        QStringLiteral(R"((@[ \t\p{Zs}]*\[?)?(?<![A-Za-z0-9_])(?:contrasena|clave[A-Za-z0-9_]*|pin|nueva|password|pwd)(?![A-Za-z0-9_])\]?[ \t\p{Zs}]*(=?)[ \t\p{Zs}]*)"),
        QRegularExpression::CaseInsensitiveOption);
    auto esFinDeLinea = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    QString out;
    qsizetype desde = 0;
    auto it = nombre.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        qsizetype i = m.capturedEnd(0);
        if (m.capturedStart(0) < desde)
            continue; // inside a value already masked
        if (i < texto.size() && texto[i] == QLatin1Char('N') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\''))
            ++i;
        const QChar c = i < texto.size() ? texto[i] : QChar();
        const bool comillas = c == QLatin1Char('\'') || c == QLatin1Char('"');
        if (m.capturedLength(2) == 0 && !(m.capturedLength(1) > 0 && comillas))
            continue; // a name without a value: "la clave 'x'" names it, "@Clave" alone is a parameter
        qsizetype inicio = i;
        qsizetype fin = i;
        if (comillas) {
            inicio = i + 1;
            fin = inicio;
            while (fin < texto.size() && texto[fin] != c && !esFinDeLinea(texto[fin]))
                ++fin;
            if (fin >= texto.size() || texto[fin] != c) {
                // No closing quote on its line: the value may hold blanks, so it runs to the next tag.
                fin = inicio;
                while (fin < texto.size() && texto[fin] != QLatin1Char('<') && !esFinDeLinea(texto[fin]))
                    ++fin;
            }
        } else {
            while (fin < texto.size() && !QStringView(u"'\"<&,;\r\n").contains(texto[fin]) && !texto[fin].isSpace())
                ++fin;
            if (fin == inicio)
                continue;
        }
        out += texto.mid(desde, inicio - desde) + QStringLiteral("***");
        desde = fin;
    }
    out += texto.mid(desde);
    enmascararCabecera(out);
    enmascararRegistrados(out);
    return out;
}

QString enmascararSecretos(const QString& texto, const QString& origen)
{
    qsizetype ilegible = -1;
    QString out = enmascararAsignaciones(texto, &ilegible);
    enmascararCabecera(out);
    if (!origen.isEmpty()) {
        qsizetype desdeOrigen = -1;
        enmascararAsignaciones(origen, &desdeOrigen);
        if (desdeOrigen >= 0) {
            // Every word after the first secret's name that cannot be read may be part of its value.
            static const QRegularExpression separador(QStringLiteral("[\\s\\p{Zs}'\",;=@\\[\\]()]+"));
            for (const QString& pieza : origen.mid(desdeOrigen).split(separador, Qt::SkipEmptyParts))
                out = enmascararValor(out, pieza);
        }
        auto jt = asignacion().globalMatch(origen);
        while (jt.hasNext()) {
            const auto m = jt.next();
            if (!nombreSecreto(m.captured(3)))
                continue;
            QString v = m.captured(5);
            if (v.startsWith(QLatin1String("N'")))
                v.remove(0, 1);
            const QChar comilla = v.startsWith(QLatin1Char('"')) ? QLatin1Char('"') : QLatin1Char('\'');
            if (v.startsWith(comilla))
                v.remove(0, 1);
            if (v.endsWith(comilla))
                v.chop(1);
            // As written in the statement, and as meant ('' for ').
            const QString escrito = v;
            v.replace(QString(2, comilla), QString(comilla));
            // A very short value would mask ordinary words; its key=value form is masked above.
            for (const QString& forma : {escrito, v})
                if (forma.size() >= kMinimoSecreto)
                    out.replace(forma, QStringLiteral("***"));
        }
    }
    enmascararRegistrados(out);
    return out;
}

QString literal(const Value& v)
{
    switch (v.kind()) {
    case Kind::Null: return QStringLiteral("NULL");
    case Kind::Integer:
    case Kind::Decimal: return v.toText();
    case Kind::Bytes: return QStringLiteral("0x") + QString::fromLatin1(v.toBytes().toHex());
    default: {
        QString s = v.toText();
        s.replace('\'', QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

QString ServerCall::texto() const
{
    QString s = QStringLiteral("Exec ") + procedure_;
    bool first = true;
    for (const Param& p : params_) {
        s += first ? QStringLiteral(" ") : QStringLiteral(", ");
        first = false;
        s += QLatin1Char('@') + p.name + QLatin1Char('=');
        s += esSecreto(p.name) ? QStringLiteral("'***'") : literal(p.value);
    }
    return s;
}

QString ServerCall::renderOdbc() const
{
    QString s = QStringLiteral("EXEC ") + procedure_;
    bool first = true;
    for (const Param& p : params_) {
        s += first ? QStringLiteral(" ") : QStringLiteral(", ");
        first = false;
        s += QLatin1Char('@') + p.name + QStringLiteral("=?");
    }
    return s;
}

QString NamedQuery::texto() const
{
    QString out;
    int arg = 0;
    for (QChar c : sql) {
        if (c == '?' && arg < args.size())
            out += literal(args[arg++]);
        else
            out += c;
    }
    return out;
}

} // namespace db
