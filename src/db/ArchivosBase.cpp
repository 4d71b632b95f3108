#include "db/ArchivosBase.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <sys/stat.h>

namespace db {

namespace {

QMutex gMutex;
QHash<QString, int>& rutas()
{
    static QHash<QString, int> r;
    return r;
}

} // namespace

bool idArchivo(const QString& ruta, IdArchivo& id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return false;
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

void registrarBaseAbierta(const QString& ruta)
{
    QMutexLocker l(&gMutex);
    ++rutas()[QFileInfo(ruta).absoluteFilePath()];
}

void olvidarBaseAbierta(const QString& ruta)
{
    QMutexLocker l(&gMutex);
    auto it = rutas().find(QFileInfo(ruta).absoluteFilePath());
    if (it != rutas().end() && --it.value() <= 0)
        rutas().erase(it);
}

bool esArchivoDeBaseAbierta(const QString& ruta)
{
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    QStringList abiertas;
    {
        QMutexLocker l(&gMutex);
        abiertas = rutas().keys();
    }
    // stat only: it opens nothing, so it cannot disturb the locks.
    IdArchivo buscada, propia;
    const bool existe = idArchivo(absoluta, buscada);
    for (const QString& a : abiertas)
        for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) {
            const QString archivo = a + QLatin1String(sufijo);
            if (archivo == absoluta || (existe && idArchivo(archivo, propia) && propia == buscada))
                return true;
        }
    return false;
}

} // namespace db
