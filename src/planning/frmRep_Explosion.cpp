/*
 * A material explosion report. cCargar fills vsData with the formulas whose codes fall between the
 * two typed codes. The user then types a quantity per row, and each edit fetches the cost per kilo
 * and writes the cost and total. cExplotar takes a new correlative and sends every row with a
 * positive quantity under it, then reads the explosion back into the hidden vsExport grid and
 * exports it; cExport2 exports vsData as shown. Row 0 of vsData holds the headings and data rows
 * start at 1.
 */
#include "planning/frmRep_Explosion.h"
#include "planning/Planificacion.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Xlsx.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace planificacion;

namespace {

// Cost and total are shown with two decimals and thousands separators.
const QString kDos = QStringLiteral("##,##0.00");

} // namespace

frmRep_Explosion::frmRep_Explosion()
{
    setObjectName(QStringLiteral("frmRep_Explosion"));
    setWindowTitle(QStringLiteral("Explosion de Materiales"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);
    IdArticuloIni = new QLineEdit(this);
    IdArticuloIni->setObjectName(QStringLiteral("IdArticuloIni"));
    IdArticuloIni->setMaxLength(20);
    IdArticuloFin = new QLineEdit(this);
    IdArticuloFin->setObjectName(QStringLiteral("IdArticuloFin"));
    IdArticuloFin->setMaxLength(20);
    cCargar = boton(this, "cCargar", QStringLiteral("Cargar Formulas"));
    cExplotar = boton(this, "cExplotar", QStringLiteral("Exportar Explosion"));
    cExport2 = boton(this, "cExport2", QStringLiteral("Exportar Listado"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("IdTabla"), QStringLiteral("Codigo"), QStringLiteral("Articulo"),
                         QStringLiteral("Version"), QStringLiteral("Cantidad en Kg/Uni"), QStringLiteral("Costo por Kilo"),
                         QStringLiteral("Costo Total")});
    vsData->setSeleccionPorFila(false);
    // The widths are indexed by column; entry 0 is never read, because the loops start at column
    // 1.
    const int anchos[] = {0, 780, 1185, 1125, 1080, 1395, 1080, 1080};
    // The design widths, widened where a heading would not show whole before the first load.
    for (int c = 1; c <= ColTotal; ++c)
        vsData->setColWidth(c, anchos[c]);
    for (int c = 1; c <= ColTotal; ++c)
        vsData->setColumnWidth(c, std::max(vsData->columnWidth(c), vsData->horizontalHeader()->sectionSizeHint(c)));
    // The IdLink column is hidden but kept as the key. CalculaCostoLinea and GeneraExplosionRango
    // read it back to address each formula.
    vsData->setColHidden(ColIdLink, true);
    vsData->setColsClave({ColIdLink});
    for (int c : {int(ColCantidad), int(ColCosto), int(ColTotal)})
        vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColEditable(ColCantidad, true);
    // Records the cell's text before an edit, so that CalculaCostoLinea can restore it. Returning
    // true only for ColCantidad makes the quantity the only editable column.
    vsData->setAntesDeEditar([this](int fila, int col) {
        anterior_ = vsData->TextMatrix(fila, col);
        return col == ColCantidad;
    });
    // Only a carrier for the export: never shown.
    vsExport = new FlexGrid(this);
    vsExport->setObjectName(QStringLiteral("vsExport"));
    vsExport->setFixedCols(1);
    vsExport->setRows(1);
    vsExport->hide();

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Codigo Inicial:"), this), 0, 0);
    g->addWidget(IdArticuloIni, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Codigo Final:"), this), 0, 2);
    g->addWidget(IdArticuloFin, 0, 3);
    g->addWidget(cCargar, 0, 4);
    g->addWidget(cExplotar, 0, 5);
    g->addWidget(cExport2, 0, 6);
    g->addWidget(vsData, 1, 0, 1, 7);
    g->setRowStretch(1, 1);
    setFixedSize(860, 520);
    centrar(this);

    conectar(cCargar, &QPushButton::clicked, this, [this] { GetFormulasRango(); });
    conectar(cExplotar, &QPushButton::clicked, this, [this] { GeneraExplosionRango(); });
    conectar(cExport2, &QPushButton::clicked, this, [this] { ExportaListado(); });
    // The row's cost is worked out after each finished edit; since only the quantity can be
    // edited, that is a quantity change.
    connect(vsData, &FlexGrid::despuesDeEditar, this, [this](int fila, int) { accion([=, this] { CalculaCostoLinea(fila); }); });
}

void frmRep_Explosion::Load()
{
    // Load leaves only the heading row.
    vsData->setRows(1);
}

void frmRep_Explosion::Unload(bool&)
{
    MostrarMenu();
}

void frmRep_Explosion::GetFormulasRango()
{
    // Earlier rows are dropped first, because AppendFromAnswer adds to what the grid holds.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("08"))
        .text(QStringLiteral("FInicial"), IdArticuloIni->text())
        .text(QStringLiteral("FFinal"), IdArticuloFin->text());
    const db::Answer r = Ejecutar(c);
    // The four fields are listed in the same order as the columns from ColIdLink onward, and the
    // quantity and cost columns start empty.
    vsData->AppendFromAnswer(r, {QStringLiteral("IdLink"), QStringLiteral("Codigo"), QStringLiteral("Articulo"),
                                 QStringLiteral("Version")},
                             ColIdLink);
    vsData->AutoSize(1);
}

void frmRep_Explosion::CalculaCostoLinea(int fila)
{
    // The heading row 0 and rows past the end are ignored.
    if (fila < 1 || fila >= vsData->Rows())
        return;
    // A quantity past the range is said and the cell gets back what it held; other text is no quantity.
    if (!LeerCifraTecleada(vsData->TextMatrix(fila, ColCantidad), vsData->TextMatrix(0, ColCantidad))) {
        vsData->setTextMatrix(fila, ColCantidad, anterior_);
        return;
    }
    double cantidad = 0;
    if (!leerCantidad(vsData->TextMatrix(fila, ColCantidad), cantidad)) {
        vsData->setTextMatrix(fila, ColCantidad, QString());
        return;
    }
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // Only row 0 of the answer is read. The total is cost times quantity, so a cost of 12.5 and a
    // quantity of 4 show 12.50 and 50.00.
    c.opcion(QStringLiteral("09")).integer(QStringLiteral("IdTabla"), vsData->TextMatrix(fila, ColIdLink).toLongLong());
    const db::Answer r = Ejecutar(c);
    const double costo = r.value(0, QStringLiteral("Costo")).toDouble();
    vsData->setTextMatrix(fila, ColCosto, Format(costo, kDos));
    vsData->setTextMatrix(fila, ColTotal, Format(costo * cantidad, kDos));
}

QString frmRep_Explosion::GeneraExplosionRango()
{
    // Each press takes a fresh IdExplosion from GetCorrelativo, and all rows of this run are sent
    // under that id.
    idExplosion_ = GetCorrelativo(QStringLiteral("PrdEx"));
    for (int i = 1; i < vsData->Rows(); ++i) {
        double cantidad = 0;
        // Rows with a blank, unreadable, zero or negative quantity are skipped.
        if (!leerCantidad(vsData->TextMatrix(i, ColCantidad), cantidad) || !(cantidad > 0))
            continue;
        db::ServerCall c(QStringLiteral("zubRepExplosion"));
        c.opcion(QStringLiteral("01"))
            .integer(QStringLiteral("IdExplosion"), idExplosion_)
            .integer(QStringLiteral("IdLink"), vsData->TextMatrix(i, ColIdLink).toLongLong())
            .decimal(QStringLiteral("Cantidad"), cantidad);
        // The loop stops at the first refused row and returns an empty path; rows already sent are
        // not withdrawn.
        if (!SinError(Ejecutar(c)))
            return {};
    }
    return ExportaExplosion();
}

QString frmRep_Explosion::ExportaExplosion()
{
    db::ServerCall c(QStringLiteral("zubRepExplosion"));
    c.opcion(QStringLiteral("02")).integer(QStringLiteral("IdExplosion"), idExplosion_);
    vsExport->FillFromAnswer(Ejecutar(c));
    // After the export, the hidden grid is cut back to its single heading row, so it holds nothing
    // between runs.
    const QString ruta = exportar(vsExport, 1);
    vsExport->setRows(1);
    return ruta;
}

QString frmRep_Explosion::ExportaListado()
{
    return exportar(vsData, ColCodigo);
}

QString frmRep_Explosion::exportar(FlexGrid* g, int col)
{
    // Both exports go through xlsx::ExportarGrid with 0 as its second argument, and the path it
    // answers is returned unchanged.
    return xlsx::ExportarGrid(g, 0, col);
}
