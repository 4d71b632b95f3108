#include "platform/CurlBucle.h"
#include <QEventLoop>
#include <QPointer>
#include <curl/curl.h>
#include <mutex>

namespace {

void iniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How often a running transfer is moved on: often enough for a quick exchange of FTP commands, and
// each step moves whatever its sockets are ready for.
constexpr int kPasoMs = 5;

} // namespace

CurlBucle::CurlBucle(QObject* parent) : QObject(parent)
{
    iniciarCurl();
    multi_ = curl_multi_init();
    connect(&reloj_, &QTimer::timeout, this, [this] { actuar(); });
}

CurlBucle::~CurlBucle()
{
    if (easy_)
        curl_multi_remove_handle(multi_, easy_);
    easy_ = nullptr;
    fin_ = nullptr;
    curl_multi_cleanup(multi_); // the cached connections close here
}

void CurlBucle::iniciar(void* easy, std::function<void(int)> fin)
{
    if (easy_)
        cancelar();
    easy_ = easy;
    fin_ = std::move(fin);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        easy_ = nullptr;
        auto f = std::move(fin_);
        fin_ = nullptr;
        if (f)
            f(CURLE_FAILED_INIT);
        return;
    }
    // The first step runs from the event loop, the next ones every few milliseconds.
    reloj_.start(0);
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

void CurlBucle::actuar()
{
    // Events served from inside a libcurl callback come back here: libcurl goes on by itself.
    if (enCurl_ || !easy_)
        return;
    if (reloj_.interval() != kPasoMs)
        reloj_.start(kPasoMs);
    QPointer<CurlBucle> vivo(this);
    int corriendo = 0;
    enCurl_ = true;
    curl_multi_perform(multi_, &corriendo);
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
    reloj_.stop();
    curl_multi_remove_handle(multi_, easy);
    auto f = std::move(fin_);
    fin_ = nullptr;
    if (f)
        f(codigo);
}
