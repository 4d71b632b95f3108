#include "server/Bd.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::Value;

namespace {

class Bd : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<standin::Bd> bd;
    void SetUp() override
    {
        bd = std::make_unique<standin::Bd>(dir.filePath(QStringLiteral("Bd.db")), true);
        bd->script(QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Texto TEXT, Fecha DATETIME);"));
    }
};

} // namespace

// A kept statement used again and again with texts of other lengths and alphabets, dates and nulls reads
// back exactly what each use bound, never a piece of an earlier one.
TEST_F(Bd, UnaSentenciaGuardadaLeeLosValoresDeCadaUso)
{
    const QString largo(5000, QLatin1Char('x'));
    const QDateTime fecha(QDate(2025, 3, 5), QTime(10, 30));
    const QVector<QVector<Value>> usos = {
        {Value(QStringLiteral("CODIGO-LARGO-001")), Value(fecha)},
        {Value(QStringLiteral("ñandú €")), Value()},
        {Value(QString()), Value(fecha.addDays(1))},
        {Value(largo), Value(QStringLiteral("2025-01-02 03:04:05"))},
        {Value(QStringLiteral("日本")), Value(QStringLiteral("a"))},
    };
    const QString eco = QStringLiteral("SELECT ? AS A, ? AS B");
    for (const auto& u : usos) {
        const db::Answer a = bd->consultar(eco, u);
        ASSERT_EQ(a.rowCount(), 1);
        EXPECT_EQ(a.value(0, 0).str(), u[0].str());
        EXPECT_EQ(a.value(0, 1).str(), u[1].isNull() ? QString() : u[1].kind() == db::Kind::DateTime
                                                                      ? standin::fechaIso(u[1].toDateTime())
                                                                      : u[1].str());
    }
    for (int i = 0; i < usos.size(); ++i)
        bd->ejecutar(QStringLiteral("INSERT INTO T (Id, Texto) VALUES (?, ?)"), {Value(i), usos[i][0]});
    for (int i = 0; i < usos.size(); ++i)
        EXPECT_EQ(bd->escalar(QStringLiteral("SELECT Texto FROM T WHERE Id=?"), {Value(i)}).str(), usos[i][0].str()) << i;
}

// The columns of a kept statement follow the table when its design changes.
TEST_F(Bd, LasColumnasSiguenAlCambioDeLaTabla)
{
    const QString todo = QStringLiteral("SELECT * FROM T");
    bd->ejecutar(QStringLiteral("INSERT INTO T VALUES (1, 'a', '2025-03-05 10:30:00')"));
    EXPECT_EQ(bd->consultar(todo).columns(), (QStringList{"Id", "Texto", "Fecha"}));
    bd->script(QStringLiteral("ALTER TABLE T ADD COLUMN Nota TEXT DEFAULT 'n'"));
    const db::Answer a = bd->consultar(todo);
    EXPECT_EQ(a.columns(), (QStringList{"Id", "Texto", "Fecha", "Nota"}));
    EXPECT_EQ(a.value(0, QStringLiteral("Nota")).str(), QStringLiteral("n"));
    EXPECT_EQ(a.value(0, QStringLiteral("Fecha")).kind(), db::Kind::DateTime);
}

// A statement text over borrowed characters that are later rewritten is a new statement, not the one
// first kept for that address.
TEST_F(Bd, UnTextoPrestadoQueCambiaNoReusaLaSentenciaAnterior)
{
    char16_t texto[] = u"SELECT 1 AS N";
    EXPECT_EQ(bd->escalar(QString::fromRawData(reinterpret_cast<const QChar*>(texto), 13)).toInt(), 1);
    texto[7] = u'2';
    EXPECT_EQ(bd->escalar(QString::fromRawData(reinterpret_cast<const QChar*>(texto), 13)).toInt(), 2);
}
