/*
 * Searches formula versions on the server by the typed text and writes the chosen one into order
 * entry. In the search box, Enter fills the list, Down moves into the list when it has rows, and
 * Esc closes the window. In the list, Enter picks the selected row and Esc returns to the box.
 * Picking fills order entry's formula and version fields, then asks order entry to reload its
 * presentations and costs.
 */
#include "orders/frmMov_FormulasCon.h"
#include "orders/Comun.h"
#include "orders/frmMov_OrdenesNew.h"
#include "platform/Combos.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "shell/Funciones.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

frmMov_FormulasCon::frmMov_FormulasCon()
{
    setObjectName(QStringLiteral("frmMov_FormulasCon"));
    setWindowTitle(QStringLiteral("Consulta de Formulas"));
    ordenes::fondo(this, 0x80C0FF);
    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setFont(ordenes::letra("Arial Narrow", 11.25));
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    // Both widgets pass their keys through eventFilter, which holds all of this window's keyboard
    // handling.
    Consulta->installEventFilter(this);
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setFont(QFont(QStringLiteral("Arial Narrow")));
    lvData->agregarColumna(QStringLiteral("Id"), 800);
    lvData->agregarColumna(QStringLiteral("Formula"), 4500);
    lvData->agregarColumna(QStringLiteral("Tipo"), 2000);
    lvData->agregarColumna(QStringLiteral("Version"), 3500);
    lvData->setMinimumSize(700, 300);
    lvData->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Consulta);
    v->addWidget(lvData, 1);
    ordenes::ventanaFija(this);
}

void frmMov_FormulasCon::GetVersionesFormula()
{
    // Each search replaces the previous result; an empty answer leaves the list empty, and Enter
    // in it then does nothing.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("L")).text(QStringLiteral("CONSULTA"), Consulta->text());
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext())
        lvData->agregar(QStringList{r[QStringLiteral("IDTABLA")].toText(), r[QStringLiteral("FORMULA")].toText(),
                                    r[QStringLiteral("TIPO")].toText(), r[QStringLiteral("VERSION")].toText()});
    // A picker: Enter chooses the selected item whenever the list holds any.
    lvData->elegirPrimeroSiNinguno();
}

void frmMov_FormulasCon::Elegir()
{
    QTreeWidgetItem* it = lvData->SelectedItem();
    // With no rows or no selection nothing happens, so order entry is left untouched.
    if (lvData->count() == 0 || !it)
        return;
    frmMov_OrdenesNew* orden = Formulario<frmMov_OrdenesNew>();
    // ListView columns count from 0: column 0, the id, becomes the field's tag, while column 1,
    // the formula name, is the text it shows.
    setTag(orden->IdFormula, ListView::texto(it, 0));
    orden->IdFormula->setText(ListView::texto(it, 1));
    // The version's own name, which is what a loaded order shows in this field too.
    orden->IdVersionFormula->setText(ListView::texto(it, 3));
    // Both reloads read the fields just set, so they must come after them and before the window
    // closes.
    orden->GetPresentaciones();
    orden->GetCostos();
    close();
}

bool frmMov_FormulasCon::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (o == Consulta) {
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                accion([this] { GetVersionesFormula(); });
                return true;
            }
            if (k == Qt::Key_Escape) {
                close();
                return true;
            }
        } else if (o == lvData) {
            if (k == Qt::Key_Escape) {
                Consulta->setFocus();
                return true;
            }
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                accion([this] { Elegir(); });
                return true;
            }
        }
    } else if (e->type() == QEvent::KeyRelease && o == Consulta &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down && lvData->count() > 0) {
        // Down is taken on its release and only when the list has rows; with an empty list the key
        // goes on to the default handling.
        lvData->setFocus();
        return true;
    }
    return Form::eventFilter(o, e);
}
