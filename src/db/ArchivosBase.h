#pragma once
#include <QString>
#include <QStringList>

// The company database files this process has open through SQLite. SQLite's locks on a file are POSIX
// locks, which Linux drops for the whole process as soon as any descriptor of that file is closed: no
// other code of the program may open these files while a connection holds them (another copy would then
// think itself the last user and delete the log under us).
namespace db {

// Device and inode of the file at `ruta` (stat only: it opens nothing); false when there is none.
struct IdArchivo {
    quint64 dev = 0, ino = 0;
    bool operator==(const IdArchivo& o) const { return dev == o.dev && ino == o.ino; }
};
bool idArchivo(const QString& ruta, IdArchivo& id);

// Counted: a path registered twice is forgotten after two calls.
void registrarBaseAbierta(const QString& ruta);
void olvidarBaseAbierta(const QString& ruta);

// True when `ruta` is an open company database, or its -wal, -shm or -journal file (found by device and
// inode, so another name of the same file counts too).
bool esArchivoDeBaseAbierta(const QString& ruta);

// The absolute paths of the databases open now (the companies' and the attached system database).
QStringList basesAbiertas();

} // namespace db
