/*
 * Final confirmation of an order's closing. Load draws a code into Confirma1, and the user must
 * type it into Confirma2. Grabar then calls zubSetProduccionGeneraDevolucion with the order id
 * from the window's tag and the current user. An error in the answer is shown and keeps the dialog
 * open. Otherwise the closing window is enabled again, this dialog closes and the closing window
 * starts a new query.
 */
#include "closing/frmMov_OrdenesCierre04.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "orders/Comun.h"
#include "platform/Guard.h"
#include "platform/core/Colores.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace cierre;

frmMov_OrdenesCierre04::frmMov_OrdenesCierre04()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCierre04"));
    setWindowTitle(QStringLiteral("Cierre de Orden de Produccion"));
    Label1 = rotulo(this,
                    QString::fromUtf8("A continuación se procede a cerrar la orden de produccion, el sistema ingresara los "
                                      "movimientos de devolucion de materia prima y material de empaque, asi mismo deja "
                                      "definido la cantidad producida para poder costearla, ESTE PROCESO NO TIENE REVERSION!"),
                    "Label1");
    Label1->setWordWrap(true);
    Label1->setMaximumWidth(460);
    ordenes::fondo(Label1, 0xC0C0FF);
    Label2 = rotulo(this, QStringLiteral("CODIGO DE CONFIRMACION"), "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Confirma1 = rotulo(this, QString(), "Confirma1");
    Confirma1->setAlignment(Qt::AlignCenter);
    QFont f = Confirma1->font();
    f.setPointSize(24);
    f.setBold(true);
    Confirma1->setFont(f);
    Confirma2 = new QLineEdit(this);
    Confirma2->setObjectName(QStringLiteral("Confirma2"));
    Confirma2->setAlignment(Qt::AlignCenter);
    // Six characters: the three two-digit numbers that Load draws.
    Confirma2->setMaxLength(6);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(Confirma1);
    v->addWidget(Confirma2);
    v->addLayout(botones);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesCierre04::Load()
{
    // Three numbers from 11 to 99 of the program's never-seeded sequence, the first drawn first.
    QString codigo;
    // Each draw lies between 11 and 99 and so always has two digits. For example, draws of 23, 45
    // and 67 give "234567", always six characters.
    for (int i = 0; i < 3; ++i)
        codigo += QString::number(NumeroAleatorio(11, 99));
    Confirma1->setText(codigo);
}

void frmMov_OrdenesCierre04::Grabar()
{
    // The texts are compared exactly, with no trimming. Since the drawn code is never empty, an
    // empty box never matches.
    if (Confirma2->text() != Confirma1->text()) {
        MensajeError(QString::fromUtf8("Codigo de confirmacion inválido!"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetProduccionGeneraDevolucion"));
    c.integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    // Answer::value throws DbError when the answer has no first row or no Error column, so the
    // call's answer must carry both. An empty Error means success.
    const QString error = r.value(0, QStringLiteral("Error")).toText();
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    frmMov_OrdenesCierre* w = Formulario<frmMov_OrdenesCierre>();
    // The closing window is enabled before this dialog closes, so the close can hand the focus
    // back to it.
    w->setEnabled(true);
    close();
    // After the close, which hands the focus back to the control the user left: the empty window then puts it
    // in the order box, so the next order number is typed there.
    w->NuevaConsulta();
}
