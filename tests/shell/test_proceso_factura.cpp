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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

// A one-request HTTP server on 127.0.0.1 in a thread of its own (the window's send blocks the event loop).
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
        ::send(c, respuesta_.constData(), size_t(respuesta_.size()), 0);
        ::close(c);
    }
    int fd_ = -1;
    std::thread hilo_;
    QByteArray respuesta_;
    bool leer_;
    QByteArray pedido_;
};

QByteArray respuestaHttp(const QByteArray& estado, const QByteArray& cuerpo)
{
    return "HTTP/1.1 " + estado + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

QByteArray cuerpoDe(const QByteArray& pedido) { return pedido.mid(pedido.indexOf("\r\n\r\n") + 4); }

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
        EXPECT_EQ(w->rXML->toPlainText(), "<ok/>") << texto;
        const QByteArray pedido = srv.pedido();
        EXPECT_TRUE(cuerpoDe(pedido).isEmpty()) << texto;
        EXPECT_TRUE(pedido.toLower().contains("content-length: 0\r\n")) << texto;
    }
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(FacturaTest, AnAddressThatCannotBeReachedOrUsedShowsAMessageAndKeepsTheAnswer)
{
    int cerrado;
    {
        ServidorHttp libre(QByteArray{}); // a port that was free a moment ago and is closed now
        cerrado = libre.puerto;
    }
    ServidorHttp plano(respuestaHttp("200 OK", "<ok/>"), false);
    const struct { QString direccion; const char* mensaje; } casos[] = {
        {QStringLiteral("http://127.0.0.1:%1/ws").arg(cerrado), "No se pudo enviar al certificador"},
        {plano.url("https"), "No se pudo enviar al certificador"}, // TLS with a server that speaks none
        {"http://certificador.example.com/ws", "debe usar https"},
        {"ftp://127.0.0.1/ws", "no es una direccion web valida"},
        {"", "No se ha configurado la direccion del certificador"},
    };
    zXML* w = Formulario<zXML>();
    w->txtXML->setPlainText("<a/>");
    for (const auto& c : casos) {
        prompts.limpiar();
        w->Endpoint = c.direccion;
        w->rXML->setPlainText("anterior");
        QTest::mouseClick(w->cInfile, Qt::LeftButton);
        ASSERT_EQ(prompts.textos().size(), 1) << c.direccion.toStdString();
        EXPECT_TRUE(prompts.ultimo().contains(QString::fromUtf8(c.mensaje))) << prompts.ultimo().toStdString();
        EXPECT_EQ(w->rXML->toPlainText(), "anterior");
    }
}
