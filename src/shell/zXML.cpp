#include "shell/zXML.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <curl/curl.h>
#include <mutex>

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

size_t recibir(char* datos, size_t tam, size_t n, void* destino)
{
    static_cast<QByteArray*>(destino)->append(datos, qsizetype(tam * n));
    return tam * n;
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

QString documentoXml(const QString& texto)
{
    QXmlStreamReader r(texto);
    while (!r.atEnd())
        r.readNext();
    return r.hasError() ? QString() : texto;
}

RespuestaHttp postHttp(const QString& direccion, const QList<QPair<QByteArray, QByteArray>>& cabeceras,
                       const QByteArray& cuerpo)
{
    RespuestaHttp out;
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("https") && esquema != QLatin1String("http"))) {
        out.error = QStringLiteral("La direccion \"%1\" no es una direccion web valida").arg(direccion);
        return out;
    }
    if (esquema == QLatin1String("http") && !esEsteEquipo(url.host())) {
        out.error = QStringLiteral("La direccion \"%1\" debe usar https").arg(direccion);
        return out;
    }

    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* h = curl_easy_init();
    if (!h) {
        out.error = QStringLiteral("No se pudo preparar el envio");
        return out;
    }
    const QByteArray u = url.toEncoded();
    QByteArray recibido, tipo;
    char detalle[CURL_ERROR_SIZE] = {0};
    curl_slist* lista = nullptr;
    for (const auto& c : cabeceras)
        lista = curl_slist_append(lista, (c.first + ": " + c.second).constData());
    lista = curl_slist_append(lista, "Expect:"); // the body goes at once, without a 100-continue round
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(cuerpo.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, recibir);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &recibido);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detalle);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.estado);
        char* ct = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &ct) == CURLE_OK && ct)
            tipo = ct;
        out.cuerpo = decodificar(recibido, tipo);
    } else {
        out.error = QString::fromUtf8(detalle[0] ? detalle : curl_easy_strerror(rc));
    }
    curl_slist_free_all(lista);
    curl_easy_cleanup(h);
    return out;
}

zXML::zXML()
{
    setObjectName(QStringLiteral("zXML"));
    setWindowTitle(QStringLiteral("InCae"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    txtXML = caja("txtXML", SSTab1);
    rXML = caja("rXML", SSTab1);
    SSTab1->addTab(txtXML, QStringLiteral("OutXML"));
    SSTab1->addTab(rXML, QStringLiteral("Response"));

    txtTAg = new QLineEdit(this);
    txtTAg->setObjectName(QStringLiteral("txtTAg"));
    cInfile = boton(QStringLiteral("InCae"), "cInfile", this);
    cInNit = boton(QStringLiteral("InNit"), "cInNit", this);
    cBuscarXML = boton(QStringLiteral("Buscar XML"), "cBuscarXML", this);
    Decode = boton(QStringLiteral("Base64Decode"), "Decode", this);
    cProceso = boton(QStringLiteral("docPusher.exe"), "cProceso", this);

    auto* fila = new QHBoxLayout;
    fila->addWidget(txtTAg, 1);
    for (QPushButton* b : {cInfile, cInNit, cBuscarXML, Decode, cProceso})
        fila->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1, 1);
    v->addLayout(fila);
    resize(760, 520);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // "InNit", "Buscar XML", "Base64Decode" and the fifth button do nothing.
    conectar(cInfile, &QPushButton::clicked, this, [this] { InCae(); });
}

void zXML::Load()
{
    Endpoint = ini::leer(rutaPrograma(QStringLiteral("QxConfig.Ini")), QStringLiteral("FACTURA_ELECTRONICA"),
                         QStringLiteral("URL"), QString())
                   .trimmed();
}

void zXML::InCae()
{
    if (Endpoint.isEmpty()) {
        MensajeError(QStringLiteral("No se ha configurado la direccion del certificador (QxConfig.Ini, seccion "
                                    "FACTURA_ELECTRONICA, clave URL)"));
        return;
    }
    const QByteArray cuerpo = documentoXml(txtXML->toPlainText()).toUtf8();
    // A synchronous send, as the window always was: the pointer says so while it waits.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RespuestaHttp r = postHttp(Endpoint,
                                     {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", Endpoint.toUtf8()}},
                                     cuerpo);
    QApplication::restoreOverrideCursor();
    if (!r.error.isEmpty()) {
        MensajeError(QStringLiteral("No se pudo enviar al certificador %1: %2").arg(Endpoint, r.error));
        return;
    }
    rXML->setPlainText(r.cuerpo);
}
