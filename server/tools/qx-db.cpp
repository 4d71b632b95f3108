// qx-db: the stand-in company database from the command line.
//   qx-db PATH init ["yyyy-MM-dd HH:mm"]   create and seed (optionally with the clock fixed first)
//   qx-db PATH clock "2025-03-05 10:30"     fix the clock;  qx-db PATH clock now   back to local time
//   qx-db PATH check                        exit 1 when the file lacks tables or indexes of the current stand-in or holds an older design of one
//   qx-db PATH "Exec zubX @Opcion='01', …"  run a procedure call and print the answer
//   qx-db PATH "SELECT …"                   run a plain statement and print the answer
#include "db/DbError.h"
#include "db/GuardiaArchivos.h"
#include "db/ServerCall.h"
#include "platform/core/ZonaHoraria.h"
#include "server/StandIn.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

namespace {

int uso()
{
    std::fputs("uso: qx-db RUTA init [\"aaaa-mm-dd hh:mm\"]\n"
               "     qx-db RUTA check\n"
               "     qx-db RUTA clock \"aaaa-mm-dd hh:mm\" | now\n"
               "     qx-db RUTA \"Exec zubX @Opcion='01', @Id=12\"\n"
               "     qx-db RUTA \"SELECT ...\"\n",
               stderr);
    return 2;
}

QDateTime leerFecha(const QString& s)
{
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        QDateTime t = QDateTime::fromString(s.trimmed(), QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    return {};
}

void imprimir(const QString& s)
{
    const QByteArray u = s.toUtf8();
    std::fwrite(u.constData(), 1, size_t(u.size()), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The databases hold operators' PINs and password hashes: every file made here (the database, its
    // -wal and -shm, Sistema_Zub.db) is its owner's only.
    ::umask(077);
    // The open database's files are SQLite's alone, in this process too.
    db::instalarGuardiaArchivos();
    fijarZonaHoraria();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return uso();
    const QString path = args[0];
    const QString orden = args[1];
    try {
        if (orden == QLatin1String("init")) {
            if (args.size() > 3)
                return uso();
            QDateTime reloj;
            if (args.size() == 3 && !(reloj = leerFecha(args[2])).isValid())
                return uso();
            standin::crearBaseDatos(path, reloj);
            const QString sistema = QFileInfo(path).dir().filePath(QStringLiteral("Sistema_Zub.db"));
            for (const QString& f : {path, sistema})
                if (QFile::exists(f))
                    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            imprimir(QStringLiteral("Base de datos creada: %1\n").arg(path));
            return 0;
        }
        if (orden == QLatin1String("check")) {
            const QStringList faltan = standin::tablasQueFaltan(path);
            const QStringList cambiadas = standin::tablasCambiadas(path);
            if (faltan.isEmpty() && cambiadas.isEmpty())
                return 0;
            if (!faltan.isEmpty())
                std::fprintf(stderr, "La base de datos %s es de una version anterior; le faltan las tablas o indices: %s\n",
                             path.toLocal8Bit().constData(), faltan.join(QStringLiteral(", ")).toLocal8Bit().constData());
            if (!cambiadas.isEmpty())
                std::fprintf(stderr, "La base de datos %s es de una version anterior; cambio la definicion de las tablas o indices: %s\n",
                             path.toLocal8Bit().constData(), cambiadas.join(QStringLiteral(", ")).toLocal8Bit().constData());
            return 1;
        }
        if (orden == QLatin1String("clock")) {
            if (args.size() != 3)
                return uso();
            standin::Servidor s(path);
            if (args[2] == QLatin1String("now")) {
                s.relojDelSistema();
            } else {
                const QDateTime t = leerFecha(args[2]);
                if (!t.isValid())
                    return uso();
                s.fijarReloj(t);
            }
            imprimir(s.ahora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\n'));
            return 0;
        }
        if (args.size() != 2)
            return uso();
        standin::Servidor s(path);
        const db::Answer a = standin::esExec(orden) ? s.call(standin::parsearExec(orden)) : s.query(orden);
        if (a.columnCount() > 0)
            imprimir(a.toTsv());
        return 0;
    } catch (const db::DbError& e) {
        // The statement was typed on the command line: no secret of it goes back out.
        std::fprintf(stderr, "%s\n", standin::enmascararMensaje(e.description(), orden).toUtf8().constData());
        return 1;
    }
}
