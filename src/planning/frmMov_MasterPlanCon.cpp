/*
 * Lists the master plans and carries out the toolbar's actions on them. Load fills the grid. Each
 * toolbar key goes through pulsar, inside accion, to create, modify, confirm, request supply, open
 * auto supply or close. Creating and modifying open the plan editor with the plan number as its
 * tag. Confirming and requesting supply call the server and then reload the list, and auto supply
 * opens the supply window for the selected plan. Every action except creating and closing needs a
 * selected row other than the heading.
 */
#include "planning/frmMov_MasterPlanCon.h"
#include "orders/Transaccion.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_MasterPlan01.h"
#include "planning/frmMov_MasterPlan03.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include "platform/EntradaLimitada.h"
#include <QVBoxLayout>

// The stored notes of a supply request.
constexpr int kLargoNotasSurtido = 255;

using namespace planificacion;

frmMov_MasterPlanCon::frmMov_MasterPlanCon()
{
    setObjectName(QStringLiteral("frmMov_MasterPlanCon"));
    setWindowTitle(QStringLiteral("Master Plan - Fraccionamiento"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Each entry's first text is the key that pulsar receives.
    Toolbar1 = new Toolbar(this,
                           {{"N", "Nueva", "Agregar Registro", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon},
                            {"C", "Confirmar", "Confirma requerimiento par ser explosionado", QStyle::SP_DialogApplyButton},
                            {"Su", "Solicitar S.", "Generar Solicitud de Surtido de Ordenes", QStyle::SP_ArrowRight},
                            {"As", "Auto Surtido", "Autosurtido de Ordenes", QStyle::SP_BrowserReload},
                            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("Numero"), QStringLiteral("Fecha"), QString::fromUtf8("Descripción"),
                         QStringLiteral("Estado"), QStringLiteral("Usuario")});
    // Descripcion is loaded but kept hidden.
    vsData->setColHidden(ColDescripcion, true);
    vsData->setColsClave({ColNumero});
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    // The date is kept as its day count and shown as a short date, so a heading click sorts it by date.
    vsData->setColFormat(ColFecha, QStringLiteral("Short Date"));
    vsData->setColNumeric(ColFecha, true);
    vsData->setColNumeric(ColNumero, true);
    vsData->setOrdenarAlClic(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(vsData, 1);
    setFixedSize(640, 420);
    centrar(this);
}

void frmMov_MasterPlanCon::Load()
{
    GetMasterPlan();
}

void frmMov_MasterPlanCon::pulsar(const QString& clave)
{
    // Every action runs inside accion. An action that ends with an early return leaves the grid as
    // it was.
    accion([&] {
        if (clave == QLatin1String("N"))
            NuevoMasterPlan();
        else if (clave == QLatin1String("M"))
            ModificarMasterPlan();
        else if (clave == QLatin1String("C"))
            ConfirmarMasterPlan();
        else if (clave == QLatin1String("Su"))
            SolicitarSurtidoPlan();
        else if (clave == QLatin1String("As"))
            AbrirAutoSurtido();
        else if (clave == QLatin1String("S"))
            close();
        // E (Eliminar) does nothing: plans are never deleted.
    });
}

void frmMov_MasterPlanCon::GetMasterPlan()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
    c.opcion(QStringLiteral("01"));
    const db::Answer r = Ejecutar(c);
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdMasterPlan"), QStringLiteral("Fecha"), QStringLiteral("Descripcion"),
                              QStringLiteral("Estado"), QStringLiteral("IdUsuarioCrea")},
                             ColNumero,
                             {{QStringLiteral("Fecha"), [](const db::Celda& v) {
                                   // A null date gives an empty cell. Any other date becomes its
                                   // serial number, printed with six decimals so that any
                                   // fractional part is kept.
                                   return v.isNull() ? QString() : QString::number(SerialDeFecha(v.toDateTime()), 'f', 6);
                               }}});
    vsData->AutoSize(1);
}

void frmMov_MasterPlanCon::abrirPlan(const QString& numero)
{
    frmMov_MasterPlan01* plan = Formulario<frmMov_MasterPlan01>();
    // The editor reads the plan number from its tag.
    setTag(plan, numero);
    mostrarHijo(plan, this);
}

void frmMov_MasterPlanCon::NuevoMasterPlan()
{
    db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
    c.opcion(QStringLiteral("01")).text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    // If the server refuses, no editor opens and nuevo_ is left unchanged.
    if (!SinError(r))
        return;
    // The new plan's number is kept in nuevo_ and passed to the editor as text.
    nuevo_ = r.value(0, QStringLiteral("IdMasterPlan")).toInt();
    abrirPlan(QString::number(nuevo_));
}

void frmMov_MasterPlanCon::ModificarMasterPlan()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    // The number is passed as the grid's text, so the editor receives it exactly as it is shown in
    // the grid.
    abrirPlan(vsData->TextMatrix(fila, ColNumero));
}

void frmMov_MasterPlanCon::ConfirmarMasterPlan()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
    c.opcion(QStringLiteral("06"))
        .integer(QStringLiteral("IdMasterPlan"), vsData->TextMatrix(fila, ColNumero).toLongLong())
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    // A refusal is shown; the list is reloaded either way, so it shows the state the server keeps.
    SinError(Ejecutar(c));
    GetMasterPlan();
}

void frmMov_MasterPlanCon::SolicitarSurtidoPlan()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    {
        db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
        // A non-empty Error from this check stops the request before the user is asked for notes.
        c.opcion(QStringLiteral("07")).integer(QStringLiteral("IdMasterPlan"), vsData->TextMatrix(fila, ColNumero).toLongLong());
        const QString error = Ejecutar(c).value(0, QStringLiteral("Error")).str();
        if (!error.isEmpty()) {
            MensajeError(error);
            return;
        }
    }
    // A cancelled box gives empty notes and the request is still made.
    const QString notas = inputBoxLimitado(QStringLiteral("Observaciones"), QStringLiteral("Observaciones"), kLargoNotasSurtido);
    // The request and the plan's orders are written as one unit: a refused or failed link leaves no empty
    // request behind, and a retry does not make a second one.
    {
        ordenes::Transaccion t;
        db::ServerCall crear(QStringLiteral("zubSetProduccionSurtido"));
        crear.opcion(QStringLiteral("01")).text(QStringLiteral("IdUsuario"), gIdUsuario).text(QStringLiteral("Notas"), notas);
        db::Answer r;
        // A refused creation returns before the link step. The unconfirmed unit then ends with the
        // block.
        if (!t.paso(crear, {}, &r))
            return;
        // The row selected now (the input box may have let the selection move).
        const int actual = filaSeleccionada(vsData);
        db::ServerCall enlazar(QStringLiteral("zubSetProduccionSurtido"));
        enlazar.opcion(QStringLiteral("03"))
            .integer(QStringLiteral("IdSurtido"), r.value(0, QStringLiteral("IdSurtido")).toInt())
            .integer(QStringLiteral("IdMasterPlan"), vsData->TextMatrix(actual ? actual : fila, ColNumero).toLongLong());
        if (!t.paso(enlazar, {}))
            return;
        t.confirmar();
    }
    // The list is reloaded only after a confirmed request; each early return skips it.
    GetMasterPlan();
}

void frmMov_MasterPlanCon::AbrirAutoSurtido()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    frmMov_MasterPlan03* surtido = Formulario<frmMov_MasterPlan03>();
    // The supply window reads the plan number from its tag.
    setTag(surtido, vsData->TextMatrix(fila, ColNumero));
    mostrarHijo(surtido, this);
}
