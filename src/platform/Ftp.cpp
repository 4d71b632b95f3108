#include "platform/Ftp.h"
#include "db/ServerCall.h"
#include "platform/CurlBucle.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QRegularExpression>
#include <curl/curl.h>
#include <cerrno>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

CURL* h(void* p) { return static_cast<CURL*>(p); }

void iniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A cleanup after a failure waits this long at most, whatever the settings say.
constexpr int kEsperaLimpieza = 5;
// How long the server's reply is awaited after a send broke (it comes a moment later, if at all).
constexpr int kEsperaUltimaRespuesta = 1500;

// The server's reply code at the start of `linea`, 0 when there is none.
int codigoDe(const QString& linea)
{
    bool ok = false;
    const int c = linea.left(3).toInt(&ok);
    return ok && linea.size() >= 3 ? c : 0;
}

// A 426 that names a full disk (what some servers say when the write fails for space).
bool nombraDiscoLleno(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("no space|space left|disk full|disk is full|insufficient storage|"
                                                      "not enough space|quota|enospc|espacio|disco lleno"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(texto).hasMatch();
}

bool nombreValidoFtp(const QString& n)
{
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return false;
    for (QChar ch : n)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

bool Ftp::nombreValido(const QString& nombre) { return nombreValidoFtp(nombre); }

namespace {

struct Envio {
    QFile* archivo;
    qint64 desde;
    qint64 total;
    int ultimo = -1;
    const std::function<void(int)>* progreso;
    Ftp* ftp;
    QElapsedTimer todoFuera;

    void informar(int pct)
    {
        if (pct == ultimo || !*progreso)
            return;
        ultimo = pct;
        (*progreso)(pct);
    }
};

} // namespace

// libcurl calls back into these; they only touch what the request handed them.
struct FtpCallbacks {
    // Server answers (never the commands we send, so the password cannot pass here).
    static int depurar(CURL*, curl_infotype tipo, char* datos, size_t n, void* yo)
    {
        if (tipo != CURLINFO_HEADER_IN)
            return 0;
        const QString linea = QString::fromUtf8(datos, qsizetype(n)).trimmed();
        if (!linea.isEmpty())
            static_cast<Ftp*>(yo)->ultimaRespuesta_ = linea;
        return 0;
    }

    // The first socket of a connection carries its commands; the data connections come after it.
    static int socketAbierto(void* yo, curl_socket_t s, curlsocktype tipo)
    {
        auto* f = static_cast<Ftp*>(yo);
        if (tipo == CURLSOCKTYPE_IPCXN && f->control_ < 0)
            f->control_ = int(s);
        return CURL_SOCKOPT_OK;
    }

    static int cerrarSocket(void* yo, curl_socket_t s)
    {
        auto* f = static_cast<Ftp*>(yo);
        if (int(s) == f->control_) {
            // Closed in the middle of a send that was not cancelled: the send broke.
            if (f->enviando_ && !f->cancelado_ && !f->agotado_)
                f->leerUltimaRespuesta(int(s));
            f->control_ = -1;
            return ::close(s);
        }
        const int r = ::close(s);
        // The data connection closed once every byte was out: libcurl is about to wait for the server's
        // word without returning to the event loop. It is waited for here instead, serving the windows.
        if (f->enviando_ && f->todoFuera_ && !f->cancelado_ && !f->agotado_ && f->control_ >= 0)
            f->esperarConfirmacion();
        return r;
    }

    static size_t leer(char* buffer, size_t tam, size_t n, void* datos)
    {
        auto* e = static_cast<Envio*>(datos);
        const qint64 leidos = e->archivo->read(buffer, qint64(tam * n));
        if (leidos == 0)
            e->ftp->todoFuera_ = true;
        return leidos < 0 ? CURL_READFUNC_ABORT : size_t(leidos);
    }

    static int progreso(void* datos, curl_off_t, curl_off_t, curl_off_t, curl_off_t enviados)
    {
        auto* e = static_cast<Envio*>(datos);
        // All bytes sent is not yet a file kept: 100 waits for the server's word.
        if (e->total > 0)
            e->informar(std::min(99, int((e->desde + enviados) * 100 / e->total)));
        // Once every byte is out libcurl may wait for the server's word without returning to the event
        // loop, calling back here each second: the windows are served meanwhile.
        Ftp* f = e->ftp;
        if (!f->cancelado_ && e->desde + enviados >= e->total) {
            f->todoFuera_ = true;
            QCoreApplication::processEvents();
            // libcurl gives that word a fixed minute; the settings' wait holds here as everywhere.
            if (!e->todoFuera.isValid())
                e->todoFuera.start();
            else if (e->todoFuera.elapsed() >= qint64(f->segundosEspera) * 1000)
                f->agotado_ = true;
        }
        return f->cancelado_ || f->agotado_ ? 1 : 0;
    }
};

Ftp::Ftp() { iniciarCurl(); }

Ftp::~Ftp() { desconectar(); }

QByteArray Ftp::url(const QStringList& ruta, const QString& archivo) const
{
    QByteArray u = "ftp://" + servidor.trimmed().toUtf8() + ':' + QByteArray::number(puerto) + '/';
    for (const QString& parte : ruta)
        u += QUrl::toPercentEncoding(parte) + '/';
    if (!archivo.isEmpty())
        u += QUrl::toPercentEncoding(archivo);
    return u;
}

void Ftp::preparar(const QByteArray& direccion)
{
    CURL* c = h(curl_);
    // A reset keeps the open connection; every request states all of its options again.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, direccion.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, clave.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(segundosEspera));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(segundosEspera));
    // A transfer that stalls for as long ends with an error instead of holding the window.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(segundosEspera));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    if (!pasivo)
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    if (ftps)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    errorBuf_[0] = 0;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuf_);
    ultimaRespuesta_.clear();
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &FtpCallbacks::depurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &FtpCallbacks::socketAbierto);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &FtpCallbacks::cerrarSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
}

bool Ftp::esperarSocket(int s, int ms, const std::function<bool()>& listo)
{
    // A local event loop: the windows are served (a cancel too) while the socket is waited for.
    QEventLoop bucle;
    QSocketNotifier aviso(qintptr(s), QSocketNotifier::Read);
    bool vencido = false;
    QObject::connect(&aviso, &QSocketNotifier::activated, &bucle, [&] {
        if (!listo || listo())
            bucle.quit();
    });
    QTimer plazo;
    plazo.setSingleShot(true);
    QObject::connect(&plazo, &QTimer::timeout, &bucle, [&] {
        vencido = true;
        bucle.quit();
    });
    plazo.start(ms);
    espera_ = &bucle;
    if (!cancelado_)
        bucle.exec();
    espera_ = nullptr;
    return !vencido && !cancelado_;
}

void Ftp::esperarConfirmacion()
{
    if (esperarSocket(control_, segundosEspera * 1000, {}))
        return;
    // Cancelled, or no word in time: the connection is shut, so libcurl, reading it next, stops at once.
    if (!cancelado_)
        agotado_ = true;
    ::shutdown(control_, SHUT_RDWR);
}

void Ftp::leerUltimaRespuesta(int s)
{
    // The server answers on the control connection once it noticed the broken transfer: a moment later.
    QByteArray llegado;
    esperarSocket(s, kEsperaUltimaRespuesta, [&] {
        char buf[1024];
        for (;;) {
            const ssize_t n = ::recv(s, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return llegado.endsWith('\n');
            if (n <= 0)
                return true;
            llegado.append(buf, qsizetype(n));
        }
    });
    const QStringList lineas = QString::fromUtf8(llegado).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lineas.rbegin(); it != lineas.rend(); ++it) {
        const QString linea = it->trimmed();
        if (codigoDe(linea) >= 400) {
            ultimaRespuesta_ = linea;
            return;
        }
    }
}

QString Ftp::sinClave(QString texto) const
{
    // Whatever the server echoes: the password as typed, and any other secret of the settings.
    texto = db::enmascararValor(texto, clave);
    return db::enmascararRespuesta(texto);
}

void Ftp::ejecutar(Fallo fallo, bool carpeta)
{
    cancelado_ = false;
    agotado_ = false;
    const CURLcode r = CURLcode(bucle_->esperar(curl_));
    if (r == CURLE_OK)
        return;
    long codigo = 0;
    curl_easy_getinfo(h(curl_), CURLINFO_RESPONSE_CODE, &codigo);
    QString texto = QString::fromUtf8(errorBuf_).trimmed();
    if (texto.isEmpty())
        texto = QString::fromUtf8(curl_easy_strerror(r));
    // The server's own words say most (550 No such file or directory, 530 Login incorrect ...).
    if (!ultimaRespuesta_.isEmpty() && !texto.contains(ultimaRespuesta_))
        texto += QStringLiteral(" (") + ultimaRespuesta_ + QLatin1Char(')');
    if (cancelado_)
        throw Error{Fallo::Cancelada, QString()}; // asked for: nothing more to tell
    // The server's last reply says more than a broken connection does.
    const int ultimo = codigoDe(ultimaRespuesta_);
    const bool espacio = codigo == 452 || codigo == 552 || ultimo == 452 || ultimo == 552 ||
                         ((codigo == 426 || ultimo == 426) && nombraDiscoLleno(ultimaRespuesta_));
    if (ultimo >= 400 && codigo < 400)
        codigo = ultimo;
    if (espacio)
        fallo = Fallo::Espacio;
    else if (carpeta && r == CURLE_REMOTE_ACCESS_DENIED)
        fallo = Fallo::CarpetaNoAccesible;
    else if (r == CURLE_LOGIN_DENIED || codigo == 530)
        fallo = Fallo::Login;
    else if (r == CURLE_COULDNT_CONNECT || r == CURLE_COULDNT_RESOLVE_HOST || r == CURLE_COULDNT_RESOLVE_PROXY)
        fallo = Fallo::Conexion;
    else if (codigo == 550 || codigo == 553 || codigo == 532 || r == CURLE_REMOTE_ACCESS_DENIED)
        fallo = Fallo::Permiso;
    else if (r == CURLE_OPERATION_TIMEDOUT)
        fallo = fallo == Fallo::Conexion ? Fallo::Conexion : Fallo::Tiempo;
    else if (codigo == 421 || codigo == 426 || codigo == 451 || r == CURLE_SEND_ERROR || r == CURLE_RECV_ERROR ||
             r == CURLE_PARTIAL_FILE || r == CURLE_GOT_NOTHING || r == CURLE_FTP_ACCEPT_FAILED ||
             r == CURLE_FTP_CANT_GET_HOST || r == CURLE_FTP_WEIRD_PASV_REPLY || r == CURLE_UPLOAD_FAILED)
        fallo = fallo == Fallo::Conexion ? Fallo::Conexion : Fallo::Cortada;
    throw Error{fallo, sinClave(texto)};
}

void Ftp::cancelar()
{
    // The cleanup after a failure is short and runs to its end.
    if (ocupado() && !limpiando_) {
        cancelado_ = true;
        // From inside libcurl the progress callback stops the transfer, or the wait below it ends.
        if (espera_)
            espera_->quit();
        bucle_->cancelar();
    }
}

bool Ftp::ocupado() const { return bucle_ && bucle_->activa(); }

void Ftp::conectar()
{
    if (curl_)
        return;
    curl_ = curl_easy_init();
    if (!curl_)
        throw Error{Fallo::Conexion, QStringLiteral("No se pudo iniciar el cliente FTP")};
    bucle_ = std::make_unique<CurlBucle>();
    ruta_.clear();
    preparar(url({}));
    curl_easy_setopt(h(curl_), CURLOPT_NOBODY, 1L);
    try {
        ejecutar(Fallo::Conexion);
    } catch (...) {
        bucle_.reset();
        curl_easy_cleanup(h(curl_));
        curl_ = nullptr;
        throw;
    }
}

void Ftp::carpetaPadre()
{
    if (!curl_)
        throw Error{Fallo::Otro, QStringLiteral("No hay conexion con el servidor FTP")};
    if (!ruta_.isEmpty())
        ruta_.removeLast();
}

void Ftp::entrar(const QString& carpeta)
{
    if (!curl_)
        throw Error{Fallo::Otro, QStringLiteral("No hay conexion con el servidor FTP")};
    if (!nombreValido(carpeta))
        throw Error{Fallo::CarpetaNoAccesible, QStringLiteral("Nombre de carpeta no valido: '%1'").arg(carpeta)};
    QStringList nueva = ruta_;
    nueva << carpeta;
    preparar(url(nueva));
    curl_easy_setopt(h(curl_), CURLOPT_NOBODY, 1L);
    ejecutar(Fallo::Otro, true);
    ruta_ = nueva;
}

void Ftp::crearCarpeta(const QString& carpeta)
{
    if (!curl_)
        throw Error{Fallo::Otro, QStringLiteral("No hay conexion con el servidor FTP")};
    if (!nombreValido(carpeta))
        throw Error{Fallo::Otro, QStringLiteral("Nombre de carpeta no valido: '%1'").arg(carpeta)};
    preparar(url(ruta_));
    const QByteArray mkd = "MKD " + carpeta.toUtf8();
    curl_slist* comandos = curl_slist_append(nullptr, mkd.constData());
    // After the changes into the folder (a quote before them would run wherever the session stands).
    curl_easy_setopt(h(curl_), CURLOPT_POSTQUOTE, comandos);
    curl_easy_setopt(h(curl_), CURLOPT_NOBODY, 1L);
    struct Libera {
        curl_slist* l;
        ~Libera() { curl_slist_free_all(l); }
    } libera{comandos};
    ejecutar(Fallo::Otro);
}

void Ftp::enviar(const QString& local, qint64 desde, const QString& remoto)
{
    if (!curl_)
        throw Error{Fallo::Otro, QStringLiteral("No hay conexion con el servidor FTP")};
    if (!nombreValido(remoto))
        throw Error{Fallo::Otro, QStringLiteral("Nombre de archivo no valido: '%1'").arg(remoto)};
    QFile archivo(local);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error{Fallo::Otro, QStringLiteral("No se pudo leer el archivo %1: %2").arg(local, archivo.errorString())};
    const qint64 total = archivo.size();
    if (desde < 0 || desde > total || !archivo.seek(desde))
        throw Error{Fallo::Otro, QStringLiteral("Posicion de inicio no valida en %1").arg(local)};
    Envio envio{&archivo, desde, total, -1, &progreso, this, {}};

    CURL* c = h(curl_);
    const QString temporal = nombreTemporal(remoto);
    preparar(url(ruta_, temporal));
    // Renamed only after the server confirmed every byte.
    const QByteArray rnfr = "RNFR " + temporal.toUtf8(), rnto = "RNTO " + remoto.toUtf8();
    curl_slist* despues = curl_slist_append(nullptr, rnfr.constData());
    despues = curl_slist_append(despues, rnto.constData());
    struct Libera {
        curl_slist* l;
        ~Libera() { curl_slist_free_all(l); }
    } libera{despues};
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, despues);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &FtpCallbacks::leer);
    curl_easy_setopt(c, CURLOPT_READDATA, &envio);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(total - desde));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &FtpCallbacks::progreso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &envio);
    envio.informar(total > 0 ? std::min<qint64>(99, desde * 100 / total) : 0);
    enviando_ = true;
    todoFuera_ = total == desde;
    try {
        ejecutar(Fallo::Otro);
    } catch (const Error& e) {
        enviando_ = false;
        const bool agotado = agotado_;
        borrarEnOtraConexion(temporal);
        if (agotado && e.fallo != Fallo::Cancelada)
            throw Error{Fallo::Tiempo, QStringLiteral("El servidor no confirmo el archivo en %1 s").arg(segundosEspera)};
        throw;
    }
    enviando_ = false;
    envio.informar(100);
}

void Ftp::borrar(const QString& archivo) noexcept
{
    if (!curl_)
        return;
    try {
        preparar(url(ruta_));
        const QByteArray dele = "DELE " + archivo.toUtf8();
        curl_slist* comandos = curl_slist_append(nullptr, dele.constData());
        curl_easy_setopt(h(curl_), CURLOPT_POSTQUOTE, comandos);
        curl_easy_setopt(h(curl_), CURLOPT_NOBODY, 1L);
        cancelado_ = false;
        bucle_->esperar(curl_);
        curl_slist_free_all(comandos);
    } catch (...) {
    }
}

void Ftp::borrarEnOtraConexion(const QString& archivo) noexcept
{
    const QStringList ruta = ruta_;
    const int espera = segundosEspera;
    desconectar();
    limpiando_ = true;
    segundosEspera = std::min(espera, kEsperaLimpieza);
    try {
        conectar();
        ruta_ = ruta;
        borrar(archivo);
    } catch (...) {
    }
    segundosEspera = espera;
    limpiando_ = false;
}

void Ftp::desconectar() noexcept
{
    bucle_.reset();
    if (curl_) {
        curl_easy_cleanup(h(curl_));
        curl_ = nullptr;
    }
    ruta_.clear();
}
