/*
 * Lets the user pick the warehouses that a master plan's orders are supplied from. Load fills the
 * grid from the server with every row unticked, and two buttons tick or untick all rows at once.
 * Surtir joins the ticked IDs, checks the plan number in the tag, and sends both in a single
 * server call. The window closes only when that call is accepted.
 */
#include "planning/frmMov_MasterPlan04.h"
#include "planning/Planificacion.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

frmMov_MasterPlan04::frmMov_MasterPlan04()
{
    setObjectName(QStringLiteral("frmMov_MasterPlan04"));
    setWindowTitle(QStringLiteral("Seleccione bodegas para surtir"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    cmdMarcar = boton(this, "cmdMarcar", QStringLiteral("Marcar Todas"));
    Command1 = boton(this, "Command1", QStringLiteral("Desmarcar Todas"));
    cmdSurtir = boton(this, "cmdSurtir", QStringLiteral("Surtir"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // Column 1 holds the tick and has no heading; the ID and the warehouse name follow it.
    encabezados(vsData, {QString(), QString(), QStringLiteral("ID"), QStringLiteral("Bodega")});
    const int anchos[] = {105, 400, 900, 3600};
    for (int c = 0; c <= ColBodega; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColAlignment(ColCheck, Qt::AlignCenter);
    vsData->setColEditable(ColCheck, true);
    // Only the tick can be changed.
    vsData->setAntesDeEditar([](int, int col) { return col == ColCheck; });
    vsData->setOrdenarAlClic(true);
    Label1 = new QLabel(QStringLiteral("Solo se muestran bodegas activas, parametrizadas en el modulo de produccion y las que "
                                       "tiene permiso el usuario para entrega de Materia prima y Material de empaque."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    fondo(Label1, 0xC0FFFF);

    conectar(cmdMarcar, &QPushButton::clicked, this, [this] { Marcar(true); });
    conectar(Command1, &QPushButton::clicked, this, [this] { Marcar(false); });
    conectar(cmdSurtir, &QPushButton::clicked, this, [this] { Surtir(); });

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdMarcar);
    botones->addWidget(Command1);
    botones->addWidget(cmdSurtir);
    botones->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(vsData, 1);
    v->addWidget(Label1);
    setFixedSize(FlexGrid::twipsAPixeles(6600), FlexGrid::twipsAPixeles(5400));
    centrar(this);
}

void frmMov_MasterPlan04::Load()
{
    GetBodegasSurtir();
}

void frmMov_MasterPlan04::GetBodegasSurtir()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetBodegas"));
    c.opcion(QStringLiteral("26")).text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        // AddItem starts at ColCheck with empty text for the tick, followed by the ID and the
        // name. It returns the new row, which is then set to unticked.
        const int fila = vsData->AddItem({QString(), r.value(i, QStringLiteral("IdBodega")).str(),
                                          r.value(i, QStringLiteral("Nombre")).str()},
                                         ColCheck);
        // Each reload therefore starts with no warehouse ticked.
        vsData->setCellChecked(fila, ColCheck, false);
    }
    vsData->AutoSize(1);
}

void frmMov_MasterPlan04::Marcar(bool marcada)
{
    for (int fila = 1; fila < vsData->Rows(); ++fila)
        vsData->setCellChecked(fila, ColCheck, marcada);
}

QString frmMov_MasterPlan04::ListaBodegas() const
{
    QStringList ids;
    for (int fila = 1; fila < vsData->Rows(); ++fila)
        if (vsData->CellChecked(fila, ColCheck))
            ids << vsData->TextMatrix(fila, ColId);
    // With IDs 3 and 7 ticked, the result is "3,7". With nothing ticked, the result is an empty
    // string, which Surtir still sends.
    return ids.join(QLatin1Char(','));
}

void frmMov_MasterPlan04::Surtir()
{
    const QString bodegas = ListaBodegas();
    const LecturaNumero plan = LeerNumero(tag(this), TipoNumero::Entero64);
    // The plan number is checked before the window is disabled, so a throw here leaves the window
    // usable.
    if (!plan.valido() || !plan.completo || plan.vacio)
        throw db::DbError(QStringLiteral("El numero de master plan '%1' no es valido").arg(tag(this)));
    // The window stays disabled only while the call runs; both the normal and the exception path
    // enable it again.
    setEnabled(false);
    db::ServerCall c(QStringLiteral("zubSetProduccionMasterPlan"));
    c.opcion(QStringLiteral("07"))
        .integer(QStringLiteral("IdMasterPlan"), plan.entero)
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .text(QStringLiteral("Bodegas"), bodegas);
    bool aceptado = false;
    try {
        // Nothing is expected back; a refusal is still shown and the window stays.
        aceptado = SinError(Ejecutar(c));
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    // On a refusal, the window stays open with the user's ticks intact so they can be changed and
    // sent again.
    if (aceptado)
        close();
}
