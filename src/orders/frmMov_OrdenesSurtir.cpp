/*
 * Lists the orders waiting to be supplied (option 34 of zubGetOrdenProduccion) with an unticked
 * check box on each row. Load fills the grid. Solicitar collects the ticked rows and asks for
 * notes. It then creates one supply request and attaches each ticked order to it, all inside one
 * ordenes::Transaccion. The window closes when nothing is ticked or after the commit. A failed
 * step leaves it open with nothing committed.
 */
#include "orders/frmMov_OrdenesSurtir.h"
#include "orders/Comun.h"
#include "orders/Transaccion.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"
#include "platform/EntradaLimitada.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The stored notes of a supply request.
constexpr int kLargoNotasSurtido = 255;

frmMov_OrdenesSurtir::frmMov_OrdenesSurtir()
{
    setObjectName(QStringLiteral("frmMov_OrdenesSurtir"));
    setWindowTitle(QStringLiteral("Surtido de Ordenes"));
    ordenes::fondo(this, 0xFFC0C0);

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"#", "Numero", "Fecha", "Producto", "Cantidad en Kg/Uni", "Estado"});
    const int anchos[] = {960, 780, 1095, 3135, 1605, 960};
    // The widths are read as anchos[c - 1], so the array needs one entry per column from ColMarca
    // to ColEstado, in that order.
    for (int c = ColMarca; c <= ColEstado; ++c)
        vsData->setColWidth(c, anchos[c - 1]);
    vsData->setColAlignment(ColMarca, Qt::AlignCenter);
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    // Only the check box column can change.
    vsData->setColEditable(ColMarca, true);
    // This returns false for every column except ColMarca, so an edit anywhere else is refused
    // before it starts.
    vsData->setAntesDeEditar([](int, int col) { return col == ColMarca; });
    vsData->setMinimumSize(FlexGrid::twipsAPixeles(8760), FlexGrid::twipsAPixeles(4200));

    cGenerar = new QPushButton(QStringLiteral("Solicitar"), this);
    cGenerar->setObjectName(QStringLiteral("cGenerar"));
    cGenerar->setToolTip(QStringLiteral("Generar Orden de Produccion"));
    cSalida = new QPushButton(QStringLiteral("Salida"), this);
    cSalida->setObjectName(QStringLiteral("cSalida"));
    for (QPushButton* b : {cGenerar, cSalida})
        b->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cGenerar);
    botones->addWidget(cSalida);
    auto* v = new QVBoxLayout(this);
    v->addWidget(vsData);
    v->addLayout(botones);
    ordenes::ventanaFija(this);

    conectar(cGenerar, &QPushButton::clicked, this, [this] { Generar(); });
    conectar(cSalida, &QPushButton::clicked, this, [this] { close(); });
}

void frmMov_OrdenesSurtir::Load()
{
    GetOrdenesSurtir();
}

void frmMov_OrdenesSurtir::GetOrdenesSurtir()
{
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("34"));
    const db::Answer r = Ejecutar(c);
    static const QStringList nombres = {QStringLiteral("IdOrdenProduccion"), QStringLiteral("FechaCrea"),
                                        QStringLiteral("Articulo"), QStringLiteral("Cantidad"), QStringLiteral("EstadoE")};
    static const QHash<QString, FlexGrid::FormatoCelda> formatos = {
        {QStringLiteral("FechaCrea"), [](const db::Celda& v) { return Format(v.toDateTime()); }},
        {QStringLiteral("Cantidad"), [](const db::Celda& v) { return Format(v.toDouble(), QStringLiteral("##,##0.00")); }}};
    // The five fields are written in list order, starting at ColNumero. FechaCrea is shown as a
    // date-time, and Cantidad with thousands separators, e.g. 1234.5 gives "1,234.50".
    vsData->AppendFromAnswer(r, nombres, ColNumero, formatos);
    // The loop starts at FixedRows, so header rows get no check box.
    for (int fila = vsData->FixedRows(); fila < vsData->Rows(); ++fila)
        vsData->setCellChecked(fila, ColMarca, false);
    vsData->AutoSize(1);
}

void frmMov_OrdenesSurtir::Generar()
{
    QList<int> marcadas;
    for (int fila = 1; fila < vsData->Rows(); ++fila)
        if (vsData->CellChecked(fila, ColMarca))
            marcadas << fila;
    // With nothing ticked the window just closes, and no server call is made.
    if (marcadas.isEmpty()) {
        close();
        return;
    }
    // Cancel gives no notes; the request is raised all the same.
    const QString notas = inputBoxLimitado(QStringLiteral("Observaciones"), QStringLiteral("Observaciones"), kLargoNotasSurtido);

    // The request and its orders are written as one unit: a refused order keeps nothing.
    ordenes::Transaccion t;
    db::ServerCall crear(QStringLiteral("zubSetProduccionSurtido"));
    crear.opcion(QStringLiteral("01")).text(QStringLiteral("IdUsuario"), gIdUsuario).text(QStringLiteral("Notas"), notas);
    db::Answer r;
    // If the request cannot be created, the window stays open and confirmar is never reached.
    if (!t.paso(crear, {}, &r))
        return;
    // The new request's IdSurtido is read from the first row of the answer and is used for every
    // attachment below.
    const qint64 surtido = r.value(0, QStringLiteral("IdSurtido")).toInt();
    for (int fila : marcadas) {
        const QString orden = vsData->TextMatrix(fila, ColNumero);
        db::ServerCall adjuntar(QStringLiteral("zubSetProduccionSurtido"));
        adjuntar.opcion(QStringLiteral("02"))
            .integer(QStringLiteral("IdSurtido"), surtido)
            .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(orden));
        // "Orden" plus the number labels the step. A failure stops the loop before the remaining
        // orders, and confirmar is skipped.
        if (!t.paso(adjuntar, QStringLiteral("Orden ") + orden))
            return;
    }
    // The commit happens only after the request and every ticked order have succeeded.
    t.confirmar();
    close();
}
