#pragma once
#include "QxTest.h"
#include "platform/core/IniFile.h"
#include "shell/Globales.h"
#include "shell/Login.h"
#include <QDir>
#include <QFile>

// The logins' run state cleared, and the connections file written as each test needs it.
class LoginBase : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        gArgUsuario.clear();
        gArgClave.clear();
        gArgConexion.clear();
        gAutoLogin = 0;
        gCambiarClave = false;
    }

    // One row a connection: NOMBRE, SERVER, DATABASE, WS1, WS2, WEBSERVICE.
    void escribirConexiones(const QVector<QStringList>& filas)
    {
        const QString f = rutaIni();
        QFile::remove(f);
        ini::escribir(f, "GENERAL", "CONEXIONES", QString::number(filas.size()));
        const char* claves[] = {"NOMBRE", "SERVER", "DATABASE", "WS1", "WS2", "WEBSERVICE"};
        for (int i = 0; i < filas.size(); ++i)
            for (int k = 0; k < 6; ++k)
                ini::escribir(f, QStringLiteral("CONEXION%1").arg(i + 1), claves[k], filas[i][k]);
    }
    QString rutaIni() const { return QDir(home()).filePath("mAvo.ini"); }
};
