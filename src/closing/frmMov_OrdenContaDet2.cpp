/*
 * Compares an order's inventory movements with its production cost, and validates or rejects the
 * order. Resumen makes one server call and fills one grid row per kFilas entry from the first
 * answer row. Validar posts the finished product and then the validation inside one
 * ordenes::Transaccion, refreshes the order list, and closes. Rechazar sends the order back after
 * a confirmation. hecho_ records that either action succeeded; QueryUnload then closes the detail
 * window behind this one, and otherwise only re-enables it.
 */
#include "closing/frmMov_OrdenContaDet2.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "orders/Comun.h"
#include "orders/Transaccion.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace cierre;

namespace {

// The summary's rows; an empty field leaves the row blank.
const std::pair<const char*, const char*> kFilas[] = {
    {"Salida Material Empaque Inventario", "SalidaME"},
    {"Devolucion Material Empaque Inventario", "EntradaME"},
    {"Costo Inventario Material Empaque", "CostoMIME"},
    {"Costo Produccion Material Empaque", "CostoME"},
    {"Diferencia Material Empaque", "DiferenciaME"},
    {"", ""},
    {"Salida Materia Prima Inventario", "SalidaMP"},
    {"Devolucion Materia Prima Inventario", "EntradaMP"},
    {"Costo Inventario Materia Prima", "CostoMIMP"},
    {"Costo Produccion Materia Prima", "CostoMP"},
    {"Diferencia Materia Prima", "DiferenciaMP"},
    {"", ""},
    {"Total Movimientos Inventario", "CostoMITotal"},
    {"Costo de Orden Produccion", "CostoProduccion"},
    {"Diferencia", "Diferencia"},
    {"Variacion (%)", "Variacion"},
};

QPushButton* boton(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

// Empty text means the call reported no error.
QString error(const db::Answer& r) { return r.value(0, QStringLiteral("Error")).toText(); }

} // namespace

frmMov_OrdenContaDet2::frmMov_OrdenContaDet2()
{
    setObjectName(QStringLiteral("frmMov_OrdenContaDet2"));
    setWindowTitle(QStringLiteral("Validacion Contable de Orden de Produccion"));
    IdOrdenProduccion = rotulo(this, QStringLiteral("XXXX"), "IdOrdenProduccion");
    IdOrdenProduccion->setAlignment(Qt::AlignCenter);
    QFont f = IdOrdenProduccion->font();
    f.setBold(true);
    IdOrdenProduccion->setFont(f);
    vsData = rejilla(this, "vsData", {"Info", "Valor  en Moneda Local"});
    vsData->setColHidden(1, false);
    vsData->setColsClave({1});
    numericas(vsData, 2, 2);
    vsData->setColFormat(2, QStringLiteral("#,###.########"));
    vsData->setOrdenarAlClic(false);
    vsData->setMinimumSize(520, 420);
    auto* barra = new QWidget(this);
    ordenes::fondo(barra, 0x808080);
    btActualizar = boton(barra, QStringLiteral("Validar"), "btActualizar");
    btRechazar = boton(barra, QStringLiteral("Rechazar"), "btRechazar");
    btRegresar = boton(barra, QStringLiteral("Salir"), "btRegresar");
    auto* h = new QHBoxLayout(barra);
    h->addWidget(btActualizar);
    h->addWidget(btRechazar);
    h->addWidget(btRegresar);
    h->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(IdOrdenProduccion);
    v->addWidget(vsData);
    v->addWidget(barra);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Validar(); });
    conectar(btRechazar, &QPushButton::clicked, this, [this] { Rechazar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenContaDet2::Load()
{
    // hecho_ starts false on each load, so closing without acting only re-enables the detail
    // window.
    hecho_ = false;
    vsData->setRows(1);
}

void frmMov_OrdenContaDet2::Activate()
{
    accion([this] { Resumen(); });
}

void frmMov_OrdenContaDet2::Resumen()
{
    // Each activation rebuilds the summary from a fresh call.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionDetalleCostos"));
    c.integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (const auto& [texto, campo] : kFilas) {
        const QString nombre = QString::fromLatin1(campo);
        // Separator rows and an empty answer both give an empty value. For example, {"", ""}
        // yields a fully blank row.
        filas.push_back({QString::fromLatin1(texto), nombre.isEmpty() || r.isEmpty() ? QString() : r.value(0, nombre).str()});
    }
    llenar(vsData, filas);
}

void frmMov_OrdenContaDet2::Validar()
{
    // The product's entry and the validation are one unit: a refused or failed validation undoes the entry.
    {
        ordenes::Transaccion t;
        db::ServerCall ept(QStringLiteral("zubSetOrdenProduccionEPT"));
        ept.integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))))
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        // A failed step returns before confirmar. hecho_ stays false and the window stays open.
        if (!t.paso(ept, {}))
            return;
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.text(QStringLiteral("Opcion"), QStringLiteral("28"))
            .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))))
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        if (!t.paso(c, {}))
            return;
        t.confirmar();
    }
    // The order list, if it is open, is refreshed so that the validated order drops out of its
    // query.
    if (Forms::existe<frmMov_OrdenConta>())
        Formulario<frmMov_OrdenConta>()->GetOrdenesProduccion();
    // Set before close so that QueryUnload closes the detail window as well.
    hecho_ = true;
    close();
}

void frmMov_OrdenContaDet2::Rechazar()
{
    if (prompts().mensaje(QStringLiteral("Rechazar la orden la retornara al proceso de Cierre, DEBE NOTIFICAR AL USUARIO"),
                          QStringLiteral("Rechazar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("30"))
        .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const QString e = error(Ejecutar(c));
    // On a refusal the window stays open with hecho_ unchanged.
    if (!e.isEmpty()) {
        MensajeError(e);
        return;
    }
    hecho_ = true;
    close();
}

void frmMov_OrdenContaDet2::QueryUnload(bool&)
{
    // Without an open detail window there is nothing to hand control back to.
    if (!Forms::existe<frmMov_OrdenContaDet>())
        return;
    frmMov_OrdenContaDet* d = Formulario<frmMov_OrdenContaDet>();
    if (hecho_) {
        d->setEnabled(true);
        d->close();
        return;
    }
    // Closing without validating or rejecting returns to the detail window, which was disabled
    // while this one was shown.
    d->setEnabled(true);
    d->activateWindow();
}
