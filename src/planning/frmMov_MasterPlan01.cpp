/*
 * Manages the lines of one master plan, whose number plan() reads from the window's tag.
 * GetDetallePlan fills the grid from the server and colours each line by the formula version the
 * analysis stored. It runs on every activation and after each load or analysis. CargaPlantillaPlan
 * imports a workbook into the plan in batches, AnalizarCarga asks the server to check the lines,
 * and GenerarOrdenes turns them into production orders and opens frmMov_MasterPlan02 on the same
 * plan. Closing the window reloads an open frmMov_MasterPlanCon.
 */
#include "planning/frmMov_MasterPlan01.h"
#include "planning/EnvioPorLotes.h"
#include "planning/Importaciones.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_MasterPlan02.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "db/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/XlsxLector.h"
#include "platform/core/Colores.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/zCommon.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// Builds one legend label. When conColor is false, the colour is ignored and the label keeps its
// default background.
QLabel* leyenda(QWidget* padre, const char* nombre, const QString& texto, unsigned color, bool conColor)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    if (conColor)
        fondo(l, color);
    return l;
}

} // namespace

frmMov_MasterPlan01::frmMov_MasterPlan01()
{
    setObjectName(QStringLiteral("frmMov_MasterPlan01"));
    setWindowTitle(QStringLiteral("Administracion de Master Plan"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    cmdCargar = boton(this, "cmdCargar", QStringLiteral("Cargar Plantilla"));
    cmdAnalizar = boton(this, "cmdAnalizar", QStringLiteral("Analizar Carga"));
    cmdGenerar = boton(this, "cmdGenerar", QStringLiteral("Generar Ordenes"));
    Label4 = leyenda(this, "Label4", QStringLiteral(" Presentacion validada para generar orden"), kVerde, true);
    Label2 = leyenda(this, "Label2", QStringLiteral(" Presentacion no tiene formula de fraccionado"), kRojo, true);
    Label3 = leyenda(this, "Label3", QStringLiteral(" Presentacion tiene mas de una formula activa"), kAmarillo, true);
    Label1 = leyenda(this, "Label1", QStringLiteral(" Presentacion sin Analizar"), 0, false);
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("IdVersionFormula"), QStringLiteral("IdPresentacion"),
                         QStringLiteral("Orden #"), QStringLiteral("Codigo"), QStringLiteral("Articulo"),
                         QStringLiteral("Presentacion"), QStringLiteral("Cantidad"), QStringLiteral("Notas")});
    vsData->setColHidden(ColIdVersionFormula, true);
    vsData->setColHidden(ColIdPresentacion, true);
    // No key: analysing the load changes the version and a presentation may come twice in a plan.
    vsData->setColFormat(ColOrden, QStringLiteral("#,###"));
    vsData->setColNumeric(ColOrden, true);
    vsData->setColFormat(ColCantidad, QStringLiteral("#,###.##"));
    vsData->setColNumeric(ColCantidad, true);
    vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setOrdenarAlClic(true);

    connect(cmdCargar, &QPushButton::clicked, this, [this] { accion([this] { CargaPlantillaPlan(); }); });
    connect(cmdAnalizar, &QPushButton::clicked, this, [this] { accion([this] { AnalizarCarga(); }); });
    connect(cmdGenerar, &QPushButton::clicked, this, [this] { accion([this] { GenerarOrdenes(); }); });

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdCargar);
    botones->addWidget(cmdAnalizar);
    botones->addWidget(cmdGenerar);
    auto* leyendas = new QVBoxLayout;
    leyendas->setSpacing(1);
    for (QLabel* l : {Label4, Label2, Label3, Label1})
        leyendas->addWidget(l);
    botones->addLayout(leyendas, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(vsData, 1);
    setFixedSize(900, 520);
    centrar(this);
}

qint64 frmMov_MasterPlan01::plan() const
{
    // The plan number lives in the window's tag and is converted on each call, so changing the tag
    // switches the plan for every later step.
    return qint64(ValorNumerico(tag(this)));
}

void frmMov_MasterPlan01::Activate()
{
    GetDetallePlan();
}

void frmMov_MasterPlan01::Unload(bool&)
{
    // The plan list is refreshed only if its form is already open; the close itself is never
    // cancelled here.
    if (Forms::existe<frmMov_MasterPlanCon>())
        accion([] { Formulario<frmMov_MasterPlanCon>()->GetMasterPlan(); });
}

void frmMov_MasterPlan01::GetDetallePlan()
{
    // Keeping only the header row clears the previous lines before the eight answer columns fill
    // ColIdVersionFormula through ColNotas.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionMasterPlan"));
    c.opcion(QStringLiteral("02")).integer(QStringLiteral("IdMasterPlan"), plan());
    const db::Answer r = Ejecutar(c);
    // The version found for each line colours it, worked out when the line is drawn.
    const int version = r.columnIndex(QStringLiteral("IdVersionFormula"));
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdVersionFormula"), QStringLiteral("IdPresentacion"),
                              QStringLiteral("IdOrdenProduccion"), QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                              QStringLiteral("Presentacion"), QStringLiteral("Cantidad"), QStringLiteral("Notas")},
                             ColIdVersionFormula, {}, [version](const db::Answer& a, int i) {
                                 // Worked cases: a version of 57 paints the line green
                                 // (validated), -1 red (no fractioning formula), and -2 yellow
                                 // (more than one active formula). A 0 or any other value leaves
                                 // no colour, which is the not-analysed state.
                                 const double v = ValorNumerico(a.value(i, version));
                                 return v > 0     ? ColorBgr(kVerde)
                                        : v == -1 ? ColorBgr(kRojo)
                                        : v == -2 ? ColorBgr(kAmarillo)
                                                  : QColor();
                             });
    vsData->AutoSize(1);
}

void frmMov_MasterPlan01::CargaPlantillaPlan()
{
    // ValidaMasterPlan, with step 1, decides whether this plan may take a load; when it refuses,
    // nothing is asked or read.
    if (!ValidaMasterPlan(plan(), 1))
        return;
    // Rows are sent through Ejecutar in batches. The batch keeps the count of rows already stored,
    // which the error path reports.
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    FalloCarga fallo{0, {}};
    bool deshabilitada = false;
    // Restores the cursor and the enabled state at most once. The flag makes a later call from the
    // error path do nothing if the success path already restored them.
    auto restaurar = [&] {
        if (deshabilitada) {
            QApplication::restoreOverrideCursor();
            setEnabled(true);
            deshabilitada = false;
        }
    };
    try {
        prompts().mensaje(QStringLiteral("El archivo de Excel debe cumplir con la plantilla especifica.\r"),
                          QStringLiteral("Info"), Icono::Informacion, Botones::Ok);
        const QString archivo =
            zCommon()->abrirArchivoImportar(QStringLiteral("Cargar Plantilla"), QStringLiteral("Excel Workbook (*.xlsx)"));
        // An empty name means the file choice was cancelled. It is raised with its own number so
        // the final message leaves out the row count.
        if (archivo.isEmpty())
            throw FalloCarga{kCargaCancelada, QStringLiteral("Se cancelo la seleccion del archivo")};
        HojaXlsx hoja;
        try {
            hoja = HojaXlsx::abrir(archivo);
        } catch (const std::exception& e) {
            throw FalloCarga{kCargaLibro, QString::fromUtf8(e.what())};
        }
        // The window is disabled and the wait cursor shown only once the workbook is open, so
        // failures before this point need no restoring.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        deshabilitada = true;
        const bool parada = ImportarLineasPlan(hoja, plan(), lote);
        restaurar();
        // The two endings have their own texts.
        if (parada)
            prompts().mensaje(QStringLiteral("Carga finalizada"), QStringLiteral("Info"), Icono::Informacion, Botones::Ok);
        else
            prompts().mensaje(QStringLiteral("Carga Finalizada"), QString(), Icono::Informacion, Botones::Ok);
        GetDetallePlan();
        return;
    } catch (const FalloCarga& f) {
        // Every failure ends here with a number and a text: database errors as kCargaSentencia
        // with their description, anything else as kCargaOtro.
        fallo = f;
    } catch (const db::DbError& e) {
        fallo = FalloCarga{kCargaSentencia, e.description()};
    } catch (const std::exception& e) {
        fallo = FalloCarga{kCargaOtro, QString::fromUtf8(e.what())};
    }
    // The rows before the failing one stay.
    try {
        // The pending batch is still sent, and any error it raises is dropped so the failure
        // message is always shown.
        lote.confirmar();
    } catch (const std::exception&) {
    }
    const int grabadas = lote.guardadas();
    restaurar();
    // For example, a kCargaOtro failure after 40 stored rows shows its number, its text and "Filas
    // grabadas: 40"; a cancellation shows only its number and text.
    const bool cancelado = fallo.numero == kCargaCancelada;
    prompts().mensaje(QStringLiteral("%1 - %2").arg(fallo.numero).arg(fallo.descripcion) +
                          (cancelado ? QString() : QStringLiteral("\n\rFilas grabadas: %1").arg(grabadas)),
                      QStringLiteral("Error"), Icono::Critico, Botones::Ok);
    // Rows stored before the failure stay on the server: show them.
    if (grabadas > 0)
        GetDetallePlan();
}

void frmMov_MasterPlan01::AnalizarCarga()
{
    db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
    c.opcion(QStringLiteral("03")).integer(QStringLiteral("IdMasterPlan"), plan());
    // The grid is reloaded whatever the server answered, so the line colours show what the
    // analysis stored.
    SinError(Ejecutar(c));
    GetDetallePlan();
}

void frmMov_MasterPlan01::GenerarOrdenes()
{
    db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
    c.opcion(QStringLiteral("04")).integer(QStringLiteral("IdMasterPlan"), plan());
    const db::Answer r = Ejecutar(c);
    const QString error = r.value(0, QStringLiteral("Error")).str();
    const qint64 ordenes = r.value(0, QStringLiteral("Ordenes")).toInt();
    // Only a text worth reading is shown: an empty box on success would say nothing.
    if (!error.isEmpty())
        MensajeError(error);
    // A server error text is shown even when orders were produced; only a count of zero stops
    // here.
    if (ordenes == 0)
        return;
    frmMov_MasterPlan02* generacion = Formulario<frmMov_MasterPlan02>();
    // The generation form gets this window's tag, so it works on the same master plan.
    setTag(generacion, tag(this));
    mostrarHijo(generacion, this);
}
