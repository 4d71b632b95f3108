/*
 * Lists the current user's minimum-stock watch entries in one grid, with buttons to add and remove
 * entries and to close. Load fills the grid through GetMonitor and puts the user id in the title.
 * Nuevo opens frmMov_MonitoreoData as a child, Eliminar deletes the selected entry on the server
 * and refills the grid, and unloading shows the main menu again.
 */
#include "delivery/frmMov_Monitoreo.h"
#include "delivery/Entrega.h"
#include "delivery/frmMov_MonitoreoData.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmMov_Monitoreo::frmMov_Monitoreo()
{
    setObjectName(QStringLiteral("frmMov_Monitoreo"));
    setWindowTitle(QStringLiteral("Monitoreo de Existencias"));
    ordenes::fondo(this, 0xC0FFC0);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"IdTabla", "Articulo", "Minimo", "Bodega"});
    // Five widths in twips, one per column from 0 through ColBodega (4).
    const int anchos[] = {225, 795, 4110, 1215, 3615};
    for (int c = 0; c <= ColBodega; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColHidden(ColIdTabla, true);
    vsData->setColsClave({ColIdTabla});
    vsData->setColAlignment(ColMinimo, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setSeleccionPorFila(true);
    vsData->setFixedSize(FlexGrid::twipsAPixeles(9500), FlexGrid::twipsAPixeles(4500));

    auto* panel = new QFrame(this);
    ordenes::fondo(panel, 0x808080);
    cNuevo = new QPushButton(QStringLiteral("Nuevo"), panel);
    cNuevo->setObjectName(QStringLiteral("cNuevo"));
    cNuevo->setToolTip(QStringLiteral("Nuevo Ingreso"));
    cEliminar = new QPushButton(QStringLiteral("Eliminar"), panel);
    cEliminar->setObjectName(QStringLiteral("cEliminar"));
    cSalida = new QPushButton(QStringLiteral("Salida"), panel);
    cSalida->setObjectName(QStringLiteral("cSalida"));
    auto* botones = new QHBoxLayout(panel);
    for (QPushButton* b : {cNuevo, cEliminar, cSalida}) {
        // Turning off auto-default keeps a focused button from becoming the default button.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();

    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData);
    v->addWidget(panel);
    ordenes::ventanaFija(this);
    // Given back by the entry window, the focus returns to the grid.
    setFocusProxy(vsData);

    conectar(cNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    conectar(cEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
}

void frmMov_Monitoreo::Load()
{
    // The grid is filled before the title gains the user id.
    GetMonitor();
    setWindowTitle(QStringLiteral("Monitor de Existencias del usuario: ") + gIdUsuario);
}

void frmMov_Monitoreo::Unload(bool&)
{
    // Closing this window shows the main menu again.
    MostrarMenu();
}

void frmMov_Monitoreo::GetMonitor()
{
    db::ServerCall c(QStringLiteral("zubGetMonitorSaldos"));
    c.opcion(QStringLiteral("A")).text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    // Merging stays off while the grid is cleared and refilled and is turned on only after the
    // rows are in.
    vsData->setMergeCells(false);
    vsData->Clear();
    // Fields go into the columns in the order listed starting at the hidden id column, and Minimo
    // is shown with two decimals.
    vsData->AppendFromAnswer(r, {QStringLiteral("IdTabla"), QStringLiteral("Articulo"), QStringLiteral("Minimo"), QStringLiteral("Bodega")},
                             ColIdTabla,
                             {{QStringLiteral("Minimo"),
                               [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("##,##0.00")); }}});
    // A product watched in several warehouses shows its name once over those rows.
    vsData->setMergeCells(true);
}

void frmMov_Monitoreo::Nuevo()
{
    mostrarHijo(Formulario<frmMov_MonitoreoData>(), this);
}

void frmMov_Monitoreo::Eliminar()
{
    // Needs a selected data row; the confirmation names that row's warehouse.
    if (!ordenes::filaSeleccionada(vsData))
        return;
    const int fila = vsData->Row();
    if (prompts().mensaje(QStringLiteral("Esta seguro de eliminar: ") + vsData->TextMatrix(fila, ColBodega) +
                              QStringLiteral(" del monitoreo?"),
                          QStringLiteral("Eliminar"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    const auto id = entrega::id(vsData->TextMatrix(fila, ColIdTabla), QStringLiteral("La entrada del monitoreo"));
    if (!id)
        return;
    db::ServerCall c(QStringLiteral("zubSetMonitorSaldos"));
    // Option B removes the entry by its hidden id; the grid is read again only if the call
    // succeeds.
    c.opcion(QStringLiteral("B")).integer(QStringLiteral("IdTabla"), *id);
    if (SinError(Ejecutar(c)))
        GetMonitor();
}
