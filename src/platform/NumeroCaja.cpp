#include "platform/NumeroCaja.h"
#include "platform/Prompts.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"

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
    return patron.isEmpty() ? l->valor : RedondearAlFormato(l->valor, patron);
}
