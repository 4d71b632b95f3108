/*
 * Edits one production request: its header (branch, delivery date, notes) and its lines. The
 * global gBandera sets the mode. When it is true, Load fills in the dates and the branch list, and
 * GrabaEnc saves the header the first time Ins is pressed; after that, gBandera is false and only
 * lines can change. When it is false, Load disables the branch, and Activate loads the header once
 * for the number already in IdReqProduccion. Every activation reloads the lines. Ins opens the
 * frmMov_SolProdArt picker, Del removes the selected line on the server, and closing re-enables
 * the list window.
 */
#include "planning/frmMov_SolProdData.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_SolProdArt.h"
#include "planning/frmMov_SolProdCon.h"
#include "platform/CajaFecha.h"
#include "platform/Guard.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "platform/core/Colores.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "platform/KeyFilters.h"
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Load and GetEncabezadoSolicitud share this format, so the date label looks the same in both
// modes.
const QString kFecha = QStringLiteral("dd-MMM-yyyy");

// Makes the right-aligned captions that sit to the left of each field in the grid layout.
QLabel* rotulo(QWidget* padre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

frmMov_SolProdData::frmMov_SolProdData()
{
    setObjectName(QStringLiteral("frmMov_SolProdData"));
    setWindowTitle(QStringLiteral("Solicitud de Produccion"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    IdReqProduccion = new QLabel(this);
    IdReqProduccion->setObjectName(QStringLiteral("IdReqProduccion"));
    IdReqProduccion->setFrameShape(QFrame::StyledPanel);
    Fecha = new QLabel(this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    Fecha->setFrameShape(QFrame::StyledPanel);
    IdSucursal = new IdCombo(this);
    IdSucursal->setObjectName(QStringLiteral("IdSucursal"));
    FEntrega = CajaFecha(this, QStringLiteral("FEntrega"));
    Observaciones = new QPlainTextEdit(this);
    Observaciones->setObjectName(QStringLiteral("Observaciones"));
    Observaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Observaciones->setTabChangesFocus(true);
    LimitarLongitud(Observaciones, 4000); // the stored notes of a request
    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    // The column order must match the Col enum in the header, because EliminarArticulo reads the
    // line id through ColId.
    lvData->agregarColumna(QStringLiteral("Id"), 700);
    lvData->agregarColumna(QStringLiteral("Codigo"), 1200);
    lvData->agregarColumna(QStringLiteral("Articulo"), 3000);
    lvData->agregarColumna(QStringLiteral("Presentacion"), 2000);
    lvData->agregarColumna(QStringLiteral("Cantidad"), 1300, Qt::AlignRight);
    // The filter lets eventFilter see the list's focus changes and tint its background.
    lvData->installEventFilter(this);
    lAyuda = new QLabel(QStringLiteral("[Ins] Agrega Articulo       [Del] Elimina Articulo"), this);
    lAyuda->setObjectName(QStringLiteral("lAyuda"));
    lAyuda->setFrameShape(QFrame::StyledPanel);

    auto* g = new QGridLayout(this);
    g->addWidget(rotulo(this, QStringLiteral("Numero (Int):")), 0, 0);
    g->addWidget(IdReqProduccion, 0, 1);
    g->addWidget(rotulo(this, QStringLiteral("Fecha:")), 0, 2);
    g->addWidget(Fecha, 0, 3);
    g->addWidget(rotulo(this, QStringLiteral("Sucursal:")), 1, 0);
    g->addWidget(IdSucursal, 1, 1);
    g->addWidget(rotulo(this, QStringLiteral("Fecha para Entrega:")), 1, 2);
    g->addWidget(FEntrega, 1, 3);
    g->addWidget(rotulo(this, QStringLiteral("Observaciones:")), 2, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(Observaciones, 2, 1, 1, 3);
    g->addWidget(lvData, 3, 0, 1, 4);
    g->addWidget(lAyuda, 4, 0, 1, 4);
    // Row 3, the lines list, takes all the extra height.
    g->setRowStretch(3, 1);
    Observaciones->setFixedHeight(60);
    setFixedSize(720, 480);
    planificacion::centrar(this);
}

void frmMov_SolProdData::Load()
{
    // For an existing request, Load only locks the branch; the header itself is filled in by
    // Activate.
    if (!gBandera) {
        IdSucursal->setEnabled(false);
        return;
    }
    // The delivery date defaults to today on this machine, while fecha_ comes from the server and
    // is the floor that GrabaEnc enforces on FEntrega.
    FEntrega->setDate(QDate::currentDate());
    fecha_ = FechaServidor().date();
    Fecha->setText(Format(fecha_, kFecha));
    CargarSucursales();
}

void frmMov_SolProdData::Activate()
{
    // The flag makes the header load only once, so later activations, such as coming back from the
    // picker, reload only the lines.
    if (!gBandera && !encabezadoCargado_) {
        encabezadoCargado_ = true;
        GetEncabezadoSolicitud();
    }
    // The lines reload on every activation, and this is how a line added in the picker shows up
    // here.
    GetDetalleSolicitud();
    // Back from the picker the window itself holds the focus: hand it to the lines, where Ins was pressed.
    if (focusWidget() == this)
        lvData->setFocus();
}

void frmMov_SolProdData::Unload(bool&)
{
    // If the list window is open, it is passed to habilitarYEnfocar.
    if (Form* lista = Forms::buscar(std::type_index(typeid(frmMov_SolProdCon))))
        habilitarYEnfocar(lista);
}

bool frmMov_SolProdData::eventFilter(QObject* o, QEvent* e)
{
    // Only the lines list's focus events change the palette, switching between two background
    // colours. The event is always passed on to Form::eventFilter, so it is never consumed here.
    if (o == lvData && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        QPalette p = lvData->palette();
        p.setColor(QPalette::Base, ColorBgr(e->type() == QEvent::FocusIn ? 0xC0FFFF : 0xFFFFFF));
        lvData->setPalette(p);
    }
    return Form::eventFilter(o, e);
}

bool frmMov_SolProdData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Ins and Del act only while the lines list has focus; in the other fields these keys keep
    // their usual editing meaning.
    if (destino != lvData)
        return false;
    if (e->key() == Qt::Key_Insert) {
        accion([this] { AgregarArticulo(); });
        return true;
    }
    if (e->key() == Qt::Key_Delete) {
        accion([this] { EliminarArticulo(); });
        return true;
    }
    return false;
}

void frmMov_SolProdData::CargarSucursales()
{
    // The tag starts as "0", and GrabaEnc refuses any tag that reads as 0 ("Debe seleccionar una
    // sucursal").
    IdSucursal->limpiar();
    setTag(IdSucursal, QStringLiteral("0"));
    const db::Answer r = Ejecutar(db::NamedQuery{QStringLiteral("Sucursales"),
                                                 QStringLiteral("Select * From Sucursales Order By Sucursal"), {}, {}});
    for (int i = 0; i < r.rowCount(); ++i)
        IdSucursal->AddItem(r.value(i, QStringLiteral("Sucursal")).str() + QLatin1Char(';') +
                            r.value(i, QStringLiteral("IdSucursal")).str());
}

void frmMov_SolProdData::GetEncabezadoSolicitud()
{
    db::ServerCall c(QStringLiteral("zubGetMovProduccion"));
    // Only row 0 of the answer is read, as the request's single header row.
    c.opcion(QStringLiteral("E")).integer(QStringLiteral("IdReqProduccion"), IdReqProduccion->text().trimmed().toLongLong());
    const db::Answer r = Ejecutar(c);
    fecha_ = r.value(0, QStringLiteral("Fecha")).toDateTime().date();
    Fecha->setText(Format(fecha_, kFecha));
    // The tag takes the stored branch id and the text takes its name, matching the pair that
    // CargarSucursales offers for a new request.
    setTag(IdSucursal, r.value(0, QStringLiteral("IdSucursal")).str());
    IdSucursal->setText(r.value(0, QStringLiteral("Sucursal")).str());
    FEntrega->setDate(r.value(0, QStringLiteral("FEntrega")).toDateTime().date());
    Observaciones->setPlainText(r.value(0, QStringLiteral("Observaciones")).str());
}

void frmMov_SolProdData::GetDetalleSolicitud()
{
    lvData->limpiar();
    db::ServerCall c(QStringLiteral("zubGetMovProduccion"));
    c.opcion(QStringLiteral("C")).integer(QStringLiteral("IdReqProduccion"), qint64(ValorNumerico(IdReqProduccion->text())));
    const db::Answer r = Ejecutar(c);
    for (int i = 0; i < r.rowCount(); ++i)
        lvData->agregar(QStringList{r.value(i, QStringLiteral("IdTabla")).str(), r.value(i, QStringLiteral("IdArticulo")).str(),
                                    r.value(i, QStringLiteral("Articulo")).str(),
                                    r.value(i, QStringLiteral("Presentacion")).str(),
                                    Format(r.value(i, QStringLiteral("Cantidad")).toDouble(), QStringLiteral("##,##0.00"))});
}

bool frmMov_SolProdData::GrabaEnc()
{
    // The checks run in order: a branch is chosen, the delivery date is not before fecha_, and the
    // user confirms. Any failure returns false with nothing sent. A delivery date equal to fecha_
    // passes, because only an earlier one is refused.
    if (qint64(ValorNumerico(tag(IdSucursal))) == 0) {
        MensajeError(QStringLiteral("Debe seleccionar una sucursal"));
        return false;
    }
    if (FEntrega->date() < fecha_) {
        MensajeError(QStringLiteral("La fecha de entrega debe ser mayor o igual al dia de hoy"));
        return false;
    }
    if (prompts().mensaje(QStringLiteral("Esta seguro de los datos seleccionados, a partir de este punto solo podra moficar articulos"),
                          QStringLiteral("Continuar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return false;
    db::ServerCall c(QStringLiteral("zubSetMovProduccion"));
    c.opcion(QStringLiteral("E"))
        .integer(QStringLiteral("IdSucursal"), qint64(ValorNumerico(tag(IdSucursal))))
        .text(QStringLiteral("FEntrega"), FEntrega->date().toString(QStringLiteral("yyyyMMdd")))
        .text(QStringLiteral("Observaciones"), Observaciones->toPlainText())
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    const db::Answer r = Ejecutar(c);
    if (!SinError(r))
        return false;
    // The server returns the new number in row 0. Writing it into the label is what lets the
    // picker and later reloads address this request.
    IdReqProduccion->setText(r.value(0, QStringLiteral("IdReqProduccion")).str());
    // Clearing gBandera switches the window to existing-record mode, so later Ins presses skip
    // GrabaEnc.
    gBandera = false;
    encabezadoCargado_ = true; // the header shown is the one just saved
    return true;
}

void frmMov_SolProdData::AgregarArticulo()
{
    // For a new request the header is saved first; if validation fails or the user declines, the
    // picker is not opened.
    if (gBandera && !GrabaEnc())
        return;
    mostrarHijo(Formulario<frmMov_SolProdArt>(), this);
}

void frmMov_SolProdData::EliminarArticulo()
{
    QTreeWidgetItem* it = lvData->SelectedItem();
    // With an empty list or no selection, Del does nothing and shows no message.
    if (lvData->count() == 0 || !it)
        return;
    db::ServerCall c(QStringLiteral("zubSetMovProduccion"));
    // The line is identified by its IdTabla, taken from the ColId column of the selected row.
    c.opcion(QStringLiteral("C")).integer(QStringLiteral("IdTabla"), ListView::texto(it, ColId).toLongLong());
    SinError(Ejecutar(c)); // a refusal is shown; the list shows what the server holds either way
    GetDetalleSolicitud();
}
