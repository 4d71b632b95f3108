/*
 * Helpers behind the label settings. A table links each size code to its ini section and dialog
 * title, and number text is checked and reformatted for storing. CargarConfiguracion reads a
 * section's twelve keys into a ConfigEtiqueta: numbers through ValorNumerico, flags through flag,
 * which throws on bad text. The loader catches that throw, shows it and returns false. Every read
 * value is cut to kLargoLeido characters, and legibleAlCargar tells the saver in advance whether a
 * text will come back whole.
 */
#include "labels/ConfigEtiqueta.h"
#include "platform/Prompts.h"
#include "platform/core/Format.h"
#include "platform/core/IniFile.h"
#include "platform/core/Numeros.h"
#include <cmath>
#include <stdexcept>

namespace etiquetas {

namespace {
struct Tamano {
    const char* codigo;
    const char* seccion;
    const char* titulo;
};
const Tamano kTamanos[] = {
    {"S", "SETTING_SMALL", "CONFIGURAR ETIQUETA PEQUEÑA"},
    {"M", "SETTING_MEDIUM", "CONFIGURAR ETIQUETA MEDIANA"},
    {"L", "SETTING_LARGE", "CONFIGURAR ETIQUETA GRANDE"},
    {"T", "SETTING_TRANSPORTE", "CONFIGURAR ETIQUETA DE TRANSPORTE"},
    {"SH", "SETTING_SINGLEH", "CONFIGURAR ETIQUETA PEQUEÑA SIMPLE HORIZONTAL"},
};
const Tamano* buscar(const QString& codigo)
{
    // The match is exact and case-sensitive: "s" or "SH " matches no entry and gives an empty
    // section and title.
    for (const Tamano& t : kTamanos)
        if (codigo == QLatin1String(t.codigo))
            return &t;
    return nullptr;
}
} // namespace

QString seccionDeTamano(const QString& codigo)
{
    const Tamano* t = buscar(codigo);
    return t ? QString::fromUtf8(t->seccion) : QString();
}

QString tituloDeTamano(const QString& codigo)
{
    const Tamano* t = buscar(codigo);
    return t ? QString::fromUtf8(t->titulo) : QString();
}

bool esNumero(const QString& texto)
{
    const LecturaNumero n = LeerNumero(texto);
    // All three tests must pass, so text that is empty, only partly a number or not a valid number
    // is refused.
    return !n.vacio && n.completo && n.valido();
}

bool legibleAlCargar(const QString& guardado)
{
    // A text of 255 characters or more fails at once, whatever it holds, because the loader would
    // cut it.
    return guardado.size() <= kLargoLeido && std::isfinite(ValorNumerico(guardado));
}

QString textoNumeroIni(const QString& escrito)
{
    const QString t = escrito.trimmed();
    if (!esNumero(t))
        return t;
    // " 1234.5 " is stored as "1,234.50"; "abc" is returned as "abc".
    return Format(LeerNumero(t).valor, QStringLiteral("##,##0.00"));
}

} // namespace etiquetas

namespace {

// A stored flag: "0" is false, any other number true, the words True/False as they read; anything
// else (an empty value included) is refused.
bool flag(const QString& clave, const QString& texto)
{
    const QString t = texto.trimmed();
    // The boolean words are checked first and ignore case. Numbers come next: "0" and "0.00" give
    // false, "2" gives true.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (!etiquetas::esNumero(t))
        throw std::runtime_error(QStringLiteral("El valor '%1' de %2 no es 0 ni 1").arg(texto, clave).toStdString());
    return LeerNumero(t).valor != 0;
}

} // namespace

bool CargarConfiguracion(const QString& archivo, const QString& seccion, ConfigEtiqueta& cfg)
{
    const ini::Contenido f(archivo);
    const auto texto = [&](const char* clave) {
        // A missing key reads as "1" for AD and "0" for every other key, so a section without AD
        // still prints the warnings.
        return f.leer(seccion, QString::fromLatin1(clave), QString::fromLatin1(qstrcmp(clave, "AD") == 0 ? "1" : "0"))
            .left(etiquetas::kLargoLeido);
    };
    const auto numero = [&](const char* clave) { return ValorNumerico(texto(clave)); };
    try {
        cfg.L = numero("L");
        cfg.SL = numero("SL");
        cfg.IE = flag(QStringLiteral("IE"), texto("IE"));
        cfg.TL = numero("TL");
        cfg.NG = flag(QStringLiteral("NG"), texto("NG"));
        cfg.AD = flag(QStringLiteral("AD"), texto("AD"));
        cfg.LX = numero("LX");
        cfg.LY = numero("LY");
        cfg.EY = numero("EY");
        cfg.EX = numero("EX");
        cfg.DY = numero("DY");
        cfg.DX = numero("DX");
    } catch (const std::exception& e) {
        // The flag's message gets advice appended, e.g. "El valor 'x' de NG no es 0 ni 1,
        // compruebe la configuracion e intente de nuevo".
        prompts().mensaje(QString::fromStdString(e.what()) + QStringLiteral(", compruebe la configuracion e intente de nuevo"),
                          QStringLiteral("Sistema"), Icono::Informacion);
        return false;
    }
    return true;
}
