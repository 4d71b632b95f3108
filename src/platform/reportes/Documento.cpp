/*
 * Documento::dibujar walks the pages in order and tells a Destino each page before its operations.
 * Operations marked as page number or page count get that number as their text, and fin() comes
 * last. Grabacion only records texts with the page last announced and counts the other shapes.
 * PintorQt turns twips into device pixels and begins its QPainter on the first page, starting a
 * new device page for each later one. It keeps fonts and the pen colour between operations so
 * repeated faces are not rebuilt. imprimir and exportarPdf both paint through a PintorQt built
 * with the document's layout.
 */
#include "platform/reportes/Documento.h"
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace reportes {

namespace {
const QString kCreador = QStringLiteral("Velmorantix Produccion");
}

// The match ignores case and surrounding blanks; any family not listed comes back exactly as
// given.
QString familiaInstalada(const QString& familia)
{
    const QString f = familia.trimmed().toLower();
    if (f == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("arial narrow"))
        return QStringLiteral("Liberation Sans Narrow");
    if (f == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    if (f == QLatin1String("tahoma") || f == QLatin1String("verdana"))
        return QStringLiteral("DejaVu Sans");
    return familia;
}

// ---- Recording

void Grabacion::dibujar(const Operacion& op, const QString& texto)
{
    switch (op.tipo) {
    case Operacion::Tipo::Texto:
        // The page is the last one passed to pagina(), so a text drawn before any pagina() call is
        // recorded on page 0.
        textos.push_back({paginas, op.caja, texto, op.control, op.fuente, op.alineacion, op.color});
        break;
    case Operacion::Tipo::Linea: ++lineas; break;
    case Operacion::Tipo::Rectangulo: ++rectangulos; break;
    case Operacion::Tipo::Imagen: ++imagenes; break;
    }
}

QStringList Grabacion::de(int pagina) const
{
    QStringList out;
    for (const TextoDibujado& t : textos)
        if (pagina == 0 || t.pagina == pagina)
            out << t.texto;
    return out;
}

QStringList Grabacion::delControl(const QString& control, int pagina) const
{
    QStringList out;
    for (const TextoDibujado& t : textos)
        if (t.control == control && (pagina == 0 || t.pagina == pagina))
            out << t.texto;
    return out;
}

// ---- Painting

namespace {

QString claveFuente(const Fuente& f)
{
    // The last character packs the style flags as bits (bold 1, italic 2, underline 4): bold
    // italic 10-point Arial is "Arial|10|3".
    return f.familia + QLatin1Char('|') + QString::number(f.puntos) + QLatin1Char('|') +
           QLatin1Char(char('0' + f.negrita + 2 * f.cursiva + 4 * f.subrayada));
}

bool mismaFuente(const Fuente& a, const Fuente& b)
{
    return a.puntos == b.puntos && a.negrita == b.negrita && a.cursiva == b.cursiva && a.subrayada == b.subrayada &&
           a.familia == b.familia;
}

} // namespace

// An invalid layout keeps the device's own. escala_ is device pixels per twip: at 1200 dpi it is
// 1200/1440 ≈ 0.833.
PintorQt::PintorQt(QPagedPaintDevice* dispositivo, const QPageLayout& disposicion) : dispositivo_(dispositivo)
{
    if (disposicion.isValid())
        dispositivo_->setPageLayout(disposicion);
    const QPageLayout real = dispositivo_->pageLayout();
    const int dpi = dispositivo_->logicalDpiX();
    escala_ = double(dpi) / kTwipsPorPulgada;
    // The painter's origin is the paintable area; ours is the paper's corner.
    origen_ = -QPointF(real.paintRectPixels(dpi).topLeft());
}

// Ends the painter if fin() was not called, so the last page is finished when the painter leaves
// scope.
PintorQt::~PintorQt() { fin(); }

void PintorQt::pagina(int n, int)
{
    // The painter begins on the first page, which uses the device's first page without newPage().
    // A failed begin sets fallo_ and leaves the painter inactive, so every later call draws
    // nothing.
    if (!pintor_) {
        pintor_ = std::make_unique<QPainter>();
        if (!pintor_->begin(dispositivo_)) {
            fallo_ = true;
            return;
        }
        pintor_->setRenderHint(QPainter::Antialiasing, false);
        pintor_->setRenderHint(QPainter::TextAntialiasing, true);
    } else if (pintor_->isActive()) {
        dispositivo_->newPage();
    }
}

QRectF PintorQt::aDispositivo(const QRect& t) const
{
    // At 1200 dpi, a box at 1440 twips from the paper's left edge lands 1200 pixels right of
    // origen_, which is the negated top-left of the paintable area.
    return QRectF(origen_.x() + t.x() * escala_, origen_.y() + t.y() * escala_, t.width() * escala_, t.height() * escala_);
}

QPointF PintorQt::aDispositivo(const QPoint& t) const
{
    return QPointF(origen_.x() + t.x() * escala_, origen_.y() + t.y() * escala_);
}

void PintorQt::dibujar(const Operacion& op, const QString& texto)
{
    if (!pintor_ || !pintor_->isActive())
        return;
    QPainter& p = *pintor_;
    const QRectF caja = aDispositivo(op.caja);
    switch (op.tipo) {
    case Operacion::Tipo::Texto: {
        if (op.fondo.isValid())
            p.fillRect(caja, op.fondo);
        if (texto.isEmpty())
            return;
        // fuenteActual_ starts at 0 points, so the first text always sets a font. Later texts
        // change it only when face, size or style differ from the last one.
        if (!mismaFuente(op.fuente, fuenteActual_)) {
            const QString clave = claveFuente(op.fuente);
            auto it = fuentes_.constFind(clave);
            if (it == fuentes_.constEnd()) {
                QFont f(familiaInstalada(op.fuente.familia));
                f.setPointSizeF(op.fuente.puntos);
                f.setBold(op.fuente.negrita);
                f.setItalic(op.fuente.cursiva);
                f.setUnderline(op.fuente.subrayada);
                // The font is bound to the device's metrics and cached under claveFuente, so
                // operations sharing face, size and style reuse one QFont.
                it = fuentes_.insert(clave, QFont(f, dispositivo_));
            }
            p.setFont(*it);
            fuenteActual_ = op.fuente;
        }
        // Text is filled with the pen's colour only: a line's pen of the same colour serves as it is.
        if (tinta_ != op.color || p.pen().style() != Qt::SolidLine) {
            p.setPen(op.color);
            tinta_ = op.color;
        }
        int flags = Qt::AlignTop;
        flags |= op.alineacion == Alineacion::Centro ? Qt::AlignHCenter
                 : op.alineacion == Alineacion::Derecha ? Qt::AlignRight
                                                        : Qt::AlignLeft;
        if (op.multilinea)
            flags |= Qt::TextWordWrap;
        p.drawText(caja, flags, texto);
        break;
    }
    case Operacion::Tipo::Linea: {
        // The width is grosor × escala_, never under one pixel: the default 15 twips at 96 dpi is
        // exactly 1.0.
        QPen pen(op.color, std::max(1.0, op.grosor * escala_));
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        // Recording the colour lets a following text of the same colour keep this solid pen
        // without another setPen.
        tinta_ = op.color;
        p.drawLine(aDispositivo(op.linea.p1()), aDispositivo(op.linea.p2()));
        break;
    }
    case Operacion::Tipo::Rectangulo: {
        QPen pen(op.color, std::max(1.0, op.grosor * escala_));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        tinta_ = op.color;
        // The brush stays on the painter, so it is set on every rectangle; without a valid fondo
        // the box is only outlined.
        p.setBrush(op.fondo.isValid() ? QBrush(op.fondo) : Qt::NoBrush);
        p.drawRect(caja);
        break;
    }
    case Operacion::Tipo::Imagen: {
        if (op.imagen.isNull())
            return;
        // Zoomed into its box, keeping its proportions, centred.
        QSizeF tam = QSizeF(op.imagen.size()).scaled(caja.size(), Qt::KeepAspectRatio);
        QRectF destino(QPointF(0, 0), tam);
        destino.moveCenter(caja.center());
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(destino, op.imagen);
        break;
    }
    }
}

void PintorQt::fin()
{
    if (pintor_ && pintor_->isActive())
        pintor_->end();
}

// ---- The document

void Documento::dibujar(Destino& destino) const
{
    // The page count is known before the first page, so a TotalPaginas text shows the same number
    // on every page.
    const int total = paginas();
    for (int n = 1; n <= total; ++n) {
        destino.pagina(n, total);
        for (const Operacion& op : paginas_[n - 1].operaciones) {
            switch (op.especial) {
            case Operacion::Especial::Ninguno: destino.dibujar(op, op.texto); break;
            case Operacion::Especial::NumeroPagina: destino.dibujar(op, QString::number(n)); break;
            case Operacion::Especial::TotalPaginas: destino.dibujar(op, QString::number(total)); break;
            }
        }
    }
    // An empty document calls no pagina(), so a PintorQt never begins painting.
    destino.fin();
}

Grabacion Documento::grabar() const
{
    Grabacion g;
    dibujar(g);
    return g;
}

void Documento::imprimir(QPagedPaintDevice* dispositivo) const
{
    // A PDF printed from the preview carries the title an exported one has.
    if (auto* impresora = dynamic_cast<QPrinter*>(dispositivo)) {
        impresora->setDocName(titulo);
        impresora->setCreator(kCreador);
    }
    PintorQt pintor(dispositivo, disposicion_);
    dibujar(pintor);
}

bool Documento::exportarPdf(const QString& ruta) const
{
    QPdfWriter w(ruta);
    w.setResolution(1200);
    w.setTitle(titulo);
    w.setCreator(kCreador);
    PintorQt pintor(&w, disposicion_);
    dibujar(pintor);
    // An empty document reports false even though ok() would stay true, since no page was drawn.
    return paginas() > 0 && pintor.ok();
}

} // namespace reportes
