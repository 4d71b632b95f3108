/*
 * Lists the pending production lines from the server and lets the user mark each one P or S in the
 * last column, which is the only column open to editing. Choosing an entry in the area combo
 * reloads every line, and every loaded line starts as P. A double-click adds up the Kg/U of each P
 * line with the same article and type as the selected row. It then passes the article, its type
 * and that sum to frmMov_PlaneacionDet through the tags and text of that window's labels. Closing
 * the window shows the menu again.
 */
#include "planning/frmMov_Planeacion.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_PlaneacionDet.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QLabel>

using namespace planificacion;

namespace {
// Two-decimal format with thousands separators, used for the quantities shown here and for the
// total passed to the detail window.
const QString kDos = QStringLiteral("##,##0.00");
}

frmMov_Planeacion::frmMov_Planeacion()
{
    setObjectName(QStringLiteral("frmMov_Planeacion"));
    setWindowTitle(QStringLiteral("Planeacion de Produccion"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);
    IdAreaProduccion = new IdCombo(this);
    IdAreaProduccion->setObjectName(QStringLiteral("IdAreaProduccion"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // There are twelve headers. Column 0 and the four id columns are blank; ColIdTabla through
    // ColIdTipoArticulo are hidden just below.
    encabezados(vsData, {QString(), QString(), QString(), QString(), QString(), QStringLiteral("Origen"),
                         QStringLiteral("Articulo"), QStringLiteral("Tipo"), QStringLiteral("Presentacion"),
                         QStringLiteral("Cantidad"), QStringLiteral("Cantidad en Kg/U"), QStringLiteral("[S]urtir o [P]roducir")});
    vsData->setSeleccionPorFila(false);
    for (int c = ColIdTabla; c <= ColIdTipoArticulo; ++c)
        vsData->setColHidden(c, true);
    vsData->setColsClave({ColIdTabla});
    vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColAlignment(ColKU, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColAlignment(ColDecision, Qt::AlignCenter);
    vsData->setColEditable(ColDecision, true);
    // Input in the decision column goes through the uppercase filter before despuesDeEditar checks
    // it, and that check accepts only "P" or "S".
    vsData->setColFiltro(ColDecision, Filtro::Mayusculas);
    // Only the decision column may be edited, whichever cell the user tries.
    vsData->setAntesDeEditar([](int, int col) { return col == ColDecision; });
    lOrigenes = new QLabel(QStringLiteral("Origenes:\nS = Para Surtir Sucursal\nC = Para Surtir Clientes\n"
                                          "E = Para Exportar\nP = Produccion para Stock"),
                           this);
    lOrigenes->setObjectName(QStringLiteral("lOrigenes"));

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Area de Produccion:"), this), 0, 0);
    g->addWidget(IdAreaProduccion, 0, 1);
    g->addWidget(vsData, 1, 0, 1, 3);
    g->addWidget(lOrigenes, 2, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    setFixedSize(900, 560);
    centrar(this);

    // Every pick reloads the lines, the entry already chosen too.
    conectar(IdAreaProduccion, &IdCombo::eleccion, this, [this] {
        // An index of -1 means no entry is chosen, which is the state CargarAreas leaves. In that
        // case nothing is loaded.
        if (IdAreaProduccion->currentIndex() >= 0)
            GetPlaneacion();
    });
    connect(vsData, &FlexGrid::despuesDeEditar, this, [this](int fila, int col) {
        // After an edit, any value other than P or S is cleared. For example, "X" leaves an empty
        // cell, which AbrirDetallePlan counts as neither.
        const QString t = vsData->TextMatrix(fila, col);
        if (col == ColDecision && t != QLatin1String("P") && t != QLatin1String("S"))
            vsData->setTextMatrix(fila, col, QString());
    });
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { AbrirDetallePlan(); });
}

void frmMov_Planeacion::Load()
{
    // The combo is left with no choice and the grid is emptied; lines appear only once the user
    // picks an area.
    CargarAreas();
    vsData->setRows(1);
}

void frmMov_Planeacion::Activate()
{
    // Back from the detail the window itself holds the focus: hand it to the grid.
    if (focusWidget() == this)
        vsData->setFocus();
}

void frmMov_Planeacion::Unload(bool&)
{
    MostrarMenu();
}

void frmMov_Planeacion::CargarAreas()
{
    IdAreaProduccion->limpiar();
    // The only entry, written in the "caption;id" form, carries id 0.
    IdAreaProduccion->AddItem(QStringLiteral("TODAS LAS AREAS;0"));
    IdAreaProduccion->sinEleccion();
}

void frmMov_Planeacion::GetPlaneacion()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetMovProduccion"));
    // The call sends only option "F". The chosen area is not part of it, so each pick loads the
    // same set of lines.
    c.opcion(QStringLiteral("F"));
    const db::Answer r = Ejecutar(c);
    // Each answer row fills the columns in enum order from ColIdTabla. ColVacia gets an empty
    // string, and the decision starts as "P".
    for (int i = 0; i < r.rowCount(); ++i)
        vsData->AddItem({r.value(i, QStringLiteral("IdTabla")).str(), QString(), r.value(i, QStringLiteral("IdArticulo")).str(),
                         r.value(i, QStringLiteral("IdTipoArticulo")).str(), r.value(i, QStringLiteral("Origen")).str(),
                         r.value(i, QStringLiteral("Articulo")).str(), r.value(i, QStringLiteral("Tipo")).str(),
                         r.value(i, QStringLiteral("Presentacion")).str(),
                         Format(r.value(i, QStringLiteral("Cantidad")).toDouble(), kDos),
                         Format(r.value(i, QStringLiteral("KU")).toDouble(), kDos), QStringLiteral("P")},
                        ColIdTabla);
    vsData->AutoSize(1);
}

void frmMov_Planeacion::AbrirDetallePlan()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    const QString articulo = vsData->TextMatrix(fila, ColIdArticulo);
    // The article type is taken from the numeric value of the hidden type column, read as a 32-bit
    // integer.
    const LecturaNumero tipoLeido = LeerNumero(ValorNumerico(vsData->TextMatrix(fila, ColIdTipoArticulo)), TipoNumero::Entero32);
    const qint64 tipo = tipoLeido.entero;
    double suma = 0;
    // Scans from row 1, since row 0 is the header. Example: lines A/1 P 10.00, A/1 S 5.00 and A/1
    // P 2.50 give a sum of 12.50; the S line is left out.
    for (int i = 1; i < vsData->Rows(); ++i)
        if (qint64(ValorNumerico(vsData->TextMatrix(i, ColIdTipoArticulo))) == tipo &&
            vsData->TextMatrix(i, ColDecision) == QLatin1String("P") && vsData->TextMatrix(i, ColIdArticulo) == articulo)
            suma += ValorNumerico(vsData->TextMatrix(i, ColKU));
    // !(suma > 0) rejects zero, negative and NaN totals. This includes a selected S line whose
    // article has no P lines at all.
    if (!(suma > 0)) {
        MensajeError(QStringLiteral("La produccion debe ser mayor a cero"));
        return;
    }
    frmMov_PlaneacionDet* det = Formulario<frmMov_PlaneacionDet>();
    // The ids go into the tags of the detail's hidden labels and the captions into its visible
    // labels. Cantidad gets the formatted sum, which GetComponentesVersion reads back as a number.
    setTag(det->IdArticulo, articulo);
    det->Articulo->setText(vsData->TextMatrix(fila, ColArticulo));
    setTag(det->IdTipoArticulo, QString::number(tipo));
    det->Tipo->setText(vsData->TextMatrix(fila, ColTipo));
    det->Cantidad->setText(Format(suma, kDos));
    // The detail opens as a child of this window. On return, Activate gives the focus to the grid.
    mostrarHijo(det, this);
}
