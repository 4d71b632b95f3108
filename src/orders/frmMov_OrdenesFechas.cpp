#include "orders/frmMov_OrdenesFechas.h"
#include "orders/Comun.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QDateEdit* fecha(QWidget* padre, const char* nombre)
{
    auto* f = new QDateEdit(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setLocale(QLocale(QLocale::Spanish, QLocale::Guatemala));
    f->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    f->setCalendarPopup(true);
    return f;
}
} // namespace

frmMov_OrdenesFechas::frmMov_OrdenesFechas()
{
    setObjectName(QStringLiteral("frmMov_OrdenesFechas"));
    setWindowTitle(QStringLiteral("Confirmar fecha de Lote"));
    setFont(ordenes::letra("Tahoma", 11.25));
    ordenes::fondo(this, 0xC0FFFF);
    IdFormula = new QLabel(this);
    IdFormula->setObjectName(QStringLiteral("IdFormula"));
    IdFormula->hide();
    Lote = new QLineEdit(this);
    Lote->setObjectName(QStringLiteral("Lote"));
    Lote->setReadOnly(true);
    Lote->setMaxLength(50);
    Lote->setStyleSheet(QStringLiteral("background-color: #FFE0C0;"));
    fProduccion = fecha(this, "fProduccion");
    fVencimiento = fecha(this, "fVencimiento");
    cLoteAutomatico = new QPushButton(QStringLiteral("Generar Automatico"), this);
    cLoteAutomatico->setObjectName(QStringLiteral("cLoteAutomatico"));
    auto* f = new QFormLayout;
    f->addRow(QString(), cLoteAutomatico);
    f->addRow(QString::fromUtf8("Número de Lote:"), Lote);
    f->addRow(QString::fromUtf8("Fecha de Producción:"), fProduccion);
    f->addRow(QStringLiteral("Fecha de Vencimiento:"), fVencimiento);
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
    setTag(this, r.value(0, QStringLiteral("IdOrdenProduccion")).toText());
    IdFormula->setText(r.value(0, QStringLiteral("IdVersionFormula")).toText());
    Lote->setText(r.value(0, QStringLiteral("NumeroLote")).toText());
    const db::Value prod = r.value(0, QStringLiteral("FProd"));
    const db::Value venc = r.value(0, QStringLiteral("FVenc"));
    const bool faltaFecha = prod.isNull() || venc.isNull();
    const QDateTime ahora = faltaFecha ? FechaServidor() : QDateTime();
    fProduccion->setDate(prod.isNull() ? ahora.date() : prod.toDateTime().date());
    fVencimiento->setDate(venc.isNull() ? ahora.date() : venc.toDateTime().date());
}

void frmMov_OrdenesFechas::LoteAutomatico()
{
    if (gIdCentral != gIdAgencia)
        return;
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("14")).add(QStringLiteral("IdTabla"), ordenes::desnudo(IdFormula->text()));
    const QDate vence = Ejecutar(c).value(0, QStringLiteral("Fecha")).toDateTime().date();
    fProduccion->setDate(FechaServidor().date());
    fVencimiento->setDate(vence);
}

void frmMov_OrdenesFechas::Grabar()
{
    if (fVencimiento->date() <= fProduccion->date()) {
        MensajeError(QStringLiteral("Verifique la fecha de produccion y vencimiento del lote"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QStringLiteral("33"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)))
        .text(QStringLiteral("FProd"), fProduccion->date().toString(QStringLiteral("yyyy-MM-dd")))
        .text(QStringLiteral("FVenc"), fVencimiento->date().toString(QStringLiteral("yyyy-MM-dd")))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (SinError(Ejecutar(c)))
        close();
}
