/*
 * Keeps picture lists with optional keys, numbered from 1, where 0 means none. zCommonForm is
 * created on first use by zCommon(). Its constructor puts the arrow pointer at 1 and generated
 * company marks at 2..26, and adds a separate report logo. agregarLogo appends a decoded logo
 * under the key "OX". CursorIcono turns picture 1 into the pointer, ExportarXLS runs txtSQL into a
 * hidden grid and exports it, and descargarZCommon deletes the shared instance.
 */
#include "shell/zCommon.h"
#include "platform/FlexGrid.h"
#include "platform/Prompts.h"
#include "platform/Xlsx.h"
#include "shell/Funciones.h"
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

int ListaImagenes::indice(const QString& clave) const
{
    // An empty or unknown key gives 0. A key found at list position i gives i + 1, and among
    // duplicate keys the earliest wins.
    if (clave.isEmpty())
        return 0;
    const int i = int(claves_.indexOf(clave));
    return i < 0 ? 0 : i + 1;
}

int ListaImagenes::agregar(const QImage& img, const QString& clave)
{
    // Pictures and keys grow together, so a key's list position is also its picture's position.
    imagenes_ << img;
    claves_ << clave;
    return count();
}

namespace {

// Picture 1: a 32x32 arrow pointer, white with a black outline, hot spot at the top-left.
QImage punteroFlecha()
{
    // The transparent premultiplied fill leaves only the arrow visible when the image is used as a
    // cursor.
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath flecha;
    flecha.moveTo(1, 1);
    flecha.lineTo(1, 24);
    flecha.lineTo(7, 18);
    flecha.lineTo(11, 28);
    flecha.lineTo(15, 26);
    flecha.lineTo(11, 17);
    flecha.lineTo(19, 17);
    flecha.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(flecha);
    return img;
}

QPainterPath figura(int tipo, const QRectF& r)
{
    QPainterPath path;
    const QPointF c = r.center();
    // tipo % 5 picks the shape: 0 ellipse, 1 rounded rectangle, otherwise a polygon of 3 + tipo %
    // 4 sides with its first vertex at the top. For example, 7 gives 7 % 5 = 2, a polygon, with 3
    // + 3 = 6 sides.
    const int lados = 3 + tipo % 4; // triangle .. hexagon
    switch (tipo % 5) {
    case 0:
        path.addEllipse(r);
        break;
    case 1:
        path.addRoundedRect(r, r.height() * 0.2, r.height() * 0.2);
        break;
    default: {
        const double radio = r.height() / 2;
        for (int i = 0; i < lados; ++i) {
            const double a = -M_PI / 2 + 2 * M_PI * i / lados;
            const QPointF pt(c.x() + radio * std::cos(a), c.y() + radio * std::sin(a));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        path.closeSubpath();
    }
    }
    return path;
}

// Pictures 2..26: made-up company marks, a coloured shape with two initials and a name line.
QImage logo(int n)
{
    QImage img(240, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps 47 degrees per picture; n = 2 gives hue 94.
    const QColor color = QColor::fromHsv((n * 47) % 360, 170, 190);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QRectF marca(10, 10, 100, 100);
    p.drawPath(figura(n, marca));
    // For n = 2 the letters are 'A'+14 and 'A'+25, that is "OZ".
    const QString iniciales = QString(QChar(u'A' + (n * 7) % 26)) + QChar(u'A' + (n * 11 + 3) % 26);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(38);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(marca, Qt::AlignCenter, iniciales);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(color.darker(150));
    p.drawText(QRectF(118, 30, 118, 60), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               iniciales + QStringLiteral(" Industrial"));
    return img;
}

// The fixed report logo: a dark band with the module's mark.
QImage logoReportes()
{
    QImage img(240, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 90));
    p.drawRoundedRect(QRectF(6, 20, 228, 80), 12, 12);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(44);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 20, 228, 80), Qt::AlignCenter, QStringLiteral("QX"));
    return img;
}

zCommonForm* gZCommon = nullptr;

} // namespace

zCommonForm::zCommonForm() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("zCommon"));
    setWindowTitle(QStringLiteral("Form1"));
    // Order sets the indices: the arrow lands at 1 and logo(n) at index n, matching the gLogoIndex
    // values the menus pass to pixmap.
    ListaDeIconos.agregar(punteroFlecha());
    for (int n = 2; n <= 26; ++n)
        ListaDeIconos.agregar(logo(n));
    ImagenesReportes.agregar(logoReportes());
    timerVersion = new QTimer(this);
    timerVersion->setObjectName(QStringLiteral("timerVersion"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    vsData->setFixedCols(0);
}

bool zCommonForm::agregarLogo(const QByteArray& bytes)
{
    QImage img;
    // Empty or undecodable bytes return false and leave the list unchanged.
    if (bytes.isEmpty() || !img.loadFromData(bytes) || img.isNull())
        return false;
    ListaDeIconos.agregar(img, QStringLiteral("OX"));
    return true;
}

QString zCommonForm::abrirArchivoImportar(const QString& titulo, const QString& filtro)
{
    return prompts().abrirArchivo(titulo, filtro);
}

void zCommonForm::ExportarXLS()
{
    // The grid is refilled from txtSQL on every call before the export.
    vsData->FillFromAnswer(Ejecutar(txtSQL));
    xlsx::ExportarGrid(vsData, 0, 0);
}

zCommonForm* zCommon()
{
    // Created on first call; after descargarZCommon, the next call builds a fresh instance.
    if (!gZCommon)
        gZCommon = new zCommonForm;
    return gZCommon;
}

void descargarZCommon()
{
    delete gZCommon;
    gZCommon = nullptr;
}

void CursorIcono()
{
    // The hot spot is (0, 0), the arrow's tip. Changing the top override cursor, instead of
    // pushing another, stops repeated mouse moves from stacking cursors.
    const QCursor cursor(zCommon()->ListaDeIconos.pixmap(1), 0, 0);
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
}
