/*
 * Lets the user search packing items and add them, each with a typed quantity, to the presentation
 * whose id is in this window's tag. Enter in the search box runs Buscar, which fills lvData from
 * server option "J". Down moves into the list, where Enter runs Agregar and sends option "K" for
 * the selected row, leaving the window open for the next item. Esc steps back from the list to the
 * box, and from the box closes the window, whose Unload reloads the editor's presentations and
 * packing when an editor is open.
 */
#include "formulas/frmCat_FormulasEmpNew.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/NumeroCaja.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/Prompts.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

frmCat_FormulasEmpNew::frmCat_FormulasEmpNew()
{
    setObjectName(QStringLiteral("frmCat_FormulasEmpNew"));
    setWindowTitle(QStringLiteral("Seleccione un Empaque"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    QFont f(QStringLiteral("Arial Narrow"));
    f.setPointSizeF(11.25);
    Consulta->setFont(f);
    SeleccionarAlEntrar(Consulta);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    // The filter lets eventFilter see the Down key released in the search box.
    Consulta->installEventFilter(this);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    // Width 0 hides the Id column; Agregar still reads the id from column 0 of the selected row.
    lvData->agregarColumna(QStringLiteral("Id"), 0);
    lvData->agregarColumna(QStringLiteral("Descripcion"), 7000);
    lvData->agregarColumna(QStringLiteral("Proveedor"), 1440);
    lvData->agregarColumna(QStringLiteral("Estado"), 850);
    lvData->setMinimumSize(680, 300);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasEmpNew::Load()
{
    // The opener is set only when an editor is open; with none, this window has no opener.
    if (Forms::existe<frmCat_FormulasData>())
        setOpener(Formulario<frmCat_FormulasData>());
    Consulta->setFocus();
}

void frmCat_FormulasEmpNew::Unload(bool&)
{
    if (!Forms::existe<frmCat_FormulasData>())
        return;
    frmCat_FormulasData* e = Formulario<frmCat_FormulasData>();
    // Presentations are reloaded before packing, both inside one accion call.
    accion([e] {
        e->GetPresentaciones();
        e->GetEmpaques();
    });
}

bool frmCat_FormulasEmpNew::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (destino == Consulta) {
        if (enter)
            accion([this] { Buscar(); });
        else if (esc)
            close();
        // Enter and Esc are consumed here. Any other key in the box returns false without reaching
        // Form::KeyPreview, so it reaches the box as typed text.
        return enter || esc;
    }
    // Key events on the list can arrive at its viewport, so both are checked.
    if (destino == lvData || destino == lvData->viewport()) {
        if (enter)
            accion([this] { Agregar(); });
        else if (esc)
            Consulta->setFocus();
        return enter || esc;
    }
    return Form::KeyPreview(destino, e);
}

bool frmCat_FormulasEmpNew::eventFilter(QObject* o, QEvent* e)
{
    // Focus moves only when the list has rows, so Down after an empty search leaves the cursor in
    // the box.
    if (o == Consulta && e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down &&
        lvData->count() > 0)
        lvData->setFocus();
    return Form::eventFilter(o, e);
}

void frmCat_FormulasEmpNew::Buscar()
{
    // Cleared before the call, so rows from an earlier search never remain beside the new result.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("J")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IdPresentacion")).str(),
                                    r.value(i, QStringLiteral("Descripcion")).str(),
                                    r.value(i, QStringLiteral("Proveedor")).str(), r.value(i, QStringLiteral("Estado")).str()});
    // The list keeps a selected row whenever it has rows.
    lvData->elegirPrimeroSiNinguno();
    AjustarColumnas(lvData);
    // AjustarColumnas may widen every column, so the Id column is hidden again after it.
    lvData->setColAncho(0, 0);
}

void frmCat_FormulasEmpNew::Agregar()
{
    QTreeWidgetItem* it = lvData->SelectedItem();
    if (lvData->count() == 0 || !it)
        return;
    // The prompt shows the selected description (column 1) as its text and offers 1 as the default
    // quantity.
    const auto leida =
        LeerCifraCaja(prompts().inputBox(QStringLiteral("Cantidad: "), ListView::texto(it, 1), QStringLiteral("1")),
                      QStringLiteral("Cantidad"));
    if (!leida)
        return;
    const double cantidad = *leida;
    if (cantidad == 0)
        return;   // Cancel, empty, 0 or no number: nothing to add
    if (cantidad < 0) {
        MensajeError(QStringLiteral("La cantidad debe ser mayor que 0"));
        return;
    }
    // The presentation id comes from this window's tag and the packing id from column 0 of the
    // chosen row. SinError reports any refusal, and the window stays open either way.
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("K"))
        .add(QStringLiteral("IDTABLA"), formulas::numeroDe(tag(this)))
        .add(QStringLiteral("IDPRESENTACION"), formulas::numeroDe(ListView::texto(it)))
        .add(QStringLiteral("CANTIDAD"), formulas::numero(cantidad))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    SinError(Ejecutar(c));
}
