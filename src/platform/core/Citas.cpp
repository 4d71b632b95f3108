/*
 * Quotes a value whole, or cut at kLargoCita characters plus an ellipsis.
 */
#include "platform/core/Citas.h"

QString citarValor(const QString& valor)
{
    if (valor.size() <= kLargoCita)
        return valor;
    return valor.left(kLargoCita) + QChar(0x2026);
}
