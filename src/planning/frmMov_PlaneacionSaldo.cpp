/*
 * Lists the stock lots of the component selected in the production detail window's formula list,
 * with a total. Every activation calls GetSaldosComponente, which reads the selected row of
 * frmMov_PlaneacionDet's lvFormula, asks zubGetLotes (option Q) for that article and article type,
 * and fills the list. The total is the sum of the KU column, and it is compared with the quantity
 * on the selected formula row.
 */
#include "planning/frmMov_PlaneacionSaldo.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_PlaneacionDet.h"
#include "platform/Guard.h"
#include "platform/ListView.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace planificacion;

namespace {
// Thousands grouping and two decimals, shared by both numeric columns and the total.
const QString kDos = QStringLiteral("##,##0.00");
}

frmMov_PlaneacionSaldo::frmMov_PlaneacionSaldo()
{
    setObjectName(QStringLiteral("frmMov_PlaneacionSaldo"));
    setWindowTitle(QStringLiteral("Saldos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFFF);
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->agregarColumna(QStringLiteral("Bodega"), 2200);
    lvData->agregarColumna(QStringLiteral("Presentacion"), 2200);
    lvData->agregarColumna(QStringLiteral("Cantidad"), 1200, Qt::AlignRight);
    lvData->agregarColumna(QStringLiteral("Kilos/Un"), 1200, Qt::AlignRight);
    lTotal = new QLabel(this);
    lTotal->setObjectName(QStringLiteral("lTotal"));
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lTotal->setMinimumWidth(120);
    // The label starts black; GetSaldosComponente changes its colour only when the total falls
    // short.
    QPalette p = lTotal->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    lTotal->setPalette(p);
    cSalida = boton(this, "cSalida", QStringLiteral("Salida"));
    auto* pie = new QHBoxLayout;
    pie->addWidget(cSalida);
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    pie->addWidget(lTotal);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lvData, 1);
    v->addLayout(pie);
    setFixedSize(560, 360);
    centrar(this);
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
}

// Reloading on each activation makes the list follow whatever formula row is selected in the
// detail window at that moment.
void frmMov_PlaneacionSaldo::Activate()
{
    GetSaldosComponente();
}

void frmMov_PlaneacionSaldo::GetSaldosComponente()
{
    // The list is cleared before the selection check, so with no row selected it stays empty and
    // no server call is made.
    lvData->limpiar();
    const frmMov_PlaneacionDet* det = Formulario<frmMov_PlaneacionDet>();
    const QTreeWidgetItem* it = det->lvFormula->SelectedItem();
    if (!it)
        return;
    db::ServerCall c(QStringLiteral("zubGetLotes"));
    // The type id is read as text from the formula row, turned into a number by ValorNumerico,
    // then truncated to an integer.
    c.opcion(QStringLiteral("Q"))
        .text(QStringLiteral("IdArticulo"), ListView::texto(it, frmMov_PlaneacionDet::ColIdArticulo))
        .integer(QStringLiteral("IdTipoArticulo"),
                 qint64(ValorNumerico(ListView::texto(it, frmMov_PlaneacionDet::ColIdTipoArticulo))));
    const db::Answer r = Ejecutar(c);
    double total = 0;
    // The total adds KU, which is shown under "Kilos/Un", not Saldo. For example, rows with KU
    // 10.5 and 4.25 give "14.75".
    for (int i = 0; i < r.rowCount(); ++i) {
        const double ku = r.value(i, QStringLiteral("KU")).toDouble();
        lvData->agregar(QStringList{r.value(i, QStringLiteral("Bodega")).str(), r.value(i, QStringLiteral("Presentacion")).str(),
                                    Format(r.value(i, QStringLiteral("Saldo")).toDouble(), kDos), Format(ku, kDos)});
        total += ku;
    }
    lTotal->setText(Format(total, kDos));
    // The required quantity must exceed the total to mark it: 20 against 14.75 marks it, and an
    // equal quantity counts as enough.
    if (ValorNumerico(ListView::texto(it, frmMov_PlaneacionDet::ColCantidad)) > total) {
        QPalette p = lTotal->palette();
        p.setColor(QPalette::WindowText, ColorBgr(0x0000C0));
        lTotal->setPalette(p);
    }
}
