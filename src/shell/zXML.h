#pragma once
#include "platform/Form.h"
#include <QAbstractScrollArea>
#include <QPointer>
#include <functional>
#include <memory>

class CurlBucle;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
template <typename T> class QFutureWatcher;

// The body of the request: the text as it stands when it is well-formed XML, empty otherwise.
QString documentoXml(const QString& texto);

// The address without its "user:password@" part, the rest exactly as written.
QString sinCredenciales(const QString& direccion);

// `error` is empty when an answer came back (whatever its status), else it says why none did.
// `cortada`: the answer went on past the limit; `cuerpo` holds the bytes that came up to it.
struct RespuestaHttp {
    // Why no answer came: the certifier could not be reached, no secure connection came up, it did not
    // answer in time, the connection broke, or anything else.
    enum class Fallo { Ninguno, Conexion, Segura, Tiempo, Cortada, Otro };
    long estado = 0;
    QByteArray cuerpo;
    QByteArray tipo; // Content-Type, which may name the charset
    QString texto() const; // the body read in its charset (UTF-8 unless named)
    QString error; // libcurl's words
    Fallo fallo = Fallo::Ninguno;
    bool cortada = false;
    bool cancelada = false;
};

// One HTTP POST through libcurl, run from the event loop. Over https the peer's certificate and name
// are checked; plain http is accepted only to this machine. The connection must come up within 15 s
// and the whole exchange end within `plazo` seconds.
class EnvioHttp {
public:
    EnvioHttp();
    int plazo = 120;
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

// A read-only view of a text of any length, shown as it is: long lines wrap at the view's width for
// display only, and only the rows on screen are laid out (rows of a fixed-width font, so where a row
// starts is arithmetic), so an answer of megabytes on one line costs no more to show or scroll than a
// short one. Text is chosen with the mouse or Ctrl+A; Ctrl+C copies it exactly as it stands.
class VistaTexto : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VistaTexto(QWidget* parent = nullptr);

    void setPlainText(const QString& texto);
    QString toPlainText() const { return texto_; }
    void clear() { setPlainText(QString()); }
    QString textoSeleccionado() const;
    void selectAll();
    void copy() const;
    // Characters a row holds at the present width.
    int columnas() const { return columnas_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    qint64 filas() const { return filasAntes_.isEmpty() ? 0 : filasAntes_.last(); }
    // The first character of visual row `fila` and how many it holds.
    std::pair<qsizetype, qsizetype> tramo(qint64 fila) const;
    qsizetype posicionEn(const QPoint& p) const;
    void medir();       // font metrics and row width
    void repartir();    // visual rows per line, after a new text or width
    qsizetype finLinea(qsizetype linea) const;

    QString texto_;
    QList<qsizetype> inicios_;   // where each line starts
    QList<qint64> filasAntes_;   // visual rows before each line; the last entry is the total
    int columnas_ = 1;
    qreal anchoLetra_ = 8;
    int altoFila_ = 16;
    qsizetype ancla_ = 0;        // the selection runs from ancla_ to cursor_
    qsizetype cursor_ = 0;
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
    VistaTexto* rXML; // the answer exactly as it came, secrets masked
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
    int PlazoRespuesta = 120;                 // seconds the whole exchange may last

    void InCae();
    // True from the post until its answer is shown (an answer of megabytes is read and masked on
    // another thread first, so the windows keep responding).
    bool esperando() const;

    static constexpr qint64 kLimitePredeterminadoMb = 8;

protected:
    void Load() override;
    void Unload(bool& cancel) override;

private:
    void terminar(const RespuestaHttp& r);
    void acabarEspera();
    std::unique_ptr<EnvioHttp> envio_;
    QPointer<QFutureWatcher<QString>> preparada_; // the answer being read and masked
    bool cortada_ = false;
};
