#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

enum class Kind { Null, Text, Integer, Decimal, DateTime, Bytes };

// One Null-aware cell or parameter value. Reading a Null (or an unconvertible value) as a
// text, number or date throws DbError naming the column when the value came from an answer.
class Value {
public:
    Value() = default;
    Value(const QString& s) : kind_(Kind::Text), v_(s) {}
    Value(const char* s) : kind_(Kind::Text), v_(QString::fromUtf8(s)) {}
    Value(int i) : kind_(Kind::Integer), v_(qint64(i)) {}
    Value(qint64 i) : kind_(Kind::Integer), v_(i) {}
    Value(double d) : kind_(Kind::Decimal), v_(d) {}
    Value(const QDateTime& d) : kind_(d.isValid() ? Kind::DateTime : Kind::Null), v_(d) {}
    Value(const QDate& d) : Value(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime()) {}
    Value(const QByteArray& b) : kind_(Kind::Bytes), v_(b) {}

    static Value null() { return {}; }
    static Value fromVariant(const QVariant& v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Decimal; }

    QString toText() const;          // numbers as plain digits, dates ISO
    double toDouble() const;
    qint64 toInt() const;            // decimals round half to even
    QDateTime toDateTime() const;    // also accepts ISO texts
    QByteArray toBytes() const;
    bool toBool() const;             // numbers non-zero, texts "1"/"S"/"SI"/"true"

    // Display text that never throws: Null gives "".
    QString str() const { return isNull() ? QString() : toText(); }
    QVariant variant() const { return v_; }

    // The column this value was read from, for error messages.
    Value& from(const QString& column) { column_ = column; return *this; }
    const QString& column() const { return column_; }

    bool operator==(const Value& o) const { return kind_ == o.kind_ && v_ == o.v_; }

private:
    [[noreturn]] void fail(const char* what) const;
    Kind kind_ = Kind::Null;
    QVariant v_;
    QString column_;
};

// Whole-number conversion of the original: round half to even.
qint64 redondearPar(double d);

} // namespace db
