#pragma once
#include "db/Value.h"
#include <QHash>
#include <QStringList>
#include <QVector>

namespace db {

// The first result set of a statement, fully read into memory. Columns are found by name in any
// letter case. Walk it like a recordset (eof / moveNext / field) or index rows directly.
class Answer {
public:
    Answer() = default;
    Answer(QStringList columns, QVector<QVector<Value>> rows = {});

    const QStringList& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
    int columnIndex(const QString& name) const; // -1 when absent

    // Recordset-style cursor over the rows.
    bool eof() const { return pos_ >= rows_.size(); }
    void moveNext() { ++pos_; }
    void moveFirst() { pos_ = 0; }
    int position() const { return pos_; }

    // Cell of the current row; a missing row or column throws DbError.
    Value operator[](const QString& column) const { return value(pos_, column); }
    Value field(const QString& column) const { return value(pos_, column); }
    Value value(int row, const QString& column) const;
    Value value(int row, int column) const;
    const QVector<Value>& row(int r) const;
    const QVector<QVector<Value>>& rows() const { return rows_; }

    void appendRow(QVector<Value> row) { rows_.push_back(std::move(row)); }

    // The tab-separated text qx-db prints: a line of column names, a line per row, Null as NULL.
    QString toTsv() const;

private:
    QStringList columns_;
    QHash<QString, int> index_;
    QVector<QVector<Value>> rows_;
    int pos_ = 0;
};

// One-row answer of a write: column Error, "" on success.
Answer respuestaError(const QString& error = {});

} // namespace db
