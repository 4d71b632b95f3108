// Qt's print dialog, printing to a file named as the company database or its log: the dialog refuses the
// name and stays open; with that refusal out of the way, the process guard alone keeps Qt from opening the
// file. Either way the program keeps its locks, the file its bytes, and the next save lands.
#include "Candados.h"
#include "QxTest.h"
#include "db/Conexion.h"
#include "orders/ImprimirOrden.h"
#include "platform/DialogoArchivo.h"
#include "platform/Prompts.h"
#include "server/StandIn.h"
#include "shell/Globales.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// How the dialog is answered after "Imprimir".
enum class Camino { RechazoDelDialogo, SoloLaGuardiaSi, SoloLaGuardiaNo };

class ImpresionBase : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        anterior_ = QDir::currentPath();
        casa_ = qgetenv("HOME");
        // The program started from its folder, which is also the user's home: a bare name is the database.
        QDir::setCurrent(home());
        qputenv("HOME", QFile::encodeName(home()));
        protegerDialogosDeArchivo();
        cn_ = std::make_unique<db::Conexion>(gConexion, db::Cursor::Cliente, 30);
        cn_->abrir();
        guardar(QStringLiteral("antes"));
    }
    void TearDown() override
    {
        cn_.reset();
        qputenv("HOME", casa_);
        QDir::setCurrent(anterior_);
        QxTest::TearDown();
    }

    void guardar(const QString& valor)
    {
        const db::Answer r = cn_->ejecutar(parametroDePrueba(QStringLiteral("PRUEBA_IMPRESION"), valor));
        ASSERT_EQ(r.value(0, QStringLiteral("Error")).str(), QString());
    }

    QString huella() { return correrProceso(QStringLiteral("sha256sum"), {dbPath()}).section(QLatin1Char(' '), 0, 0); }

    // Answers the print dialog that `abrir` shows: "Imprimir a archivo (PDF)", each name typed in the
    // output file box and "Imprimir" pressed; the boxes shown then are recorded and answered; the dialog
    // is cancelled at the end if it is still open. `seguiaAbierto`: was it still open after each name?
    void imprimirA(const QStringList& nombres, Camino camino, const std::function<void()>& abrir)
    {
        setPrompts(nullptr);
        enum { Escribir, Esperando, TrasCuadro } estado = Escribir;
        int siguiente = 0;
        bool propioFuera = false;
        QElapsedTimer espera;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* cuadro = qobject_cast<QMessageBox*>(modal)) {
                cuadros << cuadro->text();
                QAbstractButton* boton =
                    cuadro->button(camino == Camino::SoloLaGuardiaSi ? QMessageBox::Yes : QMessageBox::No);
                if (!boton)
                    boton = cuadro->button(QMessageBox::Ok);
                if (!boton) {
                    cuadro->reject();
                } else {
                    // Posted too: "Sí" goes on to print, which may bring boxes of its own.
                    QTimer::singleShot(0, boton, [boton] { QTest::mouseClick(boton, Qt::LeftButton); });
                }
                estado = TrasCuadro;
                return;
            }
            auto* dlg = qobject_cast<QPrintDialog*>(modal);
            if (!dlg)
                return;
            if (estado == Esperando && espera.elapsed() < 3000)
                return; // the box that "Imprimir" brings comes in a moment
            if (estado != Escribir)
                seguiaAbierto << dlg->isVisible();
            if (siguiente >= nombres.size()) {
                dlg->reject();
                return;
            }
            if (!propioFuera && camino != Camino::RechazoDelDialogo) {
                // Qt's own flow, as if the dialog did not refuse the name: only the process guard is left.
                propioFuera = true;
                auto* botones = dlg->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
                QObject::disconnect(botones, &QDialogButtonBox::accepted, dlg, nullptr);
                QObject::connect(botones, SIGNAL(accepted()), dlg, SLOT(_q_checkFields()));
            }
            auto* impresoras = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* archivo = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(impresoras && archivo);
            impresoras->setFocus();
            QTest::keyClick(impresoras, Qt::Key_End); // the last printer: to a PDF file
            ASSERT_TRUE(archivo->isEnabled());
            archivo->setFocus();
            QTest::keyClick(archivo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(archivo, nombres[siguiente++]);
            estado = Esperando;
            espera.restart();
            // Posted: "Imprimir" opens boxes of its own, which this timer must still see.
            QPushButton* imprimir = dlg->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)
                                        ->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, imprimir, [imprimir] { QTest::mouseClick(imprimir, Qt::LeftButton); });
        });
        t.start(100);
        abrir();
        setPrompts(&prompts);
    }

    QStringList cuadros;
    QList<bool> seguiaAbierto;
    std::unique_ptr<db::Conexion> cn_;

private:
    QString anterior_;
    QByteArray casa_;
};

// The order document's preview: its printer button opens Qt's print dialog.
void desdeLaVistaDeLaOrden()
{
    ImprimirOrden(QStringLiteral("1014"));
    QPrintPreviewDialog* vista = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible())
            vista = d;
    ASSERT_NE(vista, nullptr);
    const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QAction* accion = nullptr;
    for (QAction* a : vista->findChildren<QAction*>())
        if (a->text() == imprimir)
            accion = a;
    ASSERT_NE(accion, nullptr);
    accion->trigger();
    vista->close();
}

// The label printing asks for its printer through the prompts' print dialog.
void desdeLasEtiquetas()
{
    QPrinter impresora(QPrinter::HighResolution);
    ::prompts().elegirImpresora(impresora);
}

TEST_F(ImpresionBase, ThePrintDialogRefusesTheDatabaseAsItsOutputFileAndStaysOpen)
{
    const int antes = candados(dbPath());
    ASSERT_GT(antes, 0);
    const QString bytes = huella();
    for (const auto& [nombre, abrir] : {std::pair{"preview", &desdeLaVistaDeLaOrden}, std::pair{"labels", &desdeLasEtiquetas}}) {
        cuadros.clear();
        seguiaAbierto.clear();
        imprimirA({QStringLiteral("PlantaDemo.db"), QStringLiteral("PlantaDemo.db-wal")}, Camino::RechazoDelDialogo, abrir);
        ASSERT_EQ(cuadros.size(), 2) << nombre;
        EXPECT_EQ(cuadros[0], QStringLiteral("El archivo PlantaDemo.db es la base de datos de la empresa, que el programa "
                                             "tiene abierta; elija otro archivo"));
        EXPECT_TRUE(cuadros[1].startsWith(QStringLiteral("El archivo PlantaDemo.db-wal es la base de datos")));
        EXPECT_EQ(seguiaAbierto, (QList<bool>{true, true})) << nombre;
        EXPECT_EQ(candados(dbPath()), antes) << nombre;
        EXPECT_EQ(huella(), bytes) << nombre;
    }
    correrProceso(QStringLiteral(QX_BIN_DIR "/qx-db"), {dbPath(), QStringLiteral("check")});
    guardar(QStringLiteral("despues"));
    EXPECT_EQ(servidor().query(QStringLiteral("SELECT Valor FROM Parametros WHERE Parametro='PRUEBA_IMPRESION'")).value(0, 0).str(),
              QStringLiteral("despues"));
    EXPECT_EQ(servidor().query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));
}

// Without the dialog's own refusal, Qt tries to open the file for appending and is refused by the process:
// whatever the user answers, nothing is written and no lock is lost.
TEST_F(ImpresionBase, WithoutTheDialogsRefusalTheProcessGuardAloneKeepsTheDatabase)
{
    const int antes = candados(dbPath());
    const QString bytes = huella();
    for (Camino camino : {Camino::SoloLaGuardiaSi, Camino::SoloLaGuardiaNo}) {
        cuadros.clear();
        seguiaAbierto.clear();
        imprimirA({QStringLiteral("PlantaDemo.db")}, camino, &desdeLaVistaDeLaOrden);
        EXPECT_FALSE(cuadros.isEmpty());
        EXPECT_EQ(candados(dbPath()), antes);
        EXPECT_EQ(huella(), bytes);
    }
    correrProceso(QStringLiteral(QX_BIN_DIR "/qx-db"), {dbPath(), QStringLiteral("check")});
    guardar(QStringLiteral("despues"));
    EXPECT_EQ(servidor().query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));
}

// Started from another folder than the program's, which is the home folder: Qt prints a bare name into the
// home folder. The program's settings files, the system database beside the open company and the
// company's -espera side file are refused as the output file by that name, each with its own message,
// and the dialog stays open.
TEST_F(ImpresionBase, ThePrintDialogRefusesTheProgramsOwnFilesWhereItWouldReallyWrite)
{
    QTemporaryDir otra;
    QDir::setCurrent(otra.path());
    for (const char* ini : {"mAvo.ini", "QxConfig.Ini"}) {
        QFile f(QDir(home()).filePath(QString::fromLatin1(ini)));
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("[X]\r\nA=1\r\n");
    }
    auto huellaDe = [](const QString& f) { return correrProceso(QStringLiteral("sha256sum"), {f}).section(QLatin1Char(' '), 0, 0); };
    const QString mavo = huellaDe(QDir(home()).filePath(QStringLiteral("mAvo.ini")));
    const QStringList nombres{QStringLiteral("mAvo.ini"), QStringLiteral("QxConfig.Ini"), QStringLiteral("Sistema_Zub.db"),
                              QStringLiteral("PlantaDemo.db-espera"), QDir(home()).filePath(QStringLiteral("mAvo.ini"))};
    imprimirA(nombres, Camino::RechazoDelDialogo, &desdeLasEtiquetas);
    EXPECT_EQ(cuadros, (QStringList{
                           "El archivo mAvo.ini es un archivo de configuracion del programa; elija otro archivo",
                           "El archivo QxConfig.Ini es un archivo de configuracion del programa; elija otro archivo",
                           "El archivo Sistema_Zub.db es la base de datos del sistema; elija otro archivo",
                           "El archivo PlantaDemo.db-espera es la base de datos de la empresa, que el programa tiene "
                           "abierta; elija otro archivo",
                           "El archivo mAvo.ini es un archivo de configuracion del programa; elija otro archivo",
                       }));
    EXPECT_EQ(seguiaAbierto, QList<bool>(nombres.size(), true));
    EXPECT_EQ(huellaDe(QDir(home()).filePath(QStringLiteral("mAvo.ini"))), mavo);
    // Another name in the working folder is no file of the program's: it prints.
    cuadros.clear();
    seguiaAbierto.clear();
    imprimirA({QStringLiteral("otro.pdf")}, Camino::RechazoDelDialogo, &desdeLasEtiquetas);
    EXPECT_TRUE(cuadros.isEmpty()) << cuadros.join(QLatin1Char('|')).toStdString();
}

// Runs `paso` while the print dialog of `impresora` is open, then closes it.
void conElDialogo(QPrinter& impresora, const std::function<void(QPrintDialog*)>& paso)
{
    setPrompts(nullptr);
    bool hecho = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dlg || hecho)
            return;
        hecho = true;
        t.stop();
        paso(dlg);
        dlg->reject();
    });
    t.start(100);
    ::prompts().elegirImpresora(impresora);
    EXPECT_TRUE(hecho);
}

// A widget of `padre` shown on screen.
bool aLaVista(QWidget* padre, const char* nombre)
{
    for (QWidget* w : padre->findChildren<QWidget*>(QLatin1String(nombre)))
        if (w->isVisibleTo(padre) && w->isEnabled())
            return true;
    return false;
}

// The print dialog's own file chooser ("…") deletes, renames and makes nothing; the offered PDF name holds
// no folder the report's title would make; "Propiedades" offers no paper size nor orientation.
TEST_F(ImpresionBase, ThePrintDialogsFileChooserNameAndPropertiesKeepToTheReport)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(QStringLiteral("ORDEN DE ENVASADO / EMPAQUE"));
    conElDialogo(impresora, [&](QPrintDialog* dlg) {
        auto* impresoras = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* archivo = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(impresoras && archivo);
        impresoras->setFocus();
        QTest::keyClick(impresoras, Qt::Key_End);
        EXPECT_EQ(QFileInfo(archivo->text()).fileName(), QStringLiteral("ORDEN DE ENVASADO - EMPAQUE.pdf"))
            << archivo->text().toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(archivo->text()).absolutePath()).isDir()) << archivo->text().toStdString();

        // "…"
        QFileDialog* elegir = nullptr;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); f && !elegir) {
                elegir = f;
                EXPECT_TRUE(f->testOption(QFileDialog::ReadOnly));
                EXPECT_FALSE(aLaVista(f, "newFolderButton"));
                for (const char* accion : {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}) {
                    auto* a = f->findChild<QAction*>(QLatin1String(accion));
                    EXPECT_TRUE(!a || !(a->isVisible() || a->isEnabled())) << accion;
                }
                f->reject();
            }
        });
        t.start(100);
        QAbstractButton* examinar = dlg->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        ASSERT_TRUE(examinar);
        QTest::mouseClick(examinar, Qt::LeftButton);
        ASSERT_ESPERAR(elegir != nullptr);
        t.stop();

        // "Propiedades"
        QDialog* propiedades = nullptr;
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* p = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (p && p != dlg && !propiedades && p->inherits("QPrintPropertiesDialog")) {
                propiedades = p;
                QStringList nombres;
                for (QWidget* w : p->findChildren<QWidget*>())
                    if (w->isVisibleTo(p))
                        nombres << w->objectName();
                for (const char* n : {"pageSizeCombo", "portrait", "landscape", "reverseLandscape", "reversePortrait"})
                    EXPECT_FALSE(aLaVista(p, n)) << n << " " << nombres.join(QLatin1Char(',')).toStdString();
                p->reject();
            }
        });
        t.start(100);
        QAbstractButton* boton = dlg->findChild<QAbstractButton*>(QStringLiteral("properties"));
        ASSERT_TRUE(boton);
        ASSERT_TRUE(boton->isEnabled());
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_ESPERAR(propiedades != nullptr);
    });
    setPrompts(&prompts);
}

} // namespace
