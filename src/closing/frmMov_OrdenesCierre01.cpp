/*
 * Dialog for one finished-product line of the order being closed. It takes the produced quantity,
 * the kilos or units produced and the receiving warehouse, and saves them with option "01" of
 * zubSetOrdenProduccionCierre. The window's tag carries the line id, and CantidadAP's tag carries
 * the factor that turns the quantity into kilos. prefijarBodega sets the warehouse, and Activate
 * keeps that choice across the refill of the warehouse list. Grabar checks the boxes and the
 * warehouse; GrabaProducido then sends the line, has the closing window reload its detail and
 * closes this dialog.
 */
#include "closing/frmMov_OrdenesCierre01.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/NumeroCaja.h"
#include "platform/TeclaEscribe.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace cierre;

frmMov_OrdenesCierre01::frmMov_OrdenesCierre01()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCierre01"));
    setWindowTitle(QStringLiteral("Detalle de Producto Terminado"));
    setNavegacionEnterEsc(true);
    Formula = ordenes::etiquetaConBorde(this, QStringLiteral("Formula"));
    Presentacion = ordenes::etiquetaConBorde(this, QStringLiteral("Presentacion"));
    Label3 = rotulo(this, QStringLiteral(" Cantidad a Producir:"), "Label3");
    CantidadAP = ordenes::etiquetaConBorde(this, QStringLiteral("CantidadAP"));
    Label5 = rotulo(this, QStringLiteral(" Kilos / Unidades a Producir:"), "Label5");
    KilosAP = ordenes::etiquetaConBorde(this, QStringLiteral("KilosAP"));
    Label7 = rotulo(this, QStringLiteral(" Cantidad Producida:"), "Label7");
    CantidadP = caja(this, "CantidadP", 14);
    Label8 = rotulo(this, QStringLiteral(" Kilos / Unidades Producidas:"), "Label8");
    KilosP = caja(this, "KilosP", 14);
    Label1 = rotulo(this, QStringLiteral("Seleccione bodega a la que ingresa"), "Label1");
    IdBodega = new IdCombo(this);
    IdBodega->setObjectName(QStringLiteral("IdBodega"));
    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    // Leaving the boxes is not a step of "Salir".
    btRegresar->setFocusPolicy(Qt::NoFocus);

    // Both editable boxes get the Decimal and Punto key filters and select their text on entry. On
    // leaving, a readable figure is rewritten in kDos form; for example "12.5" becomes the kDos
    // form of 12.5.
    for (QLineEdit* e : {CantidadP, KilosP}) {
        InstalarFiltro(e, Filtro::Decimal | Filtro::Punto);
        SeleccionarAlEntrar(e);
        // A figure past the range keeps the text as typed, for the message that refuses it on saving.
        alSalir(e, [e] {
            if (LeerNumero(e->text()).valido())
                e->setText(Format(ValorNumerico(e->text()), kDos));
        });
    }

    auto* g = new QGridLayout;
    int f = 0;
    // Four rows of label and value, counted by f from 0 to 3: the planned quantity and kilos are
    // labels, and the produced quantity and kilos are the editable boxes.
    for (auto [l, w] : {std::pair<QWidget*, QWidget*>{Label3, CantidadAP}, {Label5, KilosAP}, {Label7, CantidadP},
                        {Label8, KilosP}}) {
        g->addWidget(l, f, 0);
        g->addWidget(w, f++, 1);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btActualizar);
    botones->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Formula);
    v->addWidget(Presentacion);
    v->addLayout(g);
    v->addWidget(Label1);
    v->addWidget(IdBodega);
    v->addLayout(botones);

    // A paste, cut or drop without a key (the box's menu, the middle button) changes the quantity too.
    connect(CantidadP, &QLineEdit::textEdited, this, [this] { KilosP->setText(QStringLiteral("0.00")); });
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesCierre01::prefijarBodega(const QString& id, const QString& nombre)
{
    // The id goes to the combo's tag, which Grabar tests for emptiness. The name goes to its text.
    // Activate restores both after it refills the list.
    setTag(IdBodega, id);
    IdBodega->setText(nombre);
}

void frmMov_OrdenesCierre01::Activate()
{
    // The chosen id and text are saved before LlenarCombo refills the list and are put back after
    // it, so the warehouse chosen before stays chosen. When Text() is empty, the shown entry's
    // text is kept instead.
    const QString id = tag(IdBodega);
    const QString texto = IdBodega->Text().isEmpty() ? IdBodega->currentText() : IdBodega->Text();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    // The line id is the window's tag read as a number and sent as an integer.
    c.opcion(QStringLiteral("01")).integer(QStringLiteral("IdTabla"), qint64(ValorNumerico(tag(this))));
    LlenarCombo(IdBodega, QStringLiteral("Bodega"), QStringLiteral("IdBodega"), c);
    IdBodega->setText(texto);
    setTag(IdBodega, id);
}

bool frmMov_OrdenesCierre01::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // A key that the base Form's KeyPreview takes is not looked at further. Otherwise false is
    // returned, so the key still reaches its target.
    if (Form::KeyPreview(destino, e))
        return true;
    // A new produced quantity asks for its kilos or units again, even when the box refuses the key;
    // leaving the box with Tab changes nothing.
    if (destino == CantidadP && teclaEscribe(e))
        KilosP->setText(QStringLiteral("0.00"));
    return false;
}

void frmMov_OrdenesCierre01::Grabar()
{
    // The box being left is rewritten before the save.
    for (QLineEdit* e : {CantidadP, KilosP})
        if (e->hasFocus() && LeerNumero(e->text()).valido())
            e->setText(Format(ValorNumerico(e->text()), kDos));
    // Each box is read with the name the user sees, and a figure that cannot be read stops the
    // save. Both boxes are checked before the quantity is tested against zero.
    if (!LeerCifraTecleada(CantidadP->text(), QStringLiteral("Cantidad Producida")) ||
        !LeerCifraTecleada(KilosP->text(), QStringLiteral("Kilos / Unidades Producidas")))
        return;
    // Only the quantity must be non-zero; KilosP may stay at 0.00, as the quantity box's reset
    // leaves it.
    if (ValorNumerico(CantidadP->text()) == 0) {
        MensajeError(QStringLiteral("La cantidad producida no puede ser cero"));
        CantidadP->setFocus();
        return;
    }
    // The warehouse counts as chosen only through the combo's tag, as set by prefijarBodega or by
    // the list, not through its shown text.
    if (tag(IdBodega).isEmpty()) {
        MensajeError(QStringLiteral("Debe seleccionar bodega de ingreso"));
        IdBodega->setFocus();
        return;
    }
    GrabaProducido();
}

void frmMov_OrdenesCierre01::GrabaProducido()
{
    const double cantidad = ValorNumerico(CantidadP->text());
    // The kilos of the quantity produced are the program's, not typed: a product past the range is
    // refused by the box the user typed into.
    const LecturaNumero kilos = LeerNumero(Format(cantidad * ValorNumerico(tag(CantidadAP)), kDos));
    if (!kilos.valido()) {
        MensajeError(kilos.mensaje(QStringLiteral("Cantidad Producida")));
        return;
    }
    // CantidadPK carries the unformatted product of the quantity and the factor; for example, 12
    // with a factor of 2.5 sends 30. KilosP is sent as it stands in its box, and the warehouse id
    // is sent as text.
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("01"))
        .integer(QStringLiteral("IdTabla"), qint64(ValorNumerico(tag(this))))
        .decimal(QStringLiteral("CantidadP"), cantidad)
        .decimal(QStringLiteral("CantidadPK"), cantidad * ValorNumerico(tag(CantidadAP)))
        .decimal(QStringLiteral("KilosP"), ValorNumerico(KilosP->text()))
        .text(QStringLiteral("IdBodega"), tag(IdBodega));
    // On a failed call, the dialog stays open with what was typed.
    if (!SinError(Ejecutar(c)))
        return;
    // The closing window reloads its finished-product detail through GetOrdenDet before this
    // dialog closes, so the saved figures show there.
    Formulario<frmMov_OrdenesCierre>()->GetOrdenDet();
    close();
}
