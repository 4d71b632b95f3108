#include "db/Answer.h"
#include "db/DbError.h"
#include "db/ServerCall.h"
#include <gtest/gtest.h>

using namespace db;

TEST(ServerCall, TextoDoublesQuotesAndMasksSecrets)
{
    ServerCall c(QStringLiteral("zubGetUsuarios"));
    c.opcion(QStringLiteral("03"))
        .text(QStringLiteral("IdUsuario"), QStringLiteral("o'brien"))
        .text(QStringLiteral("Contrasena"), QStringLiteral("secreto"))
        .integer(QStringLiteral("IdFormula"), 12)
        .decimal(QStringLiteral("Costo"), 2.5)
        .null(QStringLiteral("IdLote"));
    EXPECT_EQ(c.texto(), QStringLiteral("Exec zubGetUsuarios @Opcion='03', @IdUsuario='o''brien', @Contrasena='***', "
                                        "@IdFormula=12, @Costo=2.5, @IdLote=NULL"));
    EXPECT_FALSE(c.texto().contains(QStringLiteral("secreto")));
    EXPECT_EQ(c.renderOdbc(),
              QStringLiteral("EXEC zubGetUsuarios @Opcion=?, @IdUsuario=?, @Contrasena=?, @IdFormula=?, @Costo=?, @IdLote=?"));
    for (const char* secreto : {"Pin", "CLAVE", "ClaveNueva", "@contrasena", "Nueva"})
        EXPECT_TRUE(ServerCall::esSecreto(QString::fromLatin1(secreto))) << secreto;
    EXPECT_FALSE(ServerCall::esSecreto(QStringLiteral("IdUsuario")));
}

TEST(ServerCall, ParametersByNameInAnyCase)
{
    ServerCall c(QStringLiteral("zubX"));
    c.opcion(QStringLiteral("01")).integer(QStringLiteral("@IdFormula"), 7);
    EXPECT_EQ(c.param(QStringLiteral("idformula")).toInt(), 7);
    EXPECT_EQ(c.opcionCode(), QStringLiteral("01"));
    EXPECT_TRUE(c.optional(QStringLiteral("Nada")).isNull());
    try {
        c.param(QStringLiteral("IdLote"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Falta el parametro @IdLote"));
    }
}

TEST(Answer, ColumnsInAnyCaseNullAwareAndErrors)
{
    Answer a({QStringLiteral("Error"), QStringLiteral("Cantidad"), QStringLiteral("Fecha")},
             {{Value(QString()), Value(3.5), Value()}, {Value(QStringLiteral("x")), Value(qint64(2)), Value(QDate(2025, 3, 5))}});
    EXPECT_EQ(a.rowCount(), 2);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("CANTIDAD")].toDouble(), 3.5);
    EXPECT_TRUE(a[QStringLiteral("fecha")].isNull());
    EXPECT_EQ(a[QStringLiteral("fecha")].str(), QString());
    EXPECT_THROW(a[QStringLiteral("fecha")].toText(), DbError);    // Null where a value is read
    EXPECT_THROW(a[QStringLiteral("NoExiste")], DbError);          // missing column
    a.moveNext();
    EXPECT_EQ(a[QStringLiteral("Fecha")].toDateTime().date(), QDate(2025, 3, 5));
    a.moveNext();
    EXPECT_TRUE(a.eof());
    EXPECT_THROW(a[QStringLiteral("Error")], DbError);             // no current row
    EXPECT_EQ(a.toTsv(), QStringLiteral("Error\tCantidad\tFecha\n\t3.5\tNULL\nx\t2\t2025-03-05\n"));
}

TEST(Value, WholeNumbersRoundHalfToEven)
{
    const struct { double in; qint64 out; } casos[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {0.5, 0}, {1.5, 2}};
    for (const auto& c : casos)
        EXPECT_EQ(Value(c.in).toInt(), c.out) << c.in;
    EXPECT_EQ(Value(QStringLiteral(" 12 ")).toInt(), 12);
    EXPECT_THROW(Value(QStringLiteral("abc")).toDouble(), DbError);
}
