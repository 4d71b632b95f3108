/*
 * The list of production requisitions. Load fills the grid through GetReqProd (zubGetProduccionReq
 * option 01). Toolbar keys go through pulsar: N shows frmMov_ReqNew, M (or a double click) opens
 * frmMov_ReqData for the selected number, E deletes through zubSetProduccionReq option 06, and C
 * confirms through option 07. Deleting and confirming reload the grid, and frmMov_ReqNew also
 * calls GetReqProd after a save.
 */
#include "planning/frmMov_ReqCon.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ReqData.h"
#include "planning/frmMov_ReqNew.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QVBoxLayout>

using namespace planificacion;

frmMov_ReqCon::frmMov_ReqCon()
{
    setObjectName(QStringLiteral("frmMov_ReqCon"));
    setWindowTitle(QStringLiteral("Requerimiento de Produccion / Fraccionamiento"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The first string of each entry is the key that pulsar receives.
    Toolbar1 = new Toolbar(this,
                           {{"N", "Nueva", "Agregar Registro", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon},
                            {"C", "Confirmar", "Confirma requerimiento par ser explosionado", QStyle::SP_DialogApplyButton},
                            {"F", "Filtros", "", QStyle::SP_FileDialogContentsView},
                            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // The blank first header keeps column 0 outside the enum, whose columns start at 1.
    encabezados(vsData, {QString(), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Descripción"),
                         QStringLiteral("Ref 1"), QStringLiteral("Ref 2"), QStringLiteral("Ref 3"),
                         QStringLiteral("Estado"), QStringLiteral("Usuario")});
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setColNumeric(ColNumero, true);
    vsData->setColsClave({ColNumero});
    // A double click does the same as the M key.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { AbrirRequerimiento(); });
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(vsData, 1);
    setFixedSize(860, 480);
    centrar(this);
}

void frmMov_ReqCon::Load()
{
    GetReqProd();
}

void frmMov_ReqCon::pulsar(const QString& clave)
{
    accion([&] {
        if (clave == QLatin1String("N"))
            mostrar(Formulario<frmMov_ReqNew>(), this); // the list stays enabled
        else if (clave == QLatin1String("M"))
            AbrirRequerimiento();
        else if (clave == QLatin1String("E"))
            EliminarRequerimiento();
        else if (clave == QLatin1String("C"))
            ConfirmarRequerimiento();
        else if (clave == QLatin1String("S"))
            close();
    });
}

void frmMov_ReqCon::GetReqProd()
{
    // Only the header row is kept, so the answer replaces the old rows rather than adding to them.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionReq"));
    c.opcion(QStringLiteral("01"));
    const db::Answer r = Ejecutar(c);
    // Fields map in order from ColNumero: IdReqProduccion goes to Numero and, last, IdUsuarioCrea
    // to Usuario. A null Fecha shows as empty text instead of being formatted.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdReqProduccion"), QStringLiteral("Fecha"), QStringLiteral("Descripcion"),
                              QStringLiteral("Ref1"), QStringLiteral("Ref2"), QStringLiteral("Ref3"), QStringLiteral("Estado"),
                              QStringLiteral("IdUsuarioCrea")},
                             ColNumero,
                             {{QStringLiteral("Fecha"),
                               [](const db::Celda& v) { return v.isNull() ? QString() : Format(v.toDateTime()); }}});
    vsData->AutoSize(1);
}

void frmMov_ReqCon::AbrirRequerimiento()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    // The number goes into both the title and the tag. The lines window reads its requisition from
    // the tag, and its Activate reloads when the tag differs from the one it loaded, so opening
    // another number refreshes a window that is already open.
    const QString numero = vsData->TextMatrix(fila, ColNumero);
    frmMov_ReqData* lineas = Formulario<frmMov_ReqData>();
    lineas->setWindowTitle(QStringLiteral("Requerimiento No. ") + numero);
    setTag(lineas, numero);
    mostrarHijo(lineas, this);
}

void frmMov_ReqCon::EliminarRequerimiento()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    // Only an explicit Si goes on; any other answer leaves the record.
    if (prompts().mensaje(QStringLiteral("Desea eliminar el registro seleccionado?"), QStringLiteral("Eliminar?"),
                          Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
    c.opcion(QStringLiteral("06")).integer(QStringLiteral("IdReqProduccion"), vsData->TextMatrix(fila, ColNumero).toLongLong());
    // The grid is reloaded only when the server accepts the deletion.
    if (SinError(Ejecutar(c)))
        GetReqProd();
}

void frmMov_ReqCon::ConfirmarRequerimiento()
{
    const int fila = filaSeleccionada(vsData);
    // Only rows whose Estado is exactly "P" can be confirmed; any other state returns without a
    // message.
    if (fila == 0 || vsData->TextMatrix(fila, ColEstado) != QLatin1String("P"))
        return;
    if (prompts().mensaje(QStringLiteral("Luego de confirmado el requerimiento no puede ser eliminado o modificado, desea "
                                         "confirmar?"),
                          QStringLiteral("Confirmar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
    c.opcion(QStringLiteral("07"))
        .integer(QStringLiteral("IdReqProduccion"), vsData->TextMatrix(fila, ColNumero).toLongLong())
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    // The answer is read and the list reloaded, so a refused confirmation never shows as "C".
    SinError(Ejecutar(c));
    GetReqProd();
}
