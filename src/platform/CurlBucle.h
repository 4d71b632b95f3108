#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

// Runs libcurl transfers from the Qt event loop (a multi handle moved on by a short timer while a
// transfer runs; libcurl never waits there), so a transfer never blocks the thread: windows keep
// painting and answering while it goes on.
// One transfer at a time. Connections stay cached in the multi handle between transfers, so a session
// (an FTP login) is reused as long as this object lives.
class CurlBucle : public QObject {
    Q_OBJECT
public:
    explicit CurlBucle(QObject* parent = nullptr);
    ~CurlBucle() override;
    CurlBucle(const CurlBucle&) = delete;
    CurlBucle& operator=(const CurlBucle&) = delete;

    // Starts the prepared easy handle; `fin` is called once with its CURLcode, from the event loop.
    void iniciar(void* easy, std::function<void(int)> fin);
    // Runs the easy handle and waits for it in a local event loop; gives its CURLcode.
    int esperar(void* easy);
    // Ends the running transfer now; its `fin` gets CURLE_ABORTED_BY_CALLBACK. Not from inside libcurl
    // (enCurl): there the transfer's own progress callback must ask libcurl to stop.
    void cancelar();
    bool activa() const { return easy_ != nullptr; }
    // True while libcurl itself runs (inside its callbacks): libcurl may not be called from there.
    bool enCurl() const { return enCurl_; }

private:
    void actuar();
    void revisar();
    void terminar(int codigo);

    void* multi_ = nullptr;
    void* easy_ = nullptr;
    bool enCurl_ = false;
    std::function<void(int)> fin_;
    QTimer reloj_;
};
