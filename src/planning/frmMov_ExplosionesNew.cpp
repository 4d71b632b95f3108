/*
 * Collects a new explosion's description and its requisitions and stores it on the server. The
 * requisitions box is read-only and is filled only by the frmMov_ExplosionesReq list, which a
 * double-click on the box opens through eventFilter and ElegirRequerimientos. Grabar checks both
 * fields and sends them with the user's id under option "01". On success it asks an already open
 * frmMov_ExplosionesCon to reload its explosions, then closes.
 */
#include "planning/frmMov_ExplosionesNew.h"
#include "platform/KeyFilters.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/frmMov_ExplosionesReq.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

frmMov_ExplosionesNew::frmMov_ExplosionesNew()
{
    setObjectName(QStringLiteral("frmMov_ExplosionesNew"));
    setWindowTitle(QStringLiteral("Explosion de Requerimientos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);
    // The number is not typed: the box only shows "Auto" and Grabar never sends it.
    IdExplosion = new QLineEdit(QStringLiteral("Auto"), this);
    IdExplosion->setObjectName(QStringLiteral("IdExplosion"));
    IdExplosion->setReadOnly(true);
    Descripcion = new QPlainTextEdit(this);
    Descripcion->setObjectName(QStringLiteral("Descripcion"));
    Descripcion->setTabChangesFocus(true);
    LimitarLongitud(Descripcion, 250);
    Requerimientos = new QLineEdit(this);
    Requerimientos->setObjectName(QStringLiteral("Requerimientos"));
    Requerimientos->setReadOnly(true);
    // The filter lets this form catch double-clicks on the box; see eventFilter.
    Requerimientos->installEventFilter(this);
    marcarConsulta(Requerimientos); // its double-click chooses the requisitions
    btActualizar = boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = boton(this, "btRegresar", QStringLiteral("Salir"));
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Número:"), IdExplosion);
    f->addRow(QStringLiteral("Descripcion:"), Descripcion);
    f->addRow(QStringLiteral("Requerimientos:"), Requerimientos);
    f->addRow(QString(), new QLabel(QStringLiteral("Doble click para seleccionar requerimientos"), this));
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btActualizar);
    b->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f, 1);
    v->addLayout(b);
    setFixedSize(440, 300);
    centrar(this);
}

bool frmMov_ExplosionesNew::eventFilter(QObject* o, QEvent* e)
{
    if (o == Requerimientos && e->type() == QEvent::MouseButtonDblClick) {
        accion([this] { ElegirRequerimientos(); });
        // Returning true consumes the double-click, so the line edit does not also handle it.
        return true;
    }
    return Form::eventFilter(o, e);
}

void frmMov_ExplosionesNew::ElegirRequerimientos()
{
    // The list form writes the ticked numbers back into Requerimientos when its own Grabar runs.
    frmMov_ExplosionesReq* lista = Formulario<frmMov_ExplosionesReq>();
    mostrarHijo(lista, this);
    lista->setFocus();
}

void frmMov_ExplosionesNew::Grabar()
{
    // More than five characters are needed: a five-letter text such as "abcde" is refused just
    // like an empty one.
    if (Descripcion->toPlainText().size() <= 5) {
        MensajeError(QStringLiteral("La descripcion es obligatoria"));
        Descripcion->setFocus();
        return;
    }
    if (Requerimientos->text().isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar al menos un requerimiento"));
        return;
    }
    // When gBandera is false, nothing is sent and no message is shown; the typed values stay.
    if (!gBandera)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionExplosiones"));
    c.opcion(QStringLiteral("01"))
        .text(QStringLiteral("Descripcion"), Descripcion->toPlainText())
        .text(QStringLiteral("Requerimientos"), Requerimientos->text())
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    // The answer is read: a refusal keeps the dialog open with what was typed.
    if (!SinError(Ejecutar(c)))
        return;
    // The consult form is refreshed only when it already exists, so saving does not create it.
    if (Forms::existe<frmMov_ExplosionesCon>())
        Formulario<frmMov_ExplosionesCon>()->GetDataExplosiones();
    close();
}
