#include "platform/CurlBucle.h"
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <curl/curl.h>
#include <mutex>

namespace {

void iniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// libcurl tells which sockets to watch and when to call back; these only pass that on.
struct CurlBucleCallbacks {
    static int socket(CURL*, curl_socket_t fd, int que, void* yo, void*)
    {
        auto* b = static_cast<CurlBucle*>(yo);
        if (que == CURL_POLL_REMOVE) {
            b->soltar(fd);
            return 0;
        }
        CurlBucle::Socket& s = b->sockets_[fd];
        if (!s.leer) {
            s.leer = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, b);
            s.escribir = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, b);
            QObject::connect(s.leer, &QSocketNotifier::activated, b, [b, fd] { b->actuar(fd, CURL_CSELECT_IN); });
            QObject::connect(s.escribir, &QSocketNotifier::activated, b, [b, fd] { b->actuar(fd, CURL_CSELECT_OUT); });
        }
        s.leer->setEnabled(que == CURL_POLL_IN || que == CURL_POLL_INOUT);
        s.escribir->setEnabled(que == CURL_POLL_OUT || que == CURL_POLL_INOUT);
        return 0;
    }

    static int temporizador(CURLM*, long ms, void* yo)
    {
        auto* b = static_cast<CurlBucle*>(yo);
        if (ms < 0)
            b->reloj_.stop();
        else
            b->reloj_.start(int(ms));
        return 0;
    }
};

CurlBucle::CurlBucle(QObject* parent) : QObject(parent)
{
    iniciarCurl();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlBucleCallbacks::socket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlBucleCallbacks::temporizador);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    reloj_.setSingleShot(true);
    connect(&reloj_, &QTimer::timeout, this, [this] { actuar(CURL_SOCKET_TIMEOUT, 0); });
}

CurlBucle::~CurlBucle()
{
    if (easy_)
        curl_multi_remove_handle(multi_, easy_);
    easy_ = nullptr;
    fin_ = nullptr;
    // The cached connections close here and call back to drop their sockets.
    curl_multi_cleanup(multi_);
    for (const Socket& s : std::as_const(sockets_)) {
        delete s.leer;
        delete s.escribir;
    }
}

void CurlBucle::iniciar(void* easy, std::function<void(int)> fin)
{
    if (easy_)
        cancelar();
    easy_ = easy;
    fin_ = std::move(fin);
    const CURLMcode r = curl_multi_add_handle(multi_, easy);
    if (r != CURLM_OK) {
        easy_ = nullptr;
        auto f = std::move(fin_);
        fin_ = nullptr;
        if (f)
            f(CURLE_FAILED_INIT);
    }
    // libcurl asks for a timer at once; the first step runs from the event loop.
}

int CurlBucle::esperar(void* easy)
{
    int resultado = CURLE_FAILED_INIT;
    QEventLoop bucle;
    bool hecho = false;
    iniciar(easy, [&](int r) {
        resultado = r;
        hecho = true;
        bucle.quit();
    });
    if (!hecho)
        bucle.exec();
    return resultado;
}

void CurlBucle::cancelar()
{
    if (easy_ && !enCurl_)
        terminar(CURLE_ABORTED_BY_CALLBACK);
}

void CurlBucle::actuar(long long fd, int eventos)
{
    // Events served from inside a libcurl callback come back here: libcurl goes on by itself.
    if (enCurl_)
        return;
    QPointer<CurlBucle> vivo(this);
    int corriendo = 0;
    enCurl_ = true;
    curl_multi_socket_action(multi_, curl_socket_t(fd), eventos, &corriendo);
    if (!vivo)
        return;
    enCurl_ = false;
    revisar();
}

void CurlBucle::revisar()
{
    int quedan = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &quedan)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy_) {
            terminar(m->data.result);
            return;
        }
    }
}

void CurlBucle::terminar(int codigo)
{
    void* easy = easy_;
    easy_ = nullptr;
    curl_multi_remove_handle(multi_, easy);
    auto f = std::move(fin_);
    fin_ = nullptr;
    if (f)
        f(codigo);
}

void CurlBucle::soltar(long long fd)
{
    const auto it = sockets_.find(fd);
    if (it == sockets_.end())
        return;
    // The notifier may be the one whose signal is running now: it goes when control is back in the loop.
    for (QSocketNotifier* n : {it->leer, it->escribir}) {
        n->setEnabled(false);
        n->deleteLater();
    }
    sockets_.erase(it);
}
