/*
 * Lists the versions whose components can be copied into the editor's version, whose id is in this
 * window's tag. Each activation clears the list and refills it from zubGetFormulas option "07" for
 * that id. Enter or a double-click calls Importar. Importar sends zubSetFormulas option "08" with
 * the user, the target version (IdTabla) and the chosen source (IdOrigen). It then has the open
 * editor reload its components and closes.
 */
#include "formulas/frmCat_FormulasVer.h"
#include "db/Answer.h"
#include "formulas/Formulas.h"
#include "formulas/frmCat_FormulasData.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Colores.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

frmCat_FormulasVer::frmCat_FormulasVer()
{
    setObjectName(QStringLiteral("frmCat_FormulasVer"));
    setWindowTitle(QStringLiteral("Seleccione Version"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorBgr(0xFFFFFF));
    setPalette(p);
    // Without auto-fill the palette's window color would not be painted behind the list.
    setAutoFillBackground(true);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    // Unlike the presentation picker, the id column is visible here, 1200 wide.
    lvData->agregarColumna(QStringLiteral("IdVersion"), 1200);
    lvData->agregarColumna(QStringLiteral("Version"), 4500);
    lvData->setMinimumSize(420, 240);
    // A double-click takes the same path as Enter.
    conectar(lvData, &ListView::dobleClic, this, [this] { Importar(); });

    auto* v = new QVBoxLayout(this);
    v->addWidget(lvData);
    setFixedSize(sizeHint());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void frmCat_FormulasVer::Load()
{
    if (Forms::existe<frmCat_FormulasData>())
        setOpener(Formulario<frmCat_FormulasData>());
}

void frmCat_FormulasVer::Activate()
{
    // The list is cleared on every activation, so coming back to the window never duplicates rows.
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetFormulas"));
    c.opcion(QStringLiteral("07")).add(QStringLiteral("IdTabla"), formulas::numeroDe(tag(this)));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("Descripcion")).str()});
    lvData->setFocus();
}

bool frmCat_FormulasVer::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    if (destino == lvData || destino == lvData->viewport()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            accion([this] { Importar(); });
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return Form::KeyPreview(destino, e);
}

void frmCat_FormulasVer::Importar()
{
    QTreeWidgetItem* it = lvData->SelectedItem();
    // Nothing is imported from an empty list or without a selected row.
    if (lvData->count() == 0 || !it)
        return;
    db::ServerCall c(QStringLiteral("zubSetFormulas"));
    c.opcion(QStringLiteral("08"))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .add(QStringLiteral("IdTabla"), formulas::numeroDe(tag(this)))
        .add(QStringLiteral("IdOrigen"), formulas::numeroDe(ListView::texto(it)));
    SinError(Ejecutar(c));
    if (Forms::existe<frmCat_FormulasData>())
        Formulario<frmCat_FormulasData>()->GetComponentes();
    close();
}
