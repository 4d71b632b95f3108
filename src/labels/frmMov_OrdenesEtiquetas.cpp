/*
 * A window that lists the presentations of one production order and hands one of them to the label
 * window. Activate reloads the grid from the order procedure, with the order taken from the
 * window's tag. A double-click copies the selected row's code, article, presentation, lot, dates
 * and quantity into frmSys_Etiquetas and shows that window as a child. Dates are shown as short
 * dates, or "N/A" when empty, and are read back from the grid text when handed over.
 */
#include "labels/frmMov_OrdenesEtiquetas.h"
#include "labels/frmSys_Etiquetas.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmMov_OrdenesEtiquetas::frmMov_OrdenesEtiquetas()
{
    setObjectName(QStringLiteral("frmMov_OrdenesEtiquetas"));
    setWindowTitle(QStringLiteral("Impresion de Etiquetas"));
    ordenes::fondo(this, 0xC0FFFF);
    Label1 = new QLabel(QStringLiteral("Seleccione la presentacion a imprimir y presione doble click para mostrar la "
                                       "pantalla de etiquetas."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    vsData->setFont(ordenes::letra("Arial Narrow", 9));
    ordenes::encabezados(vsData, {"Codigo", "Articulo", "Presentacion", "Lote", "F. Prd.", "F. Ven.", "Cantidad"});
    vsData->setColAlignment(ColProd, Qt::AlignCenter);
    vsData->setColAlignment(ColVen, Qt::AlignCenter);
    vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    vsData->setSeleccionPorFila(true);
    vsData->setColsClave({ColCodigo, ColPresentacion, ColLote});
    vsData->setMinimumSize(760, 300);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(vsData);
    // A double-click on any row opens the label window through AbrirEtiquetas.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { AbrirEtiquetas(); });
    ordenes::ventanaFija(this);
}

void frmMov_OrdenesEtiquetas::Activate()
{
    GetPresentacionesOrden();
}

void frmMov_OrdenesEtiquetas::GetPresentacionesOrden()
{
    // The grid is cleared first so each activation shows only the order's current rows.
    vsData->Clear();
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QStringLiteral("36")).add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag(this)));
    db::Answer r = Ejecutar(c);
    const auto fecha = [&](const char* col) {
        const db::Value v = r[QString::fromLatin1(col)];
        // A Null date shows as "N/A", which AbrirEtiquetas later reads back as no date.
        return v.isNull() ? QStringLiteral("N/A") : Format(v.toDateTime(), QStringLiteral("Short Date"));
    };
    for (; !r.eof(); r.moveNext()) {
        // The values follow the column order given to encabezados. The quantity is shown with
        // thousands grouping and no decimals.
        vsData->AddItem({r[QStringLiteral("IdArticulo")].str(), r[QStringLiteral("Descripcion")].str(),
                         r[QStringLiteral("Presentacion")].str(), r[QStringLiteral("Lote")].str(), fecha("FProd"),
                         fecha("FVen"), Format(r[QStringLiteral("Cantidad")].toDouble(), QStringLiteral("#,###"))},
                        1);
    }
    vsData->AutoSize(1);
}

void frmMov_OrdenesEtiquetas::AbrirEtiquetas()
{
    // Without a selected row nothing opens.
    if (!ordenes::filaSeleccionada(vsData))
        return;
    const int f = vsData->Row();
    auto* w = Formulario<frmSys_Etiquetas>();
    w->cLote->setText(vsData->TextMatrix(f, ColLote));
    // A date that reads "N/A" hands over none.
    w->fijarFecha(w->cProduccion, w->chkOpciones[2], LeerFecha(vsData->TextMatrix(f, ColProd)).date());
    w->fijarFecha(w->cVencimiento, w->chkOpciones[3], LeerFecha(vsData->TextMatrix(f, ColVen)).date());
    w->cCodigo->setText(vsData->TextMatrix(f, ColCodigo));
    w->cDescripcion->setText(vsData->TextMatrix(f, ColArticulo));
    w->cMedida->setText(vsData->TextMatrix(f, ColPresentacion));
    // The grouped grid text is read back as a number and formatted again before it goes into the
    // editable quantity box.
    w->cCantidad->setText(Format(ValorNumerico(vsData->TextMatrix(f, ColCantidad))));
    mostrarHijo(w, this);
    // Activated after being shown so the label window comes to the front.
    w->activateWindow();
}
