#include "db/Value.h"
#include "db/DbError.h"
#include <cmath>

namespace db {

qint64 redondearPar(double d)
{
    double r = std::nearbyint(d); // default rounding mode: to nearest, ties to even
    return static_cast<qint64>(r);
}

Value Value::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return Value(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    default:
        return Value(v.toString());
    }
}

void Value::fail(const char* what) const
{
    QString col = column_.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(column_);
    if (isNull())
        throw DbError(QStringLiteral("Uso no valido de Null en la columna%1").arg(col));
    throw DbError(QStringLiteral("No coinciden los tipos: la columna%1 no es %2").arg(col, QString::fromLatin1(what)));
}

QString Value::toText() const
{
    switch (kind_) {
    case Kind::Null: fail("texto");
    case Kind::Text: return v_.toString();
    case Kind::Integer: return QString::number(v_.toLongLong());
    case Kind::Decimal: {
        double d = v_.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case Kind::DateTime: {
        QDateTime dt = v_.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Kind::Bytes: return QString::fromUtf8(v_.toByteArray());
    }
    return {};
}

double Value::toDouble() const
{
    switch (kind_) {
    case Kind::Integer: return double(v_.toLongLong());
    case Kind::Decimal: return v_.toDouble();
    case Kind::Text: {
        bool ok = false;
        double d = v_.toString().trimmed().toDouble(&ok);
        if (ok) return d;
        break;
    }
    default: break;
    }
    fail("un numero");
}

qint64 Value::toInt() const
{
    if (kind_ == Kind::Integer)
        return v_.toLongLong();
    return redondearPar(toDouble());
}

QDateTime Value::toDateTime() const
{
    if (kind_ == Kind::DateTime)
        return v_.toDateTime();
    if (kind_ == Kind::Text) {
        const QString s = v_.toString().trimmed();
        for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
            if (dt.isValid()) return dt;
        }
    }
    fail("una fecha");
}

QByteArray Value::toBytes() const
{
    if (kind_ == Kind::Bytes) return v_.toByteArray();
    if (kind_ == Kind::Text) return v_.toString().toUtf8();
    fail("binaria");
}

bool Value::toBool() const
{
    if (isNumber()) return toDouble() != 0;
    if (kind_ == Kind::Text) {
        const QString s = v_.toString().trimmed().toUpper();
        return s == "1" || s == "S" || s == "SI" || s == "TRUE" || s == "-1";
    }
    fail("logica");
}

} // namespace db
