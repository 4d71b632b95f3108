/*
 * Shows what one explosion requires, its number read from the window's tag: raw material in the
 * first tab and packing material in the second. Raw material is loaded on activation for as long
 * as the packing tab has not been loaded; the packing tab is loaded once, the first time it is
 * shown. The toolbar exports the grid of the visible tab or closes the window. Both grids are
 * filled by the same server call, told apart by option and by the name of their third column.
 */
#include "planning/frmMov_ExplosionesArt.h"
#include "planning/Planificacion.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/Xlsx.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QTabWidget>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// Builds a grid with a blank column 0, code, article, the given third title, supplier and the
// given fifth title, the quantity column right-aligned.
FlexGrid* grilla(QWidget* padre, const char* nombre, const QString& columna3, const QString& columna5)
{
    auto* g = new FlexGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    encabezados(g, {QString(), QStringLiteral("Codigo"), QStringLiteral("Articulo"), columna3, QStringLiteral("Proveedor"),
                    columna5});
    g->setColWidth(0, 90);
    // Raw material has a row per article, type and supplier; packing one per presentation.
    g->setColsClave({1, 3, 4});
    for (int c = 1; c <= 5; ++c)
        g->setColWidth(c, 960);
    g->setColAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    g->setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    return g;
}

} // namespace

frmMov_ExplosionesArt::frmMov_ExplosionesArt()
{
    setObjectName(QStringLiteral("frmMov_ExplosionesArt"));
    setWindowTitle(QStringLiteral("Detalle de Articulos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    fondo(this, 0xC0FFC0);
    Toolbar1 = new Toolbar(this,
                           {{"E", "Excel", "Exportar a Excel", QStyle::SP_DialogSaveButton},
                            {"S", "Salida", "Salida", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) {
                               accion([&] {
                                   if (clave == QLatin1String("E"))
                                       ExportarExplosionArt();
                                   else if (clave == QLatin1String("S"))
                                       close();
                               });
                           });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    vsData = grilla(this, "vsData", QStringLiteral("Tipo"), QStringLiteral("Cantidad KG."));
    vsData2 = grilla(this, "vsData2", QStringLiteral("Presentacion"), QStringLiteral("Cantidad"));
    SSTab1->addTab(vsData, QStringLiteral("Materia Prima"));
    SSTab1->addTab(vsData2, QStringLiteral("&Material de Empaque"));
    // Tab 1 is packing; the flag is set only after the load returns, so a load that throws is
    // tried again on the next switch.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1 && !empaqueCargado_)
            accion([this] {
                GetMaterialEmpaqueExplosion();
                empaqueCargado_ = true;
            });
    });
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(SSTab1, 1);
    setFixedSize(760, 480);
    centrar(this);
}

void frmMov_ExplosionesArt::Activate()
{
    // Once the packing tab is loaded, later activations no longer reload raw material.
    if (!empaqueCargado_)
        GetMateriaPrimaExplosion();
}

void frmMov_ExplosionesArt::llenar(FlexGrid* g, const QString& opcion, const QString& columna3)
{
    // Clears the data rows, keeping the heading.
    g->setRows(1);
    db::ServerCall c(QStringLiteral("zubGetProduccionExplosiones"));
    // The explosion number is the numeric value of the window's tag, set by the caller before
    // showing it.
    c.opcion(opcion).integer(QStringLiteral("IdExplosion"), qint64(ValorNumerico(tag(this))));
    const db::Answer r = Ejecutar(c);
    // The five answer columns fill the grid from column 1; `columna3` names both the answer column
    // and the heading. Only Cantidad is reformatted, with four decimals: 1234.5 shows as
    // "1,234.5000".
    g->AppendFromAnswer(r,
                        {QStringLiteral("IdArticulo"), QStringLiteral("Articulo"), columna3, QStringLiteral("Proveedor"),
                         QStringLiteral("Cantidad")},
                        1,
                        {{QStringLiteral("Cantidad"),
                          [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("##,##0.0000")); }}});
    g->AutoSize(1);
}

void frmMov_ExplosionesArt::GetMateriaPrimaExplosion()
{
    llenar(vsData, QStringLiteral("05"), QStringLiteral("Tipo"));
}

void frmMov_ExplosionesArt::GetMaterialEmpaqueExplosion()
{
    llenar(vsData2, QStringLiteral("06"), QStringLiteral("Presentacion"));
}

QString frmMov_ExplosionesArt::ExportarExplosionArt()
{
    // Tab 0 exports raw material; any later tab exports packing.
    FlexGrid* g = SSTab1->currentIndex() > 0 ? vsData2 : vsData;
    // Reports nothing, whatever fails: the clipboard holds the block, which stays marked in the grid.
    const QString ruta = xlsx::ExportarGrid(g, 0, 1, xlsx::Aviso::Silencio);
    // Marks from row 1 and column 0 to the last row and column, that is every data row.
    g->MarcarBloque(0, 1, g->Rows() - 1, g->Cols() - 1);
    return ruta;
}
