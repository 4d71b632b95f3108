#include "platform/NumeroCaja.h"
#include "platform/Prompts.h"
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

std::optional<double> LeerCifraCaja(const QString& texto, const QString& campo, const QString& patron)
{
    const auto l = LeerCifraTecleada(texto, campo);
    if (!l)
        return std::nullopt;
    if (patron.isEmpty())
        return l->valor;
    // 99999999999.999 is inside the range but shows, and would be stored, as 100,000,000,000.00.
    const double v = RedondearAlFormato(l->valor, patron);
    if (std::fabs(v) > kCifraMaxima) {
        LecturaNumero fuera = *l;
        fuera.estado = LecturaNumero::Estado::FueraDeRango;
        MensajeError(fuera.mensaje(campo));
        return std::nullopt;
    }
    return v;
}
