#pragma once
#include "platform/Form.h"
#include <functional>
#include <memory>

class CurlBucle;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The body of the request: the text as it stands when it is well-formed XML, empty otherwise.
QString documentoXml(const QString& texto);

// The address without its "user:password@" part, the rest exactly as written.
QString sinCredenciales(const QString& direccion);

// `error` is empty when an answer came back (whatever its status), else it says why none did.
// `cortada`: the answer went on past the limit; `cuerpo` holds what came up to it.
struct RespuestaHttp {
    // Why no answer came: the certifier could not be reached, it did not answer in time, the
    // connection broke, or anything else.
    enum class Fallo { Ninguno, Conexion, Tiempo, Cortada, Otro };
    long estado = 0;
    QString cuerpo;
    QString error; // libcurl's words
    Fallo fallo = Fallo::Ninguno;
    bool cortada = false;
    bool cancelada = false;
};

// One HTTP POST through libcurl, run from the event loop. Over https the peer's certificate and name
// are checked; plain http is accepted only to this machine. The connection must come up within 15 s
// and the whole exchange end within 120 s.
class EnvioHttp {
public:
    EnvioHttp();
    ~EnvioHttp(); // a post still under way is cancelled, without calling back
    // False, with `error` said, when the address cannot be used (nothing is sent); otherwise `fin` is
    // called once, later, from the event loop.
    bool enviar(const QString& direccion, const QList<QPair<QByteArray, QByteArray>>& cabeceras, const QByteArray& cuerpo,
                qint64 limite, std::function<void(const RespuestaHttp&)> fin, QString* error);
    // Ends the post under way; `fin` gets a RespuestaHttp with `cancelada` set.
    void cancelar();
    bool activo() const;

private:
    struct Estado;
    std::unique_ptr<CurlBucle> bucle_;
    std::unique_ptr<Estado> estado_;
};

// Test window of the electronic-invoice certifier: posts the XML text of the first tab to the
// certifier's SOAP endpoint (QxConfig.Ini, section FACTURA_ELECTRONICA, key URL) and shows the raw
// answer in the second tab. The post runs from the event loop: while it waits the window says so and
// offers to cancel it, and every window keeps responding. An answer is read up to a limit (key
// LIMITE_RESPUESTA_MB, 8 by default); what lies beyond is not read and a message says so.
class zXML : public Form {
    Q_OBJECT
public:
    zXML();

    QTabWidget* SSTab1;
    QPlainTextEdit* txtXML;
    QPlainTextEdit* rXML;
    QLineEdit* txtTAg;
    QPushButton* cInfile;
    QPushButton* cInNit;
    QPushButton* cBuscarXML;
    QPushButton* Decode;
    QPushButton* cProceso;
    QLabel* lblEspera;      // "Esperando la respuesta del certificador...", while a post waits
    QPushButton* btCancelar; // ends the post that waits

    QString Endpoint; // the certifier's address, read when the window loads
    qint64 LimiteRespuesta = qint64(8) << 20; // bytes of an answer that are read

    void InCae();
    bool esperando() const;
    // True while a long answer is still being put into "Response", a piece at a time.
    bool mostrando() const;

    // A line of "Response" holds at most this many characters: a longer one (XML often comes as a
    // single line) is broken after a tag where it can be. Laying out one line of megabytes would hold
    // every window for seconds at each repaint.
    static constexpr qsizetype kAnchoLinea = 2000;
    // The text as "Response" shows it.
    static QString lineasParaMostrar(const QString& texto);

    static constexpr qint64 kLimitePredeterminadoMb = 8;

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    void terminar(const RespuestaHttp& r);
    void mostrarRespuesta(const QString& texto);
    std::unique_ptr<EnvioHttp> envio_;
    QStringList pendientes_; // lines of the answer not yet in "Response"
    qsizetype siguiente_ = 0;
    QTimer* relleno_ = nullptr;
};
