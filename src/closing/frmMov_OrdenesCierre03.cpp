/*
 * Lists the returns of one kind registered for an order and deletes one on the Delete key. The
 * window's tag holds the order id and the grid's tag holds the kind; both go with option "05" of
 * zubGetOrdenProduccionCierre each time the window is activated. A deletion asks for confirmation,
 * calls option "03" with the row's id and reloads the list. The eliminado_ flag, cleared on Load
 * and set by any confirmed deletion, makes Unload reload the matching list of the closing window
 * and keep its selected row.
 */
#include "closing/frmMov_OrdenesCierre03.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace cierre;

frmMov_OrdenesCierre03::frmMov_OrdenesCierre03()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCierre03"));
    setWindowTitle(QStringLiteral("Detalle de producto a devolever"));
    ordenes::fondo(this, 0xC0FFC0);
    vsData = rejilla(this, "vsData",
                     {"IdTabla", "Codigo", "Articulo", "Presentacion", "Proveedor", "Lote", "Dua", "Linea Dua", "Cantidad",
                      "Bodega"});
    // Grid column numbers run one above the header list: IdTabla is at 1, as EliminaDevolucion
    // reads it, and Cantidad is at 9, the column made numeric and shown in kCuatro form.
    vsData->setColsClave({1});
    numericas(vsData, 9, 9);
    vsData->setColFormat(9, kCuatro);
    vsData->setMinimumSize(900, 300);
    QLabel* hint = rotulo(this, QStringLiteral("Para eliminar un producto a devolver seleccionarlo y presionar la tecla [Delete]"));
    hint->setAlignment(Qt::AlignCenter);
    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData);
    v->addWidget(hint);
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesCierre03::GetDevoluciones()
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("05"))
        .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))))
        .text(QStringLiteral("Tipo"), tag(vsData));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        // Cells are read by column name. Cantidad is read as a number and formatted, and the other
        // cells are taken as text.
        auto t = [&](const char* col) { return r.value(i, QString::fromLatin1(col)).toText(); };
        filas.append({t("IdTabla"), t("IdArticulo"), t("Articulo"), t("Presentacion"), t("Proveedor"), t("Lote"), t("Dua"),
                         t("LineaDua"), Format(r.value(i, QStringLiteral("Cantidad")).toDouble(), kCuatro), t("Bodega")});
    }
    llenar(vsData, filas);
}

bool frmMov_OrdenesCierre03::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Only keys aimed at the grid are handled here; any other widget gets its keys unchanged.
    if (destino != vsData)
        return false;
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (e->key() == Qt::Key_Delete) {
        // The deletion runs through accion and is skipped when
        // frmMov_OrdenesCierre::sinPermisoCambios returns true.
        accion([this] {
            if (!frmMov_OrdenesCierre::sinPermisoCambios())
                EliminaDevolucion();
        });
        return true;
    }
    return false;
}

void frmMov_OrdenesCierre03::EliminaDevolucion()
{
    if (!hayFila(vsData))
        return;
    if (prompts().mensaje(QStringLiteral("Desea eliminar el registro seleccionado"), QStringLiteral("Eliminar?"), Icono::Ninguno,
                          Botones::SiNo) != Respuesta::Si)
        return;
    // The flag is set before the call, so a deletion the server refuses also makes Unload reload
    // the closing window's list.
    eliminado_ = true;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccionCierre"));
    c.opcion(QStringLiteral("03")).add(QStringLiteral("IdTabla"), ordenes::desnudo(vsData->TextMatrix(vsData->Row(), 1)));
    const bool bien = SinError(Ejecutar(c));
    // The list is reloaded whatever the call's result, so it shows what the server now holds.
    GetDevoluciones();
    if (!bien)
        return;
}

void frmMov_OrdenesCierre03::Unload(bool&)
{
    // Nothing is reloaded unless a deletion was confirmed and the closing window still exists.
    if (!eliminado_ || !Forms::existe<frmMov_OrdenesCierre>())
        return;
    accion([this] {
        frmMov_OrdenesCierre* w = Formulario<frmMov_OrdenesCierre>();
        // A grid tag of "E1MP" pairs vsMP with GetOrdenMP, and any other tag pairs vsME with
        // GetOrdenME. The row selected before the reload is selected again after it.
        const bool mp = tag(vsData) == QLatin1String("E1MP");
        FlexGrid* g = mp ? w->vsMP : w->vsME;
        const int fila = g->Row();
        if (mp)
            w->GetOrdenMP();
        else
            w->GetOrdenME();
        w->seleccionarFila(g, fila);
    });
}
