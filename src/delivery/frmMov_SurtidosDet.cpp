/*
 * Shows one supply request, whose number is the form's tag, in three tabs: orders, raw material
 * and packing material. Each tab has a grid and a button that exports that grid to a spreadsheet.
 * The orders are read on each Activate with option 02 of zubGetProduccionSurtido. Each material
 * tab is read again whenever it becomes current, with option 03 or 04. Every query goes through
 * surtido, which adds the tag as IdSurtido.
 */
#include "delivery/frmMov_SurtidosDet.h"
#include "delivery/Entrega.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Xlsx.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCantidad = QStringLiteral("##,##0.00");

QString fecha(const db::Value& v, const QString& patron)
{
    // A null value gives empty text; callers pass the date pattern.
    return v.isNull() ? QString() : Format(v.toDateTime(), patron);
}

// Widths are applied from column 0 on, in the order given.
void anchos(FlexGrid* g, std::initializer_list<int> twips)
{
    int c = 0;
    for (int w : twips)
        g->setColWidth(c++, w);
}

db::ServerCall surtido(const char* opcion, const QString& tagTexto)
{
    db::ServerCall c(QStringLiteral("zubGetProduccionSurtido"));
    // The tag goes through ordenes::desnudo and is added as IdSurtido along with the option.
    c.opcion(QString::fromLatin1(opcion)).add(QStringLiteral("IdSurtido"), ordenes::desnudo(tagTexto));
    return c;
}

} // namespace

frmMov_SurtidosDet::frmMov_SurtidosDet()
{
    setObjectName(QStringLiteral("frmMov_SurtidosDet"));
    setWindowTitle(QStringLiteral("Detalle de Surtidos"));
    ordenes::fondo(this, 0xC0FFC0);
    ordenes::ventanaFija(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // Builds one tab page, in a vertical layout, with an optional caption, a grid and a
    // right-aligned export button; the new widgets are written back through the reference and
    // pointer arguments. A null etiqueta adds no caption.
    const auto pestana = [this](const QString& titulo, FlexGrid*& g, const char* nombreGrid, QPushButton*& boton,
                                const char* nombreBoton, QLabel** etiqueta, const char* nombreEtiqueta, const QString& texto) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        if (etiqueta) {
            *etiqueta = new QLabel(texto, w);
            (*etiqueta)->setObjectName(QString::fromLatin1(nombreEtiqueta));
            (*etiqueta)->setAlignment(Qt::AlignCenter);
            (*etiqueta)->setAutoFillBackground(true);
            ordenes::fondo(*etiqueta, 0xC0FFFF);
            v->addWidget(*etiqueta);
        }
        g = new FlexGrid(w);
        g->setObjectName(QString::fromLatin1(nombreGrid));
        v->addWidget(g);
        boton = new QPushButton(QStringLiteral("Exportar a Excel"), w);
        boton->setObjectName(QString::fromLatin1(nombreBoton));
        v->addWidget(boton, 0, Qt::AlignRight);
        SSTab1->addTab(w, titulo);
    };
    // The orders tab has no caption, so its label name and text are unused.
    pestana(QStringLiteral("Ordenes"), vsOrdenes, "vsOrdenes", cExportarOrdenes, "cExportarOrdenes", nullptr, nullptr, {});
    pestana(QStringLiteral("Materia Prima"), vsMP, "vsMP", cExportaMP, "cExportaMP", &Label1, "Label1",
            QStringLiteral("Lista de Materia Prima - (Datos en Kilos)"));
    pestana(QStringLiteral("&Material de Empaque"), vsME, "vsME", cExportarME, "cExportarME", &Label2, "Label2",
            QStringLiteral("Lista de Material de Empaque- (Datos en Unidades)"));

    ordenes::encabezados(vsOrdenes, {"Numero", "Fecha", "Producto", "Cantidad en Kg/Uni", "Estado", "Estado", "Usuario"});
    // Eight widths: column 0 plus the seven headers.
    anchos(vsOrdenes, {105, 780, 1095, 3135, 1605, 1125, 960, 960});
    vsOrdenes->setColAlignment(2, Qt::AlignCenter);
    vsOrdenes->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    // Rows are filled from column 1, so column 5 holds the Estado field and is hidden, leaving
    // EstadoE in column 6 as the visible state.
    vsOrdenes->setColHidden(5, true);
    vsOrdenes->setColsClave({1}); // the order number
    ordenes::encabezados(vsMP, {"Codigo", "Articulo", "Tipo", "Proveedor", "Cantidad Requerida"});
    ordenes::encabezados(vsME, {"Codigo", "Articulo", "Presentacion", "Proveedor", "Cantidad Requerida"});
    for (FlexGrid* g : {vsMP, vsME}) {
        // Six widths: column 0 plus the five headers; column 5 holds the quantity.
        anchos(g, {105, 1185, 1125, 960, 960, 1605});
        g->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
        g->setColAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        g->setColsClave({1, 3, 4}); // one row per article, type (or presentation) and supplier
    }

    conectar(cExportarOrdenes, &QPushButton::clicked, this, [this] { xlsx::ExportarGrid(vsOrdenes); });
    conectar(cExportaMP, &QPushButton::clicked, this, [this] { xlsx::ExportarGrid(vsMP); });
    conectar(cExportarME, &QPushButton::clicked, this, [this] { xlsx::ExportarGrid(vsME); });
    // Tab 1 reloads raw material and tab 2 packing material on each selection; tab 0 reloads
    // nothing, since the orders come from Activate.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) {
        accion([this, i] {
            if (i == 1)
                GetMateriaPrimaSurtido();
            else if (i == 2)
                GetMaterialEmpaqueSurtido();
        });
    });

    setFixedSize(FlexGrid::twipsAPixeles(10500), FlexGrid::twipsAPixeles(6500));
    // The tab widget fills the fixed window with a 6-pixel margin.
    SSTab1->setGeometry(rect().adjusted(6, 6, -6, -6));
    entrega::centrar(this);
}

void frmMov_SurtidosDet::Load()
{
    // The tab is reset to the first one without firing currentChanged; the blocker lasts until
    // Load returns.
    QSignalBlocker b(SSTab1);
    SSTab1->setCurrentIndex(0);
}

void frmMov_SurtidosDet::Activate()
{
    GetOrdenesProduccion();
}

void frmMov_SurtidosDet::GetOrdenesProduccion()
{
    vsOrdenes->Clear();
    db::Answer r = Ejecutar(surtido("02", tag(this)));
    for (; !r.eof(); r.moveNext())
        vsOrdenes->AddItem({r[QStringLiteral("IdOrdenProduccion")].str(), fecha(r[QStringLiteral("FechaCrea")], QStringLiteral("dd-MMM-yyyy")),
                            r[QStringLiteral("Articulo")].str(), Format(r[QStringLiteral("Cantidad")].toDouble(), kCantidad),
                            r[QStringLiteral("Estado")].str(), r[QStringLiteral("EstadoE")].str(),
                            r[QStringLiteral("IdUsuarioCrea")].str()},
                           1);
    vsOrdenes->AutoSize(1);
}

// The shared loader for both material grids; col3 names the answer field for the third column,
// Tipo for raw material and Presentacion for packing material.
void frmMov_SurtidosDet::cargarMaterial(FlexGrid* g, const char* opcion, const QString& col3)
{
    g->Clear();
    db::Answer r = Ejecutar(surtido(opcion, tag(this)));
    for (; !r.eof(); r.moveNext())
        g->AddItem({r[QStringLiteral("IdArticulo")].str(), r[QStringLiteral("Descripcion")].str(), r[col3].str(),
                    r[QStringLiteral("Proveedor")].str(), Format(r[QStringLiteral("Cantidad")].toDouble(), kCantidad)},
                   1);
    g->AutoSize(1);
}

void frmMov_SurtidosDet::GetMateriaPrimaSurtido()
{
    // Option 03 with the Tipo field fills the raw-material grid.
    cargarMaterial(vsMP, "03", QStringLiteral("Tipo"));
}

void frmMov_SurtidosDet::GetMaterialEmpaqueSurtido()
{
    // Option 04 with the Presentacion field fills the packing-material grid.
    cargarMaterial(vsME, "04", QStringLiteral("Presentacion"));
}
