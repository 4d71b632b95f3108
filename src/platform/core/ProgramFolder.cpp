/*
 * Resolves the program folder from QX_HOME, else from the executable's folder once an application
 * object exists, else the working directory; relative paths are joined onto it.
 */
#include "platform/core/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>

QString carpetaPrograma()
{
    const QByteArray home = qgetenv("QX_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString rutaPrograma(const QString& relativa)
{
    if (QDir::isAbsolutePath(relativa))
        return relativa;
    return QDir(carpetaPrograma()).filePath(relativa);
}
