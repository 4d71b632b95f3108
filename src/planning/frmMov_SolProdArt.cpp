/*
 * Lets the user search presentations by typed text, pick one and give a quantity, then adds that
 * pick as a line to the request held by the open frmMov_SolProdData window. KeyPreview drives the
 * whole flow from the keyboard. Enter in the search box runs the search, Down moves into the list,
 * Enter in the list moves to the quantity and Enter there adds the line. Escape steps back one
 * field, and from the search box it closes the window. The add reads the request number from the
 * request window, which saves a new header before opening this picker, and the picker closes once
 * the server accepts the line.
 */
#include "planning/frmMov_SolProdArt.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_SolProdData.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmMov_SolProdArt::frmMov_SolProdArt()
{
    setObjectName(QStringLiteral("frmMov_SolProdArt"));
    setWindowTitle(QStringLiteral("Articulos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    // Column 0 holds the IdPresentacion that AgregarArticuloSolicitud reads back through
    // ListView::texto(it, 0), so this column must stay first.
    lvData->agregarColumna(QStringLiteral("IdPresentacion"), 1300);
    lvData->agregarColumna(QStringLiteral("Articulo"), 5000);
    Cantidad = new QLineEdit(this);
    Cantidad->setObjectName(QStringLiteral("Cantidad"));
    Cantidad->setMaxLength(15);
    Cantidad->setAlignment(Qt::AlignRight);
    // The filter limits what can be typed, but the text can still be empty or zero, and
    // AgregarArticuloSolicitud rejects both.
    InstalarFiltro(Cantidad, Filtro::Decimal | Filtro::Punto);
    SeleccionarAlEntrar(Cantidad);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(new QLabel(QStringLiteral("Cantidad:"), this));
    fila->addWidget(Cantidad);
    v->addLayout(fila);
    setFixedSize(560, 400);
    planificacion::centrar(this);
}

bool frmMov_SolProdArt::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // The main Return key and the keypad Enter both count as Enter.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (destino == Consulta) {
        if (enter) {
            accion([this] { BuscarArticulosSolicitud(); });
            return true;
        }
        if (esc) {
            close();
            return true;
        }
        // Down leaves the search box only when the search found rows; the key is consumed either
        // way, so it never reaches the line edit.
        if (e->key() == Qt::Key_Down) {
            if (lvData->count() > 0)
                lvData->setFocus();
            return true;
        }
    } else if (destino == lvData) {
        if (esc) {
            Consulta->setFocus();
            return true;
        }
        if (enter) {
            Cantidad->setFocus();
            return true;
        }
    } else if (destino == Cantidad) {
        if (esc) {
            lvData->setFocus();
            return true;
        }
        if (enter) {
            accion([this] { AgregarArticuloSolicitud(); });
            return true;
        }
    }
    // Any other key, or any key aimed at another widget, is left unhandled.
    return false;
}

void frmMov_SolProdArt::BuscarArticulosSolicitud()
{
    // The list is cleared first, so a search that finds nothing leaves it empty instead of showing
    // the previous results.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.opcion(QStringLiteral("23")).text(QStringLiteral("Consulta"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IdPresentacion")).str(),
                                    r.value(i, QStringLiteral("Articulo")).str()});
    // A picker: Enter on the list takes the selected item whenever the list holds any.
    lvData->elegirPrimeroSiNinguno();
}

void frmMov_SolProdArt::AgregarArticuloSolicitud()
{
    QTreeWidgetItem* it = lvData->SelectedItem();
    // This refuses both an empty list and a list with no selected row.
    if (lvData->count() == 0 || !it) {
        MensajeError(QStringLiteral("Debe seleccionar un articulo"));
        return;
    }
    const LecturaNumero n = LeerNumero(Cantidad->text(), TipoNumero::Decimal);
    if (!n.valido()) {
        MensajeError(n.mensaje(QStringLiteral("Cantidad")));
        return;
    }
    // Zero and negative quantities are refused after parsing, for example "0" or "-2".
    if (!(n.valor > 0)) {
        MensajeError(QStringLiteral("La cantidad debe ser mayor que cero"));
        return;
    }
    // The request window is found by its type; without it there is no request number to attach the
    // line to, so nothing is sent.
    auto* solicitud = static_cast<frmMov_SolProdData*>(Forms::buscar(std::type_index(typeid(frmMov_SolProdData))));
    if (!solicitud)
        return; // the picker serves only an open request
    db::ServerCall c(QStringLiteral("zubSetMovProduccion"));
    // The line carries the presentation id from column 0, the parsed quantity, and the request
    // number parsed from the request window's trimmed label text.
    c.opcion(QStringLiteral("B"))
        .integer(QStringLiteral("IdPresentacion"), ListView::texto(it, 0).toLongLong())
        .decimal(QStringLiteral("Cantidad"), n.valor)
        .integer(QStringLiteral("IdReqProduccion"), solicitud->IdReqProduccion->text().trimmed().toLongLong());
    if (!SinError(Ejecutar(c)))
        return;
    // The picker closes only after the server accepts, so a refusal leaves the pick and quantity
    // in place for another try; the request window reloads its lines when it is activated again.
    close();
}
