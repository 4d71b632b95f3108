#pragma once
#include <QPageLayout>
#include <QString>

// Printer helpers of the label layouts.
namespace PrinterControl {

// Longest label page the printer takes: its length travels in tenths of a millimetre in 16 bits.
constexpr double kLargoMaximo = 129.0;

// A label length in inches as tenths of a millimetre, rounded half to even (4 in = 1016).
int largoEnDecimas(double pulgadas);

// The page of a label: 8 inches wide by `pulgadas` long, in the given orientation, no margins.
QPageLayout FijarLargoPapel(double pulgadas, QPageLayout::Orientation orientacion);

// Where a description is cut into two printed lines: `p` when the character before it is a blank,
// else the last blank at or before p - 1 (position 1 does not count), else `p`. Positions count from 1.
int PosicionCorte(const QString& s, int p);

} // namespace PrinterControl
