/*
 * Lists the requisitions the server offers (zubGetProduccionExplosiones option "02") with an
 * unticked box on each row, and passes the ticked ones back to frmMov_ExplosionesNew. Load fills
 * the grid each time the form loads. Grabar joins the numbers of the ticked rows with commas,
 * writes them over the new-explosion form's Requerimientos box and closes.
 */
#include "planning/frmMov_ExplosionesReq.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ExplosionesNew.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

frmMov_ExplosionesReq::frmMov_ExplosionesReq()
{
    setObjectName(QStringLiteral("frmMov_ExplosionesReq"));
    setWindowTitle(QStringLiteral("Requerimientos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xFFC0C0);
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("|"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
                         QStringLiteral("Descripción")});
    vsData->setSeleccionPorFila(false);
    // There is one width per column from 0 to ColDescripcion, so the array must keep five entries.
    const int anchos[] = {105, 960, 780, 1095, 3135};
    for (int c = 0; c <= ColDescripcion; ++c)
        vsData->setColWidth(c, anchos[c]);
    vsData->setColAlignment(ColCheck, Qt::AlignCenter);
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setColEditable(ColCheck, true);
    // Only the check column accepts edits; number, date and description stay read-only.
    vsData->setAntesDeEditar([](int, int col) { return col == ColCheck; });
    btActualizar = boton(this, "btActualizar", QStringLiteral("Grabar"));
    btRegresar = boton(this, "btRegresar", QStringLiteral("Salir"));
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btActualizar);
    b->addWidget(btRegresar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData, 1);
    v->addLayout(b);
    setFixedSize(460, 360);
    centrar(this);
}

void frmMov_ExplosionesReq::Load()
{
    GetRequerimientos();
}

void frmMov_ExplosionesReq::GetRequerimientos()
{
    // Keeping only the header row drops the previous list, so every reload starts with no row
    // ticked.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionExplosiones"));
    c.opcion(QStringLiteral("02"));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        const int fila = vsData->AddItem({QString(), r.value(i, QStringLiteral("IdReqProduccion")).str(),
                                          Format(r.value(i, QStringLiteral("Fecha")).toDateTime(), QStringLiteral("dd-MMM-yyyy")),
                                          r.value(i, QStringLiteral("Descripcion")).str()},
                                         ColCheck);
        vsData->setCellChecked(fila, ColCheck, false);
    }
    vsData->AutoSize(1);
}

void frmMov_ExplosionesReq::Grabar()
{
    QLineEdit* destino = Formulario<frmMov_ExplosionesNew>()->Requerimientos;
    QString lista;
    // Row 0 is the header, so the scan starts at 1. For example, ticked rows numbered 12 and 15
    // give "12,15", and no ticks give an empty text that clears the box.
    for (int fila = 1; fila < vsData->Rows(); ++fila) {
        if (!vsData->CellChecked(fila, ColCheck))
            continue;
        if (!lista.isEmpty())
            lista += QLatin1Char(',');
        lista += vsData->TextMatrix(fila, ColNumero);
    }
    // The text replaces what the box held, so a second pick does not add to the first.
    destino->setText(lista);
    close();
}
