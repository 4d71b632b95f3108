/*
 * Shows one article's stock per warehouse, presentation and lot, read again from the server each
 * time the window becomes active. The query's keys come from the tags of the three header labels,
 * so those must be set before activation. Esc closes the window whichever widget has focus.
 */
#include "orders/frmMov_OrdenesDetExis.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmMov_OrdenesDetExis::frmMov_OrdenesDetExis()
{
    setObjectName(QStringLiteral("frmMov_OrdenesDetExis"));
    setWindowTitle(QStringLiteral("Detalle de Existencias"));
    ordenes::fondo(this, 0xC0FFFF);
    Articulo = ordenes::etiquetaConBorde(this, QStringLiteral("Articulo"));
    Tipo = ordenes::etiquetaConBorde(this, QStringLiteral("Tipo"));
    Proveedor = ordenes::etiquetaConBorde(this, QStringLiteral("Proveedor"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Articulo:"), this), 0, 0);
    g->addWidget(Articulo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 1, 0);
    g->addWidget(Tipo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Proveedor:"), this), 2, 0);
    g->addWidget(Proveedor, 2, 1);
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"Bodega", "Presentacion", "Lote", "Existencia", "En Kilo"});
    // Columns 1 to 3 form the key; the two quantity columns are numeric and right-aligned.
    vsData->setColsClave({1, 2, 3});
    vsData->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setColNumeric(4, true);
    vsData->setColNumeric(5, true);
    vsData->setMinimumSize(700, 250);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(vsData, 1);
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesDetExis::Activate()
{
    // Reading on every activation means a return from another window shows current stock.
    GetDetalleExistencias();
}

void frmMov_OrdenesDetExis::GetDetalleExistencias()
{
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // A type id that was Null goes as Null, a supplier that was Null as the text 'Null'.
    const QString tipo = tag(Tipo);
    c.opcion(QStringLiteral("24"))
        .text(QStringLiteral("IdArticulo"), tag(Articulo))
        .add(QStringLiteral("IdTipoArticulo"), tipo == QLatin1String("Null") ? db::Value() : ordenes::desnudo(tipo))
        .text(QStringLiteral("IdProveedor"), tag(Proveedor));
    db::Answer r = Ejecutar(c);
    // Both quantity columns use this pattern, so 1234.5 shows as 1,234.50.
    const QString k = QStringLiteral("##,##0.00");
    for (; !r.eof(); r.moveNext())
        vsData->AddItem({r[QStringLiteral("Bodega")].toText(), r[QStringLiteral("Presentacion")].toText(),
                         r[QStringLiteral("Lote")].toText(), Format(r[QStringLiteral("Cantidad_Disponible")].toDouble(), k),
                         Format(r[QStringLiteral("Kilos")].toDouble(), k)},
                        1);
    vsData->AutoSize(1);
}

bool frmMov_OrdenesDetExis::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Esc is caught before it reaches the focused widget; every other key goes on unchanged.
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return Form::KeyPreview(destino, e);
}
