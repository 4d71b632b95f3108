/*
 * Builds the 8-inch-wide label page of a given length and finds where a description is cut into
 * two lines.
 */
#include "labels/PrinterControl.h"
#include <QPageSize>
#include <QSizeF>
#include <cmath>

namespace PrinterControl {

int largoEnDecimas(double pulgadas)
{
    return int(std::nearbyint(pulgadas * 254.0)); // the default rounding mode sends halves to the even side
}

QPageLayout FijarLargoPapel(double pulgadas, QPageLayout::Orientation orientacion)
{
    // 203.2 mm is 8 inches. The length goes through tenths of a millimetre and back: 4 in becomes
    // 1016, which is 101.6 mm.
    const QPageSize tamano(QSizeF(203.2, largoEnDecimas(pulgadas) / 10.0), QPageSize::Millimeter,
                           QStringLiteral("Etiqueta"), QPageSize::ExactMatch);
    return QPageLayout(tamano, orientacion, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int PosicionCorte(const QString& s, int p)
{
    // Positions are 1-based. For example, with "AB CD" and p = 5, position 4 is not blank, so the
    // scan down from 4 finds the blank at 3 and returns 3.
    const auto blanco = [&](int pos) { return pos >= 1 && pos <= s.size() && s.at(pos - 1) == QLatin1Char(' '); };
    if (blanco(p - 1))
        return p;
    for (int i = p - 1; i >= 2; --i)
        if (blanco(i))
            return i;
    return p;
}

} // namespace PrinterControl
