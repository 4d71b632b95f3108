#include "db/ArchivosBase.h"
#include "db/GuardiaArchivos.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace db {

bool idArchivo(const QString& ruta, IdArchivo& id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return false;
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

// The registry lives with the process guard, which refuses every other opening of these files.
void registrarBaseAbierta(const QString& ruta)
{
    guardarBase(QFile::encodeName(QFileInfo(ruta).absoluteFilePath()).constData());
}

void olvidarBaseAbierta(const QString& ruta)
{
    soltarBase(QFile::encodeName(QFileInfo(ruta).absoluteFilePath()).constData());
}

bool esArchivoDeBaseAbierta(const QString& ruta)
{
    // stat only: it opens nothing, so it cannot disturb the locks.
    return rutaGuardada(QFile::encodeName(QFileInfo(ruta).absoluteFilePath()).constData());
}

QStringList basesAbiertas()
{
    QStringList rutas;
    for (const std::string& r : rutasGuardadas())
        rutas << QFile::decodeName(QByteArray::fromStdString(r));
    return rutas;
}

} // namespace db
