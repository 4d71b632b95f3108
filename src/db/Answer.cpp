/*
 * Holds database answers column by column. Each column keeps a one-byte kind and a 64-bit word per
 * row; the word holds an integer, the bits of a double, a local date-time in milliseconds from
 * Julian day zero, a place in the column's text blocks, or an index into a list of other values.
 * AnswerBuilder fills a new answer cell by cell through the poner helpers and hands it over with
 * take(). Answer rebuilds a Value from the kind and the word in celda. Lookups by name ignore
 * case, and both lookup forms throw DbError when out of range.
 */
#include "db/Answer.h"
#include "db/DbError.h"
#include <bit>
#include <cstring>
#include <malloc.h>

namespace db {

namespace {

// Lists reload whole answers over and over. Handing each answer's memory back to the system when it is
// dropped makes the next one fault every page in again (half the time of a 10,000-row answer), so the
// process keeps up to 64 MB of freed memory and serves blocks below 32 MB from its own heap.
const bool kAsignador = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // The flag exists only so the mallopt calls run once, while this file's statics are
    // initialised.
    return true;
}();


using detalle::Columna;

// Kinds as stored in a column (Kind plus the packed forms).
enum Tipo : quint8 { kNulo, kEntero, kDecimal, kTexto, kFechaLocal, kOtro };

// A text longer than a block gets a block of its own, sized to that text.
constexpr qsizetype kBloque = 16384; // chars per text block (32 KB)
// Milliseconds in a day, the unit that splits a packed date-time into its day and its time.
constexpr qint64 kMsDia = 86400000;

// Empty answers share one block, never freed, so one made at exit is still safe.
const QSharedDataPointer<detalle::DatosRespuesta>& vacia()
{
    static const auto* v = new QSharedDataPointer<detalle::DatosRespuesta>(new detalle::DatosRespuesta);
    return *v;
}

void ponerEntero(Columna& col, qint64 v)
{
    col.tipo.push_back(kEntero);
    col.dato.push_back(v);
}

void ponerDecimal(Columna& col, double v)
{
    col.tipo.push_back(kDecimal);
    // bit_cast keeps the double's exact bits; celda casts them back unchanged.
    col.dato.push_back(std::bit_cast<qint64>(v));
}

void ponerNulo(Columna& col)
{
    col.tipo.push_back(kNulo);
    col.dato.push_back(0);
}

void ponerFecha(Columna& col, QDate fecha, QTime hora)
{
    col.tipo.push_back(kFechaLocal);
    // For example, Julian day 2 at 00:00:01 packs as 2 × 86400000 + 1000 = 172801000. celda splits
    // it back with / and % by kMsDia.
    col.dato.push_back(fecha.toJulianDay() * kMsDia + hora.msecsSinceStartOfDay());
}

// Room for a text of up to `n` chars; the caller writes them behind the length and closes it.
char16_t* reservar(Columna& col, qsizetype n)
{
    // Two extra units hold the 32-bit length ahead of the chars, so a 10-char text takes 12 units.
    // When the last block cannot fit the text, a new block is started and the rest of the old one
    // stays unused.
    const qsizetype hace = n + 2;
    if (col.bloques.empty() || col.bloques.back().n - col.usado < hace) {
        col.bloques.emplace_back(std::max(kBloque, hace));
        col.usado = 0;
    }
    const qint64 bloque = qint64(col.bloques.size() - 1);
    col.tipo.push_back(kTexto);
    // The word keeps the block index in the high 32 bits and the offset in the low 32; for
    // example, block 1 at offset 100 is (1 << 32) | 100.
    col.dato.push_back(bloque << 32 | qint64(col.usado));
    return col.bloques.back().p.get() + col.usado;
}

void cerrarTexto(Columna& col, char16_t* inicio, qsizetype n)
{
    const quint32 largo = quint32(n);
    // memcpy writes the length into two char16_t units, whose place need not be aligned for a
    // quint32.
    std::memcpy(inicio, &largo, sizeof largo);
    // usado advances only here. Each reservar on a column must be followed by its cerrarTexto
    // before the next one, or two texts would share an offset.
    col.usado += n + 2;
}

void ponerTexto(Columna& col, const QChar* p, qsizetype n)
{
    char16_t* inicio = reservar(col, n);
    std::memcpy(inicio + 2, p, size_t(n) * sizeof(char16_t));
    cerrarTexto(col, inicio, n);
}

void ponerValor(Columna& col, const Value& v)
{
    switch (v.kind()) {
    case Kind::Null: ponerNulo(col); return;
    case Kind::Integer: ponerEntero(col, v.toInt()); return;
    case Kind::Decimal: ponerDecimal(col, v.toDouble()); return;
    case Kind::Text: {
        const QString s = v.toText();
        ponerTexto(col, s.constData(), s.size());
        return;
    }
    case Kind::DateTime: {
        const QDateTime t = v.toDateTime();
        // Only local-time values with a non-negative Julian day are packed, which keeps the / and
        // % in celda exact. Other date-times, like bytes, are kept whole in otros.
        if (t.timeSpec() == Qt::LocalTime && t.date().toJulianDay() >= 0) {
            ponerFecha(col, t.date(), t.time());
            return;
        }
        break;
    }
    case Kind::Bytes: break;
    }
    col.tipo.push_back(kOtro);
    // The word is the value's index in otros.
    col.dato.push_back(col.otros.size());
    col.otros.push_back(v);
}

} // namespace

// A default answer has no columns and no rows and shares the one empty block.
Answer::Answer() : d(vacia()) {}

Answer::Answer(QStringList columns, const QVector<QVector<Value>>& rows)
{
    // The builder is emptied into this answer first. The rows are then added through appendRow,
    // which throws on a row of the wrong length.
    AnswerBuilder b(std::move(columns));
    *this = b.take();
    for (const auto& r : rows)
        appendRow(r);
}

Answer::Answer(QStringList columns, std::initializer_list<std::initializer_list<Value>> rows)
{
    const qsizetype n = columns.size();
    AnswerBuilder b(std::move(columns));
    for (const auto& r : rows) {
        // A row of the wrong length throws before any of its values is written.
        if (qsizetype(r.size()) != n)
            throw DbError(QStringLiteral("La fila tiene %1 valores y la respuesta %2 columnas").arg(r.size()).arg(n));
        int c = 0;
        for (const Value& v : r)
            b.value(c++, v);
        b.endRow();
    }
    *this = b.take();
}

int Answer::columnIndex(const QString& name) const
{
    // The search is linear and ignores case; with duplicate names, the first column wins.
    const QStringList& cols = d->columnas;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value Answer::celda(int row, int column) const
{
    // No bounds are checked here; value and row check them before calling.
    const Columna& col = d->celdas[size_t(column)];
    const qint64 x = col.dato[size_t(row)];
    switch (col.tipo[size_t(row)]) {
    case kEntero: return Value(x);
    case kDecimal: return Value(std::bit_cast<double>(x));
    case kTexto: {
        // The block index and the offset come back out of the word, and the length is read from
        // the two units ahead of the chars.
        const char16_t* p = col.bloques[size_t(x >> 32)].p.get() + (x & 0xffffffff);
        quint32 n;
        std::memcpy(&n, p, sizeof n);
        return Value(QString(reinterpret_cast<const QChar*>(p + 2), qsizetype(n)));
    }
    case kFechaLocal:
        return Value(QDateTime(QDate::fromJulianDay(x / kMsDia), QTime::fromMSecsSinceStartOfDay(int(x % kMsDia))));
    case kOtro: return col.otros[qsizetype(x)];
    // kNulo, like any other kind not listed, gives a default Value.
    default: return {};
    }
}

Celda Answer::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("No se encontro el elemento '%1' en la coleccion").arg(column));
    if (row < 0 || row >= d->filas)
        throw DbError(QStringLiteral("No hay registro actual (columna '%1')").arg(column));
    return Celda(celda(row, c), d->columnas[c]);
}

Celda Answer::value(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        throw DbError(QStringLiteral("No se encontro la columna %1").arg(column));
    if (row < 0 || row >= d->filas)
        throw DbError(QStringLiteral("No hay registro actual"));
    return Celda(celda(row, column), d->columnas[column]);
}

QVector<Value> Answer::row(int r) const
{
    if (r < 0 || r >= d->filas)
        throw DbError(QStringLiteral("No hay registro actual"));
    QVector<Value> out;
    out.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        out.push_back(celda(r, c));
    return out;
}

void Answer::appendRow(const QVector<Value>& row)
{
    if (row.size() != columnCount())
        throw DbError(QStringLiteral("La fila tiene %1 valores y la respuesta %2 columnas").arg(row.size()).arg(columnCount()));
    detalle::DatosRespuesta* datos = d.data(); // a shared answer is copied first
    for (int c = 0; c < row.size(); ++c)
        ponerValor(datos->celdas[size_t(c)], row[c]);
    ++datos->filas;
}

QString Answer::toTsv() const
{
    // One header line of column names, then one line per row, with NULL for null cells and toText
    // for the rest.
    QString out = d->columnas.join('\t') + '\n';
    for (int r = 0; r < d->filas; ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (c)
                out += '\t';
            const Value v = celda(r, c);
            out += v.isNull() ? QStringLiteral("NULL") : v.toText();
        }
        out += '\n';
    }
    return out;
}

AnswerBuilder::AnswerBuilder(QStringList columns)
{
    // The builder writes straight into the answer it holds until take() hands it over.
    a_.d = new detalle::DatosRespuesta;
    d_ = a_.d.data();
    d_->celdas.resize(size_t(columns.size()));
    d_->columnas = std::move(columns);
}

void AnswerBuilder::null(int c) { ponerNulo(d_->celdas[size_t(c)]); }
void AnswerBuilder::integer(int c, qint64 v) { ponerEntero(d_->celdas[size_t(c)], v); }
void AnswerBuilder::decimal(int c, double v) { ponerDecimal(d_->celdas[size_t(c)], v); }
void AnswerBuilder::dateTime(int c, QDate fecha, QTime hora) { ponerFecha(d_->celdas[size_t(c)], fecha, hora); }
void AnswerBuilder::value(int c, const Value& v) { ponerValor(d_->celdas[size_t(c)], v); }
void AnswerBuilder::text(int c, const QChar* p, qsizetype n) { ponerTexto(d_->celdas[size_t(c)], p, n); }

void AnswerBuilder::textUtf8(int c, const char* p, qsizetype n)
{
    Columna& col = d_->celdas[size_t(c)];
    // UTF-8 never takes fewer bytes than UTF-16 units.
    char16_t* inicio = reservar(col, n);
    char16_t* desde = inicio + 2;
    // Most stored texts are ASCII and short: widened here, the decoder's per-call set-up costs more than
    // the text. The rest, from the first byte above 127, goes through the decoder.
    qsizetype i = 0;
    // Leading ASCII bytes map one to one onto UTF-16 units.
    for (; i < n && static_cast<unsigned char>(p[i]) < 0x80; ++i)
        desde[i] = char16_t(static_cast<unsigned char>(p[i]));
    if (i < n) {
        QChar* resto = reinterpret_cast<QChar*>(desde + i);
        // appendToBuffer returns the end of what it wrote, so i becomes the number of units
        // written; for example, the 4 bytes of "añb" give 3 units.
        i += utf8_.appendToBuffer(resto, QByteArrayView(p + i, n - i)) - resto;
    }
    // The length is closed with the units actually written, so the unused part of the reservation
    // is reused by the next text in the column.
    cerrarTexto(col, inicio, i);
}

Answer respuestaError(const QString& error)
{
    // An error answer is one "Error" column with one row holding the message, the shape that the
    // closing dialog reads.
    AnswerBuilder b({QStringLiteral("Error")});
    b.text(0, error.constData(), error.size());
    b.endRow();
    return b.take();
}

} // namespace db
