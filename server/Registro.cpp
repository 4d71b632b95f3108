#include "server/Registro.h"
#include "server/Subsistemas.h"

namespace standin {

namespace {

bool vacio(const db::Value& v)
{
    return v.isNull() || (v.kind() == db::Kind::Text && v.toText().trimmed().isEmpty());
}

QString clave(const QString& procedimiento, const QString& opcion)
{
    return procedimiento.trimmed().toLower() + QLatin1Char('|') + opcion.trimmed().toLower();
}

} // namespace

qint64 Contexto::entero(const QString& nombre) const
{
    const db::Value v = llamada.param(nombre);
    return vacio(v) ? 0 : v.toInt();
}

double Contexto::decimal(const QString& nombre) const
{
    const db::Value v = llamada.param(nombre);
    return vacio(v) ? 0.0 : v.toDouble();
}

QString Contexto::textoOpcional(const QString& nombre, const QString& def) const
{
    const db::Value v = llamada.optional(nombre);
    return v.isNull() ? def : v.toText();
}

qint64 Contexto::enteroOpcional(const QString& nombre, qint64 def) const
{
    const db::Value v = llamada.optional(nombre);
    return vacio(v) ? def : v.toInt();
}

void Registro::agregar(const QString& procedimiento, const QString& opcion, Procedimiento p)
{
    mapa_.insert(clave(procedimiento, opcion), p);
}

Procedimiento Registro::buscar(const QString& procedimiento, const QString& opcion) const
{
    return mapa_.value(clave(procedimiento, opcion), nullptr);
}

const Registro& registro()
{
    static const Registro r = [] {
        Registro reg;
        for (const Subsistema& s : subsistemas())
            if (s.procedimientos)
                s.procedimientos(reg);
        return reg;
    }();
    return r;
}

} // namespace standin
