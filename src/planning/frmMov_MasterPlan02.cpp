/*
 * Turns the analysed lines of one master plan into production orders. Load fills the cost grid and
 * the auditor and area combos once. Each activation rebuilds the hidden orders grid from the
 * server, one row per formula version with its total, a lot prefix, an expiry date and notes. The
 * generate button first checks that an auditor and an area are chosen. It then builds an
 * OrdenActual from each orders row and hands it to GeneraOrdenPlan, which takes a new order number
 * and writes the order, its presentations, its positive cost quantities, its closing and its plan
 * link inside one transaction. Refused rows are collected with their reason and reported in one
 * message, after which the window closes.
 */
#include "planning/frmMov_MasterPlan02.h"
#include "planning/Planificacion.h"
#include "db/DbError.h"
#include "orders/Transaccion.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// A typed quantity reads as a number only when it is one and nothing else.
bool esNumero(const QString& texto)
{
    // Empty text fails the vacio check, so the caller writes 0 into the cell. Text with something
    // left over after the number fails the completo check and is treated the same way.
    const LecturaNumero n = LeerNumero(texto, TipoNumero::Decimal);
    return n.valido() && !n.vacio && n.completo;
}

QString prefijoLote(const QDate& dia)
{
    // The prefix is eight date digits plus "GT", ten characters in all. GeneraOrdenPlan keeps only
    // the first eight with left(8) before it appends its own "GT" and the order number.
    return dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("GT");
}

} // namespace

frmMov_MasterPlan02::frmMov_MasterPlan02()
{
    setObjectName(QStringLiteral("frmMov_MasterPlan02"));
    setWindowTitle(QStringLiteral("Generacion de Ordenes - Master Plan"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1 = new QLabel(QStringLiteral("1.- Seleccione los costos de produccion."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    vsGastos = new FlexGrid(this);
    vsGastos->setObjectName(QStringLiteral("vsGastos"));
    // The headings start at column 1 so that they line up with ColIdGasto through ColCantidad;
    // column 0 gets an empty heading.
    encabezados(vsGastos, {QString(), QStringLiteral("IdGasto"), QStringLiteral("Descripcion"), QStringLiteral("Mediciion"),
                           QStringLiteral("Cantidad")});
    // The cost ID is hidden from the user but is still read back in GeneraOrdenPlan as
    // IdCostoProduccion for each cost line.
    vsGastos->setColHidden(ColIdGasto, true);
    vsGastos->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    vsGastos->setColFormat(ColCantidad, QStringLiteral("#,###.##"));
    vsGastos->setColEditable(ColCantidad, true);
    // The pre-edit hook stores the cell's current text in anterior_ so the post-edit handler can
    // put it back. Returning false for any column other than ColCantidad keeps those columns
    // read-only.
    vsGastos->setAntesDeEditar([this](int fila, int col) {
        anterior_ = vsGastos->TextMatrix(fila, col);
        return col == ColCantidad;
    });
    connect(vsGastos, &FlexGrid::despuesDeEditar, this, [this](int fila, int col) {
        if (col != ColCantidad)
            return;
        // Past the range: said, and the cell gets back what it held; other text is 0.
        if (!LeerCifraTecleada(vsGastos->TextMatrix(fila, col), vsGastos->TextMatrix(0, col)))
            vsGastos->setTextMatrix(fila, col, anterior_);
        else if (!esNumero(vsGastos->TextMatrix(fila, col)))
            vsGastos->setTextMatrix(fila, col, QStringLiteral("0"));
    });
    Label2 = new QLabel(QStringLiteral("2.- Seleccione Auditor de Calidad"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    IdAuditorCalidad = new IdCombo(this);
    IdAuditorCalidad->setObjectName(QStringLiteral("IdAuditorCalidad"));
    Label3 = new QLabel(QStringLiteral("3.- Seleccione Area de Produccion"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    IdArea = new IdCombo(this);
    IdArea->setObjectName(QStringLiteral("IdArea"));
    cmdGenerar = boton(this, "cmdGenerar", QStringLiteral("Generar Ordenes"));
    connect(cmdGenerar, &QPushButton::clicked, this, [this] { accion([this] { GenerarOrdenes(); }); });
    vsOrdenes = new FlexGrid(this);
    vsOrdenes->setObjectName(QStringLiteral("vsOrdenes"));
    encabezados(vsOrdenes, {QString(), QStringLiteral("IdVersionFormula"), QStringLiteral("Total"), QStringLiteral("Lote"),
                            QStringLiteral("Vence"), QStringLiteral("Notas")});
    vsOrdenes->setColAlignment(ColVersion, Qt::AlignCenter);
    vsOrdenes->setColAlignment(ColTotal, Qt::AlignRight | Qt::AlignVCenter);
    vsOrdenes->setColAlignment(ColVence, Qt::AlignCenter);
    vsOrdenes->hide(); // below the visible part of the window: the user never sees it

    // vsOrdenes is never added to the layout; it only holds the rows that GenerarOrdenes walks.
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(vsGastos, 1);
    v->addWidget(Label2);
    v->addWidget(IdAuditorCalidad);
    v->addWidget(Label3);
    v->addWidget(IdArea);
    v->addWidget(cmdGenerar);
    setFixedSize(460, 420);
    centrar(this);
}

qint64 frmMov_MasterPlan02::plan() const
{
    // The tag is read again on every call, so every server call uses the tag's current value. The
    // cast truncates the double from ValorNumerico toward zero.
    return qint64(ValorNumerico(tag(this)));
}

void frmMov_MasterPlan02::Load()
{
    // Costs and combos are loaded once here, while the orders are reloaded in Activate, so
    // quantities the user typed survive a reactivation.
    GetCostos();
    db::ServerCall auditores(QStringLiteral("zubGetProduccionAuditorC"));
    auditores.opcion(QStringLiteral("03"));
    LlenarCombo(IdAuditorCalidad, QStringLiteral("AuditorCalidad"), QStringLiteral("IdAuditorCalidad"), auditores);
    // Areas come from a named query filtered on Estado and ordered by name; auditors come from the
    // server call above.
    LlenarCombo(IdArea, QStringLiteral("AreaProduccion"), QStringLiteral("IdArea"),
                db::NamedQuery{QStringLiteral("AreasActivas"),
                               QStringLiteral("Select IdArea, AreaProduccion From ProduccionAreas Where Estado='A' Order By "
                                              "AreaProduccion"),
                               {},
                               {}});
}

void frmMov_MasterPlan02::Activate()
{
    // The typed cost quantities stay; only the orders follow the server.
    GetOrdenesPlan();
}

void frmMov_MasterPlan02::GetCostos()
{
    // Cutting the grid back to its heading row stops repeated loads from stacking duplicate rows.
    vsGastos->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionCostos"));
    c.opcion(QStringLiteral("D")).integer(QStringLiteral("IdFormula"), 0);
    const db::Answer r = Ejecutar(c);
    // AddItem starts at ColIdGasto, so the four values land in ID, description, measurement and
    // quantity. The server's Cantidad becomes the starting quantity that the user can then change.
    for (int i = 0; i < r.rowCount(); ++i)
        vsGastos->AddItem({r.value(i, QStringLiteral("IdCostoProduccion")).str(),
                           r.value(i, QStringLiteral("CostoProduccion")).str(),
                           r.value(i, QStringLiteral("TipoMedicion")).str(), r.value(i, QStringLiteral("Cantidad")).str()},
                          ColIdGasto);
    vsGastos->AutoSize(1);
}

void frmMov_MasterPlan02::GetOrdenesPlan()
{
    vsOrdenes->setRows(1);
    {
        db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
        c.opcion(QStringLiteral("03")).integer(QStringLiteral("IdMasterPlan"), plan());
        const db::Answer r = Ejecutar(c);
        // The server date is fetched only when there are rows, and the same prefix goes into every
        // row's Lote. GenerarOrdenes later overwrites it with the prefix of its own run date.
        const QString prefijo = r.rowCount() > 0 ? prefijoLote(FechaServidor().date()) : QString();
        // Only three values are given, version, total and lot, starting at ColVersion; Vence and
        // Notas are filled in by the two loops below.
        for (int i = 0; i < r.rowCount(); ++i)
            vsOrdenes->AddItem({r.value(i, QStringLiteral("IdVersionFormula")).str(), r.value(i, QStringLiteral("Total")).str(),
                                prefijo},
                               ColVersion);
    }
    // Expiry needs one server call per row and is taken from the first answer row. It is written
    // as yyyy-MM-dd, the exact format GenerarOrdenes parses back.
    for (int fila = 1; fila < vsOrdenes->Rows(); ++fila) {
        db::ServerCall c(QStringLiteral("zubGetFormulas"));
        c.opcion(QStringLiteral("14")).integer(QStringLiteral("IdTabla"), vsOrdenes->TextMatrix(fila, ColVersion).toLongLong());
        vsOrdenes->setTextMatrix(fila, ColVence,
                                 Ejecutar(c).value(0, QStringLiteral("Fecha")).toDateTime().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Notes need one call per row, keyed by both the formula version and the plan number.
    for (int fila = 1; fila < vsOrdenes->Rows(); ++fila) {
        db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
        c.opcion(QStringLiteral("05"))
            .integer(QStringLiteral("IdVersionFormula"), vsOrdenes->TextMatrix(fila, ColVersion).toLongLong())
            .integer(QStringLiteral("IdMasterPlan"), plan());
        vsOrdenes->setTextMatrix(fila, ColNotas, Ejecutar(c).value(0, QStringLiteral("Notas")).str());
    }
    vsOrdenes->AutoSize(1);
}

void frmMov_MasterPlan02::GenerarOrdenes()
{
    // A tag that reads as 0 means nothing is chosen. The auditor is checked before the area, so
    // only the first missing choice is reported.
    if (ValorNumerico(tag(IdAuditorCalidad)) == 0) {
        prompts().mensaje(QStringLiteral("Seleccione un Auditor de Calidad"), QStringLiteral("Error"), Icono::Informacion,
                          Botones::Ok);
        return;
    }
    if (ValorNumerico(tag(IdArea)) == 0) {
        MensajeError(QStringLiteral("Debe seleccionar un Area de Proudcion"));
        return;
    }
    // One server date for the whole run: every lot and production date of the run is of the same day.
    const QDate hoy = FechaServidor().date();
    // The row count is read once. filas - 1 is the number of orders in the summary: a grid of 4
    // rows means 3 orders.
    const int filas = vsOrdenes->Rows();
    int generadas = 0;
    QStringList rechazadas;
    for (int fila = 1; fila < filas; ++fila) {
        // The lot is reset to today's prefix before it is copied into o; GeneraOrdenPlan then
        // appends GT and the order number.
        vsOrdenes->setTextMatrix(fila, ColLote, prefijoLote(hoy));
        OrdenActual o;
        o.version = vsOrdenes->TextMatrix(fila, ColVersion).toLongLong();
        o.cantidad = ValorNumerico(vsOrdenes->TextMatrix(fila, ColTotal));
        o.lote = vsOrdenes->TextMatrix(fila, ColLote);
        // An empty or malformed Vence cell gives a null QDate, which later formats to empty text
        // for FVenc.
        o.vence = QDate::fromString(vsOrdenes->TextMatrix(fila, ColVence), QStringLiteral("yyyy-MM-dd"));
        o.notas = vsOrdenes->TextMatrix(fila, ColNotas);
        QString motivo;
        // A positive return is the new order number. A return of 0 leaves the refusal in motivo,
        // and the loop moves on to the next row.
        if (GeneraOrdenPlan(o, hoy, motivo) > 0)
            ++generadas;
        else
            rechazadas << QStringLiteral("Version %1: %2").arg(o.version).arg(motivo);
    }
    // With 3 orders and one refused, the message reads "Se generaron 2 de 3 ordenes." followed by
    // that row's "Version n: reason" line.
    if (rechazadas.isEmpty())
        prompts().mensaje(QStringLiteral("Ordenes generadas: %1").arg(generadas), QString(), Icono::Ninguno, Botones::Ok);
    else
        prompts().mensaje(QStringLiteral("Se generaron %1 de %2 ordenes.\n\rNo se generaron:\n\r").arg(generadas).arg(filas - 1) +
                              rechazadas.join(QStringLiteral("\n\r")),
                          QString(), Icono::Exclamacion, Botones::Ok);
    // The window closes after the summary whether or not every order was generated.
    close();
}

qint64 frmMov_MasterPlan02::GeneraOrdenPlan(OrdenActual& o, const QDate& hoy, QString& motivo)
{
    // Every DbError raised below is turned into a refusal of this order alone through the catch at
    // the end.
    try {
        {
            // This call runs before the Transaccion below is created, so it is outside that unit.
            // Its CORRE value becomes the order number used by every later step.
            db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
            c.add(QStringLiteral("OPCION"), QStringLiteral("01"));
            o.numero = Ejecutar(c).value(0, QStringLiteral("CORRE")).toInt();
        }
        // For order 57, the lot becomes the first eight characters of the row's prefix followed by
        // "GT57".
        o.lote = o.lote.left(8) + QStringLiteral("GT") + QString::number(o.numero);
        // The order's writes form one unit: a refused step leaves no half order behind, and the
        // refusal is shown as it comes.
        ordenes::Transaccion t;
        db::Answer r;
        // Each step runs inside t and leaves its answer in r. On refusal, motivo takes the
        // answer's Error text, prefixed with the step name when one is given, for example "Master
        // Plan: " plus the error.
        auto paso = [&](const db::ServerCall& c, const QString& nombre) {
            if (t.paso(c, nombre, &r))
                return true;
            const QString error = r.value(0, QStringLiteral("Error")).str();
            motivo = nombre.isEmpty() ? error : nombre + QStringLiteral(": ") + error;
            return false;
        };
        {
            db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
            c.add(QStringLiteral("OPCION"), QStringLiteral("02"))
                .integer(QStringLiteral("IdVersionFormula"), o.version)
                .integer(QStringLiteral("CStandard"), 1)
                .integer(QStringLiteral("IdOrdenProduccion"), o.numero)
                .decimal(QStringLiteral("Cantidad"), o.cantidad)
                .integer(QStringLiteral("IdLote"), 0)
                .integer(QStringLiteral("IdAuditorCalidad"), qint64(ValorNumerico(tag(IdAuditorCalidad))))
                .text(QStringLiteral("NumeroLote"), o.lote)
                .text(QStringLiteral("FProd"), hoy.toString(QStringLiteral("yyyy-MM-dd")))
                .text(QStringLiteral("FVenc"), o.vence.toString(QStringLiteral("yyyyMMdd")))
                .text(QStringLiteral("IdUsuario"), gIdUsuario)
                .text(QStringLiteral("IgnoraTipo"), QStringLiteral("N"))
                .text(QStringLiteral("Observaciones"), o.notas)
                .integer(QStringLiteral("IdArea"), qint64(ValorNumerico(tag(IdArea))))
                .integer(QStringLiteral("IdMasterPlan"), plan());
            // This step is unnamed, so motivo holds only the error text. Every early return below
            // skips t.confirmar().
            if (!paso(c, {}))
                return 0;
        }
        {
            db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
            c.opcion(QStringLiteral("04"))
                .integer(QStringLiteral("IdVersionFormula"), o.version)
                .integer(QStringLiteral("IdMasterPlan"), plan());
            if (!paso(c, QStringLiteral("Presentaciones")))
                return 0;
            // The answer is copied because r is overwritten by each paso call inside the loop.
            const db::Answer presentaciones = r;
            // One presentation line is written per row of the answer; an empty answer writes none
            // and the run carries on.
            for (int i = 0; i < presentaciones.rowCount(); ++i) {
                db::ServerCall l(QStringLiteral("zubSetOrdenProduccion"));
                l.add(QStringLiteral("OPCION"), QStringLiteral("03"))
                    .integer(QStringLiteral("IDORDENPRODUCCION"), o.numero)
                    .integer(QStringLiteral("IDPRESENTACION"), presentaciones.value(i, QStringLiteral("IdPresentacion")).toInt())
                    .decimal(QStringLiteral("CANTIDAD"), presentaciones.value(i, QStringLiteral("Cantidad")).toDouble());
                if (!paso(l, QString::fromUtf8("Presentación %1").arg(presentaciones.value(i, QStringLiteral("IdPresentacion")).str())))
                    return 0;
            }
        }
        // Cost lines come from the visible grid, so the same quantities are applied to every order
        // of the run.
        for (int i = 1; i < vsGastos->Rows(); ++i) {
            const double cantidad = ValorNumerico(vsGastos->TextMatrix(i, ColCantidad));
            // The negated test also skips a quantity that is not a number, along with zero and
            // negative quantities.
            if (!(cantidad > 0))
                continue;
            db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
            c.opcion(QStringLiteral("05"))
                .integer(QStringLiteral("IdOrdenProduccion"), o.numero)
                .integer(QStringLiteral("IdCostoProduccion"), vsGastos->TextMatrix(i, ColIdGasto).toLongLong())
                .decimal(QStringLiteral("CANTIDAD"), cantidad);
            // The step is named by the cost's description, so a refusal says which cost line
            // failed.
            if (!paso(c, QStringLiteral("Costo %1").arg(vsGastos->TextMatrix(i, ColGasto))))
                return 0;
        }
        {
            db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
            c.opcion(QStringLiteral("06")).integer(QStringLiteral("IdOrdenProduccion"), o.numero);
            if (!paso(c, QStringLiteral("Cierre de la orden")))
                return 0;
        }
        {
            db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
            c.opcion(QStringLiteral("05"))
                .integer(QStringLiteral("IdOrdenProduccion"), o.numero)
                .integer(QStringLiteral("IdVersionFormula"), o.version)
                .integer(QStringLiteral("IdMasterPlan"), plan());
            if (!paso(c, QStringLiteral("Master Plan")))
                return 0;
        }
        // The unit is confirmed only once every step has passed; each failing path returns 0
        // before reaching this line.
        t.confirmar();
        return o.numero;
    } catch (const db::DbError& e) {
        // A statement that failed stops this order only (the unit is undone); the run goes on.
        motivo = e.description();
        return 0;
    }
}
