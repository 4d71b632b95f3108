/*
 * Holds the gateway in use and builds the ERP connection settings from QxConfig.Ini. When no
 * gateway is installed, every call goes to the shipped one, which refuses.
 */
#include "closing/PasarelaErp.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"

namespace erp {

namespace {
std::unique_ptr<Pasarela>& instalada()
{
    // This stays empty until setPasarela installs a gateway. Because setPasarela destroys the
    // previous one, a reference returned by pasarela() must not be kept across that call.
    static std::unique_ptr<Pasarela> p;
    return p;
}
} // namespace

QString PasarelaNoDisponible::mensaje()
{
    return QStringLiteral("La interfaz de programacion del ERP no esta disponible en este equipo: su biblioteca cliente"
                          " solo existe para Windows. No se envio nada al ERP.");
}

Conexion conexionDeConfiguracion(const QString& baseEmpresa)
{
    const ini::Contenido ini(rutaPrograma(QStringLiteral("QxConfig.Ini")));
    const QString s = QStringLiteral("ERP");
    // A missing or non-numeric key gives the default; for example, an absent IDIOMA gives 25.
    const auto entero = [&](const char* clave, int def) {
        bool ok = false;
        const int v = ini.leer(s, QString::fromLatin1(clave)).trimmed().toInt(&ok);
        return ok ? v : def;
    };
    Conexion c;
    c.servidor = ini.leer(s, QStringLiteral("SERVIDOR")).trimmed();
    c.tipoServidor = entero("TIPO_SERVIDOR", 10);
    c.usuarioBd = ini.leer(s, QStringLiteral("USUARIO_BD")).trimmed();
    // Passwords are taken as stored, without trimming, unlike the other text keys.
    c.claveBd = ini.leer(s, QStringLiteral("CLAVE_BD"));
    c.baseEmpresa = baseEmpresa;
    c.usuario = ini.leer(s, QStringLiteral("USUARIO")).trimmed();
    c.clave = ini.leer(s, QStringLiteral("CLAVE"));
    c.idioma = entero("IDIOMA", 25);
    c.servicio = ini.leer(s, QStringLiteral("SERVICIO")).trimmed();
    c.confianza = entero("CONFIANZA", 0) != 0;
    return c;
}

Pasarela& pasarela()
{
    static PasarelaNoDisponible enviada;
    return instalada() ? *instalada() : enviada;
}

void setPasarela(std::unique_ptr<Pasarela> p) { instalada() = std::move(p); }

} // namespace erp
