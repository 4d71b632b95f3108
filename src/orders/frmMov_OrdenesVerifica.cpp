/*
 * Shows the stock, in kilograms, of each material of the formula version whose number is in the
 * tag of `Version`, with F10 opening a detail window for the selected row. The constructor builds
 * two labels and a grid whose columns 1 and 2 hold hidden type and supplier ids. The first
 * Activate fills the grid through GetExistencias; later activations leave it as it is. A key
 * filter on the grid closes the window on Escape and, on F10, hands the selected row's code, names
 * and ids to frmMov_OrdenesDetExis.
 */
#include "orders/frmMov_OrdenesVerifica.h"
#include "orders/Comun.h"
#include "orders/frmMov_OrdenesDetExis.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kKilos = QStringLiteral("##,##0.00");
// Puts the given text in place of a null database value, so a missing id shows as "Null" and a
// missing supplier as "N/A".
QString textoONull(const db::Value& v, const QString& siNulo)
{
    return v.isNull() ? siNulo : v.toText();
}
} // namespace

frmMov_OrdenesVerifica::frmMov_OrdenesVerifica()
{
    setObjectName(QStringLiteral("frmMov_OrdenesVerifica"));
    setWindowTitle(QStringLiteral("Verificacion de Existencias para Produccion."));
    ordenes::fondo(this, 0xC0FFC0);
    Formula = ordenes::etiquetaConBorde(this, QStringLiteral("Formula"));
    Version = ordenes::etiquetaConBorde(this, QStringLiteral("Version"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Formula:"), this), 0, 0);
    g->addWidget(Formula, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Version:"), this), 1, 0);
    g->addWidget(Version, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("[F10] - Detallar Existencias"), this), 0, 2, Qt::AlignRight);
    auto* banda = new QLabel(QStringLiteral("DATOS EXPRESADOS EN KILOGRAMOS"), this);
    banda->setAlignment(Qt::AlignCenter);
    QFont f = banda->font();
    f.setBold(true);
    banda->setFont(f);
    ordenes::fondo(banda, 0xC0FFFF);
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // The eleven titles match the values AddItem writes from column 1 on: ids in 1 and 2, code in
    // 3, article in 4, type in 5, supplier in 6, then percentage and the four quantities in 7 to
    // 11, the columns Detallar reads back.
    ordenes::encabezados(vsData, {"IdTipoArticulo", "IdProveedor", "Codigo", "Articulo", "Tipo", "Proveedor", "%",
                                  "Inventario", "Reservado", "Disponible", "Equivalente"});
    vsData->setColHidden(1, true);
    vsData->setColHidden(2, true);
    vsData->setColsClave({1, 2, 3}); // type, supplier and article
    vsData->setColAlignment(7, Qt::AlignCenter);
    for (int c = 8; c <= 11; ++c)
        vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 7; c <= 11; ++c)
        vsData->setColNumeric(c, true);
    vsData->setSeleccionPorFila(true);
    vsData->setMinimumSize(900, 300);
    vsData->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(banda);
    v->addWidget(vsData, 1);
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesVerifica::Activate()
{
    // Loads only on the first activation, so returning from the detail window keeps the grid and
    // its selection; a reload must call GetExistencias directly.
    if (cargada_)
        return;
    cargada_ = true;
    GetExistencias();
}

void frmMov_OrdenesVerifica::GetExistencias()
{
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    // The version number is the numeric value of Version's tag, not its caption.
    c.opcion(QStringLiteral("23")).integer(QStringLiteral("IdTabla"), qint64(ValorNumerico(tag(Version))));
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext()) {
        const int fila = vsData->AddItem(
            {textoONull(r[QStringLiteral("IdTipoArticulo")], QStringLiteral("Null")),
             textoONull(r[QStringLiteral("IdProveedor")], QStringLiteral("Null")), r[QStringLiteral("IdArticulo")].toText(),
             r[QStringLiteral("Articulo")].toText(), r[QStringLiteral("Tipo")].toText(),
             textoONull(r[QStringLiteral("Proveedor")], QStringLiteral("N/A")),
             Format(r[QStringLiteral("Porcentaje")].toDouble(), kKilos), Format(r[QStringLiteral("Inventario")].toDouble(), kKilos),
             Format(r[QStringLiteral("Reservado")].toDouble(), kKilos), Format(r[QStringLiteral("Disponible")].toDouble(), kKilos),
             Format(r[QStringLiteral("Equivalente")].toDouble(), kKilos)},
            1);
        // A row flagged with Minimo = 1 has all its cells, 1 to 11, drawn in the colour
        // ColorBgr(0xFF0000).
        if (r[QStringLiteral("Minimo")].toInt() == 1)
            for (int col = 1; col <= 11; ++col)
                vsData->setCellForeColor(fila, col, ColorBgr(0xFF0000));
    }
    vsData->AutoSize(1);
}

void frmMov_OrdenesVerifica::Detallar()
{
    // Row 0 is the heading, so a current row below 1 or a grid with fewer than two rows has no
    // data row to detail.
    if (vsData->Row() < 1 || vsData->Rows() < 2)
        return;
    const int r = vsData->Row();
    frmMov_OrdenesDetExis* d = Formulario<frmMov_OrdenesDetExis>();
    // The article label shows "code - name" while its tag keeps only the code; the type and
    // supplier tags take the hidden id columns, which may hold the text "Null".
    d->Articulo->setText(vsData->TextMatrix(r, 3) + QStringLiteral(" - ") + vsData->TextMatrix(r, 4));
    setTag(d->Articulo, vsData->TextMatrix(r, 3));
    d->Tipo->setText(vsData->TextMatrix(r, 5));
    setTag(d->Tipo, vsData->TextMatrix(r, 1));
    d->Proveedor->setText(vsData->TextMatrix(r, 6));
    setTag(d->Proveedor, vsData->TextMatrix(r, 2));
    mostrarHijo(d, this);
}

bool frmMov_OrdenesVerifica::eventFilter(QObject* o, QEvent* e)
{
    // The filter is installed on vsData in the constructor; only key presses on that grid are
    // handled here.
    if (o == vsData && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Escape) {
            close();
            return true;
        }
        if (k == Qt::Key_F10) {
            accion([this] { Detallar(); });
            return true;
        }
    }
    // Every other event and key goes to the base form.
    return Form::eventFilter(o, e);
}
