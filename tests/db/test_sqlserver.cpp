// Against a real SQL Server, only when QX_TEST_MSSQL names one ("host", "host,port" or "host\instance").
// Driver, login and password come from the section SQLSERVER of QxConfig.Ini in the program folder
// (QX_HOME, else the test program's folder); QX_TEST_MSSQL_DB names the catalog (default master).
#include "db/DbError.h"
#include "db/OdbcBackend.h"
#include <gtest/gtest.h>

using namespace db;

namespace {

// Answers null when QX_TEST_MSSQL is unset or blank, so each test can skip. Otherwise it builds a
// backend from the QxConfig.Ini settings with setTimeouts(10, 30).
std::shared_ptr<Backend> servidorDePrueba()
{
    const QString host = qEnvironmentVariable("QX_TEST_MSSQL");
    if (host.trimmed().isEmpty())
        return nullptr;
    // The catalog defaults to master when QX_TEST_MSSQL_DB is unset.
    const QString catalogo = qEnvironmentVariable("QX_TEST_MSSQL_DB", QStringLiteral("master"));
    auto b = crearBackendSqlServer(host, catalogo);
    b->setTimeouts(10, 30);
    return b;
}

Answer consulta(Backend& b, const QString& sql, QVector<Value> args = {})
{
    return b.query(NamedQuery{QStringLiteral("prueba"), sql, {}, std::move(args)});
}

} // namespace

TEST(SqlServer, ServerDateAndBoundParameters)
{
    auto b = servidorDePrueba();
    if (!b)
        GTEST_SKIP() << "QX_TEST_MSSQL names no SQL Server";

    // GETDATE comes back as a DateTime, read by its alias in any case.
    Answer fecha = consulta(*b, QStringLiteral("SELECT GETDATE() AS FECHA"));
    ASSERT_EQ(fecha.rowCount(), 1);
    EXPECT_EQ(fecha["fecha"].kind(), Kind::DateTime);
    EXPECT_TRUE(fecha["FECHA"].toDateTime().isValid());

    const QString texto = QStringLiteral("Ñandú O'Brien'; DELETE FROM x; --");
    const QDateTime cuando(QDate(2025, 3, 5), QTime(10, 30, 15));
    // Each argument is selected back as a column: a text with quotes and SQL, an integer beyond 32
    // bits, a decimal, a date and a Null.
    Answer a = consulta(*b, QStringLiteral("SELECT ? AS T, ? AS N, ? AS D, ? AS F, ? AS X"),
                        {Value(texto), Value(qint64(5000000000)), Value(12.5), Value(cuando), Value()});
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a["T"].toText(), texto);
    EXPECT_EQ(a["N"].toInt(), 5000000000);
    EXPECT_DOUBLE_EQ(a["D"].toDouble(), 12.5);
    EXPECT_EQ(a["F"].toDateTime(), cuando);
    EXPECT_TRUE(a["X"].isNull());
}

TEST(SqlServer, RowCountsAreSkippedAndProcedureCallsAreBound)
{
    auto b = servidorDePrueba();
    if (!b)
        GTEST_SKIP() << "QX_TEST_MSSQL names no SQL Server";

    // With NOCOUNT OFF, the INSERT and UPDATE produce row counts without columns, which are passed
    // over. The first result with columns is the answer, so the later SELECT 99 is dropped. 41 + 1
    // gives 42.
    Answer a = consulta(*b,
                        QStringLiteral("SET NOCOUNT OFF; DECLARE @t TABLE (a INT); INSERT INTO @t VALUES (?); "
                                       "UPDATE @t SET a = a + 1; SELECT a AS Valor FROM @t; SELECT 99 AS Otro"),
                        {Value(41)});
    ASSERT_EQ(a.columns(), QStringList({"Valor"}));
    EXPECT_EQ(a["valor"].toInt(), 42);

    // A batch that returns no result answers an Answer with no columns.
    EXPECT_EQ(consulta(*b, QStringLiteral("DECLARE @x INT = ?"), {Value(1)}).columnCount(), 0);

    // The procedure's named parameters are bound like any other. LEN gives 6: a, ñ, o, space, ñ
    // and the quote.
    ServerCall c(QStringLiteral("sp_executesql"));
    c.text(QStringLiteral("stmt"), QStringLiteral("SELECT @v AS V, LEN(@v) AS L"))
        .text(QStringLiteral("params"), QStringLiteral("@v nvarchar(50)"))
        .text(QStringLiteral("v"), QStringLiteral("año ñ'"));
    Answer r = b->call(c);
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r["V"].toText(), QStringLiteral("año ñ'"));
    EXPECT_EQ(r["L"].toInt(), 6);
}

TEST(SqlServer, ServerErrorsCarryTheServersText)
{
    auto b = servidorDePrueba();
    if (!b)
        GTEST_SKIP() << "QX_TEST_MSSQL names no SQL Server";

    try {
        // The description is exactly the text passed to RAISERROR.
        consulta(*b, QStringLiteral("RAISERROR(N'Falla de prueba ñ', 16, 1)"));
        FAIL() << "RAISERROR must reach the caller";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Falla de prueba ñ"));
    }
    try {
        consulta(*b, QStringLiteral("SELECT * FROM TablaQueNoExisteQx"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("TablaQueNoExisteQx"))) << e.what();
    }
    // The connection is still usable afterwards.
    EXPECT_EQ(consulta(*b, QStringLiteral("SELECT 1 AS Uno"))["Uno"].toInt(), 1);
}
