#include "db/Answer.h"
#include "db/DbError.h"

namespace db {

Answer::Answer(QStringList columns, QVector<QVector<Value>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].toLower();
        if (!index_.contains(key))
            index_.insert(key, i);
    }
}

int Answer::columnIndex(const QString& name) const
{
    return index_.value(name.toLower(), -1);
}

Value Answer::value(int row, const QString& column) const
{
    int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(column));
    if (row < 0 || row >= rows_.size())
        throw DbError(QStringLiteral("No hay registro actual (columna '%1')").arg(column));
    Value v = rows_[row][c];
    v.from(columns_[c]);
    return v;
}

Value Answer::value(int row, int column) const
{
    if (column < 0 || column >= columns_.size())
        throw DbError(QStringLiteral("No se encontro la columna %1").arg(column));
    if (row < 0 || row >= rows_.size())
        throw DbError(QStringLiteral("No hay registro actual"));
    Value v = rows_[row][column];
    v.from(columns_[column]);
    return v;
}

const QVector<Value>& Answer::row(int r) const
{
    if (r < 0 || r >= rows_.size())
        throw DbError(QStringLiteral("No hay registro actual"));
    return rows_[r];
}

QString Answer::toTsv() const
{
    QString out = columns_.join('\t') + '\n';
    for (const auto& r : rows_) {
        QStringList cells;
        for (const Value& v : r)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toText());
        out += cells.join('\t') + '\n';
    }
    return out;
}

Answer respuestaError(const QString& error)
{
    return Answer({QStringLiteral("Error")}, {{Value(error)}});
}

} // namespace db
