/*
 * Edits the production and expiry dates of the lot an order generated. The list window fills it
 * through Cargar from the order's lot data, which also stores the order number as the window's
 * tag. Grabar sends the two dates for that order and closes the window only on success. The
 * automatic button proposes the server's today as production date and, as expiry, a date the
 * server returns for the order's formula version.
 */
#include "orders/frmMov_OrdenesFechas.h"
#include "orders/Comun.h"
#include "platform/CajaFecha.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMov_OrdenesFechas::frmMov_OrdenesFechas()
{
    setObjectName(QStringLiteral("frmMov_OrdenesFechas"));
    setWindowTitle(QStringLiteral("Confirmar fecha de Lote"));
    setFont(ordenes::letra("Tahoma", 11.25));
    IdFormula = new QLabel(this);
    IdFormula->setObjectName(QStringLiteral("IdFormula"));
    IdFormula->hide();
    Lote = new QLineEdit(this);
    Lote->setObjectName(QStringLiteral("Lote"));
    Lote->setReadOnly(true);
    Lote->setMaxLength(50);
    Lote->setStyleSheet(QStringLiteral("background-color: #FFE0C0;"));
    fProduccion = CajaFecha(this, QStringLiteral("fProduccion"));
    fVencimiento = CajaFecha(this, QStringLiteral("fVencimiento"));
    cLoteAutomatico = new QPushButton(QStringLiteral("Generar Automatico"), this);
    cLoteAutomatico->setObjectName(QStringLiteral("cLoteAutomatico"));
    // The labels stand on a coloured pane at the left; the rest of the window keeps its own colour.
    auto* f = new QGridLayout;
    f->setHorizontalSpacing(8);
    PanelRotulos = new QWidget(this);
    PanelRotulos->setObjectName(QStringLiteral("PanelRotulos"));
    ordenes::fondo(PanelRotulos, 0xC0FFFF);
    // The pane spans all four rows of column 0, behind the labels placed there next.
    f->addWidget(PanelRotulos, 0, 0, 4, 1);
    // The first label is empty so the automatic button lines up with the fields below it.
    const char* rotulos[] = {"", "Número de Lote:", "Fecha de Producción:", "Fecha de Vencimiento:"};
    QWidget* campos[] = {cLoteAutomatico, Lote, fProduccion, fVencimiento};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QLabel(QString::fromUtf8(rotulos[i]), this);
        r->setContentsMargins(6, 0, 6, 0);
        f->addWidget(r, i, 0);
        f->addWidget(campos[i], i, 1);
    }
    auto* panel = new QWidget(this);
    ordenes::barraBotones(panel, QStringLiteral("Grabar"), btActualizar, btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(panel);
    conectar(cLoteAutomatico, &QPushButton::clicked, this, [this] { LoteAutomatico(); });
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesFechas::Cargar(const db::Answer& r)
{
    // Every field comes from the first row of the answer.
    setTag(this, r.value(0, QStringLiteral("IdOrdenProduccion")).toText());
    IdFormula->setText(r.value(0, QStringLiteral("IdVersionFormula")).toText());
    Lote->setText(r.value(0, QStringLiteral("NumeroLote")).toText());
    const db::Value prod = r.value(0, QStringLiteral("FProd"));
    const db::Value venc = r.value(0, QStringLiteral("FVenc"));
    const bool faltaFecha = prod.isNull() || venc.isNull();
    // The server date is fetched only when a date is missing, and then once for both fields; with
    // both dates present no call is made.
    const QDateTime ahora = faltaFecha ? FechaServidor() : QDateTime();
    fProduccion->setDate(prod.isNull() ? ahora.date() : prod.toDateTime().date());
    fVencimiento->setDate(venc.isNull() ? ahora.date() : venc.toDateTime().date());
}

void frmMov_OrdenesFechas::LoteAutomatico()
{
    // Only when the central and agency ids match; anywhere else the button does nothing.
    if (gIdCentral != gIdAgencia)
        return;
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("14")).add(QStringLiteral("IdTabla"), ordenes::desnudo(IdFormula->text()));
    // Option 14 returns the expiry for the formula version; production is set to the server's
    // date, not the client's.
    const QDate vence = Ejecutar(c).value(0, QStringLiteral("Fecha")).toDateTime().date();
    fProduccion->setDate(FechaServidor().date());
    fVencimiento->setDate(vence);
}

void frmMov_OrdenesFechas::Grabar()
{
    // Expiry must be strictly later, so the same day in both fields is refused.
    if (fVencimiento->date() <= fProduccion->date()) {
        MensajeError(QStringLiteral("Verifique la fecha de produccion y vencimiento del lote"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    // Dates go as yyyy-MM-dd text, whatever the fields display.
    c.opcion(QStringLiteral("33"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)))
        .text(QStringLiteral("FProd"), fProduccion->date().toString(QStringLiteral("yyyy-MM-dd")))
        .text(QStringLiteral("FVenc"), fVencimiento->date().toString(QStringLiteral("yyyy-MM-dd")))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (SinError(Ejecutar(c)))
        close();
}
