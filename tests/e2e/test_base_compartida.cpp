// Two programs on one company database file, as a plant runs them: nothing of this process may open the
// database's files behind SQLite (Linux then drops every lock the process holds on them, and the other
// program, believing itself the last user, deletes the log under us). A file dialog on the database's
// folder keeps the locks; a log deleted anyway makes the next write fail in Spanish instead of vanishing.
#include "Candados.h"
#include "QxTest.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "platform/DialogoArchivo.h"
#include "platform/Prompts.h"
#include "shell/Globales.h"
#include "server/Bd.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPrinter>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using db::ServerCall;
using db::Value;

namespace {

class BaseCompartida : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        anterior_ = QDir::currentPath();
        // The program started from its folder, which holds the database.
        QDir::setCurrent(home());
        protegerDialogosDeArchivo(); // as the program's start-up does
        cn_ = std::make_unique<db::Conexion>(gConexion, db::Cursor::Cliente, 30);
        cn_->abrir();
        cn_->ejecutar(parametroDePrueba(QStringLiteral("PRUEBA_COPIAS"), QStringLiteral("antes")));
    }
    void TearDown() override
    {
        cn_.reset();
        QDir::setCurrent(anterior_);
        QxTest::TearDown();
    }

    // Another program that opens the database, works and closes it.
    QString otroPrograma(const QStringList& args)
    {
        return correrProceso(QStringLiteral(QX_BIN_DIR "/qx-db"), QStringList{dbPath()} + args);
    }

    // A dialog opened by `abrir` (the program's open-file dialog on the database's folder when none): once
    // it has listed the folder for a while, `mientras` runs; then `responder` answers it (cancel when none). Message
    // boxes shown meanwhile are recorded in `mensajes` and acknowledged.
    QString dialogo(std::function<void(QDialog*)> mientras, std::function<void(QDialog*)> responder = {},
                    std::function<QString()> abrir = {})
    {
        setPrompts(nullptr);
        QTimer t;
        bool preparado = false, hecho = false;
        QElapsedTimer abierto;
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* cuadro = qobject_cast<QMessageBox*>(modal)) {
                mensajes << cuadro->text();
                cuadro->accept();
                return;
            }
            auto* d = qobject_cast<QDialog*>(modal);
            if (!d)
                return;
            auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* archivos = qobject_cast<QFileDialog*>(d);
            if (nombre && archivos && archivos->acceptMode() == QFileDialog::AcceptOpen && !preparado) {
                // Every file, not only the filter's: as a user lists them, typing "*".
                preparado = true;
                QTest::keyClicks(nombre, QStringLiteral("*"));
                QTest::keyClick(nombre, Qt::Key_Return);
                return;
            }
            // Long enough for the dialog's listing to have read every entry, icons and types included
            // (the fault this guards against showed within half a second).
            if (!abierto.isValid())
                abierto.start();
            if (abierto.elapsed() < 2500)
                return;
            if (!hecho) {
                hecho = true;
                mientras(d);
                if (responder) {
                    // Posted: the answer opens boxes of its own, which this timer must still see.
                    QTimer::singleShot(0, d, [d, responder] { responder(d); });
                    return;
                }
            }
            d->reject();
        });
        t.start(50);
        QTimer tope;
        tope.setSingleShot(true);
        QObject::connect(&tope, &QTimer::timeout, [] {
            // Never listed: give up, so the test fails instead of hanging.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        tope.start(60000);
        const QString elegido = abrir ? abrir()
                                      : ::prompts().abrirArchivo(QStringLiteral("Cargar Archivo"),
                                                                 QStringLiteral("Excel Workbook (*.xlsx)"), home());
        setPrompts(&prompts);
        EXPECT_TRUE(hecho) << "the dialog never listed the database's folder";
        return elegido;
    }

    QString valorGuardado()
    {
        standin::Servidor s(dbPath());
        const db::Answer a = s.query(QStringLiteral("SELECT Valor FROM Parametros WHERE Parametro='PRUEBA_COPIAS'"));
        return a.isEmpty() ? QString() : a.value(0, 0).str();
    }

    std::unique_ptr<db::Conexion> cn_;
    QStringList mensajes;

private:
    QString anterior_;
};

TEST_F(BaseCompartida, AFileDialogOnTheDatabasesFolderKeepsEveryLockAndTheOtherProgramDeletesNothing)
{
    const int antes = candados(dbPath());
    ASSERT_GT(antes, 0);
    // The pickers of the program, a file dialog Qt opens by itself, and the print dialog, whose output
    // file's name is completed from a listing of the home folder.
    const std::function<QString()> dialogos[] = {
        {},
        [this] { return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Imprimir a archivo"), home()); },
        [this] {
            const QByteArray casa = qgetenv("HOME");
            qputenv("HOME", home().toLocal8Bit());
            QPrinter impresora;
            ::prompts().elegirImpresora(impresora);
            qputenv("HOME", casa);
            return QString();
        },
    };
    for (const auto& abrir : dialogos) {
        int durante = -1;
        dialogo([&](QDialog*) { durante = candados(dbPath()); }, {}, abrir);
        EXPECT_EQ(durante, antes) << "dialog " << (&abrir - dialogos);
        EXPECT_EQ(candados(dbPath()), antes) << "dialog " << (&abrir - dialogos);
    }

    // What ./run does before it starts a second copy, then another program that writes and closes.
    otroPrograma({QStringLiteral("check")});
    otroPrograma({QStringLiteral("Exec zubSetParametros @Opcion='A', @Parametro='PRUEBA_OTRO', @Valor='x',"
                                 " @ValorA='', @Unico='N', @IdUsuario='admin'")});
    EXPECT_TRUE(QFile::exists(dbPath() + QStringLiteral("-wal")));

    const db::Answer r = cn_->ejecutar(parametroDePrueba(QStringLiteral("PRUEBA_COPIAS"), QStringLiteral("despues")));
    EXPECT_EQ(r.value(0, QStringLiteral("Error")).str(), QString());
    cn_.reset();
    db::vaciarPool();
    EXPECT_EQ(valorGuardado(), QStringLiteral("despues"));
}

TEST_F(BaseCompartida, TheDatabaseFileChosenInTheDialogIsRefusedAndTheDialogAsksAgain)
{
    const int antes = candados(dbPath());
    int vueltas = 0;
    const QString elegido = dialogo([](QDialog*) {},
                                    [&](QDialog* d) {
                                        ++vueltas;
                                        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                        ASSERT_NE(nombre, nullptr);
                                        QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
                                        QTest::keyClicks(nombre, QStringLiteral("PlantaDemo.db-wal"));
                                        QTest::keyClick(nombre, Qt::Key_Return);
                                    });
    EXPECT_EQ(elegido, QString());
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].contains(QStringLiteral("PlantaDemo.db-wal es la base de datos de la empresa")))
        << mensajes[0].toStdString();
    EXPECT_EQ(candados(dbPath()), antes);
}

// Defence in depth: when the locks are lost anyway (here a descriptor of the file opened and closed
// beneath the C library, which the process guard cannot see) and the other program deletes the log, the
// next write says so and reports nothing saved.
TEST_F(BaseCompartida, AWriteIntoALogDeletedByAnotherProgramIsRefusedInSpanish)
{
    const int antes = candados(dbPath());
    ASSERT_TRUE(abrirYCerrarPorDebajo(dbPath()));
    EXPECT_LT(candados(dbPath()), antes);
    otroPrograma({QStringLiteral("check")});

    try {
        const db::Answer r = cn_->ejecutar(parametroDePrueba(QStringLiteral("PRUEBA_COPIAS"), QStringLiteral("perdido")));
        ADD_FAILURE() << "no refusal: " << r.value(0, QStringLiteral("Error")).str().toStdString();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(QString(e.what()).contains(QLatin1String(standin::kMensajeCerrada))) << e.what();
    }
    // Every later write of that connection is refused as well.
    EXPECT_THROW(cn_->ejecutar(parametroDePrueba(QStringLiteral("PRUEBA_COPIAS"), QStringLiteral("perdido"))), db::DbError);
    cn_.reset();
    db::vaciarPool();
    EXPECT_EQ(valorGuardado(), QStringLiteral("antes"));
    standin::Servidor s(dbPath());
    EXPECT_EQ(s.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));
}

} // namespace
