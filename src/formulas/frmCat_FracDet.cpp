/*
 * Shows, read only, the packaging and measure of each fractioning formula for one family. The
 * constructor builds a grid with one narrow fixed column, five data columns and the three id
 * columns hidden. meGetFormulaFR asks the server for the rows of the family whose id is in this
 * window's tag and replaces whatever the grid held. Unload hands focus back to the family list
 * only when that window exists.
 */
#include "formulas/frmCat_FracDet.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FracCon.h"
#include "platform/FlexGrid.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

frmCat_FracDet::frmCat_FracDet()
{
    setObjectName(QStringLiteral("frmCat_FracDet"));
    setWindowTitle(QStringLiteral("Detalle de Formulas de Fraccionado"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // ColMedida is 5, so this makes six columns: the fixed column 0 plus the five data columns
    // from ColIdFormula to ColMedida.
    vsData->setCols(ColMedida + 1);
    vsData->setFixedCols(1);
    vsData->setColWidth(0, 105); // the narrow fixed column of the other grids
    vsData->setRows(1);
    // Indexed by column number, so the order must follow the enum; the empty first title belongs
    // to the fixed column.
    const char* titulos[] = {"", "IdFormulaFR", "IdEmpaque", "Empaque", "IdMedida", "Medida"};
    for (int c = 0; c <= ColMedida; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    for (int c : {int(ColIdFormula), int(ColIdEmpaque), int(ColIdMedida)})
        vsData->setColHidden(c, true);
    vsData->setColsClave({ColIdFormula, ColIdEmpaque, ColIdMedida});
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(420, 300);

    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData, 1);
    resize(480, 360);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FracDet::meGetFormulaFR()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionFormulasFR"));
    c.opcion(QStringLiteral("01")).add(QStringLiteral("IdFamilia"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    // Cutting back to the header row first means a second call replaces the rows instead of
    // appending to them.
    vsData->setRows(1);
    // The five field names are listed in the same order as the columns that start at ColIdFormula.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdFormulaFR"), QStringLiteral("IdEmpaque"), QStringLiteral("Empaque"),
                              QStringLiteral("IdMedida"), QStringLiteral("Medida")},
                             ColIdFormula);
    // Cols() - 1 is ColMedida, so every data column is sized, hidden ones included.
    vsData->AutoSize(ColIdFormula, vsData->Cols() - 1);
}

void frmCat_FracDet::Unload(bool&)
{
    if (Forms::existe<frmCat_FracCon>())
        habilitarYEnfocar(Formulario<frmCat_FracCon>());
}
