#pragma once
#include <QColor>
#include <QString>

// Colours written as the original's &HBBGGRR values (blue in the high byte, red in the low one).
// A value with the high bit set (&H8000000F&) names a system colour and maps to the palette.
QColor ColorBgr(quint32 bbggrr);
// Text form: "&HC0FFC0", "&H00C0FFC0&", "&H8000000F&"; also a plain decimal number. Invalid QColor
// when the text is none of these.
QColor ColorBgr(const QString& texto);
// The &HBBGGRR value of a colour (alpha ignored).
quint32 ValorBgr(const QColor& color);

// Sizes: 15 twips per pixel at 96 dpi. Widths kept in settings files stay in twips.
constexpr int kTwipsPorPixel = 15;
int TwipsAPixeles(double twips);
int PixelesATwips(int pixeles);
