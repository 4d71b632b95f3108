#include "db/ServerCall.h"
#include "db/DbError.h"
#include "db/SinCaso.h"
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
    // name = 'quoted, '' doubled, maybe unterminated' | bare word. A name starts a word: without that,
    // a long run of letters (an answer of megabytes) would be read again from each of its letters.
    static const QRegularExpression re(QStringLiteral(R"((@?)(?<![A-Za-z0-9_])([A-Za-z_][A-Za-z0-9_]*)(\s*=\s*)(N?'(?:[^']|'')*(?:'|$)|[^\s,;)]*))"));
    return re;
}

bool nombreSecreto(const QString& n) { return ServerCall::esSecreto(n) || n.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0; }

constexpr qsizetype kMinimoSecreto = 4;

QStringList& secretos()
{
    static QStringList s;
    return s;
}

} // namespace

void registrarSecreto(const QString& valor)
{
    if (valor.size() >= kMinimoSecreto && !secretos().contains(valor))
        secretos() << valor;
}

QString enmascararValor(QString texto, const QString& valor)
{
    if (valor.size() < kMinimoSecreto)
        return texto;
    texto.replace(valor, QStringLiteral("***"), Qt::CaseInsensitive);
    const QString codificado = QString::fromLatin1(QUrl::toPercentEncoding(valor));
    if (codificado != valor)
        texto.replace(codificado, QStringLiteral("***"), Qt::CaseInsensitive);
    return texto;
}

QString enmascararSecretos(const QString& texto, const QString& origen)
{
    QString out;
    qsizetype desde = 0;
    auto it = asignacion().globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!nombreSecreto(m.captured(2)) || m.captured(4).isEmpty())
            continue;
        out += texto.mid(desde, m.capturedStart(4) - desde) + QStringLiteral("'***'");
        desde = m.capturedEnd(4);
    }
    out += texto.mid(desde);
    // A login sent in an HTTP header and echoed back ("Authorization: Basic <user:password in base64>").
    if (out.contains(QLatin1String("authorization"), Qt::CaseInsensitive)) {
        static const QRegularExpression cabecera(QStringLiteral(R"((authorization\s*:\s*(?:basic|bearer|digest)\s+)[^\s<"&]+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        out.replace(cabecera, QStringLiteral("\\1***"));
    }
    if (!origen.isEmpty()) {
        auto jt = asignacion().globalMatch(origen);
        while (jt.hasNext()) {
            const auto m = jt.next();
            if (!nombreSecreto(m.captured(2)))
                continue;
            QString v = m.captured(4);
            if (v.startsWith(QLatin1Char('N')))
                v.remove(0, 1);
            if (v.startsWith(QLatin1Char('\'')))
                v.remove(0, 1);
            if (v.endsWith(QLatin1Char('\'')))
                v.chop(1);
            v.replace(QStringLiteral("''"), QStringLiteral("'"));
            // A very short value would mask ordinary words; its key=value form is masked above.
            if (v.size() >= kMinimoSecreto)
                out.replace(v, QStringLiteral("***"));
        }
    }
    for (const QString& s : std::as_const(secretos()))
        out = enmascararValor(out, s);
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
