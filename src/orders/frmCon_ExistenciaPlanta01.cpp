/*
 * A plant-stock lookup form with a filter box, a grid filled from the zubGetProduccionExistencia
 * call, and function keys that switch views and export. ModoConsulta records which view is loaded.
 * llenar sets it, shows or hides the order and date columns and maps the answer's columns onto the
 * grid, while the function keys and the export read it. Enter in the filter box always reloads the
 * summary.
 */
#include "orders/frmCon_ExistenciaPlanta01.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Xlsx.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

frmCon_ExistenciaPlanta01::frmCon_ExistenciaPlanta01()
{
    setObjectName(QStringLiteral("frmCon_ExistenciaPlanta01"));
    setWindowTitle(QStringLiteral("Existencia en Planta"));
    ordenes::fondo(this, 0xC0FFC0);

    auto* filtro = new QLabel(QStringLiteral("Filtro:"), this);
    filtro->setObjectName(QStringLiteral("lblFiltro"));
    filtro->move(FlexGrid::twipsAPixeles(240), FlexGrid::twipsAPixeles(240));
    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    Consulta->setToolTip(QStringLiteral("Ingrese una descripcion y presione [Enter] o deje en blanco y presione [Enter] para "
                                        "ver existencias."));
    Consulta->setGeometry(FlexGrid::twipsAPixeles(960), FlexGrid::twipsAPixeles(200), FlexGrid::twipsAPixeles(6000),
                          FlexGrid::twipsAPixeles(315));

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"IdPresentacion", "Orden", "Fecha", "Codigo", "Articulo", "Presentación", "Proveedor",
                                  "Cantidad", "Kilo / Uni", "Costo"});
    // The widths are indexed from 0 while the columns start at 1, hence c - 1.
    const int anchos[] = {1230, 960, 960, 735, 960, 960, 960, 960, 960, 960};
    for (int c = ColIdPresentacion; c <= ColCosto; ++c)
        vsData->setColWidth(c, anchos[c - 1]);
    vsData->setColHidden(ColIdPresentacion, true);
    vsData->setColsClave({ColIdPresentacion, ColOrden}); // the order is empty in the summary
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    for (int c : {ColOrden, ColCantidad, ColKiloUni, ColCosto}) {
        vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        vsData->setColNumeric(c, true);
    }
    vsData->move(FlexGrid::twipsAPixeles(240), FlexGrid::twipsAPixeles(720));

    lblOpciones = new QLabel(QStringLiteral("Opciones: [F1] - Ver Resumen por producto, [F2] - Ver Detalle por Orden,  [F3] - "
                                            "Exportar a Excel"),
                             this);
    lblOpciones->setObjectName(QStringLiteral("lblOpciones"));
    lblOpciones->adjustSize();

    conectar(Consulta, &QLineEdit::returnPressed, this, [this] { CargarResumen(); });
    resize(FlexGrid::twipsAPixeles(11655), FlexGrid::twipsAPixeles(7320));
    setWindowState(Qt::WindowMaximized);
}

void frmCon_ExistenciaPlanta01::Load()
{
    // Each load starts with an empty grid in summary mode, matching the default of ModoConsulta.
    vsData->Clear();
    vsData->AutoSize(1);
    ModoConsulta = QStringLiteral("P");
}

bool frmCon_ExistenciaPlanta01::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // F1, F2 and F3 act only while the grid has the focus.
    if (destino != vsData && !vsData->isAncestorOf(destino))
        return Form::KeyPreview(destino, e);
    // Each key is consumed (returns true) even when it reloads nothing: F1 in summary mode or F2
    // in detail mode does nothing.
    switch (e->key()) {
    case Qt::Key_F1:
        if (ModoConsulta != QLatin1String("P"))
            accion([this] { CargarResumen(); });
        return true;
    case Qt::Key_F2:
        if (ModoConsulta != QLatin1String("O"))
            accion([this] { CargarDetalle(); });
        return true;
    case Qt::Key_F3: accion([this] { ExportarExcel(); }); return true;
    default: return Form::KeyPreview(destino, e);
    }
}

void frmCon_ExistenciaPlanta01::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // Nothing is resized while minimized. Otherwise the grid takes the width less 480 and the
    // height less 1995, the options label sits 1050 above the bottom, and qMax keeps both at 0 or
    // above on a very small window.
    if (isMinimized())
        return;
    vsData->resize(qMax(0, width() - FlexGrid::twipsAPixeles(480)), qMax(0, height() - FlexGrid::twipsAPixeles(1995)));
    lblOpciones->move(FlexGrid::twipsAPixeles(240), qMax(0, height() - FlexGrid::twipsAPixeles(1050)));
}

void frmCon_ExistenciaPlanta01::CargarResumen()
{
    llenar(false);
}

void frmCon_ExistenciaPlanta01::CargarDetalle()
{
    llenar(true);
}

void frmCon_ExistenciaPlanta01::llenar(bool porOrden)
{
    // The mode is recorded first; F1, F2 and the export decide from it.
    ModoConsulta = porOrden ? QStringLiteral("O") : QStringLiteral("P");
    vsData->Clear();
    vsData->setColHidden(ColOrden, !porOrden);
    vsData->setColHidden(ColFecha, !porOrden);

    // The filter travels as a bound value between the wildcards, so a quote in it is just a character.
    db::ServerCall c(QStringLiteral("zubGetProduccionExistencia"));
    // Option 02 asks for the per-order rows and 01 for the summary; an empty filter sends "%%".
    c.opcion(porOrden ? QStringLiteral("02") : QStringLiteral("01"))
        .text(QStringLiteral("Consulta"), QLatin1Char('%') + Consulta->text() + QLatin1Char('%'));
    const db::Answer r = Ejecutar(c);
    // Quantity and kilos per unit show up to four optional decimals and cost up to two, with
    // thousands separators, e.g. 1234.5 as 1,234.5.
    const auto cuatro = [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("#,###.####")); };
    // The summary has no order nor date: those two hidden columns stay empty.
    const QStringList nombres = {
        QStringLiteral("IdPresentacion"), porOrden ? QStringLiteral("IdOrdenProduccion") : QString(),
        porOrden ? QStringLiteral("Fecha") : QString(),
        QStringLiteral("Codigo"), QStringLiteral("Articulo"), QStringLiteral("Presentacion"), QStringLiteral("Proveedor"),
        QStringLiteral("Cantidad"), QStringLiteral("KiloUni"), QStringLiteral("Costo")};
    QHash<QString, FlexGrid::FormatoCelda> formatos = {
        {QStringLiteral("Cantidad"), cuatro},
        {QStringLiteral("KiloUni"), cuatro},
        {QStringLiteral("Costo"), [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("#,###.##")); }}};
    // The order and date formats are added only for the detail view, the only one that requests
    // those columns.
    if (porOrden) {
        formatos.insert(QStringLiteral("IdOrdenProduccion"),
                        [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("#,###")); });
        formatos.insert(QStringLiteral("Fecha"),
                        [](const db::Celda& v) { return Format(v.toDateTime(), QStringLiteral("Short Date")); });
    }
    // Rows are appended starting at ColIdPresentacion, the first data column, so the names list
    // above lines up with it.
    vsData->AppendFromAnswer(r, nombres, ColIdPresentacion, formatos);
    vsData->AutoSize(1);
}

// The export starts at ColOrden (2) in detail mode and at ColCodigo (4) in summary mode.
QString frmCon_ExistenciaPlanta01::ExportarExcel()
{
    // From the first visible column on: the hidden id (and, in the summary, order and date) stay out.
    return xlsx::ExportarGrid(vsData, 0, ModoConsulta == QLatin1String("O") ? ColOrden : ColCodigo);
}
