// While a connection holds a company database, nothing else in the process may open, write, rename or
// delete its files: Linux drops SQLite's locks on a file when any descriptor of it closes, and a file
// truncated in place loses every record.
#include "Candados.h"
#include "QxTest.h"
#include "db/DbError.h"
#include "db/GuardiaArchivos.h"
#include "server/Bd.h"
#include "server/StandIn.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of a file as another program reads them (reading them here would drop the locks).
QString huellaDe(const QString& archivo)
{
    return correrProceso(QStringLiteral("sha256sum"), {archivo}).section(QLatin1Char(' '), 0, 0);
}

QString rutaQxDb() { return QStringLiteral(QX_BIN_DIR "/qx-db"); }

class GuardiaArchivos : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        anterior_ = QDir::currentPath();
        QDir::setCurrent(home());
        bd_ = std::make_unique<standin::Servidor>(dbPath());
        escribir(QStringLiteral("antes"));
    }
    void TearDown() override
    {
        bd_.reset();
        QDir::setCurrent(anterior_);
        QxTest::TearDown();
    }
    void escribir(const QString& valor)
    {
        const db::Answer r = bd_->call(parametroDePrueba(QStringLiteral("PRUEBA_GUARDIA"), valor));
        ASSERT_EQ(r.value(0, QStringLiteral("Error")).str(), QString());
    }
    QString guardado()
    {
        return bd_->query(QStringLiteral("SELECT Valor FROM Parametros WHERE Parametro='PRUEBA_GUARDIA'")).value(0, 0).str();
    }

    std::unique_ptr<standin::Servidor> bd_;
    QString anterior_;
};

TEST_F(GuardiaArchivos, EveryPathCallOnTheDatabasesFilesIsRefusedAndTheLocksAndBytesStay)
{
    guardado(); // a read: the connection at rest
    const int antes = archivosConCandado(dbPath());
    ASSERT_GT(antes, 0);
    const QString db = dbPath();
    const QString huellaAntes = huellaDe(db);
    const QString enlace = QDir(home()).filePath(QStringLiteral("otro_nombre.db"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(enlace).constData()), 0);

    // Each file by its own name, by a relative name, and the journal, which does not exist (yet); another
    // name of the same file for what reaches the file (removing that name leaves the database whole).
    const QStringList archivos{db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"),
                               db + QStringLiteral("-journal"), QStringLiteral("PlantaDemo.db"),
                               QStringLiteral("./sub/../PlantaDemo.db-wal"), enlace};
    QDir(home()).mkdir(QStringLiteral("sub"));
    const QString fuera = QDir(home()).filePath(QStringLiteral("fuera.txt"));

    using Intento = std::function<bool(const QByteArray&)>; // true when the call went through
    struct Caso {
        const char* nombre;
        bool alArchivo; // reaches the file, not only its name
        Intento intento;
    };
    const std::vector<Caso> intentos = {
        {"QFile read", true, [](const QByteArray& r) { QFile f(QFile::decodeName(r)); return f.open(QIODevice::ReadOnly); }},
        {"QFile append", true, [](const QByteArray& r) { QFile f(QFile::decodeName(r)); return f.open(QIODevice::Append); }},
        {"QFile truncate", true, [](const QByteArray& r) { QFile f(QFile::decodeName(r)); return f.open(QIODevice::WriteOnly); }},
        {"fopen", true, [](const QByteArray& r) { FILE* f = std::fopen(r.constData(), "rb"); if (f) std::fclose(f); return f != nullptr; }},
        {"fopen w", true, [](const QByteArray& r) { FILE* f = std::fopen(r.constData(), "wb"); if (f) std::fclose(f); return f != nullptr; }},
        {"open", true, [](const QByteArray& r) { const int fd = ::open(r.constData(), O_RDONLY); if (fd >= 0) ::close(fd); return fd >= 0; }},
        {"openat", true, [](const QByteArray& r) { const int fd = ::openat(AT_FDCWD, r.constData(), O_RDWR | O_CREAT, 0600); if (fd >= 0) ::close(fd); return fd >= 0; }},
        {"creat", true, [](const QByteArray& r) { const int fd = ::creat(r.constData(), 0600); if (fd >= 0) ::close(fd); return fd >= 0; }},
        {"truncate", true, [](const QByteArray& r) { return ::truncate(r.constData(), 0) == 0; }},
        {"rename from", false, [&](const QByteArray& r) { return std::rename(r.constData(), QFile::encodeName(fuera).constData()) == 0; }},
        {"rename onto", false, [&](const QByteArray& r) {
             QFile f(fuera);
             f.open(QIODevice::WriteOnly);
             f.close();
             return std::rename(QFile::encodeName(fuera).constData(), r.constData()) == 0;
         }},
        {"QFile::rename", false, [&](const QByteArray& r) { return QFile::rename(QFile::decodeName(r), fuera + QStringLiteral("2")); }},
        {"remove", false, [](const QByteArray& r) { return std::remove(r.constData()) == 0; }},
        {"unlink", false, [](const QByteArray& r) { return ::unlink(r.constData()) == 0; }},
        {"QFile::remove", false, [](const QByteArray& r) { return QFile::remove(QFile::decodeName(r)); }},
    };
    for (const QString& archivo : archivos)
        for (const Caso& c : intentos) {
            if (archivo == enlace && !c.alArchivo)
                continue;
            errno = 0;
            EXPECT_FALSE(c.intento(QFile::encodeName(archivo))) << c.nombre << " " << archivo.toStdString();
            EXPECT_EQ(archivosConCandado(db), antes) << c.nombre << " " << archivo.toStdString();
        }
    EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
    EXPECT_TRUE(QFile::exists(db + QStringLiteral("-wal")));
    EXPECT_EQ(huellaDe(db), huellaAntes);

    // Other files of the folder are the program's as before.
    QFile libre(QDir(home()).filePath(QStringLiteral("PlantaDemo.db.pdf")));
    EXPECT_TRUE(libre.open(QIODevice::WriteOnly));
    libre.close();
    EXPECT_TRUE(libre.remove());

    // Another program checks the database (it would delete the log if we held no lock), then we write.
    correrProceso(rutaQxDb(), {db, QStringLiteral("check")});
    EXPECT_TRUE(QFile::exists(db + QStringLiteral("-wal")));
    escribir(QStringLiteral("despues"));
    EXPECT_EQ(guardado(), QStringLiteral("despues"));
    EXPECT_EQ(bd_->query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));

    // Once no connection holds it, the file is an ordinary file again.
    bd_.reset();
    QFile f(db);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(15) == "SQLite format 3");
}

// The -journal name of an open database cannot be made by any call that makes a name: as a link, a folder
// or a device every later open of the database would fail, as a pipe it would hang. A symbolic link to the
// missing journal does not let it be created through the link, and QSaveFile (which links its finished
// file into place) cannot write it either.
TEST_F(GuardiaArchivos, NoCallMakesTheJournalsNameWhileTheDatabaseIsOpen)
{
    guardado();
    const int antes = archivosConCandado(dbPath());
    const QByteArray diario = QFile::encodeName(dbPath() + QStringLiteral("-journal"));
    const QByteArray relativo = "PlantaDemo.db-journal";
    const QByteArray otro = QFile::encodeName(QDir(home()).filePath(QStringLiteral("otro.txt")));
    const QByteArray carpeta = QFile::encodeName(QDir(home()).filePath(QStringLiteral("una_carpeta")));
    {
        QFile f(QFile::decodeName(otro));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    using Intento = std::function<int(const QByteArray&)>; // the call's result (0 or a descriptor: made)
    const std::vector<std::pair<const char*, Intento>> intentos = {
        {"link", [&](const QByteArray& r) { return ::link(otro.constData(), r.constData()); }},
        {"linkat", [&](const QByteArray& r) { return ::linkat(AT_FDCWD, otro.constData(), AT_FDCWD, r.constData(), 0); }},
        {"symlink", [&](const QByteArray& r) { return ::symlink(otro.constData(), r.constData()); }},
        {"symlinkat", [&](const QByteArray& r) { return ::symlinkat(otro.constData(), AT_FDCWD, r.constData()); }},
        {"mkdir", [](const QByteArray& r) { return ::mkdir(r.constData(), 0700); }},
        {"mkdirat", [](const QByteArray& r) { return ::mkdirat(AT_FDCWD, r.constData(), 0700); }},
        {"rename a folder onto", [&](const QByteArray& r) {
             ::mkdir(carpeta.constData(), 0700);
             return std::rename(carpeta.constData(), r.constData());
         }},
        {"renameat a folder onto", [&](const QByteArray& r) {
             ::mkdir(carpeta.constData(), 0700);
             return ::renameat(AT_FDCWD, carpeta.constData(), AT_FDCWD, r.constData());
         }},
        {"mknod", [](const QByteArray& r) { return ::mknod(r.constData(), S_IFIFO | 0600, 0); }},
        {"mknodat", [](const QByteArray& r) { return ::mknodat(AT_FDCWD, r.constData(), S_IFREG | 0600, 0); }},
        {"mkfifo", [](const QByteArray& r) { return ::mkfifo(r.constData(), 0600); }},
        {"mkfifoat", [](const QByteArray& r) { return ::mkfifoat(AT_FDCWD, r.constData(), 0600); }},
        {"QSaveFile", [](const QByteArray& r) {
             QSaveFile f(QFile::decodeName(r));
             if (!f.open(QIODevice::WriteOnly))
                 return -1;
             f.write("%PDF-1.4");
             return f.commit() ? 0 : -1;
         }},
    };
    // A name ending in "/" names the same entry to mkdir and rename.
    for (const QByteArray& ruta : {diario, relativo, diario + "/", relativo + "//"})
        for (const auto& [nombre, intento] : intentos) {
            EXPECT_LT(intento(ruta), 0) << nombre << " " << ruta.constData();
            struct stat st {};
            EXPECT_NE(::lstat(diario.constData(), &st), 0) << nombre << " " << ruta.constData();
            if (::lstat(diario.constData(), &st) == 0) {
                ::rmdir(diario.constData());
                correrProceso(QStringLiteral("rm"), {QStringLiteral("-f"), QFile::decodeName(diario)});
            }
        }

    // A link made beforehand to the missing journal, absolute or relative: opening it does not create it.
    const QByteArray enlace = QFile::encodeName(QDir(home()).filePath(QStringLiteral("enlace.pdf")));
    for (const QByteArray& destino : {diario, relativo, QByteArray("./sub/../PlantaDemo.db-journal")}) {
        QDir(home()).mkdir(QStringLiteral("sub"));
        ::unlink(enlace.constData());
        ASSERT_EQ(::symlink(destino.constData(), enlace.constData()), 0);
        const int fd = ::open(enlace.constData(), O_WRONLY | O_CREAT, 0600);
        EXPECT_LT(fd, 0) << destino.constData();
        if (fd >= 0)
            ::close(fd);
        QFile f(QFile::decodeName(enlace));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly)) << destino.constData();
        EXPECT_FALSE(QFile::exists(QFile::decodeName(diario))) << destino.constData();
    }
    // The link itself may be removed, and other files linked and made as before.
    EXPECT_EQ(::unlink(enlace.constData()), 0);
    EXPECT_EQ(::symlink(otro.constData(), enlace.constData()), 0);
    EXPECT_EQ(::mkdir(QFile::encodeName(QDir(home()).filePath(QStringLiteral("carpeta"))).constData(), 0700), 0);

    EXPECT_EQ(archivosConCandado(dbPath()), antes);
    correrProceso(rutaQxDb(), {dbPath(), QStringLiteral("check")});
    escribir(QStringLiteral("despues"));
    EXPECT_EQ(guardado(), QStringLiteral("despues"));
}

// A backup made as another hard link of the database (ln PlantaDemo.db respaldo/copia.db) may be removed
// or renamed away: the database keeps its own name, its bytes and the program's locks. Opening the backup
// still reaches the database and stays refused, and so do the database's own names.
TEST_F(GuardiaArchivos, AnotherHardLinkOfTheDatabaseMayBeRemovedButNotOpened)
{
    guardado();
    const int antes = archivosConCandado(dbPath());
    const QString huellaAntes = huellaDe(dbPath());
    const QByteArray db = QFile::encodeName(dbPath());
    ASSERT_TRUE(QDir(home()).mkdir(QStringLiteral("respaldo")));
    const QByteArray copia = QFile::encodeName(QDir(home()).filePath(QStringLiteral("respaldo/copia.db")));
    const QByteArray movida = QFile::encodeName(QDir(home()).filePath(QStringLiteral("respaldo/copia2.db")));

    using Quitar = std::function<bool(const QByteArray&)>; // true when the name is gone
    const std::vector<std::pair<const char*, Quitar>> quitar = {
        {"unlink", [](const QByteArray& r) { return ::unlink(r.constData()) == 0; }},
        {"unlinkat", [](const QByteArray& r) { return ::unlinkat(AT_FDCWD, r.constData(), 0) == 0; }},
        {"remove", [](const QByteArray& r) { return std::remove(r.constData()) == 0; }},
        {"QFile::remove", [](const QByteArray& r) { return QFile::remove(QFile::decodeName(r)); }},
        {"rename away", [&](const QByteArray& r) {
             const bool hecho = std::rename(r.constData(), movida.constData()) == 0;
             const int error = errno;
             ::unlink(movida.constData());
             errno = error;
             return hecho;
         }},
    };
    // By its full name and relative to the working folder (the program's folder), from inside another.
    for (const QByteArray& nombre : {copia, QByteArray("respaldo/copia.db"), QByteArray("sub/../respaldo/copia.db")})
        for (const auto& [como, fn] : quitar) {
            QDir(home()).mkdir(QStringLiteral("sub"));
            ASSERT_EQ(::link(db.constData(), copia.constData()), 0) << como;
            const int fd = ::open(nombre.constData(), O_RDONLY);
            EXPECT_LT(fd, 0) << "opened " << como << " " << nombre.constData();
            if (fd >= 0)
                ::close(fd);
            EXPECT_TRUE(fn(nombre)) << como << " " << nombre.constData() << ": " << std::strerror(errno);
            struct stat st {};
            EXPECT_NE(::lstat(copia.constData(), &st), 0) << como << " " << nombre.constData();
            ::unlink(copia.constData());
            EXPECT_EQ(archivosConCandado(dbPath()), antes) << como;
        }
    for (const auto& [como, fn] : quitar) {
        errno = 0;
        EXPECT_FALSE(fn(db)) << como;
        EXPECT_EQ(errno, EACCES) << como;
    }
    EXPECT_EQ(huellaDe(dbPath()), huellaAntes);
    correrProceso(rutaQxDb(), {dbPath(), QStringLiteral("check")});
    escribir(QStringLiteral("despues"));
    EXPECT_EQ(guardado(), QStringLiteral("despues"));
    EXPECT_EQ(bd_->query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).str(), QStringLiteral("ok"));
}

// A file overwritten in place by another program (the same inode, so the replaced-file check cannot
// see it): the next write is refused in Spanish, and so is every later one.
TEST_F(GuardiaArchivos, ADatabaseOverwrittenInPlaceRefusesTheNextWrite)
{
    correrProceso(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("printf '%%PDF-1.4 otra cosa' | dd of='%1' conv=notrunc 2>/dev/null").arg(dbPath())});
    try {
        bd_->call(parametroDePrueba(QStringLiteral("PRUEBA_GUARDIA"), QStringLiteral("perdido")));
        ADD_FAILURE() << "the write was taken";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(standin::kMensajeCerrada))) << e.what();
    }
    EXPECT_THROW(bd_->call(parametroDePrueba(QStringLiteral("PRUEBA_GUARDIA"), QStringLiteral("perdido"))), db::DbError);
}

// A file under the system database's name that is no database (a document printed to that name) is named
// in Spanish, with what to do, each time a connection opens; a missing one is no error.
TEST_F(QxTest, ASystemDatabaseThatIsNoDatabaseIsNamedInSpanish)
{
    const QString sistema = QDir(home()).filePath(QStringLiteral("Sistema_Zub.db"));
    QFile::remove(sistema);
    {
        QFile pdf(sistema);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n" + QByteArray(4096, 'x'));
    }
    for (int vez = 0; vez < 2; ++vez) {
        try {
            standin::Servidor s(dbPath());
            ADD_FAILURE() << "opened";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("El archivo %1 no es una base de datos; retirelo o reemplacelo por "
                                                      "la base del sistema")
                                           .arg(sistema));
        }
    }
    QFile::remove(sistema);
    EXPECT_NO_THROW(standin::Servidor s(dbPath()));
}

} // namespace
