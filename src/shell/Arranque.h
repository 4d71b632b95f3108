#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// Command line: -u / -p / -c (or /u /p /c, any letter case), each followed by its value.
struct LineaComandos {
    QString usuario;   // gArgUsuario
    QString clave;     // gArgClave
    QString conexion;  // gArgConexion: position in the connection list, "0" for the first
    int autoLogin = 0; // 1 when all three were given
};
// The words are the command line split at every single blank (empty words count).
LineaComandos leerLineaComandos(const QStringList& argumentos);

// A company connection of mAvo.ini.
struct ConexionIni {
    QString nombre, server, database, ws1, ws2, webservice;
};
QString archivoConexiones(); // mAvo.ini in the program folder
QVector<ConexionIni> leerConexiones(const QString& archivo);

// The published version is newer when it sorts after ours as plain text, character by character.
bool versionPublicadaEsMayor(const QString& publicada, const QString& propia);

// Arguments of the updater hand-over.
QStringList argumentosActualizador(const QString& servidor, const QString& usuario, const QString& clave, int posicion);
