/*
 * Offers the presentations that can still be added to the formula open in the editor, whose id is
 * the editor's tag. Load clears the list and fills it from zubGetFormulas option "H" for that
 * formula. Enter adds the selected presentation through zubSetFormulas option "J", asks the editor
 * to reload its presentations, and closes. Escape closes without sending anything.
 */
#include "formulas/frmCat_FormulasPreCon.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "shell/Funciones.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Both Load and Agregar read the formula id here, so they send the same id as long as the editor
// stays open. With no editor open it returns an empty string.
QString formulaDelEditor()
{
    return Forms::existe<frmCat_FormulasData>() ? tag(Formulario<frmCat_FormulasData>()) : QString();
}
} // namespace

frmCat_FormulasPreCon::frmCat_FormulasPreCon()
{
    setObjectName(QStringLiteral("frmCat_FormulasPreCon"));
    setWindowTitle(QStringLiteral("Presentaciones a Agregar"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("Id"), 0);
    lvData->agregarColumna(QStringLiteral("Descripcion"), 7000);
    lvData->setMinimumSize(500, 260);

    auto* v = new QVBoxLayout(this);
    v->addWidget(lvData);
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasPreCon::Load()
{
    if (Forms::existe<frmCat_FormulasData>())
        setOpener(Formulario<frmCat_FormulasData>());
    // The list is cleared first so that each Load shows only the current answer.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("H")).add(QStringLiteral("IDFORMULA"), formulas::numeroDe(formulaDelEditor()));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IDPRESENTACION")).str(),
                                    r.value(i, QStringLiteral("DESCRIPCION")).str()});
    // The list keeps a selected row whenever it has rows.
    lvData->elegirPrimeroSiNinguno();
    lvData->setFocus();
}

bool frmCat_FormulasPreCon::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // The viewport is checked as well because key events on the list can be aimed at it rather
    // than at the list.
    if (destino == lvData || destino == lvData->viewport()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            accion([this] { Agregar(); });
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return Form::KeyPreview(destino, e);
}

void frmCat_FormulasPreCon::Agregar()
{
    QTreeWidgetItem* it = lvData->SelectedItem();
    // Nothing is sent when the list is empty or has no selected row.
    if (lvData->count() == 0 || !it)
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("J"))
        .add(QStringLiteral("IDPRESENTACION"), formulas::numeroDe(ListView::texto(it)))
        .add(QStringLiteral("IDFORMULA"), formulas::numeroDe(formulaDelEditor()));
    SinError(Ejecutar(c));
    // The editor is refreshed only if it is still open when the add returns.
    if (Forms::existe<frmCat_FormulasData>())
        Formulario<frmCat_FormulasData>()->GetPresentaciones();
    close();
}
