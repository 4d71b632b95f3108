/*
 * Builds a fixed 360x160 password window with three masked boxes and two buttons. Grabar refuses a
 * new password that equals the current one or differs from its verification. Otherwise it sends
 * the change to the server call zubSetUsuarios with option 02, and on acceptance clears
 * gCambiarClave and closes. Unload either ends the program while a change is still required, or
 * shows the window recorded in gFormOrigen again.
 */
#include "shell/frmSys_Password.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmSys_Password::frmSys_Password()
{
    setObjectName(QStringLiteral("frmSys_Password"));
    setWindowTitle(QStringLiteral("Cambiar Clave"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // Each box hides what is typed, takes at most 20 characters and selects its contents on entry.
    auto caja = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
        SeleccionarAlEntrar(e);
        return e;
    };
    cAnterior = caja("cAnterior");
    cActual = caja("cActual");
    cActual2 = caja("cActual2");
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    // Without auto-default, focus on a button does not make that button take the Enter key.
    for (QPushButton* b : {btActualizar, btRegresar})
        b->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CLAVE ACTUAL:"), cAnterior);
    form->addRow(QStringLiteral("NUEVA CLAVE:"), cActual);
    form->addRow(QStringLiteral("VERIFICAR CLAVE:"), cActual2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(botones);
    setFixedSize(360, 160);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    setNavegacionEnterEsc(true);
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
}

void frmSys_Password::Grabar()
{
    // Comparisons use trimmed text, so "abc " counts as "abc". Two empty boxes fail the first
    // test, not the match test.
    const QString nueva = cActual->text().trimmed();
    if (nueva == cAnterior->text().trimmed()) {
        MensajeError(QStringLiteral("La clave no puede ser la misma que la actual"));
        return;
    }
    if (nueva != cActual2->text().trimmed()) {
        prompts().mensaje(QStringLiteral("LA NUEVA CLAVE NO CONCUERDA"), tituloAplicacion(), Icono::Ninguno, Botones::Ok);
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetUsuarios"));
    // The current password goes to the server as typed; only the new one is trimmed.
    c.text(QStringLiteral("IDUSUARIO"), gIdUsuario)
        .text(QStringLiteral("CLAVE"), cAnterior->text())
        .text(QStringLiteral("NUEVA"), nueva)
        .opcion(QStringLiteral("02"));
    const db::Answer r = Ejecutar(c);
    // An ERROR value of 0 in the first row means refused; any other value is taken as accepted.
    if (r.value(0, QStringLiteral("ERROR")).toInt() == 0) {
        // A refusal that says its reason (a blank new password) is shown as it is; any other refusal
        // is the wrong current password.
        const QString motivo = r.hasColumn(QStringLiteral("ErrDesc")) ? r.value(0, QStringLiteral("ErrDesc")).str().trimmed() : QString();
        MensajeError(motivo.isEmpty() ? QStringLiteral("CLAVE ACTUAL INVALIDA") : motivo);
        return;
    }
    // Cleared before close, so Unload does not end the program after a successful change.
    gCambiarClave = false;
    close();
}

void frmSys_Password::Unload(bool&)
{
    // Leaving with Salir while a change is still forced ends the program.
    if (gCambiarClave)
        TerminarPrograma(0);
    if (gFormOrigen) {
        QWidget* w = gFormOrigen;
        mostrar(w);
        habilitarYEnfocar(w);
    }
}
