/*
 * Unit tests for the database layer's in-memory pieces, which need no server. ServerCall builds a
 * procedure call and renders it two ways: as a display text with literal values, and as an ODBC
 * statement with placeholders. Answer holds a table with named columns and a row cursor. Value
 * converts a cell between kinds, and AnswerBuilder assembles an Answer row by row from UTF-8
 * bytes. Failed lookups and conversions are expected as DbError, and the tests compare its
 * description word for word.
 */
#include "db/Answer.h"
#include "db/DbError.h"
#include "db/ServerCall.h"
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using namespace db;

// The display text wraps texts in single quotes and doubles any quote inside them. It prints
// numbers bare and Null as NULL. A parameter whose name esSecreto accepts shows '***' instead of
// its value. Each name gains a leading @.
TEST(ServerCall, TextoDoublesQuotesAndMasksSecrets)
{
    ServerCall c(QStringLiteral("zubGetUsuarios"));
    // Each builder method returns the call, so the parameters chain. Both renderings keep them in
    // the order they were added, @Opcion included.
    c.opcion(QStringLiteral("03"))
        .text(QStringLiteral("IdUsuario"), QStringLiteral("o'brien"))
        .text(QStringLiteral("Contrasena"), QStringLiteral("secreto"))
        .integer(QStringLiteral("IdFormula"), 12)
        .decimal(QStringLiteral("Costo"), 2.5)
        .null(QStringLiteral("IdLote"));
    EXPECT_EQ(c.texto(), QStringLiteral("Exec zubGetUsuarios @Opcion='03', @IdUsuario='o''brien', @Contrasena='***', "
                                        "@IdFormula=12, @Costo=2.5, @IdLote=NULL"));
    // A direct check that the secret value appears nowhere in the display text, whatever its
    // format.
    EXPECT_FALSE(c.texto().contains(QStringLiteral("secreto")));
    // The ODBC form has one ? per parameter, in the same order, with EXEC in upper case. No value
    // appears in the statement text.
    EXPECT_EQ(c.renderOdbc(),
              QStringLiteral("EXEC zubGetUsuarios @Opcion=?, @IdUsuario=?, @Contrasena=?, @IdFormula=?, @Costo=?, @IdLote=?"));
    // All five spellings count as secret: mixed case, a compound name and one with a leading @. An
    // ordinary id does not.
    for (const char* secreto : {"Pin", "CLAVE", "ClaveNueva", "@contrasena", "Nueva"})
        EXPECT_TRUE(ServerCall::esSecreto(QString::fromLatin1(secreto))) << secreto;
    EXPECT_FALSE(ServerCall::esSecreto(QStringLiteral("IdUsuario")));
}

// Lookup ignores letter case and a leading @. Accented letters compare by case (Año finds @AÑO)
// but are not folded to plain letters (Ano finds nothing). param throws on a missing name, while
// optional answers a Null value.
TEST(ServerCall, ParametersByNameInAnyCase)
{
    ServerCall c(QStringLiteral("zubX"));
    c.opcion(QStringLiteral("01")).integer(QStringLiteral("@IdFormula"), 7);
    EXPECT_EQ(c.param(QStringLiteral("idformula")).toInt(), 7);
    c.text(QStringLiteral("Año"), QStringLiteral("2025"));
    EXPECT_EQ(c.param(QStringLiteral("@AÑO")).str(), QStringLiteral("2025"));
    EXPECT_TRUE(c.optional(QStringLiteral("Ano")).isNull());
    // A Null parameter is found, but reading it as a date throws. The message names the column
    // with the @ the call added.
    c.null(QStringLiteral("Fecha"));
    try {
        c.param(QStringLiteral("FECHA")).toDateTime();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Uso no valido de Null en la columna '@Fecha'"));
    }
    // opcionCode answers the text given to opcion.
    EXPECT_EQ(c.opcionCode(), QStringLiteral("01"));
    EXPECT_TRUE(c.optional(QStringLiteral("Nada")).isNull());
    try {
        c.param(QStringLiteral("IdLote"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Falta el parametro @IdLote"));
    }
}

// Answer takes the column names and then rows of Values. operator[] reads a column of the current
// row by name in any case, and the cursor starts on the first row.
TEST(Answer, ColumnsInAnyCaseNullAwareAndErrors)
{
    Answer a({QStringLiteral("Error"), QStringLiteral("Cantidad"), QStringLiteral("Fecha")},
             {{Value(QString()), Value(3.5), Value()}, {Value(QStringLiteral("x")), Value(qint64(2)), Value(QDate(2025, 3, 5))}});
    EXPECT_EQ(a.rowCount(), 2);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("CANTIDAD")].toDouble(), 3.5);
    // isNull and str both accept Null, with str giving an empty string. toText throws on the same
    // cell.
    EXPECT_TRUE(a[QStringLiteral("fecha")].isNull());
    EXPECT_EQ(a[QStringLiteral("fecha")].str(), QString());
    EXPECT_THROW(a[QStringLiteral("fecha")].toText(), DbError);    // Null where a value is read
    EXPECT_THROW(a[QStringLiteral("NoExiste")], DbError);          // missing column
    // moveNext advances the cursor. Past the last row eof is true, and reading any column throws.
    a.moveNext();
    EXPECT_EQ(a[QStringLiteral("Fecha")].toDateTime().date(), QDate(2025, 3, 5));
    a.moveNext();
    EXPECT_TRUE(a.eof());
    EXPECT_THROW(a[QStringLiteral("Error")], DbError);             // no current row
    // toTsv writes the header and then every row, whatever the cursor, with tabs between cells. An
    // empty text stays empty, Null becomes NULL, 3.5 and qint64 2 print bare, and a date prints as
    // yyyy-MM-dd.
    EXPECT_EQ(a.toTsv(), QStringLiteral("Error\tCantidad\tFecha\n\t3.5\tNULL\nx\t2\t2025-03-05\n"));
}

// toInt of a Decimal rounds to the nearest integer, with ties going to the even one. So 2.5→2,
// 3.5→4, -2.5→-2, 0.5→0 and 1.5→2, while 2.4999 goes to 2.
TEST(Value, WholeNumbersRoundHalfToEven)
{
    const struct { double in; qint64 out; } casos[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {0.5, 0}, {1.5, 2}};
    for (const auto& c : casos)
        EXPECT_EQ(Value(c.in).toInt(), c.out) << c.in;
    // A text is trimmed before it is parsed. A text that is no number throws.
    EXPECT_EQ(Value(QStringLiteral(" 12 ")).toInt(), 12);
    EXPECT_THROW(Value(QStringLiteral("abc")).toDouble(), DbError);
}

// A decimal's text reads back as the same double, so a figure goes into a statement and comes back as it was.
TEST(Value, DecimalsAreWrittenAsTheShortestTextThatReadsBack)
{
    // Each pair holds a double and the text toText must give for it. The loop also parses that
    // text back and expects the very same double. 0.1 + 0.2 needs 17 digits, and 1e20 comes out in
    // exponent form. Negative zero prints as 0 and still compares equal when read back, since -0.0
    // == 0.0.
    const std::pair<double, const char*> casos[] = {
        {99999999999.9999, "99999999999.9999"}, {-99999999999.9999, "-99999999999.9999"},
        {1234567.123456789, "1234567.123456789"}, {0.1 + 0.2, "0.30000000000000004"},
        {2.5, "2.5"}, {0.0001, "0.0001"}, {1e20, "1e+20"}, {-0.0, "0"},
    };
    for (const auto& [d, texto] : casos) {
        EXPECT_EQ(Value(d).toText(), QString::fromLatin1(texto)) << texto;
        EXPECT_EQ(Value(Value(d).toText()).toDouble(), d) << texto;
    }
}

TEST(Value, NumbersThatDoNotFitThrowInsteadOfWrapping)
{
    // Infinities, NaN and doubles outside the qint64 range all throw. 2^63 is one past the
    // maximum, and -9.3e18 lies below -2^63 (about -9.223e18).
    for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 9223372036854775808.0, -9.3e18, 1e300})
        EXPECT_THROW(Value(d).toInt(), DbError) << d;
    // The exact bounds that fit convert unchanged: -2^63 itself and the largest double below 2^63.
    EXPECT_EQ(Value(-9223372036854775808.0).toInt(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Value(9223372036854774784.0).toInt(), 9223372036854774784LL); // largest double below 2^63
    for (const char* t : {"inf", "-inf", "nan", "1e400", "  INF "}) {
        EXPECT_THROW(Value(QString::fromLatin1(t)).toDouble(), DbError) << t;
        EXPECT_THROW(Value(QString::fromLatin1(t)).toInt(), DbError) << t;
    }
    // 1e300 is finite, so it reads as a double, though toInt refuses it in the loop above.
    EXPECT_DOUBLE_EQ(Value(QStringLiteral("1e300")).toDouble(), 1e300);
}

// A copy taken before the appends keeps its 9 rows and their values, while the original grows to
// 309.
TEST(Answer, ColumnsKeepEveryKindAndCopiesShareCells)
{
    const QString largo(40000, QChar(u'ñ')); // longer than a text block
    const QDateTime utc(QDate(2025, 3, 5), QTime(10, 30), Qt::UTC);
    Answer a({QStringLiteral("Valor")}, {{Value(qint64(1) << 60)}, {Value(-0.0)}, {Value(QStringLiteral("ñandú €"))},
                                         {Value()}, {Value(largo)}, {Value(QByteArray("\0\1", 2))},
                                         {Value(QDateTime(QDate(2025, 3, 5), QTime(10, 30, 15)))}, {Value(utc)},
                                         {Value(QString())}});
    const Answer copia = a;
    for (int i = 0; i < 300; ++i) // fills several blocks after the long text
        a.appendRow({Value(QStringLiteral("fila %1").arg(i))});
    EXPECT_EQ(copia.rowCount(), 9);
    EXPECT_EQ(a.rowCount(), 309);
    EXPECT_EQ(copia.value(0, 0).toInt(), qint64(1) << 60);
    // Negative zero stays a Decimal rather than turning into an integer.
    EXPECT_EQ(copia.value(1, 0).kind(), Kind::Decimal);
    EXPECT_EQ(copia.value(2, 0).toText(), QStringLiteral("ñandú €"));
    EXPECT_TRUE(copia.value(3, 0).isNull());
    EXPECT_EQ(a.value(4, 0).toText(), largo);
    EXPECT_EQ(a.value(5, 0).toBytes(), QByteArray("\0\1", 2));
    EXPECT_EQ(a.value(6, 0).toDateTime(), QDateTime(QDate(2025, 3, 5), QTime(10, 30, 15)));
    EXPECT_EQ(a.value(7, 0).toDateTime(), utc);
    // An empty QString is kept as Text, unlike the Value() in row 3, which is Null.
    EXPECT_EQ(a.value(8, 0).kind(), Kind::Text);
    EXPECT_EQ(a.value(308, 0).toText(), QStringLiteral("fila 299"));
    // row answers every cell of one row as a vector.
    EXPECT_EQ(a.row(2), QVector<Value>{Value(QStringLiteral("ñandú €"))});

    // Conversion errors name the column the value was read from.
    try {
        // The column is found in any case, but the error quotes its declared name, 'Valor', not
        // the spelling asked for.
        a.value(3, QStringLiteral("VALOR")).toInt();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Uso no valido de Null en la columna 'Valor'"));
    }
    // A row whose width differs from the column count is refused with DbError.
    EXPECT_THROW(a.appendRow({Value(1), Value(2)}), DbError);
}

// Texts as the stand-in hands them over (UTF-8 bytes): ASCII, ASCII then accents, accents first, a
// character outside the basic plane, empty, and an invalid byte (replaced, as the decoder does).
TEST(AnswerBuilder, Utf8TextsKeepEveryCharacter)
{
    // Each expected text is QString::fromUtf8 of the same bytes, so the invalid byte is expected
    // to be replaced the same way.
    const QList<QByteArray> textos = {"PRESENTACION 12", "Presentación ñandú", "ñ al inicio", "cajas \xF0\x9F\x93\xA6 x 12",
                                      "", "mal \xFF byte"};
    // The builder gets its columns first. textUtf8 sets a cell by column index from a pointer and
    // a length, and endRow closes the row.
    AnswerBuilder b({QStringLiteral("Texto")});
    for (const QByteArray& t : textos) {
        b.textUtf8(0, t.constData(), t.size());
        b.endRow();
    }
    // take hands over the finished Answer.
    const Answer a = b.take();
    ASSERT_EQ(a.rowCount(), int(textos.size()));
    for (int i = 0; i < int(textos.size()); ++i)
        EXPECT_EQ(a.value(i, 0).toText(), QString::fromUtf8(textos[i])) << i;
}
