/*
 * Edits one additional-material request: the user types an order number, Enter loads its lines,
 * and quantities are typed in the Esta Solicitud column. The list form sets the mode through
 * Parametro ("AD" is read-only with Authorise and Deny), gBandera (new or existing) and the tag
 * (the request number). Saving runs inside an ordenes::Transaccion as one unit. It first sends a
 * header call, option 01 to create or 02 to update, and then one option 03 call per line that has
 * or had a quantity. cargadas_ keeps the quantities as loaded or last saved, row r matching
 * cargadas_[r-1], so a line cleared to zero is still sent. Each successful save, request or
 * decision refreshes the list form if it is open.
 */
#include "delivery/frmMov_SolProdAdicionalData.h"
#include "delivery/Entrega.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "orders/Comun.h"
#include "orders/Transaccion.h"
#include "platform/NumeroCaja.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QAction>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Format of the three quantity columns, also applied when a typed cell is normalised.
const QString kCantidad = QStringLiteral("##,##0.00");
// Background of rows whose requested quantity is above zero.
const QColor kAmarillo(0xFF, 0xFF, 0xC0); // &HC0FFFF
// Maximum length of Observaciones, applied through LimitarLongitud.
const int kMaxNotas = 4000;

// A quantity as typed: a number, with or without thousands commas; anything else is no number.
std::optional<double> leerCantidad(const QString& texto)
{
    QString t = texto.trimmed();
    // Every comma is dropped, not only thousands separators. "1,250.50" reads as 1250.5, and "1,2"
    // reads as 12.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that does not parse, and parsed infinities or NaN, count as no number.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

frmMov_SolProdAdicionalData::frmMov_SolProdAdicionalData()
{
    setObjectName(QStringLiteral("frmMov_SolProdAdicionalData"));
    setWindowTitle(QStringLiteral("Solicitud Adicional de MP/ME"));
    ordenes::fondo(this, 0xC0FFC0);
    ordenes::ventanaFija(this);
    const auto px = [](int twips) { return FlexGrid::twipsAPixeles(twips); };

    tbProduccion = new Toolbar(this,
                               {{"G", "Grabar", "", QStyle::SP_DialogSaveButton},
                                {"S", "Solicitar", "Graba y Solicita", QStyle::SP_ArrowRight},
                                {"A", "Autorizar", "", QStyle::SP_DialogYesButton},
                                {"D", "Denegar", "", QStyle::SP_DialogNoButton},
                                {"MP", "Salida", "", QStyle::SP_DialogCloseButton}},
                               [this](const QString& clave) { pulsar(clave); });
    tbProduccion->setObjectName(QStringLiteral("tbProduccion"));
    tbProduccion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbProduccion->move(0, 0);

    auto* cap = new QLabel(QStringLiteral("Orden de Producción:"), this);
    cap->setGeometry(px(120), px(1020), px(1800), px(300));
    IdOrdenProduccion = new QLineEdit(this);
    IdOrdenProduccion->setObjectName(QStringLiteral("IdOrdenProduccion"));
    IdOrdenProduccion->setAlignment(Qt::AlignRight);
    IdOrdenProduccion->setGeometry(px(1950), px(990), px(1200), px(315));
    InstalarFiltro(IdOrdenProduccion, Filtro::Enteros);
    // Enter in the order box loads that order's lines.
    connect(IdOrdenProduccion, &QLineEdit::returnPressed, this, [this] { accion([this] { GetDetalleAdicional(); }); });

    lInstru = new QLabel(QStringLiteral("Ingrese el No. de orden y presione Enter, luego en la columna [Esta Solicitud] Ingrese la "
                                        "cantidad de producto que necesita, al finalizar presione Grabar o Solicitar."),
                         this);
    lInstru->setObjectName(QStringLiteral("lInstru"));
    lInstru->setWordWrap(true);
    lInstru->setGeometry(px(3300), px(900), px(6700), px(500));

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"", "Codigo", "Articulo", "Tipo", "Proveedor", "Cantidad Requerida", "Cantidad Despachada",
                                  "Esta Solicitud"});
    vsData->setColHidden(ColTabla, true);
    vsData->setColsClave({ColTabla});
    vsData->setColAlignment(ColCodigo, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {int(ColRequerida), int(ColDespachada), int(ColSolicitud)}) {
        vsData->setColFormat(c, kCantidad);
        vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Only the Esta Solicitud cell can be edited, and never in "AD" mode. Its text is saved first
    // so a rejected value can be put back.
    vsData->setAntesDeEditar([this](int fila, int col) {
        if (col != ColSolicitud || esAD())
            return false;
        anterior_ = vsData->TextMatrix(fila, col);
        return true;
    });
    connect(vsData, &FlexGrid::despuesDeEditar, this, [this](int fila, int col) {
        if (col != ColSolicitud)
            return;
        // Past the range: said, and the cell gets back what it held.
        if (!LeerCifraTecleada(vsData->TextMatrix(fila, col), vsData->TextMatrix(0, col)))
            vsData->setTextMatrix(fila, col, anterior_);
        // Runs after a restore as well, so the cell always ends up formatted and coloured.
        normalizar(fila);
    });
    vsData->setGeometry(px(60), px(1440), px(10000), px(4000));

    auto* capNotas = new QLabel(QStringLiteral("Observaciones:"), this);
    capNotas->setGeometry(px(120), px(5500), px(2000), px(255));
    Observaciones = new QPlainTextEdit(this);
    Observaciones->setObjectName(QStringLiteral("Observaciones"));
    Observaciones->setGeometry(px(60), px(5780), px(10000), px(1300));
    LimitarLongitud(Observaciones, kMaxNotas);

    Parametro = new QLabel(this);
    Parametro->setObjectName(QStringLiteral("Parametro"));
    Parametro->hide();

    setFixedSize(px(10200), px(7575));
    tbProduccion->resize(width(), tbProduccion->sizeHint().height());
    // The caption takes the room of its text and the box follows it; the instructions take the rest of
    // the line and as many lines as they need, and the grid starts below them.
    cap->adjustSize();
    cap->move(cap->x(), IdOrdenProduccion->geometry().center().y() - cap->height() / 2);
    // The box moves right only if the sized caption would overlap it, leaving a 6-pixel gap.
    IdOrdenProduccion->move(std::max(IdOrdenProduccion->x(), cap->geometry().right() + 6), IdOrdenProduccion->y());
    const int xInstru = IdOrdenProduccion->geometry().right() + 12;
    const int anchoInstru = width() - xInstru - px(120);
    // The label never shrinks below its first height.
    lInstru->setGeometry(xInstru, lInstru->y(), anchoInstru, std::max(lInstru->height(), lInstru->heightForWidth(anchoInstru)));
    const int arriba = std::max(lInstru->geometry().bottom(), IdOrdenProduccion->geometry().bottom()) + 6;
    if (arriba > vsData->y())
        vsData->setGeometry(vsData->x(), arriba, vsData->width(), vsData->geometry().bottom() + 1 - arriba);
    entrega::centrar(this);
}

void frmMov_SolProdAdicionalData::Load()
{
    // Only the grid is emptied here.
    vsData->Clear();
}

bool frmMov_SolProdAdicionalData::esAD() const
{
    return Parametro->text() == QLatin1String("AD");
}

qint64 frmMov_SolProdAdicionalData::solicitud() const
{
    // The tag holds the request number, set by the list form or after the first save of a new
    // request.
    return qint64(ValorNumerico(tag(this)));
}

void frmMov_SolProdAdicionalData::Activate()
{
    // Save and Solicitar are shown only outside "AD", and Authorise and Deny only in "AD"; the
    // quantity column and the notes lock in "AD".
    const bool ad = esAD();
    tbProduccion->boton(QStringLiteral("G"))->setVisible(!ad);
    tbProduccion->boton(QStringLiteral("S"))->setVisible(!ad);
    tbProduccion->boton(QStringLiteral("A"))->setVisible(ad);
    tbProduccion->boton(QStringLiteral("D"))->setVisible(ad);
    vsData->setColEditable(ColSolicitud, !ad);
    Observaciones->setReadOnly(ad);
    // For an existing request the order cannot be changed, and its header and lines are read from
    // the server. A new request starts blank and editable.
    if (!gBandera) {
        IdOrdenProduccion->setReadOnly(true);
        CargarSolAdicional();
    }
}

void frmMov_SolProdAdicionalData::pulsar(const QString& clave)
{
    accion([&] {
        if (clave == QLatin1String("G")) {
            if (GrabaSolAdicional()) {
                // The list is refreshed and the form closed only after a save succeeds; on failure
                // it stays open with the user's input.
                avisarListado();
                close();
            }
        } else if (clave == QLatin1String("S")) {
            // Solicitar needs a successful save first, so the request sent is the one just stored.
            if (GrabaSolAdicional())
                SolicitarAdicional();
        } else if (clave == QLatin1String("A"))
            Decidir(true);
        else if (clave == QLatin1String("D"))
            Decidir(false);
        else if (clave == QLatin1String("MP"))
            close();
    });
}

void frmMov_SolProdAdicionalData::avisarListado()
{
    // The existence check keeps this from opening a list form that is not already shown.
    if (Forms::existe<frmMov_SolProdAdicionalCon>())
        Formulario<frmMov_SolProdAdicionalCon>()->GetSolAdicional();
}

void frmMov_SolProdAdicionalData::CargarSolAdicional()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionAdicionales"));
    c.opcion(QStringLiteral("04")).integer(QStringLiteral("IdSolicitudAdicional"), solicitud());
    const db::Answer r = Ejecutar(c);
    // An error or an empty answer leaves the form blank without a message of its own.
    if (!SinError(r) || r.eof())
        return;
    IdOrdenProduccion->setText(r[QStringLiteral("IdOrdenProduccion")].str());
    Observaciones->setPlainText(r[QStringLiteral("Observaciones")].str());
    // The lines are loaded for the order number just put in the box.
    GetDetalleAdicional();
}

void frmMov_SolProdAdicionalData::GetDetalleAdicional()
{
    // Invalid order text stops here, leaving the grid and the previously loaded order untouched.
    const auto orden = LeerNumeroCaja(IdOrdenProduccion->text(), QStringLiteral("Orden de Producción"));
    if (!orden)
        return;
    ordenCargada_ = qint32(*orden);
    vsData->Clear();
    // Cleared together with the grid so that cargadas_[r-1] keeps matching row r.
    cargadas_.clear();
    db::ServerCall c(QStringLiteral("zubGetProduccionAdicionales"));
    c.opcion(QStringLiteral("01"))
        .integer(QStringLiteral("IdOrdenProduccion"), ordenCargada_)
        .integer(QStringLiteral("IdSolicitudAdicional"), solicitud());
    db::Answer r = Ejecutar(c);
    if (!SinError(r))
        return;
    for (; !r.eof(); r.moveNext()) {
        const double adicional = r[QStringLiteral("Adicional")].toDouble();
        const int fila = vsData->AddItem({r[QStringLiteral("IdTabla")].str(), r[QStringLiteral("IdArticulo")].str(),
                                          r[QStringLiteral("Descripcion")].str(), r[QStringLiteral("Tipo")].str(),
                                          r[QStringLiteral("Proveedor")].str(),
                                          Format(r[QStringLiteral("CantidadReq")].toDouble(), kCantidad),
                                          Format(r[QStringLiteral("CantidadDes")].toDouble(), kCantidad), Format(adicional, kCantidad)},
                                         1);
        cargadas_.append(adicional);
        colorear(fila);
    }
    vsData->AutoSize(1);
}

void frmMov_SolProdAdicionalData::normalizar(int fila)
{
    const auto v = leerCantidad(vsData->TextMatrix(fila, ColSolicitud));
    vsData->setTextMatrix(fila, ColSolicitud, Format(v.value_or(0.0), kCantidad));
    colorear(fila);
}

void frmMov_SolProdAdicionalData::colorear(int fila)
{
    // Unreadable text counts as 0. Columns 1 up to the last turn yellow when the quantity is above
    // 0 and white otherwise.
    const bool pedida = leerCantidad(vsData->TextMatrix(fila, ColSolicitud)).value_or(0.0) > 0;
    for (int c = 1; c < vsData->Cols(); ++c)
        vsData->setCellBackColor(fila, c, pedida ? kAmarillo : QColor(Qt::white));
}

bool frmMov_SolProdAdicionalData::GrabaSolAdicional()
{
    // Nothing to save without an order's lines: the instruction says what to do first.
    if (ordenCargada_ == 0 || vsData->Rows() < 2) {
        // The instructions are shown as the error, since they say to load an order first.
        MensajeError(lInstru->text());
        return false;
    }
    // Every typed quantity is read before anything is sent.
    for (int fila = 1; fila < vsData->Rows(); ++fila)
        if (!LeerCifraCaja(vsData->TextMatrix(fila, ColSolicitud), QStringLiteral("Esta Solicitud")))
            return false;
    const QString notas = Observaciones->toPlainText();
    // The header and its quantities are one unit: a refused line leaves neither a new request without
    // quantities nor half of the changes.
    ordenes::Transaccion t;
    qint64 n = solicitud();
    // true means no request exists yet, so option 01 creates the header and the answer must carry
    // the new IdSolicitudAdicional.
    if (gBandera) {
        db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
        c.opcion(QStringLiteral("01"))
            .integer(QStringLiteral("IdOrdenProduccion"), ordenCargada_)
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .text(QStringLiteral("Observaciones"), notas);
        db::Answer r;
        if (!t.paso(c, {}, &r))
            return false;
        // A missing row or column counts as 0, which is rejected below before any line is sent.
        n = r.eof() || !r.hasColumn(QStringLiteral("IdSolicitudAdicional")) ? 0 : r[QStringLiteral("IdSolicitudAdicional")].toInt();
        if (n <= 0) {
            MensajeError(QStringLiteral("El servidor no devolvio el numero de la solicitud; no se grabaron las cantidades"));
            return false;
        }
    } else {
        db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
        c.opcion(QStringLiteral("02"))
            .integer(QStringLiteral("IdSolicitudAdicional"), n)
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .text(QStringLiteral("Observaciones"), notas);
        if (!t.paso(c, {}))
            return false;
    }
    // Updated only as lines are sent and stored in cargadas_ after confirmar, so a failed save
    // keeps the old baseline.
    QVector<double> enviadas = cargadas_;
    for (int fila = 1; fila < vsData->Rows(); ++fila) {
        const double cantidad = ValorNumerico(vsData->TextMatrix(fila, ColSolicitud));
        // A row past the loaded quantities has a baseline of 0.
        const double antes = fila - 1 < cargadas_.size() ? cargadas_[fila - 1] : 0.0;
        // A line lowered to 0 is sent as 0 so the server drops it.
        if (!(cantidad > 0) && !(antes > 0))
            continue;
        // The hidden ColTabla value identifies the line to the server; an invalid one stops the
        // save before confirmar.
        const auto tabla = entrega::id(vsData->TextMatrix(fila, ColTabla), QStringLiteral("La linea"));
        if (!tabla)
            return false;
        db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
        c.opcion(QStringLiteral("03"))
            .integer(QStringLiteral("IdSolicitudAdicional"), n)
            .integer(QStringLiteral("IdTabla"), *tabla)
            .decimal(QStringLiteral("Cantidad"), cantidad > 0 ? cantidad : 0.0);
        if (!t.paso(c, {}))
            return false;
        if (fila - 1 < enviadas.size())
            enviadas[fila - 1] = cantidad > 0 ? cantidad : 0.0;
    }
    t.confirmar();
    cargadas_ = enviadas;
    // After the first save of a new request, the tag becomes its number, so solicitud() now
    // returns it for Solicitar. Clearing gBandera makes a further Save send option 02 instead of
    // creating a second request, and the order is locked.
    if (gBandera) {
        setTag(this, QString::number(n));
        gBandera = false;
        IdOrdenProduccion->setReadOnly(true);
    }
    return true;
}

void frmMov_SolProdAdicionalData::SolicitarAdicional()
{
    db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
    // Option 04 uses the number from the tag, which GrabaSolAdicional has just set for a new
    // request.
    c.opcion(QStringLiteral("04")).integer(QStringLiteral("IdSolicitudAdicional"), solicitud());
    if (!SinError(Ejecutar(c)))
        return;
    avisarListado();
    close();
}

void frmMov_SolProdAdicionalData::Decidir(bool autorizar)
{
    db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
    // Option 06 authorises and 07 denies the request in the tag.
    c.opcion(autorizar ? QStringLiteral("06") : QStringLiteral("07"))
        .integer(QStringLiteral("IdSolicitudAdicional"), solicitud());
    if (!SinError(Ejecutar(c)))
        return;
    // On success the user is told, the list is refreshed and the form closes; on an error it stays
    // open.
    prompts().mensaje(QStringLiteral("Instruccion girada exitosamente"),
                      autorizar ? QStringLiteral("Autoriza") : QStringLiteral("Deniega"), Icono::Informacion);
    avisarListado();
    close();
}
