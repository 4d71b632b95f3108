/*
 * Converts colours between QColor and &HBBGGRR numbers, given as integers or as text, and converts
 * sizes between twips and pixels. The text form is parsed into a number and then goes through the
 * numeric conversion. A number with the high bit set is looked up as a role of the application's
 * palette, so those colours follow the current theme. When no application object exists, a
 * default-constructed QPalette is used instead.
 */
#include "platform/core/Colores.h"
#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace {

// System colour indexes of the original's palette and their nearest palette role.
QPalette::ColorRole rolSistema(quint32 indice)
{
    switch (indice) {
    case 0x05: return QPalette::Base;            // window background
    case 0x08: return QPalette::Text;            // window text
    case 0x0D: return QPalette::Highlight;
    case 0x0E: return QPalette::HighlightedText;
    case 0x10: return QPalette::Mid;             // button shadow
    case 0x11: return QPalette::PlaceholderText; // grey text
    case 0x12: return QPalette::ButtonText;
    case 0x14: return QPalette::Light;           // button highlight
    case 0x15: return QPalette::Shadow;          // 3D dark shadow
    case 0x17: return QPalette::ToolTipText;
    case 0x18: return QPalette::ToolTipBase;
    case 0x07:                                    // menu text
    case 0x09:                                    // caption text
        return QPalette::WindowText;
    case 0x0F:                                    // button face
        return QPalette::Button;
    default: return QPalette::Window;             // application workspace, menu bar, desktop, ...
    }
}

} // namespace

QColor ColorBgr(quint32 bbggrr)
{
    // With the high bit set only the low byte picks the role, so &H8000000F& and &H8000010F& give
    // the same colour.
    if (bbggrr & 0x80000000u) {
        const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
        return pal.color(QPalette::Active, rolSistema(bbggrr & 0xFFu));
    }
    // Red sits in the low byte and blue in the third: &HC0FFC0 gives red 0xC0, green 0xFF, blue
    // 0xC0. The top byte is ignored here.
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

QColor ColorBgr(const QString& texto)
{
    QString t = texto.trimmed();
    bool ok = false;
    quint32 v = 0;
    // In the &H form the trailing '&' is optional. More than eight hex digits cannot fit 32 bits,
    // so they are refused before toUInt; "&H&" leaves nothing and is refused too.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        if (t.isEmpty() || t.size() > 8)
            return {};
        v = t.toUInt(&ok, 16);
    } else {
        // Anything else must be a whole decimal number within 32 bits; a fraction or a larger
        // value leaves ok false, giving an invalid colour.
        v = t.toUInt(&ok, 10);
    }
    return ok ? ColorBgr(v) : QColor();
}

quint32 ValorBgr(const QColor& color)
{
    // toRgb gives HSV and other specs their RGB channels. The result never has the high bit set,
    // so it never reads back as a system colour.
    const QColor c = color.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// Rounds to the nearest pixel, halves away from zero: 22.5 twips is 1.5 pixels, giving 2.
int TwipsAPixeles(double twips) { return int(std::lround(twips / kTwipsPorPixel)); }

// This direction is exact: 3 pixels give 45 twips.
int PixelesATwips(int pixeles) { return pixeles * kTwipsPorPixel; }
