#include "db/ArchivosBase.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <sys/stat.h>

namespace db {

namespace {

struct Clave {
    dev_t dev;
    ino_t ino;
    bool operator==(const Clave& o) const { return dev == o.dev && ino == o.ino; }
};
size_t qHash(const Clave& c, size_t semilla = 0) { return ::qHash(quint64(c.ino), semilla) ^ size_t(c.dev); }

QMutex gMutex;
QHash<QString, int>& rutas()
{
    static QHash<QString, int> r;
    return r;
}

bool clave(const QString& ruta, Clave& c)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return false;
    c = {st.st_dev, st.st_ino};
    return true;
}

} // namespace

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
    QString base = QFileInfo(ruta).absoluteFilePath();
    for (const char* sufijo : {"-wal", "-shm", "-journal"})
        if (base.endsWith(QLatin1String(sufijo))) {
            base.chop(int(qstrlen(sufijo)));
            break;
        }
    QStringList abiertas;
    {
        QMutexLocker l(&gMutex);
        abiertas = rutas().keys();
    }
    // stat only: it opens nothing, so it cannot disturb the locks.
    Clave buscada{}, propia{};
    const bool existe = clave(base, buscada);
    for (const QString& a : abiertas) {
        if (a == base)
            return true;
        if (existe && clave(a, propia) && propia == buscada)
            return true;
    }
    return false;
}

} // namespace db
