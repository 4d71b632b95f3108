/*
 * Lists the supply requests returned by option 01 of zubGetProduccionSurtido. A double-click on a
 * data row opens frmMov_SurtidosDet with that row's request number, from column 1, as its tag.
 */
#include "delivery/frmMov_Surtidos.h"
#include "delivery/frmMov_SurtidosDet.h"
#include "delivery/Entrega.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "shell/Funciones.h"

namespace {

QString fecha(const db::Celda& v)
{
    // A null date gives empty text instead of a formatted null.
    return v.isNull() ? QString() : Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM"));
}

void anchos(FlexGrid* g, std::initializer_list<int> twips)
{
    // Widths are applied from column 0 on, in the order given.
    int c = 0;
    for (int w : twips)
        g->setColWidth(c++, w);
}

} // namespace

frmMov_Surtidos::frmMov_Surtidos()
{
    setObjectName(QStringLiteral("frmMov_Surtidos"));
    setWindowTitle(QStringLiteral("Surtido de Bodegas - Presione doble click sobre requerimiento para exportar informacion."));
    ordenes::ventanaFija(this);
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    ordenes::encabezados(vsData, {"Numero", "Fecha", "Descripción", "Usuario"});
    // The first width is for column 0, then one width per header.
    anchos(vsData, {105, 780, 1095, 3135, 960});
    vsData->setColAlignment(2, Qt::AlignCenter);
    vsData->setSeleccionPorFila(true);
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { AbrirDetalle(); });
    setFixedSize(FlexGrid::twipsAPixeles(8000), FlexGrid::twipsAPixeles(5000));
    entrega::centrar(this);
}

void frmMov_Surtidos::Load()
{
    GetSurtidos();
}

void frmMov_Surtidos::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The grid always fills the whole window.
    vsData->setGeometry(rect());
}

void frmMov_Surtidos::GetSurtidos()
{
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetProduccionSurtido"));
    c.opcion(QStringLiteral("01"));
    const db::Answer r = Ejecutar(c);
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdSurtido"), QStringLiteral("Fecha"), QStringLiteral("Observaciones"),
                              QStringLiteral("IdUsuario")},
                             1, {{QStringLiteral("Fecha"), fecha}});
    vsData->AutoSize(1);
}

void frmMov_Surtidos::AbrirDetalle()
{
    // Row 0 is the header, so a double-click opens nothing unless a data row is current.
    if (!(vsData->Row() > 0 && vsData->Rows() >= 2))
        return;
    auto* d = Formulario<frmMov_SurtidosDet>();
    setTag(d, vsData->TextMatrix(vsData->Row(), 1));
    mostrarHijo(d, this);
}

