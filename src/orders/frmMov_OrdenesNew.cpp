/*
 * Creates a production order or edits an existing one; gBandera set on Load means a new order.
 * Load prepares the combos and, for a new order, resets the grids and loads default costs and all
 * operators. Activate then loads an existing order once through CargarOrden. In the presentations
 * grid, units times the hidden factor give each row's total, and SumarKilos adds the totals into
 * the suggested quantity. Grid edits are checked after the fact, and a refused figure gets back
 * the text saved in anterior_ when the edit began. Grabar validates, then sends the header, the
 * presentation, cost and operator lines and a closing step through one ordenes::Transaccion,
 * confirming only after every step has passed.
 */
#include "orders/frmMov_OrdenesNew.h"
#include "orders/Comun.h"
#include "orders/Transaccion.h"
#include "orders/frmMov_FormulasCon.h"
#include "orders/frmMov_OrdenesCon.h"
#include "orders/frmMov_OrdenesVerifica.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "platform/TeclaEscribe.h"
#include "platform/CajaFecha.h"
#include "platform/NumeroCaja.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/KeyFilters.h"
#include <cmath>
#include <string>
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Format of the quantity boxes and of the presentations' total column; kCelda below is the looser
// format of the units cell.
const QString kCantidad = QStringLiteral("##,##0.00");

// Units of a presentation: digits and one point, as the quantity boxes take them.
class DelegadoDecimal : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a QLineEdit editor gets the digits-and-point key filter; any other editor the base
    // delegate makes is returned unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (qobject_cast<QLineEdit*>(w))
            InstalarFiltro(w, Filtro::Decimal | Filtro::Punto);
        return w;
    }

protected:
    // Right-aligns the drawn value too, not only the editor, so the units column lines up with the
    // numeric totals beside it.
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const override
    {
        QStyledItemDelegate::initStyleOption(opt, idx);
        opt->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Drops leading and trailing spaces and every thousands comma before parsing, so "1,250.50" counts
// as a number while an empty or lettered cell does not.
bool esNumero(const QString& t)
{
    bool ok = false;
    QString s = t.trimmed();
    s.remove(QLatin1Char(','));
    s.toDouble(&ok);
    return ok;
}

const QString kCelda = QStringLiteral("#,###.##");

// The lot dates of a loaded order may hold anything: what is not a date reads as none.
QDateTime comoFecha(const db::Value& v)
{
    // A null field gives an invalid QDateTime. CargarOrden then shows today for production and
    // today plus 365 days for expiry instead.
    if (v.isNull())
        return {};
    try {
        return v.toDateTime();
    } catch (const std::exception&) {
        return {};
    }
}

QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    return l;
}

} // namespace

frmMov_OrdenesNew::frmMov_OrdenesNew()
{
    setObjectName(QStringLiteral("frmMov_OrdenesNew"));
    setWindowTitle(QStringLiteral("Orden de Produccion"));
    ordenes::fondo(this, 0xFFC0C0);
    setFont(ordenes::letra("Arial Narrow", 11.25));

    IdFormula = caja(this, "IdFormula");
    IdFormula->setReadOnly(true);
    IdFormula->setStyleSheet(QStringLiteral("background-color: #FFE0C0;"));
    IdFormula->setMinimumWidth(330);
    // The event filter swallows typing into the formula box; the formula is chosen only through
    // the picker that alPedirConsulta opens.
    IdFormula->installEventFilter(this);
    alPedirConsulta(IdFormula, [this] { ConsultaFormula(); });
    IdVersionFormula = caja(this, "IdVersionFormula");
    IdVersionFormula->setReadOnly(true);
    Cantidad = caja(this, "Cantidad");
    Cantidad->setReadOnly(true);
    // Both quantities are formatted by the window: their 20 characters bind the user's typing only.
    LimitarLongitud(Cantidad, 20);
    Cantidad->setAlignment(Qt::AlignRight);
    CantidadPro = caja(this, "CantidadPro");
    LimitarLongitud(CantidadPro, 20);
    CantidadPro->setAlignment(Qt::AlignRight);
    CantidadPro->setToolTip(QStringLiteral("Doble click para cargar el valor sugerido"));
    // Typing in the quantity to produce is limited to digits and a point; the event filter also
    // formats it on focus out and fills it on double click.
    InstalarFiltro(CantidadPro, Filtro::Decimal | Filtro::Punto);
    CantidadPro->installEventFilter(this);
    chkIgnoraTipo = new QCheckBox(this);
    chkIgnoraTipo->setObjectName(QStringLiteral("chkIgnoraTipo"));
    chkIgnoraTipo->setToolTip(QStringLiteral("Ignora tipo de producto, Solo Fraccionado"));
    chkIgnoraTipo->hide();
    // Kept as loaded and sent back; never shown, so nobody changes it here.
    auto* lIgnoraTipo = new QLabel(QStringLiteral("Ignorar TIPO:"), this);
    lIgnoraTipo->setObjectName(QStringLiteral("lIgnoraTipo"));
    lIgnoraTipo->hide();
    TipoOrden = new IdCombo(this);
    TipoOrden->setObjectName(QStringLiteral("TipoOrden"));

    auto* encabezado = new QFormLayout;
    encabezado->setLabelAlignment(Qt::AlignRight);
    encabezado->addRow(QString::fromUtf8("Fórmula:"), IdFormula);
    encabezado->addRow(QString::fromUtf8("Versión:"), IdVersionFormula);
    // Pairs a quantity box with its unit label on one row of the form.
    auto unidades = [this](QLineEdit* e) {
        auto* h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(new QLabel(QStringLiteral("Kgs / Unidades"), this));
        return h;
    };
    encabezado->addRow(QStringLiteral("Cantidad Sugerida:"), unidades(Cantidad));
    encabezado->addRow(QStringLiteral("Cantidad a Producir:"), unidades(CantidadPro));
    encabezado->addRow(QStringLiteral("Tipo de Orden:"), TipoOrden);

    // CargarOrden, LoteAutomatico and Grabar read the order number from this label's text;
    // "Automatico" is not numeric, so a new order has no number yet.
    Numero = ordenes::etiquetaConBorde(this, QStringLiteral("Numero"), QStringLiteral("Automatico"));
    Fecha = ordenes::etiquetaConBorde(this, QStringLiteral("Fecha"), QStringLiteral("xx/xx/xxxx"));
    cVerificar = new QPushButton(QStringLiteral("Verificar"), this);
    cVerificar->setObjectName(QStringLiteral("cVerificar"));
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(ordenes::etiquetaConBorde(this, QStringLiteral("lNumero"), QStringLiteral("Numero:")));
    derecha->addWidget(Numero);
    derecha->addWidget(ordenes::etiquetaConBorde(this, QStringLiteral("lFecha"), QStringLiteral("de Fecha:")));
    derecha->addWidget(Fecha);
    derecha->addWidget(cVerificar);
    derecha->addStretch();

    TabOrden = new QTabWidget(this);
    TabOrden->setObjectName(QStringLiteral("TabOrden"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"IdPresentacion", "Factor", "Presentacion", "Proveedor", "Cantidad", "Total K/U"});
    // Column 2 holds the factor. It is hidden but still read by EditadoPresentacion to compute
    // each row's total in column 6.
    vsData->setColHidden(2, true);
    vsData->setColsClave({1});
    vsData->setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColNumeric(5, true);
    vsData->setColFormat(5, QStringLiteral("#,###.##"));
    // Only the units column is editable. Its numeric flag and format govern what the grid draws.
    vsData->setColEditable(5, true);
    vsData->setItemDelegateForColumn(5, new DelegadoDecimal(vsData));
    vsGastos = new FlexGrid(this);
    vsGastos->setObjectName(QStringLiteral("vsGastos"));
    ordenes::encabezados(vsGastos, {"IdGasto", "Descripcion", "Mediciion", "Cantidad"});
    // The cost id in column 1 stays hidden; Grabar sends it as IdCostoProduccion, and column 4 is
    // the only editable one.
    vsGastos->setColHidden(1, true);
    vsGastos->setColsClave({1});
    vsGastos->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    vsGastos->setColNumeric(4, true);
    vsGastos->setColFormat(4, QStringLiteral("#,###.##"));
    vsGastos->setColEditable(4, true);
    vsOperarios = new FlexGrid(this);
    vsOperarios->setObjectName(QStringLiteral("vsOperarios"));
    ordenes::encabezados(vsOperarios, {"IdOperario", "Operario", QString::fromUtf8("Participación")});
    vsOperarios->setColHidden(1, true);
    vsOperarios->setColsClave({1});
    // Only the participation column is editable, and EditadoOperario reduces whatever is typed
    // there to R, M or empty.
    vsOperarios->setColEditable(3, true);
    IdAuditorCalidad = new IdCombo(this);
    IdAuditorCalidad->setObjectName(QStringLiteral("IdAuditorCalidad"));
    Lote = caja(this, "Lote");
    Lote->setMaxLength(50);
    Lote->setStyleSheet(QStringLiteral("background-color: #FFE0C0;"));
    // Through the event filter, keys that write into the lot box set its tag to 0, so the text
    // becomes a new lot rather than the one picked before.
    Lote->installEventFilter(this);
    // A lot number pasted, cut or dropped without a key is a new lot as well.
    connect(Lote, &QLineEdit::textEdited, this, [this] { setTag(Lote, QStringLiteral("0")); });
    alPedirConsulta(Lote, [this] { ConsultaLote(); });
    fProduccion = CajaFecha(this, QStringLiteral("fProduccion"));
    fVencimiento = CajaFecha(this, QStringLiteral("fVencimiento"));
    cLoteAutomatico = new QPushButton(QStringLiteral("Generar Automatico"), this);
    cLoteAutomatico->setObjectName(QStringLiteral("cLoteAutomatico"));
    Observaciones = new QPlainTextEdit(this);
    Observaciones->setObjectName(QStringLiteral("Observaciones"));
    Observaciones->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Observaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Observaciones->setLineWrapMode(QPlainTextEdit::NoWrap);
    LimitarLongitud(Observaciones, 4000); // the stored notes of an order

    TabOrden->addTab(vsData, QStringLiteral("Presentaciones"));
    TabOrden->addTab(vsGastos, QStringLiteral("Costos"));
    auto* pOperarios = new QWidget(this);
    auto* vo = new QVBoxLayout(pOperarios);
    auto* instruccion = new QLabel(QString::fromUtf8("Instrucciones: Marque la casilla \"Participación\" con una R si el "
                                                     "operario es el responsable la orden y \"M\" si solo es miembro."),
                                   pOperarios);
    instruccion->setWordWrap(true);
    vo->addWidget(instruccion);
    vo->addWidget(vsOperarios, 1);
    auto* ha = new QHBoxLayout;
    ha->addWidget(new QLabel(QStringLiteral("Auditor de Calidad:"), pOperarios));
    ha->addWidget(IdAuditorCalidad, 1);
    vo->addLayout(ha);
    TabOrden->addTab(pOperarios, QStringLiteral("Operarios"));
    auto* pLote = new QWidget(this);
    auto* fl = new QFormLayout(pLote);
    fl->setLabelAlignment(Qt::AlignRight);
    fl->addRow(QString(), cLoteAutomatico);
    fl->addRow(QString::fromUtf8("Número de Lote:"), Lote);
    fl->addRow(QString::fromUtf8("Fecha de Producción:"), fProduccion);
    fl->addRow(QStringLiteral("Fecha de Vencimiento:"), fVencimiento);
    TabOrden->addTab(pLote, QStringLiteral("Lote"));
    TabOrden->addTab(Observaciones, QStringLiteral("Observaciones"));
    TabOrden->setMinimumSize(720, 260);

    IdUsuarioCrea = etiqueta(this, QStringLiteral("IdUsuarioCrea"));
    FechaCrea = etiqueta(this, QStringLiteral("FechaCrea"));
    IdUsuarioModifica = etiqueta(this, QStringLiteral("IdUsuarioModifica"));
    FechaModifica = etiqueta(this, QStringLiteral("FechaModifica"));
    auto* auditoria = new QGridLayout;
    auto* banda = new QLabel(QStringLiteral("Informacion de Auditoria"), this);
    banda->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
    auditoria->addWidget(banda, 0, 0, 1, 3);
    auditoria->addWidget(new QLabel(QStringLiteral("Generado Por:"), this), 1, 0);
    auditoria->addWidget(IdUsuarioCrea, 1, 1);
    auditoria->addWidget(FechaCrea, 1, 2);
    auditoria->addWidget(new QLabel(QString::fromUtf8("Ultima Modificación:"), this), 2, 0);
    auditoria->addWidget(IdUsuarioModifica, 2, 1);
    auditoria->addWidget(FechaModifica, 2, 2);

    auto* Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ordenes::fondo(Picture1, 0x808080);
    btActualizar = new QPushButton(QStringLiteral("Grabar"), Picture1);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), Picture1);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    auto* hb = new QHBoxLayout(Picture1);
    hb->addWidget(btActualizar);
    hb->addWidget(btRegresar);

    auto* arriba = new QHBoxLayout;
    arriba->addLayout(encabezado, 1);
    arriba->addLayout(derecha);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(Picture1);
    abajo->addStretch();
    abajo->addLayout(auditoria);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(TabOrden, 1);
    v->addLayout(abajo);

    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    conectar(cVerificar, &QPushButton::clicked, this, [this] { Verificar(); });
    conectar(cLoteAutomatico, &QPushButton::clicked, this, [this] { LoteAutomatico(); });
    // A figure refused after its edit gets back what the cell held.
    for (FlexGrid* g : {vsData, vsGastos})
        g->setAntesDeEditar([this, g](int r, int c) {
            // Edits of read-only columns are refused before they start. Otherwise the cell's text
            // is kept so the after-edit handlers can put it back.
            if (!g->ColEditable(c))
                return false;
            anterior_ = g->TextMatrix(r, c);
            return true;
        });
    // Each grid's edit is routed to its own handler through accion, with the row and column copied
    // into the call.
    connect(vsData, &FlexGrid::despuesDeEditar, this, [this](int r, int c) { accion([=, this] { EditadoPresentacion(r, c); }); });
    connect(vsGastos, &FlexGrid::despuesDeEditar, this, [this](int r, int c) { accion([=, this] { EditadoCosto(r, c); }); });
    connect(vsOperarios, &FlexGrid::despuesDeEditar, this, [this](int r, int c) { accion([=, this] { EditadoOperario(r, c); }); });
    ordenes::ventanaFija(this, true); // order entry keeps its minimise button
    // One size for every tab: the one the tallest tab needs. A tab whose text wraps would otherwise
    // shrink the window to its own height and move the buttons.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // The fixed size is the larger of the current size and the layout's total hint, so no tab can
    // ask for more room than the window has.
    setFixedSize(size().expandedTo(layout()->totalSizeHint()));
}

void frmMov_OrdenesNew::Load()
{
    // Each item carries its text and, after the semicolon, its id; a new order starts as Envasado,
    // whose tag is 1.
    IniciarCombo(TipoOrden);
    TipoOrden->AddItem(QStringLiteral("Envasado;1"));
    TipoOrden->AddItem(QString::fromUtf8("Frabicación;2"));
    TipoOrden->AddItem(QStringLiteral("Fraccionamiento;3"));
    // For a new order the costs are asked for the formula in IdFormula's tag, which may still be
    // zero at this point. Expiry defaults to a year after today's production date.
    if (gBandera) {
        vsData->Clear();
        TabOrden->setCurrentIndex(0);
        Fecha->setText(Format(FechaServidor(), QStringLiteral("dd-MMM-yyyy")));
        GetCostos();
        GetOperarios();
        fProduccion->setDate(HoyCliente());
        fVencimiento->setDate(HoyCliente().addDays(365));
        TipoOrden->setText(QStringLiteral("Envasado"));
        setTag(TipoOrden, QStringLiteral("1"));
    }
    // Cleared so the next Activate of an existing order loads it from the server again.
    cargada_ = false;
    db::ServerCall c(QStringLiteral("zubGetProduccionAuditorC"));
    c.opcion(QStringLiteral("03"));
    // The auditor combo is filled on every Load, for new and existing orders alike.
    LlenarCombo(IdAuditorCalidad, QStringLiteral("AuditorCalidad"), QStringLiteral("IdAuditorCalidad"), c);
    TabOrden->setCurrentIndex(0);
    // The snapshot is taken after all of Load's filling, so defaults put in by Load do not count
    // as the user's changes.
    nueva_ = gBandera;
    alAbrir_ = Entradas();
}

QString frmMov_OrdenesNew::Entradas() const
{
    QStringList t;
    // Leaving the empty quantity box writes "0.00" into it: nothing entered either way.
    const QString pro = CantidadPro->text();
    // Every field that Grabar sends goes into the snapshot, including ids kept in tags, so a
    // change to text or to chosen id alike makes it differ.
    t << tag(IdFormula) << IdFormula->text() << IdVersionFormula->text()
      << (ValorNumerico(pro) == 0 && LeerNumero(pro).valido() ? QString() : pro) << TipoOrden->Text() << tag(TipoOrden)
      << IdAuditorCalidad->Text() << tag(IdAuditorCalidad) << Lote->text() << tag(Lote)
      << fProduccion->date().toString(Qt::ISODate) << fVencimiento->date().toString(Qt::ISODate)
      << Observaciones->toPlainText();
    // Row 0 is the header, and each grid cell from column 1 is included.
    for (const FlexGrid* g : {vsData, vsGastos, vsOperarios})
        for (int r = 1; r < g->Rows(); ++r)
            for (int col = 1; col < g->Cols(); ++col)
                t << g->TextMatrix(r, col);
    // Joining with the unit separator keeps neighbouring fields apart, so "ab" followed by "c"
    // never equals "a" followed by "bc".
    return t.join(QChar(0x1F));
}

bool frmMov_OrdenesNew::NuevaConCambios() const
{
    // Only a new order that was never loaded from the server and now differs from its snapshot at
    // Load counts as having unsaved entries.
    return nueva_ && !cargada_ && Entradas() != alAbrir_;
}

void frmMov_OrdenesNew::Activate()
{
    // An existing order loads once; cargada_ becomes true only at the end of CargarOrden.
    if (!cargada_ && !gBandera)
        CargarOrden();
}

void frmMov_OrdenesNew::CargarOrden()
{
    // Formula and version of an existing order are fixed; ConsultaFormula also checks this enabled
    // state before opening the picker.
    IdFormula->setEnabled(false);
    IdVersionFormula->setEnabled(false);
    const db::Value numero = ordenes::desnudo(Numero->text());
    {
        db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
        c.opcion(QStringLiteral("03")).add(QStringLiteral("IdOrdenProduccion"), numero);
        const db::Answer r = Ejecutar(c);
        // The creation date fills both the short date on the right and the audit line with its
        // time.
        const QDateTime crea = r.field(QStringLiteral("FechaCrea")).toDateTime();
        Fecha->setText(Format(crea, QStringLiteral("dd-MMM-yyyy")));
        IdFormula->setText(r.field(QStringLiteral("Formula")).toText());
        setTag(IdFormula, r.field(QStringLiteral("IdFormula")).toText());
        // The stored quantity is the one to produce; the suggested quantity is rebuilt from the
        // presentation rows below.
        CantidadPro->setText(Format(r.field(QStringLiteral("Cantidad")).toDouble(), kCantidad));
        IdVersionFormula->setText(r.field(QStringLiteral("Version")).toText());
        // The lot's tag is its id and its text the lot number; Grabar sends both back.
        setTag(Lote, r.field(QStringLiteral("IdLote")).toText());
        Lote->setText(r.field(QStringLiteral("NumeroLote")).toText());
        const db::Value prod = r.field(QStringLiteral("fProd"));
        const db::Value venc = r.field(QStringLiteral("fVenc"));
        const QDateTime dProd = comoFecha(prod);
        const QDateTime dVenc = comoFecha(venc);
        fProduccion->setDate(dProd.isValid() ? dProd.date() : HoyCliente());
        fVencimiento->setDate(dVenc.isValid() ? dVenc.date() : HoyCliente().addDays(365));
        setTag(IdAuditorCalidad, r.field(QStringLiteral("IdAuditorCalidad")).toText());
        IdAuditorCalidad->setText(r.field(QStringLiteral("AuditorCalidad")).toText());
        Observaciones->setPlainText(r.field(QStringLiteral("Observaciones")).toText());
        IdUsuarioCrea->setText(r.field(QStringLiteral("IdUsuarioCrea")).toText());
        FechaCrea->setText(Format(crea, QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM")));
        IdUsuarioModifica->setText(r.field(QStringLiteral("IdUsuarioModifica")).toText());
        FechaModifica->setText(
            Format(r.field(QStringLiteral("FechaModifica")).toDateTime(), QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM")));
        // Only "S" checks the hidden box; any other value, empty included, leaves it unchecked.
        chkIgnoraTipo->setChecked(r.field(QStringLiteral("IgnoraTipo")).toText() == QLatin1String("S"));
        TipoOrden->setText(r.field(QStringLiteral("TipoOrdenD")).toText());
        setTag(TipoOrden, r.field(QStringLiteral("TipoOrden")).toText());
    }
    {
        vsData->Clear();
        db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
        c.add(QStringLiteral("OPCION"), QStringLiteral("04")).add(QStringLiteral("IdOrdenProduccion"), numero);
        db::Answer r = Ejecutar(c);
        // The suggested quantity is the sum of the loaded Kilos. Column 6 holds the same figures,
        // so a later SumarKilos gives the same total.
        double total = 0;
        for (; !r.eof(); r.moveNext()) {
            const double kilos = r[QStringLiteral("Kilos")].toDouble();
            vsData->AddItem({r[QStringLiteral("IDPRESENTACION")].toText(), r[QStringLiteral("FACTOR")].toText(),
                             r[QStringLiteral("DESCRIPCION")].toText(), r[QStringLiteral("PROVEEDOR")].toText(),
                             Format(r[QStringLiteral("Cantidad")].toDouble(), kCantidad), Format(kilos, kCantidad)},
                            1);
            total += kilos;
        }
        Cantidad->setText(Format(total, kCantidad));
        vsData->AutoSize(1);
    }
    {
        // Cost quantities are shown as the server sends them, unformatted, and Grabar reads them
        // back that way.
        vsGastos->Clear();
        db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
        c.opcion(QStringLiteral("05")).add(QStringLiteral("IdOrdenProduccion"), numero);
        db::Answer r = Ejecutar(c);
        for (; !r.eof(); r.moveNext())
            vsGastos->AddItem({r[QStringLiteral("IdCostoProduccion")].toText(), r[QStringLiteral("CostoProduccion")].toText(),
                               r[QStringLiteral("TipoMedicion")].toText(), r[QStringLiteral("Cantidad")].toText()},
                              1);
        vsGastos->AutoSize(1);
    }
    {
        vsOperarios->Clear();
        db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
        c.opcion(QStringLiteral("06")).add(QStringLiteral("IdOrdenProduccion"), numero);
        db::Answer r = Ejecutar(c);
        // Only the operators stored with this order are listed, each with its saved participation.
        for (; !r.eof(); r.moveNext())
            vsOperarios->AddItem({r[QStringLiteral("IdOperario")].toText(), r[QStringLiteral("Operario")].toText(),
                                  r[QStringLiteral("Participacion")].toText()},
                                 1);
        vsOperarios->AutoSize(1);
    }
    cargada_ = true;
}

// Every presentation of the formula in IdFormula's tag starts with 0.00 units and 0.00 total, so
// the suggested quantity drops to zero until units are entered.
void frmMov_OrdenesNew::GetPresentaciones()
{
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("13"))
        .add(QStringLiteral("IDTABLA"), db::Value(qint64(ValorNumerico(tag(IdFormula)))));
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext())
        vsData->AddItem({r[QStringLiteral("IDPRESENTACION")].toText(), r[QStringLiteral("FACTOR")].toText(),
                         r[QStringLiteral("DESCRIPCION")].toText(), r[QStringLiteral("PROVEEDOR")].toText(),
                         QStringLiteral("0.00"), QStringLiteral("0.00")},
                        1);
    vsData->AutoSize(1);
    // The suggested quantity is the sum of the rows just loaded, not of the previous version's.
    SumarKilos();
}

// Option D gives the default costs of the formula in IdFormula's tag; loading them replaces any
// costs already in the grid.
void frmMov_OrdenesNew::GetCostos()
{
    vsGastos->Clear();
    db::ServerCall c(QStringLiteral("zubGetProduccionCostos"));
    c.opcion(QStringLiteral("D")).add(QStringLiteral("IdFormula"), db::Value(qint64(ValorNumerico(tag(IdFormula)))));
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext())
        vsGastos->AddItem({r[QStringLiteral("IdCostoProduccion")].toText(), r[QStringLiteral("CostoProduccion")].toText(),
                           r[QStringLiteral("TipoMedicion")].toText(), r[QStringLiteral("Cantidad")].toText()},
                          1);
    vsGastos->AutoSize(1);
}

// Every operator returned is listed with an empty participation; Validar refuses saving until at
// least one is marked.
void frmMov_OrdenesNew::GetOperarios()
{
    vsOperarios->Clear();
    db::ServerCall c(QStringLiteral("zubGetOperarios"));
    c.opcion(QStringLiteral("C"));
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext())
        vsOperarios->AddItem({r[QStringLiteral("IdOperario")].toText(), r[QStringLiteral("Operario")].toText(), QString()}, 1);
    vsOperarios->AutoSize(1);
}

void frmMov_OrdenesNew::SumarKilos()
{
    double total = 0;
    // Adds column 6 of every row. For example, totals of 2.5 and 10 show as 12.50.
    for (int i = 1; i < vsData->Rows(); ++i)
        total += ValorNumerico(vsData->TextMatrix(i, 6));
    Cantidad->setText(Format(total, kCantidad));
}

void frmMov_OrdenesNew::EditadoPresentacion(int row, int col)
{
    if (col != 5)
        return;
    // Reads the units as the box would, naming the column header in any refusal. A figure it
    // refuses restores the text the cell held when editing began.
    const auto l = LeerCifraCaja(vsData->TextMatrix(row, 5), vsData->TextMatrix(0, 5), kCelda);
    if (!l) {
        vsData->setTextMatrix(row, 5, anterior_);
        return;
    }
    // Total is units times the hidden factor: 4 units of factor 2.5 give 10.00. The suggested
    // quantity is then summed again.
    vsData->setTextMatrix(row, 6, Format(*l * ValorNumerico(vsData->TextMatrix(row, 2)), kCantidad));
    SumarKilos();
}

void frmMov_OrdenesNew::EditadoCosto(int row, int col)
{
    if (col != 4)
        return;
    // A figure LeerCifraTecleada refuses gets back its previous text. One it accepts that still
    // does not parse after dropping commas is stored as 0.
    if (!LeerCifraTecleada(vsGastos->TextMatrix(row, 4), vsGastos->TextMatrix(0, 4)))
        vsGastos->setTextMatrix(row, 4, anterior_);
    else if (!esNumero(vsGastos->TextMatrix(row, 4)))
        vsGastos->setTextMatrix(row, 4, QStringLiteral("0"));
}

bool frmMov_OrdenesNew::ValidaResponsable(int row) const
{
    // The edited row itself is skipped, so typing R again on the current responsible passes.
    for (int i = 1; i < vsOperarios->Rows(); ++i)
        if (i != row && vsOperarios->TextMatrix(i, 3) == QLatin1String("R"))
            return false;
    return true;
}

void frmMov_OrdenesNew::EditadoOperario(int row, int col)
{
    if (col != 3)
        return;
    // Upper-casing accepts r and m as well. Anything other than R or M clears the cell, which
    // Grabar and Validar treat as not taking part.
    const QString t = vsOperarios->TextMatrix(row, 3).toUpper();
    if (t == QLatin1String("M")) {
        vsOperarios->setTextMatrix(row, 3, t);
    } else if (t == QLatin1String("R")) {
        if (ValidaResponsable(row)) {
            vsOperarios->setTextMatrix(row, 3, t);
        } else {
            // A second responsible is demoted to member rather than left empty, and the user is
            // told why.
            vsOperarios->setTextMatrix(row, 3, QStringLiteral("M"));
            MensajeError(QStringLiteral("Solo puede haber un responsable"));
        }
    } else {
        vsOperarios->setTextMatrix(row, 3, QString());
    }
}

bool frmMov_OrdenesNew::eventFilter(QObject* o, QEvent* e)
{
    if (o == CantidadPro) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // Double click copies the suggested quantity into the quantity to produce; returning
            // true keeps the event from going further.
            CantidadPro->setText(Cantidad->text());
            return true;
        }
        // A figure past the range keeps the text as typed, for the message that refuses it on saving.
        if (e->type() == QEvent::FocusOut && QApplication::focusWidget() != btRegresar && LeerNumero(CantidadPro->text()).valido())
            CantidadPro->setText(Format(ValorNumerico(CantidadPro->text()), kCantidad));
    } else if (o == IdFormula && e->type() == QEvent::KeyPress) {
        // Nothing is typed into the formula; F1 opens the picker and Tab, Shift+Tab move the focus on.
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Returning true swallows every other key, so it never reaches the box or
        // Form::eventFilter; the three listed keys go on.
        return k != Qt::Key_F1 && k != Qt::Key_Tab && k != Qt::Key_Backtab;
    } else if (o == Lote && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Shift+Tab only leave the box: the chosen lot stays.
        if (teclaEscribe(k) || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)
            setTag(Lote, QStringLiteral("0"));
    }
    // Every event not consumed above goes on to Form's own filter.
    return Form::eventFilter(o, e);
}

void frmMov_OrdenesNew::ConsultaFormula()
{
    if (!IdFormula->isEnabled())
        return;
    mostrarHijo(Formulario<frmMov_FormulasCon>(), this);
}

void frmMov_OrdenesNew::ConsultaLote()
{
    // The lot lookup lists lots of the chosen formula, so it needs a formula id in IdFormula's
    // tag.
    if (ValorNumerico(tag(IdFormula)) == 0) {
        MensajeError(QStringLiteral("Primero debe seleccionar una formula"));
        return;
    }
    // This window is disabled and the globals tell zConsultas what to list and where the chosen
    // lot number and its two dates go.
    setEnabled(false);
    gTipoConsulta = 21;
    gModoRetorno = QStringLiteral("LOT");
    gFormOrigen = this;
    gTextoDestino = Lote;
    gFechaProduccionDestino = fProduccion;
    gFechaVencimientoDestino = fVencimiento;
    db::ServerCall c(QStringLiteral("zubGetLotes"));
    c.opcion(QStringLiteral("03")).add(QStringLiteral("IdFormula"), ordenes::desnudo(tag(IdFormula)));
    gSqlConsulta = c;
    mostrar(Formulario<zConsultas>());
}

void frmMov_OrdenesNew::LoteAutomatico()
{
    if (ValorNumerico(tag(IdFormula)) == 0) {
        MensajeError(QStringLiteral("Primero debe seleccionar una formula"));
        return;
    }
    // Outside the central agency the button does nothing and shows no message.
    if (gIdAgencia != gIdCentral)
        return;
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("14")).add(QStringLiteral("IdTabla"), ordenes::desnudo(tag(IdFormula)));
    // The expiry date is taken from the first row of the formula's option 14.
    fVencimiento->setDate(Ejecutar(c).value(0, QStringLiteral("Fecha")).toDateTime().date());
    setTag(Lote, QStringLiteral("0"));
    const QDateTime hoy = FechaServidor();
    // The lot is the server date as year, two-digit month and two-digit day, then "GT" and the
    // order number. Order 1234 gives that date followed by GT1234.
    QString lote = Format(hoy.date().year(), QStringLiteral("####")) + Format(hoy.date().month(), QStringLiteral("##00")) +
                   Format(hoy.date().day(), QStringLiteral("##00")) + QStringLiteral("GT");
    bool numerico = false;
    Numero->text().trimmed().toLongLong(&numerico);
    // A new order still shows "Automatico", so it gets six # marks, which Grabar replaces by the
    // number the order receives.
    lote += numerico ? Numero->text().trimmed() : QStringLiteral("######");
    Lote->setText(lote);
}

void frmMov_OrdenesNew::Verificar()
{
    // The verification window gets the formula name, the version and, in the version's tag, the
    // formula id, while this window is disabled.
    frmMov_OrdenesVerifica* v = Formulario<frmMov_OrdenesVerifica>();
    setEnabled(false);
    v->Formula->setText(IdFormula->text());
    v->Version->setText(IdVersionFormula->text());
    setTag(v->Version, tag(IdFormula));
    mostrarHijo(v, this);
}

bool frmMov_OrdenesNew::Validar() const
{
    // Shows the message and gives false, so each check below ends Validar at its first failure.
    auto falla = [](const char* texto) {
        MensajeError(QString::fromUtf8(texto));
        return false;
    };
    // Only a new order must have a formula; an existing one keeps the formula it was loaded with.
    if (gBandera && ValorNumerico(tag(IdFormula)) == 0)
        return falla("Debe seleccionar una formula");
    // The sum of the presentations is refused as a typed figure is, quoting the sum shown.
    if (!LeerCifraCaja(CantidadPro->text(), QStringLiteral("Cantidad a Producir")) ||
        !LeerCifraCaja(Cantidad->text(), QStringLiteral("Cantidad Sugerida")))
        return false;
    if (ValorNumerico(CantidadPro->text()) == 0)
        return falla("La cantidad a producir no puede ser CERO");
    // One row means the grid holds only its header.
    if (vsData->Rows() <= 1)
        return falla("No hay presentaciones asignadas a esta formula, no se puede producir");
    if (ValorNumerico(Cantidad->text()) == 0)
        return falla("La cantidad a producir debe ser mayor que cero");
    // A zero tag means no auditor was chosen in the combo.
    if (ValorNumerico(tag(IdAuditorCalidad)) == 0)
        return falla("Seleccione un Auditor de Calidad");
    bool operarios = false;
    // At least one operator must be marked R or M; any empty cell counts as not taking part.
    for (int i = 1; i < vsOperarios->Rows(); ++i)
        operarios = operarios || !vsOperarios->TextMatrix(i, 3).isEmpty();
    if (!operarios)
        return falla("No hay operarios seleccionados");
    if (Lote->text().trimmed().isEmpty())
        return falla("Debe indicar el numero de lote a producir");
    // Expiry must fall strictly after production; the same day is refused too.
    if (fVencimiento->date() <= fProduccion->date())
        return falla("Verifique la fecha de produccion y vencimiento del lote");
    return true;
}

void frmMov_OrdenesNew::Grabar()
{
    if (!Validar())
        return;
    // A new order takes its number from option 01's CORRE before the transaction starts. An
    // existing one parses the Numero label, giving 0 if it is not numeric.
    const bool nueva = gBandera;
    qint64 numero = 0;
    if (nueva) {
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.add(QStringLiteral("OPCION"), QStringLiteral("01"));
        numero = Ejecutar(c).value(0, QStringLiteral("CORRE")).toInt();
    } else {
        numero = Numero->text().trimmed().toLongLong();
    }
    // The placeholder of a generated lot becomes the order number in the statement only: the field keeps
    // what it shows, so a refused save sent again names the lot after the number it then gets.
    QString lote = Lote->text();
    // Only a lot whose characters 9 to 16 are exactly "GT######" is renamed. For example, a date
    // followed by GT###### for order 57 is sent with GT57 after the date.
    if (nueva && lote.mid(8, 8) == QLatin1String("GT######"))
        lote = lote.left(8) + QStringLiteral("GT") + QString::number(numero);

    auto ordenId = [&](db::ServerCall& c, const char* nombre) { c.integer(QString::fromLatin1(nombre), numero); };
    // Each paso runs one call, and a false result ends Grabar at once. confirmar is reached only
    // after the header, every line and the closing step have passed.
    ordenes::Transaccion t;
    {
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        // Option 02 creates the order for the formula version in IdFormula's tag; option 07
        // updates an existing one, which has no version sent.
        c.add(QStringLiteral("OPCION"), nueva ? QStringLiteral("02") : QStringLiteral("07"));
        if (nueva)
            c.add(QStringLiteral("IdVersionFormula"), ordenes::desnudo(tag(IdFormula)));
        c.integer(QStringLiteral("CStandard"), 1);
        ordenId(c, "IdOrdenProduccion");
        // The quantity goes rounded to the two decimals of kCantidad, and the lot tag 0 goes for a
        // lot this order creates.
        c.decimal(QStringLiteral("Cantidad"), RedondearAlFormato(ValorNumerico(CantidadPro->text()), kCantidad))
            .add(QStringLiteral("IdLote"), db::Value(qint64(ValorNumerico(tag(Lote)))))
            .add(QStringLiteral("IdAuditorCalidad"), db::Value(qint64(ValorNumerico(tag(IdAuditorCalidad)))))
            .text(QStringLiteral("NumeroLote"), lote)
            .text(QStringLiteral("FProd"), fProduccion->date().toString(QStringLiteral("yyyyMMdd")))
            .text(QStringLiteral("FVenc"), fVencimiento->date().toString(QStringLiteral("yyyyMMdd")))
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .add(QStringLiteral("TipoOrden"), ordenes::desnudo(tag(TipoOrden)))
            .text(QStringLiteral("IgnoraTipo"), chkIgnoraTipo->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
            .text(QStringLiteral("Observaciones"), Observaciones->toPlainText());
        if (!t.paso(c, {}))
            return;
    }
    for (int i = 1; i < vsData->Rows(); ++i) {
        // Units are rounded to kCelda first. Any row left at zero or below, such as an unused
        // presentation still at 0.00, is not sent.
        const double unidades = RedondearAlFormato(ValorNumerico(vsData->TextMatrix(i, 5)), kCelda);
        if (unidades <= 0)
            continue;
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.add(QStringLiteral("OPCION"), QStringLiteral("03"));
        ordenId(c, "IDORDENPRODUCCION");
        c.add(QStringLiteral("IDPRESENTACION"), ordenes::desnudo(vsData->TextMatrix(i, 1))).decimal(QStringLiteral("CANTIDAD"), unidades);
        // A failing step is reported with the presentation's description from column 3.
        if (!t.paso(c, QString::fromUtf8("Presentación %1").arg(vsData->TextMatrix(i, 3))))
            return;
    }
    for (int i = 1; i < vsGastos->Rows(); ++i) {
        // The cell's value as loaded ("as the server sends it") or typed: its display format changes only
        // what is drawn, so a line stored with four decimals is saved again unchanged.
        const double cantidad = ValorNumerico(vsGastos->TextMatrix(i, 4));
        if (cantidad <= 0)
            continue;
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.opcion(QStringLiteral("05"));
        ordenId(c, "IdOrdenProduccion");
        c.add(QStringLiteral("IdCostoProduccion"), ordenes::desnudo(vsGastos->TextMatrix(i, 1)))
            .decimal(QStringLiteral("CANTIDAD"), cantidad);
        if (!t.paso(c, QStringLiteral("Costo %1").arg(vsGastos->TextMatrix(i, 2))))
            return;
    }
    for (int i = 1; i < vsOperarios->Rows(); ++i) {
        const QString p = vsOperarios->TextMatrix(i, 3);
        // Operators with an empty participation are not part of the order and are not sent.
        if (p.isEmpty())
            continue;
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.opcion(QStringLiteral("04"));
        ordenId(c, "IdOrdenProduccion");
        c.add(QStringLiteral("IdOperario"), ordenes::desnudo(vsOperarios->TextMatrix(i, 1))).text(QStringLiteral("Participacion"), p);
        if (!t.paso(c, QStringLiteral("Operario %1").arg(vsOperarios->TextMatrix(i, 2))))
            return;
    }
    {
        // The closing step goes after all lines, so it runs only once every line above has passed.
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.opcion(QStringLiteral("06"));
        ordenId(c, "IdOrdenProduccion");
        if (!t.paso(c, QStringLiteral("Cierre de la orden")))
            return;
    }
    t.confirmar();
    // The orders list is refreshed only after confirmar; a failed step leaves this window open
    // with its entries.
    if (Forms::existe<frmMov_OrdenesCon>())
        Formulario<frmMov_OrdenesCon>()->GetOrdenesProduccion();
    close();
}
