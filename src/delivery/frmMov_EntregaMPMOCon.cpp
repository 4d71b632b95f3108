/*
 * Lists production orders and runs the delivery steps for the selected one. Activation reloads the
 * list, using the "additional" procedures when Parametro marks that mode and orders in state C
 * otherwise. Toolbar keys go through pulsar. MP and ME register the delivery on the server and
 * open the order window with the order number, material kind and mode as tags. G runs the server
 * steps in order, stopping at the first refusal, and then prints and reloads. Row 0 of the grid is
 * the heading, and every action works on the current row's Numero.
 */
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "delivery/Entrega.h"
#include "delivery/frmMov_EntregaMPMOData.h"
#include "orders/Comun.h"
#include "orders/ImprimirOrden.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLabel>

frmMov_EntregaMPMOCon::frmMov_EntregaMPMOCon()
{
    setObjectName(QStringLiteral("frmMov_EntregaMPMOCon"));
    setWindowTitle(QStringLiteral("Entrega de Materia Prima y/o Material de Empaque"));
    ordenes::fondo(this, 0xFFC0C0);
    tbProduccion = new Toolbar(this,
                               {{"MP", "Materia Prima", "", QStyle::SP_ArrowDown},
                                {"ME", "Material de Empaque", "", QStyle::SP_FileDialogListView},
                                {"I", "Imprimir Orden", "", QStyle::SP_FileDialogContentsView},
                                {"G", "Generar Entrega", "", QStyle::SP_DialogApplyButton},
                                {"S", "Salida", "", QStyle::SP_DialogCloseButton}},
                               [this](const QString& clave) { pulsar(clave); });
    tbProduccion->setObjectName(QStringLiteral("tbProduccion"));
    tbProduccion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbProduccion->move(0, 0);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"Numero", "Fecha", "Producto", "Cantidad en Kg/Uni", "Estado", "Usuario"});
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setSeleccionPorFila(true);
    // Numero is the key column that every action reads from the current row.
    vsData->setColsClave({ColNumero});
    vsData->move(FlexGrid::twipsAPixeles(30), FlexGrid::twipsAPixeles(960));

    Parametro = new QLabel(this);
    Parametro->setObjectName(QStringLiteral("Parametro"));
    Parametro->hide();

    resize(FlexGrid::twipsAPixeles(11595), FlexGrid::twipsAPixeles(6900));
    entrega::centrar(this);
}

void frmMov_EntregaMPMOCon::Activate()
{
    GetOrdenesProduccion();
}

void frmMov_EntregaMPMOCon::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The toolbar always spans the full width, even when the window is minimized.
    tbProduccion->resize(width(), tbProduccion->sizeHint().height());
    if (isMinimized())
        return;
    // The grid keeps a margin of 360 twips across and 1500 twips down. Each size is held at 0 or
    // above when the window is small.
    vsData->resize(qMax(0, width() - FlexGrid::twipsAPixeles(360)), qMax(0, height() - FlexGrid::twipsAPixeles(1500)));
}

void frmMov_EntregaMPMOCon::GetOrdenesProduccion()
{
    const bool ad = entrega::esAdicional(Parametro->text());
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // Additional mode uses option 26. The normal list uses option 09, filtered to state C.
    if (ad)
        c.opcion(QStringLiteral("26"));
    else
        c.opcion(QStringLiteral("09")).text(QStringLiteral("Estado"), QStringLiteral("C"));
    const db::Answer r = Ejecutar(c);
    // These server columns fill the grid columns in this order, starting at column 1. The names
    // and the date and quantity formats are built once and shared by every reload.
    static const QStringList nombres = {QStringLiteral("IdOrdenProduccion"), QStringLiteral("FechaCrea"),
                                        QStringLiteral("Articulo"), QStringLiteral("Cantidad"),
                                        QStringLiteral("Estado"), QStringLiteral("IdUsuarioCrea")};
    static const QHash<QString, FlexGrid::FormatoCelda> formatos = {
        {QStringLiteral("FechaCrea"), [](const db::Celda& v) { return v.isNull() ? QString() : Format(v.toDateTime()); }},
        {QStringLiteral("Cantidad"), [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("##,##0.00")); }}};
    vsData->AppendFromAnswer(r, nombres, 1, formatos);
    vsData->AutoSize(1);
}

bool frmMov_EntregaMPMOCon::hayOrden() const
{
    // True when a data row (row 1 or more) is current and the grid has at least one data row.
    return vsData->Row() >= 1 && vsData->Rows() >= 2;
}

void frmMov_EntregaMPMOCon::pulsar(const QString& clave)
{
    // Every toolbar action runs inside accion; an unknown key does nothing.
    accion([&] {
        if (clave == QLatin1String("MP"))
            Entregar(true);
        else if (clave == QLatin1String("ME"))
            Entregar(false);
        else if (clave == QLatin1String("I"))
            Imprimir();
        else if (clave == QLatin1String("G"))
            GenerarEntrega();
        else if (clave == QLatin1String("S"))
            close();
    });
}

void frmMov_EntregaMPMOCon::Entregar(bool mp)
{
    if (!hayOrden())
        return;
    const QString texto = vsData->TextMatrix(vsData->Row(), ColNumero);
    const auto orden = entrega::id(texto, QStringLiteral("El numero de orden"));
    if (!orden)
        return;
    const bool ad = entrega::esAdicional(Parametro->text());
    // Additional mode calls zubGetProduccionAdicionales with option 06 for raw material or 07 for
    // packaging. Normal mode calls zubSetOrdenProduccion option 15, with Tipo S1MP or S1ME.
    db::ServerCall c(ad ? QStringLiteral("zubGetProduccionAdicionales") : QStringLiteral("zubSetOrdenProduccion"));
    if (ad)
        c.opcion(mp ? QStringLiteral("06") : QStringLiteral("07"));
    else
        c.opcion(QStringLiteral("15")).text(QStringLiteral("Tipo"), mp ? QStringLiteral("S1MP") : QStringLiteral("S1ME"));
    c.integer(QStringLiteral("IdOrdenProduccion"), *orden);
    if (!SinError(Ejecutar(c)))
        return;
    frmMov_EntregaMPMOData* w = Formulario<frmMov_EntregaMPMOData>();
    // The order window reads the order number from its own tag, and the material kind from the tag
    // of its grid.
    setTag(w, texto);
    setTag(w->vsMPME, mp ? QStringLiteral("MP") : QStringLiteral("ME"));
    w->Parametro->setText(Parametro->text());
    if (!mp)
        w->setWindowTitle(QStringLiteral("Entrega de Material de Empaque"));
    // The order window opens as a child of this one, only after the server accepted the call.
    mostrarHijo(w, this);
}

void frmMov_EntregaMPMOCon::GenerarEntrega()
{
    if (!hayOrden())
        return;
    const QString texto = vsData->TextMatrix(vsData->Row(), ColNumero);
    const auto orden = entrega::id(texto, QStringLiteral("El numero de orden"));
    if (!orden)
        return;
    const bool ad = entrega::esAdicional(Parametro->text());
    // Step 1 uses option 11 in both modes; only the normal mode also sends the user.
    db::ServerCall paso1(ad ? QStringLiteral("zubGetProduccionAdicionales") : QStringLiteral("zubSetOrdenProduccion"));
    paso1.opcion(QStringLiteral("11")).integer(QStringLiteral("IdOrdenProduccion"), *orden);
    if (!ad)
        paso1.text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (!SinError(Ejecutar(paso1)))
        return;
    db::ServerCall paso2(QStringLiteral("zubSetProduccionGeneraEntrega"));
    // Step 2 generates the delivery, with option 01 for normal mode and 02 for additional mode.
    paso2.opcion(ad ? QStringLiteral("02") : QStringLiteral("01"))
        .integer(QStringLiteral("IdOrdenProduccion"), *orden)
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (!SinError(Ejecutar(paso2)))
        return;
    // Step 3 runs only in normal mode.
    if (!ad) {
        db::ServerCall paso3(QStringLiteral("zubSetOrdenProduccion"));
        paso3.opcion(QStringLiteral("16")).integer(QStringLiteral("IdOrdenProduccion"), *orden);
        // The answer carries nothing on success; a refusal is still shown.
        if (!SinError(Ejecutar(paso3)))
            return;
    }
    // Printing and reloading happen only when every step has succeeded.
    Imprimir();
    GetOrdenesProduccion();
}

void frmMov_EntregaMPMOCon::Imprimir()
{
    if (!hayOrden())
        return;
    // Prints the order whose number is in the current row.
    ImprimirOrden(vsData->TextMatrix(vsData->Row(), ColNumero));
}
