/*
 * Lists formulas and starts each action on them. Enter in the uppercase search box runs GetEnc,
 * which fills the grid from zubGetFormulas OPCION 05, with the formula id in a hidden column.
 * Nuevo opens the header dialog showing only its formula tab. Modificar, a button or a
 * double-click, opens the editor with the formula id as its tag. Asignar, after a confirmation,
 * hands the id to the zConsultas lookup. Nuevo and Asignar disable this window first, and Load
 * disables the new, assign and delete buttons at a branch site.
 */
#include "formulas/frmCat_FormulasCon.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasNew.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

frmCat_FormulasCon::frmCat_FormulasCon()
{
    setObjectName(QStringLiteral("frmCat_FormulasCon"));
    setWindowTitle(QStringLiteral("Formulas"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    cNuevo = formulas::botonCatalogo(this, "cNuevo", "Nuevo", QStyle::SP_FileIcon);
    cNuevo->setToolTip(QStringLiteral("Nuevo Ingreso"));
    cModificar = formulas::botonCatalogo(this, "cModificar", "Modificar", QStyle::SP_FileDialogDetailedView);
    cEliminar = formulas::botonCatalogo(this, "cEliminar", "Eliminar", QStyle::SP_TrashIcon);
    cAsignar = formulas::botonCatalogo(this, "cAsignar", "Asignar", QStyle::SP_ArrowRight);
    cAsignar->setToolTip(QStringLiteral("Asignar codigo a preformula"));
    cSalida = formulas::botonCatalogo(this, "cSalida", "Salida", QStyle::SP_DialogCloseButton);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    InstalarFiltro(Consulta, Filtro::Mayusculas);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // ColEstado + 1 gives 7 columns: the fixed column 0 and the six enum columns.
    vsData->setCols(ColEstado + 1);
    vsData->setFixedCols(1);
    vsData->setRows(1);
    const char* titulos[] = {"", "IdFormula", "Codigo", "Articulo", "Tipo Articulo", "Tipo Formula", "Estado"};
    for (int c = 0; c <= ColEstado; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    vsData->setColWidth(0, 105);
    vsData->setColHidden(ColId, true);
    vsData->setColsClave({ColId});
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(720, 380);

    conectar(cNuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    conectar(cModificar, &QPushButton::clicked, this, [this] { Modificar(); });
    // "Eliminar" deletes nothing: formulas are kept; the button only follows the site rule.
    conectar(cAsignar, &QPushButton::clicked, this, [this] { Asignar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
    // A double-click on a row does the same as the Modificar button.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { Modificar(); });

    auto* botones = new QHBoxLayout;
    // The four action buttons sit on the left; after the stretch, cSalida alone sits at the right
    // end.
    for (QPushButton* b : {cNuevo, cModificar, cEliminar, cAsignar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(cSalida);
    auto* v = new QVBoxLayout(this);
    v->addLayout(botones);
    v->addWidget(Consulta);
    v->addWidget(vsData, 1);
    resize(820, 560);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasCon::Load()
{
    // A branch site keeps formulas as the central site sends them: no new header, no assignment.
    if (formulas::esSucursal()) {
        cNuevo->setEnabled(false);
        cAsignar->setEnabled(false);
        cEliminar->setEnabled(false);
    }
    // The grid starts empty on each Load; results appear only after a search.
    vsData->setRows(1);
    Consulta->setFocus();
}

bool frmCat_FormulasCon::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Only Return or keypad Enter in the search box is handled and consumed. Every other key
    // returns false and is left to normal handling.
    if (destino == Consulta && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Runs through accion, the same action wrapper the other formula windows use for their
        // server calls.
        accion([this] { GetEnc(); });
        return true;
    }
    return false;
}

void frmCat_FormulasCon::GetEnc()
{
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("05")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    // Answer columns map to grid columns from ColId on, in the order listed: IdArticulo fills
    // Codigo and Tipo fills Tipo Formula.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdFormula"), QStringLiteral("IdArticulo"), QStringLiteral("Articulo"),
                              QStringLiteral("TipoArticulo"), QStringLiteral("Tipo"), QStringLiteral("Estado")},
                             ColId);
    vsData->AutoSize(ColId);
}

QString frmCat_FormulasCon::formulaActual() const
{
    const int r = vsData->Row();
    // An empty string is returned when there are no results or the heading row is current;
    // Modificar and Asignar then do nothing.
    if (vsData->Rows() <= 1 || r < 1 || r >= vsData->Rows())
        return {};
    return vsData->TextMatrix(r, ColId);
}

void frmCat_FormulasCon::Nuevo()
{
    setEnabled(false);
    gBandera = true;
    // With gFormOrigenFormula set to this list, the header dialog can enable and focus it again
    // when it closes, undoing the setEnabled(false) above.
    gFormOrigenFormula = this;
    frmCat_FormulasNew* d = Formulario<frmCat_FormulasNew>();
    // Only the formula tab is left, so the dialog takes a new formula header rather than a version
    // or procedure.
    d->SSTab1->setTabVisible(frmCat_FormulasNew::TabVersion, false);
    d->SSTab1->setTabVisible(frmCat_FormulasNew::TabProcedimiento, false);
    mostrar(d);
    // The product comes first, so its F1 works at once.
    d->Articulo->setFocus();
}

void frmCat_FormulasCon::Modificar()
{
    const QString id = formulaActual();
    if (id.isEmpty())
        return;
    frmCat_FormulasData* editor = Formulario<frmCat_FormulasData>();
    // The id goes into the editor's tag before it is shown; the editor reads the tag to load the
    // header and versions.
    setTag(editor, id);
    mostrarHijo(editor, this);
}

void frmCat_FormulasCon::Asignar()
{
    const QString id = formulaActual();
    if (id.isEmpty())
        return;
    // Any answer but Si stops before any global is touched or the window is disabled.
    if (prompts().mensaje(QStringLiteral("Esta seguro de asignar codigo a la formula, este proceso no puede revertirse"),
                          QStringLiteral("Asignar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    // The lookup mode, origin window and return mode are set before the lookup is created,
    // together with disabling this list.
    gTipoConsulta = 13;
    gFormOrigen = this;
    gModoRetorno = QStringLiteral("PRA");
    setEnabled(false);
    zConsultas* z = Formulario<zConsultas>();
    // The formula that gets the code travels to the lookup as its tag.
    setTag(z, id);
    mostrar(z);
}
