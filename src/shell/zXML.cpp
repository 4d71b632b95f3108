/*
 * Sends the XML typed in the window's first tab as an HTTP POST through libcurl and shows the
 * answer, secrets masked, in a text view built for very long text. zXML::InCae checks the address,
 * then hands EnvioHttp the body, headers and byte limit. EnvioHttp keeps everything the transfer
 * needs in one Estado and calls its completion once from the event loop, classing any failure.
 * zXML::terminar either reports the failure or decodes and masks the answer on a pool thread, then
 * puts it into VistaTexto. VistaTexto wraps lines by plain arithmetic over line starts, so only
 * the rows on screen are drawn.
 */
#include "shell/zXML.h"
#include "db/ServerCall.h"
#include "platform/CurlBucle.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <curl/curl.h>

namespace {

QPlainTextEdit* caja(const char* nombre, QWidget* padre)
{
    auto* t = new QPlainTextEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true); // Tab leaves the box, so the buttons are reachable from the keyboard
    return t;
}

QPushButton* boton(const QString& texto, const char* nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    return b;
}

bool esEsteEquipo(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// The charset of a Content-Type value; UTF-8 when none is named or it is unknown.
QString decodificar(const QByteArray& cuerpo, const QByteArray& tipo)
{
    // The search runs on a lowercased copy, but the original is cut at the same index, because
    // lowercasing ASCII keeps the length. Example: "text/xml; charset=\"ISO-8859-1\"; x=y" is cut
    // after "charset=", stops at ';' and loses its quotes, giving ISO-8859-1.
    const int i = tipo.toLower().indexOf("charset=");
    if (i >= 0) {
        QByteArray cs = tipo.mid(i + 8).trimmed();
        const int fin = cs.indexOf(';');
        if (fin >= 0)
            cs = cs.left(fin).trimmed();
        cs.replace('"', "");
        QStringDecoder d(cs.constData());
        if (d.isValid())
            return d.decode(cuerpo);
    }
    return QString::fromUtf8(cuerpo);
}

} // namespace

QString RespuestaHttp::texto() const { return decodificar(cuerpo, tipo); }

QString documentoXml(const QString& texto)
{
    // The whole text is read only to learn whether it parses; any parse error turns the request
    // body into an empty string rather than the partial text.
    QXmlStreamReader r(texto);
    while (!r.atEnd())
        r.readNext();
    return r.hasError() ? QString() : texto;
}

QString sinCredenciales(const QString& direccion)
{
    // A mistyped scheme ("https//", none at all) must not let the login through either: the part
    // that could be a login starts after the first "//", or at the start.
    const qsizetype barras = direccion.indexOf(QLatin1String("//"));
    const qsizetype inicio = barras < 0 ? 0 : barras + 2;
    qsizetype fin = inicio;
    while (fin < direccion.size() && direccion[fin] != QLatin1Char('/') && direccion[fin] != QLatin1Char('?') &&
           direccion[fin] != QLatin1Char('#'))
        ++fin;
    const qsizetype arroba = direccion.lastIndexOf(QLatin1Char('@'), fin - 1);
    if (arroba < inicio)
        return direccion;
    return direccion.left(inicio) + direccion.mid(arroba + 1);
}

// Holds everything libcurl reads by pointer during a transfer (the URL, the body, the header list
// and the error buffer), so it must live until the completion callback has run.
struct EnvioHttp::Estado {
    CURL* curl = nullptr;
    curl_slist* cabeceras = nullptr;
    QByteArray direccion;
    QByteArray cuerpo;
    QByteArray recibido;
    qint64 limite = 0;
    bool cortada = false;
    char detalle[CURL_ERROR_SIZE] = {0};
    std::function<void(const RespuestaHttp&)> fin;

    ~Estado()
    {
        curl_slist_free_all(cabeceras);
        if (curl)
            curl_easy_cleanup(curl);
    }

    // Keeps what fits under the limit; past it, the rest of the answer is not read.
    static size_t recibir(char* datos, size_t tam, size_t n, void* yo)
    {
        auto* e = static_cast<Estado*>(yo);
        const qint64 llega = qint64(tam * n);
        if (e->recibido.isEmpty()) {
            // Room for the whole answer at once: growing a buffer of megabytes step by step costs
            // copies on the window's thread.
            curl_off_t largo = -1;
            curl_easy_getinfo(e->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo);
            // The expected length is used only to reserve memory, kept between the first chunk and
            // the limit. Example: length unknown (-1) reserves the first chunk's size; 5 MB
            // announced under an 8 MB limit reserves 5 MB.
            e->recibido.reserve(qsizetype(std::clamp<qint64>(largo, llega, e->limite)));
        }
        const qint64 cabe = e->limite - e->recibido.size();
        // Returning less than was offered makes libcurl stop the transfer with CURLE_WRITE_ERROR,
        // which the completion reads as a cut answer because cortada is set. Example: limit 8 MB,
        // 8 MB less 100 bytes held, a 16 KB chunk arrives: 100 bytes are kept.
        if (llega > cabe) {
            e->recibido.append(datos, qsizetype(cabe));
            e->cortada = true;
            return 0;
        }
        e->recibido.append(datos, qsizetype(llega));
        return tam * n;
    }
};

EnvioHttp::EnvioHttp() = default;

EnvioHttp::~EnvioHttp()
{
    // Clearing fin first keeps a post that is still under way from calling back into an owner that
    // is going away.
    if (estado_)
        estado_->fin = nullptr;
    // bucle_ is declared before estado_, so default destruction would free the Estado (and its
    // curl handle) first; the explicit order removes the handle from the loop before ~Estado
    // cleans it up.
    bucle_.reset(); // removes the handle before it is cleaned up
    estado_.reset();
}

bool EnvioHttp::activo() const { return bucle_ && bucle_->activa(); }

void EnvioHttp::cancelar()
{
    if (activo())
        bucle_->cancelar();
}

bool EnvioHttp::enviar(const QString& direccion, const QList<QPair<QByteArray, QByteArray>>& cabeceras,
                       const QByteArray& cuerpo, qint64 limite, std::function<void(const RespuestaHttp&)> fin, QString* error)
{
    // StrictMode rejects an address with characters that are not valid in a URL, rather than
    // quietly fixing them. The error messages below show only the address with its login removed.
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    const QString mostrada = sinCredenciales(direccion);
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("https") && esquema != QLatin1String("http"))) {
        *error = QStringLiteral("La direccion \"%1\" no es una direccion web valida").arg(mostrada);
        return false;
    }
    if (esquema == QLatin1String("http") && !esEsteEquipo(url.host())) {
        *error = QStringLiteral("La direccion \"%1\" debe usar https").arg(mostrada);
        return false;
    }
    // A post already under way is ended before its Estado is replaced, since the new Estado takes
    // estado_'s place and destroys the old one.
    if (activo())
        cancelar();
    if (!bucle_)
        bucle_ = std::make_unique<CurlBucle>();
    estado_ = std::make_unique<Estado>();
    Estado* e = estado_.get();
    e->curl = curl_easy_init();
    // On this failure estado_ still holds an Estado with a null handle, which its destructor
    // skips.
    if (!e->curl) {
        *error = QStringLiteral("No se pudo preparar el envio");
        return false;
    }
    e->direccion = url.toEncoded();
    e->cuerpo = cuerpo;
    // A negative limit counts as zero.
    e->limite = std::max<qint64>(0, limite);
    e->fin = std::move(fin);
    for (const auto& c : cabeceras)
        e->cabeceras = curl_slist_append(e->cabeceras, (c.first + ": " + c.second).constData());
    // An empty "Expect:" header removes the one libcurl would add on its own.
    e->cabeceras = curl_slist_append(e->cabeceras, "Expect:"); // the body goes at once, without a 100-continue round
    CURL* h = e->curl;
    curl_easy_setopt(h, CURLOPT_URL, e->direccion.constData());
    // Restricting protocols keeps a redirect or an odd scheme from reaching anything other than
    // http or https.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so the body is the copy held in the Estado, not the
    // caller's array.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, e->cuerpo.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(e->cuerpo.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, e->cabeceras);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Estado::recibir);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, e);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, e->detalle);
    // NOSIGNAL keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(plazo));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    bucle_->iniciar(h, [this, e](int codigo) {
        RespuestaHttp out;
        const CURLcode rc = CURLcode(codigo);
        // A write error counts as an answer only when recibir itself stopped the transfer at the
        // limit; any other write error falls to the generic failure below.
        if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && e->cortada)) {
            curl_easy_getinfo(e->curl, CURLINFO_RESPONSE_CODE, &out.estado);
            QByteArray tipo;
            char* ct = nullptr;
            // The Content-Type string belongs to the handle, so it is copied into a QByteArray
            // before the handle can be freed.
            if (curl_easy_getinfo(e->curl, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct)
                tipo = ct;
            out.cuerpo = std::move(e->recibido);
            out.tipo = tipo;
            out.cortada = e->cortada;
        } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
            out.cancelada = true;
            out.error = QStringLiteral("Envio cancelado");
        } else {
            // libcurl's detailed message is preferred; when its buffer stayed empty, the short
            // text for the code is used.
            out.error = QString::fromUtf8(e->detalle[0] ? e->detalle : curl_easy_strerror(rc));
            switch (rc) {
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY: out.fallo = RespuestaHttp::Fallo::Conexion; break;
            case CURLE_OPERATION_TIMEDOUT: {
                // Out of time before a connection was made is a failed connection, not a late answer.
                curl_off_t conectado = 0;
                // The connect time stays 0 when no connection was ever made.
                curl_easy_getinfo(e->curl, CURLINFO_CONNECT_TIME_T, &conectado);
                out.fallo = conectado > 0 ? RespuestaHttp::Fallo::Tiempo : RespuestaHttp::Fallo::Conexion;
                break;
            }
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CRL_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
            case CURLE_SSL_CLIENTCERT:
            case CURLE_SSL_ENGINE_NOTFOUND:
            case CURLE_SSL_ENGINE_SETFAILED:
            case CURLE_SSL_ENGINE_INITFAILED: out.fallo = RespuestaHttp::Fallo::Segura; break;
            case CURLE_SEND_ERROR:
            case CURLE_RECV_ERROR:
            case CURLE_GOT_NOTHING:
            case CURLE_PARTIAL_FILE: out.fallo = RespuestaHttp::Fallo::Cortada; break;
            default: out.fallo = RespuestaHttp::Fallo::Otro; break;
            }
        }
        e->recibido.clear();
        // The answer is handed over last: the caller may start the next post or drop this object.
        auto fin = std::move(e->fin);
        e->fin = nullptr;
        if (fin)
            fin(out);
    });
    return true;
}

VistaTexto::VistaTexto(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A fixed-width font is what makes every column the same width, which the row arithmetic below
    // relies on.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // rows wrap at the width
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    medir();
    setPlainText(QString());
}

void VistaTexto::setPlainText(const QString& texto)
{
    // inicios_ takes the index after each '\n'. Example: "ab\ncd\n" gives [0, 3, 6], three lines,
    // the last one empty.
    texto_ = texto;
    inicios_.clear();
    inicios_.append(0);
    for (qsizetype i = texto_.indexOf(QLatin1Char('\n')); i >= 0; i = texto_.indexOf(QLatin1Char('\n'), i + 1))
        inicios_.append(i + 1);
    ancla_ = cursor_ = 0;
    repartir();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

qsizetype VistaTexto::finLinea(qsizetype linea) const
{
    // The end of a line is the index of its '\n', or the text's end for the last line.
    return linea + 1 < inicios_.size() ? inicios_[linea + 1] - 1 : texto_.size();
}

void VistaTexto::medir()
{
    const QFontMetricsF m(font());
    // Both measures are kept at least 1, because later code divides by them.
    anchoLetra_ = std::max<qreal>(1, m.horizontalAdvance(QLatin1Char('M')));
    altoFila_ = std::max(1, int(std::ceil(m.lineSpacing())));
    const int margen = 2 * 4;
    // A 4-pixel margin is kept on each side. Example: a viewport 808 px wide with 8 px letters
    // gives 100 columns.
    columnas_ = std::max(1, int((viewport()->width() - margen) / anchoLetra_));
}

void VistaTexto::repartir()
{
    filasAntes_.resize(inicios_.size() + 1);
    qint64 total = 0;
    // Each line takes its length divided by columnas_, rounded up, and at least one row even when
    // empty. Example: lines of 250, 0 and 100 characters at 100 columns give filasAntes_ [0, 3, 4,
    // 5].
    for (qsizetype l = 0; l < inicios_.size(); ++l) {
        filasAntes_[l] = total;
        const qsizetype largo = finLinea(l) - inicios_[l];
        total += std::max<qint64>(1, (largo + columnas_ - 1) / columnas_);
    }
    filasAntes_[inicios_.size()] = total;
    const qint64 visibles = std::max(1, viewport()->height() / altoFila_);
    QScrollBar* barra = verticalScrollBar();
    // The scroll range is counted in rows, so it stops when the last page fills the view, and it
    // is capped at int's maximum for very long texts.
    barra->setRange(0, int(std::min<qint64>(std::numeric_limits<int>::max(), std::max<qint64>(0, total - visibles))));
    barra->setPageStep(int(visibles));
    barra->setSingleStep(1);
}

std::pair<qsizetype, qsizetype> VistaTexto::tramo(qint64 fila) const
{
    const auto it = std::upper_bound(filasAntes_.begin(), filasAntes_.end() - 1, fila);
    const qsizetype linea = std::max<qsizetype>(0, (it - filasAntes_.begin()) - 1);
    const qsizetype desde = inicios_[linea] + (fila - filasAntes_[linea]) * columnas_;
    const qsizetype fin = finLinea(linea);
    return {std::min(desde, fin), std::clamp<qsizetype>(fin - desde, 0, columnas_)};
}

qsizetype VistaTexto::posicionEn(const QPoint& p) const
{
    // The row is kept within the text's rows, so a click below the last row lands on the last row.
    const qint64 fila = std::clamp<qint64>(verticalScrollBar()->value() + std::max(0, p.y()) / altoFila_, 0, filas() - 1);
    const auto [desde, largo] = tramo(fila);
    // Rounding puts the cursor after a character once the click passes its middle. Example: x = 4
    // + 8 × 2.6 gives column 3. The column is then capped at the row's length.
    const qsizetype col = qsizetype(std::lround(std::max(0.0, (p.x() - 4) / anchoLetra_)));
    return desde + std::min(col, largo);
}

void VistaTexto::paintEvent(QPaintEvent*)
{
    QPainter pintor(viewport());
    pintor.setFont(font());
    const QFontMetricsF m(font());
    const qsizetype selDesde = std::min(ancla_, cursor_), selHasta = std::max(ancla_, cursor_);
    const qint64 primera = verticalScrollBar()->value();
    // One extra row covers a row that is only partly visible at the bottom.
    const qint64 ultima = std::min<qint64>(filas(), primera + viewport()->height() / altoFila_ + 1);
    for (qint64 f = primera; f < ultima; ++f) {
        const auto [desde, largo] = tramo(f);
        const int y = int((f - primera) * altoFila_);
        // The selection is clipped to this row's characters, so each row paints only its own part
        // of it.
        const qsizetype a = std::clamp(selDesde, desde, desde + largo), b = std::clamp(selHasta, desde, desde + largo);
        if (b > a)
            pintor.fillRect(QRectF(4 + (a - desde) * anchoLetra_, y, (b - a) * anchoLetra_, altoFila_),
                            palette().brush(QPalette::Highlight));
        // Tabs and control characters take one column each, as the row arithmetic counts them.
        QString fila = texto_.mid(desde, largo);
        for (QChar& ch : fila)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
                ch = QLatin1Char(' ');
        pintor.setPen(palette().color(QPalette::Text));
        pintor.drawText(QPointF(4, y + m.ascent()), fila);
        // The row is drawn a second time in the highlight text colour, clipped to the selected
        // span, so the selected characters read against the highlight.
        if (b > a) {
            pintor.save();
            pintor.setClipRect(QRectF(4 + (a - desde) * anchoLetra_, y, (b - a) * anchoLetra_, altoFila_));
            pintor.setPen(palette().color(QPalette::HighlightedText));
            pintor.drawText(QPointF(4, y + m.ascent()), fila);
            pintor.restore();
        }
    }
}

void VistaTexto::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Keep the first character on screen at the top through a change of width.
    const qsizetype arriba = tramo(verticalScrollBar()->value()).first;
    medir();
    repartir();
    const auto it = std::upper_bound(inicios_.begin(), inicios_.end(), arriba);
    const qsizetype linea = std::max<qsizetype>(0, (it - inicios_.begin()) - 1);
    // The new top row is the line's first row plus the character's offset divided by the new
    // width. Example: character 250 on a line starting at 0, at 50 columns, gives row 5.
    verticalScrollBar()->setValue(int(std::min<qint64>(std::numeric_limits<int>::max(),
                                                        filasAntes_[linea] + (arriba - inicios_[linea]) / columnas_)));
}

void VistaTexto::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    // A new font changes the letter width and row height, so the rows are counted again.
    if (e->type() == QEvent::FontChange) {
        medir();
        repartir();
    }
}

QString VistaTexto::textoSeleccionado() const
{
    const qsizetype a = std::min(ancla_, cursor_), b = std::max(ancla_, cursor_);
    return texto_.mid(a, b - a);
}

void VistaTexto::selectAll()
{
    ancla_ = 0;
    cursor_ = texto_.size();
    viewport()->update();
}

void VistaTexto::copy() const
{
    if (ancla_ != cursor_)
        QGuiApplication::clipboard()->setText(textoSeleccionado());
}

void VistaTexto::keyPressEvent(QKeyEvent* e)
{
    QScrollBar* barra = verticalScrollBar();
    // The keys only scroll; the cursor and the selection stay where they are.
    if (e == QKeySequence::Copy)
        copy();
    else if (e == QKeySequence::SelectAll)
        selectAll();
    else if (e->key() == Qt::Key_Down)
        barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (e->key() == Qt::Key_Up)
        barra->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (e->key() == Qt::Key_PageDown)
        barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (e->key() == Qt::Key_PageUp)
        barra->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (e->key() == Qt::Key_Home && (e->modifiers() & Qt::ControlModifier))
        barra->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (e->key() == Qt::Key_End && (e->modifiers() & Qt::ControlModifier))
        barra->triggerAction(QAbstractSlider::SliderToMaximum);
    else {
        // Keys not handled here go to the base class and are not accepted.
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    e->accept();
}

void VistaTexto::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(e);
    cursor_ = posicionEn(e->position().toPoint());
    // Shift keeps the anchor, so a shift-click extends the selection from where it started.
    if (!(e->modifiers() & Qt::ShiftModifier))
        ancla_ = cursor_;
    viewport()->update();
}

void VistaTexto::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    QPoint p = e->position().toPoint();
    // Dragging past an edge scrolls a row at a time.
    if (p.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (p.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // After scrolling, the point is moved back inside the viewport, so the cursor follows the
    // first or last row on screen.
    p.setY(std::clamp(p.y(), 0, viewport()->height() - 1));
    cursor_ = posicionEn(p);
    viewport()->update();
}

void VistaTexto::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    // Copy is disabled when nothing is selected.
    QAction* copiar = menu.addAction(QStringLiteral("Copiar"), this, [this] { copy(); });
    copiar->setEnabled(ancla_ != cursor_);
    menu.addAction(QStringLiteral("Seleccionar todo"), this, [this] { selectAll(); });
    menu.exec(e->globalPos());
}

zXML::zXML()
{
    setObjectName(QStringLiteral("zXML"));
    setWindowTitle(QStringLiteral("InCae"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The first tab takes the XML that is posted; the second shows the answer.
    txtXML = caja("txtXML", SSTab1);
    rXML = new VistaTexto(SSTab1);
    rXML->setObjectName(QStringLiteral("rXML"));
    SSTab1->addTab(txtXML, QStringLiteral("OutXML"));
    SSTab1->addTab(rXML, QStringLiteral("Response"));

    txtTAg = new QLineEdit(this);
    txtTAg->setObjectName(QStringLiteral("txtTAg"));
    cInfile = boton(QStringLiteral("InCae"), "cInfile", this);
    cInNit = boton(QStringLiteral("InNit"), "cInNit", this);
    cBuscarXML = boton(QStringLiteral("Buscar XML"), "cBuscarXML", this);
    Decode = boton(QStringLiteral("Base64Decode"), "Decode", this);
    cProceso = boton(QStringLiteral("docPusher.exe"), "cProceso", this);
    lblEspera = new QLabel(QStringLiteral("Esperando la respuesta del certificador..."), this);
    lblEspera->setObjectName(QStringLiteral("lblEspera"));
    btCancelar = boton(QStringLiteral("Cancelar"), "btCancelar", this);
    // The waiting line and Cancel are shown only while a post or the reading of its answer is
    // under way.
    lblEspera->hide();
    btCancelar->hide();

    auto* espera = new QHBoxLayout;
    espera->addWidget(lblEspera, 1);
    espera->addWidget(btCancelar);
    auto* fila = new QHBoxLayout;
    fila->addWidget(txtTAg, 1);
    for (QPushButton* b : {cInfile, cInNit, cBuscarXML, Decode, cProceso})
        fila->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1, 1);
    v->addLayout(espera);
    v->addLayout(fila);
    resize(760, 520);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // "InNit", "Buscar XML", "Base64Decode" and the fifth button do nothing.
    conectar(cInfile, &QPushButton::clicked, this, [this] { InCae(); });
    // While the transfer runs, Cancel ends it, and terminar then sees cancelada and ends the wait.
    // Once the answer is being read, the watcher is deleted instead; the pool task still finishes
    // into its own promise, but nothing is shown.
    conectar(btCancelar, &QPushButton::clicked, this, [this] {
        if (envio_ && envio_->activo()) {
            envio_->cancelar();
        } else if (preparada_) {
            delete preparada_; // its answer is dropped
            acabarEspera();
        }
    });
}

void zXML::Load()
{
    const QString ini = rutaPrograma(QStringLiteral("QxConfig.Ini"));
    const QString seccion = QStringLiteral("FACTURA_ELECTRONICA");
    Endpoint = ini::leer(ini, seccion, QStringLiteral("URL"), QString()).trimmed();
    bool ok = false;
    const qint64 mb = ini::leer(ini, seccion, QStringLiteral("LIMITE_RESPUESTA_MB"), QString()).trimmed().toLongLong(&ok);
    // The limit is accepted only from 1 to 1024 MB; anything else, unreadable text included, gives
    // 8 MB. The shift turns MB into bytes: 8 becomes 8388608. PlazoRespuesta is not read here.
    LimiteRespuesta = (ok && mb > 0 && mb <= 1024 ? mb : kLimitePredeterminadoMb) << 20;
}

void zXML::Unload(bool&)
{
    // Closing ends a post that still waits.
    if (envio_)
        envio_->cancelar();
}

bool zXML::esperando() const { return (envio_ && envio_->activo()) || preparada_; }

void zXML::acabarEspera()
{
    lblEspera->hide();
    btCancelar->hide();
    cInfile->setEnabled(true);
}

void zXML::InCae()
{
    // A second click while a post or its reading is pending is ignored.
    if (esperando())
        return;
    if (Endpoint.isEmpty()) {
        MensajeError(QStringLiteral("No se ha configurado la direccion del certificador (QxConfig.Ini, seccion "
                                    "FACTURA_ELECTRONICA, clave URL)"));
        return;
    }
    // The address may carry "user:password@": its password is a secret of the settings.
    const QUrl url(Endpoint);
    // The password is handed to db::registrarSecreto before the post starts.
    db::registrarSecreto(url.password());
    const QString direccion = sinCredenciales(Endpoint);
    // A text that is not well-formed XML is sent as an empty body.
    const QByteArray cuerpo = documentoXml(txtXML->toPlainText()).toUtf8();
    if (!envio_)
        envio_ = std::make_unique<EnvioHttp>();
    envio_->plazo = PlazoRespuesta;
    QString error;
    // The address keeps its login for libcurl, while the SOAPAction header carries it without the
    // login.
    const bool enviado = envio_->enviar(
        Endpoint, {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", direccion.toUtf8()}}, cuerpo, LimiteRespuesta,
        [this](const RespuestaHttp& r) { accion([&] { terminar(r); }); }, &error);
    if (!enviado) {
        // The error is passed through db::enmascararRespuesta before it is shown.
        MensajeError(db::enmascararRespuesta(error));
        return;
    }
    // The button stays disabled until acabarEspera runs.
    cInfile->setEnabled(false);
    lblEspera->show();
    btCancelar->show();
}

void zXML::terminar(const RespuestaHttp& r)
{
    // A cancelled post only ends the wait, with no message.
    if (r.cancelada) {
        acabarEspera();
        return;
    }
    const QUrl url(Endpoint);
    // The password as typed, as it travels (user:password in base64), and every other secret form.
    const QString clave = url.password();
    // This is the Base64 of "user:password" as Basic authentication sends it. Example: "u:p"
    // becomes "dTpw". It stays empty when there is no password.
    const QString login =
        clave.isEmpty() ? QString() : QString::fromLatin1((url.userName() + QLatin1Char(':') + clave).toUtf8().toBase64());
    // The lambda copies both strings, so it can run on the pool thread without touching this
    // window.
    auto sinSecretos = [clave, login](const QString& t) {
        QString s = db::enmascararValor(db::enmascararRespuesta(t), clave);
        return login.isEmpty() ? s : db::enmascararValor(s, login);
    };
    if (!r.error.isEmpty()) {
        acabarEspera();
        const QString destino = sinCredenciales(Endpoint);
        QString que;
        switch (r.fallo) {
        case RespuestaHttp::Fallo::Conexion: que = QStringLiteral("No se pudo conectar con el certificador %1"); break;
        case RespuestaHttp::Fallo::Segura:
            que = QStringLiteral("No se pudo establecer una conexion segura con el certificador %1");
            break;
        case RespuestaHttp::Fallo::Tiempo: que = QStringLiteral("El certificador %1 no respondio a tiempo"); break;
        case RespuestaHttp::Fallo::Cortada:
            que = QStringLiteral("Se corto la conexion con el certificador %1 antes de recibir su respuesta");
            break;
        default: que = QStringLiteral("No se pudo enviar al certificador %1"); break;
        }
        // The message names the address without its login, and both the message and libcurl's
        // detail are masked.
        MensajeError(sinSecretos(que.arg(destino) + QStringLiteral(".\n\n") + r.error));
        return;
    }
    // An answer of megabytes takes a while to read and mask: that runs on another thread, and the
    // answer is shown once it is ready.
    cortada_ = r.cortada;
    // The promise is shared between the pool task and this function, so it lives until the task
    // has delivered its result, even if the watcher is deleted first.
    auto promesa = std::make_shared<QPromise<QString>>();
    promesa->start();
    auto* preparada = new QFutureWatcher<QString>(this);
    preparada_ = preparada;
    connect(preparada, &QFutureWatcher<QString>::finished, this, [this, preparada] {
        const QString texto = preparada->result();
        preparada->deleteLater();
        // preparada_ is cleared before the answer is shown, so esperando turns false only once the
        // watcher is done.
        preparada_ = nullptr;
        accion([&] {
            acabarEspera();
            rXML->setPlainText(texto);
            if (cortada_) {
                const QString mb = QString::number(LimiteRespuesta >> 20);
                MensajeError(QStringLiteral("La respuesta del certificador pasa de %1 MB: se dejo de leer y solo se "
                                            "muestran sus primeros %1 MB").arg(mb));
            }
        });
    });
    // The watcher is attached to the future before the work is started on the pool.
    preparada->setFuture(promesa->future());
    // The response is copied into the task, so the decoding by charset and the masking run on a
    // pool thread away from the window's thread.
    QThreadPool::globalInstance()->start([promesa, r, sinSecretos] {
        promesa->addResult(sinSecretos(r.texto()));
        promesa->finish();
    });
}
