/*
 * Provides the component search opened beside the formula editor. Enter in the box runs
 * zubGetArticulos option 24 with the typed text and fills the grid. Two hidden columns hold the
 * supplier and article-type ids next to each shown value. Elegir passes the current row's code,
 * name, type and supplier to frmCat_FormulasIng::abrirNuevo, which adds the new component. Down in
 * the box moves into the grid when it has results.
 */
#include "formulas/frmCat_FormulasComponente.h"
#include "db/Answer.h"
#include "formulas/frmCat_FormulasIng.h"
#include "lookup/TeclasConsulta.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

frmCat_FormulasComponente::frmCat_FormulasComponente()
{
    setObjectName(QStringLiteral("frmCat_FormulasComponente"));
    setWindowTitle(QStringLiteral("Adicionar Componente"));
    // A fixed-size window: the hint matches the setFixedSize call made once the layout is built.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setMaxLength(100);
    // Unlike the other search boxes, this one gets no uppercase filter, so the text is sent as
    // typed.
    SeleccionarAlEntrar(Consulta);
    Consulta->installEventFilter(this);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // ColCosto + 1 gives 8 columns: the fixed column 0 plus the seven enum columns.
    vsData->setCols(ColCosto + 1);
    vsData->setFixedCols(1);
    vsData->setColWidth(0, 105); // the narrow fixed column of the other grids
    vsData->setRows(1);
    // The titles are indexed by column number, so their order must follow the enum starting at
    // ColProveedorId = 1, with index 0 for the fixed column.
    const char* titulos[] = {"", "IdProveedor", "IdTipoArticulo", "Codigo", "Articulo", "Tipo", "Proveedor", "Costo (LCL)"};
    for (int c = 0; c <= ColCosto; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    vsData->setColHidden(ColProveedorId, true);
    vsData->setColHidden(ColTipoId, true);
    vsData->setColsClave({ColProveedorId, ColTipoId, ColCodigo});
    vsData->setColAlignment(ColCosto, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(760, 340);

    auto* ayuda = new QLabel(QStringLiteral("Ingrese un critero de busqueda y presione enter para desplegar los resultados, "
                                            "luego seleccione el componente y presione [ENTER] o doble click, para continuar."),
                             this);
    ayuda->setWordWrap(true);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(vsData, 1);
    v->addWidget(ayuda);
    // Must come after every widget has been added to the layout, since the fixed size is taken
    // from the finished layout's size hint.
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasComponente::Load()
{
    Consulta->setFocus();
}

bool frmCat_FormulasComponente::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    return teclasConsulta::enterEsc(this, destino, e, Consulta, vsData, [this] { GetMateriasPrimas(); }, [this] { Elegir(); });
}

bool frmCat_FormulasComponente::eventFilter(QObject* o, QEvent* e)
{
    // Row 0 holds the headings, so Rows() > 1 means there are results. Only then does focus move,
    // and the first data row becomes current.
    if (teclasConsulta::abajoEnCaja(o, e, Consulta) && vsData->Rows() > 1) {
        vsData->setFocus();
        vsData->setRow(1);
    }
    return Form::eventFilter(o, e);
}

void frmCat_FormulasComponente::GetMateriasPrimas()
{
    // Cutting back to the heading row drops earlier results; an empty answer leaves only the
    // headings.
    vsData->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.opcion(QStringLiteral("24")).text(QStringLiteral("Consulta"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    // Values are listed in enum order and placed from ColProveedorId on, so the answer's
    // IdArticulo lands in the Codigo column.
    for (int i = 0; i < r.rowCount(); ++i)
        vsData->AddItem({r.value(i, QStringLiteral("IdProveedor")).str(), r.value(i, QStringLiteral("IdTipoArticulo")).str(),
                         r.value(i, QStringLiteral("IdArticulo")).str(), r.value(i, QStringLiteral("Descripcion")).str(),
                         r.value(i, QStringLiteral("Tipo")).str(), r.value(i, QStringLiteral("Proveedor")).str(),
                         Format(r.value(i, QStringLiteral("Costo")).toDouble(), QStringLiteral("##,##0.00"))},
                        ColProveedorId);
    vsData->AutoSize(ColProveedorId);
}

void frmCat_FormulasComponente::Elegir()
{
    const int f = vsData->Row();
    // Nothing happens without results or when the current row is the heading row or out of range.
    if (vsData->Rows() <= 1 || f < 1 || f >= vsData->Rows())
        return;
    // The hidden ids travel with the shown texts. This dialog is passed as the first argument, and
    // it stays open for further picks.
    frmCat_FormulasIng::abrirNuevo(this, vsData->TextMatrix(f, ColCodigo), vsData->TextMatrix(f, ColArticulo),
                                   vsData->TextMatrix(f, ColTipoId), vsData->TextMatrix(f, ColTipo),
                                   vsData->TextMatrix(f, ColProveedorId), vsData->TextMatrix(f, ColProveedor));
}
