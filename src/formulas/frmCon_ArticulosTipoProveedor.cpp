/*
 * Raw-material lookup for the formula editor. The search runs zubGetArticulos option 24 with the
 * typed text and lists each article once per type and supplier. Elegir passes the selected item's
 * code, name, type and supplier to frmCat_FormulasIng::abrirNuevo and leaves this window open for
 * more picks. Having a single caller, its Unload gives focus back to frmCat_FormulasData whenever
 * that form exists.
 */
#include "formulas/frmCon_ArticulosTipoProveedor.h"
#include "db/Answer.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "platform/Combos.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLineEdit>

frmCon_ArticulosTipoProveedor::frmCon_ArticulosTipoProveedor()
    : ConsultaArticulos(QStringLiteral("frmCon_ArticulosTipoProveedor"),
                        QStringLiteral("Consulta de Articulos, Tipo y Proveedor"), QStringLiteral("CAT2"), 760)
{
    // The order here must match the enum, from ColTipoId = 0 to ColProveedorId = 6, because Elegir
    // reads the columns by those names.
    lvData->agregarColumna(QStringLiteral("Id"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C1"));
    lvData->agregarColumna(QStringLiteral("Codigo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C2"));
    lvData->agregarColumna(QStringLiteral("Articulo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C3"));
    lvData->agregarColumna(QStringLiteral("Tipo"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C4"));
    lvData->agregarColumna(QStringLiteral("Proveedor"), kAnchoPorDefecto, Qt::AlignLeft, QStringLiteral("C5"));
    lvData->agregarColumna(QStringLiteral("Costo P/KU"), kAnchoPorDefecto, Qt::AlignRight, QStringLiteral("C6"));
    // The supplier id has no tag, so no key of its own in the settings file: it is never stored and
    // stays hidden.
    lvData->agregarColumna(QStringLiteral("IDProveedor"), 0);
    lvData->setColsClave({ColTipoId, ColCodigo, ColProveedorId}); // one item per article, type and supplier
}

void frmCon_ArticulosTipoProveedor::Unload(bool& cancel)
{
    ConsultaArticulos::Unload(cancel);
    if (Forms::existe<frmCat_FormulasData>())
        habilitarYEnfocar(Formulario<frmCat_FormulasData>());
}

void frmCon_ArticulosTipoProveedor::BuscarArticulos()
{
    db::ServerCall c(QStringLiteral("zubGetArticulos"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("24")).text(QStringLiteral("CONSULTA"), Consulta->text());
    const db::Answer r = Ejecutar(c, QStringLiteral("S"));
    QVector<QStringList> filas;
    // Each row is built in column order; the seventh value, IDPROVEEDOR, fills the hidden column.
    for (int i = 0; i < r.rowCount(); ++i)
        filas << QStringList{r.value(i, QStringLiteral("IDTIPOARTICULO")).str(), r.value(i, QStringLiteral("IDARTICULO")).str(),
                             r.value(i, QStringLiteral("DESCRIPCION")).str(), r.value(i, QStringLiteral("TIPO")).str(),
                             r.value(i, QStringLiteral("PROVEEDOR")).str(),
                             Format(r.value(i, QStringLiteral("COSTO")).toDouble(), QStringLiteral("##,##0.00")),
                             r.value(i, QStringLiteral("IDPROVEEDOR")).str()};
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    // A picker: Enter chooses the selected item whenever the list holds any.
    lvData->elegirPrimeroSiNinguno();
    // The zero width is set again after every fill, so the supplier id column stays out of view
    // whatever width it had before.
    lvData->setColAncho(ColProveedorId, 0);
}

void frmCon_ArticulosTipoProveedor::Elegir()
{
    // With no rows or no selection, no component dialog opens.
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    // A new component of the editor's version with this article, type and supplier.
    frmCat_FormulasIng::abrirNuevo(this, ListView::texto(it, ColCodigo), ListView::texto(it, ColArticulo),
                                   ListView::texto(it, ColTipoId), ListView::texto(it, ColTipo),
                                   ListView::texto(it, ColProveedorId), ListView::texto(it, ColProveedor));
}
