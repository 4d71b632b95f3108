/*
 * Reads numbers typed into boxes through LeerNumero: whole numbers in the 32-bit range, and
 * figures as decimals. On any refusal it shows MensajeError and returns nullopt. RechazoCifraCaja
 * only builds the refusal text: the reading's own message, or, with a pattern, a range message
 * when rounding to the pattern's decimals pushes the figure past kCifraMaxima. LeerCifraCaja shows
 * that text, or else reads the number again and rounds it as the pattern does.
 */
#include "platform/NumeroCaja.h"
#include "platform/Prompts.h"
#include "platform/core/Citas.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include <cmath>

std::optional<qint64> LeerNumeroCaja(const QString& texto, const QString& campo)
{
    const LecturaNumero l = LeerNumero(texto, TipoNumero::Entero32);
    if (!l.valido()) {
        MensajeError(l.mensaje(campo));
        return std::nullopt;
    }
    return l.entero;
}

std::optional<LecturaNumero> LeerCifraTecleada(const QString& texto, const QString& campo)
{
    const LecturaNumero l = LeerNumero(texto, TipoNumero::Decimal);
    if (!l.valido()) {
        MensajeError(l.mensaje(campo));
        return std::nullopt;
    }
    return l;
}

namespace {

// "queda en "100,000,000,000.00" con los dos decimales de la celda": the figure as the pattern's decimals
// leave it, with thousands separators whatever the pattern shows.
QString mensajeRedondeo(const QString& texto, double redondeado, const QString& patron, const QString& campo, bool enCelda)
{
    // The decimals are the '0' or '#' characters right after the first '.'. For "#,##0.00" that is
    // 2. With no '.', punto is -1, the loop never runs, and the count is 0.
    const qsizetype punto = patron.indexOf(QLatin1Char('.'));
    int decimales = 0;
    for (qsizetype i = punto + 1; punto >= 0 && i < patron.size() && (patron[i] == QLatin1Char('0') || patron[i] == QLatin1Char('#')); ++i)
        ++decimales;
    const QString mostrado =
        Format(redondeado, decimales ? QStringLiteral("##,##0.") + QString(decimales, QLatin1Char('0')) : QStringLiteral("##,##0"));
    // Names exist for 0 to 3 decimals; more than 3 uses the numbered wording.
    static const char* const nombres[] = {"ningun decimal", "el decimal", "los dos decimales", "los tres decimales"};
    const QString cuantos = decimales < 4 ? QString::fromLatin1(nombres[decimales]) : QStringLiteral("los %1 decimales").arg(decimales);
    const QString cifra = QString::fromLatin1(kTextoCifraMaxima);
    const QString m = QStringLiteral("El valor \"%1\" queda en \"%2\" con %3 %4, fuera del rango permitido (de -%5 a %5).")
                          .arg(citarValor(texto.trimmed()), mostrado, cuantos,
                               enCelda ? QStringLiteral("de la celda") : QStringLiteral("del campo"), cifra);
    // With a caption, the message starts with "caption: ".
    return campo.isEmpty() ? m : campo + QStringLiteral(": ") + m;
}

} // namespace

QString RechazoCifraCaja(const QString& texto, const QString& campo, const QString& patron, bool enCelda)
{
    const LecturaNumero l = LeerNumero(texto, TipoNumero::Decimal);
    if (!l.valido())
        return l.mensaje(campo);
    if (patron.isEmpty())
        return {};
    // 99999999999.999 is inside the range but shows, and would be stored, as 100,000,000,000.00.
    const double v = RedondearAlFormato(l.valor, patron);
    // The range is checked on the rounded value, not the typed one.
    return std::fabs(v) > kCifraMaxima ? mensajeRedondeo(texto, v, patron, campo, enCelda) : QString();
}

std::optional<double> LeerCifraCaja(const QString& texto, const QString& campo, const QString& patron, bool enCelda)
{
    const QString rechazo = RechazoCifraCaja(texto, campo, patron, enCelda);
    if (!rechazo.isEmpty()) {
        MensajeError(rechazo);
        return std::nullopt;
    }
    // This second reading only runs after RechazoCifraCaja accepted the text, so it is valid.
    const double v = LeerNumero(texto, TipoNumero::Decimal).valor;
    return patron.isEmpty() ? v : RedondearAlFormato(v, patron);
}
