/*
 * Search window for a packing presentation to add as an empty container. Enter in the search box
 * lists the matches from option "J" of zubGetFormulas, and Down moves into the results. Enter on a
 * row hands the row to frmMov_OrdenesCierre02 in mode "EV" and closes this window. Escape closes
 * the window from the search box and returns to the box from the grid. The entregado_ flag tells
 * Unload whether a row was handed over; if not, the closing window is enabled and focused again.
 */
#include "closing/frmMov_OrdenesCierreEV.h"
#include "closing/Cierre.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "closing/frmMov_OrdenesCierre02.h"
#include "orders/Comun.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace cierre;

frmMov_OrdenesCierreEV::frmMov_OrdenesCierreEV()
{
    setObjectName(QStringLiteral("frmMov_OrdenesCierreEV"));
    setWindowTitle(QString::fromUtf8("Adicionar Envase Vacío"));
    ordenes::fondo(this, 0xC0FFC0);
    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    SeleccionarAlEntrar(Consulta);
    // Grid column numbers run one above the header list: IdPresentacion is at 1, Codigo at 2 and
    // Proveedor at 5, as Entregar reads them.
    vsArticulos = rejilla(this, "vsArticulos", {"IdPresentacion", "Codigo", "Descripcion", "Presentacion", "Proveedor"});
    vsArticulos->setColsClave({1});
    vsArticulos->setMinimumSize(760, 300);
    auto* v = new QVBoxLayout(this);
    v->addWidget(rotulo(this, QStringLiteral("Ingrese un criterio de Busqueda y presione Enter")));
    v->addWidget(Consulta);
    v->addWidget(vsArticulos);
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesCierreEV::BuscaArticulos()
{
    // The search text is a bound value: a quote in it is simply searched for.
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("J")).text(QStringLiteral("Consulta"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        auto t = [&](const char* col) { return r.value(i, QString::fromLatin1(col)).toText(); };
        // The cell order matches the grid's headers, with IdArticulo under Codigo and Articulo
        // under Descripcion.
        filas.append({t("IdPresentacion"), t("IdArticulo"), t("Articulo"), t("Presentacion"), t("Proveedor")});
    }
    llenar(vsArticulos, filas);
    vsArticulos->resizeRowsToContents(); // after the widths, the heights
}

bool frmMov_OrdenesCierreEV::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (destino == Consulta) {
        if (enter) {
            accion([this] { BuscaArticulos(); });
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (e->key() == Qt::Key_Down) {
            // Row 1 is the first result, so the focus moves only when there is at least one
            // result. Down is taken in either case.
            if (vsArticulos->Rows() > 1) {
                vsArticulos->setFocus();
                vsArticulos->setRow(1);
                vsArticulos->setCol(1);
            }
            return true;
        }
        return false;
    }
    if (destino == vsArticulos) {
        if (e->key() == Qt::Key_Escape) {
            Consulta->setFocus();
            return true;
        }
        // Other keys on the grid, arrows among them, are not taken here and reach the grid.
        if (enter) {
            accion([this] { Entregar(); });
            return true;
        }
    }
    return false;
}

void frmMov_OrdenesCierreEV::Entregar()
{
    if (!hayFila(vsArticulos))
        return;
    // Columns 1 to 5 of the chosen row feed the dialog: the presentation id goes to Codigo's tag,
    // the code to Codigo's text, then the description and the presentation, and the Proveedor
    // column goes to the Bodega label.
    const int f = vsArticulos->Row();
    auto* d = Formulario<frmMov_OrdenesCierre02>();
    setTag(d, QStringLiteral("EV"));
    d->Codigo->setText(vsArticulos->TextMatrix(f, 2));
    setTag(d->Codigo, vsArticulos->TextMatrix(f, 1));
    d->Articulo->setText(vsArticulos->TextMatrix(f, 3));
    d->Presentacion->setText(vsArticulos->TextMatrix(f, 4));
    d->Bodega->setText(vsArticulos->TextMatrix(f, 5));
    d->Lote->setText(QStringLiteral("Lote Unico"));
    d->CantidadD->setText(QStringLiteral("N/A"));
    d->KilosD->setText(QStringLiteral("N/A"));
    // KilosDev is disabled because an empty-container save reads and sends only the quantity.
    d->KilosDev->setEnabled(false);
    // The closing window stays disabled until the return dialog closes.
    mostrarHijo(d, Formulario<frmMov_OrdenesCierre>());
    d->CantidadDev->setFocus();
    // The flag is set before close, so Unload leaves the closing window as mostrarHijo left it.
    entregado_ = true;
    close();
}

void frmMov_OrdenesCierreEV::Unload(bool&)
{
    // With nothing handed over, no return dialog was opened, so the closing window is enabled and
    // focused here.
    if (!entregado_ && Forms::existe<frmMov_OrdenesCierre>())
        habilitarYEnfocar(Formulario<frmMov_OrdenesCierre>());
}
