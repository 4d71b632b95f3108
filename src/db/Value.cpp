/*
 * Converts db::Value cells to and from QVariant and, on demand, reads them as text, number,
 * integer, date, bytes or boolean. Each reader takes an optional column name and an arroba flag,
 * used only to name the column in the DbError that fail throws on Null or on a kind it cannot
 * convert. Integer reads of decimals or text go through redondearPar, which rounds half to even
 * and rejects anything outside qint64.
 */
#include "db/Value.h"
#include <QLocale>
#include "db/DbError.h"
#include <charconv>
#include <cmath>

namespace db {

static_assert(sizeof(Value) <= 32, "a cell is meant to stay small");

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. NaN, infinities,
// values of 2^63 and above, and values below -2^63 throw Desbordamiento.
qint64 redondearPar(double d)
{
    const double r = std::nearbyint(d); // default rounding mode: to nearest, ties to even
    // 2^63 itself does not fit; every double below it does.
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        throw DbError(QStringLiteral("Desbordamiento"));
    return static_cast<qint64>(r);
}

// Null or invalid variants become Null. Integer-like types, bool included (true becomes 1), become
// Integer, and float becomes Decimal. Any other type falls back to its toString text.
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

QVariant Value::variant() const
{
    switch (kind_) {
    case Kind::Null: return {};
    case Kind::Text: return s_;
    case Kind::Integer: return i_;
    case Kind::Decimal: return d_;
    case Kind::DateTime: return t_;
    case Kind::Bytes: return b_;
    }
    return {};
}

bool Value::operator==(const Value& o) const
{
    if (kind_ != o.kind_)
        return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Text: return s_ == o.s_;
    case Kind::Integer: return i_ == o.i_;
    case Kind::Decimal: return d_ == o.d_;
    case Kind::DateTime: return t_ == o.t_;
    case Kind::Bytes: return b_ == o.b_;
    }
    return false;
}

namespace {
QString nombreEnMensaje(const QString* columna, bool arroba)
{
    return arroba ? QLatin1Char('@') + *columna : *columna;
}
} // namespace

void Value::fail(const char* what, const QString* columna, bool arroba) const
{
    // With columna "Importe" and arroba set, the name reads " '@Importe'". A null or empty column
    // leaves the message without a name.
    const QString col = columna && !columna->isEmpty() ? QStringLiteral(" '%1'").arg(nombreEnMensaje(columna, arroba)) : QString();
    if (isNull())
        throw DbError(QStringLiteral("Uso no valido de Null en la columna%1").arg(col));
    throw DbError(QStringLiteral("No coinciden los tipos: la columna%1 no es %2").arg(col, QString::fromLatin1(what)));
}

QString Value::aTexto(const QString* columna, bool arroba) const
{
    switch (kind_) {
    case Kind::Null: fail("texto", columna, arroba);
    case Kind::Text: return s_;
    case Kind::Integer: return QString::number(i_);
    case Kind::Decimal: {
        // Whole numbers below 1e15 print without decimals, so 3.0 gives "3", not "3.0".
        if (d_ == std::floor(d_) && std::fabs(d_) < 1e15)
            return QString::number(qint64(d_));
        // The shortest text that reads back as the same double: every figure of the range as typed, in plain
        // decimals (0.0001, not 1e-04) where a figure can be.
        if (std::fabs(d_) >= 1e-6 && std::fabs(d_) < 1e15) {
            char buf[48];
            // to_chars in fixed form without a precision writes the shortest digits that read back
            // as the same double: 12.75 gives "12.75".
            const auto fin = std::to_chars(buf, buf + sizeof buf, d_, std::chars_format::fixed).ptr;
            return QString::fromLatin1(buf, fin - buf);
        }
        // Very small or very large magnitudes fall back to the shortest 'g' form, which may use an
        // exponent.
        return QString::number(d_, 'g', QLocale::FloatingPointShortest);
    }
    case Kind::DateTime:
        // A value at exactly midnight prints as its ISO date only. Otherwise it prints to the
        // second, and milliseconds are dropped.
        return t_.time() == QTime(0, 0) ? t_.date().toString(Qt::ISODate) : t_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::Bytes: return QString::fromUtf8(b_);
    }
    return {};
}

double Value::aDecimal(const QString* columna, bool arroba) const
{
    switch (kind_) {
    case Kind::Integer: return double(i_);
    case Kind::Decimal: return d_;
    case Kind::Text: {
        bool ok = false;
        // Surrounding blanks are ignored, so " 12.5 " reads as 12.5. Text that parses to an
        // infinity or NaN is rejected like unparsable text.
        const double d = s_.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
        break;
    }
    default: break;
    }
    fail("un numero", columna, arroba);
}

qint64 Value::aEntero(const QString* columna, bool arroba) const
{
    if (kind_ == Kind::Integer)
        return i_;
    // Decimal and text values are rounded half to even ("2.5" gives 2). An overflow is rethrown
    // with the column named in the message.
    const double d = aDecimal(columna, arroba);
    try {
        return redondearPar(d);
    } catch (const DbError&) {
        const QString col = columna && !columna->isEmpty() ? QStringLiteral(" en la columna '%1'").arg(nombreEnMensaje(columna, arroba)) : QString();
        throw DbError(QStringLiteral("Desbordamiento%1").arg(col));
    }
}

QDateTime Value::aFecha(const QString* columna, bool arroba) const
{
    if (kind_ == Kind::DateTime)
        return t_;
    if (kind_ == Kind::Text) {
        const QString s = s_.trimmed();
        // The formats are tried in order, and the first that yields a valid QDateTime wins. Text
        // matching none of them fails like any other kind.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
            if (dt.isValid()) return dt;
        }
    }
    fail("una fecha", columna, arroba);
}

QByteArray Value::aBytes(const QString* columna, bool arroba) const
{
    if (kind_ == Kind::Bytes) return b_;
    if (kind_ == Kind::Text) return s_.toUtf8();
    fail("binaria", columna, arroba);
}

bool Value::aLogico(const QString* columna, bool arroba) const
{
    // Any nonzero number is true. Text is true only for 1, S, SI, TRUE or -1, after trimming and
    // upper-casing. Any other text is false without an error, while Null, dates and bytes throw.
    if (kind_ == Kind::Integer) return i_ != 0;
    if (kind_ == Kind::Decimal) return d_ != 0;
    if (kind_ == Kind::Text) {
        const QString s = s_.trimmed().toUpper();
        return s == "1" || s == "S" || s == "SI" || s == "TRUE" || s == "-1";
    }
    fail("logica", columna, arroba);
}

} // namespace db
