/*
 * Lists the packaging families from zubGetFamilias option "02", loaded once in Load. Enter or a
 * double-click on a row opens frmCat_FracDet with that row's family code in the detail's tag. This
 * list stays disabled while the detail is open. The toolbar's "Salida" closes the window, and
 * closing it shows the main menu.
 */
#include "formulas/frmCat_FracCon.h"
#include "db/Answer.h"
#include "formulas/frmCat_FracDet.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

frmCat_FracCon::frmCat_FracCon()
{
    setObjectName(QStringLiteral("frmCat_FracCon"));
    setWindowTitle(QStringLiteral("Formulas de Fraccionamiento"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    // Each toolbar entry gives a key, caption, tooltip and icon; a click passes the entry's key to
    // pulsar.
    Toolbar1 = new Toolbar(this,
                           {{"F", "Formulas", "Detalla material de empaque a utilizar por medida",
                             QStyle::SP_FileDialogDetailedView},
                            {"S", "Salida", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // Four columns: the fixed column 0, then Codigo, Familia and Identificador, matching the
    // titles below.
    vsData->setCols(ColIdentificador + 1);
    vsData->setFixedCols(1);
    vsData->setColWidth(0, 105); // the narrow fixed column of the other grids
    vsData->setRows(1);
    const char* titulos[] = {"", "Codigo", "Familia", "Identificador"};
    for (int c = 0; c <= ColIdentificador; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(520, 360);
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { AbrirDetalle(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(vsData, 1);
    resize(600, 460);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FracCon::Load()
{
    GetFamilias();
}

void frmCat_FracCon::Unload(bool&)
{
    MostrarMenu();
}

void frmCat_FracCon::pulsar(const QString& clave)
{
    // "Formulas" has no action of its own: the detail opens from the grid.
    if (clave == QLatin1String("S"))
        close();
}

bool frmCat_FracCon::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    if ((destino == vsData || destino == vsData->viewport()) &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        accion([this] { AbrirDetalle(); });
        return true;
    }
    return false;
}

void frmCat_FracCon::GetFamilias()
{
    db::ServerCall c(QStringLiteral("zubGetFamilias"));
    c.opcion(QStringLiteral("02"));
    const db::Answer r = Ejecutar(c);
    // The old rows are dropped only after the answer has arrived.
    vsData->setRows(1);
    // The three answer columns fill the grid columns in order from ColId: IdFamilia, Descripcion,
    // FamiliaID.
    vsData->AppendFromAnswer(r, {QStringLiteral("IdFamilia"), QStringLiteral("Descripcion"), QStringLiteral("FamiliaID")},
                             ColId);
    // Every column from ColId to the last one is resized to its contents.
    vsData->AutoSize(ColId, vsData->Cols() - 1);
}

void frmCat_FracCon::AbrirDetalle()
{
    const int f = vsData->Row();
    // Row 0 is the header; without a data row under the cursor no detail opens.
    if (vsData->Rows() <= 1 || f < 1 || f >= vsData->Rows())
        return;
    frmCat_FracDet* d = Formulario<frmCat_FracDet>();
    // The family code goes into the detail's tag before meGetFormulaFR reads it.
    setTag(d, vsData->TextMatrix(f, ColId));
    setEnabled(false);
    try {
        d->meGetFormulaFR();
    } catch (...) {
        // A detail that could not be read is not shown; its closing gives this list back.
        d->close();
        setEnabled(true);
        // The error is passed on after the cleanup, so whoever called AbrirDetalle still sees it.
        throw;
    }
    // The detail is shown only after its data has been read without an exception.
    mostrar(d);
}
