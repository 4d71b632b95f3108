#pragma once
#include "db/Value.h"
#include <QSharedData>
#include <QStringDecoder>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db {

namespace detalle {

// One column of an answer: a kind byte and an 8-byte payload per row. Texts live in the column's
// blocks as UTF-16 behind a 32-bit length (payload: block << 32 | offset); bytes and dates that are
// not plain local times are kept whole in `otros` (payload: index).
struct Bloque {
    explicit Bloque(qsizetype n) : p(new char16_t[size_t(n)]), n(n) {} // left uninitialised: written before read
    Bloque(const Bloque& o) : Bloque(o.n) { std::copy_n(o.p.get(), n, p.get()); }
    Bloque(Bloque&&) noexcept = default;
    std::unique_ptr<char16_t[]> p;
    qsizetype n;
};

struct Columna {
    std::vector<quint8> tipo;
    std::vector<qint64> dato;
    std::vector<Bloque> bloques;
    qsizetype usado = 0; // chars used in the last block
    QList<Value> otros;
};

struct DatosRespuesta : QSharedData {
    QStringList columnas;
    std::vector<Columna> celdas;
    int filas = 0;
};

} // namespace detalle

// The first result set of a statement, fully read into memory and stored column by column.
// Copies share the cells (a copy costs a reference count). Columns are found by name in any
// letter case. Walk it like a recordset (eof / moveNext / field) or index cells directly.
class Answer {
public:
    Answer();
    Answer(QStringList columns, const QVector<QVector<Value>>& rows = {});
    // Rows written in place (`{{Value(1), Value("x")}}`): no lists are built for them.
    Answer(QStringList columns, std::initializer_list<std::initializer_list<Value>> rows);

    const QStringList& columns() const { return d->columnas; }
    int columnCount() const { return int(d->columnas.size()); }
    int rowCount() const { return d->filas; }
    bool isEmpty() const { return d->filas == 0; }
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
    int columnIndex(const QString& name) const; // -1 when absent

    // Recordset-style cursor over the rows (each copy has its own).
    bool eof() const { return pos_ >= d->filas; }
    void moveNext() { ++pos_; }
    void moveFirst() { pos_ = 0; }
    int position() const { return pos_; }

    // Cell of the current row; a missing row or column throws DbError naming the column.
    Celda operator[](const QString& column) const { return value(pos_, column); }
    Celda field(const QString& column) const { return value(pos_, column); }
    Celda value(int row, const QString& column) const;
    Celda value(int row, int column) const;
    QVector<Value> row(int r) const;

    void appendRow(const QVector<Value>& row);

    // The tab-separated text qx-db prints: a line of column names, a line per row, Null as NULL.
    QString toTsv() const;

private:
    friend class AnswerBuilder;
    Value celda(int row, int column) const;

    QSharedDataPointer<detalle::DatosRespuesta> d;
    int pos_ = 0;
};

// Fills an answer cell by cell, row by row, without a Value per cell: what the backends use.
// Every column gets exactly one call per row, in any order, then endRow().
class AnswerBuilder {
public:
    explicit AnswerBuilder(QStringList columns);

    void null(int c);
    void integer(int c, qint64 v);
    void decimal(int c, double v);
    void textUtf8(int c, const char* p, qsizetype n);
    void text(int c, const QChar* p, qsizetype n);
    // A local date and time (what the databases store), kept packed.
    void dateTime(int c, QDate fecha, QTime hora);
    void value(int c, const Value& v);
    void endRow() { ++d_->filas; }

    Answer take() { return std::move(a_); }

private:
    Answer a_;
    detalle::DatosRespuesta* d_;
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// One-row answer of a write: column Error, "" on success.
Answer respuestaError(const QString& error = {});

} // namespace db
