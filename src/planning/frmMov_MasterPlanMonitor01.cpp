/*
 * Shows the production orders of area 1 in a large-type grid and reloads them every 15 seconds
 * while the window is loaded. Load fills the grid once and then starts the timer. Each tick stops
 * the timer, reloads inside accion and starts it again. Asignar opens the keypad window for the
 * selected order and notes which control had the focus, so that the keypad's closing can hand the
 * focus back. Unload stops the timer and closes any open keypad after clearing its opener.
 */
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_MasterPlanMonitor02.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// Builds an Arial Narrow font at the given point size; the button, the grid cells and the grid
// header all use it.
QFont narrow(double puntos)
{
    QFont f(QStringLiteral("Arial Narrow"));
    f.setPointSizeF(puntos);
    return f;
}

// The monitor stands on the system's window (text background) colour, not the dialog grey.
void fondoVentana(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

frmMov_MasterPlanMonitor01::frmMov_MasterPlanMonitor01()
{
    setObjectName(QStringLiteral("frmMov_MasterPlanMonitor01"));
    setWindowTitle(QStringLiteral("Monitor de Ordenes - Area []"));
    fondoVentana(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    cmdAsignar = boton(this, "cmdAsignar", QStringLiteral("Asignar Orden"));
    cmdAsignar->setFont(narrow(14.25));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    vsData->setFont(narrow(14.25));
    vsData->horizontalHeader()->setFont(narrow(14.25));
    // The row height follows the large font: its line height plus 8 pixels, so 14.25-point text is
    // not clipped.
    vsData->verticalHeader()->setDefaultSectionSize(QFontMetrics(narrow(14.25)).height() + 8);
    encabezados(vsData, {QString(), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Codigo"),
                         QStringLiteral("Articulo")});
    vsData->setColsClave({ColNumero});
    // There is one width per column, from index 0 (the unnamed leading column) through
    // ColArticulo. The loop reads anchos[c], so the array needs ColArticulo + 1 = 5 entries.
    const int anchos[] = {105, 1500, 1800, 1500, 5000};
    for (int c = 0; c <= ColArticulo; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColFormat(ColNumero, QStringLiteral("#,###"));
    vsData->setColNumeric(ColNumero, true);
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setOrdenarAlClic(true);
    tOrdenes = new QTimer(this);
    tOrdenes->setObjectName(QStringLiteral("tOrdenes"));
    // 15000 ms is 15 seconds between reloads; the timer only starts in Load.
    tOrdenes->setInterval(15000);
    connect(tOrdenes, &QTimer::timeout, this, [this] { tOrdenes_Timer(); });

    conectar(cmdAsignar, &QPushButton::clicked, this, [this] { Asignar(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(cmdAsignar);
    v->addWidget(vsData, 1);
    // The fixed size is given in twips and converted to pixels.
    setFixedSize(FlexGrid::twipsAPixeles(11400), FlexGrid::twipsAPixeles(8400));
    centrar(this);
}

void frmMov_MasterPlanMonitor01::Load()
{
    // The grid is filled before the timer starts, so the first automatic refresh comes 15 seconds
    // after the initial load.
    CargarOrdenes();
    tOrdenes->start();
}

void frmMov_MasterPlanMonitor01::Unload(bool&)
{
    // Stopped first, so no tick reloads the grid while the window is being unloaded.
    tOrdenes->stop();
    // The keypad belongs to the monitor: it would otherwise assign from a list nobody sees.
    if (Forms::existe<frmMov_MasterPlanMonitor02>()) {
        frmMov_MasterPlanMonitor02* teclado = Formulario<frmMov_MasterPlanMonitor02>();
        teclado->setOpener(nullptr); // nothing to give the focus back to
        teclado->close();
    }
}

void frmMov_MasterPlanMonitor01::tOrdenes_Timer()
{
    // Stopped while it runs, so a failure's message box does not pile up further ticks behind it.
    tOrdenes->stop();
    // The timer starts again only after accion returns, so the 15 seconds count from the end of
    // each reload rather than from its start.
    accion([this] { CargarOrdenes(); });
    tOrdenes->start();
}

void frmMov_MasterPlanMonitor01::CargarOrdenes()
{
    // Keeps only the header row and drops the old data rows before the answer is appended.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // The area id sent is always 1.
    c.opcion(QStringLiteral("35")).integer(QStringLiteral("IdArea"), 1);
    const db::Answer r = Ejecutar(c);
    // The four answer fields fill the columns from ColNumero onward, in order: IdOrdenProduccion
    // to Numero, FechaCrea to Fecha, IdArticulo to Codigo, and Articulo to Articulo.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdOrdenProduccion"), QStringLiteral("FechaCrea"), QStringLiteral("IdArticulo"),
                              QStringLiteral("Articulo")},
                             ColNumero,
                             {{QStringLiteral("FechaCrea"), [](const db::Celda& v) {
                                   // A null FechaCrea gives an empty cell; any other value is
                                   // formatted as a short date.
                                   return v.isNull() ? QString() : Format(v.toDateTime(), QStringLiteral("Short Date"));
                               }}});
    vsData->AutoSize(1);
}

void frmMov_MasterPlanMonitor01::Asignar()
{
    // Row 0 is the header, so 0 means no order row is selected, and nothing opens.
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    frmMov_MasterPlanMonitor02* w = Formulario<frmMov_MasterPlanMonitor02>();
    w->setOrden(vsData->TextMatrix(fila, ColNumero));
    // The monitor stays enabled and refreshing; the keypad only hands the focus back when it closes.
    w->setOpener(this);
    // ... to the control the operator was using (the list by default), so the keys work on at once.
    if (teclado_ != w) {
        // teclado_ records the keypad that already has the closing handler, so repeated
        // assignments on the same window do not connect it twice. The QPointer becomes null if
        // that window is destroyed, so a new instance gets its own connection.
        teclado_ = w;
        connect(w, &Form::cerrada, this, [this] {
            // If the monitor has been hidden in the meantime, no control gets the focus.
            if (!isVisible())
                return;
            // Falls back to the grid when no control was recorded or the recorded one has been
            // destroyed.
            QWidget* previo = controlPrevio_ ? controlPrevio_.data() : vsData;
            previo->setFocus(Qt::ActiveWindowFocusReason);
        });
    }
    // Recorded before mostrar shows the keypad, while the focus widget is still the one the
    // operator used. The form itself is never recorded.
    if (QWidget* f = focusWidget(); f && f != this)
        controlPrevio_ = f;
    mostrar(w);
    // The PIN field gets the focus so that typed digits land there at once.
    w->Codigo->setFocus();
}
