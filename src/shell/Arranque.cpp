/*
 * Reads the user, password and connection switches from the command line, loads the company
 * connections listed in an INI file in the program folder, compares version strings as plain text,
 * and builds the updater's argument list.
 */
#include "shell/Arranque.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include "platform/core/ProgramFolder.h"

LineaComandos leerLineaComandos(const QStringList& argumentos)
{
    // Joining and splitting again treats a blank inside an argument as a word break.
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
        // A word that is not a switch is skipped.
        if (!destino)
            continue;
        // A switch given last has no value: it stays empty.
        if (i + 1 < palabras.size())
            *destino = palabras[i + 1];
        // The next word is taken even when it is another switch: "-u -p x" sets usuario to "-p"
        // and leaves clave empty.
        ++i;
    }
    // 1 only when all three values are non-empty.
    r.autoLogin = (!r.usuario.isEmpty() && !r.clave.isEmpty() && !r.conexion.isEmpty()) ? 1 : 0;
    return r;
}

QString archivoConexiones() { return rutaPrograma(QStringLiteral("mAvo.ini")); }

QVector<ConexionIni> leerConexiones(const QString& archivo)
{
    // Read once: a large count costs one lookup per value, not one read of the file.
    const ini::Contenido c(archivo);
    // A 16-bit whole number; one outside that range, or no whole number, counts as none.
    const LecturaNumero l = LeerNumero(c.leer(QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("0")),
                                       TipoNumero::Entero16);
    // A count of "3" reads sections CONEXION1 to CONEXION3; "-2", "abc" or an out-of-range value
    // reads none.
    const int n = l.valido() && l.completo && l.entero > 0 ? int(l.entero) : 0;
    QVector<ConexionIni> out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const QString s = QStringLiteral("CONEXION%1").arg(i);
        auto leer = [&](const char* k) { return c.leer(s, QString::fromLatin1(k), QString()); };
        // Missing keys read as empty strings.
        out.push_back({leer("NOMBRE"), leer("SERVER"), leer("DATABASE"), leer("WS1"), leer("WS2"), leer("WEBSERVICE")});
    }
    return out;
}

bool versionPublicadaEsMayor(const QString& publicada, const QString& propia)
{
    // Compares character by character: "10" sorts before "9", so a published "10" is not newer
    // than "9".
    return QString::compare(publicada, propia, Qt::CaseSensitive) > 0;
}

QStringList argumentosActualizador(const QString& servidor, const QString& usuario, const QString& clave, int posicion)
{
    // The switches go in a fixed order; only the server is trimmed.
    return {QStringLiteral("/s"), servidor.trimmed(), QStringLiteral("/m"), QStringLiteral("7"), QStringLiteral("/u"), usuario,
            QStringLiteral("/p"), clave, QStringLiteral("/c"), QString::number(posicion)};
}
