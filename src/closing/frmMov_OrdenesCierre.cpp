/*
 * Drives the closing of one production order. The user types the order number and presses Enter;
 * BuscaOrden checks it with the server and, when no error comes back, disables the order box,
 * loads the products and enables tabs 1 to 3. Each material tab loads when shown: its upper grid
 * lists the material, and the current line's delivered lots fill the grid below. Edits, returns
 * and the closing go through child dialogs that get their data in fields and tags before
 * mostrarHijo. KeyPreview maps Enter, function keys, Insert and Delete onto these steps.
 */
#include "closing/frmMov_OrdenesCierre.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenesCierre01.h"
#include "closing/frmMov_OrdenesCierre02.h"
#include "closing/frmMov_OrdenesCierre03.h"
#include "closing/frmMov_OrdenesCierre04.h"
#include "closing/frmMov_OrdenesCierreEV.h"
#include "orders/Comun.h"
#include "platform/NumeroCaja.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/Toolbar.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace cierre;

namespace {

// kHintLotes sits under both lots grids; kHintInsDel sits under the empty-container and
// secondary-packing grids.
const QString kHintLotes = QStringLiteral("Detalle de Entregas, Seleccione la linea en la que devolvera producto y presione [Enter]");
const QString kHintInsDel = QStringLiteral("[Ins] Adicionar (Debe estar seleccionada la cuadricula)     [Del] Eliminar");

QStringList titulosMaterial()
{
    return {"IdTabla", "Codigo", "Articulo y Tipo", "Proveedor", "Cantidad Req.", "Cantidad Des.", "Cantidad Utilizada",
            "Cantidad Dev.", "Merma"};
}

// Columns 1 to 10 of the lots grids. GetDetalle leaves column 7 (Cantidad a Devolver) empty, and
// it is hidden along with IdBodega, Bodega and Factor. DevolverMaterial still reads columns 6, 8,
// 9 and 10 from the current row.
QStringList titulosLotes()
{
    return {"IdTabla", "Codigo", "Articulo", "Presentacion", "Lote", "Cantidad Entregada", "Cantidad a Devolver",
            "IdBodega", "Bodega", "Factor"};
}

QString dos(const db::Answer& r, int i, const char* col)
{
    return Format(r.value(i, QString::fromLatin1(col)).toDouble(), kDos);
}

// The main Return key and the keypad Enter both count as Enter.
bool esEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

frmMov_OrdenesCierre::frmMov_OrdenesCierre()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCierre"));
    setWindowTitle(QStringLiteral("Cierre de Orden de Produccion"));

    // All three buttons go through pulsar, which receives the button key N, C or MP.
    tbProduccion = new Toolbar(this,
                               {{"N", "Nueva Consulta", "Libera el campo de Orden para efectuar una nueva busqueda",
                                 QStyle::SP_FileIcon},
                                {"C", "Cerrar", "Procesar el cierre de la orden.", QStyle::SP_DialogApplyButton},
                                {"MP", "Salida", "Regresa al Menu Principal", QStyle::SP_ArrowBack}},
                               [this](const QString& clave) { pulsar(clave); });
    tbProduccion->setObjectName(QStringLiteral("tbProduccion"));
    tbProduccion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    Label1 = rotulo(this, QString::fromUtf8("Orden de Producción #:"), "Label1");
    IdOrdenProduccion = caja(this, "IdOrdenProduccion", 10);
    IdOrdenProduccion->setMaximumWidth(120);
    // Every loader, not only the lookup, reads this box's text as the order id through
    // ValorNumerico.
    InstalarFiltro(IdOrdenProduccion, Filtro::Enteros);
    Formula = rotulo(this, QString(), "Formula");
    Label2 = rotulo(this, QStringLiteral("Ingrese el numero de orden a cerrar y presione Enter."), "Label2");

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* tab0 = new QWidget;
    vsDetalle = rejilla(tab0, "vsDetalle",
                        {"IdTabla", "Factor", "Presentacion", "Cantidad", "Kg/Uni", "Cantidad Producida",
                         "Kg/Uni Producidos", "IdBodega", "Bodega Ingresa"});
    // Titles map to columns 1 upward, so the hidden columns 2 and 8 are Factor and IdBodega;
    // EditaProducido still reads both for its dialog.
    vsDetalle->setColHidden(2, true);
    vsDetalle->setColHidden(8, true);
    numericas(vsDetalle, 4, 7);
    for (int c = 4; c <= 7; ++c)
        vsDetalle->setColFormat(c, kDos);
    auto* v0 = new QVBoxLayout(tab0);
    v0->addWidget(rotulo(tab0, QStringLiteral("Seleccione el producto a darle cierre y presione [Enter] para continuar.")));
    v0->addWidget(vsDetalle);

    // Builds a material tab with two grids stacked under their hints. The material grid's numeric
    // columns 5 to 9 run from Cantidad Req. to Merma; the lots grid's only numeric column, 6, is
    // the delivered quantity.
    auto tabMaterial = [&](FlexGrid*& g, FlexGrid*& d, const char* ng, const char* nd, const QString& hint) {
        auto* t = new QWidget;
        g = rejilla(t, ng, titulosMaterial());
        numericas(g, 5, 9);
        for (int c = 5; c <= 9; ++c)
            g->setColFormat(c, kDos);
        d = rejilla(t, nd, titulosLotes());
        numericas(d, 6, 6);
        d->setColFormat(6, kDos);
        for (int c : {7, 8, 9, 10})
            d->setColHidden(c, true);
        auto* v = new QVBoxLayout(t);
        v->addWidget(rotulo(t, hint));
        v->addWidget(g);
        v->addWidget(rotulo(t, kHintLotes));
        v->addWidget(d);
        return t;
    };
    QWidget* tab1 = tabMaterial(vsMP, vsMPDetalle, "vsMP", "vsMPDetalle",
                                QStringLiteral("Detalle de Materia Prima, Seleccione una linea para cargar el detalle de lo "
                                               "entregado.   [F8] Ver Devoluciones."));
    QWidget* tab2 = tabMaterial(vsME, vsMEDetalle, "vsME", "vsMEDetalle",
                                QStringLiteral("Detalle de Material de Empaque, Seleccione una linea para cargar el detalle "
                                               "de lo entregado.   [F8] Ver Devoluciones."));

    auto* tab3 = new QWidget;
    vsEV = rejilla(tab3, "vsEV", {"IdTabla", "Codigo", "Articulo", "Presentacion", "Lote", "Cantidad", "Bodega"});
    numericas(vsEV, 6, 6);
    vsEV->setColFormat(6, kDos);
    auto* v3 = new QVBoxLayout(tab3);
    v3->addWidget(rotulo(tab3, QString::fromUtf8("Detalle de Envases Vacíos")));
    v3->addWidget(vsEV);
    v3->addWidget(rotulo(tab3, kHintInsDel));

    auto* tab4 = new QWidget;
    vsES = rejilla(tab4, "vsES", {"IdTabla", "Codigo", "Articulo", "Presentacion", "Cantidad"});
    auto* v4 = new QVBoxLayout(tab4);
    v4->addWidget(rotulo(tab4, QStringLiteral("Consumo de Material de Empaque Secundario")));
    v4->addWidget(vsES);
    v4->addWidget(rotulo(tab4, kHintInsDel));

    SSTab1->addTab(tab0, QStringLiteral("[F5] - Producto Terminado"));
    SSTab1->addTab(tab1, QStringLiteral("[F6] - Materia Prima"));
    SSTab1->addTab(tab2, QStringLiteral("[F7] - Material de Empaque"));
    SSTab1->addTab(tab3, QString::fromUtf8("[F9] Envases Vacíos"));
    SSTab1->addTab(tab4, QStringLiteral("[F10] Emp. Secundario"));
    // The material and lots grids share a tab, so they get less height than the grids that have a
    // tab to themselves.
    for (FlexGrid* g : {vsDetalle, vsMP, vsMPDetalle, vsME, vsMEDetalle, vsEV, vsES})
        g->setMinimumSize(1000, g == vsMP || g == vsME || g == vsMPDetalle || g == vsMEDetalle ? 160 : 340);

    // A tab chosen on the strip, by click or by setCurrentIndex, loads through alCambiarTab; tabs
    // 0 and 4 load nothing there.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { accion([&] { alCambiarTab(i); }); });
    // While the hidden tab's page is up, the strip still marks the tab it came from: a click on that
    // heading does not change the strip's index, yet it brings its page back.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int i) {
        if (i >= 0 && i == SSTab1->currentIndex() && SSTab1->isTabEnabled(i) && tabActual() != i)
            accion([&] { seleccionarTab(i); });
    });
    conectar(vsDetalle, &FlexGrid::dobleClic, this, [this] { EditaProducido(); });
    // Only a move onto a data row of a filled grid loads its lots; the header row and an empty
    // grid are ignored.
    connect(vsMP, &FlexGrid::celdaActual, this, [this](int fila, int) {
        if (fila > 0 && vsMP->Rows() > 1)
            accion([this] { GetDetalleMP(); });
    });
    connect(vsME, &FlexGrid::celdaActual, this, [this](int fila, int) {
        if (fila > 0 && vsME->Rows() > 1)
            accion([this] { GetDetalleME(); });
    });

    auto* orden = new QHBoxLayout;
    orden->addWidget(Label1);
    orden->addWidget(IdOrdenProduccion);
    orden->addSpacing(20);
    orden->addWidget(Formula, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(tbProduccion);
    v->addLayout(orden);
    v->addWidget(Label2);
    v->addWidget(SSTab1);
    ordenes::ventanaFija(this);
}

// Tabs 3 and 4 start hidden. Tab 3 is still reachable with F9 through seleccionarTab, which shows
// its page without its heading.
void frmMov_OrdenesCierre::Load()
{
    LimpiaPantalla();
    SSTab1->setTabVisible(4, false);
    SSTab1->setTabVisible(3, false);
}

void frmMov_OrdenesCierre::Unload(bool&)
{
    // The menu comes back through the menu opener (abrirDesdeMenu).
}

// Tabs 1 to 3 are disabled so nothing can be loaded until an order is found. The material and lots
// grids keep their rows here; they reload whenever their tab is shown. Tab 0 is brought up last.
void frmMov_OrdenesCierre::LimpiaPantalla()
{
    vsDetalle->setRows(1);
    vsDetalle->AutoSize(1);
    for (int t : {1, 2, 3})
        SSTab1->setTabEnabled(t, false);
    Formula->clear();
    seleccionarTab(0);
}

void frmMov_OrdenesCierre::seleccionarTab(int indice)
{
    // The tab strip does not select a tab whose heading is hidden: its page is brought up directly.
    auto* paginas = SSTab1->findChild<QStackedWidget*>();
    if (SSTab1->isTabVisible(indice) && SSTab1->currentIndex() != indice) {
        SSTab1->setCurrentIndex(indice);
    } else {
        // Selecting the tab that is already up loads it again, the hidden one included.
        if (paginas)
            paginas->setCurrentIndex(indice);
        alCambiarTab(indice);
    }
    // The page is set once more after either branch, so the page shown always ends as indice;
    // tabActual reads this page, not the strip.
    if (paginas)
        paginas->setCurrentIndex(indice);
}

// Returns the page actually shown, which differs from the strip's index while the hidden tab's
// page is up. If no stack is found, it falls back to the strip.
int frmMov_OrdenesCierre::tabActual() const
{
    auto* paginas = SSTab1->findChild<QStackedWidget*>();
    return paginas ? paginas->currentIndex() : SSTab1->currentIndex();
}

// With the box enabled again, CerrarOrden does nothing until a new order is found.
void frmMov_OrdenesCierre::NuevaConsulta()
{
    LimpiaPantalla();
    IdOrdenProduccion->setEnabled(true);
    IdOrdenProduccion->setFocus();
    IdOrdenProduccion->selectAll();
}

// The C button needs permission PO5; without it nothing more happens here.
void frmMov_OrdenesCierre::pulsar(const QString& clave)
{
    accion([&] {
        if (clave == QLatin1String("N")) {
            NuevaConsulta();
        } else if (clave == QLatin1String("C")) {
            if (TienePermiso(QStringLiteral("PO5"), gIdUsuario, false, QString()))
                CerrarOrden();
        } else if (clave == QLatin1String("MP")) {
            close();
        }
    });
}

// A granted PO8 is what blocks: the message is shown and true returned, and a refused check lets
// the change go ahead. Callers test this before the edit and return dialogs and before adding or
// deleting a container.
bool frmMov_OrdenesCierre::sinPermisoCambios()
{
    if (!TienePermiso(QStringLiteral("PO8"), gIdUsuario, true, QString()))
        return false;
    MensajeError(QStringLiteral("Su usuario no puede modificar cierres"));
    return true;
}

// Option 27 validates the order. A non-empty Error cell stops the lookup with the order box still
// enabled, so the number can be corrected.
void frmMov_OrdenesCierre::BuscaOrden()
{
    if (!LeerNumeroCaja(IdOrdenProduccion->text(), QString::fromUtf8("Orden de Producción #")))
        return;
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("27")).integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(IdOrdenProduccion->text())));
    const db::Answer r = Ejecutar(c);
    // Both columns are read before anything changes, so an answer without them leaves the window as it was.
    const QString error = r.value(0, QStringLiteral("Error")).toText();
    const QString formula = r.value(0, QStringLiteral("Formula")).toText();
    Formula->setText(formula);
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    // From here on the disabled box marks the order as loaded: CerrarOrden goes ahead, and the
    // loaders keep reading this number.
    IdOrdenProduccion->setEnabled(false);
    GetOrdenDet();
    for (int t : {1, 2, 3})
        SSTab1->setTabEnabled(t, true);
    // The disabled box hands the focus to the products, so Enter opens the highlighted one.
    vsDetalle->setFocus();
}

// Loads the order's products (option 02 of the closing procedure); Cantidad through
// KilosProducidos are formatted with kDos.
void frmMov_OrdenesCierre::GetOrdenDet()
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("02")).integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(IdOrdenProduccion->text())));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas.append({r.value(i, QStringLiteral("IdTabla")).toText(), r.value(i, QStringLiteral("Factor")).toText(),
                            r.value(i, QStringLiteral("Descripcion")).toText(), dos(r, i, "Cantidad"), dos(r, i, "Kilos"),
                            dos(r, i, "CantidadProducida"), dos(r, i, "KilosProducidos"),
                            r.value(i, QStringLiteral("IdBodega")).toText(), r.value(i, QStringLiteral("Bodega")).toText()});
    llenar(vsDetalle, filas);
    // The produced quantities are entered line by line from the top: a load (and the reload after a
    // save) starts on the first presentation, ready for Enter.
    if (vsDetalle->Rows() > 1) {
        vsDetalle->setRow(1);
        vsDetalle->setCol(1);
    }
}

void frmMov_OrdenesCierre::GetMaterial(FlexGrid* g, FlexGrid* detalle, const char* opcion)
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QString::fromLatin1(opcion))
        .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(IdOrdenProduccion->text())));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    QVector<bool> verdes;
    for (int i = 0; i < r.rowCount(); ++i) {
        filas.append({r.value(i, QStringLiteral("IdTabla")).toText(), r.value(i, QStringLiteral("IdArticulo")).toText(),
                                     r.value(i, QStringLiteral("Articulo")).toText(), r.value(i, QStringLiteral("Proveedor")).toText(),
                                     dos(r, i, "CantidadReq"), dos(r, i, "CantidadDes"), dos(r, i, "CantidadProd"),
                                     dos(r, i, "CantidadDev"), dos(r, i, "Merma")});
        verdes.append(r.value(i, QStringLiteral("CantidadDev")).toDouble() > 0);
    }
    llenar(g, filas);
    // A line with returns is written in green.
    for (int i = 0; i < verdes.size(); ++i)
        if (verdes[i])
            g->setRowForeColor(i + 1, ColorBgr(0x008000));
    detalle->setRows(1);
    detalle->AutoSize(1);
    // The focus moves only while this window is enabled, so a reload while it is disabled, as
    // during the container picker, leaves the focus where it is.
    if (isEnabled())
        g->setFocus();
    // Showing a material tab starts on its first line with that line's lots; the return dialogs put
    // back the line they came from themselves.
    if (g->Rows() > 1)
        seleccionarFila(g, 1);
}

// Rows outside 1 to Rows() - 1, the header included, are ignored. Any grid other than vsMP gets
// its lots in vsMEDetalle.
void frmMov_OrdenesCierre::seleccionarFila(FlexGrid* g, int fila)
{
    if (fila < 1 || fila >= g->Rows())
        return;
    g->setRow(fila);
    g->setCol(1);
    // Selecting a material row loads its delivered lots (a row made current by the program raises no
    // change of the current cell).
    GetDetalle(g, g == vsMP ? vsMPDetalle : vsMEDetalle);
}

void frmMov_OrdenesCierre::GetOrdenMP() { GetMaterial(vsMP, vsMPDetalle, "17"); }
void frmMov_OrdenesCierre::GetOrdenME() { GetMaterial(vsME, vsMEDetalle, "18"); }

// Column 1 (IdTabla) of the current material row is the key sent with option 03. The delivered
// lots fill the lots grid, with column 7 left empty.
void frmMov_OrdenesCierre::GetDetalle(FlexGrid* g, FlexGrid* detalle)
{
    const QString linea = g->TextMatrix(g->Row(), 1);
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("03")).add(QStringLiteral("IdTabla"), ordenes::desnudo(linea));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas.append({r.value(i, QStringLiteral("IdTabla")).toText(), r.value(i, QStringLiteral("IdArticulo")).toText(),
                          r.value(i, QStringLiteral("Articulo")).toText(), r.value(i, QStringLiteral("Presentacion")).toText(),
                          r.value(i, QStringLiteral("Lote")).toText(), dos(r, i, "Cantidad"), QString(),
                          r.value(i, QStringLiteral("IdBodega")).toText(), r.value(i, QStringLiteral("Bodega")).toText(),
                          r.value(i, QStringLiteral("Factor")).toText()});
    llenar(detalle, filas);
}

void frmMov_OrdenesCierre::GetDetalleMP() { GetDetalle(vsMP, vsMPDetalle); }
void frmMov_OrdenesCierre::GetDetalleME() { GetDetalle(vsME, vsMEDetalle); }

// Loads the order's empty containers (option 08) into the seven columns of vsEV, with Cantidad
// formatted by kDos.
void frmMov_OrdenesCierre::GetOrdenEV()
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("08")).integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(IdOrdenProduccion->text())));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas.append({r.value(i, QStringLiteral("IdTabla")).toText(), r.value(i, QStringLiteral("IdArticulo")).toText(),
                       r.value(i, QStringLiteral("Descripcion")).toText(), r.value(i, QStringLiteral("Presentacion")).toText(),
                       r.value(i, QStringLiteral("Numero_Lote")).toText(), dos(r, i, "Cantidad"),
                       r.value(i, QStringLiteral("Bodega")).toText()});
    llenar(vsEV, filas);
}

// Only tabs 1 to 3 have a loader here; tab 0 is filled when the order is found.
void frmMov_OrdenesCierre::alCambiarTab(int indice)
{
    if (indice == 1)
        GetOrdenMP();
    else if (indice == 2)
        GetOrdenME();
    else if (indice == 3)
        GetOrdenEV();
}

// Returns true for each key it consumes, and the target widget decides what a key means. Enter in
// the order box looks the order up; other keys there pass through.
bool frmMov_OrdenesCierre::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const int k = e->key();
    if (destino == IdOrdenProduccion) {
        if (esEnter(e)) {
            accion([this] { BuscaOrden(); });
            return true;
        }
        return false;
    }
    // Function keys choose tabs only while the tab widget or its strip is the target: F5, F6, F7
    // and F9 give tabs 0 to 3. A key for a disabled tab is still consumed and does nothing.
    if (destino == SSTab1 || destino == SSTab1->tabBar()) {
        const int tab = k == Qt::Key_F5 ? 0 : k == Qt::Key_F6 ? 1 : k == Qt::Key_F7 ? 2 : k == Qt::Key_F9 ? 3 : -1;
        if (tab < 0)
            return false;
        if (SSTab1->isTabEnabled(tab))
            accion([&] { seleccionarTab(tab); });
        return true;
    }
    // Enter on the products grid opens the produced-quantity dialog, as a double click does.
    if (destino == vsDetalle && esEnter(e)) {
        accion([this] { EditaProducido(); });
        return true;
    }
    // Both material tabs use the same keys, and tipo tells the dialogs which tab is meant. F8
    // lists returns from either grid. Enter on the material grid moves into its lots at row 1 and
    // is consumed even when there are none. Enter on a lot opens the return dialog once
    // sinPermisoCambios allows it. Escape goes back up to the material grid.
    for (auto [g, d, tipo] : {std::tuple{vsMP, vsMPDetalle, "E1MP"}, std::tuple{vsME, vsMEDetalle, "E1ME"}}) {
        const QString t = QString::fromLatin1(tipo);
        if (destino == g) {
            if (k == Qt::Key_F8) {
                accion([&] { VerDevoluciones(t); });
                return true;
            }
            if (esEnter(e)) {
                if (d->Rows() > 1) {
                    d->setFocus();
                    d->setRow(1);
                    d->setCol(1);
                }
                return true;
            }
        } else if (destino == d) {
            if (k == Qt::Key_F8) {
                accion([&] { VerDevoluciones(t); });
                return true;
            }
            if (esEnter(e)) {
                accion([&] {
                    if (!sinPermisoCambios())
                        DevolverMaterial(t);
                });
                return true;
            }
            if (k == Qt::Key_Escape) {
                g->setFocus();
                return true;
            }
        }
    }
    // Insert and Delete add and remove empty containers only on vsEV.
    if (destino == vsEV) {
        if (k == Qt::Key_Insert) {
            accion([this] { AdicionarEnvase(); });
            return true;
        }
        if (k == Qt::Key_Delete) {
            accion([this] { EliminarEnvase(); });
            return true;
        }
    }
    return false;
}

// Fills the produced-quantity dialog from the current product row. The shown fields get columns 3
// to 7, with amounts reformatted by kDos. The hidden Factor goes to CantidadAP's tag, the line id
// to the dialog's tag, and the store id and name to prefijarBodega.
void frmMov_OrdenesCierre::EditaProducido()
{
    if (sinPermisoCambios() || !hayFila(vsDetalle))
        return;
    const int f = vsDetalle->Row();
    auto* d = Formulario<frmMov_OrdenesCierre01>();
    d->Formula->setText(Formula->text());
    d->Presentacion->setText(vsDetalle->TextMatrix(f, 3));
    d->CantidadAP->setText(Format(ValorNumerico(vsDetalle->TextMatrix(f, 4)), kDos));
    d->KilosAP->setText(Format(ValorNumerico(vsDetalle->TextMatrix(f, 5)), kDos));
    d->CantidadP->setText(Format(ValorNumerico(vsDetalle->TextMatrix(f, 6)), kDos));
    d->KilosP->setText(Format(ValorNumerico(vsDetalle->TextMatrix(f, 7)), kDos));
    setTag(d->CantidadAP, vsDetalle->TextMatrix(f, 2));
    setTag(d, vsDetalle->TextMatrix(f, 1));
    d->prefijarBodega(vsDetalle->TextMatrix(f, 8), vsDetalle->TextMatrix(f, 9));
    mostrarHijo(d, this);
}

// Any tipo other than E1MP reads the packing lots. The dialog gets the current lot's fields, tipo
// in its tag, and the delivered quantity in kilos: 25 delivered with factor 0.5 shows 12.5 in the
// kCuatro format.
void frmMov_OrdenesCierre::DevolverMaterial(const QString& tipo)
{
    FlexGrid* g = tipo == QLatin1String("E1MP") ? vsMPDetalle : vsMEDetalle;
    if (!hayFila(g))
        return;
    const int f = g->Row();
    const double factor = ValorNumerico(g->TextMatrix(f, 10));
    // Up to 15 significant digits with no fixed decimals, so 0.5 stays 0.5; this same text goes to
    // KilosDev's tag and to the Factor field.
    const QString factorTexto = QString::number(factor, 'g', 15);
    auto* d = Formulario<frmMov_OrdenesCierre02>();
    setTag(d->Codigo, g->TextMatrix(f, 1));
    d->Codigo->setText(g->TextMatrix(f, 2));
    d->Articulo->setText(g->TextMatrix(f, 3));
    d->Presentacion->setText(g->TextMatrix(f, 4));
    d->Lote->setText(g->TextMatrix(f, 5));
    // The store is shown as id and name joined by a dash, both taken from hidden columns 8 and 9.
    d->Bodega->setText(g->TextMatrix(f, 8) + QLatin1Char('-') + g->TextMatrix(f, 9));
    d->CantidadD->setText(g->TextMatrix(f, 6));
    d->KilosD->setText(Format(ValorNumerico(g->TextMatrix(f, 6)) * factor, kCuatro));
    setTag(d->KilosDev, factorTexto);
    d->Factor->setText(factorTexto);
    setTag(d, tipo);
    mostrarHijo(d, this);
    // The user types the quantity first.
    d->CantidadDev->setFocus();
}

// Runs only once an order is loaded, which the disabled order box marks; the closing dialog gets
// the order number in its tag.
void frmMov_OrdenesCierre::CerrarOrden()
{
    if (IdOrdenProduccion->isEnabled())
        return;
    auto* d = Formulario<frmMov_OrdenesCierre04>();
    setTag(d, IdOrdenProduccion->text());
    mostrarHijo(d, this);
}

// The returns list gets tipo in its grid's tag and the order number in its own tag.
void frmMov_OrdenesCierre::VerDevoluciones(const QString& tipo)
{
    auto* d = Formulario<frmMov_OrdenesCierre03>();
    setTag(d->vsData, tipo);
    setTag(d, IdOrdenProduccion->text());
    mostrarHijo(d, this);
}

void frmMov_OrdenesCierre::AdicionarEnvase()
{
    if (sinPermisoCambios())
        return;
    // The picker re-enables this window itself, unless it hands its choice to the return dialog.
    auto* p = Formulario<frmMov_OrdenesCierreEV>();
    // This window stays disabled while the picker, shown with mostrar rather than as a child, is
    // up.
    setEnabled(false);
    mostrar(p);
    p->Consulta->setFocus();
}

// Deletes the current empty container by its line id (option 07 of the setter). The grid reloads
// only when SinError accepts the answer, so a failed delete leaves the list as it was.
void frmMov_OrdenesCierre::EliminarEnvase()
{
    if (sinPermisoCambios() || !hayFila(vsEV))
        return;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("07")).add(QStringLiteral("IdTabla"), ordenes::desnudo(vsEV->TextMatrix(vsEV->Row(), 1)));
    if (!SinError(Ejecutar(c)))
        return;
    GetOrdenEV();
}
