// The ODBC backend against a real driver: the SQLite ODBC driver for statements, FreeTDS for an
// unreachable server, and the SQL Server connection string built from QxConfig.Ini.
#include "db/DbError.h"
#include "db/OdbcBackend.h"
#include "platform/core/IniFile.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

// The program folder of a test: QX_HOME pointed at a temporary folder, restored afterwards.
class ProgramFolderGuard {
public:
    // Saves the current QX_HOME and whether it was set at all, then points it at the temporary
    // folder. dir_ is declared first, so it exists before the constructor body reads its path.
    ProgramFolderGuard() : previous_(qgetenv("QX_HOME")), had_(qEnvironmentVariableIsSet("QX_HOME"))
    {
        qputenv("QX_HOME", dir_.path().toLocal8Bit());
    }
    ~ProgramFolderGuard()
    {
        // A variable that was unset is unset again, not set to an empty value, so code asking
        // whether QX_HOME exists sees what it saw before.
        if (had_)
            qputenv("QX_HOME", previous_);
        else
            qunsetenv("QX_HOME");
    }
    // The settings file sits directly in the program folder.
    QString config() const { return QDir(dir_.path()).filePath(QStringLiteral("QxConfig.Ini")); }
    // Writes key=value into section SQLSERVER of that file. A failing ASSERT_TRUE in a void method
    // returns from this method only, not from the whole test.
    void set(const QString& key, const QString& value) const
    {
        ASSERT_TRUE(ini::escribir(config(), QStringLiteral("SQLSERVER"), key, value));
    }

private:
    // Members are destroyed after the destructor body, so QX_HOME is restored before the folder is
    // removed.
    QTemporaryDir dir_;
    QByteArray previous_;
    bool had_;
};

// Each test gets a fresh SQLite file, reached through the SQLite3 ODBC driver. It holds one table
// t with a column of each kind: integer, text, double, timestamp and blob.
class SqliteOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        backend_ = std::make_unique<OdbcBackend>(
            QStringLiteral("DRIVER=SQLite3;Database=%1").arg(QDir(dir_.path()).filePath(QStringLiteral("x.db"))));
        run("CREATE TABLE t (id INTEGER, nombre TEXT, precio DOUBLE, fecha TIMESTAMP, dato BLOB)");
    }

    // Wraps sql and its positional arguments in a NamedQuery named prueba, leaving its third
    // member empty. The arguments are bound in order to the ? marks.
    Answer run(const QString& sql, QVector<Value> args = {})
    {
        return backend_->query(NamedQuery{QStringLiteral("prueba"), sql, {}, std::move(args)});
    }
    // row must hold five values in the table's column order.
    Answer insert(QVector<Value> row)
    {
        return run("INSERT INTO t (id, nombre, precio, fecha, dato) VALUES (?, ?, ?, ?, ?)", std::move(row));
    }

    // Declared before backend_, so the backend is destroyed before its folder is.
    QTemporaryDir dir_;
    std::unique_ptr<OdbcBackend> backend_;
};

} // namespace

// The placeholder count and order depend only on the parameters, so text written as SQL yields the
// same shape. A call with no parameters renders as EXEC and its name alone.
TEST(OdbcRender, ProcedureCallHasOnePlaceholderPerParameterInOrder)
{
    ServerCall c(QStringLiteral("zubX"));
    c.opcion(QStringLiteral("01")).integer(QStringLiteral("IdFormula"), 12);
    EXPECT_EQ(c.renderOdbc(), QStringLiteral("EXEC zubX @Opcion=?, @IdFormula=?"));

    ServerCall quotes(QStringLiteral("zubY"));
    quotes.text(QStringLiteral("Nombre"), QStringLiteral("x'; DROP TABLE y; --")).null(QStringLiteral("Fecha"));
    EXPECT_EQ(quotes.renderOdbc(), QStringLiteral("EXEC zubY @Nombre=?, @Fecha=?"));
    EXPECT_EQ(ServerCall(QStringLiteral("zubZ")).renderOdbc(), QStringLiteral("EXEC zubZ"));
}

TEST_F(SqliteOdbc, EveryKindRoundTripsThroughBoundParameters)
{
    // The 250 milliseconds must survive the trip through the timestamp column.
    const QDateTime when(QDate(2025, 3, 5), QTime(10, 30, 15, 250));
    const QByteArray bytes = QByteArray("\x00\x01\xff", 3);
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold exactly. Getting it
    // back unchanged shows the value never passed through a double.
    Answer written = insert({Value(qint64(9007199254740993)), Value(QStringLiteral("Ñandú Ágata – ¿sí?")), Value(12.75),
                             Value(when), Value(bytes)});
    EXPECT_EQ(written.columnCount(), 0) << "a write answers an empty Answer";
    EXPECT_EQ(written.rowCount(), 0);
    // A second row with Null in every column but id, each Null given as a plain Value().
    insert({Value(2), Value(), Value(), Value(), Value()});

    // Sorted by id descending, so the large id comes first and the all-Null row second.
    Answer a = run("SELECT id, nombre, precio, fecha, dato FROM t ORDER BY id DESC");
    ASSERT_EQ(a.rowCount(), 2);
    EXPECT_EQ(a.columns(), QStringList({"id", "nombre", "precio", "fecha", "dato"}));

    // Each column's Kind follows its declared type: INTEGER, TEXT, DOUBLE, TIMESTAMP and BLOB map
    // to Integer, Text, Decimal, DateTime and Bytes.
    EXPECT_EQ(a.value(0, "id").kind(), Kind::Integer);
    EXPECT_EQ(a.value(0, "id").toInt(), 9007199254740993) << "64-bit integers are not squeezed through a double";
    EXPECT_EQ(a.value(0, "nombre").kind(), Kind::Text);
    EXPECT_EQ(a.value(0, "NOMBRE").toText(), QStringLiteral("Ñandú Ágata – ¿sí?"));
    EXPECT_EQ(a.value(0, "precio").kind(), Kind::Decimal);
    EXPECT_DOUBLE_EQ(a.value(0, "precio").toDouble(), 12.75);
    EXPECT_EQ(a.value(0, "fecha").kind(), Kind::DateTime);
    EXPECT_EQ(a.value(0, "fecha").toDateTime(), when);
    EXPECT_EQ(a.value(0, "dato").kind(), Kind::Bytes);
    EXPECT_EQ(a.value(0, "dato").toBytes(), bytes);

    EXPECT_EQ(a.value(1, "id").toInt(), 2);
    for (const char* col : {"nombre", "precio", "fecha", "dato"})
        EXPECT_TRUE(a.value(1, col).isNull()) << col << " stays Null";
}

TEST_F(SqliteOdbc, QuotesAndSqlInTextsAreStoredAsTheyAre)
{
    insert({Value(1), Value(QStringLiteral("primero")), Value(1.0), Value(), Value()});
    // Both quote kinds, a text meant as SQL, a lone ?, an empty text and control characters with a
    // backslash. Each must be stored literally.
    const QStringList texts = {QStringLiteral("O'Brien \"el de Peñalolén\""), QStringLiteral("x'; DELETE FROM t; --"),
                               QStringLiteral("?"), QStringLiteral(""), QStringLiteral("a\nb\tc\\")};
    // Ids start at 10, so the DELETE text lands in row 11, which the lookup below expects.
    int id = 10;
    for (const QString& s : texts)
        insert({Value(id++), Value(s), Value(), Value(), Value()});

    Answer a = run("SELECT id, nombre FROM t ORDER BY id");
    ASSERT_EQ(a.rowCount(), 1 + texts.size()) << "nothing was deleted";
    EXPECT_EQ(a.value(0, "nombre").toText(), QStringLiteral("primero"));
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(a.value(i + 1, "nombre").toText(), texts[i]);

    // Searching by the same text as a bound parameter finds exactly that row.
    Answer found = run("SELECT id FROM t WHERE nombre = ?", {Value(QStringLiteral("x'; DELETE FROM t; --"))});
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(found.value(0, "id").toInt(), 11);
}

TEST_F(SqliteOdbc, LongTextsAndBlobsAreReadWhole)
{
    QString longText;
    // 3000 pieces of at least 7 characters each, with accents, give more than 21000 characters.
    for (int i = 0; i < 3000; ++i)
        longText += QStringLiteral("ñandú%1;").arg(i); // well past any single read buffer
    QByteArray blob(50000, '\0');
    // The byte values cycle as i * 7 is truncated to char, so a chunk dropped or read twice
    // changes the result.
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char(i * 7);
    insert({Value(1), Value(longText), Value(), Value(), Value(blob)});

    Answer a = run("SELECT nombre, dato FROM t");
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.value(0, "nombre").toText(), longText);
    EXPECT_EQ(a.value(0, "dato").toBytes(), blob);
}

TEST_F(SqliteOdbc, FirstResultSetWithColumnsIsTheAnswer)
{
    insert({Value(1), Value(QStringLiteral("uno")), Value(), Value(), Value()});
    insert({Value(2), Value(QStringLiteral("dos")), Value(), Value(), Value()});
    // Aliases give the column names exactly as written, and the bound 1 selects both rows. Row 2's
    // Diez is 2 * 10 = 20.
    Answer a = run("SELECT nombre AS Nombre, id * 10 AS Diez FROM t WHERE id >= ? ORDER BY id", {Value(1)});
    ASSERT_EQ(a.rowCount(), 2);
    EXPECT_EQ(a.columns(), QStringList({"Nombre", "Diez"}));
    EXPECT_EQ(a["nombre"].toText(), QStringLiteral("uno"));
    a.moveNext();
    EXPECT_EQ(a["DIEZ"].toInt(), 20);

    // A query that matches nothing still reports its columns.
    Answer none = run("SELECT id FROM t WHERE id < 0");
    EXPECT_EQ(none.columns(), QStringList({"id"})) << "an empty result still has its columns";
    EXPECT_TRUE(none.isEmpty());

    // The UPDATE matches no row, since id 99 does not exist.
    Answer updated = run("UPDATE t SET nombre = ? WHERE id = ?", {Value(QStringLiteral("UNO")), Value(99)});
    EXPECT_EQ(updated.columnCount(), 0) << "a write touching no row is not an error";
}

TEST_F(SqliteOdbc, DriverErrorsBecomeDbErrorWithTheDriversText)
{
    try {
        // The ? is bound when the query runs, but the error's statement shows it filled in as a
        // quoted literal with the inner quote doubled.
        run("SELECT * FROM nope WHERE id = ?", {Value(QStringLiteral("O'x"))});
        FAIL() << "a missing table must fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("no such table"), Qt::CaseInsensitive)) << e.what();
        EXPECT_EQ(e.statement(), QStringLiteral("SELECT * FROM nope WHERE id = 'O''x'"));
    }

    // A syntax error is a DbError as well.
    EXPECT_THROW(run("SELEC garbage"), DbError);

    // A procedure call SQLite does not understand: the statement shown is the masked call text.
    ServerCall c(QStringLiteral("zubLogin"));
    c.opcion(QStringLiteral("01")).text(QStringLiteral("Usuario"), QStringLiteral("ana")).text(QStringLiteral("Contrasena"),
                                                                                                QStringLiteral("Secreto123"));
    try {
        // call sends the ODBC form, while the error carries the masked display text of the call as
        // its statement.
        backend_->call(c);
        FAIL() << "EXEC is not SQLite";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_FALSE(e.description().contains(QStringLiteral("Secreto123")));
        EXPECT_EQ(e.statement(), QStringLiteral("Exec zubLogin @Opcion='01', @Usuario='ana', @Contrasena='***'"));
    }

    // The connection survives a failed statement.
    EXPECT_EQ(run("SELECT COUNT(*) AS n FROM t").value(0, 0).toInt(), 0);
}

// The password is in braces because it holds a semicolon. The checks below expect none of it in
// the error.
TEST(OdbcConnect, UnreachableServerIsADbErrorWithTheDriversDescription)
{
    // Connecting is lazy: a backend on a dead address is made without complaint.
    OdbcBackend b(QStringLiteral("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=sa;PWD={Secreto;123};"
                                 "TDS_Version=7.4"));
    // Small limits passed to setTimeouts, so each failing attempt ends soon.
    b.setTimeouts(2, 0);
    ServerCall c(QStringLiteral("zubPermisos"));
    c.text(QStringLiteral("USUARIO"), QStringLiteral("1"));
    for (int attempt = 0; attempt < 2; ++attempt) { // a second try connects again rather than using a dead handle
        try {
            b.call(c);
            FAIL() << "nothing listens on port 1";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.description().trimmed().isEmpty());
            EXPECT_FALSE(e.description().startsWith('[')) << "the driver's words, without its [vendor] tags";
            EXPECT_FALSE(e.description().contains(QStringLiteral("Secreto"))) << e.what();
            EXPECT_EQ(e.statement(), QStringLiteral("Exec zubPermisos @USUARIO='1'"));
        }
    }
}

// An unknown driver fails at the first query, and the message names that driver.
TEST(OdbcConnect, MissingDriverIsADbErrorWithoutThePassword)
{
    OdbcBackend b(QStringLiteral("DRIVER={NoSuchDriverQx};SERVER=x;UID=sa;PWD=Secreto123"));
    try {
        b.query(NamedQuery{QStringLiteral("fecha"), QStringLiteral("SELECT 1"), {}, {}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("NoSuchDriverQx"))) << e.what();
        EXPECT_FALSE(e.description().startsWith('['));
        EXPECT_FALSE(e.description().contains(QStringLiteral("Secreto123"))) << e.what();
    }
}

TEST(OdbcSqlServerString, BuiltFromQxConfigAndTheDataSource)
{
    ProgramFolderGuard home;
    home.set(QStringLiteral("UID"), QStringLiteral("zubprueba"));
    // The connection string braces this password and doubles its closing brace, giving
    // {pa;ss{x}}}.
    home.set(QStringLiteral("PWD"), QStringLiteral("pa;ss{x}"));

    // Data sources in the forms the program accepts. Spaces around the parts are trimmed and a
    // comma gives the port; otherwise the port is 1433. A named instance without a port gets no
    // PORT key, while one with a port keeps only the host. (local) becomes localhost.
    struct Case {
        const char* dataSource;
        const char* server;
    } cases[] = {
        {"srv01", "SERVER=srv01;PORT=1433;"},
        {" srv01 , 14330 ", "SERVER=srv01;PORT=14330;"},
        {"srv01\\PLANTA", "SERVER=srv01\\PLANTA;DATABASE"}, // an instance is found by name: no port
        {"srv01\\PLANTA,2000", "SERVER=srv01;PORT=2000;"},
        {"(local)", "SERVER=localhost;PORT=1433;"},
    };
    for (const Case& c : cases) {
        const QString s = cadenaOdbcSqlServer(QString::fromUtf8(c.dataSource), QStringLiteral("VelmorantixOne"));
        EXPECT_TRUE(s.contains(QString::fromUtf8(c.server))) << c.dataSource << " -> " << s.toStdString();
    }
    // The whole string, showing the order of its keys and the fixed UTF-8 client charset.
    EXPECT_EQ(cadenaOdbcSqlServer(QStringLiteral("srv01"), QStringLiteral("VelmorantixOne")),
              QStringLiteral("DRIVER={FreeTDS};SERVER=srv01;PORT=1433;DATABASE=VelmorantixOne;UID=zubprueba;"
                             "PWD={pa;ss{x}}};TDS_Version=7.4;ClientCharset=UTF-8"));

    // Settings from the file override the defaults. The ENCRYPT setting comes out under the key
    // Encryption.
    home.set(QStringLiteral("PORT"), QStringLiteral("2433"));
    home.set(QStringLiteral("ENCRYPT"), QStringLiteral("require"));
    home.set(QStringLiteral("TDS_Version"), QStringLiteral("7.3"));
    const QString s = cadenaOdbcSqlServer(QStringLiteral("srv02"), QStringLiteral("Sistema_Zub"));
    EXPECT_TRUE(s.contains(QStringLiteral(";PORT=2433;"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(";Encryption=require;"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(";TDS_Version=7.3;"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(";DATABASE=Sistema_Zub;"))) << s.toStdString();
}

// With no UID or PWD set, neither key appears at all.
TEST(OdbcSqlServerString, NoSettingsGiveTheDefaultsAndNoLogin)
{
    ProgramFolderGuard home;
    EXPECT_EQ(cadenaOdbcSqlServer(QStringLiteral("srv01"), QStringLiteral("VelmorantixOne")),
              QStringLiteral("DRIVER={FreeTDS};SERVER=srv01;PORT=1433;DATABASE=VelmorantixOne;TDS_Version=7.4;"
                             "ClientCharset=UTF-8"));
}

TEST(OdbcSqlServerString, ThePasswordReachesTheDriverButNoMessage)
{
    ProgramFolderGuard home;
    home.set(QStringLiteral("UID"), QStringLiteral("zubprueba"));
    home.set(QStringLiteral("PWD"), QStringLiteral("Clave-Muy-Secreta"));
    // The password is in the string handed to the driver.
    EXPECT_TRUE(cadenaOdbcSqlServer(QStringLiteral("127.0.0.1,1"), QStringLiteral("x"))
                    .contains(QStringLiteral(";PWD=Clave-Muy-Secreta;")));

    // crearBackendSqlServer builds its backend from the same settings, and port 1 makes the
    // connect fail. Neither the description nor the statement may show the password.
    std::shared_ptr<Backend> b = crearBackendSqlServer(QStringLiteral("127.0.0.1,1"), QStringLiteral("x"));
    b->setTimeouts(2, 2);
    try {
        b->query(NamedQuery{QStringLiteral("fecha"), QStringLiteral("SELECT GETDATE() AS FECHA"), {}, {}});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_FALSE(e.description().contains(QStringLiteral("Clave-Muy-Secreta"))) << e.what();
        EXPECT_FALSE(e.statement().contains(QStringLiteral("Clave-Muy-Secreta")));
    }
}
