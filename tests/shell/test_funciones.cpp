/*
 * Exercises the shell's shared helpers against the test database: right checks, parameter reads
 * and writes, order type, master plan and correlative lookups, the server date, and how the shared
 * connection gCn opens, closes and reports failures. Each test judges the outcome from what the
 * fixture records. Boxes shown are kept in prompts.mostrados, and statements sent are returned by
 * enviados(). When a test clears the recorded boxes with prompts.limpiar(), only the boxes that
 * follow are counted.
 */
#include "QxTest.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "platform/core/IniFile.h"
#include <QDir>
#include "platform/Guard.h"
#include "shell/Funciones.h"

// Adds nothing to QxTest; it only gives these tests their group name.
class Funciones : public QxTest {};

TEST_F(Funciones, RightGrantedRefusedAndRefusedSilently)
{
    // With false as the third argument, a refusal shows a box, while a grant shows nothing.
    EXPECT_TRUE(TienePermiso(QStringLiteral("PO2"), QStringLiteral("admin"), false, {}));
    EXPECT_TRUE(prompts.mostrados.isEmpty());

    EXPECT_FALSE(TienePermiso(QStringLiteral("PO2"), QStringLiteral("bodega"), false, {}));
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto,
              QStringLiteral("NO POSEE ACCESO A ESTA OPCION [PO2], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(prompts.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);

    prompts.limpiar();
    // With true as the third argument, the refusal is silent, but the check statement is still
    // sent, as its exact text in enviados() shows.
    EXPECT_FALSE(TienePermiso(QStringLiteral("PO2"), QStringLiteral("bodega"), true, {}));
    EXPECT_FALSE(TienePermiso(QStringLiteral("PO8"), QStringLiteral("admin"), true, {})); // admins do not hold PO8
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_TRUE(enviados().contains(QStringLiteral("Exec zubPermisos @USUARIO='bodega', @IDMENU='PO2', @Especial=''")));
}

TEST_F(Funciones, ParametersMissingNullAndQuotedValuesRoundTrip)
{
    // A missing parameter and one stored as NULL both read as an empty QString, so a caller cannot
    // tell the two apart by value.
    EXPECT_EQ(LeerParametro(QStringLiteral("NoExiste")), QString());
    EXPECT_EQ(LeerParametro(QStringLiteral("ValorNulo")), QString());
    EXPECT_EQ(LeerParametro(QStringLiteral("Moneda")), QStringLiteral("Q."));

    // A value carrying a quote, a statement separator and a comment marker must come back
    // unchanged, and Moneda must still read "Q.", so the name and value travel as data.
    const QString raro = QStringLiteral("x'; DELETE FROM Parametros; --");
    ASSERT_TRUE(GrabarParametro(QStringLiteral("A"), QStringLiteral("O'Brien"), raro, QString(), QStringLiteral("S")));
    EXPECT_EQ(LeerParametro(QStringLiteral("O'Brien")), raro);
    EXPECT_EQ(LeerParametro(QStringLiteral("Moneda")), QStringLiteral("Q."));
    EXPECT_TRUE(prompts.mostrados.isEmpty());
}

TEST_F(Funciones, OrderTypeMasterPlanCorrelativeAndServerDate)
{
    EXPECT_EQ(GetTipoOrden(1013), 0); // legacy order without type
    EXPECT_EQ(GetTipoOrden(1001), 1);
    EXPECT_EQ(GetTipoOrden(1003), 3);

    EXPECT_TRUE(ValidaMasterPlan(3, 1));
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    // The refusal names the plan, 2 here, under the title "Error"; plan 3 passes without a box.
    EXPECT_FALSE(ValidaMasterPlan(2, 1));
    EXPECT_EQ(prompts.ultimo(), QStringLiteral("El Master Plan 2 ya tiene ordenes generadas"));
    EXPECT_EQ(prompts.mostrados.last().titulo, QStringLiteral("Error"));

    // Each call returns the next number for its type: if the first call returns n, the second
    // returns n+1, and a type with no row yet starts at 1.
    const int n = GetCorrelativo(QStringLiteral("PrdEx"));
    EXPECT_EQ(GetCorrelativo(QStringLiteral("PrdEx")), n + 1);
    EXPECT_EQ(GetCorrelativo(QStringLiteral("TipoNuevo")), 1);

    // The server date comes from the test clock, so it can be compared exactly.
    EXPECT_EQ(FechaServidor(), relojPrueba());
}

TEST_F(Funciones, ConnectionModesAndAnswersSurviveNestedStatements)
{
    // A lower-case "s" gives a client cursor and "S" gives a server cursor; the second argument
    // sets both timeouts, and they reach the backend as 10.
    AbrirConexion(QStringLiteral("s"), 0);
    ASSERT_TRUE(gCn && gCn->abierta());
    EXPECT_EQ(gCn->cursor(), db::Cursor::Cliente);
    CerrarConexion();
    AbrirConexion(QStringLiteral("S"), 10);
    EXPECT_EQ(gCn->cursor(), db::Cursor::Servidor);
    EXPECT_EQ(gCn->commandTimeout(), 10);
    EXPECT_EQ(gCn->connectionTimeout(), 10);
    EXPECT_EQ(grabadora().connectTimeout, 10);

    // A caller walks an answer while a right check runs its own statement cycle.
    db::Answer r = gCn->ejecutar(db::NamedQuery{QStringLiteral("t"), QStringLiteral("SELECT Parametro, Valor FROM Parametros ORDER BY Parametro"), {}, {}});
    ASSERT_GT(r.rowCount(), 2);
    int filas = 0;
    while (!r.eof()) {
        EXPECT_TRUE(TienePermiso(QStringLiteral("PM0"), QStringLiteral("admin"), true, {}));
        EXPECT_FALSE(r[QStringLiteral("Parametro")].str().isEmpty());
        r.moveNext();
        ++filas;
    }
    EXPECT_EQ(filas, r.rowCount());
    CerrarConexion(); // the check already dropped the shared connection: nothing to do, no failure
    // A second close with no connection does nothing and leaves gCn empty.
    CerrarConexion();
    EXPECT_FALSE(gCn);
}

TEST_F(Funciones, UnreachableHostIsReportedAndTheStatementFailsInsideTheGuard)
{
    // The guard accion returns false when the statement inside fails after the opening has already
    // reported the host by name.
    gConexion = db::cadenaConexion(QStringLiteral("servidor-inexistente"));
    const bool ok = accion([] { TienePermiso(QStringLiteral("PM0"), QStringLiteral("admin"), false, {}); });
    EXPECT_FALSE(ok);
    // The opening tells why; the statement then fails and stops the action without a second box.
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_TRUE(prompts.mostrados[0].texto.contains(QStringLiteral("servidor-inexistente")));
    EXPECT_EQ(prompts.mostrados[0].titulo, QStringLiteral("Error"));
}

TEST_F(Funciones, RefusedWriteIsShownNotTakenForSuccess)
{
    // An answer with no error passes, and so does one whose Error column is null; only a non-empty
    // error text fails, and it is shown as the last box.
    EXPECT_TRUE(SinError(db::respuestaError()));
    EXPECT_TRUE(SinError(db::Answer({QStringLiteral("Error")}, {{db::Value()}})));
    EXPECT_FALSE(SinError(db::respuestaError(QStringLiteral("No se puede"))));
    EXPECT_EQ(prompts.ultimo(), QStringLiteral("No se puede"));
}

TEST_F(Funciones, AnUnreachableSqlServerIsReportedWhenTheConnectionOpens)
{
    db::setFabricaBackend({}); // the real backends: FreeTDS for a host
    // The driver and password are read from QxConfig.Ini in the home folder, and the connection
    // string points where no server answers.
    const QString config = QDir(home()).filePath("QxConfig.Ini");
    ini::escribir(config, "SQLSERVER", "DRIVER", "FreeTDS");
    ini::escribir(config, "SQLSERVER", "PWD", "clave-de-prueba");
    gConexion = db::cadenaConexion("127.0.0.1,1");
    AbrirConexion(QStringLiteral("S"), 5);
    ASSERT_EQ(prompts.mostrados.size(), 1) << "the opening itself reports it";
    EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
    EXPECT_FALSE(prompts.ultimo().isEmpty());
    // The reported text must never contain the configured password.
    EXPECT_FALSE(prompts.ultimo().contains("clave-de-prueba"));
    ASSERT_TRUE(gCn);
    // gCn exists but is closed, and any statement through it throws DbError instead of returning
    // an empty answer.
    EXPECT_FALSE(gCn->abierta());
    EXPECT_THROW(gCn->ejecutar(db::NamedQuery{"t", "SELECT 1", {}, {}}), db::DbError);
    CerrarConexion();
}
