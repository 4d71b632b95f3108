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
#include <QAbstractItemView>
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

// How the dialog is answered after "Imprimir": with the dialog's own checks, "No" or "Sí" to each
// question; or with Qt's own flow alone, as if the dialog did not refuse the name.
enum class Camino { RechazoDelDialogo, ConElDialogoSi, SoloLaGuardiaSi, SoloLaGuardiaNo };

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
                const bool si = camino == Camino::SoloLaGuardiaSi || camino == Camino::ConElDialogoSi;
                QAbstractButton* boton = cuadro->button(si ? QMessageBox::Yes : QMessageBox::No);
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
            if (!propioFuera && (camino == Camino::SoloLaGuardiaSi || camino == Camino::SoloLaGuardiaNo)) {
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

// Started from another folder than the program's, which is the home folder: Qt's own dialog would print a
// bare name into the home folder. The program's settings files, the system database beside the open
// company and the company's -espera side file are refused as the output file by that name, each with its
// own message, and the dialog stays open.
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

void escribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(bytes);
}

QByteArray leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kCabeceraSqlite("SQLite format 3\0", 16);

// mAvo.ini lists a second company, whose database another copy of the program has open, not this one; a
// copy of a database lies under another name. Whether the program was started from its folder with the
// home folder elsewhere, or the other way round, the dialog refuses the second company's database and its
// side files (also the log not made yet) with that company's name, the system database's side files and a
// relative "Sistema_Zub.db" as the system's, and any file holding a database as one; it stays open and
// nothing is written.
TEST_F(ImpresionBase, TheOutputFileIsNoCompanysDatabaseOfTheListNorAnyDatabase)
{
    escribirArchivo(QDir(home()).filePath(QStringLiteral("mAvo.ini")),
                    "[GENERAL]\r\nCONEXIONES=2\r\n\r\n"
                    "[CONEXION1]\r\nNOMBRE=Planta Demo\r\nSERVER=file:PlantaDemo.db\r\nDATABASE=VelmorantixOne\r\n\r\n"
                    "[CONEXION2]\r\nNOMBRE=OTRA EMPRESA\r\nSERVER=file:Otra.db\r\nDATABASE=VelmorantixOne\r\n");
    const QString otra = QDir(home()).filePath(QStringLiteral("Otra.db"));
    const QByteArray bytesOtra = kCabeceraSqlite + QByteArray(4080, '\0');
    escribirArchivo(otra, bytesOtra);
    escribirArchivo(otra + QStringLiteral("-wal"), QByteArray(32, '\x37'));
    const QString copia = QDir(home()).filePath(QStringLiteral("respaldo.dat"));
    escribirArchivo(copia, bytesOtra);
    QTemporaryDir aparte;

    const QString deOtra = QStringLiteral("es la base de datos de la empresa OTRA EMPRESA; elija otro archivo");
    const QString delSistema = QStringLiteral("es la base de datos del sistema; elija otro archivo");
    struct Caso {
        const char* como;
        QString trabajo, casa;
        QStringList nombres, mensajes;
    };
    const std::vector<Caso> casos = {
        {"started from the program's folder, home elsewhere", home(), aparte.path(),
         {QStringLiteral("Otra.db"), QStringLiteral("Otra.db-wal"), QStringLiteral("Otra.db-journal"),
          otra + QStringLiteral("-shm"), QStringLiteral("Otra.db-espera"), QStringLiteral("Sistema_Zub.db"),
          QStringLiteral("Sistema_Zub.db-wal"), QStringLiteral("Sistema_Zub.db-espera"), QStringLiteral("respaldo.dat")},
         {QStringLiteral("El archivo Otra.db ") + deOtra, QStringLiteral("El archivo Otra.db-wal ") + deOtra,
          QStringLiteral("El archivo Otra.db-journal ") + deOtra, QStringLiteral("El archivo Otra.db-shm ") + deOtra,
          QStringLiteral("El archivo Otra.db-espera ") + deOtra, QStringLiteral("El archivo Sistema_Zub.db ") + delSistema,
          QStringLiteral("El archivo Sistema_Zub.db-wal ") + delSistema,
          QStringLiteral("El archivo Sistema_Zub.db-espera ") + delSistema,
          QStringLiteral("El archivo respaldo.dat es una base de datos; elija otro archivo")}},
        {"started elsewhere, home the program's folder", aparte.path(), home(),
         {QStringLiteral("Otra.db"), otra, copia},
         {QStringLiteral("El archivo Otra.db ") + deOtra, QStringLiteral("El archivo Otra.db ") + deOtra,
          QStringLiteral("El archivo respaldo.dat es una base de datos; elija otro archivo")}},
    };
    for (const Caso& c : casos) {
        QDir::setCurrent(c.trabajo);
        qputenv("HOME", QFile::encodeName(c.casa));
        cuadros.clear();
        seguiaAbierto.clear();
        imprimirA(c.nombres, Camino::RechazoDelDialogo, &desdeLasEtiquetas);
        EXPECT_EQ(cuadros, c.mensajes) << c.como;
        EXPECT_EQ(seguiaAbierto, QList<bool>(c.nombres.size(), true)) << c.como;
        EXPECT_EQ(leerArchivo(otra), bytesOtra) << c.como;
        EXPECT_EQ(leerArchivo(copia), bytesOtra) << c.como;
        EXPECT_FALSE(QFile::exists(otra + QStringLiteral("-journal"))) << c.como;
    }
}

// Started from one folder with the home folder elsewhere: a relative name is printed into the working
// folder, and the question before overwriting is about that file. "No" keeps it and the dialog open; "Sí"
// prints over it; a file of that name in the home folder is never touched, and one only there brings no
// question.
TEST_F(ImpresionBase, TheQuestionBeforeOverwritingIsAboutTheFileThePrinterWrites)
{
    QTemporaryDir trabajo, casa;
    QDir::setCurrent(trabajo.path());
    qputenv("HOME", QFile::encodeName(casa.path()));
    const QString informe = QDir(trabajo.path()).filePath(QStringLiteral("informe.pdf"));
    escribirArchivo(informe, "viejo");
    escribirArchivo(QDir(casa.path()).filePath(QStringLiteral("informe.pdf")), "de la casa");
    escribirArchivo(QDir(casa.path()).filePath(QStringLiteral("solo_en_casa.pdf")), "de la casa");

    imprimirA({QStringLiteral("informe.pdf")}, Camino::RechazoDelDialogo, &desdeLasEtiquetas);
    ASSERT_EQ(cuadros.size(), 1);
    EXPECT_TRUE(cuadros[0].contains(informe)) << cuadros[0].toStdString();
    EXPECT_EQ(seguiaAbierto, QList<bool>{true});
    EXPECT_EQ(leerArchivo(informe), QByteArray("viejo"));

    // The file printed to exists (one question, about it) or does not (none).
    for (const auto& [nombre, preguntas] : {std::pair{"informe.pdf", 1}, std::pair{"solo_en_casa.pdf", 0}}) {
        cuadros.clear();
        seguiaAbierto.clear();
        imprimirA({QString::fromLatin1(nombre)}, Camino::ConElDialogoSi, &desdeLaVistaDeLaOrden);
        const QString escrito = QDir(trabajo.path()).filePath(QString::fromLatin1(nombre));
        ASSERT_EQ(cuadros.size(), preguntas) << nombre << " " << cuadros.join(QLatin1Char('|')).toStdString();
        if (preguntas) {
            EXPECT_TRUE(cuadros[0].contains(escrito)) << cuadros[0].toStdString();
        }
        EXPECT_TRUE(leerArchivo(escrito).startsWith("%PDF")) << nombre;
        EXPECT_EQ(leerArchivo(QDir(casa.path()).filePath(QString::fromLatin1(nombre))), QByteArray("de la casa")) << nombre;
    }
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

// The print dialog's own file chooser ("…") makes a folder ("Nueva carpeta") and deletes and renames
// nothing; the offered PDF name holds no folder the report's title would make; "Propiedades" offers no
// paper size, orientation nor margins.
TEST_F(ImpresionBase, ThePrintDialogsFileChooserNameAndPropertiesKeepToTheReport)
{
    const QString viejo = QDir(home()).filePath(QStringLiteral("viejo.pdf"));
    escribirArchivo(viejo, "viejo");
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
        // Any box the chooser brings ("delete it?") is answered "Sí": a deletion Qt offers would happen.
        QTimer siACuadros;
        QObject::connect(&siACuadros, &QTimer::timeout, [] {
            if (auto* cuadro = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* si = cuadro->button(QMessageBox::Yes))
                    si->click();
        });
        siACuadros.start(100);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!f || elegir)
                return;
            elegir = f;
            // Closed however the checks end, so a failed one does not leave the chooser open.
            struct Cerrar {
                QFileDialog* f;
                ~Cerrar() { f->reject(); }
            } cerrar{f};
            for (const char* accion : {"qt_rename_action", "qt_delete_action"}) {
                auto* a = f->findChild<QAction*>(QLatin1String(accion));
                EXPECT_TRUE(!a || !(a->isVisible() || a->isEnabled())) << accion;
            }
            auto* nueva = f->findChild<QAbstractButton*>(QStringLiteral("newFolderButton"));
            ASSERT_TRUE(nueva);
            ASSERT_TRUE(QTest::qWaitFor([&] { return aLaVista(f, "newFolderButton"); }, 5000)) << "no \"Nueva carpeta\"";
            QTest::mouseClick(nueva, Qt::LeftButton);
            const QString carpeta = QDir(home()).filePath(QStringLiteral("Nueva carpeta"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(carpeta).isDir(); }, 5000)) << "no folder made";
            // Qt opens the new folder's name for editing: the name is kept.
            if (QWidget* editor = QApplication::focusWidget(); editor && qobject_cast<QLineEdit*>(editor))
                QTest::keyClick(editor, Qt::Key_Return);

            // Another entry: F2 renames nothing, Delete deletes nothing.
            auto* lista = f->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            ASSERT_TRUE(lista);
            f->selectFile(QStringLiteral("viejo.pdf"));
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_F2);
            if (QWidget* editor = QApplication::focusWidget(); editor && editor != lista && lista->isAncestorOf(editor)) {
                QTest::keyClicks(editor, QStringLiteral("renombrado"));
                QTest::keyClick(editor, Qt::Key_Return);
            }
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Delete);
            QTest::qWait(300); // room for the box a deletion would ask first
            EXPECT_TRUE(QFile::exists(viejo));
            EXPECT_FALSE(QFile::exists(QDir(home()).filePath(QStringLiteral("renombrado"))));
        });
        t.start(100);
        QAbstractButton* examinar = dlg->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        ASSERT_TRUE(examinar);
        QTest::mouseClick(examinar, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return elegir != nullptr; }, 5000)) << "no file chooser";
        t.stop();
        siACuadros.stop();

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
                for (const char* n : {"pageSizeCombo", "portrait", "landscape", "reverseLandscape", "reversePortrait",
                                      "topMargin", "bottomMargin", "leftMargin", "rightMargin", "unitCombo"})
                    EXPECT_FALSE(aLaVista(p, n)) << n << " " << nombres.join(QLatin1Char(',')).toStdString();
                p->reject();
            }
        });
        t.start(100);
        QAbstractButton* boton = dlg->findChild<QAbstractButton*>(QStringLiteral("properties"));
        ASSERT_TRUE(boton);
        ASSERT_TRUE(boton->isEnabled());
        QTest::mouseClick(boton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return propiedades != nullptr; }, 5000)) << "no properties";
    });
    setPrompts(&prompts);
}

} // namespace
