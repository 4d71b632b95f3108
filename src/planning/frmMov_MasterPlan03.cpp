/*
 * Shows how far the raw and packing material of a master plan's orders is supplied, and drives
 * their delivery. Each activation reloads vsData for the plan number in the tag, with MP and ME
 * shares capped at 1 and unconfirmed orders tinted. A double-click on the MP or ME column runs a
 * server check and then opens the delivery window for that order. The Auto Surtido button opens
 * the warehouse window with the same tag. Generar Entrega walks every confirmed row whose two
 * shares both read 1 and runs GeneraEntregaOrden on it. That method reports each refusal without
 * stopping the run, and the list is reloaded afterwards.
 */
#include "planning/frmMov_MasterPlan03.h"
#include "delivery/frmMov_EntregaMPMOData.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_MasterPlan04.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Colores.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// The plan number the window was opened for (its tag).
qint64 numeroPlan(const QWidget* w)
{
    // An empty, partial or invalid tag throws, so GetOrdenesSurtido stops before any server call.
    const LecturaNumero n = LeerNumero(tag(w), TipoNumero::Entero64);
    if (!n.valido() || !n.completo || n.vacio)
        throw db::DbError(QStringLiteral("El numero de master plan '%1' no es valido").arg(tag(w)));
    return n.entero;
}

// A supplied share as the grid keeps it: the server's figure, anything above 1 written as 1.
QString fraccion(const db::Value& v)
{
    // A share of 1.25 becomes "1", while 0.5 keeps the server's text. This lets GenerarEntrega's
    // comparison with 1 treat any over-supply as complete.
    return v.toDouble() > 1 ? QStringLiteral("1") : v.toText();
}

} // namespace

frmMov_MasterPlan03::frmMov_MasterPlan03()
{
    setObjectName(QStringLiteral("frmMov_MasterPlan03"));
    setWindowTitle(QStringLiteral("Auto Surtido de Ordenes"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    cmdAuto = boton(this, "cmdAuto", QStringLiteral("Auto Surtido"));
    cmdEntrega = boton(this, "cmdEntrega", QStringLiteral("Generar Entrega"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("Orden"), QStringLiteral("Codigo"), QStringLiteral("Articulo"),
                         QStringLiteral("Tipo"), QStringLiteral("MP"), QStringLiteral("ME"), QStringLiteral("Estado")});
    // There is one width per column from 0 to ColEstado, so the array needs ColEstado + 1 = 8
    // entries.
    const int anchos[] = {105, 900, 1100, 3600, 1500, 900, 900, 600};
    for (int c = 0; c <= ColEstado; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColHidden(ColEstado, true);
    vsData->setColsClave({ColOrden, ColCodigo});
    vsData->setColFormat(ColOrden, QStringLiteral("#,###"));
    for (int c : {int(ColMP), int(ColME)})
        vsData->setColFormat(c, QStringLiteral("#.##%"));
    for (int c : {int(ColOrden), int(ColMP), int(ColME)}) {
        vsData->setColAlignment(c, Qt::AlignCenter);
        vsData->setColNumeric(c, true);
    }
    vsData->setOrdenarAlClic(true);

    conectar(cmdAuto, &QPushButton::clicked, this, [this] { AutoSurtido(); });
    conectar(cmdEntrega, &QPushButton::clicked, this, [this] { GenerarEntrega(); });
    // A double-click on the heading or with no selection does nothing. Otherwise the current
    // column picks the material, and other columns are ignored.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] {
        if (filaSeleccionada(vsData) == 0)
            return;
        if (vsData->Col() == ColME)
            EntregarMEPlan();
        else if (vsData->Col() == ColMP)
            EntregarMPPlan();
    });

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAuto);
    botones->addWidget(cmdEntrega);
    botones->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(vsData, 1);
    setFixedSize(FlexGrid::twipsAPixeles(10200), FlexGrid::twipsAPixeles(6600));
    centrar(this);
}

void frmMov_MasterPlan03::Activate()
{
    GetOrdenesSurtido();
}

void frmMov_MasterPlan03::GetOrdenesSurtido()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
    c.opcion(QStringLiteral("08")).integer(QStringLiteral("IdMasterPlan"), numeroPlan(this));
    const db::Answer r = Ejecutar(c);
    // Orders not yet confirmed stand out.
    const int estado = r.columnIndex(QStringLiteral("Estado"));
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdOrdenProduccion"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                              QStringLiteral("Tipo"), QStringLiteral("MP"), QStringLiteral("ME"), QStringLiteral("Estado")},
                             ColOrden, {{QStringLiteral("MP"), fraccion}, {QStringLiteral("ME"), fraccion}},
                             [estado](const db::Answer& a, int i) {
                                 // Rows whose Estado is not "C" get the tint; the others get a
                                 // default QColor.
                                 return a.value(i, estado).str() != QLatin1String("C") ? ColorBgr(0xC0FFC0) : QColor();
                             });
    vsData->AutoSize(1);
}

void frmMov_MasterPlan03::EntregarMPPlan()
{
    entregar(true);
}

void frmMov_MasterPlan03::EntregarMEPlan()
{
    entregar(false);
}

void frmMov_MasterPlan03::entregar(bool mp)
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    const qint64 orden = LeerNumero(vsData->TextMatrix(fila, ColOrden), TipoNumero::Entero64).entero;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QStringLiteral("15"))
        .text(QStringLiteral("Tipo"), mp ? QStringLiteral("S1MP") : QStringLiteral("S1ME"))
        .integer(QStringLiteral("IdOrdenProduccion"), orden);
    // If the server check does not pass SinError, no delivery window opens.
    if (!SinError(Ejecutar(c)))
        return;
    frmMov_EntregaMPMOData* w = Formulario<frmMov_EntregaMPMOData>();
    // The window's tag carries the order number, and the tag on vsMPME tells it which material to
    // deliver.
    setTag(w, QString::number(orden));
    setTag(w->vsMPME, mp ? QStringLiteral("MP") : QStringLiteral("ME"));
    w->Parametro->setText(QString());
    // The delivery window hands the focus back to this window, not to the delivery list.
    w->Retorna->setText(QStringLiteral("1"));
    // Only packing material changes the window title; raw material keeps the window's own title.
    if (!mp)
        w->setWindowTitle(QStringLiteral("Entrega de Material de Empaque"));
    mostrarHijo(w, this);
}

void frmMov_MasterPlan03::AutoSurtido()
{
    frmMov_MasterPlan04* w = Formulario<frmMov_MasterPlan04>();
    setTag(w, tag(this));
    mostrarHijo(w, this);
}

void frmMov_MasterPlan03::GenerarEntrega()
{
    if (prompts().mensaje(QStringLiteral("Se procedera a generar entrega de las ordenes que esten completamente surtidas, "
                                         "desea continuar?"),
                          QStringLiteral("Continuar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    // The window is disabled during the run and enabled again on both the normal and the exception
    // path. The rethrow hands the failure on to the caller.
    setEnabled(false);
    // A failure of the run itself stops it where it is: the guard shows it, the window is given back.
    try {
        const int filas = vsData->Rows();
        for (int fila = 1; fila < filas; ++fila) {
            // Both shares must read exactly 1: a row with MP at 1 and ME at 0.8 is skipped.
            const bool completa = ValorNumerico(vsData->TextMatrix(fila, ColMP)) == 1 &&
                                  ValorNumerico(vsData->TextMatrix(fila, ColME)) == 1;
            if (vsData->TextMatrix(fila, ColEstado) == QLatin1String("C") && completa)
                GeneraEntregaOrden(LeerNumero(vsData->TextMatrix(fila, ColOrden), TipoNumero::Entero64).entero,
                                   vsData->TextMatrix(fila, ColArticulo));
        }
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    prompts().mensaje(QStringLiteral("Proceso Finalizado"), QStringLiteral("Listo"), Icono::Informacion);
    // The list is reloaded so that the rows show the states the run has just changed.
    GetOrdenesSurtido();
}

void frmMov_MasterPlan03::GeneraEntregaOrden(qint64 orden, const QString& articulo)
{
    // Every refusal is shown with the order number and the article, so a run over many orders says
    // which one failed.
    const auto rechazo = [&](const QString& error) {
        MensajeError(QStringLiteral("Orden: %1\n\rArticulo: %2\n\rError: %3").arg(orden).arg(articulo, error));
    };
    db::ServerCall revisar(QStringLiteral("zubSetOrdenProduccion"));
    revisar.opcion(QStringLiteral("11")).integer(QStringLiteral("IdOrdenProduccion"), orden).text(QStringLiteral("IdUsuario"), gIdUsuario);
    // An empty Error means go on. Each later call runs only if the one before returned no error.
    QString error = Ejecutar(revisar).value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty())
        return rechazo(error);
    db::ServerCall generar(QStringLiteral("zubSetProduccionGeneraEntrega"));
    generar.opcion(QStringLiteral("01")).integer(QStringLiteral("IdOrdenProduccion"), orden).text(QStringLiteral("IdUsuario"), gIdUsuario);
    error = Ejecutar(generar).value(0, QStringLiteral("Error")).str();
    if (!error.isEmpty())
        return rechazo(error);
    db::ServerCall cerrar(QStringLiteral("zubSetOrdenProduccion"));
    cerrar.opcion(QStringLiteral("16")).integer(QStringLiteral("IdOrdenProduccion"), orden);
    // Nothing is expected back; a refusal is still told, in the run's own words, and the run goes on.
    const db::Answer fin = Ejecutar(cerrar);
    // The answer is inspected only when it has rows and an Error column, so an empty answer counts
    // as success.
    if (!fin.isEmpty() && fin.hasColumn(QStringLiteral("Error")))
        if (const QString e = fin.value(0, QStringLiteral("Error")).str(); !e.isEmpty())
            rechazo(e);
}
