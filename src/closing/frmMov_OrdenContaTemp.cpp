/*
 * Shows a "Costeando" notice and, one second after it loads, asks the server to cost the order in
 * the window's tag. On success it opens the detail window with that order as tag and the product
 * from Label1's tag as heading, and sets estado_ to 2. It closes itself in every case. QueryUnload
 * then uses estado_ either to bring the detail window forward or to re-enable the order list that
 * was disabled by the list's own Costear.
 */
#include "closing/frmMov_OrdenContaTemp.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "orders/Comun.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmMov_OrdenContaTemp::frmMov_OrdenContaTemp()
{
    setObjectName(QStringLiteral("frmMov_OrdenContaTemp"));
    setWindowTitle(QStringLiteral("Costeando"));
    ordenes::fondo(this, 0xC0FFFF);
    Label1 = new QLabel(QStringLiteral("Costeando !!!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSize(24);
    f.setBold(true);
    Label1->setFont(f);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(30, 20, 30, 20);
    v->addWidget(Label1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Load starts the timer, and the first timeout stops it, so the costing runs once per load,
    // about a second after the notice appears.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Costear(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenContaTemp::Load()
{
    // Reset on each load, so only a costing that succeeded during this showing counts as 2.
    estado_ = 0;
    Timer1->start();
}

void frmMov_OrdenContaTemp::Costear()
{
    Timer1->stop();
    setEnabled(false);
    QString error;
    const bool ok = accion([this, &error] {
        db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
        c.text(QStringLiteral("Opcion"), QStringLiteral("25"))
            .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))));
        const db::Answer r = Ejecutar(c);
        // An answer without an Error column, or with an empty Error in its first row, counts as a
        // successful costing.
        error = r.hasColumn(QStringLiteral("Error")) ? r.value(0, QStringLiteral("Error")).str() : QString();
    });
    // A refused costing (a figure past the range) is said, and the previous one is not shown as if it were new.
    if (ok && !error.isEmpty())
        MensajeError(error);
    // When accion returns false nothing opens and estado_ stays unchanged.
    if (ok && error.isEmpty()) {
        frmMov_OrdenContaDet* d = Formulario<frmMov_OrdenContaDet>();
        setTag(d, tag(this));
        d->Producto->setText(tag(Label1));
        d->showMaximized();
        estado_ = 2;
    }
    // Closing in every case runs QueryUnload, which picks the next window from estado_.
    close();
}

void frmMov_OrdenContaTemp::QueryUnload(bool&)
{
    Timer1->stop();
    // After a successful costing the detail window takes over, and the list stays disabled until
    // that window closes.
    if (estado_ == 2) {
        if (Forms::existe<frmMov_OrdenContaDet>())
            Formulario<frmMov_OrdenContaDet>()->activateWindow();
        return;
    }
    // Closed before the costing ran, or the costing failed: the list takes over again.
    if (Forms::existe<frmMov_OrdenConta>()) {
        frmMov_OrdenConta* l = Formulario<frmMov_OrdenConta>();
        l->setEnabled(true);
        l->activateWindow();
    }
}
