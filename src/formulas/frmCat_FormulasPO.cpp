/*
 * Lists the purchase presentations that could cost the component whose id is in this window's tag,
 * and records the one chosen as that component's optimum presentation. Each activation clears the
 * grid and refills it from zubGetFormulasPO option "01". Enter on a grid row sends option "02"
 * with the component id and the hidden presentation id of that row. It then asks the formula
 * editor, if it is still open, to reload its components, and closes. Load makes that editor the
 * opener when one exists.
 */
#include "formulas/frmCat_FormulasPO.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

frmCat_FormulasPO::frmCat_FormulasPO()
{
    setObjectName(QStringLiteral("frmCat_FormulasPO"));
    setWindowTitle(QStringLiteral("Seleccione Presentacion Optima"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // Column 0 is the fixed column and ColId..ColCostoK are 1..6, so the grid has 7 columns, one
    // for each title below.
    vsData->setCols(ColCostoK + 1);
    vsData->setFixedCols(1);
    vsData->setRows(1);
    vsData->setColWidth(0, 105);
    const char* titulos[] = {"", "IdPresentacion", "Descripcion", "Marca", "Proveedor", "Costo", "Costo KG."};
    for (int c = 0; c <= ColCostoK; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    // The id stays in the grid, only hidden, because GrabaPresentacionOptima reads it back from
    // the chosen row.
    vsData->setColHidden(ColId, true);
    vsData->setColsClave({ColId});
    vsData->setColAlignment(ColCosto, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColAlignment(ColCostoK, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(700, 280);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(vsData);
    // The size is fixed only after the layout holds the grid, so the window fits the grid's
    // 700x280 minimum.
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasPO::Load()
{
    if (Forms::existe<frmCat_FormulasData>())
        setOpener(Formulario<frmCat_FormulasData>());
}

void frmCat_FormulasPO::Activate()
{
    GetPresentacionesOptimas();
    vsData->setFocus();
}

void frmCat_FormulasPO::GetPresentacionesOptimas()
{
    // Only the header row is kept, so repeated activations do not stack a second copy of the rows.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetFormulasPO"));
    c.opcion(QStringLiteral("01")).add(QStringLiteral("IdTabla"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    const QString formato = QStringLiteral("#,###.####");
    for (int i = 0; i < r.rowCount(); ++i) {
        const auto v = [&](const char* col) { return r.value(i, QString::fromLatin1(col)); };
        // Six values fill the six data columns in enum order from ColId; both costs use the same
        // format pattern.
        vsData->AddItem({v("IdPresentacion").str(), v("Descripcion").str(), v("Marca").str(), v("Proveedor").str(),
                         Format(v("Costo").toDouble(), formato), Format(v("CostoK").toDouble(), formato)},
                        ColId);
    }
    vsData->AutoSize(ColId);
}

bool frmCat_FormulasPO::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Keys count only while the grid or its viewport has focus; other keys and targets go to
    // Form::KeyPreview.
    if (destino == vsData || destino == vsData->viewport()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            accion([this] { GrabaPresentacionOptima(); });
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return Form::KeyPreview(destino, e);
}

void frmCat_FormulasPO::GrabaPresentacionOptima()
{
    const int f = vsData->Row();
    // Row 0 is the header. With only the header, or with no current row inside 1..Rows()-1,
    // nothing is sent.
    if (vsData->Rows() <= 1 || f < 1 || f >= vsData->Rows())
        return;
    db::ServerCall c(QStringLiteral("zubGetFormulasPO"));
    c.opcion(QStringLiteral("02"))
        .add(QStringLiteral("IdTabla"), formulas::numeroDe(tag(this)))
        .add(QStringLiteral("IdPresentacion"), formulas::numeroDe(vsData->TextMatrix(f, ColId)));
    SinError(Ejecutar(c));
    // The editor reloads its components only if it is still open.
    if (Forms::existe<frmCat_FormulasData>())
        Formulario<frmCat_FormulasData>()->GetComponentes();
    close();
}
