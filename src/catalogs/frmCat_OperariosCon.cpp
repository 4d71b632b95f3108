/*
 * Lists the operators with the shared button list under a bold title. Recargar fills the hidden id
 * and the name from zubGetOperarios with option A, then makes sure a row is selected. Passing
 * false keeps the list enabled while its detail is open. A double-click or Enter calls Modificar,
 * just as the button does, and detalle names frmCat_OperariosData.
 */
#include "catalogs/frmCat_OperariosCon.h"
#include "catalogs/frmCat_OperariosData.h"
#include "db/Answer.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "shell/Funciones.h"
#include <QLabel>

namespace {
QLabel* encabezado()
{
    auto* l = new QLabel(QStringLiteral("•  Operarios"));
    l->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = l->font();
    f.setBold(true);
    // The title is four points larger than the label's default font.
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    return l;
}
} // namespace

frmCat_OperariosCon::frmCat_OperariosCon()
    : CatalogoListaBotones(QStringLiteral("frmCat_OperariosCon"), QStringLiteral("Maestro de Operarios"), encabezado(),
                           false)
{
    // Width 0 hides the id column while each row still holds its id text.
    lvData->agregarColumna(QStringLiteral("ID"), 0);
    lvData->agregarColumna(QStringLiteral("Operario"), 6000);
    conectar(lvData, &ListView::dobleClic, this, [this] { Modificar(); });
    conectar(lvData, &ListView::enter, this, [this] { Modificar(); });
    aspectoCatalogo(this);
}

void frmCat_OperariosCon::Recargar()
{
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetOperarios"));
    c.add(QStringLiteral("OPCION"), QStringLiteral("A"));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar({r.value(i, QStringLiteral("IdOperario")).str(), r.value(i, QStringLiteral("Operario")).str()});
    // "Modificar" opens the selected record whenever the list holds any: the one chosen before (found
    // again by its id), else the first.
    lvData->elegirPrimeroSiNinguno();
}

CatalogoDetalle* frmCat_OperariosCon::detalle()
{
    return Formulario<frmCat_OperariosData>();
}
