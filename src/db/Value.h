#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <new>
#include <utility>

namespace db {

enum class Kind : quint8 { Null, Text, Integer, Decimal, DateTime, Bytes };

// One Null-aware cell or parameter value: a tagged union, 32 bytes, texts implicitly shared.
// Reading a Null (or an unconvertible value) as a text, number or date throws DbError; a Celda
// (what an answer's lookup gives) names its column in that message.
class Value {
public:
    Value() noexcept : kind_(Kind::Null), i_(0) {}
    Value(const QString& s) : kind_(Kind::Text) { new (&s_) QString(s); }
    Value(QString&& s) noexcept : kind_(Kind::Text) { new (&s_) QString(std::move(s)); }
    Value(const char* s) : Value(QString::fromUtf8(s)) {}
    Value(int i) noexcept : kind_(Kind::Integer), i_(i) {}
    Value(qint64 i) noexcept : kind_(Kind::Integer), i_(i) {}
    Value(double d) noexcept : kind_(Kind::Decimal), d_(d) {}
    Value(const QDateTime& d) : kind_(d.isValid() ? Kind::DateTime : Kind::Null)
    {
        if (kind_ == Kind::DateTime)
            new (&t_) QDateTime(d);
        else
            i_ = 0;
    }
    Value(const QDate& d) : Value(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime()) {}
    Value(const QByteArray& b) : kind_(Kind::Bytes) { new (&b_) QByteArray(b); }

    Value(const Value& o) : kind_(Kind::Null) { copiar(o); }
    Value(Value&& o) noexcept : kind_(Kind::Null) { mover(std::move(o)); }
    Value& operator=(const Value& o)
    {
        if (this != &o) {
            Value t(o);
            limpiar();
            mover(std::move(t));
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (this != &o) {
            limpiar();
            mover(std::move(o));
        }
        return *this;
    }
    ~Value() { limpiar(); }

    static Value null() { return {}; }
    static Value fromVariant(const QVariant& v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Decimal; }

    QString toText() const { return aTexto(nullptr); }         // numbers as plain digits, dates ISO
    double toDouble() const { return aDecimal(nullptr); }      // "inf", "nan" and overflowing texts throw
    qint64 toInt() const { return aEntero(nullptr); }          // decimals round half to even; out of range throws
    QDateTime toDateTime() const { return aFecha(nullptr); }   // also accepts ISO texts
    QByteArray toBytes() const { return aBytes(nullptr); }
    bool toBool() const { return aLogico(nullptr); }           // numbers non-zero, texts "1"/"S"/"SI"/"true"

    // Display text that never throws: Null gives "".
    QString str() const { return isNull() ? QString() : toText(); }
    QVariant variant() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

protected:
    // `columna` (may be null) names the column or parameter in the error message; `arroba` puts the
    // parameter's '@' before it.
    QString aTexto(const QString* columna, bool arroba = false) const;
    double aDecimal(const QString* columna, bool arroba = false) const;
    qint64 aEntero(const QString* columna, bool arroba = false) const;
    QDateTime aFecha(const QString* columna, bool arroba = false) const;
    QByteArray aBytes(const QString* columna, bool arroba = false) const;
    bool aLogico(const QString* columna, bool arroba = false) const;

private:
    [[noreturn]] void fail(const char* what, const QString* columna, bool arroba) const;
    void limpiar() noexcept
    {
        switch (kind_) {
        case Kind::Text: s_.~QString(); break;
        case Kind::Bytes: b_.~QByteArray(); break;
        case Kind::DateTime: t_.~QDateTime(); break;
        default: break;
        }
        kind_ = Kind::Null;
        i_ = 0;
    }
    void copiar(const Value& o)
    {
        switch (o.kind_) {
        case Kind::Text: new (&s_) QString(o.s_); break;
        case Kind::Bytes: new (&b_) QByteArray(o.b_); break;
        case Kind::DateTime: new (&t_) QDateTime(o.t_); break;
        default: i_ = o.i_; break;
        }
        kind_ = o.kind_;
    }
    void mover(Value&& o) noexcept
    {
        switch (o.kind_) {
        case Kind::Text: new (&s_) QString(std::move(o.s_)); break;
        case Kind::Bytes: new (&b_) QByteArray(std::move(o.b_)); break;
        case Kind::DateTime: new (&t_) QDateTime(std::move(o.t_)); break;
        default: i_ = o.i_; break;
        }
        kind_ = o.kind_;
        o.limpiar();
    }

    Kind kind_;
    union {
        qint64 i_;
        double d_;
        QString s_;
        QByteArray b_;
        QDateTime t_;
    };
};

// A value read from an answer (or a call's parameter): the same value, and conversion errors name
// where it came from. Copying it into a plain Value keeps the value and drops the name.
class Celda : public Value {
public:
    Celda() = default;
    Celda(Value v, QString columna) : Value(std::move(v)), columna_(std::move(columna)) {}
    // A call's parameter: named "@" + `parametro` (the text is put together only for a message).
    struct Parametro {};
    Celda(Value v, QString parametro, Parametro) : Value(std::move(v)), columna_(std::move(parametro)), arroba_(true) {}

    QString toText() const { return aTexto(&columna_, arroba_); }
    double toDouble() const { return aDecimal(&columna_, arroba_); }
    qint64 toInt() const { return aEntero(&columna_, arroba_); }
    QDateTime toDateTime() const { return aFecha(&columna_, arroba_); }
    QByteArray toBytes() const { return aBytes(&columna_, arroba_); }
    bool toBool() const { return aLogico(&columna_, arroba_); }
    QString str() const { return isNull() ? QString() : toText(); }
    QString column() const { return arroba_ ? QLatin1Char('@') + columna_ : columna_; }

private:
    QString columna_;
    bool arroba_ = false;
};

// Whole-number conversion of the original: round half to even. DbError when `d` is not finite or
// does not fit in 64 bits.
qint64 redondearPar(double d);

} // namespace db
