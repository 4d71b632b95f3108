/*
 * The lines of one requisition, whose number is the window's tag and is converted by
 * requerimiento. Activate loads the lines through GetDetalleReq (zubGetProduccionReq option 02) on
 * the first activation after Load, or when the tag no longer matches cargadoDe_. Loading also
 * refills guardadas_ with each line's unformatted quantity. Quantity edits (option 04) and
 * deletions (option 05) update the grid in place. Additions go through the frmMov_ReqArtNew
 * picker, and a workbook import goes through ImportarLineasReq, followed by a reload.
 */
#include "planning/frmMov_ReqData.h"
#include "planning/EnvioPorLotes.h"
#include "planning/Importaciones.h"
#include "planning/Planificacion.h"
#include "planning/frmMov_ReqArtNew.h"
#include "platform/FlexGrid.h"
#include "db/DbError.h"
#include "platform/Guard.h"
#include "platform/NumeroCaja.h"
#include "platform/Toolbar.h"
#include "platform/XlsxLector.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include "shell/zCommon.h"
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace planificacion;

namespace {

// Thousands grouping and two decimals, used for the quantity column.
const QString kDos = QStringLiteral("##,##0.00");

} // namespace

frmMov_ReqData::frmMov_ReqData()
{
    setObjectName(QStringLiteral("frmMov_ReqData"));
    setWindowFlags(Qt::Window);
    Toolbar1 = new Toolbar(this,
                           {{"C", "Cargar", "Cargar Archivo", QStyle::SP_DialogOpenButton},
                            {"A", "Adicionar", "Adicionar producto al requerimiento [INS]", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar articulo seleccionado", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar articulo seleccionado [DEL]", QStyle::SP_TrashIcon},
                            {"L", "Log", "Log de trasnacciones", QStyle::SP_FileDialogInfoView},
                            {"R", "Regresar", "Regresar a pantalla anterior", QStyle::SP_ArrowBack}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    encabezados(vsData, {QString(), QStringLiteral("IdTabla"), QStringLiteral("IdPresentacion"), QStringLiteral("Codigo"),
                         QStringLiteral("Articulo"), QStringLiteral("Presentacion"), QStringLiteral("Cantidad")});
    // IdTabla stays hidden, yet editing, deleting and the picker's duplicate check all read it.
    vsData->setColHidden(ColIdTabla, true);
    vsData->setColsClave({ColIdTabla});
    vsData->setColAlignment(ColCantidad, Qt::AlignRight | Qt::AlignVCenter);
    // A double click edits the selected line's quantity.
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { ModificarCantidadReq(); });
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Toolbar1);
    v->addWidget(vsData, 1);
    resize(820, 500);
    centrar(this);
}

void frmMov_ReqData::Load()
{
    // The flag makes the next activation load unconditionally.
    cargado_ = true;
}

void frmMov_ReqData::Activate()
{
    // Later activations keep the grid, unless an opener has given the window another requisition meanwhile.
    if (!cargado_ && cargadoDe_ == tag(this))
        return;
    // Clearing the flag leaves the tag comparison as the only trigger. For example, a window
    // loaded for "12" skips later activations until an opener sets its tag to "15".
    cargado_ = false;
    GetDetalleReq();
}

bool frmMov_ReqData::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    if (destino != vsData)
        return false;
    // Enter edits, Insert adds and Delete removes, always acting on the grid; other keys pass
    // through.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accion([this] { ModificarCantidadReq(); });
        return true;
    case Qt::Key_Insert:
        accion([this] { AdicionarArticuloReq(); });
        return true;
    case Qt::Key_Delete:
        accion([this] { EliminarArticuloReq(); });
        return true;
    default:
        return false;
    }
}

void frmMov_ReqData::pulsar(const QString& clave)
{
    accion([&] {
        if (clave == QLatin1String("C"))
            CargaArchivoReq();
        else if (clave == QLatin1String("A"))
            AdicionarArticuloReq();
        else if (clave == QLatin1String("M"))
            ModificarCantidadReq();
        else if (clave == QLatin1String("E"))
            EliminarArticuloReq();
        else if (clave == QLatin1String("R"))
            close();
    });
}

qint64 frmMov_ReqData::requerimiento() const
{
    // The tag text goes through ValorNumerico and is truncated to an integer.
    return qint64(ValorNumerico(tag(this)));
}

void frmMov_ReqData::GetDetalleReq()
{
    vsData->setRows(1);
    // Records which requisition the grid now holds; Activate compares this with the tag.
    cargadoDe_ = tag(this);
    db::ServerCall c(QStringLiteral("zubGetProduccionReq"));
    c.opcion(QStringLiteral("02")).integer(QStringLiteral("IdReqProduccion"), requerimiento());
    const db::Answer r = Ejecutar(c);
    // Null text fields show "N/A", and IdArticulo fills the Codigo column.
    const auto siNulo = [](const db::Celda& v) { return v.isNull() ? QStringLiteral("N/A") : v.toText(); };
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdTabla"), QStringLiteral("IdPresentacion"), QStringLiteral("IdArticulo"),
                              QStringLiteral("Articulo"), QStringLiteral("Presentacion"), QStringLiteral("Cantidad")},
                             ColIdTabla,
                             {{QStringLiteral("IdArticulo"), siNulo},
                              {QStringLiteral("Articulo"), siNulo},
                              {QStringLiteral("Presentacion"), siNulo},
                              {QStringLiteral("Cantidad"), [](const db::Celda& v) { return Format(v.toDouble(), kDos); }}});
    // The saved quantities are rebuilt from the same answer, keeping its own text for Cantidad
    // rather than the grouped display.
    guardadas_.clear();
    for (int i = 0; i < r.rowCount(); ++i)
        guardadas_.insert(r.value(i, QStringLiteral("IdTabla")).toText(), r.value(i, QStringLiteral("Cantidad")).toText());
    vsData->AutoSize(1);
}

bool frmMov_ReqData::ValidaReqEditable()
{
    db::ServerCall c(QStringLiteral("zubGetProduccionReq"));
    c.opcion(QStringLiteral("03")).integer(QStringLiteral("IdReqProduccion"), requerimiento());
    // The requisition counts as editable when the first answer row's Error is empty; any text
    // there is shown, and the change is stopped.
    const QString error = Ejecutar(c).value(0, QStringLiteral("Error")).str();
    if (error.isEmpty())
        return true;
    MensajeError(error);
    return false;
}

void frmMov_ReqData::ModificarCantidadReq()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0 || !ValidaReqEditable())
        return;
    // A line at the top of the range reads "100,000,000,000.00" at two decimals, which would be refused as
    // typed: the box then offers the stored quantity, so accepting it unchanged saves it unchanged.
    const QString id = vsData->TextMatrix(fila, ColIdTabla);
    QString propuesta = vsData->TextMatrix(fila, ColCantidad);
    if (!LeerNumero(propuesta).valido() && guardadas_.contains(id))
        propuesta = guardadas_.value(id);
    const QString respuesta = prompts().inputBox(QStringLiteral("Ingrese cantidad"), QStringLiteral("Cantidad"), propuesta);
    double cantidad = 0;
    if (!LeerCifraTecleada(respuesta, QStringLiteral("Cantidad")))
        return;
    // A failed first check returns quietly; text it accepts but leerCantidad rejects gets
    // "Cantidad Inválida".
    if (!leerCantidad(respuesta, cantidad)) {
        MensajeError(QStringLiteral("Cantidad Inválida"));
        return;
    }
    db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
    c.opcion(QStringLiteral("04"))
        .integer(QStringLiteral("IdTabla"), vsData->TextMatrix(fila, ColIdTabla).toLongLong())
        .decimal(QStringLiteral("Cantidad"), cantidad)
        .text(QStringLiteral("IdUsuario"), gIdUsuario);
    if (!SinError(Ejecutar(c)))
        return; // refused: the grid keeps the stored quantity
    // The grid and guardadas_ change only after the server accepts, so both keep the stored value.
    vsData->setTextMatrix(fila, ColCantidad, Format(cantidad, kDos));
    guardadas_.insert(id, db::Value(cantidad).toText());
}

void frmMov_ReqData::EliminarArticuloReq()
{
    const int fila = filaSeleccionada(vsData);
    if (fila == 0 || !ValidaReqEditable())
        return;
    // The prompt repeats the row's code, article, presentation and displayed quantity.
    const QString texto = QStringLiteral("Desea eliminar:\n\n") + vsData->TextMatrix(fila, ColCodigo) + QLatin1Char('\n') +
                          vsData->TextMatrix(fila, ColArticulo) + QLatin1Char('\n') +
                          vsData->TextMatrix(fila, ColPresentacion) + QLatin1Char('\n') + QStringLiteral("Cantidad: ") +
                          vsData->TextMatrix(fila, ColCantidad) + QLatin1Char('\n');
    if (prompts().mensaje(texto, QStringLiteral("Eliminar?"), Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetProduccionReq"));
    c.opcion(QStringLiteral("05")).integer(QStringLiteral("IdTabla"), vsData->TextMatrix(fila, ColIdTabla).toLongLong());
    // On success the row is removed locally, with no reload.
    if (SinError(Ejecutar(c)))
        vsData->RemoveItem(fila);
}

void frmMov_ReqData::AdicionarArticuloReq()
{
    if (!ValidaReqEditable())
        return;
    // The picker finds this window through Formulario and uses its tag, so it adds to whichever
    // requisition this window shows.
    mostrarHijo(Formulario<frmMov_ReqArtNew>(), this);
}

void frmMov_ReqData::CargaArchivoReq()
{
    if (!ValidaReqEditable())
        return;
    prompts().mensaje(QStringLiteral("El archivo de Excel debe contener la informacion en la hoja 1\n"
                                     "La columna A Sera el ID de la Presentacion, B la Cantidad\n"
                                     "en cuanto el sistema encuentre una celda en blanco se detendra"),
                      QStringLiteral("Info"), Icono::Informacion, Botones::Ok);
    // Every query built during the import runs through Ejecutar; lote also reports how many rows
    // were stored.
    EnvioPorLotes lote([](const db::NamedQuery& q) { return Ejecutar(q); });
    int fila = 0;
    bool deshabilitada = false;
    // This undoes the disabled window and wait cursor only if they were set. A failure before that
    // point (no file chosen, or a workbook that won't open) leaves the window enabled.
    auto restaurar = [&] {
        if (deshabilitada) {
            QApplication::restoreOverrideCursor();
            setEnabled(true);
        }
    };
    try {
        const QString archivo =
            zCommon()->abrirArchivoImportar(QStringLiteral("Cargar Archivo"), QStringLiteral("Excel Workbook (*.xlsx)"));
        if (archivo.isEmpty())
            throw std::runtime_error("No se eligio ningun archivo");
        const HojaXlsx hoja = HojaXlsx::abrir(archivo);
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        deshabilitada = true;
        // ImportarLineasReq updates fila through the reference, so the handler can name the
        // failing row.
        ImportarLineasReq(hoja, requerimiento(), gIdUsuario, lote, fila);
    } catch (const std::exception& e) {
        // A database error shows its description, and any other exception shows its what() text.
        const QString motivo = dynamic_cast<const db::DbError*>(&e) ? static_cast<const db::DbError&>(e).description()
                                                                    : QString::fromUtf8(e.what());
        // The row prefix appears only for rows 2 to 100000: fila 0 (a failure before the import)
        // gives none, and fila 37 gives "Fila 37: ".
        const QString donde = fila >= 2 && fila <= 100000 ? QStringLiteral("Fila %1: ").arg(fila) : QString();
        // The rows before the failing one stay.
        try {
            lote.confirmar();
        } catch (const std::exception&) {
        }
        const int grabadas = lote.guardadas();
        restaurar();
        prompts().mensaje(donde + motivo + QStringLiteral("\nFilas grabadas: %1").arg(grabadas), QStringLiteral("Error"),
                          Icono::Critico, Botones::Ok);
        // Rows stored before the failure stay on the server: show them.
        if (grabadas > 0)
            GetDetalleReq();
        return;
    }
    prompts().mensaje(QStringLiteral("Carga finalizada"), QStringLiteral("Info"), Icono::Informacion, Botones::Ok);
    restaurar();
    // Reloading shows every imported line together with its formatted quantity.
    GetDetalleReq();
}
