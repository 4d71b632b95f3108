// Several connections and several programs on one company database file: a write waits for another
// writer, a wait that runs out says so in Spanish and stores nothing, readers never wait, numbers handed
// out are neither lost nor doubled, a killed writer leaves a sound file, a copy of a closed file is whole.
#include "DiscoLleno.h"
#include "db/DbError.h"
#include "server/Bd.h"
#include "support/QxTest.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <future>
#include <thread>

using db::ServerCall;
using db::Value;

namespace {

ServerCall parametro(const QString& nombre, const QString& valor)
{
    return ServerCall(QStringLiteral("zubSetParametros"))
        .opcion(QStringLiteral("A"))
        .text(QStringLiteral("Parametro"), nombre)
        .text(QStringLiteral("Valor"), valor)
        .text(QStringLiteral("ValorA"), {})
        .text(QStringLiteral("Unico"), QStringLiteral("N"))
        .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"));
}

ServerCall correlativo(const QString& tipo)
{
    return ServerCall(QStringLiteral("zubGetCorrelativo")).text(QStringLiteral("TIPO"), tipo);
}

QString error(const db::Answer& a) { return a.value(0, QStringLiteral("Error")).str(); }

class Concurrencia : public QxTest {
protected:
    QString valor(standin::Servidor& s, const QString& nombre)
    {
        const db::Answer a = s.query(QStringLiteral("SELECT Valor FROM Parametros WHERE Parametro=?"), {Value(nombre)});
        return a.isEmpty() ? QStringLiteral("<sin fila>") : a.value(0, 0).str();
    }

    // This test program run again as a child that works on the database (see HijoBaseDatos below).
    std::unique_ptr<QProcess> hijo(const QString& modo, const QString& arg = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QX_HIJO_MODO"), modo);
        env.insert(QStringLiteral("QX_HIJO_BD"), dbPath());
        env.insert(QStringLiteral("QX_HIJO_ARG"), arg);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=*DISABLED_Hijo*")});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
};

} // namespace

// What a child started by the tests above does; skipped when run by hand or by ctest.
TEST(HijoBaseDatos, DISABLED_Hijo)
{
    const QString modo = qEnvironmentVariable("QX_HIJO_MODO");
    if (modo.isEmpty())
        GTEST_SKIP();
    standin::Servidor s(qEnvironmentVariable("QX_HIJO_BD"));
    const QString arg = qEnvironmentVariable("QX_HIJO_ARG");
    if (modo == QLatin1String("numeros")) {
        // arg numbers of one kind, one call each, printed as they come.
        for (int i = 0, n = arg.toInt(); i < n; ++i) {
            const db::Answer a = s.call(correlativo(QStringLiteral("CARRERA")));
            std::printf("%lld\n", a.value(0, QStringLiteral("CORRELATIVO")).toInt());
        }
    } else if (modo == QLatin1String("lotes")) {
        // An import: batches of 50 ms of rows, each one numbered in LOTES, until the parameter ALTO exists.
        for (int lote = 1;; ++lote) {
            s.query(QStringLiteral("BEGIN TRANSACTION"));
            QElapsedTimer t;
            t.start();
            do
                s.call(ServerCall(QStringLiteral("zubSetProduccionMasterPlan"))
                           .opcion(QStringLiteral("02"))
                           .integer(QStringLiteral("IdMasterPlan"), 1)
                           .integer(QStringLiteral("IdPresentacion"), 301)
                           .decimal(QStringLiteral("Cantidad"), 1)
                           .text(QStringLiteral("Notas"), {}));
            while (t.elapsed() < 50);
            s.call(parametro(QStringLiteral("LOTES"), QString::number(lote)));
            s.query(QStringLiteral("COMMIT TRANSACTION"));
            std::printf("%d\n", lote);
            std::fflush(stdout);
            if (!s.query(QStringLiteral("SELECT 1 FROM Parametros WHERE Parametro='ALTO'")).isEmpty())
                break;
        }
    } else if (modo == QLatin1String("acciones")) {
        // Actions of two writes each (a number and the parameter named after it) until killed.
        for (;;) {
            s.query(QStringLiteral("BEGIN TRANSACTION"));
            const qint64 n = s.call(correlativo(QStringLiteral("ACCION"))).value(0, QStringLiteral("CORRELATIVO")).toInt();
            s.call(parametro(QStringLiteral("ACCION-%1").arg(n), QString(2000, QLatin1Char('x'))));
            s.query(QStringLiteral("COMMIT TRANSACTION"));
            std::printf("%lld\n", n);
            std::fflush(stdout);
        }
    }
    std::fflush(stdout);
}

TEST_F(Concurrencia, UnaEscrituraEsperaLaTransaccionDelOtroYGraba)
{
    standin::Servidor a(dbPath());
    a.query(QStringLiteral("BEGIN TRANSACTION"));
    ASSERT_EQ(error(a.call(parametro(QStringLiteral("DE_A"), QStringLiteral("1")))), QString());

    // The second writer is another connection on its own thread: it must wait, not fail.
    std::promise<void> listo;
    auto escritura = std::async(std::launch::async, [&] {
        standin::Servidor b(dbPath());
        listo.set_value();
        return error(b.call(parametro(QStringLiteral("DE_B"), QStringLiteral("2"))));
    });
    listo.get_future().wait();
    EXPECT_EQ(escritura.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the second write did not wait for the open transaction";
    a.query(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(escritura.get(), QString());

    standin::Servidor c(dbPath());
    EXPECT_EQ(valor(c, QStringLiteral("DE_A")), QStringLiteral("1"));
    EXPECT_EQ(valor(c, QStringLiteral("DE_B")), QStringLiteral("2"));
}

// Another program imports in batches back to back; each short write here gets the lock as soon as the batch
// in flight commits (at most one more batch may begin before this write starts waiting), not whenever a
// try happens to fall between two batches.
TEST_F(Concurrencia, UnaEscrituraCortaEntraTrasElLoteEnCursoDeUnaImportacion)
{
    auto importa = hijo(QStringLiteral("lotes"));
    int visto = 0; // last batch the child printed
    const auto siguienteLote = [&] {
        const int desde = visto;
        while (visto == desde && importa->waitForReadyRead(20000))
            while (importa->canReadLine()) {
                const QByteArray l = importa->readLine().trimmed();
                if (!l.isEmpty() && std::isdigit(static_cast<unsigned char>(l[0])))
                    visto = l.toInt();
            }
        return visto > desde;
    };
    standin::Servidor b(dbPath());
    const QString corta = QStringLiteral("INSERT INTO Parametros (Parametro, Valor)"
                                         " SELECT ?, Valor FROM Parametros WHERE Parametro='LOTES'");
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(siguienteLote()) << importa->readAllStandardError().toStdString();
        const int antes = valor(b, QStringLiteral("LOTES")).toInt();
        b.query(corta, {Value(QStringLiteral("CORTA-%1").arg(k))}); // throws on "ocupada"
        const int durante = valor(b, QStringLiteral("CORTA-%1").arg(k)).toInt();
        EXPECT_GE(durante, antes);
        EXPECT_LE(durante - antes, 2) << "write " << k << " waited while the importer committed batch after batch";
    }
    EXPECT_EQ(error(b.call(parametro(QStringLiteral("ALTO"), QStringLiteral("1")))), QString());
    ASSERT_TRUE(importa->waitForFinished(30000));
    const QByteArray err = importa->readAllStandardError();
    EXPECT_EQ(importa->exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains("locked") || err.contains("ocupada")) << err.toStdString();
    EXPECT_GT(b.query(QStringLiteral("SELECT COUNT(*) FROM ProduccionMasterPlanDetalle WHERE IdMasterPlan=1")).value(0, 0).toInt(),
              valor(b, QStringLiteral("LOTES")).toInt());
}

TEST_F(Concurrencia, EsperaAgotadaDaElMensajeYNoGuardaNada)
{
    standin::Servidor a(dbPath());
    a.query(QStringLiteral("BEGIN TRANSACTION"));
    a.call(parametro(QStringLiteral("RETENIDO"), QStringLiteral("1")));

    standin::Servidor b(dbPath());
    b.fijarEspera(150);
    const QString antes = b.query(QStringLiteral("SELECT * FROM Parametros ORDER BY 1")).toTsv()
                          + b.query(QStringLiteral("SELECT * FROM Correlativos ORDER BY 1")).toTsv();
    // A call of several writes, a plain statement that reads before it writes, a client transaction.
    const std::function<void()> intentos[] = {
        [&] { b.call(correlativo(QStringLiteral("OCUPADO"))); },
        [&] { b.call(parametro(QStringLiteral("DE_B"), QStringLiteral("2"))); },
        [&] {
            b.query(QStringLiteral("INSERT INTO Correlativos (Tipo, Siguiente) SELECT 'OCUPADO2', COUNT(*) FROM Parametros"));
        },
        [&] { b.query(QStringLiteral("BEGIN TRANSACTION")); },
    };
    for (size_t i = 0; i < std::size(intentos); ++i) {
        try {
            intentos[i]();
            ADD_FAILURE() << "attempt " << i << " did not fail";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("La base de datos esta ocupada por otro usuario; intente de nuevo"))
                << i;
        }
    }
    a.query(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(b.query(QStringLiteral("SELECT * FROM Parametros ORDER BY 1")).toTsv()
                  + b.query(QStringLiteral("SELECT * FROM Correlativos ORDER BY 1")).toTsv(),
              antes);
    // The same connection works normally once the other lets go.
    EXPECT_EQ(error(b.call(parametro(QStringLiteral("DE_B"), QStringLiteral("2")))), QString());
    EXPECT_EQ(valor(b, QStringLiteral("DE_B")), QStringLiteral("2"));
}

TEST_F(Concurrencia, LecturasNoEsperanAlQueEscribe)
{
    standin::Servidor a(dbPath());
    a.query(QStringLiteral("BEGIN TRANSACTION"));
    a.call(parametro(QStringLiteral("SIN_CONFIRMAR"), QStringLiteral("1")));

    standin::Servidor b(dbPath());
    b.fijarEspera(0); // any lock a read took would fail at once
    const db::Answer permiso = b.call(ServerCall(QStringLiteral("zubPermisos"))
                                          .text(QStringLiteral("USUARIO"), QStringLiteral("admin"))
                                          .text(QStringLiteral("IDMENU"), QStringLiteral("PM0"))
                                          .text(QStringLiteral("Especial"), {}));
    EXPECT_EQ(permiso.value(0, QStringLiteral("ERROR")).toInt(), 1);
    EXPECT_EQ(valor(b, QStringLiteral("SIN_CONFIRMAR")), QStringLiteral("<sin fila>"));
    a.query(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(valor(b, QStringLiteral("SIN_CONFIRMAR")), QStringLiteral("1"));
}

TEST_F(Concurrencia, DosProgramasQueNumeranYUnoQueLeeNoPierdenNiRepitenNumeros)
{
    constexpr int kPorHijo = 150;
    auto uno = hijo(QStringLiteral("numeros"), QString::number(kPorHijo));
    auto dos = hijo(QStringLiteral("numeros"), QString::number(kPorHijo));
    // Meanwhile this program reads what they write.
    standin::Servidor lector(dbPath());
    int lecturas = 0;
    while (uno->state() != QProcess::NotRunning || dos->state() != QProcess::NotRunning) {
        const db::Answer a = lector.query(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='CARRERA'"));
        ++lecturas;
        uno->waitForFinished(5);
        dos->waitForFinished(5);
    }
    QSet<qint64> vistos;
    int total = 0;
    for (QProcess* p : {uno.get(), dos.get()}) {
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QByteArray err = p->readAllStandardError();
        EXPECT_FALSE(err.contains("locked")) << err.toStdString();
        for (const QByteArray& l : p->readAllStandardOutput().split('\n')) {
            if (l.trimmed().isEmpty() || l.startsWith('[') || !std::isdigit(static_cast<unsigned char>(l[0])))
                continue;
            vistos.insert(l.trimmed().toLongLong());
            ++total;
        }
    }
    EXPECT_GT(lecturas, 0);
    EXPECT_EQ(total, 2 * kPorHijo);
    EXPECT_EQ(vistos.size(), 2 * kPorHijo) << "a number was handed out twice";
    for (qint64 n = 1; n <= 2 * kPorHijo; ++n)
        EXPECT_TRUE(vistos.contains(n)) << "lost number " << n;
    EXPECT_EQ(lector.query(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='CARRERA'")).value(0, 0).toInt(),
              2 * kPorHijo + 1);
}

TEST_F(Concurrencia, MatarAlQueEscribeDejaUnaBaseSanaSinAccionesAMedias)
{
    for (int vez = 0; vez < 3; ++vez) {
        auto p = hijo(QStringLiteral("acciones"));
        // Let it commit a few actions (more each time), then kill it mid-flight.
        int vistas = 0;
        while (vistas < 5 + 20 * vez && p->waitForReadyRead(20000))
            while (p->canReadLine())
                if (std::isdigit(static_cast<unsigned char>(p->readLine()[0])))
                    ++vistas;
        ASSERT_GT(vistas, 0) << p->readAllStandardError().toStdString();
        p->kill(); // SIGKILL
        ASSERT_TRUE(p->waitForFinished(10000));

        standin::Servidor s(dbPath());
        EXPECT_EQ(s.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));
        // Each action wrote a number and its parameter together: both or neither.
        const qint64 siguiente =
            s.query(QStringLiteral("SELECT Siguiente FROM Correlativos WHERE Tipo='ACCION'")).value(0, 0).toInt();
        const qint64 parametros =
            s.query(QStringLiteral("SELECT COUNT(*) FROM Parametros WHERE Parametro LIKE 'ACCION-%'")).value(0, 0).toInt();
        EXPECT_GE(siguiente - 1, vistas);
        EXPECT_EQ(parametros, siguiente - 1) << "after kill " << vez;
        EXPECT_EQ(s.query(QStringLiteral("SELECT COUNT(*) FROM Parametros WHERE Parametro=?"),
                          {Value(QStringLiteral("ACCION-%1").arg(siguiente - 1))})
                      .value(0, 0)
                      .toInt(),
                  1);
    }
}

TEST(BaseDatosCopia, LaCopiaDeLaPlantillaSembradaTieneCadaFila)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("Sembrada.db"));
    standin::crearBaseDatos(original, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    // Copied as the tests and the set-up copy it: the file alone.
    const QString copia = QDir(dir.filePath(QStringLiteral("copia"))).filePath(QStringLiteral("Sembrada.db"));
    QDir().mkpath(QFileInfo(copia).path());
    ASSERT_TRUE(QFile::copy(original, copia));

    standin::Servidor s(original); // sees the log too, if one were left
    standin::Servidor c(copia);
    const db::Answer tablas =
        s.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY 1"));
    ASSERT_GT(tablas.rowCount(), 20);
    qint64 filas = 0;
    for (int i = 0; i < tablas.rowCount(); ++i) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tablas.value(i, 0).str());
        const qint64 n = s.query(sql).value(0, 0).toInt();
        EXPECT_EQ(c.query(sql).value(0, 0).toInt(), n) << tablas.value(i, 0).str().toStdString();
        filas += n;
    }
    EXPECT_GT(filas, 100);
    EXPECT_EQ(s.query(QStringLiteral("PRAGMA journal_mode")).value(0, 0).str(), QStringLiteral("wal"));
}

TEST_F(Concurrencia, DiscoLlenoLoDiceEnEspanolAntesDelTextoDeSqliteYNoGuardaNada)
{
    standin::Servidor s(dbPath());
    const QString antes = s.query(QStringLiteral("SELECT COUNT(*) FROM Parametros")).toTsv();
    try {
        DiscoLleno lleno(QFileInfo(dbPath()).size());
        // Far more than the room left: the log cannot hold it.
        s.query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                               " INSERT INTO Parametros (Parametro, Valor) SELECT 'LLENO-' || i, hex(randomblob(200)) FROM n"));
        ADD_FAILURE() << "the write did not fail";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("No hay espacio en disco"))) << e.description().toStdString();
        EXPECT_GT(e.description().size(), QStringLiteral("No hay espacio en disco; no se guardo nada. ").size())
            << "SQLite's own text is missing";
    }
    standin::Servidor otra(dbPath());
    EXPECT_EQ(otra.query(QStringLiteral("SELECT COUNT(*) FROM Parametros")).toTsv(), antes);
    EXPECT_EQ(otra.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));
}
