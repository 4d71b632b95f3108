/*
 * Shows the requirement lines of one production order for one material kind in the upper grid and,
 * for the selected line, the lots assigned to it in the lower grid. The order id is read from the
 * window's tag, the kind from the tag of vsMPME and the mode from the hidden Parametro label, and
 * every query picks its procedure and option from these three. Activate runs GetMP, which refills
 * the lines, selects one and then calls GetDetalleEntrega for its lots; moving the current cell of
 * vsMPME also reloads the lots. Enter on a line opens frmMov_EntregaMPMOArticulos for it, while
 * Enter or Delete on a lot changes or removes it on the server and then rebuilds both grids
 * through GetMP.
 */
#include "delivery/frmMov_EntregaMPMOData.h"
#include "delivery/Entrega.h"
#include "delivery/frmMov_EntregaMPMOArticulos.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "orders/Comun.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/Toolbar.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QLocale>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds one of the two centred heading bands over the grids, with a set background and a minimum
// height of 300 twips converted to pixels.
QLabel* banda(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    ordenes::fondo(l, 0xC0FFFF);
    l->setMinimumHeight(FlexGrid::twipsAPixeles(300));
    return l;
}

// True when the key's target is the widget itself or any widget inside it, so keys typed into a
// grid's child still count as typed in the grid.
bool dentro(QWidget* destino, QWidget* w)
{
    return destino == w || w->isAncestorOf(destino);
}

} // namespace

frmMov_EntregaMPMOData::frmMov_EntregaMPMOData()
{
    setObjectName(QStringLiteral("frmMov_EntregaMPMOData"));
    setWindowTitle(QStringLiteral("Entrega de Materia Prima"));
    ordenes::fondo(this, 0xC0FFC0);
    // The toolbar has a single button, and the callback reacts only to its key "S" by closing the
    // window.
    tbProduccion = new Toolbar(this, {{"S", "Salida", "", QStyle::SP_DialogCloseButton}},
                               [this](const QString& clave) {
                                   if (clave == QLatin1String("S"))
                                       close();
                               });
    tbProduccion->setObjectName(QStringLiteral("tbProduccion"));
    tbProduccion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Label1 = banda(this, "Label1",
                   QStringLiteral("Lista de Materia Prima, seleccione una linea y presione enter para asignar materia prima "
                                  "(Datos en Kilos)"));
    vsMPME = new FlexGrid(this);
    vsMPME->setObjectName(QStringLiteral("vsMPME"));
    ordenes::encabezados(vsMPME, {"", "Codigo", "Articulo", "Tipo", "Proveedor", "Cantidad Requerida", "Cantidad Despachada"});
    // Column 1 keeps the requirement line's id out of sight; GetDetalleEntrega and
    // AbrirExistencias read it back as the line's key.
    vsMPME->setColHidden(LinIdTabla, true);
    vsMPME->setColAlignment(LinCodigo, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {int(LinRequerida), int(LinDespachada)})
        vsMPME->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    vsMPME->setSeleccionPorFila(true);
    Label2 = banda(this, "Label2",
                   QStringLiteral("Detalle de productos a Entregar:  [Enter] - Modificar Cantidad, [DEL] - Eliminar Linea"));
    vsDetalle = new FlexGrid(this);
    vsDetalle->setObjectName(QStringLiteral("vsDetalle"));
    ordenes::encabezados(vsDetalle, {"IdTabla", "Codigo", "Articulo", "Presentacion", "Lote", "Cantidad", "Cantidad KU",
                                     "Bodega", "Dua", "Linea Dua"});
    vsDetalle->setColHidden(LotIdTabla, true);
    vsDetalle->setColsClave({LotIdTabla});
    vsDetalle->setColAlignment(LotCodigo, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {int(LotCantidad), int(LotCantidadKU)})
        vsDetalle->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    vsDetalle->setSeleccionPorFila(true);
    Parametro = new QLabel(this);
    Parametro->setObjectName(QStringLiteral("Parametro"));
    Parametro->hide();
    Retorna = new QLabel(this);
    Retorna->setObjectName(QStringLiteral("Retorna"));
    Retorna->hide(); // it only records the opener, as Parametro records the mode

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(tbProduccion);
    v->addWidget(Label1);
    v->addWidget(vsMPME, 1);
    v->addWidget(Label2);
    v->addWidget(vsDetalle, 1);

    // Each change of current cell in the requirement grid reads the lots of the line now current.
    conectar(vsMPME, &FlexGrid::celdaActual, this, [this] { GetDetalleEntrega(); });
    // The filter lets eventFilter move the current row off the header when the lot grid gets the
    // focus.
    vsDetalle->installEventFilter(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FlexGrid::twipsAPixeles(11715), FlexGrid::twipsAPixeles(9990));
    entrega::centrar(this);
}

// Both grids start empty; they are filled only in Activate.
void frmMov_EntregaMPMOData::Load()
{
    vsMPME->Clear();
    vsDetalle->Clear();
}

// Lines and lots are read from the server again on activation, not once on load.
void frmMov_EntregaMPMOData::Activate()
{
    GetMP();
}

void frmMov_EntregaMPMOData::Unload(bool&)
{
    // The delivery list gets the focus back unless the master plan opened this window.
    if (Retorna->text() != QLatin1String("1") && Forms::existe<frmMov_EntregaMPMOCon>())
        setOpener(Formulario<frmMov_EntregaMPMOCon>());
}

// Any tag other than "MP" is treated as packing material, both in the options chosen and in the
// column four header.
bool frmMov_EntregaMPMOData::esMP() const
{
    return tag(vsMPME) == QLatin1String("MP");
}

bool frmMov_EntregaMPMOData::esAD() const
{
    return entrega::esAdicional(Parametro->text());
}

// Enter on the requirement grid opens the existences window, Enter on the lot grid edits the
// quantity and Delete there removes the lot. Each action runs through accion and the key is
// consumed; every other key falls through to Form::KeyPreview.
bool frmMov_EntregaMPMOData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && dentro(destino, vsMPME)) {
        accion([this] { AbrirExistencias(); });
        return true;
    }
    if (enter && dentro(destino, vsDetalle)) {
        accion([this] { ModificarCantidadEntrega(); });
        return true;
    }
    if (e->key() == Qt::Key_Delete && dentro(destino, vsDetalle)) {
        accion([this] { EliminarLineaEntrega(); });
        return true;
    }
    return Form::KeyPreview(destino, e);
}

bool frmMov_EntregaMPMOData::eventFilter(QObject* o, QEvent* e)
{
    // With the current row on the header and at least one lot below it, focus puts the first lot
    // current, so Enter and Delete act on a row at once; with only the header (Rows() is 1)
    // nothing moves.
    if (o == vsDetalle && e->type() == QEvent::FocusIn && vsDetalle->Row() < vsDetalle->FixedRows() && vsDetalle->Rows() > 1)
        vsDetalle->setRow(1);
    return Form::eventFilter(o, e);
}

void frmMov_EntregaMPMOData::GetMP()
{
    // A valid data row is remembered for reselection after the reload; with no data row, row 1 is
    // assumed.
    const int recordada = (vsMPME->Row() >= 1 && vsMPME->Rows() >= 2) ? vsMPME->Row() : 1;
    const bool mp = esMP();
    // Without an order id in the tag the method returns before either grid is touched.
    const auto orden = entrega::id(tag(this), QStringLiteral("El numero de orden"));
    if (!orden)
        return;
    // Additional mode reads zubGetProduccionAdicionales with option 08 for raw material or 09 for
    // packing; the normal mode reads zubGetOrdenProduccion with 10 or 13.
    db::ServerCall c(esAD() ? QStringLiteral("zubGetProduccionAdicionales") : QStringLiteral("zubGetOrdenProduccion"));
    if (esAD())
        c.opcion(mp ? QStringLiteral("08") : QStringLiteral("09"));
    else
        c.opcion(mp ? QStringLiteral("10") : QStringLiteral("13"));
    c.integer(QStringLiteral("IdOrdenProduccion"), *orden);
    // Column four is headed Tipo for raw material and Presentacion for packing, and the same name
    // selects the answer field read into it below.
    vsMPME->setTextMatrix(0, LinTipo, mp ? QStringLiteral("Tipo") : QStringLiteral("Presentacion"));
    vsMPME->Clear();
    db::Answer r = Ejecutar(c);
    const QString col4 = mp ? QStringLiteral("Tipo") : QStringLiteral("Presentacion");
    // One row per record; both quantities use the pattern ##,##0.0000, so they always show four
    // decimals.
    for (; !r.eof(); r.moveNext())
        vsMPME->AddItem({r[QStringLiteral("IdTabla")].str(), r[QStringLiteral("IdArticulo")].str(),
                         r[QStringLiteral("Descripcion")].str(), r[col4].str(), r[QStringLiteral("Proveedor")].str(),
                         Format(r[QStringLiteral("CantidadReq")].toDouble(), QStringLiteral("##,##0.0000")),
                         Format(r[QStringLiteral("CantidadDes")].toDouble(), QStringLiteral("##,##0.0000"))},
                        1);
    vsMPME->AutoSize(1);
    if (vsMPME->Rows() > 1) {
        // Fewer lines than before: the last one becomes current.
        const int fila = qMin(recordada, vsMPME->Rows() - 1);
        // Column 1 is hidden: the block runs along the row so the line shows selected.
        vsMPME->Select(fila, 1, fila, vsMPME->Cols() - 1);
        // Selecting the row that was already current moves nothing; the lots are read all the same.
        GetDetalleEntrega();
    }
}

void frmMov_EntregaMPMOData::GetDetalleEntrega()
{
    // Needs a data row current in vsMPME; with only the header nothing is read.
    if (!(vsMPME->Row() >= 1 && vsMPME->Rows() >= 2))
        return;
    const auto linea = entrega::id(vsMPME->TextMatrix(vsMPME->Row(), LinIdTabla), QStringLiteral("La linea de requerimiento"));
    if (!linea)
        return;
    db::ServerCall c(esAD() ? QStringLiteral("zubGetProduccionAdicionales") : QStringLiteral("zubGetOrdenProduccion"));
    // In additional mode the line id alone selects the lots (option 10); otherwise option 12 for
    // raw material or 14 for packing takes the order id and the line id.
    if (esAD()) {
        c.opcion(QStringLiteral("10")).integer(QStringLiteral("IdTabla"), *linea);
    } else {
        const auto orden = entrega::id(tag(this), QStringLiteral("El numero de orden"));
        if (!orden)
            return;
        c.opcion(esMP() ? QStringLiteral("12") : QStringLiteral("14"))
            .integer(QStringLiteral("IdOrdenProduccion"), *orden)
            .integer(QStringLiteral("IdTabla"), *linea);
    }
    // Each early return comes before this clear, so a bad id leaves the previous lots on screen.
    vsDetalle->Clear();
    db::Answer r = Ejecutar(c);
    for (; !r.eof(); r.moveNext()) {
        const db::Value lote = r[QStringLiteral("Lote")];
        vsDetalle->AddItem({r[QStringLiteral("IdTabla")].str(), r[QStringLiteral("IdArticulo")].str(),
                            r[QStringLiteral("Articulo")].str(), r[QStringLiteral("Presentacion")].str(),
                            lote.isNull() ? QStringLiteral("ERROR") : lote.str(),
                            Format(r[QStringLiteral("Cantidad")].toDouble(), QStringLiteral("##,##0.0000")),
                            Format(r[QStringLiteral("CantidadKU")].toDouble(), QStringLiteral("##,##0.0000")),
                            r[QStringLiteral("IdBodega")].str(), r[QStringLiteral("Dua")].str(),
                            r[QStringLiteral("LineaDua")].str()},
                           1);
    }
    vsDetalle->AutoSize(1);
}

// Copies the current line into frmMov_EntregaMPMOArticulos: the mode, code and name, the two
// quantities as displayed text, the line id as that window's tag and the material kind as the tag
// of its grid; it is then shown as this window's child.
void frmMov_EntregaMPMOData::AbrirExistencias()
{
    if (!(vsMPME->Row() >= 1 && vsMPME->Rows() >= 2))
        return;
    const int f = vsMPME->Row();
    frmMov_EntregaMPMOArticulos* w = Formulario<frmMov_EntregaMPMOArticulos>();
    w->Parametro->setText(Parametro->text());
    w->IdArticulo->setText(vsMPME->TextMatrix(f, LinCodigo));
    w->Articulo->setText(vsMPME->TextMatrix(f, LinArticulo));
    setTag(w, vsMPME->TextMatrix(f, LinIdTabla));
    setTag(w->vsData, tag(vsMPME));
    w->CantidadR->setText(vsMPME->TextMatrix(f, LinRequerida));
    w->CantidadS->setText(vsMPME->TextMatrix(f, LinDespachada));
    mostrarHijo(w, this);
}

void frmMov_EntregaMPMOData::ModificarCantidadEntrega()
{
    if (!(vsDetalle->Row() >= 1 && vsDetalle->Rows() >= 2))
        return;
    const int f = vsDetalle->Row();
    // The cell's formatted text is turned back into a number and offered as the default answer in
    // shortest form.
    const QString propuesta = QString::number(ValorNumerico(vsDetalle->TextMatrix(f, LotCantidad)), 'g', QLocale::FloatingPointShortest);
    const QString respuesta = prompts().inputBox(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), propuesta);
    // Only a text that reads as a number whole (commas and a sign allowed) counts; one past the range is said.
    const auto l = LeerCifraTecleada(respuesta, QStringLiteral("Cantidad"));
    // No result, an empty answer or a reading that stops partway ends here with nothing sent.
    if (!l || l->vacio || !l->completo)
        return;
    const double cantidad = l->valor;
    // Zero, negatives and NaN all fail this test, so only a positive quantity reaches the server.
    if (!(cantidad > 0))
        return;
    const auto id = entrega::id(vsDetalle->TextMatrix(f, LotIdTabla), QStringLiteral("La linea de entrega"));
    if (!id)
        return;
    // Option 13 sends the new quantity for the lot line, with the mode as Tipo.
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QStringLiteral("13"))
        .text(QStringLiteral("Tipo"), Parametro->text())
        .integer(QStringLiteral("IdTabla"), *id)
        .decimal(QStringLiteral("nCantidad"), cantidad);
    if (!SinError(Ejecutar(c)))
        return;
    // Only after success is GetMP run; it keeps the same requirement line selected, so its
    // dispatched total and its lots are read again together.
    GetMP();
}

void frmMov_EntregaMPMOData::EliminarLineaEntrega()
{
    if (!(vsDetalle->Row() >= 1 && vsDetalle->Rows() >= 2))
        return;
    const int f = vsDetalle->Row();
    // Only an explicit Si goes on; any other answer leaves the lot in place.
    if (prompts().mensaje(QStringLiteral("Desea eliminar la linea seleccionada"), QStringLiteral("Eliminar?"), Icono::Pregunta,
                          Botones::SiNo) != Respuesta::Si)
        return;
    const auto id = entrega::id(vsDetalle->TextMatrix(f, LotIdTabla), QStringLiteral("La linea de entrega"));
    if (!id)
        return;
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    // Option 14 removes the lot line named by its hidden id, again passing the mode as Tipo.
    c.opcion(QStringLiteral("14")).text(QStringLiteral("Tipo"), Parametro->text()).integer(QStringLiteral("IdTabla"), *id);
    if (!SinError(Ejecutar(c)))
        return;
    GetMP();
}
