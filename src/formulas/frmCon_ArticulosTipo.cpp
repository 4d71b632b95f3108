/*
 * Article-and-type lookup that serves two callers, told apart by the window's tag. With tag "1",
 * Enter fills the product box of frmCat_FormulasNew and closes the lookup. With tag "2", it opens
 * the component dialog and the lookup stays open. Buscar and Elegir override ConsultaArticulos
 * hooks; the search runs zubGetArticulos option 5 with the typed text. Unload gives focus back to
 * whichever caller the tag names, if that form still exists.
 */
#include "formulas/frmCon_ArticulosTipo.h"
#include "db/Answer.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "formulas/frmCat_FormulasNew.h"
#include "platform/Combos.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLabel>
#include <QLineEdit>

frmCon_ArticulosTipo::frmCon_ArticulosTipo()
    : ConsultaArticulos(QStringLiteral("frmCon_ArticulosTipo"), QStringLiteral("Consulta de Articuos y Tipos"),
                        QStringLiteral("CAT"), 640)
{
    // Elegir reads the columns by index, so this order must hold: 0 type id, 1 code, 2
    // description, 3 type.
    lvData->agregarColumna(QStringLiteral("Id"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C1"));
    lvData->agregarColumna(QStringLiteral("Codigo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C2"));
    lvData->agregarColumna(QStringLiteral("Articulo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C3"));
    lvData->agregarColumna(QStringLiteral("Tipo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C4"));
    lvData->agregarColumna(QStringLiteral("Costo P/KU"), kAnchoPorDefecto, Qt::AlignRight, QStringLiteral("C5"));
    lvData->setColsClave({0, 1}); // an article comes once per type
}

void frmCon_ArticulosTipo::Unload(bool& cancel)
{
    ConsultaArticulos::Unload(cancel);
    // A tag other than "1" or "2" re-enables no form.
    if (tag(this) == QLatin1String("1")) {
        if (Forms::existe<frmCat_FormulasNew>())
            habilitarYEnfocar(Formulario<frmCat_FormulasNew>());
    } else if (tag(this) == QLatin1String("2")) {
        if (Forms::existe<frmCat_FormulasData>())
            habilitarYEnfocar(Formulario<frmCat_FormulasData>());
    }
}

void frmCon_ArticulosTipo::BuscarArticulosTipo()
{
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("5")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c, QStringLiteral("S"));
    // The whole answer is read into rows before the list is cleared and refilled.
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i)
        filas << QStringList{r.value(i, QStringLiteral("IDTIPOARTICULO")).str(), r.value(i, QStringLiteral("IDARTICULO")).str(),
                             r.value(i, QStringLiteral("DESCRIPCION")).str(), r.value(i, QStringLiteral("TIPO")).str(),
                             Format(r.value(i, QStringLiteral("COSTO")).toDouble(), QStringLiteral("##,##0.00"))};
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    // A picker: Enter chooses the selected item whenever the list holds any.
    lvData->elegirPrimeroSiNinguno();
}

void frmCon_ArticulosTipo::Elegir()
{
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    const QString id = ListView::texto(it, 0);
    const QString codigo = ListView::texto(it, 1);
    const QString descripcion = ListView::texto(it, 2);
    const QString tipo = ListView::texto(it, 3);
    // Only trailing spaces are dropped, and only from description and type: "TORTA   " and "GRANDE
    // " become "TORTA GRANDE".
    const auto sinBlancosFinales = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    if (tag(this) == QLatin1String("1")) {
        frmCat_FormulasNew* d = Formulario<frmCat_FormulasNew>();
        d->Articulo->setText(sinBlancosFinales(descripcion) + QLatin1Char(' ') + sinBlancosFinales(tipo));
        // The article code goes into the box's tag while the box shows the readable name.
        setTag(d->Articulo, codigo);
        d->IdTipoArticulo->setText(id);
        close();
    } else if (tag(this) == QLatin1String("2")) {
        // A component of the editor's version, without a supplier.
        frmCat_FormulasIng::abrirNuevo(this, codigo, descripcion, id, tipo, QString(), QStringLiteral("N/A"));
    }
}
