/*
 * Sets TZ to /etc/localtime only when TZ is empty and that file exists.
 */
#include "platform/core/ZonaHoraria.h"
#include <QFile>
#include <QtGlobal>

void fijarZonaHoraria()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
