/*
 * Picker for a new box-opening line. Enter in the article field searches with zubGetArticulos.
 * Enter on the article list then loads that article's box presentations, lots and unit
 * presentations. After that, Enter moves the focus through those three lists, and Enter on the
 * last one opens the box-count window with this one disabled. Esc steps back a list, and in the
 * article field closes the window. Choosing another article empties the three dependent lists.
 * gBandera is cleared on Load and set by the count window after a save, and it tells Unload
 * whether the order window still has to be given back.
 */
#include "delivery/frmMov_AperturasArtCon.h"
#include "delivery/Aperturas.h"
#include "delivery/frmMov_AperturasArtData.h"
#include "delivery/frmMov_AperturasData.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Section title: a boxed, bold label on the same 0xC0FFFF background as the other windows' panels.
QLabel* encabezado(QWidget* padre, const char* texto)
{
    QLabel* l = aperturas::etiqueta(padre, QString::fromLatin1(texto), 0xC0FFFF);
    l->setFrameShape(QFrame::Box);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString fechaLote(const db::Value& v)
{
    // A lot without a date shows N/A, because toDateTime on a Null throws DbError.
    return v.isNull() ? QStringLiteral("N/A") : Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy"));
}

} // namespace

frmMov_AperturasArtCon::frmMov_AperturasArtCon()
{
    setObjectName(QStringLiteral("frmMov_AperturasArtCon"));
    setWindowTitle(QStringLiteral("Agregar Articulos"));
    ordenes::fondo(this, 0xC0FFC0);

    Articulo = new QLineEdit(this);
    Articulo->setObjectName(QStringLiteral("Articulo"));
    Articulo->setMaxLength(100);
    SeleccionarAlEntrar(Articulo);
    // The filter passes the release of the Down key to eventFilter, which moves the focus to the
    // article list.
    Articulo->installEventFilter(this);

    const auto lista = [this](const char* nombre) {
        auto* l = new ListView(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFixedSize(FlexGrid::twipsAPixeles(7800), FlexGrid::twipsAPixeles(1500));
        return l;
    };
    lvArticulos = lista("lvArticulos");
    lvArticulos->agregarColumna(QStringLiteral("Codigo"), 1200);
    lvArticulos->agregarColumna(QStringLiteral("Descripcion"), 6000);
    lvPresentaciones = lista("lvPresentaciones");
    lvPresentaciones2 = lista("lvPresentaciones2");
    for (ListView* l : {lvPresentaciones, lvPresentaciones2}) {
        // Column 0 holds the presentation id that the count window reads through ListView::texto.
        // It has width 0 and is hidden, so only the description shows.
        l->agregarColumna(QStringLiteral("IdPresentacion"), 0);
        l->setColOculta(0, true);
        l->agregarColumna(QStringLiteral("Descripcion"), 7000);
    }
    lvLotes = lista("lvLotes");
    lvLotes->agregarColumna(QStringLiteral("IdLote"), 0);
    lvLotes->setColOculta(0, true);
    lvLotes->agregarColumna(QStringLiteral("Numero"), 3500);
    lvLotes->agregarColumna(QStringLiteral("F. Produccion"), 1500);
    lvLotes->agregarColumna(QStringLiteral("F. Vencimiento"), 1500);

    auto* v = new QVBoxLayout(this);
    v->addWidget(encabezado(this, "INGRESE ARTICULO QUE DESEA ATOMIZAR"));
    v->addWidget(Articulo);
    v->addWidget(lvArticulos);
    v->addWidget(encabezado(this, "SELECCIONE PRESENTACOIN DE CAJA"));
    v->addWidget(lvPresentaciones);
    v->addWidget(encabezado(this, "SELECCIONE EL LOTE"));
    v->addWidget(lvLotes);
    v->addWidget(encabezado(this, "SELECCIONE PRESENTACOIN DE UNIDAD"));
    v->addWidget(lvPresentaciones2);
    ordenes::ventanaFija(this, true);

    // Another article empties the lists taken from the previous one.
    connect(lvArticulos, &QTreeWidget::itemClicked, this, [this] { limpiarListas(); });
    // The first current item (no previous one) does not clear the lists; a real move, by keys or
    // click, does.
    connect(lvArticulos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem* anterior) {
        if (actual && anterior && actual != anterior)
            limpiarListas();
    });
}

void frmMov_AperturasArtCon::Load()
{
    // Cleared on each load, so a save from an earlier opening cannot stop Unload from giving the
    // order window back.
    gBandera = false;
}

// Closing without a saved line (Esc or closing the window) re-enables and focuses the order window
// that AgregarLinea disabled, if it still exists.
void frmMov_AperturasArtCon::Unload(bool&)
{
    // After a saved line the box count gives the order window back itself.
    if (!gBandera && Forms::existe<frmMov_AperturasData>())
        habilitarYEnfocar(Formulario<frmMov_AperturasData>());
}

void frmMov_AperturasArtCon::limpiarListas()
{
    lvPresentaciones->limpiar();
    lvPresentaciones2->limpiar();
    lvLotes->limpiar();
}

void frmMov_AperturasArtCon::BuscarArticulosApertura()
{
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    // Option B searches with the typed text sent as CONSULTA.
    c.add(QStringLiteral("OPCION"), QStringLiteral("B")).text(QStringLiteral("CONSULTA"), Articulo->text());
    db::Answer r = Ejecutar(c);
    lvArticulos->limpiar();
    for (; !r.eof(); r.moveNext())
        lvArticulos->agregar({r[QStringLiteral("IDARTICULO")].str(), r[QStringLiteral("DESCRIPCION")].str()});
    // The lists read "the selected item" whenever they hold any: each keeps one.
    lvArticulos->elegirPrimeroSiNinguno();
    // The selected article may now differ, so the dependent lists are emptied; they refill only on
    // Enter in the article list.
    limpiarListas();
}

void frmMov_AperturasArtCon::llenarPresentaciones(ListView* lista, const QString& opcion, const QString& mensaje)
{
    // With no article listed, no call is made; the list stays empty and the message below shows.
    if (lvArticulos->count() > 0) {
        db::ServerCall c(QStringLiteral("zubGetProdAbrirCajas"));
        // The article's code from the first column is sent as text, not checked as a number.
        c.add(QStringLiteral("OPCION"), opcion).text(QStringLiteral("IDARTICULO"), ListView::texto(lvArticulos->SelectedItem()));
        db::Answer r = Ejecutar(c);
        lista->limpiar();
        for (; !r.eof(); r.moveNext())
            lista->agregar({r[QStringLiteral("IDPRESENTACION")].str(), r[QStringLiteral("DESCRIPCION")].str()});
        lista->elegirPrimeroSiNinguno();
    }
    // The message shows both when the server returned no rows and when there was no article to ask
    // about.
    if (lista->count() == 0)
        prompts().mensaje(mensaje, QStringLiteral("ERROR"), Icono::Informacion);
}

void frmMov_AperturasArtCon::GetPresentacionesCaja()
{
    llenarPresentaciones(lvPresentaciones, QStringLiteral("D"), QStringLiteral("NO HAY PRESENTACION DE CAJA PARA ESTE ARTICULO"));
}

void frmMov_AperturasArtCon::GetPresentacionesUnidad()
{
    llenarPresentaciones(lvPresentaciones2, QStringLiteral("E"),
                         QStringLiteral("NO HAY PRESENTACION DE UNA UNIDAD PARA ESTE ARTICULO"));
}

void frmMov_AperturasArtCon::GetLotesArticulo()
{
    if (lvArticulos->count() > 0) {
        db::ServerCall c(QStringLiteral("zubGetLotes"));
        // Option E of zubGetLotes lists the lots of the selected article.
        c.add(QStringLiteral("OPCION"), QStringLiteral("E"))
            .text(QStringLiteral("IDARTICULO"), ListView::texto(lvArticulos->SelectedItem()));
        db::Answer r = Ejecutar(c);
        lvLotes->limpiar();
        for (; !r.eof(); r.moveNext())
            lvLotes->agregar({r[QStringLiteral("IDLOTE")].str(), r[QStringLiteral("NUMERO_LOTE")].str(),
                              fechaLote(r[QStringLiteral("FECHA_PRODUCCION")]), fechaLote(r[QStringLiteral("FECHA_VENCIMIENTO")])});
        lvLotes->elegirPrimeroSiNinguno();
    }
    if (lvLotes->count() == 0)
        prompts().mensaje(QStringLiteral("NO HAY LOTES DEFINIDOS PARA ESTE ARTICULO"), QStringLiteral("ERROR"), Icono::Informacion);
}

bool frmMov_AperturasArtCon::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Only Enter (either key) and Esc are handled; for any other key this returns false.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (!enter && !esc)
        return false;
    // A key counts as being in a widget when it is aimed at that widget or at any of its children,
    // such as a list's viewport.
    const auto en = [destino](QWidget* w) { return destino == w || w->isAncestorOf(destino); };
    if (en(Articulo)) {
        if (enter)
            accion([this] { BuscarArticulosApertura(); });
        else
            close();
    } else if (en(lvArticulos)) {
        if (enter)
            accion([this] {
                // All three lists are refilled, and each can show its own "none" message. The
                // focus moves on only when a box presentation exists.
                GetPresentacionesCaja();
                GetPresentacionesUnidad();
                GetLotesArticulo();
                if (lvPresentaciones->count() > 0)
                    lvPresentaciones->setFocus();
            });
        else
            Articulo->setFocus();
    } else if (en(lvPresentaciones)) {
        // Esc goes back one list; Enter moves on only when the list it checks has rows.
        if (!enter)
            lvArticulos->setFocus();
        else if (lvLotes->count() > 0)
            lvLotes->setFocus();
    } else if (en(lvLotes)) {
        if (!enter)
            lvPresentaciones->setFocus();
        else if (lvPresentaciones->count() > 0)
            lvPresentaciones2->setFocus();
    } else if (en(lvPresentaciones2)) {
        if (!enter)
            lvLotes->setFocus();
        else if (lvPresentaciones->count() > 0 && lvLotes->count() > 0 && lvPresentaciones2->count() > 0) {
            auto* cantidad = Formulario<frmMov_AperturasArtData>();
            // Esc in the box count gives the focus back to this list.
            setFocusProxy(lvPresentaciones2);
            // Stays disabled until the count window's Unload enables it again, or until a save
            // closes it.
            setEnabled(false);
            mostrar(cantidad);
        }
    } else {
        // Keys aimed at any other widget are left unhandled.
        return false;
    }
    return true;
}

bool frmMov_AperturasArtCon::eventFilter(QObject* o, QEvent* e)
{
    // Down moves the focus on its release; auto-repeat is ignored, so holding the key moves only
    // once. The event still goes on to Form::eventFilter.
    if (o == Articulo && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down && !k->isAutoRepeat())
            lvArticulos->setFocus();
    }
    return Form::eventFilter(o, e);
}
