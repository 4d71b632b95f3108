#include "shell/Arranque.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"

LineaComandos leerLineaComandos(const QStringList& argumentos)
{
    const QStringList palabras = argumentos.join(QLatin1Char(' ')).split(QLatin1Char(' '));
    LineaComandos r;
    for (int i = 0; i < palabras.size(); ++i) {
        const QString w = palabras[i].toLower();
        QString* destino = nullptr;
        if (w == QLatin1String("-u") || w == QLatin1String("/u"))
            destino = &r.usuario;
        else if (w == QLatin1String("-p") || w == QLatin1String("/p"))
            destino = &r.clave;
        else if (w == QLatin1String("-c") || w == QLatin1String("/c"))
            destino = &r.conexion;
        if (!destino)
            continue;
        // A switch given last has no value: it stays empty.
        if (i + 1 < palabras.size())
            *destino = palabras[i + 1];
        ++i;
    }
    r.autoLogin = (!r.usuario.isEmpty() && !r.clave.isEmpty() && !r.conexion.isEmpty()) ? 1 : 0;
    return r;
}

QString archivoConexiones() { return rutaPrograma(QStringLiteral("mAvo.ini")); }

QVector<ConexionIni> leerConexiones(const QString& archivo)
{
    bool ok = false;
    int n = ini::leer(archivo, QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok || n < 0)
        n = 0;
    QVector<ConexionIni> out;
    for (int i = 1; i <= n; ++i) {
        const QString s = QStringLiteral("CONEXION%1").arg(i);
        auto leer = [&](const char* k) { return ini::leer(archivo, s, QString::fromLatin1(k), QString()); };
        out.push_back({leer("NOMBRE"), leer("SERVER"), leer("DATABASE"), leer("WS1"), leer("WS2"), leer("WEBSERVICE")});
    }
    return out;
}

bool versionPublicadaEsMayor(const QString& publicada, const QString& propia)
{
    return QString::compare(publicada, propia, Qt::CaseSensitive) > 0;
}

QStringList argumentosActualizador(const QString& servidor, const QString& usuario, const QString& clave, int posicion)
{
    return {QStringLiteral("/s"), servidor.trimmed(), QStringLiteral("/m"), QStringLiteral("7"), QStringLiteral("/u"), usuario,
            QStringLiteral("/p"), clave, QStringLiteral("/c"), QString::number(posicion)};
}
