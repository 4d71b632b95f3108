#include "db/DbError.h"
#include "server/Registro.h"
#include "server/StandIn.h"
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Esperado {
    const char* nombre;
    db::Value valor;
};

struct Caso {
    const char* texto;
    const char* procedimiento;
    std::vector<Esperado> params;
};

} // namespace

TEST(ParsearExec, TextosDelCliente)
{
    const Caso casos[] = {
        {"Exec zubGetFormulas @Opcion='01', @IdFormula=12", "zubGetFormulas", {{"Opcion", "01"}, {"IdFormula", 12}}},
        // No blank after the commas, as several statements are written.
        {"Exec zubSetParametros @Opcion='A',@Parametro='PRDSaldos',@Valor='S',@ValorA='',@Unico='S',@IdUsuario='admin'",
         "zubSetParametros",
         {{"Opcion", "A"}, {"Parametro", "PRDSaldos"}, {"Valor", "S"}, {"ValorA", ""}, {"Unico", "S"}, {"IdUsuario", "admin"}}},
        {"Exec zubGetMenu @Opcion = 'B', @IdPadre = 'MO', @IdUsuario='admin', @IdModulo = 'QX'", "zubGetMenu",
         {{"Opcion", "B"}, {"IdPadre", "MO"}, {"IdUsuario", "admin"}, {"IdModulo", "QX"}}},
        {"  exec   zubX   @a='O''Brien' ,@B='''',@c=''", "zubX", {{"a", "O'Brien"}, {"B", "'"}, {"c", ""}}},
        {"EXECUTE zubX @Texto='x''; DELETE FROM Parametros; --'", "zubX", {{"Texto", "x'; DELETE FROM Parametros; --"}}},
        {"Exec zubX @Coma='a, b', @Arroba='@x=1'", "zubX", {{"Coma", "a, b"}, {"Arroba", "@x=1"}}},
        {"Exec zubX @N=-2, @D=12.50, @P=.5, @Z=007", "zubX", {{"N", -2}, {"D", 12.5}, {"P", 0.5}, {"Z", 7}}},
        {"Exec zubX @A=NULL, @B=null,@C='NULL'", "zubX", {{"A", db::Value()}, {"B", db::Value()}, {"C", "NULL"}}},
        {"Exec zubGetCorrelativo @Tipo = 'DocLo';", "zubGetCorrelativo", {{"Tipo", "DocLo"}}},
        {"Exec zubGetProduccionMasterPlan @Opcion='06', @IdMasterPlan=2,@Origen=1", "zubGetProduccionMasterPlan",
         {{"Opcion", "06"}, {"IdMasterPlan", 2}, {"Origen", 1}}},
        {"exec dbo.zubSinParametros", "zubSinParametros", {}},
        {"Exec zubX @Nombre=N'Ñandú'", "zubX", {{"Nombre", "Ñandú"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_TRUE(standin::esExec(QString::fromUtf8(c.texto)));
        const db::ServerCall call = standin::parsearExec(QString::fromUtf8(c.texto));
        EXPECT_EQ(call.procedure(), QString::fromUtf8(c.procedimiento));
        ASSERT_EQ(call.params().size(), qsizetype(c.params.size()));
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(call.params()[int(i)].name, QString::fromUtf8(c.params[i].nombre));
            const db::Value& v = call.params()[int(i)].value;
            EXPECT_EQ(v.kind(), c.params[i].valor.kind()) << c.params[i].nombre;
            EXPECT_EQ(v.str(), c.params[i].valor.str()) << c.params[i].nombre;
        }
    }
}

TEST(ParsearExec, TextosQueNoSonLlamadas)
{
    for (const char* t : {"SELECT * FROM SYSDATA", "Execzub", "", "Update Usuarios Set LastLogin=GetDate()"}) {
        EXPECT_FALSE(standin::esExec(QString::fromUtf8(t))) << t;
        EXPECT_THROW(standin::parsearExec(QString::fromUtf8(t)), db::DbError) << t;
    }
    for (const char* t : {"Exec zubX @A='sin cierre", "Exec zubX @A=", "Exec zubX @A=1 @B=2", "Exec zubX A=1",
                          "Exec zubX @A=1,"}) {
        EXPECT_TRUE(standin::esExec(QString::fromUtf8(t))) << t;
        EXPECT_THROW(standin::parsearExec(QString::fromUtf8(t)), db::DbError) << t;
    }
}

// A bare number that is not finite, does not fit 64 bits or leaves the figure range is refused, never stored as infinity or wrapped.
TEST(ParsearExec, NumerosQueNoCaben)
{
    const struct {
        const char* valor;
        const char* motivo;
    } rechazos[] = {
        {"1e309", "no es un numero finito"}, {"-1E400", "no es un numero finito"}, {"inf", "no es un numero finito"},
        {"NaN", "no es un numero finito"},   {"9223372036854775808", "fuera del rango"},
        {"-9223372036854775809", "fuera del rango"}, {"99999999999999999999999", "fuera del rango"},
        {"1.5e308", "fuera del rango"}, {"-100000000000.02", "fuera del rango"},
        // just past the top as written, though it reads as the same double as the top
        {"99999999999.99991", "El valor \"99999999999.99991\" esta fuera del rango"},
        {"99999999999999.99", "El valor \"99999999999999.99\" esta fuera del rango"},
    };
    for (const auto& r : rechazos) {
        const QString t = QStringLiteral("Exec zubSetProduccionCostos @Opcion='A', @Costo=%1").arg(QString::fromLatin1(r.valor));
        try {
            standin::parsearExec(t);
            ADD_FAILURE() << r.valor;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("@Costo"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(r.motivo))) << e.description().toStdString();
        }
    }
    const db::ServerCall c = standin::parsearExec(
        QStringLiteral("Exec zubX @A=9223372036854775807, @B=-9223372036854775808, @C=99999999999.9999, @D=-0, @E='1e309', @F=1e309x"));
    EXPECT_EQ(c.param(QStringLiteral("A")).toInt(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(c.param(QStringLiteral("B")).toInt(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(c.param(QStringLiteral("C")).toDouble(), 99999999999.9999);
    EXPECT_EQ(c.param(QStringLiteral("D")).kind(), db::Kind::Integer);
    EXPECT_EQ(c.param(QStringLiteral("E")).kind(), db::Kind::Text); // quoted: a text, as typed
    EXPECT_EQ(c.param(QStringLiteral("F")).kind(), db::Kind::Text); // a bare word
}

// A statement that cannot be read is echoed with its secrets masked, also when a quote is missing.
TEST(ParsearExec, ElEcoNoMuestraSecretos)
{
    const char* textos[] = {
        "Exec zubSetUsuarios @IDUSUARIO='ana', @CLAVE='Secreto1' @NUEVA='Otra2024', @OPCION='02'",
        "Exec zubSetUsuarios @IDUSUARIO='ana', @CLAVE='Secreto1', @NUEVA='Otra2024",
        "Exec zubSetOperarios @Pin=Secreto1 @Clave = N'Otra2024'",
        "Exec zubX @Password='Secreto1', @A=1e309, @Nueva='Otra2024'",
        "Select * from Usuarios where Clave='Secreto1' or Nueva='Otra2024'",
        // Names as the parser reads them: in brackets, a no-break space before '='.
        "Exec zubSetUsuarios @IDUSUARIO='ana', @[CLAVE]='Secreto1' @NUEVA='Otra2024'",
        "Exec zubSetUsuarios @IDUSUARIO='ana', @CLAVE\u00a0='Secreto1', @[Nueva]\u00a0=N'Otra2024",
        "Exec zubSetUsuarios @[Contrasena]\u00a0=\u00a0'Secreto1'; @Nueva='Otra2024'",
    };
    for (const char* t : textos) {
        try {
            standin::parsearExec(QString::fromUtf8(t));
            ADD_FAILURE() << t;
        } catch (const db::DbError& e) {
            const QString d = e.description();
            EXPECT_FALSE(d.contains(QStringLiteral("Secreto1")) || d.contains(QStringLiteral("Otra2024"))) << d.toStdString();
            EXPECT_TRUE(d.contains(QStringLiteral("'***'"))) << d.toStdString();
        }
    }
    // A short secret is masked where it stands, though not elsewhere.
    try {
        standin::parsearExec(QString::fromUtf8("Exec zubX @[Pin]\u00a0='ab1' @A=1"));
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("ab1"))) << e.description().toStdString();
    }
    // A message about a statement quotes none of its secret values, however their names are written.
    EXPECT_EQ(standin::enmascararMensaje(QStringLiteral("La clave Secreto1 no es valida"),
                                        QString::fromUtf8("Exec zubX @[Clave]\u00a0='Secreto1', @A=1")),
              QStringLiteral("La clave *** no es valida"));
    // A message quoting a piece of the statement: the values found in the statement are masked too.
    EXPECT_EQ(db::enmascararSecretos(QStringLiteral("near \"Secreto1\": syntax error"),
                                     QStringLiteral("SELECT 1 WHERE Clave='Secreto1'")),
              QStringLiteral("near \"***\": syntax error"));
}

// Where a quote is left open after a secret, every value from there on is masked, but the names of the call
// (the procedure, the parameters) stay readable.
TEST(ParsearExec, UnaComillaAbiertaEnmascaraLosValoresNoLosNombres)
{
    const QString t = QStringLiteral("Exec zubSetUsuarios @Opcion='02', @Clave='Secreto1'; Exec zubSetUsuarios @Opcion='02',"
                                     " @Clave='Secreto2");
    try {
        standin::parsearExec(t);
        ADD_FAILURE() << "accepted";
    } catch (const db::DbError& e) {
        const QString m = standin::enmascararMensaje(e.description(), t);
        EXPECT_FALSE(m.contains(QStringLiteral("reto1"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("reto2"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("Exec zubSetUsuarios @Opcion='02', @Clave='***'"))) << m.toStdString();
    }
}

// A secret of the settings is masked in any text from then on, however the other side wrote it.
TEST(ParsearExec, SecretosDeLaConfiguracion)
{
    db::registrarSecreto(QStringLiteral("Zr7q#901"));
    db::registrarSecreto(QStringLiteral("ab1")); // too short to tell from ordinary words: not taken
    const std::pair<const char*, const char*> casos[] = {
        {"530 Login incorrect for password Zr7q#901", "530 Login incorrect for password ***"},
        {"login failed: zr7q#901.", "login failed: ***."},
        {"url ftp://u:Zr7q%23901@host/", "url ftp://u:***@host/"},
        {"tabla ab1 sin cambios", "tabla ab1 sin cambios"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(db::enmascararSecretos(QString::fromLatin1(texto)), QString::fromLatin1(esperado)) << texto;
}

// A remote side's XML escapes a secret in any spelling: named or numbered references, some characters left
// raw. Each is masked, and so is the text around it kept.
TEST(ParsearExec, SecretoEscapadoEnXml)
{
    const QString a = QStringLiteral("Pa&ss<W0rd>Zq");
    const QString b = QStringLiteral("Pa\"ss&W0rd1");
    const std::pair<QString, QString> casos[] = {
        {a, "<f>Pa&amp;ss&lt;W0rd>Zq</f>"},
        {a, "<f>Pa&amp;ss&lt;W0rd&gt;Zq</f>"},
        {a, "<f>Pa&#38;ss&#60;W0rd&#62;Zq</f>"},
        {a, "<f>Pa&#x26;ss&#X3c;W0rd&#x3E;Zq</f>"},
        {a, "<f>pa&#x26;SS&lt;w0rd>zq</f>"},
        {b, "<f>Pa\"ss&amp;W0rd1</f>"},
        {b, "<f>Pa&quot;ss&amp;W0rd1</f>"},
        {b, "<f>Pa&#34;ss&#38;W0rd1</f>"},
    };
    for (const auto& [secreto, texto] : casos)
        EXPECT_EQ(db::enmascararValor(texto, secreto).toStdString(), "<f>***</f>") << texto.toStdString();
    // Other references of the text stay as they came.
    EXPECT_EQ(db::enmascararValor(QStringLiteral("&lt;a&gt; Pa&amp;ss&lt;W0rd>Zq &amp;"), a),
              QStringLiteral("&lt;a&gt; *** &amp;"));
}

// However a secret's value is quoted, neither the program's masker nor the stand-in's shows it; where
// the quoting hides where the value ends, the text is masked from the secret's name on.
TEST(ParsearExec, ComillasRarasNoDejanVerElSecreto)
{
    const QString x = QStringLiteral("Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin', ");
    const QString cortada = x + QStringLiteral("@Contrasena='***'");
    const struct {
        QString texto;
        QString cliente; // what the program's masker gives
    } casos[] = {
        {x + "@Contrasena=''Secreto1', @Modulo='QX'", cortada},
        {x + "@Contrasena='Secreto1'X', @Modulo='QX'", cortada},
        {x + "@Contrasena='Sec' reto1', @Modulo='QX'", cortada},
        {x + "@Contrasena=Secreto1 x, @Modulo='QX'", cortada},
        {x + "@Contrasena 'Secreto1', @Modulo='QX'", cortada},
        {x + "@Contrasena=", cortada},
        {"Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin, @Contrasena='Secreto1', @Modulo='QX'",
         "Exec zubGetUsuarios @Opcion='03', @IdUsuario='admin, @Contrasena='***'"},
        {"Exec zubGetUsuarios @Opcion='99', @IdUsuario='admin, @Contrasena=''Secreto1'''",
         "Exec zubGetUsuarios @Opcion='99', @IdUsuario='admin, @Contrasena='***'"},
        {x + "@Contrasena='Secreto1", cortada},
        {x + "@Contrasena='O''Secreto1', @Modulo='QX'", x + "@Contrasena='***', @Modulo='QX'"},
        {x + "@Contrasena = N'Secreto1' , @Modulo='QX'", x + "@Contrasena = '***' , @Modulo='QX'"},
        {x + "@[Contrasena]='Secreto1', @Modulo='QX'", x + "@[Contrasena]='***', @Modulo='QX'"},
        {x + QString::fromUtf8("@Contrasena\u00a0=\u00a0'Secreto1', @Modulo='QX'"),
         x + QString::fromUtf8("@Contrasena\u00a0=\u00a0'***', @Modulo='QX'")},
        {x + "@Contrasena=\"Secreto1 x\", @Modulo='QX'", x + "@Contrasena='***', @Modulo='QX'"},
        {x + "@Clave='Secreto1', @Nueva='Secreto1b', @Pin=Secreto1c", x + "@Clave='***', @Nueva='***', @Pin='***'"},
        {"DRIVER=x;PWD=Secreto1;SERVER=y", "DRIVER=x;PWD='***';SERVER=y"},
        // Texts that name a secret without a value are left as they are.
        {"Falta el parametro @Contrasena", "Falta el parametro @Contrasena"},
        {"La clave 'abc' no es valida", "La clave 'abc' no es valida"},
        {x + "@Contrasena='***'", x + "@Contrasena='***'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(db::enmascararSecretos(c.texto).toStdString(), c.cliente.toStdString());
        const qsizetype valor = c.texto.indexOf(QStringLiteral("reto1"));
        if (valor < 0)
            continue;
        // A message that quotes the statement from its secret on shows none of the value either.
        const QString mensaje = QStringLiteral("Sentencia no valida cerca de ") + c.texto.mid(valor - 6);
        EXPECT_FALSE(db::enmascararSecretos(mensaje, c.texto).contains(QStringLiteral("reto1")));
        if (c.texto.startsWith(QLatin1String("Exec"))) {
            EXPECT_FALSE(standin::enmascararSentencia(c.texto).contains(QStringLiteral("reto1")));
            EXPECT_FALSE(standin::enmascararMensaje(mensaje, c.texto).contains(QStringLiteral("reto1")));
        }
    }
    // A remote side's answer is not a statement: only the value goes, the rest is kept as it came.
    const QString cola = QStringLiteral("<big>") + QString(5000, QLatin1Char('A')) + QStringLiteral("</big></r>");
    const std::pair<QString, QString> respuestas[] = {
        {"<r><m>La clave='Secreto1' no es valida.</m>" + cola, "<r><m>La clave='***' no es valida.</m>" + cola},
        {"password = Secreto1. Luego siga\nla linea 2", "password = *** Luego siga\nla linea 2"},
        {"<r>PIN='' invalido</Respuesta>" + cola, "<r>PIN='***' invalido</Respuesta>" + cola},
        {"<m>Contrasena=\"Sec reto1\" rechazada</m>", "<m>Contrasena=\"***\" rechazada</m>"},
        {"<m>clave='Sec reto1</m><n>sigue</n>", "<m>clave='***</m><n>sigue</n>"},
        {"@Clave 'Secreto1', @Modulo='QX'", "@Clave '***', @Modulo='QX'"},
        {"pwd=Secreto1&user=a;PIN=Secreto1,x", "pwd=***&user=a;PIN=***,x"},
        {"[Clave] = N'Secreto1' ok", "[Clave] = N'***' ok"},
        {"Authorization: Basic U2VjcmV0bzE= <x/>", "Authorization: Basic *** <x/>"},
        {"La clave 'abc' no es valida", "La clave 'abc' no es valida"},
    };
    for (const auto& [texto, esperado] : respuestas)
        EXPECT_EQ(db::enmascararRespuesta(texto).toStdString(), esperado.toStdString()) << texto.left(60).toStdString();
}

TEST(LeerFecha, FormasAceptadas)
{
    const QDateTime d(QDate(2025, 3, 5), QTime(0, 0));
    const QDateTime dh(QDate(2025, 3, 5), QTime(14, 30));
    const std::pair<const char*, QDateTime> casos[] = {
        {"2025-03-05", d}, {"20250305", d}, {"05/03/2025", d}, {"05-mar-2025", d}, {"05-MAR-2025 14:30", dh},
        {"5-Ene-2025", QDateTime(QDate(2025, 1, 5), QTime(0, 0))}, {"05-Aug-2025", QDateTime(QDate(2025, 8, 5), QTime(0, 0))},
        {"2025-03-05 14:30:00", dh}, {"31-feb-2025", {}}, {"2025-13-01", {}}, {"05-xyz-2025", {}}, {"", {}},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(standin::leerFecha(QString::fromLatin1(texto)), esperado) << texto;
}
