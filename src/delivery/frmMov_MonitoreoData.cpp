/*
 * Adds watch entries for the current user: text typed in Consulta is searched on Enter to fill the
 * product list, warehouses are ticked in the second list, and a minimum typed last is saved on
 * Enter. Load fills the warehouse list with none ticked. Enter moves focus forward through the
 * four controls and Escape moves it back, closing the window from the search box. Grabar sends one
 * zubSetMonitorSaldos call per ticked warehouse, refreshes frmMov_Monitoreo when it is open, and
 * closes only when every call succeeds.
 */
#include "delivery/frmMov_MonitoreoData.h"
#include "delivery/frmMov_Monitoreo.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmMov_MonitoreoData::frmMov_MonitoreoData()
{
    setObjectName(QStringLiteral("frmMov_MonitoreoData"));
    setWindowTitle(QStringLiteral("Monitoreo de Existencias"));
    ordenes::fondo(this, 0xFFC0C0);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    // Search text is limited to 100 characters and passes through the upper-case filter.
    Consulta->setMaxLength(100);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("IdArticulo"), 1440);
    lvData->agregarColumna(QStringLiteral("IdTipoArticulo"), 1440);
    lvData->agregarColumna(QStringLiteral("Articulo"), 5000);
    lvData->setColsClave({0, 1}); // article and type

    lvBodegas = new ListView(this);
    lvBodegas->setObjectName(QStringLiteral("lvBodegas"));
    lvBodegas->setCheckboxes(true);
    lvBodegas->agregarColumna(QStringLiteral("Codigo"), 1440);
    lvBodegas->agregarColumna(QStringLiteral("Bodega"), 5000);

    Cantidad = new QLineEdit(this);
    Cantidad->setObjectName(QStringLiteral("Cantidad"));
    // Five characters at most, filtered to decimals: "999.5" fits while "12345.6" does not.
    Cantidad->setMaxLength(5);
    Cantidad->setAlignment(Qt::AlignRight);
    InstalarFiltro(Cantidad, Filtro::Decimal);
    SeleccionarAlEntrar(Cantidad);

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Seleccione un Producto:"), this));
    v->addWidget(Consulta);
    v->addWidget(lvData);
    v->addWidget(new QLabel(QStringLiteral("Marque las Bodegas a Monitorear"), this));
    v->addWidget(lvBodegas);
    auto* ultima = new QHBoxLayout;
    ultima->addWidget(new QLabel(QStringLiteral("Ingrese el Minimo a monitorear en Kilos y/o Unidades:"), this));
    ultima->addWidget(Cantidad);
    v->addLayout(ultima);
    lvData->setFixedSize(FlexGrid::twipsAPixeles(8400), FlexGrid::twipsAPixeles(2400));
    lvBodegas->setFixedSize(FlexGrid::twipsAPixeles(8400), FlexGrid::twipsAPixeles(2400));
    ordenes::ventanaFija(this);
}

void frmMov_MonitoreoData::Load()
{
    GetBodegasMonitor();
}

void frmMov_MonitoreoData::GetBodegasMonitor()
{
    db::ServerCall c(QStringLiteral("zubGetBodegas"));
    c.opcion(QStringLiteral("A"));
    db::Answer r = Ejecutar(c);
    lvBodegas->limpiar();
    for (; !r.eof(); r.moveNext()) {
        QTreeWidgetItem* it = lvBodegas->agregar({r[QStringLiteral("IdBodega")].str(), r[QStringLiteral("Nombre")].str()});
        // Every warehouse starts unticked, so marks made earlier are lost when the list is
        // reloaded.
        lvBodegas->setMarcado(it, false);
    }
}

void frmMov_MonitoreoData::BuscarProductosMonitor()
{
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    // Option 5 searches articles by the typed text; each row shows the description followed by the
    // type.
    c.opcion(QStringLiteral("5")).text(QStringLiteral("Consulta"), Consulta->text());
    db::Answer r = Ejecutar(c);
    lvData->limpiar();
    for (; !r.eof(); r.moveNext())
        lvData->agregar({r[QStringLiteral("IdArticulo")].str(), r[QStringLiteral("IdTipoArticulo")].str(),
                         r[QStringLiteral("Descripcion")].str() + QLatin1Char(' ') + r[QStringLiteral("Tipo")].str()});
    // The save takes the selected product; after a search it is the first one until the user picks another.
    lvData->elegirPrimeroSiNinguno();
}

bool frmMov_MonitoreoData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    const auto en = [destino](QWidget* w) { return destino == w || w->isAncestorOf(destino); };
    // Keys other than Enter, Escape and Down return false so that typing reaches the search box;
    // Down enters the product list only when it has rows.
    if (en(Consulta)) {
        if (enter)
            accion([this] { BuscarProductosMonitor(); });
        else if (esc)
            close();
        else if (e->key() == Qt::Key_Down && lvData->count() > 0)
            lvData->setFocus();
        else
            return false;
        return true;
    }
    // In the other three controls only Enter and Escape are consumed; every other key goes on to
    // the focused widget.
    if (en(lvData)) {
        if (enter)
            lvBodegas->setFocus();
        else if (esc)
            Consulta->setFocus();
        return enter || esc;
    }
    if (en(lvBodegas)) {
        if (enter)
            Cantidad->setFocus();
        else if (esc)
            lvData->setFocus();
        return enter || esc;
    }
    if (en(Cantidad)) {
        if (enter)
            accion([this] { Grabar(); });
        else if (esc)
            lvBodegas->setFocus();
        return enter || esc;
    }
    return false;
}

void frmMov_MonitoreoData::Grabar()
{
    // With no products listed nothing is read or saved.
    if (lvData->count() == 0)
        return;
    // The box lets through digits and points only; the project's reading decides what number it holds.
    const auto minimo = LeerCifraTecleada(Cantidad->text(), QStringLiteral("Ingrese el Minimo a monitorear en Kilos y/o Unidades"));
    if (!minimo)
        return;
    // Zero, negatives and NaN are refused with a message, and the window stays open.
    if (!(minimo->valor > 0)) {
        prompts().mensaje(QStringLiteral("Debe seleccionar una cantidad"), QStringLiteral("Error"), Icono::Informacion);
        return;
    }
    QTreeWidgetItem* producto = lvData->SelectedItem();
    if (!producto)
        return;
    // The list window is looked up once, and only if it already exists, so saving never opens it.
    auto* lista = Forms::existe<frmMov_Monitoreo>() ? Formulario<frmMov_Monitoreo>() : nullptr;
    // Items are numbered from 1 to count(); only ticked warehouses produce a call.
    for (int i = 1; i <= lvBodegas->count(); ++i) {
        QTreeWidgetItem* b = lvBodegas->ListItem(i);
        if (!ListView::marcado(b))
            continue;
        db::ServerCall c(QStringLiteral("zubSetMonitorSaldos"));
        // Each call pairs the selected product and its type, the current user, one warehouse and
        // the shared minimum.
        c.opcion(QStringLiteral("A"))
            .text(QStringLiteral("IdArticulo"), ListView::texto(producto, 0))
            .add(QStringLiteral("IdTipoArticulo"), ordenes::desnudo(ListView::texto(producto, 1)))
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .text(QStringLiteral("IdBodega"), ListView::texto(b, 0))
            .decimal(QStringLiteral("Minimo"), minimo->valor);
        // A refused entry is shown and the window stays open; the list shows what was saved before it.
        if (!SinError(Ejecutar(c))) {
            if (lista)
                lista->GetMonitor();
            return;
        }
    }
    // With no warehouse ticked the loop sends nothing, yet the list is still refreshed and the
    // window closes.
    if (lista)
        lista->GetMonitor();
    close();
}
