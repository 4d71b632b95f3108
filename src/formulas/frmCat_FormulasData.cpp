/*
 * Holds the formula editor for the formula whose id is its tag. Each activation rereads the
 * header, and the version list is filled once per Load. Picking a version copies its id into
 * vsComponentes' tag and reloads the version's state, components with their totals, and
 * presentations with margin and standard cost. Clicking a presentation loads its packaging costs.
 * Toolbar keys go through pulsar, and every key but Salir needs a version. Most child dialogs
 * disable the editor while open. A validated version, or any version at a branch site, locks the
 * component buttons. Margin and standard cost edits are saved as soon as a cell is left.
 */
#include "formulas/frmCat_FormulasData.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasComponente.h"
#include "formulas/frmCat_FormulasCos.h"
#include "formulas/frmCat_FormulasEmpNew.h"
#include "formulas/frmCat_FormulasPO.h"
#include "formulas/frmCat_FormulasPreCon.h"
#include "formulas/frmCat_FormulasVer.h"
#include "formulas/frmCat_FormulasIng.h"
#include "formulas/frmCat_FormulasNew.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include "platform/Xlsx.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "platform/core/Colores.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/frmMenu.h"
#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Four-decimal format, used for percentages, optimal costs and the standard cost.
const QString kCuatro = QStringLiteral("##,##0.0000");
const QString kDos = QStringLiteral("##,##0.00");

// Sets the Window colour and turns on auto-fill, which a plain QWidget needs to paint it.
void fondo(QWidget* w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorBgr(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Reads the current row's component again: one another user removed meanwhile is refused (thrown, shown
// once by the action guard) before anything is asked or opened, and the editor stays as it was.
void exigirComponente(const FlexGrid* g)
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // The id is taken from the current row's hidden ColId; callers check filaDeDatos first, so the
    // row is a data row.
    c.opcion(QStringLiteral("04")).add(QStringLiteral("IdTabla"),
                                       formulas::numeroDe(g->TextMatrix(g->Row(), frmCat_FormulasData::ColId)));
    if (Ejecutar(c).isEmpty())
        throw db::DbError(frmCat_FormulasIng::componenteEliminado());
}

void colorTexto(QLabel* l, quint32 bgr)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ColorBgr(bgr));
    l->setPalette(p);
}

// A read-only value label: minimum width 120, with its text colour set through colorTexto.
QLabel* valor(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setMinimumWidth(120);
    colorTexto(l, 0xFF0000);
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, const char* texto, const char* ayuda)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    if (ayuda)
        b->setToolTip(QString::fromUtf8(ayuda));
    return b;
}

// Makes a grid with one column per title plus the fixed column 0, and titles placed from column 1.
// Column 1 is hidden, which suits the component grid's id; the presentation grid shows it again
// because its SKU sits there.
FlexGrid* rejilla(QWidget* padre, const char* nombre, std::initializer_list<const char*> titulos)
{
    auto* g = new FlexGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setCols(int(titulos.size()) + 1);
    g->setFixedCols(1);
    g->setRows(1);
    g->setColWidth(0, 105);
    int c = 1;
    for (const char* t : titulos)
        g->setTextMatrix(0, c++, QString::fromUtf8(t));
    g->setColHidden(1, true);
    g->setSeleccionPorFila(true);
    return g;
}

// A large bold, right-aligned label for the totals under the component grid.
QLabel* total(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    QFont f = l->font();
    f.setPointSizeF(14);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(150);
    return l;
}

} // namespace

frmCat_FormulasData::frmCat_FormulasData()
{
    setObjectName(QStringLiteral("frmCat_FormulasData"));
    setWindowTitle(QStringLiteral("Formulas"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Toolbar1 = new Toolbar(this,
                           {{"K1", "Costos Produccion", "Se alimenta el Costo de Produccion", QStyle::SP_FileDialogInfoView},
                            {"K2", "Proceso", "Proceso de Produccion y/o Envasado", QStyle::SP_FileDialogListView},
                            {"K3", "Generales", "Datos generales de la version seleccionada",
                             QStyle::SP_FileDialogDetailedView},
                            {"V", "Validar", "Valida la formula y bloquea su modificación.", QStyle::SP_DialogApplyButton},
                            {"A", "Activar", "Activa la formula para su uso.", QStyle::SP_MediaPlay},
                            {"D", "Desactivar", "Desactiva la Formula para su uso.", QStyle::SP_MediaStop},
                            {"I", "Imprimir", "", QStyle::SP_FileIcon},
                            {"K4", "Salir", "Regresar al Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { accion([&] { pulsar(clave); }); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->boton(QStringLiteral("I"))->setToolTip(QString());

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Tab 0 "Informacion"
    auto* tab0 = new QWidget;
    fondo(tab0, 0xC0FFC0);
    TipoFormula = valor(tab0, "TipoFormula");
    Articulo = valor(tab0, "Articulo");
    Clasificacion = valor(tab0, "Clasificacion");
    Usuario = valor(tab0, "Usuario");
    Fecha = valor(tab0, "Fecha");
    Estado = valor(tab0, "Estado");
    IdVersion = new IdCombo(tab0);
    IdVersion->setObjectName(QStringLiteral("IdVersion"));
    IdVersion->setMinimumWidth(300);
    cVersionAdd = boton(tab0, "cVersionAdd", "+", "Agregar una nueva version");
    cVersionAdd->setFixedWidth(40);
    Validada = valor(tab0, "Validada");
    IdUsuarioValida = valor(tab0, "IdUsuarioValida");
    FechaValida = valor(tab0, "FechaValida");
    EstadoVer = valor(tab0, "EstadoVer");
    IdUsuarioEstado = valor(tab0, "IdUsuarioEstado");
    FechaEstado = valor(tab0, "FechaEstado");
    auto* g0 = new QGridLayout(tab0);
    // Puts a caption at column col and its widget at col + 1. Rows 7 and 8 use col 0, 2 and 4 to
    // hold three pairs side by side.
    const auto fila = [&](int f, const char* titulo, QWidget* w, int col = 0) {
        g0->addWidget(new QLabel(QString::fromUtf8(titulo), tab0), f, col);
        g0->addWidget(w, f, col + 1);
    };
    fila(0, "Tipo Formula:", TipoFormula);
    fila(1, "Articulo:", Articulo);
    fila(2, "Clase:  ", Clasificacion);
    fila(3, "Usuario:", Usuario);
    fila(4, "Fecha:", Fecha);
    fila(5, "Estado:", Estado);
    auto* versiones = new QHBoxLayout;
    versiones->addWidget(IdVersion);
    versiones->addWidget(cVersionAdd);
    versiones->addStretch();
    g0->addWidget(new QLabel(QStringLiteral("Version:"), tab0), 6, 0);
    // The version combo and its "+" button span columns 1 to 5 of row 6.
    g0->addLayout(versiones, 6, 1, 1, 5);
    fila(7, "Validada:", Validada);
    fila(7, "Usuario:", IdUsuarioValida, 2);
    fila(7, "Fecha:", FechaValida, 4);
    fila(8, "Estado:", EstadoVer);
    fila(8, "Usuario:", IdUsuarioEstado, 2);
    fila(8, "Fecha:", FechaEstado, 4);
    g0->setRowStretch(9, 1);
    // The stretch row 9 and stretch column 5 keep the fields packed at the top left.
    g0->setColumnStretch(5, 1);

    // Tab 1 "Componentes"
    auto* tab1 = new QWidget;
    fondo(tab1, 0xFFC0C0);
    auto* aviso = new QLabel(QStringLiteral(">> Todos los costos y precios estan en moneda local sin impuesto de venta. <<"), tab1);
    // Ten titles give 11 columns; the id in column 1 is hidden by rejilla.
    vsComponentes = rejilla(tab1, "vsComponentes",
                            {"ID", "Literal", "Codigo", "Articulo", "Tipo", "Proveedor", "%", "Costo Maximo",
                             "Presentacion Optima", "Costo Optimo"});
    vsComponentes->setColsClave({ColId});
    vsComponentes->setColAlignment(ColPorcentaje, Qt::AlignRight | Qt::AlignVCenter);
    vsComponentes->setColAlignment(ColCosto, Qt::AlignRight | Qt::AlignVCenter);
    vsComponentes->setMinimumSize(860, 260);
    auto* nota = new QLabel(
        QStringLiteral("Para modificar Presentacion optima, seleccionar componente y presionar F2, para Eliminarla presionar F3"),
        tab1);
    colorTexto(nota, 0x0000FF);
    cComponenteNew = boton(tab1, "cComponenteNew", "+", "Agregar Componente");
    cEliminarCom = boton(tab1, "cEliminarCom", "-", "Eliminar Componente");
    cImpCom = boton(tab1, "cImpCom", "Importar", "Importa componentes de otra versión");
    btExportar = boton(tab1, "btExportar", "Exportar", "Exportar a Excel");
    PP = total(tab1, "PP");
    VL = total(tab1, "VL");
    CostoOptimo = total(tab1, "CostoOptimo");
    colorTexto(CostoOptimo, 0x0000FF);
    auto* botones1 = new QHBoxLayout;
    for (QPushButton* b : {cComponenteNew, cEliminarCom, cImpCom, btExportar})
        botones1->addWidget(b);
    botones1->addStretch();
    botones1->addWidget(PP);
    botones1->addWidget(new QLabel(QStringLiteral("Costo Máximo:"), tab1));
    botones1->addWidget(VL);
    auto* rojo = new QLabel(QStringLiteral("Costo Optimo:"), tab1);
    colorTexto(rojo, 0x0000FF);
    botones1->addWidget(rojo);
    botones1->addWidget(CostoOptimo);
    auto* v1 = new QVBoxLayout(tab1);
    v1->addWidget(aviso);
    v1->addWidget(vsComponentes, 1);
    v1->addWidget(nota);
    v1->addLayout(botones1);

    // Tab 2 "Empaque"
    auto* tab2 = new QWidget;
    fondo(tab2, 0xC0E0FF);
    vsPresentaciones = rejilla(tab2, "vsPresentaciones",
                               {"SKU", "Descripcion", "Proveedor", "Costo MP", "Costo EPQ", "Costo MO", "Costo Total",
                                "Margen (%)", "Precio Venta", "Costo P. Std."});
    // Undoes rejilla's hiding of column 1, since here it holds the visible SKU.
    vsPresentaciones->setColHidden(1, false);
    vsPresentaciones->setColsClave({PreSku});
    // Only the margin and the standard cost are typed in, as decimals.
    for (int c : {int(PreMargen), int(PreCostoStd)}) {
        vsPresentaciones->setColEditable(c, true);
        vsPresentaciones->setColFiltro(c, Filtro::Decimal);
    }
    // Single-cell selection, so one margin or cost cell can be edited instead of a whole row being
    // picked.
    vsPresentaciones->setSeleccionPorFila(false);
    vsPresentaciones->setAntesDeEditar([this](int f, int c) { return antesDeEditarPresentacion(f, c); });
    cPreMas = boton(tab2, "cPreMas", "+", nullptr);
    cPreMenos = boton(tab2, "cPreMenos", "-", nullptr);
    lvEmpaque = new ListView(tab2);
    lvEmpaque->setObjectName(QStringLiteral("lvEmpaque"));
    // The first column holds the packaging line's IdTabla, which QuitarEmpaque reads back from the
    // selected item.
    for (const char* t : {"IdTabla", "IdPresentacion", "Descripcion", "Proveedor", "Cantidad", "Costo U", "Total"})
        lvEmpaque->agregarColumna(QString::fromLatin1(t));
    cEmpMas = boton(tab2, "cEmpMas", "+", nullptr);
    cEmpMenos = boton(tab2, "cEmpMenos", "-", nullptr);
    auto* g2 = new QGridLayout(tab2);
    g2->addWidget(new QLabel(QStringLiteral("Presentaciones"), tab2), 0, 0);
    g2->addWidget(vsPresentaciones, 1, 0);
    auto* bp = new QVBoxLayout;
    bp->addWidget(cPreMas);
    bp->addWidget(cPreMenos);
    bp->addStretch();
    g2->addLayout(bp, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("Empaque y otros Costos por Presentación"), tab2), 2, 0);
    g2->addWidget(lvEmpaque, 3, 0);
    auto* be = new QVBoxLayout;
    be->addWidget(cEmpMas);
    be->addWidget(cEmpMenos);
    be->addStretch();
    g2->addLayout(be, 3, 1);

    SSTab1->addTab(tab0, QStringLiteral("Informacion"));
    SSTab1->addTab(tab1, QStringLiteral("Componentes"));
    SSTab1->addTab(tab2, QStringLiteral("Empaque"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(SSTab1, 1);

    // Every pick loads the version, the one already chosen too, so a stale grid is read again.
    conectar(IdVersion, &IdCombo::eleccion, this, [this] { CambioVersion(); });
    // Switching tabs goes through CambioTab, which sends the user back to Informacion while no
    // version is chosen.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { accion([this, i] { CambioTab(i); }); });
    conectar(cVersionAdd, &QPushButton::clicked, this, [this] { AgregarVersion(); });
    conectar(cComponenteNew, &QPushButton::clicked, this, [this] { AgregarComponente(); });
    conectar(cEliminarCom, &QPushButton::clicked, this, [this] { EliminarComponente(); });
    conectar(vsComponentes, &FlexGrid::dobleClic, this, [this] { EditarComponente(); });
    conectar(cImpCom, &QPushButton::clicked, this, [this] { ImportarComponentes(); });
    conectar(btExportar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(vsPresentaciones, &FlexGrid::despuesDeEditar, this,
            [this](int f, int c) { accion([this, f, c] { despuesDeEditarPresentacion(f, c); }); });
    connect(vsPresentaciones, &QAbstractItemView::clicked, this, [this] {
        // A click loads the packaging list only when the grid has data rows.
        if (vsPresentaciones->Rows() > 1)
            accion([this] { GetEmpaques(); });
    });
    conectar(cPreMas, &QPushButton::clicked, this, [this] { AgregarPresentacion(); });
    conectar(cPreMenos, &QPushButton::clicked, this, [this] { QuitarPresentacion(); });
    conectar(cEmpMas, &QPushButton::clicked, this, [this] { AgregarEmpaque(); });
    conectar(cEmpMenos, &QPushButton::clicked, this, [this] { QuitarEmpaque(); });

    // The window is at least 900 by 560 and cannot be resized after that.
    setFixedSize(sizeHint().expandedTo(QSize(900, 560)));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasData::Load()
{
    // A branch site may look at formulas and edit what the central site left open to it, but not add
    // versions, components or presentations.
    if (formulas::esSucursal())
        for (QPushButton* b : {cVersionAdd, cComponenteNew, cEliminarCom, cPreMas, cPreMenos, cImpCom})
            b->setEnabled(false);
    // The version state labels are cleared so a previous formula's state does not show before a
    // version is picked.
    for (QLabel* l : {Validada, IdUsuarioValida, FechaValida, EstadoVer, IdUsuarioEstado, FechaEstado})
        l->clear();
    vsPresentaciones->setRows(1);
    // Makes the next Activate fill the version list once.
    primeraActivacion_ = true;
    SSTab1->setCurrentIndex(TabInformacion);
    PP->setText(QStringLiteral("0.0000 %"));
    VL->setText(QStringLiteral("0.00"));
    CostoOptimo->setText(QStringLiteral("0.00"));
}

void frmCat_FormulasData::Activate()
{
    // The header is reread on every activation, for example when returning from the header dialog.
    GetEncabezado();
    if (primeraActivacion_) {
        // The version list is filled only on the first activation after Load, so coming back from
        // a child dialog keeps the chosen version.
        GetFormulasVer();
        primeraActivacion_ = false;
    }
}

void frmCat_FormulasData::Unload(bool&)
{
    // The search and the component dialog add to this editor's version: they close with it, a dialog first
    // (it gives the search back), so no pick is left to target a version no window shows.
    if (Forms::existe<frmCat_FormulasIng>())
        Formulario<frmCat_FormulasIng>()->close();
    if (Forms::existe<frmCat_FormulasComponente>())
        Formulario<frmCat_FormulasComponente>()->close();
}

void frmCat_FormulasData::GetEncabezado()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("B")).add(QStringLiteral("IDFORMULA"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    TipoFormula->setText(r.value(0, QStringLiteral("TIPO")).str());
    // The type id is kept in the label's tag; GetPresentaciones and the standard-cost save send it
    // as TipoFormula.
    setTag(TipoFormula, r.value(0, QStringLiteral("TipoFormula")).str());
    Articulo->setText(r.value(0, QStringLiteral("ARTICULO")).str());
    Clasificacion->setText(r.value(0, QStringLiteral("CLASIFICACION")).str());
    Usuario->setText(r.value(0, QStringLiteral("IDUSUARIO")).str());
    const db::Value fecha = r.value(0, QStringLiteral("FECHA"));
    // Only a DateTime value is formatted; any other value is shown as its text.
    Fecha->setText(fecha.kind() == db::Kind::DateTime ? Format(fecha.toDateTime(), QStringLiteral("dd-MMM-yyyy"))
                                                      : fecha.str());
    // Only "A" shows Activa; any other value, empty included, shows Inactiva.
    Estado->setText(r.value(0, QStringLiteral("ESTADO")).str() == QLatin1String("A") ? QStringLiteral("Activa")
                                                                                      : QStringLiteral("Inactiva"));
}

void frmCat_FormulasData::GetFormulasVer()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("E")).add(QStringLiteral("IDFORMULA"), formulas::numeroDe(tag(this)));
    // The combo shows DESCRIPCION and holds IDTABLA as each entry's id.
    LlenarCombo(IdVersion, QStringLiteral("DESCRIPCION"), QStringLiteral("IDTABLA"), c);
}

// An empty or zero tag on the combo counts as no version.
bool frmCat_FormulasData::hayVersion() const { return ValorNumerico(tag(IdVersion)) != 0; }

bool frmCat_FormulasData::exigirVersion() const
{
    if (hayVersion())
        return true;
    MensajeError(QStringLiteral("Debe seleccionar primero una Version"));
    return false;
}

bool frmCat_FormulasData::filaDeDatos() const
{
    return vsComponentes->Rows() > 1 && vsComponentes->Row() >= 1 && vsComponentes->Row() < vsComponentes->Rows();
}

void frmCat_FormulasData::CambioVersion()
{
    // An emptied combo reports index -1 and nothing is loaded.
    if (IdVersion->currentIndex() < 0)
        return;
    // Must come before the loads: GetComponentes and GetPresentaciones send vsComponentes' tag as
    // IDTABLA.
    setTag(vsComponentes, tag(IdVersion));
    GetEstadoVersion();
    GetComponentes();
    GetPresentaciones();
}

void frmCat_FormulasData::CambioTab(int indice)
{
    if (indice != TabInformacion && !hayVersion()) {
        MensajeError(QStringLiteral("Debe seleccionar primero una Version"));
        // Setting the tab back fires currentChanged again, with TabInformacion this time, which
        // passes the check.
        SSTab1->setCurrentIndex(TabInformacion);
    }
}

void frmCat_FormulasData::GetComponentes()
{
    // The totals are reset before the query, so they never show another version's sums.
    PP->setText(QStringLiteral("0.0000 %"));
    VL->setText(QStringLiteral("0.00"));
    CostoOptimo->setText(QStringLiteral("0.00"));
    double porcentaje = 0, costo = 0, optimo = 0;
    vsComponentes->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("11"))
        .add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(vsComponentes)));
    const db::Answer r = Ejecutar(c);
    // With two components at 60.5 and 39.5, PP reads "100.0000 %". VL is the sum of Costo with two
    // decimals, and CostoOptimo the sum of the optimal costs with four.
    for (int i = 0; i < r.rowCount(); ++i) {
        const double p = r.value(i, QStringLiteral("Porcentaje")).toDouble();
        const double k = r.value(i, QStringLiteral("Costo")).toDouble();
        const double o = r.value(i, QStringLiteral("CostoOptimo")).toDouble();
        porcentaje += p;
        costo += k;
        optimo += o;
        // Values follow the grid's column order from ColId on; the sums use the unrounded answer
        // values, not the formatted cells.
        vsComponentes->AddItem({r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("Literal")).str(),
                                r.value(i, QStringLiteral("IdArticulo")).str(),
                                r.value(i, QStringLiteral("Descripcion")).str(), r.value(i, QStringLiteral("Tipo")).str(),
                                r.value(i, QStringLiteral("Proveedor")).str(), Format(p, kCuatro), Format(k, kDos),
                                r.value(i, QStringLiteral("PresentacionOptima")).str(), Format(o, kCuatro)},
                               ColId);
    }
    PP->setText(Format(porcentaje, kCuatro) + QStringLiteral(" %"));
    VL->setText(Format(costo, kDos));
    // A version without components keeps the opening "0.00".
    if (r.rowCount() > 0)
        CostoOptimo->setText(Format(optimo, kCuatro));
    vsComponentes->AutoSize(ColId);
}

void frmCat_FormulasData::GetPresentaciones()
{
    // Without a version there is no query, and the grid rows are left as they are.
    if (!hayVersion()) {
        vsPresentaciones->AutoSize(PreSku);
        return;
    }
    vsPresentaciones->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Both IDVERSIONFORMULA and IDTABLA carry the version id: one from the combo's tag, the other
    // from the copy CambioVersion put in vsComponentes' tag.
    c.add(QStringLiteral("OPCION"), QStringLiteral("I"))
        .add(QStringLiteral("IDFORMULA"), formulas::numeroDe(tag(this)))
        .add(QStringLiteral("IDVERSIONFORMULA"), formulas::numero(ValorNumerico(tag(IdVersion))))
        .add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(vsComponentes)))
        .add(QStringLiteral("TipoFormula"), formulas::numeroDe(tag(TipoFormula)));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto v = [&](const char* col) { return r.value(i, QString::fromLatin1(col)); };
        const double total = v("COSTOTOTAL").toDouble();
        const double margen = v("MARGEN").toDouble();
        vsPresentaciones->AddItem(
            {v("IDPRESENTACION").str(), v("DESCRIPCION").str(), v("PROVEEDOR").str(), Format(v("COSTOMP").toDouble(), kDos),
             Format(v("COSTOEPQ").toDouble(), kDos), Format(v("COSTOMO").toDouble(), kDos), Format(total, kDos),
             Format(margen, kDos), Format(total * (margen / 100.0 + 1.0), kDos), Format(v("CCosto").toDouble(), kCuatro)},
            PreSku);
    }
    vsPresentaciones->AutoSize(PreSku);
}

bool frmCat_FormulasData::filaPresentacion() const
{
    return vsPresentaciones->Rows() > 1 && vsPresentaciones->Row() >= 1 &&
           vsPresentaciones->Row() < vsPresentaciones->Rows();
}

void frmCat_FormulasData::GetEmpaques()
{
    // Without a current presentation row the packaging list is neither queried nor cleared.
    if (!filaPresentacion())
        return;
    lvEmpaque->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("K"))
        .add(QStringLiteral("IDTABLA"), formulas::numeroDe(vsPresentaciones->TextMatrix(vsPresentaciones->Row(), PreSku)));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto v = [&](const char* col) { return r.value(i, QString::fromLatin1(col)); };
        lvEmpaque->agregar(QStringList{v("IDTABLA").str(), v("IdPresentacion").str(), v("DESCRIPCION").str(),
                                       v("PROVEEDOR").str(), Format(v("CANTIDAD").toDouble(), kDos),
                                       Format(v("COSTO").toDouble(), kDos), Format(v("TOTAL").toDouble(), kDos)});
    }
    AjustarColumnas(lvEmpaque);
}

bool frmCat_FormulasData::antesDeEditarPresentacion(int fila, int col)
{
    // The old values are kept for restoring. For cost, the number is kept; for margin, the number
    // and the price text next to it.
    if (col == PreCostoStd)
        costoGuardado_ = ValorNumerico(vsPresentaciones->TextMatrix(fila, col));
    else if (col == PreMargen) {
        margenGuardado_ = ValorNumerico(vsPresentaciones->TextMatrix(fila, col));
        precioGuardado_ = vsPresentaciones->TextMatrix(fila, PrePrecio);
    } else
        return false;
    return true;
}

void frmCat_FormulasData::despuesDeEditarPresentacion(int fila, int col)
{
    FlexGrid* g = vsPresentaciones;
    const QString id = g->TextMatrix(fila, PreSku);
    if (col == PreMargen) {
        const auto l = LeerCifraCaja(g->TextMatrix(fila, col), g->TextMatrix(0, col), kDos);
        // An unreadable entry leaves l empty, and margin becomes 0 only so the check below can
        // reject it.
        const double margen = l ? *l : 0;
        if (!l || margen == 0) {
            // A margin of 0 is not stored, so the stored one and its price stay on screen.
            g->setTextMatrix(fila, col, Format(margenGuardado_, kDos));
            g->setTextMatrix(fila, PrePrecio, precioGuardado_);
            // An unreadable entry restores silently; a readable 0 also shows the message.
            if (l)
                MensajeError(QStringLiteral("El margen debe ser mayor que 0"));
            return;
        }
        g->setTextMatrix(fila, col, Format(margen, kDos));
        const double total = ValorNumerico(g->TextMatrix(fila, PreCostoTotal));
        // The price is recomputed on screen from the shown total before the save; a margin of 25
        // over a total of 80 gives 100.00.
        g->setTextMatrix(fila, PrePrecio, Format((margen / 100.0 + 1.0) * total, kDos));
        db::ServerCall c(QStringLiteral("zubSetFormulas"));
        c.add(QStringLiteral("OPCION"), QStringLiteral("M"))
            .add(QStringLiteral("IDPRESENTACION"), formulas::numeroDe(id))
            .add(QStringLiteral("MARGEN"), formulas::numero(margen))
            .text(QStringLiteral("IDUSUARIO"), gIdUsuario);
        if (!SinError(Ejecutar(c)))
            GetPresentaciones();
        return;
    }
    if (col != PreCostoStd)
        return;
    const auto l = LeerCifraTecleada(g->TextMatrix(fila, col), g->TextMatrix(0, col));
    if (!l || l->vacio || !l->completo) {
        // Restored with four decimals from the number saved before the edit.
        g->setTextMatrix(fila, col, Format(costoGuardado_, kCuatro));
        return;
    }
    // The typed cost is sent; the column's four decimals are only how it is shown.
    const double costo = l->valor;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // Sent with option 11 together with the formula type, the user and the presentation's SKU.
    c.opcion(QStringLiteral("11"))
        .add(QStringLiteral("TipoFormula"), formulas::numeroDe(tag(TipoFormula)))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .add(QStringLiteral("IdPresentacion"), formulas::numeroDe(id))
        .add(QStringLiteral("CostoS"), formulas::numero(costo));
    if (!SinError(Ejecutar(c))) {
        GetPresentaciones();
        return;
    }
    // Redrawn with four decimals only after a successful save.
    g->setTextMatrix(fila, col, Format(costo, kCuatro));
}

void frmCat_FormulasData::AgregarPresentacion()
{
    // The editor is disabled before the presentation search is shown.
    setEnabled(false);
    mostrar(Formulario<frmCat_FormulasPreCon>());
}

void frmCat_FormulasData::QuitarPresentacion()
{
    if (!filaPresentacion())
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("Q")).add(QStringLiteral("IdPresentacion"),
                                      formulas::numeroDe(vsPresentaciones->TextMatrix(vsPresentaciones->Row(), PreSku)));
    // On failure the grid is left as it was; on success it is reread.
    if (!SinError(Ejecutar(c)))
        return;
    GetPresentaciones();
}

QString frmCat_FormulasData::presentacionActual() const
{
    // Does not check the row; its callers check filaPresentacion first.
    return vsPresentaciones->TextMatrix(vsPresentaciones->Row(), PreSku);
}

bool frmCat_FormulasData::empaqueModificable()
{
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("12")).add(QStringLiteral("IdPresentacion"), formulas::numeroDe(presentacionActual()));
    // Option 12 asks the server whether the current presentation's packaging may change; an error
    // answer means no.
    return SinError(Ejecutar(c));
}

void frmCat_FormulasData::AgregarEmpaque()
{
    // Adding packaging needs a current presentation and the server's approval.
    if (!filaPresentacion()) {
        MensajeError(QStringLiteral("Debe seleccionar una presentacion"));
        return;
    }
    if (!empaqueModificable())
        return;
    setEnabled(false);
    frmCat_FormulasEmpNew* d = Formulario<frmCat_FormulasEmpNew>();
    // The packaging dialog receives the presentation's SKU as its tag.
    setTag(d, presentacionActual());
    mostrar(d);
}

void frmCat_FormulasData::QuitarEmpaque()
{
    if (!filaPresentacion() || !empaqueModificable())
        return;
    QTreeWidgetItem* it = lvEmpaque->SelectedItem();
    // Needs packaging lines and a selected one.
    if (lvEmpaque->count() == 0 || !it)
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("L")).add(QStringLiteral("IDTABLA"), formulas::numeroDe(ListView::texto(it)));
    SinError(Ejecutar(c));
    // Both lists are reread whether or not the delete succeeded: presentations first, since their
    // COSTOEPQ column includes packaging, then the packaging lines.
    GetPresentaciones();
    GetEmpaques();
}

void frmCat_FormulasData::GetEstadoVersion()
{
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Option 06 reads the state of the version chosen in the combo.
    c.opcion(QStringLiteral("06")).add(QStringLiteral("IdTabla"), formulas::numero(ValorNumerico(tag(IdVersion))));
    const db::Answer r = Ejecutar(c);
    const auto texto = [&](const char* col) {
        const db::Value v = r.value(0, QString::fromLatin1(col));
        // DateTime values are shown as dd-MMM-yyyy, and anything else as its text.
        return v.kind() == db::Kind::DateTime ? Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy")) : v.str();
    };
    Validada->setText(texto("Validada"));
    IdUsuarioValida->setText(texto("IdUsuarioValida"));
    FechaValida->setText(texto("FechaValida"));
    EstadoVer->setText(texto("Estado"));
    IdUsuarioEstado->setText(texto("IdUsuarioEstado"));
    FechaEstado->setText(texto("FechaEstado"));   // Null reads as ""
    // Component buttons work only while the version is not validated and the site is central; this
    // runs after every version pick or state change.
    const bool abierta = Validada->text() != QLatin1String("SI") && !formulas::esSucursal();
    for (QPushButton* b : {cComponenteNew, cEliminarCom, cImpCom})
        b->setEnabled(abierta);
}

void frmCat_FormulasData::ValidarVersion()
{
    // Stops here when TienePermiso refuses the current user.
    if (!TienePermiso(QStringLiteral("PO0"), gIdUsuario))
        return;
    // An already validated version is refused before any question is asked.
    if (Validada->text() == QLatin1String("SI")) {
        MensajeError(QStringLiteral("No se puede validar una formula ya validada."));
        return;
    }
    if (prompts().mensaje(QStringLiteral("Luego de Validada la formula, esta no podra sufrir ningun cambio en sus componentes."),
                          QStringLiteral("Desea Validar?"), Icono::Ninguno, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("06"))
        .add(QStringLiteral("IdTabla"), formulas::numero(ValorNumerico(tag(IdVersion))))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    // The answer's Error column is shown as information whatever it holds, and the state is then
    // reread, so Validada and the component buttons follow the server.
    prompts().mensaje(r.value(0, QStringLiteral("Error")).str(), QStringLiteral("Validacion"), Icono::Informacion);
    GetEstadoVersion();
}

void frmCat_FormulasData::CambiarEstadoVersion(const QString& estado)
{
    // Only "A" is treated as activating; any other letter, such as "D" from the toolbar, goes
    // straight to the save with no check or question.
    const bool activar = estado == QLatin1String("A");
    if (activar) {
        if (Validada->text() != QLatin1String("SI")) {
            MensajeError(QStringLiteral("Solo se pueden Activar formulas Validadadas"));
            return;
        }
        if (prompts().mensaje(QStringLiteral("Solo puede haber una version activa, desea activar la version actual?"),
                              QStringLiteral("Activar actual y desactivar las otras?"), Icono::Pregunta,
                              Botones::SiNo) != Respuesta::Si) {
            // On a No nothing is sent; the state is reread so the labels match the server.
            GetEstadoVersion();
            return;
        }
    }
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("07"))
        .add(QStringLiteral("IdTabla"), formulas::numero(ValorNumerico(tag(IdVersion))))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("Estado"), estado);
    SinError(Ejecutar(c));
    // The state is reread whether or not the save succeeded.
    GetEstadoVersion();
}

void frmCat_FormulasData::AbrirCostosProduccion()
{
    setEnabled(false);
    frmCat_FormulasCos* d = Formulario<frmCat_FormulasCos>();
    // The version id is passed as an integer string: a tag of 12 or 12.0 becomes "12", which the
    // cost window reads back with numeroDe.
    setTag(d, QString::number(qint64(ValorNumerico(tag(IdVersion)))));
    mostrar(d);
}

void frmCat_FormulasData::ImportarComponentes()
{
    // After a refill of the version list none is chosen: nothing to import into.
    if (!exigirVersion())
        return;
    setEnabled(false);
    frmCat_FormulasVer* d = Formulario<frmCat_FormulasVer>();
    // The import dialog receives the target version's id as its tag.
    setTag(d, tag(IdVersion));
    mostrar(d);
}

void frmCat_FormulasData::Exportar()
{
    // From the heading row and the first shown column, so the hidden id stays out.
    xlsx::ExportarGrid(vsComponentes, 0, ColLiteral);
}

void frmCat_FormulasData::AbrirPresentacionOptima()
{
    if (!filaDeDatos())
        return;
    // Throws if the component is gone; that happens before the tag is set or the editor disabled,
    // so the editor stays usable.
    exigirComponente(vsComponentes);
    frmCat_FormulasPO* d = Formulario<frmCat_FormulasPO>();
    setTag(d, vsComponentes->TextMatrix(vsComponentes->Row(), ColId));
    setEnabled(false);
    mostrar(d);
}

void frmCat_FormulasData::EliminarPresentacionOptima()
{
    if (!filaDeDatos())
        return;
    // Checked again before the question, so a removed component is refused without asking.
    exigirComponente(vsComponentes);
    if (prompts().mensaje(QStringLiteral("Desea eliminar la presentacion optima para la linea seleccionada?"),
                          QStringLiteral("Eliminar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    // The delete is sent to zubGetFormulasPO with option 03 and the row's id.
    db::ServerCall c(QStringLiteral("zubGetFormulasPO"));
    c.opcion(QStringLiteral("03"))
        .add(QStringLiteral("IdTabla"), formulas::numeroDe(vsComponentes->TextMatrix(vsComponentes->Row(), ColId)));
    SinError(Ejecutar(c));
    // The components are reread whatever the result, so Presentacion Optima and Costo Optimo match
    // the server.
    GetComponentes();
}

bool frmCat_FormulasData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // F2 and F3 are handled whether the key arrives at the grid or at its viewport, and consumed;
    // other keys go to Form::KeyPreview.
    if ((destino == vsComponentes || destino == vsComponentes->viewport()) &&
        (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F3)) {
        if (e->key() == Qt::Key_F2)
            accion([this] { AbrirPresentacionOptima(); });
        else
            accion([this] { EliminarPresentacionOptima(); });
        return true;
    }
    return Form::KeyPreview(destino, e);
}

void frmCat_FormulasData::pulsar(const QString& clave)
{
    // Salir closes without needing a version.
    if (clave == QLatin1String("K4")) {
        close();
        return;
    }
    // Every other key, including K2 and I, shows the version message when none is chosen.
    if (!exigirVersion())
        return;
    if (clave == QLatin1String("K1"))
        AbrirCostosProduccion();
    else if (clave == QLatin1String("K3"))
        AbrirDatosVersion();
    else if (clave == QLatin1String("V"))
        ValidarVersion();
    else if (clave == QLatin1String("A") || clave == QLatin1String("D"))
        CambiarEstadoVersion(clave);
    // K2 and I have no action.
}

void frmCat_FormulasData::AgregarVersion()
{
    gBandera = true;
    setEnabled(false);
    gFormOrigenFormula = this;
    frmCat_FormulasNew* d = Formulario<frmCat_FormulasNew>();
    // Only the version tab is left, and it is made current, so the dialog takes a new version of
    // this formula.
    d->SSTab1->setTabVisible(frmCat_FormulasNew::TabFormula, false);
    d->SSTab1->setCurrentIndex(frmCat_FormulasNew::TabVersion);
    mostrar(d);
    // Focus moves to Descripcion after mostrar, once the dialog is shown.
    d->Descripcion->setFocus();
}

void frmCat_FormulasData::AbrirDatosVersion()
{
    // Unlike AgregarVersion, gBandera is false and the dialog gets the chosen version's id as its
    // tag, with all its tabs left visible.
    gBandera = false;
    setEnabled(false);
    gFormOrigenFormula = this;
    frmCat_FormulasNew* d = Formulario<frmCat_FormulasNew>();
    setTag(d, QString::number(qint64(ValorNumerico(tag(IdVersion)))));
    mostrar(d);
}

void frmCat_FormulasData::AgregarComponente()
{
    if (!hayVersion()) {
        // Here the version check uses a message box with the application title instead of
        // exigirVersion's MensajeError.
        prompts().mensaje(QStringLiteral("DEBE SELECCIONAR PRIMERO UNA VERSION"), tituloAplicacion(), Icono::Ninguno,
                          Botones::Ok);
        return;
    }
    // The search stays beside the editor, which remains usable.
    mostrar(Formulario<frmCat_FormulasComponente>(), this);
}

void frmCat_FormulasData::EditarComponente()
{
    if (!filaDeDatos() || !exigirVersion())
        return;
    if (Forms::existe<frmCat_FormulasIng>()) {
        // A component is being added from the search: that one first.
        mostrar(Formulario<frmCat_FormulasIng>());
        return;
    }
    // Origin window, gBandera false and the component id in the tag tell frmCat_FormulasIng which
    // component to load.
    gFormOrigen = this;
    gBandera = false;
    frmCat_FormulasIng* d = Formulario<frmCat_FormulasIng>();
    setTag(d, vsComponentes->TextMatrix(vsComponentes->Row(), ColId));
    // Read before anything changes: a component removed meanwhile is refused once and the editor stays as
    // it was, instead of a half-filled dialog over a disabled editor.
    if (!d->CargarComponente()) {
        d->close();
        return;
    }
    setEnabled(false);
    // A pick in the open search would otherwise land in the component being edited.
    if (Forms::existe<frmCat_FormulasComponente>())
        Formulario<frmCat_FormulasComponente>()->setEnabled(false);
    mostrar(d);
}

void frmCat_FormulasData::EliminarComponente()
{
    if (!filaDeDatos() || !exigirVersion())
        return;
    // The component is checked again on the server before the question, so a removed one is
    // refused without asking.
    exigirComponente(vsComponentes);
    if (prompts().mensaje(QStringLiteral("Desea eliminar el componente de la formula"), QStringLiteral("Eliminar?"),
                          Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // Option F deletes the component by its hidden id.
    c.add(QStringLiteral("OPCION"), QStringLiteral("F"))
        .add(QStringLiteral("IDTABLA"), formulas::numeroDe(vsComponentes->TextMatrix(vsComponentes->Row(), ColId)));
    if (!SinError(Ejecutar(c)))
        return;
    // The components are reread only after a successful delete; on failure the grid stays as it
    // was.
    GetComponentes();
}
