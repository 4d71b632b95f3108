/*
 * Lists production orders from the server and runs the actions of their life cycle from a toolbar
 * whose keys all go through pulsar. Most actions first read the order number of the grid's
 * selected row and do nothing when no row is selected. Annul, confirm, start and finish also need
 * a permission code. Modify and finish first send the order to the server and go on only when it
 * answers without error. After a change the list is read again, and the finishing window calls
 * GetOrdenesProduccion for the same purpose.
 */
#include "orders/frmMov_OrdenesCon.h"
#include "labels/frmMov_OrdenesEtiquetas.h"
#include "orders/Comun.h"
#include "orders/ImprimirOrden.h"
#include "orders/frmMov_OrdenesSurtir.h"
#include "orders/frmMov_OrdenesFechas.h"
#include "orders/frmMov_OrdenesFin.h"
#include "orders/frmMov_OrdenesInicio.h"
#include "orders/frmMov_OrdenesNew.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/Xlsx.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLabel>

namespace {
constexpr int kTwips = 15;
}

frmMov_OrdenesCon::frmMov_OrdenesCon()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCon"));
    setWindowTitle(QStringLiteral("Ordenes de Produccion"));
    ordenes::fondo(this, 0xC0FFC0);
    // Each entry gives a key, caption, tooltip and standard icon; a click passes the key to
    // pulsar, so these keys and its comparisons must match exactly, letter case included, which is
    // why "RF" and "Rf" are different buttons.
    tbProduccion = new Toolbar(this,
                               {{"N", "Nueva", "", QStyle::SP_FileIcon},
                                {"M", "Modificar", "", QStyle::SP_FileDialogDetailedView},
                                {"A", "Anular", "", QStyle::SP_DialogCancelButton},
                                {"C", "Confirmar", "", QStyle::SP_DialogApplyButton},
                                {"P", "Imprimir", "", QStyle::SP_FileDialogContentsView},
                                {"RF", "Fechas Lote", "Recalcula las fechas del lote generado automaticamente.",
                                 QStyle::SP_FileDialogInfoView},
                                {"I", "Iniciar", "", QStyle::SP_MediaPlay},
                                {"F", "Finalizar", "", QStyle::SP_MediaStop},
                                {"Rf", "Actualizar", "", QStyle::SP_BrowserReload},
                                {"XLS", "Excel", "Exportar a Excel", QStyle::SP_DialogSaveButton},
                                {"SUR", "Surtir", "Solicitar Surtido Global de Ordenes", QStyle::SP_ArrowDown},
                                {"ETQ", "Etiquetas", "Imprime etiquetas", QStyle::SP_FileDialogListView},
                                {"S", "Salida", "", QStyle::SP_DialogCloseButton}},
                               [this](const QString& clave) { pulsar(clave); });
    tbProduccion->setObjectName(QStringLiteral("tbProduccion"));
    tbProduccion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbProduccion->move(0, 0);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // Eleven headings fill grid columns 1 to 11 in the order of the Col enum; the first "Estado"
    // is ColEstado, hidden below, the second is ColEstadoE, shown.
    ordenes::encabezados(vsData, {"Numero", "Fecha", "Producto", "Cantidad en Kg/Uni", "Unidades", "Estado", "Estado",
                                  "Tipo", "Clasificacion", "Numero Lote", "Usuario"});
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setColAlignment(ColUnidades, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColNumeric(ColUnidades, true);
    vsData->setColFormat(ColUnidades, QStringLiteral("#,###.##"));
    vsData->setColHidden(ColEstado, true);
    vsData->setSeleccionPorFila(true);
    vsData->setColsClave({ColNumero});
    vsData->move(FlexGrid::twipsAPixeles(30), FlexGrid::twipsAPixeles(960));
    // A double click on a row does the same as the Modificar button.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { ModificarOrden(); });
    resize(1100, 650);
    setWindowState(Qt::WindowMaximized);
}

void frmMov_OrdenesCon::Load()
{
    GetOrdenesProduccion();
}

void frmMov_OrdenesCon::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    tbProduccion->resize(width(), tbProduccion->sizeHint().height());
    // The toolbar follows the width even when minimized; otherwise the grid fills the window less
    // fixed margins, clamped at zero so a small window never asks for a negative size.
    if (isMinimized())
        return;
    vsData->resize(qMax(0, width() - FlexGrid::twipsAPixeles(360)), qMax(0, height() - FlexGrid::twipsAPixeles(1500)));
}

void frmMov_OrdenesCon::GetOrdenesProduccion()
{
    // Cleared first, so the list never mixes old and new rows.
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("01"));
    const db::Answer r = Ejecutar(c);
    // The grid reads the answer in place; dates and quantities are formatted when a cell is shown.
    static const QStringList nombres = {
        QStringLiteral("IdOrdenProduccion"), QStringLiteral("FechaCrea"), QStringLiteral("Articulo"),
        QStringLiteral("Cantidad"), QStringLiteral("Unidades"), QStringLiteral("Estado"), QStringLiteral("EstadoE"),
        QStringLiteral("Tipo"), QStringLiteral("Clasificacion"), QStringLiteral("NumeroLote"),
        QStringLiteral("IdUsuarioCrea")};
    // Only the creation date and the quantity get a formatter, keyed by answer column name; a
    // Cantidad of 1234.5 shows as 1,234.50, while Unidades is shaped by the column format set in
    // the constructor.
    static const QHash<QString, FlexGrid::FormatoCelda> formatos = {
        {QStringLiteral("FechaCrea"), [](const db::Celda& v) { return Format(v.toDateTime()); }},
        {QStringLiteral("Cantidad"), [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("##,##0.00")); }}};
    // The names pair with the headings by position from grid column 1: IdOrdenProduccion feeds
    // Numero, Estado and EstadoE the two state columns, and IdUsuarioCrea the user column.
    vsData->AppendFromAnswer(r, nombres, 1, formatos);
    vsData->AutoSize(1);
}

QString frmMov_OrdenesCon::ordenSeleccionada() const
{
    // An empty string means no row is selected, and every caller checks for it before acting.
    return ordenes::filaSeleccionada(vsData) ? vsData->TextMatrix(vsData->Row(), ColNumero) : QString();
}

void frmMov_OrdenesCon::pulsar(const QString& clave)
{
    // Every key runs inside a single accion call; a key that matches none of the branches does
    // nothing.
    accion([&] {
        if (clave == QLatin1String("N")) {
            // gBandera is set true here and false in ModificarOrden, each time just before order
            // entry is shown.
            gBandera = true;
            frmMov_OrdenesNew* w = Formulario<frmMov_OrdenesNew>();
            w->setOpener(this);
            mostrar(w);
        } else if (clave == QLatin1String("M")) {
            ModificarOrden();
        } else if (clave == QLatin1String("A")) {
            // Annulling needs permission PO7, the same code the finishing window checks for orders
            // with waste.
            if (TienePermiso(QStringLiteral("PO7")))
                AnularOrden();
        } else if (clave == QLatin1String("C")) {
            if (TienePermiso(QStringLiteral("PO2")))
                ConfirmarOrden();
        } else if (clave == QLatin1String("P")) {
            const QString orden = ordenSeleccionada();
            if (!orden.isEmpty())
                ImprimirOrden(orden);
        } else if (clave == QLatin1String("RF")) {
            FechasLote();
        } else if (clave == QLatin1String("I")) {
            if (TienePermiso(QStringLiteral("PO3")))
                IniciarOrden();
        } else if (clave == QLatin1String("F")) {
            const QString orden = ordenSeleccionada();
            // Finishing needs permission PO4 and a selected row, and the call with option 35 must
            // succeed before the finishing window opens.
            if (!TienePermiso(QStringLiteral("PO4")) || orden.isEmpty())
                return;
            db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
            c.opcion(QStringLiteral("35")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
            if (!SinError(Ejecutar(c)))
                return;
            frmMov_OrdenesFin* w = Formulario<frmMov_OrdenesFin>();
            // The finishing window gets the product text for its heading and the order number as
            // its tag, which all its loads read.
            w->Articulo->setText(vsData->TextMatrix(vsData->Row(), ColProducto));
            setTag(w, orden);
            mostrarHijo(w, this);
        } else if (clave == QLatin1String("Rf")) {
            GetOrdenesProduccion();
        } else if (clave == QLatin1String("XLS")) {
            ExportarExcel();
        } else if (clave == QLatin1String("ETQ")) {
            // Labels need only a selected row; the window receives the order number as its tag.
            if (ordenes::filaSeleccionada(vsData)) {
                frmMov_OrdenesEtiquetas* w = Formulario<frmMov_OrdenesEtiquetas>();
                setTag(w, vsData->TextMatrix(vsData->Row(), ColNumero));
                mostrarHijo(w, this);
            }
        } else if (clave == QLatin1String("SUR")) {
            // Only without the ERP link; otherwise the click does nothing.
            if (LeerParametro(QStringLiteral("SAP")).isEmpty())
                mostrarHijo(Formulario<frmMov_OrdenesSurtir>(), this);
        } else if (clave == QLatin1String("S")) {
            close();
        }
    });
}

void frmMov_OrdenesCon::ModificarOrden()
{
    const QString orden = ordenSeleccionada();
    if (orden.isEmpty())
        return;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QStringLiteral("34")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
    // Option 34 is a gate: any error stops here before order entry is touched.
    if (!SinError(Ejecutar(c)))
        return;
    // Order entry exists once: loading the order into it would drop a new order being typed.
    bool yaAbierta = false;
    if (Forms::existe<frmMov_OrdenesNew>()) {
        frmMov_OrdenesNew* abierta = Formulario<frmMov_OrdenesNew>();
        // Only a visible instance counts; a hidden one is reused without asking.
        yaAbierta = abierta->isVisible();
        if (yaAbierta && abierta->NuevaConCambios() &&
            prompts().mensaje(QStringLiteral("Hay una orden nueva sin grabar; si continua, lo ingresado se perdera. Desea continuar?"),
                              QStringLiteral("Modificar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si) {
            // On anything but Yes, the unsaved new order is brought forward instead and the
            // selected order is not loaded.
            mostrar(abierta);
            return;
        }
    }
    gBandera = false;
    // The list is disabled while order entry is open as its child.
    setEnabled(false);
    frmMov_OrdenesNew* w = Formulario<frmMov_OrdenesNew>();
    w->Numero->setText(orden);
    mostrarHijo(w, this);
    // Brought forward from the screen, it need not see a new activation: it loads the order now.
    if (yaAbierta)
        w->activar();
}

void frmMov_OrdenesCon::ConfirmarOrden()
{
    const QString orden = ordenSeleccionada();
    if (orden.isEmpty())
        return;
    // Only an explicit Yes goes on.
    if (prompts().mensaje(QStringLiteral("Esta seguro de confirmar la orden seleccionada?, este proceso por el momento solo "
                                         "puede ser revertido manualmente, desea continuar?"),
                          QStringLiteral("Confirmar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QStringLiteral("08"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (!SinError(Ejecutar(c)))
        return;
    // The state cell shows C at once, and the full reload right after replaces it with the
    // server's values.
    vsData->setTextMatrix(vsData->Row(), ColEstado, QStringLiteral("C"));
    prompts().mensaje(QStringLiteral("Orden Confirmada Exitosamente"), QStringLiteral("Info"), Icono::Informacion);
    GetOrdenesProduccion();
}

void frmMov_OrdenesCon::AnularOrden()
{
    const QString orden = ordenSeleccionada();
    if (orden.isEmpty())
        return;
    if (prompts().mensaje(QStringLiteral("Desea anular la orden #") + orden, QStringLiteral("Anular?"), Icono::Pregunta,
                          Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionAnulaOrden"));
    c.opcion(QStringLiteral("01"))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    // The list reloads only when the server accepted the annulment; otherwise it stays as it was.
    if (SinError(Ejecutar(c)))
        GetOrdenesProduccion();
}

void frmMov_OrdenesCon::IniciarOrden()
{
    const QString orden = ordenSeleccionada();
    if (orden.isEmpty())
        return;
    // Starting opens its own window with the order number as tag; nothing is sent from here.
    frmMov_OrdenesInicio* w = Formulario<frmMov_OrdenesInicio>();
    setTag(w, orden);
    mostrarHijo(w, this);
}

void frmMov_OrdenesCon::FechasLote()
{
    const QString orden = ordenSeleccionada();
    if (orden.isEmpty())
        return;
    // Option 37 returns the order's lot data, which Cargar reads from its first row; an error
    // keeps the dates window from opening.
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("37")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
    const db::Answer r = Ejecutar(c);
    if (!SinError(r))
        return;
    frmMov_OrdenesFechas* w = Formulario<frmMov_OrdenesFechas>();
    w->Cargar(r);
    mostrarHijo(w, this);
}

void frmMov_OrdenesCon::ExportarExcel()
{
    // The whole block, hidden state column included; the heading row becomes the current row.
    xlsx::ExportarGrid(vsData, 0, 1);
}
