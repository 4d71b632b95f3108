/*
 * Shows the cost lines of one order and lets the final price of each line be edited and saved.
 * GetCostosOrden fetches the lines for the order number in the window's tag and renders each field
 * by its kColumnas entry. A price edit passes through antesDeEditar, which strips the dollar
 * prefix and keeps the old text, and then through precioEditado, which saves the price or restores
 * the old text. The closeEditor handler covers edits left unchanged. The buttons open the expense
 * detail, the validation window and the variations window, print the order, or reject it.
 */
#include "closing/frmMov_OrdenContaDet.h"
#include "closing/Cierre.h"
#include "closing/frmCat_ArticulosVariaciones.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet2.h"
#include "closing/frmMov_OrdenProduccionDetalleGastos.h"
#include "orders/Comun.h"
#include "orders/ImprimirOrden.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Prompts.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Despacho.h"
#include "shell/Funciones.h"
#include "shell/Globales.h"
#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace cierre;

namespace {

// Prefix of the 'D' columns. It is removed from the price cell while that cell is edited and put
// back afterwards.
const QString kDolar = QStringLiteral("$. ");

// Answer column of each grid column from 1, and how the value shows: 'T' as returned, 'C' four decimals,
// 'L' local amount, 'D' dollar amount.
struct Columna {
    const char* titulo;
    const char* campo;
    char forma;
};
// The order of the entries sets the grid columns, with entry i at column i + 1. Entry 1, IdTabla,
// identifies the line when a price is saved. Entry 2, IdPresentacion, feeds Variaciones. Entry 27,
// "Precio Final", is kColPrecio.
const Columna kColumnas[] = {
    {"ID", "IdTabla", 'T'}, {"IdPresentacion", "IdPresentacion", 'T'}, {"Codigo", "IdArticulo", 'T'},
    {"Presentacion", "Descripcion", 'T'}, {"Proveedor", "Proveedor", 'T'}, {"Cantidad", "CantidadProducida", 'C'},
    {"Kilos", "KilosProducidos", 'C'}, {"Costo MP", "CostoMP", 'L'}, {"Costo ME", "CostoME", 'L'},
    {"Costo MO", "CostoMO", 'L'}, {"Costo STD", "CostoSTD", 'L'}, {"Costo Total", "CostoTotal", 'L'},
    {"Cos. Kg/Un Prd", "CostoKilo", 'L'}, {"Cos. Kg/Un Act", "CostoKiloActual", 'L'},
    {"% Var. Costo", "VariacionCosto", 'C'}, {"Costo Produccion", "CostoProduccion", 'L'},
    {"Existencia", "Existencia", 'C'}, {"Costo Existencia", "CostoExistencia", 'L'},
    {"Costo Promedio", "CostoPromedio", 'L'}, {"Costo Actual", "CostoActual", 'L'}, {"Margen (%)", "Margen", 'C'},
    {"Costo Prom. US.", "CostoPromedioUS", 'D'}, {"Costo Prom. US. IVA", "CostoPromedioUSIVA", 'D'},
    {"Precio P90 US.", "Precio90", 'D'}, {"Precio Sugerido", "PSugerido", 'D'}, {"Precio Actual", "PActual", 'D'},
    {"Precio Final", "Precio", 'D'}, {"% Var. Precio", "VariacionPrecio", 'C'},
};

QPushButton* boton(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

} // namespace

frmMov_OrdenContaDet::frmMov_OrdenContaDet()
{
    setObjectName(QStringLiteral("frmMov_OrdenContaDet"));
    setWindowTitle(QStringLiteral("Detalle de Produccion"));
    ordenes::fondo(this, 0xFFC0C0);
    Producto = ordenes::etiquetaConBorde(this, QStringLiteral("Producto"));
    QFont f = Producto->font();
    f.setBold(true);
    Producto->setFont(f);

    QStringList titulos;
    for (const Columna& c : kColumnas)
        titulos << QString::fromLatin1(c.titulo);
    vsData = rejilla(this, "vsData", titulos);
    vsData->setColsClave({1});
    vsData->setOrdenarAlClic(false);
    // Columns 6 through 28, from Cantidad to "% Var. Precio", are numeric. The identifying and
    // text columns 1 to 5 are not.
    numericas(vsData, 6, 28);
    vsData->setColAlignment(15, Qt::AlignCenter);
    vsData->setColAlignment(4, Qt::AlignLeft | Qt::AlignVCenter);
    // Only the price column can be edited, and antesDeEditar still refuses it in read-only mode.
    vsData->setColEditable(kColPrecio, true);
    vsData->setAntesDeEditar([this](int r, int c) { return antesDeEditar(r, c); });
    connect(vsData, &FlexGrid::despuesDeEditar, this, [this](int r, int c) { accion([&] { precioEditado(r, c); }); });
    // An edit left without a change (Esc) gives the cell back the text it showed. The view closes its
    // editor first; an editor closed while another edit is open belongs to an earlier edit.
    connect(vsData->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
        const int r = filaEditada_;
        // A value of -1 means no edit is open. Grid row 0 is the header, which is why the model
        // index below uses r - 1.
        if (r < 1 || r >= vsData->Rows())
            return;
        if (QWidget* abierto = vsData->indexWidget(vsData->model()->index(r - 1, kColPrecio)); abierto && abierto != editor)
            return;
        // Cleared before anything else, so a later closeEditor for the same edit does nothing.
        filaEditada_ = -1;
        QString sinSimbolo = anterior_;
        sinSimbolo.remove(kDolar);
        // Example: "$. 12.0000" opened as "12.0000" and left as it was goes back to "$. 12.0000".
        if (vsData->TextMatrix(r, kColPrecio) == sinSimbolo)
            vsData->setTextMatrix(r, kColPrecio, anterior_);
    });

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ordenes::fondo(Picture1, 0x808080);
    cDetalle = boton(Picture1, QStringLiteral("Detalle"), "cDetalle");
    cImprimir = boton(Picture1, QStringLiteral("Imprimir"), "cImprimir");
    btActualizar = boton(Picture1, QStringLiteral("Validar"), "btActualizar");
    btRechazar = boton(Picture1, QStringLiteral("Rechazar"), "btRechazar");
    btRegresar = boton(Picture1, QStringLiteral("Salir"), "btRegresar");
    auto* barra = new QHBoxLayout(Picture1);
    for (QPushButton* b : {cDetalle, cImprimir, btActualizar, btRechazar, btRegresar})
        barra->addWidget(b);
    barra->addStretch();

    Label1 = rotulo(this, QStringLiteral("EL PRECIO DE VENTA INCLUYE IMPUESTO DE VENTA"), "Label1");
    ordenes::fondo(Label1, 0xC0FFFF);
    Label2 = rotulo(this,
                    QStringLiteral("SELECCIONE UN ITEM Y PRESIONE DOBLE CLICK PARA ASIGNAR RANGOS DE VARIACION DE COSTO Y VENTA"),
                    "Label2");
    ordenes::fondo(Label2, 0xC0FFC0);
    // Hidden label that serves only as a flag. The text "1", set by abrirCostosConsulta before the
    // window shows, makes the window read-only.
    Param1 = rotulo(this, QString(), "Param1");
    Param1->hide();

    auto* notas = new QVBoxLayout;
    notas->addWidget(Label1, 0, Qt::AlignRight);
    notas->addWidget(Label2, 0, Qt::AlignRight);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Producto);
    v->addWidget(vsData, 1);
    v->addWidget(Picture1);
    v->addLayout(notas);

    conectar(vsData, &FlexGrid::dobleClic, this, [this] { Variaciones(); });
    conectar(cDetalle, &QPushButton::clicked, this, [this] { Detalle(); });
    conectar(btActualizar, &QPushButton::clicked, this, [this] { Validar(); });
    conectar(cImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    conectar(btRechazar, &QPushButton::clicked, this, [this] { Rechazar(); });
    conectar(btRegresar, &QPushButton::clicked, this, [this] { close(); });
    setWindowState(Qt::WindowMaximized);
}

bool frmMov_OrdenContaDet::soloLectura() const { return Param1->text() == QLatin1String("1"); }

void frmMov_OrdenContaDet::Activate()
{
    accion([this] { GetCostosOrden(); });
    // In read-only mode the Validar and Rechazar buttons are hidden, and antesDeEditar also blocks
    // price edits.
    if (soloLectura()) {
        btActualizar->hide();
        btRechazar->hide();
    }
}

void frmMov_OrdenContaDet::GetCostosOrden()
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("28"))
        .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))));
    const db::Answer r = Ejecutar(c);
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList fila;
        for (const Columna& col : kColumnas) {
            const db::Value v = r.value(i, QString::fromLatin1(col.campo));
            switch (col.forma) {
            case 'C': fila << Format(v.toDouble(), kCuatro); break;
            // An 'L' value carries the currency text from the row's own sMoneda field, then a
            // space, then four decimals.
            case 'L': fila << r.value(i, QStringLiteral("sMoneda")).str() + QLatin1Char(' ') + Format(v.toDouble(), kCuatro); break;
            case 'D': fila << kDolar + Format(v.toDouble(), kCuatro); break;
            // 'T', and any other letter, shows the value's text unchanged.
            default: fila << v.str();
            }
        }
        filas.push_back(fila);
    }
    llenar(vsData, filas);
}

bool frmMov_OrdenContaDet::antesDeEditar(int row, int col)
{
    // Returning false keeps the editor closed, so neither anterior_ nor filaEditada_ changes.
    if (soloLectura() || col != kColPrecio)
        return false;
    // The prefixed text is kept so that a failed or unchanged edit can put it back. The editor
    // itself gets only the bare number.
    anterior_ = vsData->TextMatrix(row, col);
    filaEditada_ = row;
    QString t = anterior_;
    vsData->setTextMatrix(row, col, t.remove(kDolar));
    return true;
}

void frmMov_OrdenContaDet::precioEditado(int row, int col)
{
    if (col != kColPrecio)
        return;
    const QString texto = vsData->TextMatrix(row, col).trimmed();
    const auto leido = LeerCifraTecleada(texto, vsData->TextMatrix(0, col));
    // When no reading comes back at all, the old text returns with no message here. An empty or
    // partly numeric reading also brings back the old text, with an error that quotes the typed
    // text.
    if (!leido || leido->vacio || !leido->completo) {
        vsData->setTextMatrix(row, col, anterior_);
        if (leido)
            MensajeError(QStringLiteral("El precio \"%1\" no es un numero").arg(texto));
        return;
    }
    const LecturaNumero& n = *leido;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    // The line is identified by IdTabla, read from column 1 of the edited row.
    c.text(QStringLiteral("Opcion"), QStringLiteral("29"))
        .integer(QStringLiteral("IdTabla"), qint64(ValorNumerico(vsData->TextMatrix(row, 1))))
        .decimal(QStringLiteral("Precio"), n.valor);
    const db::Answer r = Ejecutar(c);
    const QString error = r.value(0, QStringLiteral("Error")).toText();
    // A non-empty Error in the first answer row means the server refused the price, so the cell
    // shows the old price again.
    if (!error.isEmpty()) {
        vsData->setTextMatrix(row, col, anterior_);
        MensajeError(error);
        return;
    }
    // The saved price is shown with the dollar prefix in kDos format, while loaded prices use
    // kCuatro.
    vsData->setTextMatrix(row, col, kDolar + Format(n.valor, kDos));
}

void frmMov_OrdenContaDet::Rechazar()
{
    if (prompts().mensaje(QStringLiteral("Rechazar la orden la retornara al proceso de Cierre, DEBE NOTIFICAR AL USUARIO"),
                          QStringLiteral("Rechazar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    // The order goes back with the user who rejected it. The close that follows a success runs
    // QueryUnload, which refreshes the list.
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.text(QStringLiteral("Opcion"), QStringLiteral("30"))
        .integer(QStringLiteral("IdOrdenProduccion"), qint64(ValorNumerico(tag(this))))
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    const QString error = r.value(0, QStringLiteral("Error")).toText();
    if (!error.isEmpty()) {
        MensajeError(error);
        return;
    }
    close();
}

void frmMov_OrdenContaDet::Validar()
{
    frmMov_OrdenContaDet2* v = Formulario<frmMov_OrdenContaDet2>();
    // The validation window gets the order number both as its tag, which its server calls read,
    // and as its heading.
    setTag(v, tag(this));
    v->IdOrdenProduccion->setText(tag(this));
    mostrarHijo(v, this);
}

void frmMov_OrdenContaDet::Variaciones()
{
    if (!hayFila(vsData))
        return;
    gFormOrigen = this;
    frmCat_ArticulosVariaciones* v = Formulario<frmCat_ArticulosVariaciones>();
    // Column 2 of the current row holds the presentation's id, which the variations window reads
    // from this field.
    v->IdPresentacion->setText(vsData->TextMatrix(vsData->Row(), 2));
    mostrarHijo(v, this);
}

void frmMov_OrdenContaDet::Detalle()
{
    gFormOrigen = this;
    auto* w = Formulario<frmMov_OrdenProduccionDetalleGastos>();
    setTag(w, tag(this));
    mostrarHijo(w, this);
}

void frmMov_OrdenContaDet::Imprimir()
{
    ImprimirOrden(tag(this));
}

void frmMov_OrdenContaDet::QueryUnload(bool&)
{
    // A read-only window was opened from the menu, so closing it shows the menu again and leaves
    // the order list alone.
    if (soloLectura()) {
        MostrarMenu();
        return;
    }
    // Otherwise the list, disabled by its Costear, is refreshed and enabled again.
    if (Forms::existe<frmMov_OrdenConta>()) {
        frmMov_OrdenConta* l = Formulario<frmMov_OrdenConta>();
        accion([l] { l->GetOrdenesProduccion(); });
        l->setEnabled(true);
        l->activateWindow();
    }
}

void abrirCostosConsulta(const QString& orden)
{
    // Param1 and the tag are set before the window shows. The heading shows the order number,
    // where the costing path shows the product.
    frmMov_OrdenContaDet* d = Formulario<frmMov_OrdenContaDet>();
    setTag(d, orden);
    d->Producto->setText(orden);
    d->Param1->setText(QStringLiteral("1"));
    d->showMaximized();
}
