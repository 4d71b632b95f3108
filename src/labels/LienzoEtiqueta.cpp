/*
 * Canvases that the label layouts draw on. LienzoImpresora turns centimetre positions into printer
 * pixels through the logical DPI and sets each page's size through PrinterControl. It starts
 * painting at the first page set-up and holds a requested page break in pendiente_ until something
 * is drawn or set up. Font names pass through familiaImpresa and pasoDeCaracteres. cancelar aborts
 * the job and deletes an output file only when the file identity recorded at the start shows this
 * run made it. LienzoGrabador only records what the layouts ask for. ImpresoraPdf exists so the
 * PDF printer is built before LienzoPdf's printer base takes a reference to it.
 */
#include "labels/LienzoEtiqueta.h"
#include "labels/PrinterControl.h"
#include "db/ArchivosBase.h"
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <stdexcept>

QString familiaImpresa(const QString& familia)
{
    // Comparisons ignore case, and the named faces are checked before the draft pattern. For
    // example, "agency fb" gives Liberation Sans Narrow and "Draft 12cpi" gives Liberation Mono.
    if (familia.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0 ||
        familia.compare(QLatin1String("Agency FB"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans Narrow");
    if (familia.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (pasoDeCaracteres(familia) > 0)
        return QStringLiteral("Liberation Mono");
    return familia;
}

double pasoDeCaracteres(const QString& familia)
{
    // The static pattern is compiled once. It accepts optional spaces around the number, on a
    // trimmed name: "Draft 20cpi" and " draft 20 CPI" give 20, while "Draft" gives 0.
    static const QRegularExpression draft(QStringLiteral("^draft\\s*(\\d+)\\s*cpi$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = draft.match(familia.trimmed());
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

LienzoImpresora::LienzoImpresora(QPrinter& printer) : printer_(printer) {}

LienzoImpresora::~LienzoImpresora()
{
    // A canvas destroyed while painting still ends the painting here, which finishes the job with
    // whatever was drawn.
    if (painter_.isActive())
        painter_.end();
}

void LienzoImpresora::prepararPagina(const PaginaEtiqueta& p)
{
    // Either the orientation the set-up fixes, or the one the printer already has.
    const QPageLayout::Orientation o = p.fijaOrientacion
                                           ? (p.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait)
                                           : printer_.pageLayout().orientation();
    const QPageLayout pagina = PrinterControl::FijarLargoPapel(p.largo, o);
    // Full-page mode puts the origin at the paper's corner rather than at the printable area, so
    // positions are measured from the edge.
    printer_.setFullPage(true);
    printer_.setPageLayout(pagina);
    if (!painter_.isActive()) {
        // A file printed to is removed on a cancel only when this run made it.
        const QString archivo = printer_.outputFileName();
        creado_ = {};
        // The file counts as this run's own only when a name is set, nothing exists at that path
        // yet, and the path is not a symbolic link.
        archivoPropio_ = !archivo.isEmpty() && !QFileInfo::exists(archivo) && !QFileInfo(archivo).isSymLink();
        if (!painter_.begin(&printer_))
            throw std::runtime_error(
                QStringLiteral("No se pudo iniciar la impresion en %1").arg(printer_.printerName()).toStdString());
        pendiente_ = false;
        // The identity is taken only if begin already created the file. Otherwise creado_ stays
        // empty (ino 0), and cancelar then removes the file by name.
        if (archivoPropio_ && !db::idArchivo(archivo, creado_))
            creado_ = {}; // made when the painting ends
    } else {
        // A later set-up first opens any page asked for by nuevaPagina.
        abrirPaginaPendiente();
    }
    // The font and pen are applied on every set-up because a newly begun painter starts with
    // defaults.
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
}

void LienzoImpresora::abrirPaginaPendiente()
{
    if (!pendiente_)
        return;
    // The flag is cleared before newPage, so a refused page is not asked for again on the next
    // call.
    pendiente_ = false;
    if (!printer_.newPage())
        throw std::runtime_error("La impresora no acepto una pagina nueva");
}

void LienzoImpresora::fuente(const QString& familia, double puntos, bool negrita)
{
    // The face is substituted, but the pitch is read from the name the layout gave, since
    // Liberation Mono's own name carries no pitch.
    font_ = QFont(familiaImpresa(familia));
    paso_ = pasoDeCaracteres(familia);
    font_.setPointSizeF(puntos);
    font_.setBold(negrita);
    font_.setItalic(false);
    if (painter_.isActive())
        painter_.setFont(font_);
}

void LienzoImpresora::tamanoLetra(double puntos)
{
    font_.setPointSizeF(puntos);
    if (painter_.isActive())
        painter_.setFont(font_);
}

void LienzoImpresora::imprimirEn(double x, double y, const QString& texto, double ancho)
{
    // Drawing before any prepararPagina is an error, because the painter only starts there.
    if (!painter_.isActive())
        throw std::runtime_error("La etiqueta no preparo su pagina");
    abrirPaginaPendiente();
    // Pixels per centimetre; for example, 1200 dpi gives about 472.4.
    const double ppx = printer_.logicalDpiX() / 2.54, ppy = printer_.logicalDpiY() / 2.54;
    const QFontMetricsF fm(font_, &printer_);
    double escala = 1;
    // A draft face prints at its pitch: every character 1/cpi inch wide.
    if (paso_ > 0) {
        // For example, at 20 cpi each character must take 0.127 cm. The scale is that width in
        // pixels over the advance of 'M' in the substitute face.
        const double avance = fm.horizontalAdvance(QLatin1Char('M'));
        if (avance > 0)
            escala = (2.54 / paso_) * ppx / avance;
    }
    const double natural = fm.horizontalAdvance(texto) * escala;
    // Condensing only ever narrows. For example, text 600 px wide with 1 cm of room at 472 px/cm
    // has its scale multiplied by 472/600.
    if (ancho > 0 && natural > ancho * ppx)
        escala *= ancho * ppx / natural;
    painter_.save();
    // drawText places the baseline, so the ascent is added to make (x, y) the top left. The scale
    // acts on width only, so height is unchanged.
    painter_.translate(x * ppx, y * ppy + fm.ascent());
    painter_.scale(escala, 1);
    painter_.drawText(QPointF(0, 0), texto);
    painter_.restore();
}

void LienzoImpresora::cancelar()
{
    // The pending page is dropped so that nothing opens after the abort.
    pendiente_ = false;
    printer_.abort();
    if (painter_.isActive())
        painter_.end();
    // Printing to a file writes what was drawn when the painting ends: a dropped run leaves no file of
    // its own. A file that was there before (another program's, or one it holds open) stays.
    const QString archivo = printer_.outputFileName();
    db::IdArchivo ahora;
    // The file is kept when its identity no longer matches the recorded one, meaning it was
    // replaced after this run created it.
    if (archivoPropio_ && (creado_.ino == 0 || (db::idArchivo(archivo, ahora) && ahora == creado_)))
        QFile::remove(archivo);
    archivoPropio_ = false;
}

void LienzoImpresora::nuevaPagina()
{
    // Only marks the break; the page opens on the next draw or set-up.
    pendiente_ = true;
}

void LienzoImpresora::terminarDocumento()
{
    // A break asked for after the last label is dropped here, so the document ends with no blank
    // page.
    pendiente_ = false;
    if (painter_.isActive())
        painter_.end();
}

ImpresoraPdf::ImpresoraPdf(const QString& archivo) : pdf(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(archivo);
}

void LienzoGrabador::fuente(const QString& familia, double puntos, bool negrita)
{
    fuente_ = familia;
    puntos_ = puntos;
    negrita_ = negrita;
}

void LienzoGrabador::imprimirEn(double x, double y, const QString& texto, double ancho)
{
    // Each text is stored with the current page counter and the last font and size set.
    textos << Texto{pagina, x, y, fuente_, puntos_, negrita_, texto, ancho};
}

void LienzoGrabador::terminarDocumento()
{
    // Ends are counted, but the page counter is not reset, so several documents keep numbering on.
    ++documentos;
}

QList<LienzoGrabador::Texto> LienzoGrabador::dePagina(int p) const
{
    QList<Texto> out;
    for (const Texto& t : textos)
        if (t.pagina == p)
            out << t;
    return out;
}
