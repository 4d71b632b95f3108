/*
 * The start window of a production order. Load fills the date and time boxes from the server
 * clock. Iniciar checks both entries and asks for confirmation. When the orders list window is
 * open, the prompt also shows the product and quantity of its current row. It then sends option 17
 * of zubSetOrdenProduccion for the order number held in this window's tag. Only when that call
 * succeeds does it refresh the orders list and close.
 */
#include "orders/frmMov_OrdenesInicio.h"
#include "orders/Comun.h"
#include "orders/frmMov_OrdenesCon.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmMov_OrdenesInicio::frmMov_OrdenesInicio()
{
    setObjectName(QStringLiteral("frmMov_OrdenesInicio"));
    setWindowTitle(QString::fromUtf8("Inicio de Orden de Producción"));
    ordenes::fondo(this, 0xFFC0C0);
    Fecha = new QLineEdit(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setInputMask(QStringLiteral("99-99-9999"));
    Hora = new QLineEdit(this);
    Hora->setObjectName(QStringLiteral("Hora"));
    Hora->setInputMask(QStringLiteral("99:99"));
    auto* hora = new QHBoxLayout;
    hora->addWidget(Hora);
    hora->addWidget(new QLabel(QStringLiteral("Formato 24H"), this));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Fecha de Inicio:"), Fecha);
    f->addRow(QStringLiteral("Hora de Inicio:"), hora);
    auto* panel = new QWidget(this);
    ordenes::barraBotones(panel, QStringLiteral("Iniciar"), btActualizar, btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(panel);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Iniciar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    setNavegacionEnterEsc(true);
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesInicio::Load()
{
    Fecha->setText(Format(FechaServidor(), QStringLiteral("dd-mm-yyyy")));
    Hora->setText(Format(FechaServidor(), QStringLiteral("HH:MM")));
}

void frmMov_OrdenesInicio::Iniciar()
{
    // Qt reads "MM" as the month here. A half-filled mask or an impossible day, such as the 31st
    // of February, gives an invalid QDate and stops before anything is asked.
    const QDate fecha = QDate::fromString(Fecha->text(), QStringLiteral("dd-MM-yyyy"));
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha correcta"));
        return;
    }
    // A partly typed mask or an hour such as 25:00 is invalid and refused here.
    const QTime hora = QTime::fromString(Hora->text(), QStringLiteral("HH:mm"));
    if (!hora.isValid()) {
        MensajeError(QStringLiteral("Ingrese una hora correcta"));
        return;
    }
    QString producto, cantidad;
    // Without the orders list open, product and quantity stay empty and the prompt shows only the
    // order number and the unit text.
    if (Forms::existe<frmMov_OrdenesCon>()) {
        const FlexGrid* g = Formulario<frmMov_OrdenesCon>()->vsData;
        producto = g->TextMatrix(g->Row(), frmMov_OrdenesCon::ColProducto);
        cantidad = Format(g->TextMatrix(g->Row(), frmMov_OrdenesCon::ColCantidad), QStringLiteral("##,##0.00"));
    }
    const QString orden = tag(this);
    if (prompts().mensaje(QStringLiteral("Desea Iniciar la Orden: ") + orden + QLatin1Char('\n') + producto +
                              QLatin1Char('\n') + cantidad + QStringLiteral("Kg/Uni"),
                          QStringLiteral("Iniciar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    // The date goes as day, abbreviated month name and year, then a space and the time exactly as
    // typed in the HH:MM box.
    c.opcion(QStringLiteral("17"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("Fecha"), Format(fecha, QStringLiteral("dd-MMM-yyyy")) + QLatin1Char(' ') + Hora->text());
    // On a failed call the window stays open with its entries, so the user can correct them and
    // press Iniciar again.
    if (!SinError(Ejecutar(c)))
        return;
    if (Forms::existe<frmMov_OrdenesCon>())
        Formulario<frmMov_OrdenesCon>()->GetOrdenesProduccion();
    close();
}
