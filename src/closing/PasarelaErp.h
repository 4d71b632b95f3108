#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

// The company's ERP as the posting of a costed order uses it: a company connection, goods issues and
// goods receipts with their lines and batches, the key of the document just added. The ERP's own client
// library exists only on Windows, so the shipped gateway refuses to connect with a message that says so;
// another gateway (a recording one in the tests) can be put in its place.
namespace erp {

// Connection settings, in the order the ERP takes them. Logins and the service address come from the
// section ERP of QxConfig.Ini; the company database from the parameter SapDB. Never logged or shown.
struct Conexion {
    QString servidor;        // database server of the ERP
    int tipoServidor = 10;   // database server-type code
    QString usuarioBd;       // database login
    QString claveBd;
    QString baseEmpresa;     // the ERP company database
    QString usuario;         // ERP user
    QString clave;
    int idioma = 25;         // language code
    QString servicio;        // address and port of the ERP's service host
    bool confianza = false;  // trusted login
};

// The settings of QxConfig.Ini (section ERP) with `baseEmpresa`.
Conexion conexionDeConfiguracion(const QString& baseEmpresa);

struct Lote {
    QString numero;
    double cantidad = 0;
    QDate vence;             // receipts only
    QDate produccion;        // receipts only
};

struct Linea {
    QString articulo;        // item code
    QString bodega;          // warehouse code
    QString cuenta;          // account
    double cantidad = 0;
    std::optional<double> precio; // receipts only
    Lote lote;
};

enum class TipoDocumento { Entrada = 59, Salida = 60 }; // goods receipt, goods issue

struct Documento {
    TipoDocumento tipo = TipoDocumento::Salida;
    QDate fecha;             // document date
    QDate fechaContable;     // posting date
    int serie = 0;
    QString referencia;
    QString comentarios;
    QVector<Linea> lineas;
};

struct Error {
    int codigo = 0;
    QString texto;
};

class Pasarela {
public:
    virtual ~Pasarela() = default;
    // 0 when connected.
    virtual int conectar(const Conexion& c) = 0;
    virtual Error ultimoError() const = 0;
    // 0 when the document was added.
    virtual int agregar(const Documento& d) = 0;
    // Key of the document just added.
    virtual QString claveAgregada() const = 0;
    virtual void desconectar() = 0;
};

// The shipped gateway: the ERP's client library is not available on this system.
class PasarelaNoDisponible : public Pasarela {
public:
    static constexpr int kCodigo = -1;
    static QString mensaje();
    int conectar(const Conexion&) override { return kCodigo; }
    Error ultimoError() const override { return {kCodigo, mensaje()}; }
    int agregar(const Documento&) override { return kCodigo; }
    QString claveAgregada() const override { return QString(); }
    void desconectar() override {}
};

// The gateway the posting uses: the shipped one unless another was installed.
Pasarela& pasarela();
// Installs another gateway (tests); null puts the shipped one back.
void setPasarela(std::unique_ptr<Pasarela> p);

} // namespace erp
