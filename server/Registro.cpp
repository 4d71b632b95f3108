/*
 * Turns a call's parameters into the typed values that procedures read, parsing dates from several
 * text forms, and holds the procedure registry. Keys are the trimmed procedure and option joined
 * by '|' and compared without case. registro() builds the one registry on first use from every
 * subsystem's procedure list, and Servidor looks procedures up in it for each call.
 */
#include "server/Registro.h"
#include "server/Subsistemas.h"
#include "db/DbError.h"
#include "platform/core/Citas.h"
#include "platform/core/Numeros.h"
#include <QRegularExpression>
#include <QVarLengthArray>

namespace standin {

namespace {

// Null and all-blank text count as absent, so the numeric readers give their default for them.
bool vacio(const db::Value& v)
{
    return v.isNull() || (v.kind() == db::Kind::Text && v.toText().trimmed().isEmpty());
}

// "procedure|option" without the blanks around either, built on the stack.
using Clave = QVarLengthArray<QChar, 96>;

// Appends to k: " zubGetLotes " and "Q " give zubGetLotes|Q, so blanks around either part never
// change the key.
void armarClave(Clave& k, const QString& procedimiento, const QString& opcion)
{
    const QStringView p = QStringView(procedimiento).trimmed(), o = QStringView(opcion).trimmed();
    k.append(p.data(), p.size());
    k.append(QLatin1Char('|'));
    k.append(o.data(), o.size());
}

} // namespace

// Forms with a time are tried before date-only ones, and within each list the first form that
// parses wins; a date-only text is taken at midnight.
QDateTime leerFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    for (const char* f : {"yyyy-MM-dd", "yyyyMMdd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})-([A-Za-z]{3})-(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return {};
    static const QStringList es{"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    static const QStringList en{"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString mes = m.captured(2).toLower();
    // The Spanish list is searched first. Abbreviations that both lists share sit at the same
    // index, so 'mar' gives index 2 and month 3 either way.
    int n = int(es.indexOf(mes));
    if (n < 0)
        n = int(en.indexOf(mes));
    if (n < 0)
        return {};
    // An out-of-range day or time makes the value invalid and the text is rejected; missing
    // seconds read as 0.
    const QDate d(m.captured(3).toInt(), n + 1, m.captured(1).toInt());
    const QTime h = m.captured(4).isEmpty() ? QTime(0, 0)
                                             : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !h.isValid())
        return {};
    return QDateTime(d, h);
}

QDateTime Contexto::fecha(const QString& nombre) const
{
    const db::Value v = llamada.param(nombre);
    if (v.isNull())
        return {};
    // A typed date passes as is; only text goes through leerFecha.
    if (v.kind() == db::Kind::DateTime)
        return v.toDateTime();
    const QDateTime d = leerFecha(v.str());
    if (!d.isValid())
        throw db::DbError(QStringLiteral("Fecha invalida: '%1'").arg(citarValor(v.str())));
    return d;
}

namespace {
// A decimal handed over typed (not through the statement reader) gets the same checks.
void comprobarDecimal(const db::Value& v, const QString& nombre, TipoNumero tipo)
{
    // Only values already typed as Decimal are checked; on failure, LeerNumero's message names the
    // parameter as @nombre.
    if (v.kind() != db::Kind::Decimal)
        return;
    const LecturaNumero l = LeerNumero(v.toDouble(), tipo);
    if (!l.valido())
        throw db::DbError(l.mensaje(QLatin1Char('@') + nombre));
}
} // namespace

qint64 Contexto::entero(const QString& nombre) const
{
    const db::Value v = llamada.param(nombre);
    comprobarDecimal(v, nombre, TipoNumero::Entero64);
    return vacio(v) ? 0 : v.toInt();
}

double Contexto::decimal(const QString& nombre) const
{
    const db::Value v = llamada.param(nombre);
    comprobarDecimal(v, nombre, TipoNumero::Decimal);
    return vacio(v) ? 0.0 : v.toDouble();
}

QString Contexto::textoOpcional(const QString& nombre, const QString& def) const
{
    // Unlike enteroOpcional, a blank text is returned as given, not replaced by the default.
    const db::Value v = llamada.optional(nombre);
    return v.isNull() ? def : v.toText();
}

qint64 Contexto::enteroOpcional(const QString& nombre, qint64 def) const
{
    const db::Value v = llamada.optional(nombre);
    comprobarDecimal(v, nombre, TipoNumero::Entero64);
    return vacio(v) ? def : v.toInt();
}

void Registro::agregar(const QString& procedimiento, const QString& opcion, Procedimiento p)
{
    // Two subsystems answering one option would make the winner depend on registration order.
    Clave k;
    armarClave(k, procedimiento, opcion);
    const QString clave(k.constData(), k.size());
    Q_ASSERT_X(!mapa_.count(clave), "Registro::agregar", qPrintable(procedimiento + QLatin1Char(' ') + opcion));
    if (mapa_.count(clave))
        qFatal("Procedimiento registrado dos veces: %s %s", qPrintable(procedimiento), qPrintable(opcion));
    mapa_.emplace(clave, p);
}

void Registro::agregarLectura(const QString& procedimiento, const QString& opcion, Procedimiento p)
{
    agregar(procedimiento, opcion, p);
    // The mark lets esLectura tell Servidor to run this procedure without opening a transaction.
    lecturas_.insert(p);
}

Procedimiento Registro::buscar(const QString& procedimiento, const QString& opcion) const
{
    Clave k;
    armarClave(k, procedimiento, opcion);
    // The lookup passes a view over the key built on the stack; an unknown pair gives nullptr.
    const auto it = mapa_.find(QStringView(k.constData(), k.size()));
    return it == mapa_.end() ? nullptr : it->second;
}

const Registro& registro()
{
    // Built once, on the first call, from the subsystems in list order; subsystems without a
    // procedure list are skipped.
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
