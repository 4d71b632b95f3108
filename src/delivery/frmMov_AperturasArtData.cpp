/*
 * Box-count window for the line chosen in the picker. Enter checks the typed count, then collects
 * the picker's selected article, box and unit presentations and lot, plus the order number from
 * the order window. It sends them with option B of zubSetProdAbrirCajas. On success it marks the
 * line as saved, closes the picker, gives the order window back and closes itself. Any other way
 * of closing enables the picker again through Unload.
 */
#include "delivery/frmMov_AperturasArtData.h"
#include "delivery/Aperturas.h"
#include "delivery/frmMov_AperturasArtCon.h"
#include "delivery/frmMov_AperturasData.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

frmMov_AperturasArtData::frmMov_AperturasArtData()
{
    setObjectName(QStringLiteral("frmMov_AperturasArtData"));
    setWindowTitle(QStringLiteral("Cantidad de Cajas a Atomizar"));
    ordenes::fondo(this, 0xC0FFC0);

    QFrame* campo = aperturas::panel(this, 0xC0FFFF);
    auto* h = new QHBoxLayout(campo);
    h->addWidget(new QLabel(QStringLiteral("Cantidad:"), campo));
    Cantidad = new QLineEdit(campo);
    Cantidad->setObjectName(QStringLiteral("Cantidad"));
    Cantidad->setMaxLength(12);
    Cantidad->setAlignment(Qt::AlignRight);
    Cantidad->setMinimumWidth(FlexGrid::twipsAPixeles(2400));
    // Grabar still reads the text as a 32-bit whole number, whatever the filter lets through.
    InstalarFiltro(Cantidad, Filtro::Enteros);
    h->addWidget(Cantidad);

    auto* v = new QHBoxLayout(this);
    v->addWidget(campo);
    ordenes::ventanaFija(this);
}

bool frmMov_AperturasArtData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Only keys aimed at the count field are handled.
    if (destino != Cantidad)
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accion([this] { Grabar(); });
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void frmMov_AperturasArtData::Grabar()
{
    const LecturaNumero cajas = LeerNumero(Cantidad->text(), TipoNumero::Entero32);
    // An unreadable count shows the reader's own message, which names the field.
    if (!cajas.valido()) {
        MensajeError(cajas.mensaje(QStringLiteral("Cantidad")));
        return;
    }
    // A count of zero or less, such as 0 or -3, is refused and the window stays open with the
    // typed count.
    if (!(cajas.valor > 0)) {
        prompts().mensaje(QStringLiteral("LA CANTIDAD DEBE SER MAYOR A CERO"), QStringLiteral("ERROR"), Icono::Informacion);
        return;
    }
    // If either window has gone, there is nowhere to save to, so this returns without a message.
    if (!Forms::existe<frmMov_AperturasArtCon>() || !Forms::existe<frmMov_AperturasData>())
        return;
    frmMov_AperturasArtCon* picker = Formulario<frmMov_AperturasArtCon>();
    frmMov_AperturasData* orden = Formulario<frmMov_AperturasData>();
    QTreeWidgetItem* articulo = picker->lvArticulos->SelectedItem();
    QTreeWidgetItem* caja = picker->lvPresentaciones->SelectedItem();
    QTreeWidgetItem* unidad = picker->lvPresentaciones2->SelectedItem();
    QTreeWidgetItem* lote = picker->lvLotes->SelectedItem();
    // Every list needs a selected item; if one is missing, nothing is sent.
    if (!articulo || !caja || !unidad || !lote)
        return;
    // All four numbers are checked before the test below, so each bad one shows its own message
    // and up to four can appear.
    const auto numero = aperturas::numero(orden->Numero->text(), QStringLiteral("El numero de orden"));
    const auto origen = aperturas::numero(ListView::texto(caja), QStringLiteral("La presentacion de caja"));
    const auto destino = aperturas::numero(ListView::texto(unidad), QStringLiteral("La presentacion de unidad"));
    const auto idLote = aperturas::numero(ListView::texto(lote), QStringLiteral("El lote"));
    if (!numero || !origen || !destino || !idLote)
        return;

    db::ServerCall c(QStringLiteral("zubSetProdAbrirCajas"));
    // The article code is sent as text and the box count as CANTIDAD_O.
    c.add(QStringLiteral("OPCION"), QStringLiteral("B"))
        .integer(QStringLiteral("NUMERO"), *numero)
        .text(QStringLiteral("IDARTICULO"), ListView::texto(articulo))
        .integer(QStringLiteral("IDPRESENTACION_O"), *origen)
        .integer(QStringLiteral("IDPRESENTACION_D"), *destino)
        .integer(QStringLiteral("CANTIDAD_O"), cajas.entero)
        .integer(QStringLiteral("IDLOTE"), *idLote);
    // A refused line is shown; the window stays open with its count.
    if (!SinError(Ejecutar(c)))
        return;

    // Both flags are set before the picker closes. grabada_ stops this window's Unload from
    // enabling the picker, and gBandera stops the picker's Unload from giving the order window
    // back a second time.
    grabada_ = true;
    gBandera = true;
    picker->close();
    habilitarYEnfocar(orden);
    close();
}

void frmMov_AperturasArtData::Unload(bool&)
{
    // After a save, or once the picker has gone, there is nothing to give back.
    if (grabada_ || !Forms::existe<frmMov_AperturasArtCon>())
        return;
    habilitarYEnfocar(Formulario<frmMov_AperturasArtCon>());
}
