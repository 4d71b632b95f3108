#include "db/DbError.h"
#include "server/Claves.h"
#include "support/ServidorDirecto.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using db::ServerCall;
using db::Value;

namespace {

// A fresh copy of the seeded template per test, reached directly (no client layer in between).
class StandIn : public ServidorDirecto {
protected:
    // Sends plain SQL with positional ? bindings straight to `srv->query`, for checks and for
    // setup that no procedure offers.
    db::Answer q(const QString& sql, const QVector<Value>& args = {}) { return srv->query(sql, args); }
    // Every row of the shell's writable tables, as text: "nothing changed" means this is equal.
    QString volcado()
    {
        QString out;
        // ORDER BY 1, 2 gives each table's dump a fixed row order, so two dumps are equal exactly
        // when the rows are; each listed table needs at least two columns for this.
        for (const char* t : {"Parametros", "Correlativos", "Usuarios", "Permisos", "Favoritos"})
            out += q(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t))).toTsv();
        return out;
    }
};

} // namespace

// User id and menu key both match without regard to case ("ADMIN"/"pm0" passes), while an empty
// key, an unknown user and an inactive user all get 0.
TEST_F(StandIn, PermisosSegunUsuarioYClave)
{
    const struct {
        const char* usuario;
        const char* clave;
        int esperado;
    } casos[] = {
        {"admin", "PM0", 1}, {"ADMIN", "pm0", 1}, {"admin", "X05", 1}, {"admin", "PO7", 1},
        {"admin", "PO8", 0}, // Admin grants everything but PO8
        {"auditor", "PO8", 1}, {"bodega", "PM1", 1}, {"bodega", "PM0", 0}, {"bodega", "PO2", 0},
        {"planif", "PO4", 1}, {"planif", "PO7", 0}, {"inactivo", "PM0", 0}, {"nadie", "PM0", 0}, {"admin", "", 0},
    };
    for (const auto& c : casos) {
        // Goes through a typed ServerCall instead of statement text; `{}` passes an empty QString
        // for Especial, and the ERROR column carries 1 for granted and 0 for refused.
        const db::Answer a = srv->call(ServerCall(QStringLiteral("zubPermisos"))
                                           .text(QStringLiteral("USUARIO"), QString::fromLatin1(c.usuario))
                                           .text(QStringLiteral("IDMENU"), QString::fromLatin1(c.clave))
                                           .text(QStringLiteral("Especial"), {}));
        EXPECT_EQ(a.value(0, QStringLiteral("ERROR")).toInt(), c.esperado) << c.usuario << " " << c.clave;
    }
}

// The right check is one statement, which SQLite makes a transaction by itself: it runs with none of ours
// around it, and answers the same inside a transaction the client opened.
TEST_F(StandIn, PermisoEsUnaSolaSentencia)
{
    std::vector<QString> vistas;
    // The witness is called with each statement the server runs, so the test can count them and
    // see that no BEGIN or COMMIT wraps the check.
    srv->fijarTestigo([&](const char* sql, const QVector<Value>&) { vistas.push_back(QString::fromUtf8(sql)); });
    const auto permiso = [&](const char* clave) {
        return exec(QStringLiteral("Exec zubPermisos @USUARIO='bodega', @IDMENU='%1', @Especial=''").arg(clave))
            .value(0, 0)
            .toInt();
    };
    EXPECT_EQ(permiso("PM1"), 1);
    ASSERT_EQ(vistas.size(), 1u);
    // The single statement must be the check itself, beginning with its SELECT of the Admin flag.
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("SELECT Admin"))) << vistas[0].toStdString();
    // SQLite refuses a BEGIN inside an open transaction, so if the check opened its own
    // transaction these calls would fail here.
    q(QStringLiteral("BEGIN TRANSACTION"));
    EXPECT_EQ(permiso("PM1"), 1);
    EXPECT_EQ(permiso("PM0"), 0);
    q(QStringLiteral("COMMIT TRANSACTION"));
    // Clears the witness before the test ends, because its lambda holds `vistas` by reference and
    // later statements would otherwise reach a destroyed vector.
    srv->fijarTestigo({});
}

// A value containing quotes and SQL text is stored as it was written, and a later update and
// delete leave the shell tables exactly as they were before.
TEST_F(StandIn, ParametroConComillasSeGuardaTalCual)
{
    const QString antes = volcado();
    const QString valor = QStringLiteral("x'; DELETE FROM Parametros; --");
    // Inside the statement text a doubled quote stands for one quote. Both values must come back
    // with a single quote, and the DELETE written inside Valor must stay text and never run.
    const db::Answer r = exec(QStringLiteral("Exec zubSetParametros @Opcion='A',@Parametro='Quorvalend',"
                                             "@Valor='x''; DELETE FROM Parametros; --',@ValorA='O''Brien',"
                                             "@Unico='S',@IdUsuario='admin'"));
    EXPECT_EQ(r.value(0, QStringLiteral("Error")).str(), QString());
    // The row is looked up with the name in lower case, although it was saved as "Quorvalend", so
    // the name is matched without regard to case.
    const db::Answer fila =
        q(QStringLiteral("SELECT Valor, ValorA FROM Parametros WHERE Parametro=?"), {QStringLiteral("quorvalend")});
    ASSERT_EQ(fila.rowCount(), 1);
    EXPECT_EQ(fila.value(0, QStringLiteral("Valor")).str(), valor);
    EXPECT_EQ(fila.value(0, QStringLiteral("ValorA")).str(), QStringLiteral("O'Brien"));

    // Update keeps one row; deleting it brings back exactly the tables as they were.
    exec(QStringLiteral("Exec zubSetParametros @Opcion='A',@Parametro='QUORVALEND',@Valor='S',@ValorA='',@Unico='S',"
                        "@IdUsuario='admin'"));
    // A second 'A' under "QUORVALEND" updates the same row and does not add one.
    EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM Parametros WHERE Parametro='Quorvalend'")).value(0, 0).toInt(), 1);
    exec(QStringLiteral("Exec zubSetParametros @Opcion='E',@Parametro='Quorvalend',@Valor='',@ValorA='',@Unico='',"
                        "@IdUsuario='admin'"));
    // An equal dump shows that the delete removed the only row and that nothing else was changed
    // on the way.
    EXPECT_EQ(volcado(), antes);
}

TEST_F(StandIn, CorrelativosSeConsumen)
{
    // Each call uses up the number it returns, so the same kind gives 1017 and then 1018.
    auto siguiente = [&](const char* tipo) {
        return exec(QStringLiteral("Exec zubGetCorrelativo @TIPO='%1'").arg(QLatin1String(tipo)))
            .value(0, QStringLiteral("Correlativo"))
            .toInt();
    };
    EXPECT_EQ(siguiente("OrdenProduccion"), 1017);
    // The kind is matched without regard to case and shares one counter.
    EXPECT_EQ(siguiente("ordenproduccion"), 1018);
    // An unknown kind is created on first use and starts at 1.
    EXPECT_EQ(siguiente("ClaseNueva"), 1);
    EXPECT_EQ(siguiente("ClaseNueva"), 2);
    EXPECT_EQ(siguiente("DocLo"), 5);
}

// Login cases and then a password change on "nuevo", whose seeded account is flagged for reset.
TEST_F(StandIn, LoginYCambioDeClave)
{
    const struct {
        const char* id;
        const char* clave;
        const char* modulo;
        const char* error;
        int reset;
    } casos[] = {
        {"admin", "admin", "QX", "", 0},
        {"ADMIN", "ADMIN", "QX", "", 0}, // id without case, password lower-cased
        {"nuevo", "nuevo", "QX", "", 1},
        {"admin", "bodega", "QX", "Usuario o contraseña incorrectos", 0},
        {"nadie", "nadie", "QX", "Usuario o contraseña incorrectos", 0},
        {"admin", "", "QX", "Usuario o contraseña incorrectos", 0},
        {"inactivo", "inactivo", "QX", "El usuario inactivo esta inactivo", 0},
        {"ventas", "ventas", "QX", "El usuario ventas no tiene acceso al modulo QX", 0},
    };
    auto login = [&](const QString& id, const QString& clave, const QString& modulo = QStringLiteral("QX")) {
        return srv->call(ServerCall(QStringLiteral("zubGetUsuarios"))
                             .opcion(QStringLiteral("03"))
                             .text(QStringLiteral("IdUsuario"), id)
                             .text(QStringLiteral("Contrasena"), clave)
                             .text(QStringLiteral("Modulo"), modulo));
    };
    for (const auto& c : casos) {
        const db::Answer a = login(QString::fromLatin1(c.id), QString::fromLatin1(c.clave), QString::fromLatin1(c.modulo));
        EXPECT_EQ(a.value(0, QStringLiteral("Error")).str(), QString::fromUtf8(c.error)) << c.id;
        EXPECT_EQ(a.value(0, QStringLiteral("ResetPassword")).toInt(), c.reset) << c.id;
        // Only a successful login has to return the user's name.
        if (!*c.error) {
            EXPECT_FALSE(a.value(0, QStringLiteral("Usuario")).str().isEmpty());
        }
    }

    // Returns the change's ERROR column; 0 means the change was refused.
    auto cambiar = [&](const QString& actual, const QString& nueva) {
        return srv->call(ServerCall(QStringLiteral("zubSetUsuarios"))
                             .text(QStringLiteral("IDUSUARIO"), QStringLiteral("nuevo"))
                             .text(QStringLiteral("CLAVE"), actual)
                             .text(QStringLiteral("NUEVA"), nueva)
                             .text(QStringLiteral("OPCION"), QStringLiteral("02")))
            .value(0, QStringLiteral("ERROR"))
            .toInt();
    };
    // A wrong current password is refused.
    EXPECT_EQ(cambiar(QStringLiteral("otra"), QStringLiteral("Secreta1")), 0);
    // A blank new password is refused with its reason, after a right current one only; a wrong current
    // one says nothing more, whatever the new one.
    const auto motivo = [&](const QString& actual, const QString& nueva) {
        const db::Answer a = srv->call(ServerCall(QStringLiteral("zubSetUsuarios"))
                                           .text(QStringLiteral("IDUSUARIO"), QStringLiteral("nuevo"))
                                           .text(QStringLiteral("CLAVE"), actual)
                                           .text(QStringLiteral("NUEVA"), nueva)
                                           .text(QStringLiteral("OPCION"), QStringLiteral("02")));
        // A blank new password is refused too (ERROR 0). The two refusals differ only by the
        // ErrDesc column, so `motivo` looks for that column first.
        EXPECT_EQ(a.value(0, QStringLiteral("ERROR")).toInt(), 0) << actual.toStdString();
        return a.hasColumn(QStringLiteral("ErrDesc")) ? a.value(0, QStringLiteral("ErrDesc")).str() : QStringLiteral("(none)");
    };
    EXPECT_EQ(motivo(QStringLiteral("nuevo"), QStringLiteral("   ")), QStringLiteral("La nueva clave no puede estar vacia"));
    EXPECT_EQ(motivo(QStringLiteral("nuevo"), QString()), QStringLiteral("La nueva clave no puede estar vacia"));
    // A wrong current password with a blank new one gets no reason at all, so the reply does not
    // show whether the new value would have been accepted.
    EXPECT_EQ(motivo(QStringLiteral("otra"), QStringLiteral("   ")), QStringLiteral("(none)"));
    // The reset flag is still set, so none of the refusals above changed the password.
    EXPECT_EQ(login(QStringLiteral("nuevo"), QStringLiteral("nuevo")).value(0, QStringLiteral("ResetPassword")).toInt(), 1);
    // "NUEVO" passes as the current password because it is lower-cased, and the change succeeds.
    EXPECT_NE(cambiar(QStringLiteral("NUEVO"), QStringLiteral("Secreta1")), 0);
    EXPECT_EQ(login(QStringLiteral("nuevo"), QStringLiteral("nuevo")).value(0, QStringLiteral("Error")).str(),
              QStringLiteral("Usuario o contraseña incorrectos"));
    // The new password was stored lower-cased too, so "secreta1" logs in and the reset flag is
    // cleared.
    const db::Answer ok = login(QStringLiteral("nuevo"), QStringLiteral("secreta1"));
    EXPECT_EQ(ok.value(0, QStringLiteral("Error")).str(), QString());
    EXPECT_EQ(ok.value(0, QStringLiteral("ResetPassword")).toInt(), 0);
    // Only the hash is stored.
    EXPECT_FALSE(q(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario='nuevo'")).value(0, 0).str().contains(
        QStringLiteral("ecreta")));
}

// An unknown procedure, or a known one with an unknown option, is rejected with the whole
// statement echoed back. A missing parameter is rejected with its name.
TEST_F(StandIn, SentenciasQueFallan)
{
    const struct {
        const char* texto;
        const char* descripcion;
    } casos[] = {
        {"Exec zubNoExiste @Opcion='99', @X='a''b'", "Procedimiento no soportado: Exec zubNoExiste @Opcion='99', @X='a''b'"},
        {"Exec zubGetMenu @Opcion='Z', @IdModulo='QX'", "Procedimiento no soportado: Exec zubGetMenu @Opcion='Z', @IdModulo='QX'"},
        {"Exec zubPermisos @USUARIO='admin', @Especial=''", "Falta el parametro @IDMENU"},
        {"Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin', @Modulo='QX'", "Falta el parametro @Contrasena"},
    };
    for (const auto& c : casos) {
        // `exec` must throw here; reaching ADD_FAILURE means the statement was accepted.
        try {
            exec(QString::fromLatin1(c.texto));
            ADD_FAILURE() << "sin error: " << c.texto;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(c.descripcion));
        }
    }
    // The statement in the error details masks the password.
    try {
        exec(QStringLiteral("Exec zubGetUsuarios @Opcion='99', @IdUsuario='admin', @Contrasena='admin', @Modulo='QX'"));
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        // The echoed statement replaces the password's value with *** but keeps the rest of the
        // statement.
        EXPECT_FALSE(e.description().contains(QStringLiteral("'admin', @Modulo")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("@Contrasena='***'")));
    }
}

// A failure part-way through a call, a failing multi-statement text and a refusal returned as a
// row all leave the dumped tables unchanged.
TEST_F(StandIn, UnaLlamadaFallidaNoDejaCambios)
{
    // A clash half-way through a call: the new kind was inserted before its update fails.
    q(QStringLiteral("CREATE TRIGGER FallaCorrelativo BEFORE UPDATE ON Correlativos WHEN NEW.Tipo='Falla'"
                     " BEGIN SELECT RAISE(ABORT, 'correlativo bloqueado'); END"));
    const QString antes = volcado();
    EXPECT_THROW(exec(QStringLiteral("Exec zubGetCorrelativo @TIPO='Falla'")), db::DbError);
    // An equal dump shows that the insert made before the abort was undone as well.
    EXPECT_EQ(volcado(), antes);

    // Likewise a plain statement text of several statements.
    EXPECT_THROW(q(QStringLiteral("UPDATE Parametros SET Valor='99' WHERE Parametro='IVA'; INSERT INTO NoExiste VALUES (1)")),
                 db::DbError);
    EXPECT_EQ(volcado(), antes);

    // A refusal answered as a row changes nothing either.
    const db::Answer r = exec(QStringLiteral("Exec zubSetMenu @Opcion='A', @IdUsuario='nadie', @IdTabla=7"));
    EXPECT_FALSE(r.value(0, QStringLiteral("Error")).str().isEmpty());
    EXPECT_EQ(volcado(), antes);
}

TEST_F(StandIn, SentenciasPlanasDelCliente)
{
    // GETDATE() reads the test clock and not the system time.
    EXPECT_EQ(q(QStringLiteral("SELECT GETDATE() AS FECHA")).value(0, QStringLiteral("FECHA")).toDateTime(),
              relojPrueba());
    const QString tipo = QStringLiteral("SELECT ISNULL(TIPO,0) AS TIPOORDEN FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?");
    // ISNULL works as in the client's dialect: order 1013 reads 0.
    const std::pair<int, int> tipos[] = {{1001, 1}, {1003, 3}, {1013, 0}, {1014, 2}, {1016, 3}};
    for (auto [orden, t] : tipos)
        EXPECT_EQ(q(tipo, {orden}).value(0, QStringLiteral("TIPOORDEN")).toInt(), t) << orden;
    const QString param = QStringLiteral("Select Valor From Parametros Where Parametro=?");
    EXPECT_EQ(q(param, {QStringLiteral("TipoCambio")}).value(0, 0).str(), QStringLiteral("7.75"));
    // A stored NULL gives a row holding a null value, while a parameter that does not exist gives
    // no row; isNull and isEmpty tell the two apart.
    EXPECT_TRUE(q(param, {QStringLiteral("ValorNulo")}).value(0, 0).isNull());
    EXPECT_TRUE(q(param, {QStringLiteral("Quorvalend")}).isEmpty());

    const db::Answer sys = q(QStringLiteral("SELECT * FROM SYSDATA"));
    ASSERT_EQ(sys.rowCount(), 1);
    EXPECT_EQ(sys.value(0, QStringLiteral("NOMCORP")).str(), QStringLiteral("PLANTA DEMOSTRACION, S.A."));
    EXPECT_TRUE(sys.value(0, QStringLiteral("LOGO")).isNull());
    EXPECT_EQ(sys.value(0, QStringLiteral("LOGO_INDEX")).kind(), db::Kind::Integer);
    EXPECT_EQ(sys.value(0, QStringLiteral("QXVER")).str(), QStringLiteral("1.0.0.475"));
    EXPECT_EQ(sys.value(0, QStringLiteral("IdAgencia")).str(), sys.value(0, QStringLiteral("IdCentral")).str());

    // The last-login stamp takes the stand-in's clock and reads back as a date.
    srv->fijarReloj(QDateTime(QDate(2025, 3, 6), QTime(7, 15)));
    // The mixed-case GetDate and the "ADMIN" id both work, and the row is read back under "admin".
    q(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=?"), {QStringLiteral("ADMIN")});
    const Value last = q(QStringLiteral("SELECT LastLogin FROM Usuarios WHERE IdUsuario='admin'")).value(0, 0);
    // The stamp comes back as a DateTime and not as text, with the fixed clock's value.
    EXPECT_EQ(last.kind(), db::Kind::DateTime);
    EXPECT_EQ(last.toDateTime(), QDateTime(QDate(2025, 3, 6), QTime(7, 15)));
    // Goes back to the system clock; a five-second margin allows for the time between the two
    // readings.
    srv->relojDelSistema();
    EXPECT_LE(qAbs(srv->ahora().secsTo(QDateTime::currentDateTime())), 5);

    // The Sistema_Zub prefix reaches the second database, which holds ETQ.
    EXPECT_EQ(q(QStringLiteral("SELECT LARGOS, ANCHOS FROM Sistema_Zub.ETQ")).rowCount(), 1);
}

// The clock is read only by calls that ask for it, yet each of them sees what another handle fixed last,
// whether a procedure or a statement's GETDATE() asks, and a call that asks twice reads one time.
TEST_F(StandIn, RelojFijadoPorOtraConexion)
{
    // A second server on the same file sets the clock, so this connection cannot rely on a time it
    // read earlier.
    standin::Servidor otro(dbPath());
    const QString orden = QStringLiteral("Exec zubRepProduccionOrdenI @Opcion='01', @IdOrdenProduccion=1001");
    const QString dos = QStringLiteral("SELECT GETDATE() AS A, GETDATE() AS B");
    for (const QDateTime& t : {QDateTime(QDate(2025, 4, 1), QTime(9, 30)), QDateTime(QDate(2026, 1, 2), QTime(17, 5))}) {
        // This connection runs a call first, so a time kept from before the change would show up
        // as a mismatch.
        exec(QStringLiteral("Exec zubPermisos @USUARIO='bodega', @IDMENU='PM1', @Especial=''"));
        otro.fijarReloj(t);
        EXPECT_EQ(exec(orden).value(0, QStringLiteral("REPORTDATE")).toDateTime(), t);
        otro.fijarReloj(t.addDays(1));
        // Both GETDATE() calls in one statement must return the same instant.
        const db::Answer a = q(dos);
        EXPECT_EQ(a.value(0, 0).toDateTime(), t.addDays(1));
        EXPECT_EQ(a.value(0, 1).toDateTime(), t.addDays(1));
    }
}

TEST_F(StandIn, MenuYFavoritos)
{
    // Returns "IdMenu#IdTabla" for each option of a group that the user may see.
    auto opciones = [&](const QString& grupo, const QString& usuario) {
        QStringList codigos;
        const db::Answer a = exec(QStringLiteral("Exec zubGetMenu @Opcion = 'B', @IdPadre = '%1', @IdUsuario='%2', "
                                                 "@IdModulo = 'QX'").arg(grupo, usuario));
        for (int i = 0; i < a.rowCount(); ++i)
            codigos << a.value(i, QStringLiteral("IdMenu")).str() + QLatin1Char('#') + a.value(i, QStringLiteral("IdTabla")).str();
        return codigos;
    };
    const db::Answer grupos = exec(QStringLiteral("Exec zubGetMenu @Opcion = 'A', @IdModulo = 'QX'"));
    // The seed has five groups, and the fifth, IA, has no options even for admin.
    ASSERT_EQ(grupos.rowCount(), 5);
    EXPECT_EQ(grupos.value(4, QStringLiteral("IdMenu")).str(), QStringLiteral("IA"));
    EXPECT_TRUE(opciones(QStringLiteral("IA"), QStringLiteral("admin")).isEmpty());
    // Removes the ids so only the option codes bodega may see are compared.
    EXPECT_EQ(opciones(QStringLiteral("MO"), QStringLiteral("bodega")).join(' ').remove(QRegularExpression("#\\d+")),
              QStringLiteral("PM1 PM4 PM5 PM9"));
    EXPECT_TRUE(opciones(QStringLiteral("MO"), QStringLiteral("inactivo")).isEmpty());

    // Every option code appears once over the groups, and admin sees them all.
    QStringList todas;
    for (const char* g : {"CA", "MO", "CO", "AD"})
        todas += opciones(QString::fromLatin1(g), QStringLiteral("admin"));
    // The four groups hold 22 options in all, which matches the unfiltered search at 640.
    EXPECT_EQ(todas.size(), 22);

    const QStringList fav = opciones(QStringLiteral("FV"), QStringLiteral("admin"));
    ASSERT_EQ(fav.size(), 1);
    EXPECT_TRUE(fav[0].startsWith(QStringLiteral("PM0#100001")));

    const QString pm6 = todas.filter(QRegularExpression("^PM6#")).value(0).section('#', 1);
    // Of these four adds only the first one creates a favourite: the repeated PM6, id 0 and 100001
    // leave the list at two entries, with the new one last.
    for (const QString& id : {pm6, pm6, QStringLiteral("0"), QStringLiteral("100001")})
        exec(QStringLiteral("Exec zubSetMenu @Opcion='A', @IdUsuario='admin', @IdTabla=%1").arg(id));
    const QStringList fav2 = opciones(QStringLiteral("FV"), QStringLiteral("admin"));
    ASSERT_EQ(fav2.size(), 2);
    EXPECT_TRUE(fav2[1].startsWith(QStringLiteral("PM6#")));
    exec(QStringLiteral("Exec zubSetMenu @Opcion='B', @IdTabla=100001"));
    exec(QStringLiteral("Exec zubSetMenu @Opcion='B', @IdTabla=%1").arg(pm6)); // a menu id, no favourite: ignored
    // After both deletes only PM6 is left as a favourite.
    EXPECT_EQ(opciones(QStringLiteral("FV"), QStringLiteral("admin")).join(' ').section('#', 0, 0), QStringLiteral("PM6"));

    // The search pattern keeps its % wildcard and matches without regard to case, so it finds two
    // options.
    const db::Answer busca = exec(QStringLiteral("Exec zubGetMenu @Opcion = 'C', @Consulta = 'ENTREGA%material', @IdModulo = 'QX'"));
    ASSERT_EQ(busca.rowCount(), 2);
    EXPECT_EQ(exec(QStringLiteral("Exec zubGetMenu @Opcion = 'C', @Consulta = '', @IdModulo = 'QX'")).rowCount(), 22);
    EXPECT_EQ(exec(QStringLiteral("Exec zubGetMenu @Opcion = 'C', @Consulta = 'pm1_', @IdModulo = 'QX'")).rowCount(), 0);
}

TEST_F(StandIn, VersionYMasterPlan)
{
    const db::Answer v = exec(QStringLiteral("Exec zubGetVersion @IdModulo='QX', @Version='1.0.0.475'"));
    EXPECT_EQ(v.value(0, QStringLiteral("Error")).str(), QString());
    // A permitted version gets no error and a Timer of 60000.
    EXPECT_EQ(v.value(0, QStringLiteral("Timer")).toInt(), 60000);
    EXPECT_EQ(exec(QStringLiteral("Exec zubGetVersion @IdModulo='QX', @Version='1.0.0.470'")).value(0, 0).str(),
              QStringLiteral("La version 1.0.0.470 del modulo QX ya no esta permitida"));
    // Once a message is set for the module it replaces the normal answer, even for the permitted
    // version.
    q(QStringLiteral("UPDATE VersionesModulo SET Mensaje='Sistema en mantenimiento' WHERE IdModulo='QX'"));
    EXPECT_EQ(exec(QStringLiteral("Exec zubGetVersion @IdModulo='QX', @Version='1.0.0.475'")).value(0, 0).str(),
              QStringLiteral("Sistema en mantenimiento"));

    // Plans 1 and 3 may generate orders, plan 2 already has orders and plan 99 does not exist.
    const std::pair<int, const char*> planes[] = {
        {1, ""}, {2, "El Master Plan 2 ya tiene ordenes generadas"}, {3, ""}, {99, "El Master Plan 99 no existe"}};
    for (auto [plan, error] : planes)
        EXPECT_EQ(exec(QStringLiteral("Exec zubGetProduccionMasterPlan @Opcion='06', @IdMasterPlan=%1,@Origen=1").arg(plan))
                      .value(0, QStringLiteral("Error"))
                      .str(),
                  QString::fromLatin1(error))
            << plan;
}

// Runs the built qx-db tool as its own process against a fresh file, through init, calls, the
// clock, errors and check.
TEST(QxDb, InitYUnaLlamada)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Planta.db"));
    // Returns the exit code and fills the stdout and stderr text; the 60-second wait allows for
    // the time init takes.
    auto correr = [&](const QStringList& args, QString* salida, QString* errores) {
        QProcess p;
        p.start(QStringLiteral(QX_BIN_DIR "/qx-db"), QStringList{db} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        *salida = QString::fromUtf8(p.readAllStandardOutput());
        *errores = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString out, err;
    // init creates the plant file and, next to it, the Sistema_Zub file.
    ASSERT_EQ(correr({QStringLiteral("init")}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Sistema_Zub.db"))));
    // They hold password hashes and PINs: their owner's only, also the files SQLite adds while in use.
    const QFileDevice::Permissions propio = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser;
    for (const char* f : {"Planta.db", "Sistema_Zub.db"})
        EXPECT_EQ(QFile::permissions(dir.filePath(QString::fromLatin1(f))), propio) << f;
    {
        // Opening the file and running a query creates the -wal and -shm files, which must also be
        // owner-only; the scope closes the handle afterwards.
        standin::Servidor abierto(db);
        abierto.query(QStringLiteral("SELECT 1"));
        for (const char* f : {"Planta.db-wal", "Planta.db-shm"})
            EXPECT_EQ(QFile::permissions(dir.filePath(QString::fromLatin1(f))), propio) << f;
    }
    ASSERT_EQ(correr({QStringLiteral("Exec zubPermisos @USUARIO='admin', @IDMENU='PM0', @Especial=''")}, &out, &err), 0);
    // A result is printed as a header line and then one line per row.
    EXPECT_EQ(out, QStringLiteral("ERROR\n1\n"));
    // A lower-case `exec` and lower-case parameter names are accepted.
    ASSERT_EQ(correr({QStringLiteral("exec zubPermisos @usuario='bodega',@idmenu='PM0',@especial=''")}, &out, &err), 0);
    EXPECT_EQ(out, QStringLiteral("ERROR\n0\n"));
    // The clock set by one process is seen by the next one, so it is kept in the file.
    ASSERT_EQ(correr({QStringLiteral("clock"), QStringLiteral("2025-03-05 10:30")}, &out, &err), 0);
    ASSERT_EQ(correr({QStringLiteral("SELECT GETDATE() AS FECHA, ISNULL(NULL, 'x') AS V")}, &out, &err), 0);
    // Columns are separated by tabs, and dates are printed with seconds.
    EXPECT_EQ(out, QStringLiteral("FECHA\tV\n2025-03-05 10:30:00\tx\n"));
    EXPECT_EQ(correr({QStringLiteral("Exec zubNada")}, &out, &err), 1);
    EXPECT_EQ(err.trimmed(), QStringLiteral("Procedimiento no soportado: Exec zubNada"));
    // Without arguments the tool prints its usage and fails.
    EXPECT_NE(correr({}, &out, &err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("uso:")));
    // What cannot be read is echoed without its password; a plain statement's error quotes none either.
    EXPECT_EQ(correr({QStringLiteral("Exec zubSetUsuarios @IDUSUARIO='admin', @CLAVE='Secreto1' @NUEVA='x'")}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Sentencia no valida"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Secreto1"))) << err.toStdString();
    // A bracketed name, a no-break space after the name, and an earlier value left unclosed must
    // each still hide the password in the error.
    for (const char* t : {"Exec zubSetUsuarios @IDUSUARIO='admin', @[Contrasena]='Secreto1' @NUEVA='x'",
                          "Exec zubSetUsuarios @IDUSUARIO='admin', @Contrasena\u00a0='Secreto1' @NUEVA='x'",
                          // An earlier value left open: the password stands outside any quote the reader sees.
                          "Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin, @Contrasena='Secreto1', @Modulo='QX'",
                          "Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin, @Contrasena=Secreto1 x"}) {
        EXPECT_EQ(correr({QString::fromUtf8(t)}, &out, &err), 1) << t;
        EXPECT_TRUE(err.contains(QStringLiteral("Sentencia no valida"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Secreto1"))) << err.toStdString();
    }
    // Read to its end, with a secret's name inside another value.
    EXPECT_EQ(correr({QStringLiteral("Exec zubGetUsuarios @Opcion='99', @IdUsuario='admin, @Contrasena=''Secreto1'''")}, &out, &err), 1);
    EXPECT_FALSE(err.contains(QStringLiteral("Secreto1"))) << err.toStdString();
    // An unclosed quote in a plain SELECT fails with some error text, but that text must not quote
    // the statement.
    EXPECT_EQ(correr({QStringLiteral("SELECT 1 FROM Usuarios WHERE Clave='Secreto1")}, &out, &err), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(err.contains(QStringLiteral("Secreto1"))) << err.toStdString();

    // A database made by an older build is told apart, so ./run can make a new one.
    EXPECT_EQ(correr({QStringLiteral("check")}, &out, &err), 0) << err.toStdString();
    ASSERT_EQ(correr({QStringLiteral("DROP TABLE Parametros")}, &out, &err), 0);
    EXPECT_EQ(correr({QStringLiteral("check")}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Parametros"))) << err.toStdString();
}

// What ./run puts in the program folder, and what it finds there from an older build, is the owner's only.
TEST(QxDb, ProgramFolderFilesAreTheOwnersOnly)
{
    QTemporaryDir dir;
    // Owner read and write only, the mode every file in the folder must end with.
    const auto propio = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    {
        QFile viejo(dir.filePath(QStringLiteral("QxConfig.Ini")));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("[SQLSERVER]\r\nPWD=clave-de-esta-planta\r\n");
    }
    // The config file starts out readable by group and others, so the script has to narrow the
    // permissions of a file it finds there.
    QFile::setPermissions(dir.filePath(QStringLiteral("QxConfig.Ini")), propio | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script finds the built tool through QX_DB.
    env.insert(QStringLiteral("QX_DB"), QStringLiteral(QX_BIN_DIR "/qx-db"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {QStringLiteral(QX_SOURCE_DIR "/scripts/carpeta_programa.sh"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Every file the script leaves in the folder, whether created or found there, must be
    // owner-only.
    for (const char* f : {"QxConfig.Ini", "mAvo.ini", "PlantaDemo.db", "Sistema_Zub.db"})
        EXPECT_EQ(QFile::permissions(dir.filePath(QString::fromLatin1(f))), propio) << f;
    QFile conservado(dir.filePath(QStringLiteral("QxConfig.Ini")));
    ASSERT_TRUE(conservado.open(QIODevice::ReadOnly));
    // The existing config must keep its contents and not be replaced.
    EXPECT_TRUE(conservado.readAll().contains("PWD=clave-de-esta-planta")) << "a file found there is kept";
}

// The seed stores precomputed hashes: each must be the interactive Argon2id hash of the user id.
TEST_F(StandIn, ClavesSembradas)
{
    const db::Answer a = q(QStringLiteral("SELECT IdUsuario, Clave FROM Usuarios ORDER BY IdUsuario"));
    // The seed has eight users, and each hash must verify with the user id as the password.
    ASSERT_EQ(a.rowCount(), 8);
    for (int r = 0; r < a.rowCount(); ++r) {
        const QString id = a.value(r, 0).str(), clave = a.value(r, 1).str();
        // Checks the algorithm and parameter prefix of the encoded hash.
        EXPECT_TRUE(clave.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << id.toStdString();
        EXPECT_TRUE(standin::verificarClave(clave, id)) << id.toStdString();
    }
}

// What SQLite stores comes back in the client's kinds: dates only from date columns and only when
// they read as dates, texts in any script, numbers as stored.
TEST_F(StandIn, RespuestasDeSqlite)
{
    // Declared column types: only the DATETIME column F may give dates.
    q(QStringLiteral("CREATE TABLE Prueba (N INTEGER, F DATETIME, T TEXT)"));
    // A full date and time, a date only, an impossible day, free text and a T separator, with
    // texts in several scripts.
    const char* filas[][2] = {{"2025-03-05 10:30:00", "ñandú €"}, {"2025-03-05", "x"}, {"2025-02-30 10:00:00", ""},
                              {"5 de marzo", "日本"}, {"2025-03-05T10:30:00", "a\tb"}};
    for (const auto& f : filas)
        q(QStringLiteral("INSERT INTO Prueba VALUES (?, ?, ?)"), {Value(7), Value(f[0]), Value(f[1])});
    q(QStringLiteral("INSERT INTO Prueba VALUES (2.5, NULL, X'00ff')"));
    const db::Answer a = q(QStringLiteral("SELECT * FROM Prueba"));
    ASSERT_EQ(a.rowCount(), 6);
    EXPECT_EQ(a.value(0, 1).toDateTime(), QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    EXPECT_EQ(a.value(1, 1).kind(), db::Kind::DateTime);
    // A date-only value is typed DateTime but keeps its stored text.
    EXPECT_EQ(a.value(1, 1).toText(), QStringLiteral("2025-03-05"));
    // 30 February does not parse as a date, so the value stays Text.
    EXPECT_EQ(a.value(2, 1).kind(), db::Kind::Text); // no such day
    EXPECT_EQ(a.value(3, 1).str(), QStringLiteral("5 de marzo"));
    for (int r = 0; r < 5; ++r) {
        // The five bound rows hold 7 in N, which must come back as Integer, and their texts must
        // come back unchanged.
        EXPECT_EQ(a.value(r, 0).kind(), db::Kind::Integer);
        EXPECT_EQ(a.value(r, 2).str(), QString::fromUtf8(filas[r][1]));
    }
    // 2.5 in the INTEGER column comes back as Decimal; the blob keeps its zero byte, so the
    // expected QByteArray is built with an explicit length.
    EXPECT_EQ(a.value(5, 0).kind(), db::Kind::Decimal);
    EXPECT_TRUE(a.value(5, 1).isNull());
    EXPECT_EQ(a.value(5, 2).toBytes(), QByteArray("\0\xff", 2));
}
