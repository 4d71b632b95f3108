// The running-process test and the e-invoice test window.
#include "QxTest.h"
#include "platform/core/IniFile.h"
#include "shell/WMIProcess.h"
#include "shell/zXML.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <atomic>
#include <thread>
#include <unistd.h>

TEST(ProcesoActivo, FindsThisProgramByItsFileNameInAnyCase)
{
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Only the first 1024 ids are examined: on a machine that busy this process may lie beyond them.
    int menores = 0;
    for (const QString& e : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (e.toLongLong() > 0 && e.toLongLong() < QCoreApplication::applicationPid())
            ++menores;
    if (menores >= 1024)
        GTEST_SKIP() << "more than 1024 processes before this one";
    EXPECT_TRUE(ProcesoActivo(propio));
    EXPECT_TRUE(ProcesoActivo(propio.toUpper()));
    EXPECT_FALSE(ProcesoActivo(QCoreApplication::applicationFilePath())); // a folder part never matches
    EXPECT_FALSE(ProcesoActivo("docPusher.exe"));
    EXPECT_FALSE(ProcesoActivo(propio.left(propio.size() - 1)));
    EXPECT_FALSE(ProcesoActivo(""));
}

TEST(ProcesoActivo, OnlyTheFirst1024ProcessesThatCanBeInspectedCount)
{
    // A process table of our own: ids 1..1100, each with its executable; id 3 cannot be inspected.
    QTemporaryDir tabla;
    QDir d(tabla.path());
    for (int id = 1; id <= 1100; ++id) {
        ASSERT_TRUE(d.mkdir(QString::number(id)));
        const QString exe = id == 7 ? "/opt/doc/docPusher.exe" : id == 1100 ? "/opt/tardio" : "/usr/bin/otro";
        if (id != 3) {
            ASSERT_TRUE(QFile::link(exe, d.filePath(QString::number(id) + "/exe")));
        }
    }
    d.mkdir("self"); // no process id
    setCarpetaProcesos(tabla.path());
    EXPECT_TRUE(ProcesoActivo("DOCPUSHER.EXE"));
    EXPECT_TRUE(ProcesoActivo("docpusher.exe"));
    EXPECT_FALSE(ProcesoActivo("tardio")); // id 1100 lies beyond the first 1024
    setCarpetaProcesos({});
}

namespace {

// A one-request HTTP server on 127.0.0.1 in a thread of its own.
class ServidorHttp {
public:
    // `leer` false answers at once, without waiting for the request.
    explicit ServidorHttp(QByteArray respuesta, bool leer = true) : respuesta_(std::move(respuesta)), leer_(leer)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        puerto = ntohs(a.sin_port);
        hilo_ = std::thread([this] { atender(); });
    }
    ~ServidorHttp()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (hilo_.joinable())
            hilo_.join();
    }
    QString url(const char* esquema = "http") const { return QStringLiteral("%1://127.0.0.1:%2/ws/certificador").arg(esquema).arg(puerto); }
    QByteArray pedido() { hilo_.join(); return pedido_; }
    int puerto = 0;
    std::atomic<bool> eco{false}; // answer with the request itself

private:
    void atender()
    {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0)
            return;
        char buf[4096];
        qsizetype largo = -1;
        while (leer_) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            pedido_.append(buf, n);
            const qsizetype fin = pedido_.indexOf("\r\n\r\n");
            if (fin < 0)
                continue;
            if (largo < 0) {
                const qsizetype i = pedido_.toLower().indexOf("content-length:");
                largo = i < 0 ? 0 : pedido_.mid(i + 15, pedido_.indexOf("\r\n", i) - i - 15).trimmed().toLongLong();
            }
            if (pedido_.size() >= fin + 4 + largo)
                break;
        }
        if (eco)
            respuesta_ = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(pedido_.size()) + "\r\nConnection: close\r\n\r\n" + pedido_;
        ::send(c, respuesta_.constData(), size_t(respuesta_.size()), MSG_NOSIGNAL);
        ::close(c);
    }
    int fd_ = -1;
    std::thread hilo_;
    QByteArray respuesta_;
    bool leer_;
    QByteArray pedido_;
};

// A port whose queue of connections waiting to be taken is full: a new connection never comes up.
class ServidorSaturado {
public:
    ServidorSaturado()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 0);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        puerto = ntohs(a.sin_port);
        relleno_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(relleno_, reinterpret_cast<sockaddr*>(&a), sizeof a); // never taken: it fills the queue
    }
    ~ServidorSaturado()
    {
        ::close(relleno_);
        ::close(fd_);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/ws").arg(puerto); }
    int puerto = 0;

private:
    int fd_ = -1;
    int relleno_ = -1;
};

QByteArray respuestaHttp(const QByteArray& estado, const QByteArray& cuerpo)
{
    return "HTTP/1.1 " + estado + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

QByteArray cuerpoDe(const QByteArray& pedido) { return pedido.mid(pedido.indexOf("\r\n\r\n") + 4); }

// A certifier on the test's own event loop: it takes the request and then either never answers or
// answers with `respuesta` (written as fast as the client reads it).
class CertificadorLocal : public QObject {
public:
    explicit CertificadorLocal(QByteArray respuesta = {}) : respuesta_(std::move(respuesta))
    {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                conexiones << s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    pedido += s->readAll();
                    if (!respuesta_.isEmpty() && pedido.contains("\r\n\r\n")) {
                        s->write(respuesta_);
                        respuesta_.clear();
                    }
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/ws/certificador").arg(servidor_.serverPort()); }
    // Connections the client still holds open.
    int abiertas() const
    {
        int n = 0;
        for (const QPointer<QTcpSocket>& s : conexiones)
            if (s && s->state() == QAbstractSocket::ConnectedState)
                ++n;
        return n;
    }
    QByteArray pedido;
    QList<QPointer<QTcpSocket>> conexiones;

private:
    QTcpServer servidor_;
    QByteArray respuesta_;
};

} // namespace

class FacturaTest : public QxTest {};

TEST_F(FacturaTest, PostsTheXmlToTheConfiguredAddressAndShowsWhateverBodyComesBack)
{
    const QByteArray falla = QString::fromUtf8("<soap:Fault><faultstring>Facturación rechazada</faultstring></soap:Fault>").toUtf8();
    ServidorHttp srv(respuestaHttp("500 Internal Server Error", falla));
    ini::escribir(QDir(home()).filePath("QxConfig.Ini"), "FACTURA_ELECTRONICA", "URL", srv.url());
    zXML* w = Formulario<zXML>();
    mostrar(w);
    EXPECT_EQ(w->windowTitle(), "InCae");
    EXPECT_EQ(w->SSTab1->tabText(0), "OutXML");
    EXPECT_EQ(w->SSTab1->tabText(1), "Response");
    const QString xml = QString::fromUtf8("<?xml version=\"1.0\"?>\n<Envelope><Body><Nit>1234-5</Nit><Nombre>Peña</Nombre></Body></Envelope>");
    w->txtXML->setPlainText(xml);
    QTest::mouseClick(w->cInfile, Qt::LeftButton);

    ASSERT_ESPERAR(!w->esperando());
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    EXPECT_EQ(w->rXML->toPlainText(), QString::fromUtf8(falla));
    const QByteArray pedido = srv.pedido();
    EXPECT_TRUE(pedido.startsWith("POST /ws/certificador HTTP/1.1\r\n")) << pedido.constData();
    EXPECT_TRUE(pedido.contains("\r\nContent-Type: text/xml; charset=utf-8\r\n"));
    EXPECT_TRUE(pedido.contains("\r\nSOAPAction: " + srv.url().toUtf8() + "\r\n"));
    EXPECT_EQ(cuerpoDe(pedido), xml.toUtf8());

    // The other buttons do nothing.
    for (QPushButton* b : {w->cInNit, w->cBuscarXML, w->Decode, w->cProceso})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(prompts.textos().isEmpty());
    EXPECT_EQ(w->rXML->toPlainText(), QString::fromUtf8(falla));
}

TEST_F(FacturaTest, TextThatIsNotWellFormedSendsAnEmptyBody)
{
    for (const char* texto : {"<a><b></a>", "", "sin etiquetas", "<a/><b/>"}) {
        ServidorHttp srv(respuestaHttp("200 OK", "<ok/>"));
        zXML* w = Formulario<zXML>();
        w->Endpoint = srv.url();
        w->rXML->clear();
        w->txtXML->setPlainText(QString::fromUtf8(texto));
        QTest::mouseClick(w->cInfile, Qt::LeftButton);
        ASSERT_ESPERAR(!w->esperando());
        EXPECT_EQ(w->rXML->toPlainText(), "<ok/>") << texto;
        const QByteArray pedido = srv.pedido();
        EXPECT_TRUE(cuerpoDe(pedido).isEmpty()) << texto;
        EXPECT_TRUE(pedido.toLower().contains("content-length: 0\r\n")) << texto;
    }
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(FacturaTest, AFailedSendSaysInSpanishWhatHappenedThenLibcurlsWordsAndKeepsTheAnswer)
{
    int cerrado;
    {
        ServidorHttp libre(QByteArray{}); // a port that was free a moment ago and is closed now
        cerrado = libre.puerto;
    }
    ServidorHttp plano(respuestaHttp("200 OK", "<ok/>"), false);
    ServidorHttp vacio(QByteArray{}); // reads the request, then closes without a word
    CertificadorLocal mudo;            // takes the request and never answers
    ServidorSaturado saturado;         // never lets a connection come up
    const QString url = QStringLiteral("http://127.0.0.1:%1/ws").arg(cerrado);
    const struct {
        QString direccion;
        QString mensaje; // how the message starts
        const char* curl; // libcurl's words after it; empty where libcurl is not reached
    } casos[] = {
        {url, "No se pudo conectar con el certificador " + url + ".\n\n", "Failed to connect"},
        {mudo.url(), "El certificador " + mudo.url() + " no respondio a tiempo.\n\n", "timed out"},
        {vacio.url(), "Se corto la conexion con el certificador " + vacio.url() + " antes de recibir su respuesta.\n\n",
         "Empty reply from server"},
        {saturado.url(), "No se pudo conectar con el certificador " + saturado.url() + ".\n\n", "timed out"},
        {plano.url("https"), "No se pudo establecer una conexion segura con el certificador " + plano.url("https") + ".\n\n",
         "SSL"}, // a server that speaks no TLS
        {"http://certificador.example.com/ws", "La direccion \"http://certificador.example.com/ws\" debe usar https", ""},
        {"ftp://127.0.0.1/ws", "La direccion \"ftp://127.0.0.1/ws\" no es una direccion web valida", ""},
        {"", "No se ha configurado la direccion del certificador", ""},
    };
    zXML* w = Formulario<zXML>();
    w->PlazoRespuesta = 1;
    w->txtXML->setPlainText("<a/>");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.direccion.toStdString());
        prompts.limpiar();
        w->Endpoint = c.direccion;
        w->rXML->setPlainText("anterior");
        QTest::mouseClick(w->cInfile, Qt::LeftButton);
        ASSERT_ESPERAR(!w->esperando());
        ASSERT_EQ(prompts.textos().size(), 1);
        const QString m = prompts.ultimo();
        EXPECT_TRUE(m.startsWith(c.mensaje)) << m.toStdString();
        EXPECT_TRUE(m.mid(c.mensaje.size()).contains(QString::fromLatin1(c.curl))) << m.toStdString();
        EXPECT_EQ(w->rXML->toPlainText(), "anterior");
    }
}

TEST_F(FacturaTest, ACertifierThatNeverAnswersLeavesTheProgramRespondingAndCanBeCancelledOrClosed)
{
    CertificadorLocal mudo;
    zXML* w = Formulario<zXML>();
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Endpoint = mudo.url();
    w->rXML->setPlainText(QStringLiteral("anterior"));
    w->txtXML->setPlainText(QStringLiteral("<a/>"));
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    EXPECT_TRUE(w->esperando());
    EXPECT_TRUE(w->lblEspera->isVisible());
    EXPECT_EQ(w->lblEspera->text(), "Esperando la respuesta del certificador...");
    EXPECT_TRUE(w->btCancelar->isVisible());
    EXPECT_FALSE(w->cInfile->isEnabled());

    // While it waits, timers fire and another window takes typing.
    int tics = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++tics; });
    reloj.start(10);
    QLineEdit otra;
    otra.show();
    ASSERT_ESPERAR(!mudo.pedido.isEmpty());
    QTest::keyClicks(&otra, "sigue");
    ASSERT_ESPERAR(tics >= 10);
    EXPECT_EQ(otra.text(), "sigue");
    EXPECT_TRUE(w->esperando());

    QTest::mouseClick(w->btCancelar, Qt::LeftButton);
    EXPECT_FALSE(w->esperando());
    EXPECT_FALSE(w->lblEspera->isVisible());
    EXPECT_FALSE(w->btCancelar->isVisible());
    EXPECT_TRUE(w->cInfile->isEnabled());
    EXPECT_EQ(w->rXML->toPlainText(), "anterior");
    EXPECT_TRUE(prompts.textos().isEmpty()) << "the user asked for it: no message";
    ASSERT_ESPERAR_IGUAL(mudo.abiertas(), 0);

    // Closing the window while a post waits ends it as well.
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR_IGUAL(mudo.abiertas(), 1);
    QPointer<zXML> ventana(w);
    w->close();
    ASSERT_ESPERAR(ventana.isNull());
    ASSERT_ESPERAR_IGUAL(mudo.abiertas(), 0);
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(FacturaTest, AnAnswerPastTheLimitIsCutAndSaysSo)
{
    const QString ini = QDir(home()).filePath("QxConfig.Ini");
    zXML* w = Formulario<zXML>();
    EXPECT_EQ(w->LimiteRespuesta, qint64(8) << 20) << "8 MB unless set";
    w->close();
    ASSERT_ESPERAR(!Forms::existe<zXML>());

    // 1 MB set; 1 MB and a byte sent, then 3 MB: both cut to the first megabyte.
    ini::escribir(ini, "FACTURA_ELECTRONICA", "LIMITE_RESPUESTA_MB", "1");
    for (const qint64 tamano : {(qint64(1) << 20) + 1, qint64(3) << 20}) {
        QByteArray cuerpo(tamano, 'x');
        cuerpo[0] = '<';
        CertificadorLocal grande(respuestaHttp("200 OK", cuerpo));
        ini::escribir(ini, "FACTURA_ELECTRONICA", "URL", grande.url());
        w = Formulario<zXML>();
        EXPECT_EQ(w->LimiteRespuesta, qint64(1) << 20);
        w->txtXML->setPlainText(QStringLiteral("<a/>"));
        QTest::mouseClick(w->cInfile, Qt::LeftButton);
        ASSERT_ESPERAR(!w->esperando());
        EXPECT_EQ(w->rXML->toPlainText().size(), 1 << 20) << tamano;
        EXPECT_TRUE(w->rXML->toPlainText().startsWith("<xxx"));
        EXPECT_EQ(prompts.textos(), QStringList{"La respuesta del certificador pasa de 1 MB: se dejo de leer y solo se "
                                               "muestran sus primeros 1 MB"});
        prompts.limpiar();
        w->close();
        ASSERT_ESPERAR(!Forms::existe<zXML>());
    }

    // Exactly the limit is a whole answer.
    QByteArray justo(qint64(1) << 20, 'y');
    CertificadorLocal exacto(respuestaHttp("200 OK", justo));
    w = Formulario<zXML>();
    w->Endpoint = exacto.url();
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR(!w->esperando());
    EXPECT_EQ(w->rXML->toPlainText().size(), 1 << 20);
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(FacturaTest, AnAnswerOfMegabytesOnOneLineIsShownAsItCameAndTheWindowTakesInputAfter)
{
    // 8 MB of XML on one line, a tab and a non-ASCII letter inside it, a CRLF and a short line after.
    const QByteArray cola = QString::fromUtf8("\t<c>Peña</c></r>\r\n<fin/>").toUtf8();
    QByteArray cuerpo = "<r><a>" + QByteArray((qint64(8) << 20) - 6 - cola.size(), 'x') + cola;
    ASSERT_EQ(cuerpo.size(), qint64(8) << 20);
    CertificadorLocal grande(respuestaHttp("200 OK", cuerpo));
    zXML* w = Formulario<zXML>();
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Endpoint = grande.url();
    w->txtXML->setPlainText(QStringLiteral("<a/>"));
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR_MS(!w->esperando(), 60000);
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    EXPECT_TRUE(w->rXML->toPlainText() == QString::fromUtf8(cuerpo)) << "every character as it came, no line added";

    // On the Response tab the long line is wrapped at the box's width, for display only; what the user
    // selects and copies is the answer as it came.
    QTabBar* pestanas = w->SSTab1->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    ASSERT_TRUE(w->rXML->isVisible());
    EXPECT_LT(w->rXML->columnas(), 200);
    QTest::mouseClick(w->rXML->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(w->rXML, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->rXML, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->rXML, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == QString::fromUtf8(cuerpo));
    // A piece chosen with the mouse: from the start of the box to the third character of its second row.
    const int col = w->rXML->columnas();
    QTest::keyClick(w->rXML, Qt::Key_Home, Qt::ControlModifier);
    const QFontMetrics m(w->rXML->font());
    const QPoint origen(1, 2), destino(4 + 3 * m.horizontalAdvance('M'), m.lineSpacing() + 2);
    QTest::mousePress(w->rXML->viewport(), Qt::LeftButton, {}, origen);
    QMouseEvent arrastre(QEvent::MouseMove, destino, w->rXML->viewport()->mapToGlobal(destino), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(w->rXML->viewport(), &arrastre);
    QTest::mouseRelease(w->rXML->viewport(), Qt::LeftButton, {}, destino);
    EXPECT_EQ(w->rXML->textoSeleccionado(), QString::fromUtf8(cuerpo.left(col + 3)));

    // The window takes the user's keys and clicks.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    QTest::mouseClick(w->txtXML->viewport(), Qt::LeftButton);
    QTest::keyClick(w->txtXML, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->txtXML, "<b/>");
    EXPECT_EQ(w->txtXML->toPlainText(), "<a/><b/>");
}

TEST_F(FacturaTest, ACertifierThatEchoesTheRequestShowsNoPassword)
{
    // The certifier answers with the request it received, headers included.
    ServidorHttp srv(QByteArray{});
    srv.eco = true;
    zXML* w = Formulario<zXML>();
    w->Endpoint = QStringLiteral("http://facturas:Cl4veCertif@127.0.0.1:%1/ws/certificador").arg(srv.puerto);
    w->txtXML->setPlainText(QStringLiteral("<a/>"));
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR(!w->esperando());
    const QString r = w->rXML->toPlainText();
    EXPECT_TRUE(r.contains(QStringLiteral("Authorization: Basic ***"))) << r.toStdString();
    EXPECT_FALSE(r.contains(QString::fromLatin1(QByteArray("facturas:Cl4veCertif").toBase64()))) << r.toStdString();
    EXPECT_FALSE(r.contains(QStringLiteral("Cl4veCertif"), Qt::CaseInsensitive));
    EXPECT_TRUE(r.contains(QStringLiteral("POST /ws/certificador"))) << "the rest of the echo is shown";
}

TEST_F(FacturaTest, APasswordEchoedXmlEscapedInAFaultIsMaskedToo)
{
    ServidorHttp srv(respuestaHttp("500 Internal Server Error",
                                   "<s:Fault><faultstring>Credenciales facturas:Pa&amp;ss&lt;W0rd&gt;Zq invalidas"
                                   " (Pa&amp;ss&lt;W0rd&gt;Zq)</faultstring></s:Fault>"));
    zXML* w = Formulario<zXML>();
    w->Endpoint = QStringLiteral("http://facturas:Pa%26ss%3CW0rd%3EZq@127.0.0.1:%1/ws/certificador").arg(srv.puerto);
    w->txtXML->setPlainText(QStringLiteral("<a/>"));
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR(!w->esperando());
    QString visto = w->rXML->toPlainText();
    for (const QString& t : prompts.textos())
        visto += QLatin1Char('\n') + t;
    EXPECT_FALSE(visto.contains(QStringLiteral("W0rd"))) << visto.toStdString();
    EXPECT_TRUE(visto.contains(QStringLiteral("Credenciales facturas:*** invalidas"))) << visto.toStdString();
}

TEST_F(FacturaTest, TheCertifiersPasswordGoesToTheServerOnlyAsItsLogin)
{
    ServidorHttp srv(respuestaHttp("200 OK", "<ok/>"));
    const QString conClave = QStringLiteral("http://facturas:Cl4veCertif@127.0.0.1:%1/ws/certificador").arg(srv.puerto);
    zXML* w = Formulario<zXML>();
    w->Endpoint = conClave;
    w->txtXML->setPlainText(QStringLiteral("<a/>"));
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR(!w->esperando());
    const QByteArray pedido = srv.pedido();
    EXPECT_TRUE(pedido.contains("\r\nSOAPAction: " + srv.url().toUtf8() + "\r\n")) << pedido.constData();
    EXPECT_TRUE(pedido.contains("\r\nAuthorization: Basic " + QByteArray("facturas:Cl4veCertif").toBase64() + "\r\n"));
    EXPECT_EQ(pedido.count("Cl4veCertif"), 0) << "only in the login header";

    // Unreachable: the message names the address without the password, whatever libcurl says.
    int cerrado;
    {
        ServidorHttp libre(QByteArray{});
        cerrado = libre.puerto;
    }
    const struct {
        QString direccion;
        QString mostrada;
    } casos[] = {
        {QStringLiteral("http://facturas:Cl4veCertif@127.0.0.1:%1/ws").arg(cerrado), QStringLiteral("http://127.0.0.1:%1/ws").arg(cerrado)},
        {QStringLiteral("ftp://facturas:Cl4veCertif@127.0.0.1/ws"), QStringLiteral("ftp://127.0.0.1/ws")},
        {QStringLiteral("http://facturas:Cl4veCertif@certificador.example.com/ws?a=b@c"),
         QStringLiteral("http://certificador.example.com/ws?a=b@c")},
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        w->Endpoint = c.direccion;
        QTest::mouseClick(w->cInfile, Qt::LeftButton);
        ASSERT_ESPERAR(!w->esperando());
        ASSERT_EQ(prompts.textos().size(), 1);
        const QString m = prompts.ultimo();
        EXPECT_TRUE(m.contains(c.mostrada)) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("Cl4veCertif"), Qt::CaseInsensitive)) << m.toStdString();
    }
    const struct {
        const char* direccion;
        const char* mostrada;
    } direcciones[] = {
        {"https://u:p@x/a@b", "https://x/a@b"},
        {"https://x/a", "https://x/a"},
        {"https//u:Cl4veCertif@x/ws", "https//x/ws"},
        {"facturas:Cl4veCertif@x/ws", "x/ws"},
        {"x/ws?a=b@c", "x/ws?a=b@c"},
    };
    for (const auto& d : direcciones)
        EXPECT_EQ(sinCredenciales(QString::fromLatin1(d.direccion)), d.mostrada) << d.direccion;

    // An address that is not one still keeps the password out of its message.
    prompts.limpiar();
    w->Endpoint = QStringLiteral("facturas:Cl4veCertif@127.0.0.1/ws");
    QTest::mouseClick(w->cInfile, Qt::LeftButton);
    ASSERT_ESPERAR(!w->esperando());
    ASSERT_EQ(prompts.textos().size(), 1);
    EXPECT_FALSE(prompts.ultimo().contains(QStringLiteral("Cl4veCertif"))) << prompts.ultimo().toStdString();
}
