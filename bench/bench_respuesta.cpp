// The e-invoice test window receiving an answer of 8 MB on one line from a certifier on this machine.
//   BM_Recibir   the whole exchange from the click on "InCae" to the answer on the "Response" tab, painted;
//                counter pausa_ms: the longest time the event loop went without a turn meanwhile (a timer
//                that fires at every turn measures it): how long a click or a key would have waited
//   BM_Despues   with that answer shown, a user's step on the box and the screen painted: Ctrl+End, a
//                change of the window's width (the rows are wrapped again), Ctrl+A and Ctrl+C; counter
//                peor_ms: the slowest of them
// Goal: every pause and every step under 100 ms.
#include "shell/zXML.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <arpa/inet.h>
#include "CorrerBenchmarks.h"
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray& cuerpoLargo()
{
    static const QByteArray c = [] {
        const QByteArray fin = "</a><b/></r>";
        return "<r><a>" + QByteArray((qint64(8) << 20) - 6 - fin.size(), 'x') + fin;
    }();
    return c;
}

// Answers one request on 127.0.0.1 with an 8 MB body, from a thread of its own.
class Certificador {
public:
    Certificador()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        puerto = ntohs(a.sin_port);
        hilo_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray pedido;
            char buf[4096];
            while (!pedido.contains("\r\n\r\n<a/>")) {
                const ssize_t r = ::recv(c, buf, sizeof buf, 0);
                if (r <= 0)
                    break;
                pedido.append(buf, r);
            }
            const QByteArray respuesta = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                                         QByteArray::number(cuerpoLargo().size()) + "\r\nConnection: close\r\n\r\n" +
                                         cuerpoLargo();
            ::send(c, respuesta.constData(), size_t(respuesta.size()), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    ~Certificador()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        hilo_.join();
    }
    int puerto = 0;

private:
    int fd_ = -1;
    std::thread hilo_;
};

zXML* ventana()
{
    static zXML* w = [] {
        auto* v = new zXML;
        v->resize(900, 600);
        v->show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        v->SSTab1->setCurrentIndex(1);
        v->txtXML->setPlainText(QStringLiteral("<a/>"));
        return v;
    }();
    return w;
}

void BM_Recibir(benchmark::State& state)
{
    zXML* w = ventana();
    double peor = 0;
    for (auto _ : state) {
        Certificador srv;
        w->Endpoint = QStringLiteral("http://127.0.0.1:%1/ws").arg(srv.puerto);
        w->rXML->clear();
        QElapsedTimer reloj;
        qint64 anterior = 0;
        qint64 pausa = 0;
        QTimer vuelta;
        QObject::connect(&vuelta, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.nsecsElapsed();
            pausa = std::max(pausa, ahora - anterior);
            anterior = ahora;
        });
        vuelta.start(0);
        reloj.start();
        w->cInfile->click();
        while (w->esperando() || w->rXML->toPlainText().isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The answer's first paint comes in a later turn.
        QElapsedTimer tras;
        tras.start();
        while (tras.elapsed() < 200)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        vuelta.stop();
        if (w->rXML->toPlainText().size() != cuerpoLargo().size())
            state.SkipWithError("the answer did not arrive whole");
        peor = std::max(peor, pausa / 1e6);
    }
    state.counters["pausa_ms"] = peor;
}

void tecla(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::ControlModifier)
{
    QKeyEvent baja(QEvent::KeyPress, k, m), sube(QEvent::KeyRelease, k, m);
    QApplication::sendEvent(w, &baja);
    QApplication::sendEvent(w, &sube);
}

void BM_Despues(benchmark::State& state)
{
    zXML* w = ventana();
    if (w->rXML->toPlainText().size() != cuerpoLargo().size())
        w->rXML->setPlainText(QString::fromLatin1(cuerpoLargo()));
    QWidget* caja = w->rXML;
    int ancho = 0;
    double peor = 0;
    for (auto _ : state) {
        QElapsedTimer paso;
        paso.start();
        switch (state.iterations() % 3) {
        case 0:
            tecla(caja, (state.iterations() / 3) % 2 ? Qt::Key_Home : Qt::Key_End);
            break;
        case 1:
            w->resize(880 + (++ancho % 40), 600);
            break;
        default:
            tecla(caja, Qt::Key_A);
            tecla(caja, Qt::Key_C);
            break;
        }
        w->repaint();
        peor = std::max(peor, paso.nsecsElapsed() / 1e6);
    }
    state.counters["peor_ms"] = peor;
}

} // namespace

BENCHMARK(BM_Recibir)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Despues)->Unit(benchmark::kMillisecond)->Iterations(30);

// The window needs a QApplication; benchmarks run on the offscreen platform.
int main(int argc, char** argv)
{
    plataformaFueraDePantalla();
    QApplication app(argc, argv);
    return correrBenchmarks(argc, argv);
}
