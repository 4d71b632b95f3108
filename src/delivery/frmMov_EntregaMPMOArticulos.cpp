/*
 * Shows the stock of one requirement line by presentation, lot and warehouse, and assigns a typed
 * quantity of the selected stock line to the production order. On activation,
 * GetExistenciasEntrega reads the material kind from the tag of vsData and the requirement line
 * from the window's tag. It then loads the grid from zubGetOrdenProduccion and builds lotes_ row
 * for row alongside it. The two quantity boxes convert into each other through the Factor column
 * when they lose focus. GrabaEntrega validates the quantities and the ids of the selected row,
 * sends them with zubSetOrdenProduccion, refreshes the order window through GetMP and closes.
 */
#include "delivery/frmMov_EntregaMPMOArticulos.h"
#include "delivery/Entrega.h"
#include "delivery/frmMov_EntregaMPMOData.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/core/Colores.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Four decimals for both quantity boxes and the stock columns. For example, 1234.5 shows as
// 1,234.5000.
const QString kFormato = QStringLiteral("##,##0.0000");

// The colour is given as a BGR value and converted through ColorBgr.
void colorCaja(QLineEdit* caja, quint32 bgr)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, ColorBgr(bgr));
    caja->setPalette(p);
}

// Builds a right-aligned quantity box; only editable boxes get the 12-character limit.
QLineEdit* caja(QWidget* padre, const char* nombre, bool soloLectura)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setAlignment(Qt::AlignRight);
    // The limit binds the typing; the texts the window writes stay whole.
    if (!soloLectura)
        LimitarLongitud(c, 12);
    c->setReadOnly(soloLectura);
    return c;
}

} // namespace

frmMov_EntregaMPMOArticulos::frmMov_EntregaMPMOArticulos()
{
    setObjectName(QStringLiteral("frmMov_EntregaMPMOArticulos"));
    setWindowTitle(QStringLiteral("Seleccion de Mercaderia a Entregar"));
    ordenes::fondo(this, 0xFFC0C0);

    auto* banda = new QWidget(this);
    ordenes::fondo(banda, 0xC0FFFF);
    IdArticulo = new QLabel(banda);
    IdArticulo->setObjectName(QStringLiteral("IdArticulo"));
    Articulo = new QLabel(banda);
    Articulo->setObjectName(QStringLiteral("Articulo"));
    lVigentes = new QLabel(QStringLiteral("TOMAR NOTA: SOLO SE MUESTRAN PRODUCTOS CON LOTES CON FECHA DE VENCIMIENTO VIGENTE"),
                           banda);
    lVigentes->setObjectName(QStringLiteral("lVigentes"));
    lVigentes->setAlignment(Qt::AlignCenter);
    QFont negrita = lVigentes->font();
    negrita.setBold(true);
    lVigentes->setFont(negrita);
    QPalette rojo = lVigentes->palette();
    rojo.setColor(QPalette::WindowText, ColorBgr(0xFF));
    lVigentes->setPalette(rojo);
    auto* b = new QGridLayout(banda);
    b->addWidget(new QLabel(QStringLiteral("CODIGO:"), banda), 0, 0);
    b->addWidget(IdArticulo, 0, 1);
    b->addWidget(new QLabel(QStringLiteral("ARTICULO:"), banda), 1, 0);
    b->addWidget(Articulo, 1, 1);
    b->addWidget(lVigentes, 2, 0, 1, 2);
    b->setColumnStretch(1, 1);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"IdPresentacion", "IdLote", "Proveedor", "Presentacion", "Lote", "Fecha Prod.",
                                  "Fecha Venc.", "Existencia", "Kilos/Unidades", "Bodega", "Factor", "Dua", "Linea Dua",
                                  "IdDua", "ItemCode"});
    // These columns carry ids and the factor for GrabaEntrega and the conversion; they stay hidden
    // from the user.
    for (int c : {int(ColIdPresentacion), int(ColIdLote), int(ColFactor), int(ColIdDua), int(ColItemCode)})
        vsData->setColHidden(c, true);
    for (int c : {int(ColFechaProd), int(ColFechaVenc)})
        vsData->setColAlignment(c, Qt::AlignCenter);
    for (int c : {int(ColExistencia), int(ColKilos)})
        vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setSeleccionPorFila(true);

    CantidadR = caja(this, "CantidadR", true);
    CantidadS = caja(this, "CantidadS", true);
    Cantidad = caja(this, "Cantidad", false);
    CantidadKU = caja(this, "CantidadKU", false);
    // Starts disabled; actualizarConversion enables it once the material kind and the current line
    // are known.
    CantidadKU->setEnabled(false);
    InstalarFiltro(Cantidad, Filtro::Decimal | Filtro::Punto);
    InstalarFiltro(CantidadKU, Filtro::Decimal | Filtro::Punto);
    // The focus events of both boxes drive the conversion in eventFilter.
    Cantidad->installEventFilter(this);
    CantidadKU->installEventFilter(this);
    SeleccionarAlEntrar(Cantidad);
    SeleccionarAlEntrar(CantidadKU);
    // Typing kilos discards the presentations typed before.
    connect(CantidadKU, &QLineEdit::textEdited, this, [this] { Cantidad->setText(QStringLiteral("0.00")); });

    btActualizar = new QPushButton(QStringLiteral("Grabar"), this);
    btActualizar->setObjectName(QStringLiteral("btActualizar"));
    btRegresar = new QPushButton(QStringLiteral("Salir"), this);
    btRegresar->setObjectName(QStringLiteral("btRegresar"));
    conectar(btActualizar, &QPushButton::clicked, this, [this] {
        // Grabar does nothing unless a stock line is selected.
        if (hayLinea())
            GrabaEntrega();
    });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });

    // Holds the delivery mode, set by the window that opens this one.
    Parametro = new QLabel(this);
    Parametro->setObjectName(QStringLiteral("Parametro"));
    Parametro->hide();

    auto* cajas = new QGridLayout;
    const struct {
        QLineEdit* caja;
        const char* arriba;
        const char* abajo;
    } filas[] = {{CantidadR, "Cantidad Requerida", "Kgs. / Unidades"},
                 {CantidadS, "Cantidad Seleccionada", "Kgs. / Unidades"},
                 {Cantidad, "Cantidad a Agregar", "Presentación"},
                 {CantidadKU, "Cantidad a Agregar", "Kilos / Unidades"}};
    // Each box gets its own column, with a label above it and a unit label below it. The two
    // buttons follow in the next two columns, on the row of the boxes.
    int col = 0;
    for (const auto& f : filas) {
        cajas->addWidget(new QLabel(QString::fromUtf8(f.arriba), this), 0, col);
        cajas->addWidget(f.caja, 1, col);
        cajas->addWidget(new QLabel(QString::fromUtf8(f.abajo), this), 2, col);
        ++col;
    }
    cajas->addWidget(btActualizar, 1, col);
    cajas->addWidget(btRegresar, 1, col + 1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(banda);
    v->addWidget(vsData, 1);
    v->addLayout(cajas);

    // Each change of current cell re-evaluates whether kilos can be typed for the new line.
    conectar(vsData, &FlexGrid::celdaActual, this, [this] { actualizarConversion(); });
    setNavegacionEnterEsc(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FlexGrid::twipsAPixeles(13440), FlexGrid::twipsAPixeles(6060));
    entrega::centrar(this);
}

void frmMov_EntregaMPMOArticulos::Activate()
{
    GetExistenciasEntrega();
}

bool frmMov_EntregaMPMOArticulos::hayLinea() const
{
    // Row 0 is the heading, so a stock line exists only when the current row is 1 or more and the
    // grid has at least one data row.
    return vsData->Row() > 0 && vsData->Rows() >= 2;
}

bool frmMov_EntregaMPMOArticulos::factorActual(double& factor) const
{
    if (!hayLinea())
        return false;
    const LecturaNumero l = LeerNumero(vsData->TextMatrix(vsData->Row(), ColFactor));
    // The test !(abs > 0) rejects 0 and also NaN, so a division by the factor in eventFilter never
    // uses them.
    if (l.vacio || !l.completo || !l.valido() || !(std::abs(l.valor) > 0))
        return false;
    factor = l.valor;
    return true;
}

// Kilos can be typed only for raw material on a stock line whose Factor allows the conversion.
void frmMov_EntregaMPMOArticulos::actualizarConversion()
{
    double factor = 0;
    // With no line selected, raw material still enables the box. With a line selected, its factor
    // must be usable.
    CantidadKU->setEnabled(materiaPrima_ && (!hayLinea() || factorActual(factor)));
}

bool frmMov_EntregaMPMOArticulos::eventFilter(QObject* o, QEvent* e)
{
    // Focus that comes and goes with the whole window (another program, a dialog) is no move between boxes.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        // These two focus reasons pass straight to the base filter, so they neither clear,
        // recolour nor convert the boxes.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
            return Form::eventFilter(o, e);
    }
    if (o == Cantidad && e->type() == QEvent::FocusIn) {
        // Typing presentations starts from an empty kilos box; the kilos are recomputed when
        // Cantidad loses focus.
        CantidadKU->clear();
        colorCaja(Cantidad, 0xC0FFC0);
    } else if (o == Cantidad && e->type() == QEvent::FocusOut) {
        // Validation: the text takes the number format, unless the user is leaving with "Salir".
        if (QApplication::focusWidget() != btRegresar) {
            const LecturaNumero l = LeerNumero(Cantidad->text());
            // Only a complete, valid number is reformatted. Partial or empty text stays as typed
            // for GrabaEntrega to reject.
            if (!l.vacio && l.completo && l.valido())
                Cantidad->setText(Format(ValorNumerico(Cantidad->text()), kFormato));
        }
        colorCaja(Cantidad, 0xFFFFFF);
        double factor = 0;
        // For example, with Factor 25 and Cantidad 2, CantidadKU becomes 50.0000.
        if (factorActual(factor))
            CantidadKU->setText(Format(factor * ValorNumerico(Cantidad->text()), kFormato));
    } else if (o == CantidadKU && e->type() == QEvent::FocusIn) {
        colorCaja(CantidadKU, 0xC0FFC0);
    } else if (o == CantidadKU && e->type() == QEvent::FocusOut) {
        colorCaja(CantidadKU, 0xFFFFFF);
        double factor = 0;
        // The reverse conversion, for example 50 kilos at Factor 25, gives Cantidad 2.0000. It is
        // skipped when the text is not a valid number.
        if (factorActual(factor) && LeerNumero(CantidadKU->text()).valido())
            Cantidad->setText(Format(ValorNumerico(CantidadKU->text()) / factor, kFormato));
    }
    return Form::eventFilter(o, e);
}

void frmMov_EntregaMPMOArticulos::GetExistenciasEntrega()
{
    // The material kind decides the server option here and in GrabaEntrega, and whether the notice
    // about valid lots shows.
    materiaPrima_ = tag(vsData) == QLatin1String("MP");
    lVigentes->setVisible(materiaPrima_);
    const auto linea = entrega::id(tag(this), QStringLiteral("La linea de requerimiento"));
    vsData->Clear();
    // Index 0 of lotes_ stands for the heading row, so lotes_[f] always belongs to grid row f.
    lotes_.clear();
    lotes_.append(QString()); // the heading row
    // Without a valid requirement line, the grid stays empty and no server call is made.
    if (!linea)
        return;
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // Option 31 loads raw-material stock and option 15 loads packaging stock.
    c.opcion(materiaPrima_ ? QStringLiteral("31") : QStringLiteral("15")).integer(QStringLiteral("IdTabla"), *linea);
    db::Answer r = Ejecutar(c);
    auto fecha = [&](const char* col) {
        const db::Value v = r[QString::fromLatin1(col)];
        return v.isNull() ? QString() : Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy"));
    };
    for (; !r.eof(); r.moveNext()) {
        const db::Value lote = r[QStringLiteral("Numero_Lote")];
        vsData->AddItem({r[QStringLiteral("IdPresentacion")].str(), r[QStringLiteral("IdLote")].str(),
                         r[QStringLiteral("Proveedor")].str(), r[QStringLiteral("Descripcion")].str(),
                         lote.isNull() ? QStringLiteral("ERROR") : lote.str(), fecha("Fecha_Produccion"),
                         fecha("Fecha_Vencimiento"), Format(r[QStringLiteral("Existencia")].toDouble(), kFormato),
                         Format(r[QStringLiteral("ExistenciaKU")].toDouble(), kFormato), r[QStringLiteral("IdBodega")].str(),
                         r[QStringLiteral("Factor")].str(), r[QStringLiteral("Dua")].str(), r[QStringLiteral("LineaDua")].str(),
                         r[QStringLiteral("IdDua")].str(), r[QStringLiteral("ItemCode")].str()},
                        1);
        lotes_.append(lote.str());
    }
    vsData->AutoSize(1);
    // Selects the first data row when there is one.
    if (vsData->Rows() > 1)
        vsData->Select(1, 1, 1, vsData->Cols() - 1); // column 1 is hidden: show the row selected
    // Runs after loading, because materiaPrima_ and the first line's factor have only now been
    // set.
    actualizarConversion();
}

bool frmMov_EntregaMPMOArticulos::HaySaldos(qint32 presentacion, double cantidad, const QString& bodega)
{
    db::ServerCall c(QStringLiteral("zubGetProduccionSaldos"));
    c.integer(QStringLiteral("IdPresentacion"), presentacion)
        .decimal(QStringLiteral("Cantidad"), cantidad)
        .text(QStringLiteral("IdBodega"), bodega);
    const db::Answer r = Ejecutar(c);
    // True only when the server returns a row whose Error column is not empty. No rows, or an
    // empty Error, count as no stock in the other warehouses.
    return !r.isEmpty() && !r.value(0, QStringLiteral("Error")).str().isEmpty();
}

void frmMov_EntregaMPMOArticulos::GrabaEntrega()
{
    // Kilos past the range are not converted: refused here, as typed.
    if (CantidadKU->isEnabled() && !LeerCifraTecleada(CantidadKU->text(), QStringLiteral("Cantidad a Agregar (Kilos / Unidades)")))
        return;
    const auto leida = LeerCifraCaja(Cantidad->text(), QString::fromUtf8("Cantidad a Agregar (Presentación)"), kFormato);
    if (!leida)
        return;
    const double cantidad = *leida;
    // The test !(cantidad > 0) rejects zero, negative values and NaN.
    if (!(cantidad > 0)) {
        prompts().mensaje(QStringLiteral("La cantidad debe ser mayor a cero"), QStringLiteral("Error"), Icono::Informacion);
        return;
    }
    const int f = vsData->Row();
    const auto presentacion = entrega::id(vsData->TextMatrix(f, ColIdPresentacion), QStringLiteral("La presentacion"));
    if (!presentacion)
        return;
    // HaySaldos takes a 32-bit presentation, so a larger id is refused here rather than cut.
    if (*presentacion < std::numeric_limits<qint32>::min() || *presentacion > std::numeric_limits<qint32>::max()) {
        MensajeError(QStringLiteral("La presentacion no es un numero valido: \"%1\"").arg(vsData->TextMatrix(f, ColIdPresentacion)));
        return;
    }
    const auto lote = entrega::id(vsData->TextMatrix(f, ColIdLote), QStringLiteral("El lote"));
    // Each id is parsed only if the previous one was. A single test on lineaDua therefore covers
    // lote, idDua and lineaDua, and stops at the first that fails.
    const auto idDua = lote ? entrega::id(vsData->TextMatrix(f, ColIdDua), QStringLiteral("La DUA")) : std::nullopt;
    const auto lineaDua = idDua ? entrega::id(vsData->TextMatrix(f, ColLineaDua), QStringLiteral("La linea de la DUA"))
                                : std::nullopt;
    if (!lineaDua)
        return;
    const QString bodega = vsData->TextMatrix(f, ColBodega);
    // The question about stock in other warehouses is asked only for raw material, and only when
    // parameter PRDSaldos is "S". Any answer other than Yes cancels the save.
    if (materiaPrima_ && LeerParametro(QStringLiteral("PRDSaldos")) == QLatin1String("S") &&
        HaySaldos(qint32(*presentacion), cantidad, bodega) &&
        prompts().mensaje(QStringLiteral("Hay existencia en bodegas de saldos, esta seguro de entregar de la bodega seleccionada?"),
                          QStringLiteral("Entregar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    const bool sap = LeerParametro(QStringLiteral("SAP")) == QLatin1String("S");
    const auto linea = entrega::id(tag(this), QStringLiteral("La linea de requerimiento"));
    // The order number is the tag of the order window, and it is parsed only when the requirement
    // line was valid.
    const QString ordenTexto =
        Forms::existe<frmMov_EntregaMPMOData>() ? tag(Formulario<frmMov_EntregaMPMOData>()) : QString();
    const auto orden = linea ? entrega::id(ordenTexto, QStringLiteral("El numero de orden")) : std::nullopt;
    if (!orden)
        return;
    const bool ad = entrega::esAdicional(Parametro->text());
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    // Option 09 saves raw material and option 10 saves packaging. Tipo joins the mode and the
    // kind: for example "SAMP" for additional raw material, "S1ME" for normal packaging.
    c.opcion(materiaPrima_ ? QStringLiteral("09") : QStringLiteral("10"))
        .text(QStringLiteral("Tipo"), QStringLiteral("%1%2").arg(ad ? QStringLiteral("SA") : QStringLiteral("S1"),
                                                                  materiaPrima_ ? QStringLiteral("MP") : QStringLiteral("ME")))
        .integer(QStringLiteral("IdOrdenProduccion"), *orden)
        .integer(QStringLiteral("IdPresentacion"), *presentacion)
        .integer(QStringLiteral("IdLote"), *lote)
        .decimal(QStringLiteral("Cantidad"), cantidad)
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("IdBodega"), bodega)
        .integer(QStringLiteral("IdTabla"), *linea)
        .integer(QStringLiteral("IdDua"), *idDua)
        .integer(QStringLiteral("LineaDua"), *lineaDua);
    // With the SAP parameter on, the lot number and item code of the same row go too; lotes_ has
    // the same row index as the grid.
    if (sap)
        c.text(QStringLiteral("LoteSAP"), lotes_.value(f)).text(QStringLiteral("ItemCode"), vsData->TextMatrix(f, ColItemCode));
    if (!SinError(Ejecutar(c)))
        return;
    // The order window reloads its lines before this window closes.
    Formulario<frmMov_EntregaMPMOData>()->GetMP();
    close();
}
