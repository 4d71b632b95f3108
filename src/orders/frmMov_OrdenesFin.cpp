/*
 * Finishes and closes a production order whose number is the window's tag. On the first activation
 * it reads six views of the order from the server, one per tab: production and waste per
 * presentation, raw material, packing material, final cost quantities, operator hours and the lot.
 * A few cells can be edited, and each accepted edit is sent to the server at once. Finalizar runs
 * a chain of checks and prompts, finishes the order, runs costing and validation, refreshes the
 * list window if it exists and closes. Waste found while loading sets TieneMermas, which both the
 * permission check and the finishing call read.
 */
#include "orders/frmMov_OrdenesFin.h"
#include "platform/IconosEstandar.h"
#include "orders/Comun.h"
#include "orders/frmMov_OrdenesCon.h"
#include "lookup/Consulta.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Colores.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kNumero = QStringLiteral("##,##0.00");
const QColor kRojo = ColorBgr(0x0000FF);

// Builds a results grid whose hidden column 1 holds the line's server id; every column from
// primeraNumerica on is right-aligned and numeric.
FlexGrid* rejilla(QWidget* padre, const char* nombre, const QStringList& titulos, int primeraNumerica)
{
    auto* g = new FlexGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    ordenes::encabezados(g, titulos);
    g->setColHidden(1, true);
    g->setColsClave({1}); // the server's id of the line
    for (int c = primeraNumerica; c < g->Cols(); ++c) {
        g->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        g->setColNumeric(c, true);
    }
    g->setMinimumSize(1000, 300);
    return g;
}

// A date field whose mask takes eight digits and supplies the dashes itself; it is read back with
// leerFecha.
QLineEdit* fechaConMascara(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setInputMask(QStringLiteral("99-99-9999"));
    e->setMaximumWidth(110);
    return e;
}

QLabel* rotulo(QWidget* padre, const QString& texto, const char* nombre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    if (nombre)
        l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

void colorTexto(QLabel* l, quint32 bgr, bool negrita)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ColorBgr(bgr));
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(negrita);
    l->setFont(f);
}

// A masked day-month-year text as a date; an incomplete or impossible one is none.
QDate leerFecha(const QString& texto)
{
    return QDate::fromString(texto, QStringLiteral("dd-MM-yyyy"));
}

QString numero(const db::Answer& r, const char* columna)
{
    // Formats a column of the row r currently points at with kNumero.
    return Format(r[QString::fromLatin1(columna)].toDouble(), kNumero);
}

} // namespace

frmMov_OrdenesFin::frmMov_OrdenesFin()
{
    setObjectName(QStringLiteral("frmMov_OrdenesFin"));
    setWindowTitle(QStringLiteral("Finalizacion y Cierre de Orden"));
    ordenes::fondo(this, 0xC0FFC0);

    Fecha = fechaConMascara(this, "Fecha");
    Hora = new QLineEdit(this);
    Hora->setObjectName(QStringLiteral("Hora"));
    Hora->setInputMask(QStringLiteral("99:99"));
    Hora->setMaximumWidth(70);
    Articulo = new QLabel(this);
    Articulo->setObjectName(QStringLiteral("Articulo"));
    Articulo->setAlignment(Qt::AlignCenter);
    Articulo->setFrameShape(QFrame::Box);
    Articulo->setAutoFillBackground(true);
    {
        QPalette p = Articulo->palette();
        p.setColor(QPalette::Window, ColorBgr(0xC0FFFF));
        Articulo->setPalette(p);
    }
    Articulo->setMinimumWidth(420);
    btActualizar = new QPushButton(QStringLiteral("Finalizar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btActualizar->setIcon(iconoEstandar(QStyle::SP_MediaStop, style()));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    btRegresar->setIcon(iconoEstandar(QStyle::SP_DialogCloseButton, style()));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Tab 0: production and waste per presentation.
    auto* tab0 = new QWidget;
    // Columns 3 to 11 are numeric; columns 10 and 11, the production hours, are hidden yet marked
    // editable.
    vsOP = rejilla(tab0, "vsOP",
                   {"IdTabla", "Presentacion", "Cantidad Orden", "Kilos Orden", "Cantidad Producida", "Kilos Producidos",
                    "Merma", "Merma Kilos", "% de Merma", "Horas CP", "Horas MO"},
                   3);
    vsOP->setColHidden(10, true);
    vsOP->setColHidden(11, true);
    vsOP->setColEditable(10, true);
    vsOP->setColEditable(11, true);
    kMerma = rotulo(tab0, QStringLiteral("X,XXX,XXX,XX"), "kMerma");
    pMerma = rotulo(tab0, QStringLiteral("X,XXX,XXX,XX"), "pMerma");
    colorTexto(kMerma, 0x0000FF, true);
    colorTexto(pMerma, 0x0000FF, true);
    auto* mermas = new QHBoxLayout;
    // Each caption is followed by its value label and a 30-pixel gap.
    for (auto [texto, valor] : {std::pair{"Merma Total en Kilos:", kMerma}, std::pair{"% de Merma:", pMerma}}) {
        QLabel* l = rotulo(tab0, QString::fromLatin1(texto));
        colorTexto(l, 0xFF0000, false);
        mermas->addWidget(l);
        mermas->addWidget(valor);
        mermas->addSpacing(30);
    }
    mermas->addStretch();
    auto* v0 = new QVBoxLayout(tab0);
    v0->addWidget(vsOP);
    v0->addLayout(mermas);

    // Tabs 1 and 2: raw and packing material.
    const QStringList materiales{"IdTabla", "Codigo", "Articulo y Tipo", "Proveedor", "Cantidad Req.", "Cantidad Des.",
                                 "Cantidad Utilizada", "Cantidad Dev.", "Merma"};
    auto* tab1 = new QWidget;
    // Materials are numeric from column 5, the required quantity; columns 2 to 4 are text.
    vsMP = rejilla(tab1, "vsMP", materiales, 5);
    (new QVBoxLayout(tab1))->addWidget(vsMP);
    auto* tab2 = new QWidget;
    vsME = rejilla(tab2, "vsME", materiales, 5);
    (new QVBoxLayout(tab2))->addWidget(vsME);

    // Tabs 3 and 4: final cost quantities and operator hours, the editable ones.
    auto* tab3 = new QWidget;
    vsCostos = rejilla(tab3, "vsCostos", {"IdTabla", "Costo", "Cantidad", "Horas Validas"}, 3);
    vsCostos->setColEditable(4, true);
    vsCostos->setColFiltro(4, Filtro::Decimal); // digits, the point, Backspace, Enter and Esc
    (new QVBoxLayout(tab3))->addWidget(vsCostos);
    auto* tab4 = new QWidget;
    vsOpe = rejilla(tab4, "vsOpe", {"IdTabla", "Operario", "Horas Validas"}, 3);
    vsOpe->setColEditable(3, true);
    vsOpe->setColFiltro(3, Filtro::Decimal);
    (new QVBoxLayout(tab4))->addWidget(vsOpe);

    // Tab 5: the lot.
    auto* tab5 = new QWidget;
    Lote = new QLineEdit(tab5);
    Lote->setObjectName(QStringLiteral("Lote"));
    Lote->setReadOnly(true);
    Lote->setMaxLength(50);
    fProduccion = fechaConMascara(tab5, "fProduccion");
    fVencimiento = fechaConMascara(tab5, "fVencimiento");
    lLote = rotulo(tab5,
                   QStringLiteral("SOLO SE PUEDEN MODIFICAR FECHAS DE LOTES GENERADOS POR MEDIO DE ESTA ORDEN DE PRODUCCION, "
                                  "LOTES YA EXISTENTES EN SISTEMA NO PUEDEN SER MODIFICADOS"),
                   "lLote");
    lLote->setAlignment(Qt::AlignCenter);
    lLote->setWordWrap(true);
    colorTexto(lLote, 0x0000FF, true);
    // The notice stays hidden until GetLoteOrden finds a lot whose id reads as a nonzero number.
    lLote->hide();
    auto* f5 = new QFormLayout;
    f5->addRow(QString::fromUtf8("Número de Lote:"), Lote);
    f5->addRow(QString::fromUtf8("Fecha de Producción:"), fProduccion);
    f5->addRow(QString::fromUtf8("Fecha de Vencimiento:"), fVencimiento);
    auto* v5 = new QVBoxLayout(tab5);
    v5->addLayout(f5);
    v5->addWidget(lLote);
    v5->addStretch();

    SSTab1->addTab(tab0, QStringLiteral("Detalle Produccion"));
    SSTab1->addTab(tab1, QStringLiteral("Materia Prima"));
    SSTab1->addTab(tab2, QStringLiteral("&Material de Empaque"));
    SSTab1->addTab(tab3, QStringLiteral("Costos"));
    SSTab1->addTab(tab4, QStringLiteral("Operarios"));
    SSTab1->addTab(tab5, QStringLiteral("Lote"));

    // Only the final quantities, the operator hours and the hidden production hours may be edited.
    for (FlexGrid* g : {vsOP, vsMP, vsME, vsCostos, vsOpe}) {
        // The hook decides per cell: it saves the text in anterior_ only when editing is allowed,
        // so despuesDeEditar can restore it, and refuses every other cell of these five grids
        // whatever setColEditable says.
        g->setAntesDeEditar([this, g](int fila, int col) {
            const bool permitida = (g == vsCostos && col == 4) || (g == vsOpe && col == 3) ||
                                   (g == vsOP && (col == 10 || col == 11));
            if (permitida)
                anterior_ = g->TextMatrix(fila, col);
            return permitida;
        });
        // Each finished edit runs inside accion together with the grid it came from.
        connect(g, &FlexGrid::despuesDeEditar, this,
                [this, g](int fila, int col) { accion([&] { despuesDeEditar(g, fila, col); }); });
    }

    auto* cierre = new QHBoxLayout;
    cierre->addWidget(rotulo(this, QStringLiteral("Fecha de Cierre:")));
    cierre->addWidget(Fecha);
    cierre->addSpacing(20);
    cierre->addWidget(rotulo(this, QStringLiteral("Hora de Cierre:")));
    cierre->addWidget(Hora);
    cierre->addWidget(rotulo(this, QStringLiteral("Formato 24H")));
    cierre->addStretch();
    cierre->addWidget(btActualizar);
    cierre->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Articulo);
    v->addWidget(SSTab1);
    v->addLayout(cierre);

    conectar(btActualizar, &QPushButton::clicked, this, [this] { Finalizar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesFin::Load()
{
    // Closing date and hour start at the server's current time, and both flags reset so a reopened
    // window loads again and recounts waste.
    Fecha->setText(Format(FechaServidor(), QStringLiteral("dd-mm-yyyy")));
    Hora->setText(Format(FechaServidor(), QStringLiteral("HH:MM")));
    activado_ = false;
    TieneMermas = 0;
}

void frmMov_OrdenesFin::Activate()
{
    // Only the first activation loads, so typed edits survive a trip to another window.
    if (activado_)
        return;
    // The loads run in tab order, each clearing and refilling its own grid.
    SSTab1->setCurrentIndex(0);
    GetProduccionMermas();
    GetOrdenMP();
    GetOrdenME();
    GetCostosFinal();
    GetHorasOperarios();
    GetLoteOrden();
    activado_ = true;
}

void frmMov_OrdenesFin::GetProduccionMermas()
{
    vsOP->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("07")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    db::Answer r = Ejecutar(c);
    double kilos = 0, mermaKilos = 0;
    for (; !r.eof(); r.moveNext()) {
        const int fila = vsOP->AddItem({r[QStringLiteral("IdTabla")].toText(), r[QStringLiteral("Descripcion")].toText(),
                                        numero(r, "Cantidad"), numero(r, "Kilos"), numero(r, "CantidadProducida"),
                                        numero(r, "KilosProducidos"), numero(r, "Merma"), numero(r, "MermaKilos"),
                                        numero(r, "MermaP"), numero(r, "HorasCP"), numero(r, "HorasMO")},
                                       1);
        // A positive waste percentage paints the waste-kilos and percentage cells and marks the
        // order as having waste.
        if (r[QStringLiteral("MermaP")].toDouble() > 0) {
            vsOP->setCellForeColor(fila, 8, kRojo);
            vsOP->setCellForeColor(fila, 9, kRojo);
            TieneMermas = 1;
        }
        // Totals count every row, with or without waste.
        kilos += r[QStringLiteral("Kilos")].toDouble();
        mermaKilos += r[QStringLiteral("MermaKilos")].toDouble();
    }
    vsOP->AutoSize(1);
    // For example, 200 ordered kilos with 5 kilos of waste show 5.00 here and 2.50 as the
    // percentage.
    kMerma->setText(Format(mermaKilos, kNumero));
    // No ordered kilos: no percentage to speak of.
    pMerma->setText(Format(kilos != 0 ? mermaKilos / kilos * 100 : 0.0, kNumero));
}

void frmMov_OrdenesFin::GetMateriales(FlexGrid* g, const char* opcion)
{
    g->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // Raw and packing material differ only in the option sent, 17 or 18.
    c.opcion(QString::fromLatin1(opcion)).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext()) {
        const int fila = g->AddItem({r[QStringLiteral("IdTabla")].toText(), r[QStringLiteral("IdArticulo")].toText(),
                                     r[QStringLiteral("Articulo")].toText(), r[QStringLiteral("Proveedor")].toText(),
                                     numero(r, "CantidadReq"), numero(r, "CantidadDes"), numero(r, "CantidadProd"),
                                     numero(r, "CantidadDev"), numero(r, "Merma")},
                                    1);
        // Only the Merma column is painted, and positive waste on either tab also sets
        // TieneMermas.
        if (r[QStringLiteral("Merma")].toDouble() > 0) {
            g->setCellForeColor(fila, 9, kRojo);
            TieneMermas = 1;
        }
    }
    g->AutoSize(1);
}

void frmMov_OrdenesFin::GetOrdenMP() { GetMateriales(vsMP, "17"); }
void frmMov_OrdenesFin::GetOrdenME() { GetMateriales(vsME, "18"); }

void frmMov_OrdenesFin::GetCostosFinal()
{
    vsCostos->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("19")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    db::Answer r = Ejecutar(c);
    // CantidadFinal lands in column 4, the column the user edits and TotalizaCostosHoras sums.
    for (; !r.eof(); r.moveNext())
        vsCostos->AddItem({r[QStringLiteral("IdTabla")].toText(), r[QStringLiteral("CostoProduccion")].toText(),
                           numero(r, "Cantidad"), numero(r, "CantidadFinal")},
                          1);
    vsCostos->AutoSize(1);
}

void frmMov_OrdenesFin::GetHorasOperarios()
{
    vsOpe->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("20")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext())
        vsOpe->AddItem({r[QStringLiteral("IdTabla")].toText(), r[QStringLiteral("Operario")].toText(),
                        numero(r, "HorasValidas")},
                       1);
    vsOpe->AutoSize(1);
}

void frmMov_OrdenesFin::GetLoteOrden()
{
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionLote"));
    c.opcion(QStringLiteral("01")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    db::Answer r = Ejecutar(c);
    // An empty answer is the no-lot case; the empty tag it leaves makes GrabaFechasLote skip the
    // lot entirely.
    if (r.eof()) {
        // No lot: nothing to show and no dates to change.
        setTag(Lote, QString());
        fProduccion->setEnabled(false);
        fVencimiento->setEnabled(false);
        return;
    }
    Lote->setText(r[QStringLiteral("NumeroLote")].toText());
    setTag(Lote, r[QStringLiteral("IdLote")].toText());
    // Dates become eight bare digits because the masked field supplies the dashes; an unreadable
    // date leaves the field empty.
    auto ddmmyyyy = [](const db::Value& v) {
        const QDateTime t = LeerFecha(v.toText());
        return t.isValid() ? t.date().toString(QStringLiteral("ddMMyyyy")) : QString();
    };
    fProduccion->setText(ddmmyyyy(r[QStringLiteral("fProd")]));
    fVencimiento->setText(ddmmyyyy(r[QStringLiteral("fVenc")]));
    // A lot id reading as a nonzero number locks both dates and shows the notice; GrabaFechasLote
    // then skips that lot.
    if (ValorNumerico(tag(Lote)) != 0) {
        fProduccion->setEnabled(false);
        fVencimiento->setEnabled(false);
        lLote->show();
    }
}

void frmMov_OrdenesFin::despuesDeEditar(FlexGrid* g, int fila, int col)
{
    // Valid hours are sent as the cell shows them, so they are read at its two decimals.
    const bool alFormato = g == vsCostos || g == vsOpe;
    const QString texto = g->TextMatrix(fila, col);
    const QString campo = g->TextMatrix(0, col);
    std::optional<double> l;
    // Both readers get the cell text and the column heading from row 0; cost and operator cells
    // are also read against kNumero.
    if (alFormato)
        l = LeerCifraCaja(texto, campo, kNumero);
    else if (const auto leida = LeerCifraTecleada(texto, campo))
        l = leida->valor;
    // An unreadable entry puts back the text saved when the edit began, and nothing is sent.
    if (!l) {
        g->setTextMatrix(fila, col, anterior_);
        return;
    }
    const double tecleado = *l;
    // The cell is reformatted in every accepted case, so typing 3.456 shows 3.46.
    g->setTextMatrix(fila, col, Format(tecleado, kNumero));
    const db::Value linea = ordenes::desnudo(g->TextMatrix(fila, 1));
    if (alFormato) {
        // The number the cell now shows, that is the typed one to two decimals.
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        // Option 20 is for costs and 23 for operators; the amount sent is the reformatted cell,
        // 3.46 in the example above.
        c.opcion(g == vsCostos ? QStringLiteral("20") : QStringLiteral("23"))
            .add(QStringLiteral("IdTabla"), linea)
            .decimal(QStringLiteral("Cantidad"), ValorNumerico(g->TextMatrix(fila, col)));
        // Copied before the call so the value restored is the one saved when this edit began.
        const QString previo = anterior_;
        if (!SinError(Ejecutar(c)))
            g->setTextMatrix(fila, col, previo); // the server kept the old value
    } else if (g == vsOP) {
        const bool cp = col == 10;
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccionCierre"));
        // Production hours go unrounded, so 3.456 stays 3.456, and a refusal is only reported: the
        // cell keeps the new text.
        c.opcion(cp ? QStringLiteral("04") : QStringLiteral("05"))
            .add(QStringLiteral("IdTabla"), linea)
            .decimal(cp ? QStringLiteral("HorasCP") : QStringLiteral("HorasMO"), tecleado);
        SinError(Ejecutar(c));
    }
}

void frmMov_OrdenesFin::TotalizaCostosHoras()
{
    TotalCostos = 0;
    // Row 0 holds headings, so the sums start at row 1; they add the shown, rounded text of cost
    // column 4 and operator column 3.
    for (int r = 1; r < vsCostos->Rows(); ++r)
        TotalCostos += ValorNumerico(vsCostos->TextMatrix(r, 4));
    TotalHoras = 0;
    for (int r = 1; r < vsOpe->Rows(); ++r)
        TotalHoras += ValorNumerico(vsOpe->TextMatrix(r, 3));
}

bool frmMov_OrdenesFin::ValidaIntegridad()
{
    db::ServerCall c(QStringLiteral("zubSetProduccionValidaI"));
    c.add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    const db::Answer r = Ejecutar(c);
    // The order passes when the answer has no row, or when its Error column is null or empty; any
    // error text fails it.
    return r.eof() || r[QStringLiteral("Error")].isNull() || r[QStringLiteral("Error")].toText().isEmpty();
}

bool frmMov_OrdenesFin::GrabaFechasLote()
{
    // An existing lot keeps its dates; nothing is checked or sent for it.
    if (tag(Lote).isEmpty() || ValorNumerico(tag(Lote)) != 0)
        return true;
    const QDate produccion = leerFecha(fProduccion->text());
    if (!produccion.isValid()) {
        MensajeError(QString::fromUtf8("Ingrese una fecha de produccion válida"));
        return false;
    }
    const QDate vencimiento = leerFecha(fVencimiento->text());
    if (!vencimiento.isValid()) {
        MensajeError(QString::fromUtf8("Ingrese una fecha de vencimiento válida"));
        return false;
    }
    // Production may not be later than HoyCliente's date, and expiry must be strictly after
    // production.
    if (produccion > HoyCliente()) {
        MensajeError(QStringLiteral("La fecha de produccion no puede ser mayor a la fecha de hoy"));
        return false;
    }
    if (vencimiento <= produccion) {
        MensajeError(QStringLiteral("La fecha de vencimiento debe ser mayor a la produccion"));
        return false;
    }
    // Only valid dates of a lot this order generated reach the server.
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionLote"));
    c.opcion(QStringLiteral("02"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)))
        .text(QStringLiteral("fProduccion"), produccion.toString(QStringLiteral("yyyy-MM-dd")))
        .text(QStringLiteral("fVencimiento"), vencimiento.toString(QStringLiteral("yyyy-MM-dd")));
    return SinError(Ejecutar(c));
}

void frmMov_OrdenesFin::Finalizar()
{
    // The order number comes from the tag the list window set.
    const QString orden = tag(this);
    if (!ValidaIntegridad()) {
        MensajeError(QStringLiteral("Se detecto falta de integridad en los movimientos de inventario, informar al "
                                    "administrador del sistema, no se puede finalizar"));
        return;
    }
    // Lot dates are sent here, before the closing date and hour are checked, so a later refusal in
    // this method leaves them saved.
    if (!GrabaFechasLote())
        return;
    const QDate fecha = leerFecha(Fecha->text());
    if (!fecha.isValid()) {
        MensajeError(QStringLiteral("Ingrese una fecha correcta"));
        return;
    }
    // The hour must read as 24-hour hours and minutes; 25:00 or 12:60 is refused.
    if (!QTime::fromString(Hora->text(), QStringLiteral("HH:mm")).isValid()) {
        MensajeError(QStringLiteral("Ingrese una hora correcta"));
        return;
    }
    TotalizaCostosHoras();
    // Only an explicit No stops; with zero costs, Yes goes on.
    if (TotalCostos == 0 &&
        prompts().mensaje(QStringLiteral("Se detecto que no hay costos de produccion, desea continuar?"),
                          QStringLiteral("Continuar"), Icono::Pregunta, Botones::SiNo) == Respuesta::No)
        return;
    // Any total not above zero triggers the question, so a negative total is asked about as well.
    if (!(TotalHoras > 0) &&
        prompts().mensaje(QStringLiteral("Se detecto que no hay horas de operarios, desea continuar?"),
                          QStringLiteral("Continuar"), Icono::Pregunta, Botones::SiNo) == Respuesta::No)
        return;
    // Waste from any loaded tab requires permission PO7 to finish.
    if (TieneMermas == 1 && !TienePermiso(QStringLiteral("PO7"), gIdUsuario, true)) {
        MensajeError(QStringLiteral("La orden cuenta con mermas, usted no posee acceso a finalizar ordenes con merma"));
        return;
    }
    // Product and quantity come from the list window's current row; with no list window, both stay
    // empty in the question.
    QString producto, cantidad;
    if (Forms::existe<frmMov_OrdenesCon>()) {
        const FlexGrid* g = Formulario<frmMov_OrdenesCon>()->vsData;
        producto = g->TextMatrix(g->Row(), frmMov_OrdenesCon::ColProducto);
        cantidad = g->TextMatrix(g->Row(), frmMov_OrdenesCon::ColCantidad);
    }
    if (prompts().mensaje(QStringLiteral("Desea Finalizar la Orden: ") + orden + QLatin1Char('\n') + producto +
                              QLatin1Char('\n') + cantidad + QStringLiteral("Kg/Uni") + QStringLiteral("\n\n"),
                          QStringLiteral("Finalizar/Cerrar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;

    // Disabled while the finishing call runs and enabled again only on a throw or an error answer;
    // after success it stays disabled until the window closes.
    btActualizar->setEnabled(false);
    db::Answer fin;
    try {
        db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
        c.opcion(QStringLiteral("27"))
            .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden))
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .text(QStringLiteral("Fecha"), Format(fecha, QStringLiteral("dd-MMM-yyyy")) + QLatin1Char(' ') + Hora->text())
            .integer(QStringLiteral("TieneMermas"), TieneMermas);
        fin = Ejecutar(c);
    } catch (...) {
        btActualizar->setEnabled(true);
        // Rethrown after re-enabling, so the failure still reaches the caller's handling.
        throw;
    }
    if (!SinError(fin)) {
        btActualizar->setEnabled(true);
        return;
    }

    // Finished: costing, validation and entry run to the end whatever they answer.
    db::ServerCall costeo(QStringLiteral("zubGetOrdenProduccion"));
    // Option 25 runs the costing; costeada stays false unless it answers without error.
    costeo.opcion(QStringLiteral("25")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
    bool costeada = false;
    accion([&] { costeada = SinError(Ejecutar(costeo)); });
    db::ServerCall valida(QStringLiteral("zubSetOrdenProduccion"));
    // Option 31 runs in its own accion, so its outcome does not stop the refresh and close that
    // follow.
    valida.opcion(QStringLiteral("31"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    accion([&] {
        // A refused costing was shown already; the end does not call the order costed.
        if (SinError(Ejecutar(valida)))
            prompts().mensaje(costeada ? QStringLiteral("Orden Finalizada, Vallidada e Ingresada exitosamente")
                                       : QStringLiteral("La orden fue finalizada, pero no fue costeada"),
                              QStringLiteral("Info"), Icono::Informacion);
    });
    // The list is refreshed only when it exists, and the window then closes regardless of the
    // earlier answers.
    if (Forms::existe<frmMov_OrdenesCon>())
        accion([] { Formulario<frmMov_OrdenesCon>()->GetOrdenesProduccion(); });
    close();
}
