/*
 * Edits the production cost lines of one formula version, whose id is this window's tag. Each
 * activation reloads the lines from zubGetFormulas option 02. An edit to quantity or cost per kilo
 * is checked, then sent at once to zubSetFormulas: option 02 for quantity, 03 for cost per kilo. A
 * rejected figure puts the old text back, and a failed save reloads the grid. Closing asks the
 * editor, if it is open, to reload its presentations.
 */
#include "formulas/frmCat_FormulasCos.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Colores.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Two-decimal display format for every figure in the grid.
const QString kDos = QStringLiteral("##,##0.00");
}

frmCat_FormulasCos::frmCat_FormulasCos()
{
    setObjectName(QStringLiteral("frmCat_FormulasCos"));
    setWindowTitle(QStringLiteral("Costos Standard"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorBgr(0xC0FFC0));
    setPalette(p);
    // Without auto-fill the palette's Window colour is not painted behind the grid.
    setAutoFillBackground(true);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // ColCostoKilo + 1 gives 7 columns: the fixed column 0 plus the six enum columns.
    vsData->setCols(ColCostoKilo + 1);
    vsData->setFixedCols(1);
    vsData->setRows(1);
    vsData->setColWidth(0, 105);
    const char* titulos[] = {"", "ID", "Descripcion", "Medicón", "Costo", "Cantidad", "Costo Kilo/Unidad"};
    for (int c = 0; c <= ColCostoKilo; ++c)
        vsData->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    vsData->setColHidden(ColId, true);
    vsData->setColsClave({ColId});
    for (int c : {int(ColCosto), int(ColCantidad), int(ColCostoKilo)})
        vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColEditable(ColCantidad, true);
    vsData->setColEditable(ColCostoKilo, true);
    vsData->setAntesDeEditar([this](int f, int c) {
        // The text is saved for every cell asked about, but only the two editable columns let the
        // edit start; for the rest the saved text goes unused.
        anterior_ = vsData->TextMatrix(f, c);
        return c == ColCantidad || c == ColCostoKilo;
    });
    vsData->setMinimumSize(620, 300);
    connect(vsData, &FlexGrid::despuesDeEditar, this,
            [this](int f, int c) { accion([this, f, c] { despuesDeEditar(f, c); }); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData);
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasCos::Load()
{
    // The opener is set only when the editor exists at load time.
    if (Forms::existe<frmCat_FormulasData>())
        setOpener(Formulario<frmCat_FormulasData>());
}

void frmCat_FormulasCos::Activate()
{
    // Reloading on every activation refreshes the figures whenever the window comes back to the
    // front.
    GetCostosProduccion();
}

void frmCat_FormulasCos::GetCostosProduccion()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    // The version id comes from this window's tag, which the editor sets as an integer string.
    c.opcion(QStringLiteral("02")).add(QStringLiteral("IdFormula"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto v = [&](const char* col) { return r.value(i, QString::fromLatin1(col)); };
        // Filled from ColId on: IdTabla goes to the hidden id and CostoProduccion to the
        // Descripcion column.
        vsData->AddItem({v("IdTabla").str(), v("CostoProduccion").str(), v("TipoMedicion").str(),
                         Format(v("Costo").toDouble(), kDos), Format(v("Cantidad").toDouble(), kDos),
                         Format(v("CostoKilo").toDouble(), kDos)},
                        ColId);
    }
    vsData->AutoSize(ColId);
}

void frmCat_FormulasCos::despuesDeEditar(int fila, int col)
{
    // Only the two editable columns are saved; any other column is ignored.
    if (col != ColCantidad && col != ColCostoKilo)
        return;
    // The heading text of the edited column is passed along with the typed text.
    const auto l = LeerCifraTecleada(vsData->TextMatrix(fila, col), vsData->TextMatrix(0, col));
    if (!l || l->vacio || !l->completo) {
        // Not a number, or past the range (said): the stored figure stays, and so does what the cell showed.
        vsData->setTextMatrix(fila, col, anterior_);
        return;
    }
    // The typed figure is what is stored; the column's two decimals are only how it is shown.
    const double valor = l->valor;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    // Both options send the row's hidden IdTabla; only the option and the value's name differ
    // between quantity and cost per kilo.
    if (col == ColCantidad)
        c.opcion(QStringLiteral("02"))
            .add(QStringLiteral("IdTabla"), formulas::numeroDe(vsData->TextMatrix(fila, ColId)))
            .add(QStringLiteral("Cantidad"), formulas::numero(valor));
    else
        c.opcion(QStringLiteral("03"))
            .add(QStringLiteral("IdTabla"), formulas::numeroDe(vsData->TextMatrix(fila, ColId)))
            .add(QStringLiteral("CostoKilo"), formulas::numero(valor));
    if (!SinError(Ejecutar(c))) {
        // After a failed save the whole grid is read again, so the cell shows the stored value
        // rather than the typed one.
        GetCostosProduccion();
        return;
    }
    // On success the cell shows the typed value with two decimals, for example 3.456 saved and
    // shown as 3.46.
    vsData->setTextMatrix(fila, col, Format(valor, kDos));
}

void frmCat_FormulasCos::Unload(bool&)
{
    // The editor's presentations carry these costs in their build-up.
    if (Forms::existe<frmCat_FormulasData>())
        accion([] { Formulario<frmCat_FormulasData>()->GetPresentaciones(); });
}
