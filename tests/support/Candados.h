#pragma once
// What another program sees of a company database this test process holds: its locks, its bytes, a write.
#include "db/ServerCall.h"
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// POSIX locks this process holds on a database's files, as /proc/locks lists them.
inline int candados(const QString& base)
{
    QSet<QString> inodos;
    for (const char* s : {"", "-wal", "-shm"}) {
        struct stat st {};
        if (::stat(QFile::encodeName(base + QLatin1String(s)).constData(), &st) == 0)
            inodos.insert(QStringLiteral(":%1").arg(quint64(st.st_ino)));
    }
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pid = QString::number(::getpid());
    int n = 0;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QStringList c = QString::fromLatin1(linea).simplified().split(QLatin1Char(' '));
        // "1: POSIX ADVISORY READ 1234 08:02:131090 128 128"; a waiter has "->" after the number.
        const int i = c.value(1) == QLatin1String("->") ? 1 : 0;
        if (c.size() >= 6 + i && c.value(1 + i) == QLatin1String("POSIX") && c.value(4 + i) == pid)
            for (const QString& ino : inodos)
                if (c.value(5 + i).endsWith(ino))
                    ++n;
    }
    return n;
}

// How many of a database's files this process holds any POSIX lock on. Closing any descriptor of a file
// drops every lock on it, so a file leaves this count; how many locks SQLite holds on one varies with
// what the connection does.
inline int archivosConCandado(const QString& base)
{
    int n = 0;
    for (const char* s : {"", "-wal", "-shm"}) {
        struct stat st {};
        if (::stat(QFile::encodeName(base + QLatin1String(s)).constData(), &st) != 0)
            continue;
        const QString ino = QStringLiteral(":%1").arg(quint64(st.st_ino));
        QFile f(QStringLiteral("/proc/locks"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QString pid = QString::number(::getpid());
        for (const QByteArray& linea : f.readAll().split('\n')) {
            const QStringList c = QString::fromLatin1(linea).simplified().split(QLatin1Char(' '));
            const int i = c.value(1) == QLatin1String("->") ? 1 : 0;
            if (c.size() >= 6 + i && c.value(1 + i) == QLatin1String("POSIX") && c.value(4 + i) == pid
                && c.value(5 + i).endsWith(ino)) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// What a program outside the C library's calls does (a careless plug-in making system calls itself):
// it opens the file and closes it again, and Linux drops every lock this process holds on it.
inline bool abrirYCerrarPorDebajo(const QString& archivo)
{
    const long fd = ::syscall(SYS_openat, AT_FDCWD, QFile::encodeName(archivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::syscall(SYS_close, fd);
    return true;
}

// A program run to its end beside this one; what it printed.
inline QString correrProceso(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// A write of the test's own: the value of parameter `parametro`.
inline db::ServerCall parametroDePrueba(const QString& parametro, const QString& valor)
{
    return db::ServerCall(QStringLiteral("zubSetParametros"))
        .opcion(QStringLiteral("A"))
        .text(QStringLiteral("Parametro"), parametro)
        .text(QStringLiteral("Valor"), valor)
        .text(QStringLiteral("ValorA"), {})
        .text(QStringLiteral("Unico"), QStringLiteral("N"))
        .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"));
}
