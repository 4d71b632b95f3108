#include "shell/WMIProcess.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <unistd.h>

namespace {

QString& carpeta()
{
    static QString c = QStringLiteral("/proc");
    return c;
}

constexpr int kMaxProcesos = 1024;

} // namespace

void setCarpetaProcesos(const QString& c) { carpeta() = c.isEmpty() ? QStringLiteral("/proc") : c; }

bool ProcesoActivo(const QString& nombre)
{
    const QString buscado = nombre.toUpper();
    QDir dir(carpeta());
    if (!dir.exists())
        return false;
    // Process ids in ascending order, as the system hands them out.
    QVector<qint64> ids;
    for (const QString& e : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 id = e.toLongLong(&ok);
        if (ok && id > 0)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    if (ids.size() > kMaxProcesos)
        ids.resize(kMaxProcesos);

    for (qint64 id : ids) {
        // The executable's path; unreadable for processes we may not inspect, absent for kernel threads.
        const QByteArray enlace = QFile::encodeName(dir.filePath(QString::number(id) + QStringLiteral("/exe")));
        char destino[4096];
        const ssize_t n = ::readlink(enlace.constData(), destino, sizeof destino);
        if (n <= 0)
            continue;
        QString ruta = QFile::decodeName(QByteArray(destino, int(n)));
        // A program replaced on disk while it runs still counts under its name.
        const QString borrado = QStringLiteral(" (deleted)");
        if (ruta.endsWith(borrado))
            ruta.chop(borrado.size());
        const QString base = ruta.mid(ruta.lastIndexOf(QLatin1Char('/')) + 1);
        if (base.size() == buscado.size() && base.toUpper() == buscado)
            return true;
    }
    return false;
}
