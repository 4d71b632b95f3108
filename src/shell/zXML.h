#pragma once
#include "platform/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Test window of the electronic-invoice certifier: posts the XML text of the first tab to the
// certifier's SOAP endpoint (QxConfig.Ini, section FACTURA_ELECTRONICA, key URL) and shows the raw
// answer in the second tab.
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

    QString Endpoint; // the certifier's address, read when the window loads

    void InCae();

protected:
    void Load() override;
};

// The body of the request: the text as it stands when it is well-formed XML, empty otherwise.
QString documentoXml(const QString& texto);

// One synchronous HTTP POST through libcurl. Over https the peer's certificate and name are checked;
// plain http is accepted only to this machine. `error` is empty when an answer came back (whatever its
// status), else it says why none did.
struct RespuestaHttp {
    long estado = 0;
    QString cuerpo;
    QString error;
};
RespuestaHttp postHttp(const QString& direccion, const QList<QPair<QByteArray, QByteArray>>& cabeceras,
                       const QByteArray& cuerpo);
