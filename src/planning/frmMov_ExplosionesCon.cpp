/*
 * Lists the explosions and opens windows for the selected one. Load fills the grid from option 01
 * of the explosions query, the number in column ColNumero and the date shown as "dd-MMM-yyyy".
 * Toolbar keys go through pulsar: "N" opens the new-explosion dialog, "Ex" the run window with the
 * row's number, description and requirements, "Ar" the article detail with the number in its tag,
 * "S" closes; the other keys do nothing here. Run and detail open only when filaSeleccionada finds
 * a data row.
 */
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ExplosionesArt.h"
#include "planning/frmMov_ExplosionesExp.h"
#include "planning/frmMov_ExplosionesNew.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace planificacion;

frmMov_ExplosionesCon::frmMov_ExplosionesCon()
{
    setObjectName(QStringLiteral("frmMov_ExplosionesCon"));
    setWindowTitle(QStringLiteral("Explosion de Requerimientos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Toolbar1 = new Toolbar(this,
                           {{"N", "Nueva", "Agregar Registro", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon},
                            {"C", "Confirmar", "Confirma requerimiento par ser explosionado", QStyle::SP_DialogApplyButton},
                            {"Ex", "Explosion", "Generar Explosion", QStyle::SP_MediaPlay},
                            {"F", "Filtros", "", QStyle::SP_FileDialogContentsView},
                            {"Ar", "Verificar", "Verificar articulos explosionados", QStyle::SP_FileDialogInfoView},
                            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Descripción"),
                         QStringLiteral("Requerimientos"), QStringLiteral("Estado"), QStringLiteral("Usuario")});
    // One width per column from 0 to ColUsuario (6), so the array and the loop cover all seven
    // columns.
    const int anchos[] = {105, 780, 1095, 3135, 1335, 960, 960};
    for (int c = 0; c <= ColUsuario; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    // The explosion number is the grid's key column.
    vsData->setColsClave({ColNumero});
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(vsData, 1);
    setFixedSize(760, 440);
    centrar(this);
}

void frmMov_ExplosionesCon::Load()
{
    GetDataExplosiones();
}

void frmMov_ExplosionesCon::pulsar(const QString& clave)
{
    // Keys without a branch here (M, E, C, F) fall through and do nothing.
    accion([&] {
        if (clave == QLatin1String("N"))
            NuevaExplosion();
        else if (clave == QLatin1String("Ex"))
            AbrirExplosion();
        else if (clave == QLatin1String("Ar"))
            VerificarExplosion();
        else if (clave == QLatin1String("S"))
            close();
    });
}

void frmMov_ExplosionesCon::GetDataExplosiones()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionExplosiones"));
    c.opcion(QStringLiteral("01"));
    const db::Answer r = Ejecutar(c);
    // The six answer columns fill the grid from ColNumero on; only Fecha is reformatted, the rest
    // are written as read.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdExplosion"), QStringLiteral("Fecha"), QStringLiteral("Descripcion"),
                              QStringLiteral("Requerimientos"), QStringLiteral("Estado"), QStringLiteral("IdUsuarioCrea")},
                             ColNumero,
                             {{QStringLiteral("Fecha"), [](const db::Celda& v) {
                                   return Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy"));
                               }}});
    vsData->AutoSize(1);
}

void frmMov_ExplosionesCon::NuevaExplosion()
{
    gBandera = true;
    frmMov_ExplosionesNew* d = Formulario<frmMov_ExplosionesNew>();
    mostrarHijo(d, this);
    d->setFocus();
}

void frmMov_ExplosionesCon::AbrirExplosion()
{
    // Zero means no data row is selected, so nothing opens.
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    frmMov_ExplosionesExp* run = Formulario<frmMov_ExplosionesExp>();
    // The run window parses this number from IdExplosion's text when it runs, so it must be the
    // row's number as shown.
    run->IdExplosion->setText(vsData->TextMatrix(fila, ColNumero));
    run->Descripcion->setPlainText(vsData->TextMatrix(fila, ColDescripcion));
    run->Requerimientos->setText(vsData->TextMatrix(fila, ColRequerimientos));
    mostrarHijo(run, this);
}

void frmMov_ExplosionesCon::VerificarExplosion()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    frmMov_ExplosionesArt* art = Formulario<frmMov_ExplosionesArt>();
    // frmMov_ExplosionesArt reads this tag as the explosion number when it loads.
    setTag(art, vsData->TextMatrix(fila, ColNumero));
    mostrarHijo(art, this);
}
