#include "db/ServerCall.h"
#include "db/DbError.h"

namespace db {

ServerCall& ServerCall::add(const QString& name, const Value& v)
{
    QString n = name.startsWith('@') ? name.mid(1) : name;
    params_.push_back({n, v});
    return *this;
}

const Param* ServerCall::find(const QString& name) const
{
    QString n = name.startsWith('@') ? name.mid(1) : name;
    for (const Param& p : params_)
        if (p.name.compare(n, Qt::CaseInsensitive) == 0)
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
    return Celda(p->value, QLatin1Char('@') + p->name);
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
