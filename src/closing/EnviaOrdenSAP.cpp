/*
 * Posts a costed production order to the ERP through a Pasarela. The server's flags, read with
 * options 1 and 3, say whether an issue and a receipt are due. Each due document is checked on the
 * server, added in the ERP, and its ERP key recorded back on the server, the issue before the
 * receipt. Any step that stops ends the action early, and Sesion's destructor disconnects on that
 * path. Only a complete pass reloads the list window, closes the detail and returns true.
 */
#include "closing/EnviaOrdenSAP.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "lookup/Consulta.h"
#include "orders/Comun.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"

namespace {

const QString kCuenta = QStringLiteral("_SYS00000000096");

// The company connection of the ERP, disconnected once whatever way the posting stops.
class Sesion {
public:
    // The session holds a reference, so the gateway must outlive it.
    explicit Sesion(erp::Pasarela& p) : p_(p) {}
    ~Sesion() { desconectar(); }
    int conectar(const erp::Conexion& c)
    {
        // The session is marked open before connecting, so even a failed connection attempt is
        // followed by exactly one disconnect.
        abierta_ = true;
        return p_.conectar(c);
    }
    void desconectar()
    {
        // The flag makes disconnecting idempotent: an explicit call followed by the destructor
        // disconnects only once.
        if (abierta_) {
            abierta_ = false;
            p_.desconectar();
        }
    }

private:
    erp::Pasarela& p_;
    bool abierta_ = false;
};

db::ServerCall sap(int opcion, const QString& orden)
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionSAP"));
    c.integer(QStringLiteral("Opcion"), opcion).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
    return c;
}

QString errorErp(const erp::Pasarela& p)
{
    const erp::Error e = p.ultimoError();
    return QString::number(e.codigo) + QStringLiteral(" - ") + e.texto;
}

// A date column read through its text form "yyyy-MM-dd"; none when Null or empty.
QDate fecha(const db::Value& v)
{
    if (v.isNull() || v.str().trimmed().isEmpty())
        return {};
    // The value goes through a date-time and its text form, which drops any time part; text that
    // does not parse gives an invalid date.
    return QDate::fromString(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("yyyy-MM-dd"));
}

// A series number from its parameter; nullopt (after saying so) when it is not a whole number.
std::optional<int> serie(const char* parametro)
{
    bool ok = false;
    // Surrounding spaces are ignored; anything else that is not an integer, empty text included,
    // is refused.
    const int n = LeerParametro(QString::fromLatin1(parametro)).trimmed().toInt(&ok);
    if (ok)
        return n;
    MensajeError(QStringLiteral("El parametro %1 no tiene un numero de serie valido").arg(QString::fromLatin1(parametro)));
    return std::nullopt;
}

// Adds the document; the key of the added document as a number, 0 when adding failed or the key is not one
// (`fallo` then holds the ERP's error when adding itself failed).
qint64 agregar(erp::Pasarela& p, const erp::Documento& d, QString& fallo)
{
    // A nonzero return is a refusal, and fallo gets the ERP's code and text; the shipped gateway
    // gives "-1 - " followed by its message.
    if (p.agregar(d) != 0) {
        fallo = errorErp(p);
        return 0;
    }
    bool ok = false;
    const qint64 clave = p.claveAgregada().trimmed().toLongLong(&ok);
    // A key that is empty or not a whole number gives 0 with fallo left empty, which operar
    // reports as a separate case.
    return ok ? clave : 0;
}

// A document of the order dated today, in the given series.
erp::Documento documento(erp::TipoDocumento tipo, int serie, const QString& orden, const QString& comentarios)
{
    erp::Documento d;
    d.tipo = tipo;
    d.fecha = d.fechaContable = HoyCliente();
    d.serie = serie;
    d.referencia = orden;
    d.comentarios = comentarios;
    return d;
}

// Checks the order (option `validar`), adds the document and records its key (option `registrar`); false, after
// saying why, when any step stopped the posting.
bool operar(Sesion& s, erp::Pasarela& p, const QString& orden, const erp::Documento& d, int validar, int registrar,
            const QString& alOperar, const QString& sinClave)
{
    // The server's validation runs before anything is added; a non-empty Error in the first row
    // stops the posting.
    const QString error = Ejecutar(sap(validar, orden)).value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty()) {
        // Only this stop disconnects here; the other stops leave disconnecting to the Sesion
        // destructor.
        s.desconectar();
        MensajeError(error);
        return false;
    }
    QString fallo;
    const qint64 clave = agregar(p, d, fallo);
    if (!fallo.isEmpty()) {
        MensajeError(alOperar + fallo);
        return false;
    }
    if (clave == 0) {
        MensajeError(sinClave);
        return false;
    }
    db::ServerCall registro = sap(registrar, orden);
    registro.integer(QStringLiteral("IdSAP"), clave);
    // The ERP key is recorded against the order, and the result is whatever SinError decides about
    // the answer.
    return SinError(Ejecutar(registro));
}

void terminar(frmMov_OrdenContaDet* w)
{
    // The list window is reloaded only if it is already open, so this never opens it.
    if (Forms::existe<frmMov_OrdenConta>())
        Formulario<frmMov_OrdenConta>()->GetOrdenesProduccion();
    w->close();
}

} // namespace

bool EnviaOrdenSAP(frmMov_OrdenContaDet* w, erp::Pasarela& p)
{
    bool completo = false;
    accion([&] {
        const QString orden = tag(w);
        // Each flag counts only when it is exactly 1; any other value skips that document.
        const qint64 salidas = Ejecutar(sap(1, orden)).value(0, QStringLiteral("Salidas")).toInt();
        const qint64 entradas = Ejecutar(sap(3, orden)).value(0, QStringLiteral("Entradas")).toInt();

        // The connection opens only after both flags are read, so a failure while reading them
        // never connects.
        Sesion s(p);
        if (s.conectar(erp::conexionDeConfiguracion(LeerParametro(QStringLiteral("SapDB")))) != 0) {
            MensajeError(errorErp(p));
            return;
        }

        if (salidas == 1) {
            const auto n = serie("SapSalidas");
            if (!n)
                return;
            erp::Documento d = documento(erp::TipoDocumento::Salida, *n, orden,
                                         QStringLiteral("MATERIA PRIMA Y MATERIAL DE EMPAQUE, ORDEN DE PRODUCCION NO. ") + orden);
            const db::Answer r = Ejecutar(sap(2, orden));
            for (int i = 0; i < r.rowCount(); ++i) {
                erp::Linea l;
                l.articulo = r.value(i, QStringLiteral("ItemCode")).str();
                l.bodega = r.value(i, QStringLiteral("IdBodega")).str();
                l.cuenta = kCuenta;
                l.cantidad = r.value(i, QStringLiteral("Cantidad")).toDouble();
                l.lote.numero = r.value(i, QStringLiteral("LoteSAP")).str();
                // An issue line carries its whole quantity in one batch and no price.
                l.lote.cantidad = l.cantidad;
                d.lineas << l;
            }
            // Option 7 validates and option 4 records the issue; its lines were read with option
            // 2.
            if (!operar(s, p, orden, d, 7, 4, QStringLiteral("Al Operar la salida de mp/pe: "),
                        QStringLiteral("Ha ocurrido un error al operar la salida en SAP")))
                return;
        }

        if (entradas == 1) {
            const auto n = serie("SapEntradas");
            if (!n)
                return;
            erp::Documento d = documento(erp::TipoDocumento::Entrada, *n, orden,
                                         QStringLiteral("PRODUCTO TERMINADO, ORDEN DE PRODUCCION NO. ") + orden);
            const db::Answer r = Ejecutar(sap(5, orden));
            for (int i = 0; i < r.rowCount(); ++i) {
                erp::Linea l;
                l.articulo = r.value(i, QStringLiteral("ItemCode")).str();
                l.bodega = r.value(i, QStringLiteral("IdBodega")).str();
                l.cantidad = r.value(i, QStringLiteral("CantidadProducida")).toDouble();
                l.precio = r.value(i, QStringLiteral("CostoProduccion")).toDouble();
                l.cuenta = kCuenta;
                l.lote.numero = r.value(i, QStringLiteral("Lote")).str();
                l.lote.vence = fecha(r.value(i, QStringLiteral("FVenc")));
                l.lote.produccion = fecha(r.value(i, QStringLiteral("FProd")));
                l.lote.cantidad = l.cantidad;
                d.lineas << l;
            }
            // Options 8 and 6 do the same for the receipt, whose lines come from option 5. If the
            // issue was recorded and the receipt then stops, the issue stays in the ERP and on the
            // server, and the detail stays open.
            if (!operar(s, p, orden, d, 8, 6, QStringLiteral("Al Operar la entrada de producto terminado: "),
                        QStringLiteral("Ha ocurrido un error al operar la orden en SAP")))
                return;
        }

        s.desconectar();
        terminar(w);
        // This is set only at the very end, so any early return, or an exception leaving the
        // action, reports false.
        completo = true;
    });
    return completo;
}
