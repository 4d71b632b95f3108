/*
 * Lists the additional-material requests returned by option 02 of zubGetProduccionAdicionales and
 * turns each toolbar key into an action on the selected row. New, Modify and Authorise/Deny open
 * frmMov_SolProdAdicionalData. Before showing it, they set its hidden Parametro label to "N", "M"
 * or "AD" and, for an existing row, set its tag to the request number. The global gBandera must be
 * set before each open: true makes that form create a request, false makes it load and edit one.
 * Modify and Authorise/Deny open the form only after a server check returns without error. Delete
 * and Solicitar call zubSetProduccionAdicionales directly and reload the list on success.
 */
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "delivery/Entrega.h"
#include "delivery/frmMov_SolProdAdicionalData.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include "platform/core/Numeros.h"
#include <QLabel>

namespace {

// Date pattern shared by both date columns through fecha.
const QString kFecha = QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM");

QString fecha(const db::Celda& v)
{
    // A null cell gives empty text, so a request that was never modified shows a blank Fecha
    // Modifica instead of a formatted null.
    return v.isNull() ? QString() : Format(v.toDateTime(), kFecha);
}

} // namespace

frmMov_SolProdAdicionalCon::frmMov_SolProdAdicionalCon()
{
    setObjectName(QStringLiteral("frmMov_SolProdAdicionalCon"));
    setWindowTitle(QStringLiteral("Solicitud de MP/ME Adicional"));
    ordenes::fondo(this, 0xC0FFC0);
    ordenes::ventanaFija(this);
    // Each key is handed to pulsar; "MP" is the exit button, and it closes this window.
    tbProduccion = new Toolbar(this,
                               {{"N", "Nuevo", "", QStyle::SP_FileIcon},
                                {"M", "Modificar", "", QStyle::SP_FileDialogDetailedView},
                                {"E", "Eliminar", "", QStyle::SP_TrashIcon},
                                {"S", "Solicitar", "Solicitar Autorizacion", QStyle::SP_ArrowRight},
                                {"A", "Autorizar", "", QStyle::SP_DialogYesButton},
                                {"D", "Denegar", "", QStyle::SP_DialogNoButton},
                                {"F", "Filtro", "", QStyle::SP_FileDialogContentsView},
                                {"MP", "Salida", "", QStyle::SP_DialogCloseButton}},
                               [this](const QString& clave) { pulsar(clave); });
    tbProduccion->setObjectName(QStringLiteral("tbProduccion"));
    tbProduccion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbProduccion->move(0, 0);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // The seven headers line up with the Col values 1 to 7, from ColSolicitud to ColFechaModifica.
    ordenes::encabezados(vsData, {"Solicitud #", "Orden #", "Fecha", "Estado", "Usuario Crea", "Usuario Modifica",
                                  "Fecha Modifica"});
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setSeleccionPorFila(true);
    vsData->setColsClave({ColSolicitud});
    // The grid starts 960 twips down, below the toolbar, and 30 twips in from the left.
    vsData->move(FlexGrid::twipsAPixeles(30), FlexGrid::twipsAPixeles(960));

    setFixedSize(FlexGrid::twipsAPixeles(10215), FlexGrid::twipsAPixeles(5715));
    entrega::centrar(this);
}

void frmMov_SolProdAdicionalCon::Load()
{
    GetSolAdicional();
}

void frmMov_SolProdAdicionalCon::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    tbProduccion->resize(width(), tbProduccion->sizeHint().height());
    // The grid keeps a 90-twip horizontal and 1020-twip vertical allowance around it; qMax stops a
    // negative size when the window is smaller. Example: a 10215 × 5715-twip window gives a 10125
    // × 4695-twip grid.
    vsData->resize(qMax(0, width() - FlexGrid::twipsAPixeles(90)), qMax(0, height() - FlexGrid::twipsAPixeles(1020)));
}

void frmMov_SolProdAdicionalCon::GetSolAdicional()
{
    // Emptied first so a reload replaces the rows instead of adding to them.
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetProduccionAdicionales"));
    c.opcion(QStringLiteral("02"));
    const db::Answer r = Ejecutar(c);
    // The seven answer fields fill the grid from ColSolicitud on, in the same order as Col; only
    // the two date fields pass through fecha.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdSolicitudAdicional"), QStringLiteral("IdOrdenProduccion"), QStringLiteral("Fecha"),
                              QStringLiteral("Estado"), QStringLiteral("IdUsuario"), QStringLiteral("IdUsuarioModifica"),
                              QStringLiteral("FechaModifica")},
                             ColSolicitud, {{QStringLiteral("Fecha"), fecha}, {QStringLiteral("FechaModifica"), fecha}});
    vsData->AutoSize(1);
}

bool frmMov_SolProdAdicionalCon::hayLinea() const
{
    // Row 0 is the header, so an action needs a selected data row and at least one data row. An
    // empty list has Rows() == 1 and gives false.
    return vsData->Row() >= 1 && vsData->Rows() >= 2;
}

void frmMov_SolProdAdicionalCon::pulsar(const QString& clave)
{
    accion([&] {
        if (clave == QLatin1String("N")) {
            // true makes the detail form treat itself as new: its Activate then leaves the order
            // box editable and loads nothing.
            gBandera = true;
            Abrir(QStringLiteral("N"), QString());
        } else if (clave == QLatin1String("M"))
            Modificar();
        else if (clave == QLatin1String("E"))
            Eliminar();
        else if (clave == QLatin1String("S"))
            Solicitar();
        else if (clave == QLatin1String("A") || clave == QLatin1String("D"))
            AutorizarODenegar();
        else if (clave == QLatin1String("MP"))
            close();
    });
}

void frmMov_SolProdAdicionalCon::Abrir(const QString& modo, const QString& solicitud)
{
    // Parametro is filled before the form is shown, so its Activate already sees the mode; the tag
    // is set only for an existing request.
    frmMov_SolProdAdicionalData* w = Formulario<frmMov_SolProdAdicionalData>();
    if (!solicitud.isEmpty())
        setTag(w, solicitud);
    w->Parametro->setText(modo);
    mostrarHijo(w, this);
}

void frmMov_SolProdAdicionalCon::Modificar()
{
    if (!hayLinea())
        return;
    // The cell text is kept as it is, to become the detail form's tag; entrega::id turns it into a
    // number or returns nothing, which ends the action.
    const QString texto = vsData->TextMatrix(vsData->Row(), ColSolicitud);
    const auto sol = entrega::id(texto, QStringLiteral("El numero de solicitud"));
    if (!sol)
        return;
    db::ServerCall c(QStringLiteral("zubGetProduccionAdicionales"));
    // Option 03 of the get procedure runs as a precondition: the form is opened only when SinError
    // accepts the answer.
    c.opcion(QStringLiteral("03")).integer(QStringLiteral("IdSolicitudAdicional"), *sol);
    if (!SinError(Ejecutar(c)))
        return;
    // false makes the detail form lock the order box and load this request.
    gBandera = false;
    Abrir(QStringLiteral("M"), texto);
}

void frmMov_SolProdAdicionalCon::AutorizarODenegar()
{
    // The permission is checked before the selection, so a user without PO6 stops here even with
    // no row selected.
    if (!TienePermiso(QStringLiteral("PO6"), gIdUsuario, false))
        return;
    if (!hayLinea())
        return;
    const QString texto = vsData->TextMatrix(vsData->Row(), ColSolicitud);
    const auto sol = entrega::id(texto, QStringLiteral("El numero de solicitud"));
    if (!sol)
        return;
    db::ServerCall c(QStringLiteral("zubGetProduccionAdicionales"));
    c.opcion(QStringLiteral("05")).integer(QStringLiteral("IdSolicitudAdicional"), *sol);
    if (!SinError(Ejecutar(c)))
        return;
    gBandera = false;
    // "AD" makes the detail form show only Authorise and Deny, with quantities and notes
    // read-only.
    Abrir(QStringLiteral("AD"), texto);
}

void frmMov_SolProdAdicionalCon::Eliminar()
{
    if (!hayLinea())
        return;
    // Nothing is sent unless the user answers Yes.
    if (prompts().mensaje(QStringLiteral("Desea eliminar la solicitud seleccionada?"), QStringLiteral("Eliminar?"),
                          Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
    // Option 05 of the set procedure, with the row's number read by ValorNumerico and truncated to
    // qint64, plus the current user.
    c.opcion(QStringLiteral("05"))
        .integer(QStringLiteral("IdSolicitudAdicional"), qint64(ValorNumerico(vsData->TextMatrix(vsData->Row(), ColSolicitud))))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (SinError(Ejecutar(c)))
        GetSolAdicional();
}

void frmMov_SolProdAdicionalCon::Solicitar()
{
    if (!hayLinea())
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionAdicionales"));
    // Option 04 of the set procedure is the same call the detail form's Solicitar makes, here sent
    // for the selected row without opening it.
    c.opcion(QStringLiteral("04"))
        .integer(QStringLiteral("IdSolicitudAdicional"), qint64(ValorNumerico(vsData->TextMatrix(vsData->Row(), ColSolicitud))));
    if (SinError(Ejecutar(c)))
        GetSolAdicional();
}
