/*
 * A picker that adds one presentation to the requisition open in frmMov_ReqData. Enter in the
 * search box asks zubGetArticulos (option 48) for matches and fills the grid. Down moves into the
 * grid, and Escape there returns to the box. Enter on a grid row asks for a quantity and stores
 * the line with zubSetProduccionReq option 03, using the requisition number held in the lines
 * window's tag. The window then either reloads those lines or appends the new one, and closes.
 */
#include "planning/frmMov_ReqArtNew.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ReqData.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace planificacion;

frmMov_ReqArtNew::frmMov_ReqArtNew()
{
    setObjectName(QStringLiteral("frmMov_ReqArtNew"));
    setWindowTitle(QStringLiteral("Adicionar articulos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);
    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    SeleccionarAlEntrar(Consulta);
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // The blank first header keeps column 0 outside the enum, whose columns start at 1.
    encabezados(vsData, {QString(), QStringLiteral("IdPresentacion"), QStringLiteral("Codigo"), QStringLiteral("Articulo"),
                         QStringLiteral("Presentacion"), QStringLiteral("Marca"), QStringLiteral("Proveedor")});
    vsData->setColsClave({ColIdPresentacion});
    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(vsData, 1);
    setFixedSize(760, 420);
    centrar(this);
}

void frmMov_ReqArtNew::Load()
{
    // One row is just the header row, so row 0 never holds data, and a selection of 0 means
    // nothing is chosen.
    vsData->setRows(1);
    vsData->AutoSize(1);
}

bool frmMov_ReqArtNew::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Both the main Return key and the keypad Enter count as Enter.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (destino == Consulta) {
        if (enter) {
            accion([this] { BuscarArticulosReq(); });
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Focus moves only when at least one data row exists, but the key is consumed either way.
        if (e->key() == Qt::Key_Down) {
            if (vsData->Rows() > 1) {
                vsData->setFocus();
                vsData->setRow(1);
                vsData->setCol(1);
            }
            return true;
        }
        // Other keys reach the search box as usual.
        return false;
    }
    if (destino == vsData) {
        if (e->key() == Qt::Key_Escape) {
            Consulta->setFocus();
            return true;
        }
        if (enter) {
            accion([this] { AgregarArticuloReq(); });
            return true;
        }
    }
    // Keys in other widgets, and grid keys other than Escape and Enter, are left unhandled.
    return false;
}

void frmMov_ReqArtNew::BuscarArticulosReq()
{
    // Old results are dropped first, so an empty answer leaves an empty grid.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.opcion(QStringLiteral("48")).text(QStringLiteral("Consulta"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    // Answer fields fill the grid in order from ColIdPresentacion: IdPresentacion goes to 1,
    // IdArticulo to 2 (Codigo), Articulo to 3, Presentacion to 4, Marca to 5 and Proveedor to 6.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdPresentacion"), QStringLiteral("IdArticulo"), QStringLiteral("Articulo"),
                              QStringLiteral("Presentacion"), QStringLiteral("Marca"), QStringLiteral("Proveedor")},
                             ColIdPresentacion);
    vsData->AutoSize(1);
}

void frmMov_ReqArtNew::AgregarArticuloReq()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0)
        return;
    const QString respuesta = prompts().inputBox(QStringLiteral("Ingrese cantidad"), QStringLiteral("Cantidad"), QString());
    double cantidad = 0;
    // A failed first check returns without a message from here; text that passes it but is
    // rejected by leerCantidad gets "Cantidad Inválida".
    if (!LeerCifraTecleada(respuesta, QStringLiteral("Cantidad")))
        return;
    if (!leerCantidad(respuesta, cantidad)) {
        MensajeError(QStringLiteral("Cantidad Inválida"));
        return;
    }
    frmMov_ReqData* lineas = Formulario<frmMov_ReqData>();
    db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
    // The requisition number is the lines window's tag, converted by ValorNumerico and truncated.
    c.opcion(QStringLiteral("03"))
        .integer(QStringLiteral("IdReqProduccion"), qint64(ValorNumerico(tag(lineas))))
        .integer(QStringLiteral("IdPresentacion"), vsData->TextMatrix(fila, ColIdPresentacion).toLongLong())
        .decimal(QStringLiteral("Cantidad"), cantidad)
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    if (!SinError(r))
        return; // refused: nothing added, the picker stays open
    // IdTabla from the first answer row identifies the stored line, whether it is new or an
    // existing one.
    const QString idTabla = r.value(0, QStringLiteral("IdTabla")).str();
    // A presentation already in the requisition adds to its line: the lines are reloaded instead.
    bool existente = false;
    // The scan starts below the header row and stops at the first matching IdTabla.
    for (int i = 1; i < lineas->vsData->Rows() && !existente; ++i)
        existente = lineas->vsData->TextMatrix(i, frmMov_ReqData::ColIdTabla) == idTabla;
    if (existente)
        lineas->GetDetalleReq();
    else
        lineas->vsData->AddItem({idTabla, vsData->TextMatrix(fila, ColIdPresentacion), vsData->TextMatrix(fila, ColCodigo),
                                 vsData->TextMatrix(fila, ColArticulo), vsData->TextMatrix(fila, ColPresentacion),
                                 Format(cantidad, QStringLiteral("##,##0.00"))},
                                frmMov_ReqData::ColIdTabla);
    // The window closes only after the server accepts the line; a refusal or an invalid quantity
    // returns earlier and leaves it open.
    close();
}
