/*
 * Loads a read-only cost breakdown of one production order into five grids on tabs, reading the
 * order id from the window's tag on each load. Activate goes back to the first tab and fills every
 * grid inside one accion call. Each loader asks the server through pedir with its own option code,
 * turns the answer rows into text rows and hands them to llenar. Data rows start under the header,
 * so answer row i lands on grid row i + 1. The loaders that keep totals append a last row, which
 * negritaRoja makes bold and sizes.
 */
#include "closing/frmMov_OrdenProduccionDetalleGastos.h"
#include "closing/Cierre.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QTabWidget>
#include <QVBoxLayout>

using namespace cierre;

namespace {

// Red marks waste figures above zero, both on single lines and on the total rows.
const QColor kRojo(0xFF, 0, 0);

QString cuatro(double v) { return Format(v, kCuatro); }
// A null answer cell counts as 0, so a missing figure neither breaks a sum nor shows blank; a null
// CostoMO adds nothing to the labour total.
double num(const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Titles map to columns 1 upward, so column 1 holds the first title, which is the IdTabla id in
// the grids that hide it. numericas gets the range from numDesde to the title count, e.g. 5 to 11
// for the material grids, which is Costo Kilo through Costo Merma.
FlexGrid* grilla(QWidget* padre, const char* nombre, const QStringList& titulos, int numDesde, bool idOculto)
{
    FlexGrid* g = rejilla(padre, nombre, titulos);
    g->setOrdenarAlClic(false); // the total rows stay last
    g->setColHidden(1, idOculto);
    numericas(g, numDesde, int(titulos.size()));
    g->setMinimumSize(900, 320);
    return g;
}

// Every loader sends the order id under IdOrdenProduccion and its option code as text under
// Opcion; the procedure and the option decide which breakdown comes back.
db::Answer pedir(const char* procedimiento, const char* opcion, qint64 orden)
{
    db::ServerCall c(QString::fromLatin1(procedimiento));
    c.text(QStringLiteral("Opcion"), QString::fromLatin1(opcion)).integer(QStringLiteral("IdOrdenProduccion"), orden);
    return Ejecutar(c);
}

// Makes the given columns of one row bold, and also red only when rojo is set; callers pass the
// total row and their own waste test.
void negritaRoja(FlexGrid* g, int fila, std::initializer_list<int> cols, bool rojo)
{
    for (int c : cols) {
        g->setCellFontBold(fila, c, true);
        if (rojo)
            g->setCellForeColor(fila, c, kRojo);
    }
    // A bold figure is wider: the columns are sized again in their final font.
    g->AutoSize(1);
}

} // namespace

frmMov_OrdenProduccionDetalleGastos::frmMov_OrdenProduccionDetalleGastos()
{
    setObjectName(QStringLiteral("frmMov_OrdenProduccionDetalleGastos"));
    setWindowTitle(QStringLiteral("Detalle de Costos Ordenes de Produccion"));
    ordenes::fondo(this, 0xC0FFFF);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    const QStringList material{"IdTabla", "Codigo", "Articulo y Tipo", "Proveedor", "Costo Kilo", "Cantidad Req.", "Cantidad Des.",
                               "Cantidad Utilizada", "Cantidad Dev.", "Merma", "Costo Merma"};
    QStringList empaque = material;
    empaque[4] = QStringLiteral("Costo Unidad");
    vsDataMO = grilla(SSTab1, "vsDataMO", {"Descripcion", "Medicion", "Cantidad", "Costo/U", "Unidades", "Costo"}, 3, false);
    vsMP = grilla(SSTab1, "vsMP", material, 5, true);
    vsME = grilla(SSTab1, "vsME", empaque, 5, true);
    vsOP = grilla(SSTab1, "vsOP",
                  {"IdTabla", "Presentacion", "Cantidad Orden", "Kilos Orden", "Cantidad Producida", "Kilos Producidos", "Merma",
                   "Merma Kilos", "% de Merma"},
                  3, true);
    vsMI = grilla(SSTab1, "vsMI", {"Tipo", "Codigo", "Articulo", "Presentacion", "Proveedor", "Cantidad", "Costo ", "Total"}, 6, false);
    // Labour and inventory movements come without a line id: no key, so a reload keeps no row current.
    for (FlexGrid* g : {vsMP, vsME, vsOP})
        g->setColsClave({1});
    SSTab1->addTab(vsDataMO, QStringLiteral("MO"));
    SSTab1->addTab(vsMP, QStringLiteral("MP"));
    SSTab1->addTab(vsME, QStringLiteral("ME"));
    SSTab1->addTab(vsOP, QStringLiteral("Detalle Orden"));
    SSTab1->addTab(vsMI, QStringLiteral("Movimientos Inv."));
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    ordenes::ventanaFija(this);
}

// Each activation starts on the labour tab and reloads all five grids, so the figures follow
// whatever order is now in the tag.
void frmMov_OrdenProduccionDetalleGastos::Activate()
{
    SSTab1->setCurrentIndex(0);
    accion([this] {
        GetOrdenMO();
        GetOrdenOP();
        GetOrdenMP();
        GetOrdenME();
        GetOrdenMI();
    });
}

// Labour and expenses (option 30). Each line's CostoMO is summed, then a blank row and a total row
// follow. The total is the sixth value, column 6 (Costo), and that is the only cell made bold,
// never red.
void frmMov_OrdenProduccionDetalleGastos::GetOrdenMO()
{
    const db::Answer r = pedir("zubGetOrdenProduccion", "30", qint64(ValorNumerico(tag(this))));
    QVector<QStringList> filas;
    double total = 0;
    for (int i = 0; i < r.rowCount(); ++i) {
        total += num(r.value(i, QStringLiteral("CostoMO")));
        filas.push_back({r.value(i, QStringLiteral("DescripcionCosto")).str(), r.value(i, QStringLiteral("TipoMedicion")).str(),
                         cuatro(num(r.value(i, QStringLiteral("Cantidad")))), cuatro(num(r.value(i, QStringLiteral("Costo")))),
                         cuatro(num(r.value(i, QStringLiteral("CantidadFinal")))), cuatro(num(r.value(i, QStringLiteral("CostoMO"))))});
    }
    filas.push_back({});
    filas.push_back({QString(), QString(), QString(), QString(), QString(), cuatro(total)});
    llenar(vsDataMO, filas);
    negritaRoja(vsDataMO, vsDataMO->Rows() - 1, {6}, false);
}

// Waste per presentation (option 07 of the closing procedure). Ordered kilos, waste and waste
// kilos are summed for a total row whose last cell is waste kilos over ordered kilos, e.g. 12.5 of
// 500 gives 2.5. Lines whose MermaP is above 0 get red columns 8 and 9 (Merma Kilos, % de Merma).
// The total row, with no blank row before it, is bold in columns 7 to 9 and red when the summed
// waste is above 0.
void frmMov_OrdenProduccionDetalleGastos::GetOrdenOP()
{
    const db::Answer r = pedir("zubGetOrdenProduccionCierre", "07", qint64(ValorNumerico(tag(this))));
    QVector<QStringList> filas;
    QVector<bool> rojas;
    double kilos = 0, merma = 0, mermaKilos = 0;
    for (int i = 0; i < r.rowCount(); ++i) {
        kilos += num(r.value(i, QStringLiteral("Kilos")));
        merma += num(r.value(i, QStringLiteral("Merma")));
        mermaKilos += num(r.value(i, QStringLiteral("MermaKilos")));
        rojas.push_back(num(r.value(i, QStringLiteral("MermaP"))) > 0);
        QStringList f{r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("Descripcion")).str()};
        for (const char* n : {"Cantidad", "Kilos", "CantidadProducida", "KilosProducidos", "Merma", "MermaKilos", "MermaP"})
            f << cuatro(num(r.value(i, QString::fromLatin1(n))));
        filas.push_back(f);
    }
    // No ordered kilos: the waste percentage shows 0.
    filas.push_back({QString(), QString(), QString(), QString(), QString(), QString(), cuatro(merma), cuatro(mermaKilos),
                     cuatro(kilos == 0 ? 0.0 : mermaKilos / kilos * 100.0)});
    llenar(vsOP, filas);
    for (int i = 0; i < rojas.size(); ++i)
        if (rojas[i])
            for (int c : {8, 9})
                vsOP->setCellForeColor(i + 1, c, kRojo);
    negritaRoja(vsOP, vsOP->Rows() - 1, {7, 8, 9}, merma > 0);
}

// Shared by raw material (option 17) and packing (option 18). Each line gives eleven cells: Costo
// Kilo as the server sends it, then six formatted quantities. Column 10 turns red when the line's
// Merma is above 0. The total row leaves columns 1 to 9 empty and puts summed waste and waste cost
// in columns 10 and 11, bold, and red when the waste sum is above 0.
void frmMov_OrdenProduccionDetalleGastos::material(FlexGrid* g, const char* opcion)
{
    const db::Answer r = pedir("zubGetOrdenProduccion", opcion, qint64(ValorNumerico(tag(this))));
    QVector<QStringList> filas;
    QVector<bool> rojas;
    double merma = 0, costo = 0;
    for (int i = 0; i < r.rowCount(); ++i) {
        const double m = num(r.value(i, QStringLiteral("Merma")));
        merma += m;
        costo += num(r.value(i, QStringLiteral("CostoMerma")));
        rojas.push_back(m > 0);
        QStringList f{r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("IdArticulo")).str(),
                      r.value(i, QStringLiteral("Articulo")).str(), r.value(i, QStringLiteral("Proveedor")).str(),
                      r.value(i, QStringLiteral("CostoK")).str()};
        for (const char* n : {"CantidadReq", "CantidadDes", "CantidadProd", "CantidadDev", "Merma", "CostoMerma"})
            f << cuatro(num(r.value(i, QString::fromLatin1(n))));
        filas.push_back(f);
    }
    QStringList total;
    for (int c = 1; c <= 9; ++c)
        total << QString();
    total << cuatro(merma) << cuatro(costo);
    filas.push_back(total);
    llenar(g, filas);
    for (int i = 0; i < rojas.size(); ++i)
        if (rojas[i])
            g->setCellForeColor(i + 1, 10, kRojo);
    negritaRoja(g, g->Rows() - 1, {10, 11}, merma > 0);
}

void frmMov_OrdenProduccionDetalleGastos::GetOrdenMP() { material(vsMP, "17"); }
void frmMov_OrdenProduccionDetalleGastos::GetOrdenME() { material(vsME, "18"); }

// Stock movements (option 32) are listed as they come: three formatted figures per line, no total
// row and no colouring.
void frmMov_OrdenProduccionDetalleGastos::GetOrdenMI()
{
    const db::Answer r = pedir("zubGetOrdenProduccion", "32", qint64(ValorNumerico(tag(this))));
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList f;
        for (const char* n : {"Tipo", "IdArticulo", "Articulo", "Presentacion", "Proveedor"})
            f << r.value(i, QString::fromLatin1(n)).str();
        for (const char* n : {"Cantidad", "Costo", "Total"})
            f << cuatro(num(r.value(i, QString::fromLatin1(n))));
        filas.push_back(f);
    }
    llenar(vsMI, filas);
}

// The close always goes ahead. If gFormOrigen is set, that window is re-enabled and given the
// focus back.
void frmMov_OrdenProduccionDetalleGastos::QueryUnload(bool&)
{
    if (gFormOrigen) {
        gFormOrigen->setEnabled(true);
        gFormOrigen->activateWindow();
    }
}
