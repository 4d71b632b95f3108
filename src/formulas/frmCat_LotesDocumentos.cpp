/*
 * Shows, in a grid window, the documents attached to one owner record, whose kind comes from the
 * global IdOpcionDoc and whose id comes from the window's tag. The free functions read the
 * document store's settings from the FTP section of QxConfig.Ini. Activate closes the window
 * unless the store hosts and the kind's account are set and the owner has an id; otherwise
 * GetDataDocs fills the grid from zubGetDocumentos, builds each row's web address and colours rows
 * by expiry. Toolbar keys go through pulsar, which checks permission before opening the detail or
 * types windows or deleting. The detail window reads gBandera, which is set here. The only grid
 * edit allowed is the default-flag column, and each change is sent straight to the server.
 */
#include "formulas/frmCat_LotesDocumentos.h"
#include "formulas/frmCat_LotesDocumentosData.h"
#include "formulas/frmCat_LotesDocumentosTipos.h"
#include "db/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/RetencionTeclas.h"
#include "platform/Toolbar.h"
#include "platform/core/Format.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include "shell/Funciones.h"
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

// Zero until an opener sets it; with zero CuentaDocumentos gives an empty account, so Activate
// refuses to show the list.
qint16 IdOpcionDoc = 0;

namespace {

const QString kSeccion = QStringLiteral("FTP");

// The value is trimmed, so a key holding only spaces reads as empty; the default passes through
// the same trim.
QString ajuste(const QString& clave, const QString& def = {})
{
    return ini::leer(rutaPrograma(QStringLiteral("QxConfig.Ini")), kSeccion, clave, def).trimmed();
}

constexpr int kMargenAncho = 315;  // twips the grid leaves of the window's width
constexpr int kMargenAlto = 1680;  // and of its height

} // namespace

// Any kind outside 1 to 4, zero included, gets an empty account, which Activate treats as a store
// that is not configured.
QString CuentaDocumentos(int opcion)
{
    switch (opcion) {
    // Account names are no secret: a settings file older than the FTP section still finds them.
    case 1: return ajuste(QStringLiteral("CUENTA_LOTES"), QStringLiteral("doclotes"));
    case 2: return ajuste(QStringLiteral("CUENTA_ARTICULOS"), QStringLiteral("docarticulos"));
    case 3: return ajuste(QStringLiteral("CUENTA_PROVEEDORES"), QStringLiteral("docproveedores"));
    case 4: return ajuste(QStringLiteral("CUENTA_FORMULAS"), QStringLiteral("docformulas"));
    default: return {};
    }
}

QString ClaveDocumentos(int opcion)
{
    // Neither key has a default, and any other kind, zero included, gets an empty password.
    if (opcion == 1)
        return ajuste(QStringLiteral("CLAVE_LOTES"));
    if (opcion >= 2 && opcion <= 4)
        return ajuste(QStringLiteral("CLAVE_DOCUMENTOS"));
    return {};
}

int PuertoDocumentos()
{
    bool ok = false;
    const int p = ajuste(QStringLiteral("PORT"), QStringLiteral("21")).toInt(&ok);
    // A value that is not a number, or lies outside 1 to 65535, falls back to 21: "0" or "70000"
    // give 21, and " 990 " gives 990 once trimmed.
    return ok && p > 0 && p < 65536 ? p : 21;
}

bool FtpsDocumentos()
{
    const QString v = ajuste(QStringLiteral("FTPS")).toUpper();
    // The value is upper-cased first, so "si", "s" and "1" also turn TLS on; anything else, empty
    // included, leaves it off.
    return v == QLatin1String("SI") || v == QLatin1String("1") || v == QLatin1String("S");
}

int EsperaDocumentos()
{
    bool ok = false;
    const int s = ajuste(QStringLiteral("ESPERA"), QStringLiteral("20")).toInt(&ok);
    // A wait that is not a number, or is zero or negative, falls back to 20 seconds.
    return ok && s > 0 ? s : 20;
}

frmCat_LotesDocumentos* AbrirDocumentosVersion(QWidget* dialogo, const QString& idVersion)
{
    // The kind is set before the form is built and shown, so Load and Activate already see kind 4.
    // An empty version id makes Activate close the list with the version message.
    IdOpcionDoc = 4;
    auto* w = Formulario<frmCat_LotesDocumentos>();
    setTag(w, idVersion);
    mostrarHijo(w, dialogo);
    return w;
}

frmCat_LotesDocumentos::frmCat_LotesDocumentos()
{
    setObjectName(QStringLiteral("frmCat_LotesDocumentos"));
    setWindowTitle(QStringLiteral("Documentos"));
    setWindowFlags(Qt::Window);

    // The first string of each entry is the key that pulsar receives.
    Toolbar1 = new Toolbar(this,
                           {{"N", "Nuevo", "Agregar Rango", QStyle::SP_FileIcon},
                            {"M", "Modificar", "Modificar Rango", QStyle::SP_FileDialogDetailedView},
                            {"E", "Eliminar", "Eliminar Rango", QStyle::SP_TrashIcon},
                            {"T", "TIpos", "Tipos de Documento", QStyle::SP_FileDialogListView},
                            {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton}},
                           [this](const QString& clave) { pulsar(clave); });
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));

    lblAyuda = new QLabel(QStringLiteral("** Presione doble click en el documento para visualizarlo."), this);
    lblAyuda->setObjectName(QStringLiteral("lblAyuda"));

    vsData = new FlexGrid(this);
    vsData->setObjectName(QStringLiteral("vsData"));
    // Column 0 is a fixed header column, so titles are written from column 1 and the first, empty
    // title is never used.
    vsData->setCols(NumColumnas);
    vsData->setFixedCols(1);
    vsData->setRows(1);
    vsData->setColWidth(0, 105);
    const char* titulos[] = {"",       "IdDocumento", "Nombre",  "PDT",   "Tipo Documento", "Proveedor", "Tipo Articulo",
                             "Descripcion", "Usuario", "Fecha", "oLink", "Vence",          "Notas"};
    for (int c = 1; c < NumColumnas; ++c)
        vsData->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    // Hidden columns still hold data: ColNombre holds the full web address that AbrirDocumento
    // opens, and ColIdDocumento holds the key used to edit, delete and change the flag.
    for (int c : {ColIdDocumento, ColNombre, ColLink})
        vsData->setColHidden(c, true);
    vsData->setColsClave({ColIdDocumento});
    vsData->setColAlignment(ColFecha, Qt::AlignCenter);
    vsData->setColAlignment(ColVence, Qt::AlignCenter);
    // Any cell may start an edit; the check before it lets only the default flag through.
    for (int c = 1; c < NumColumnas; ++c)
        vsData->setColEditable(c, true);
    vsData->setSeleccionPorFila(true);
    // permitido starts false, so the edit is refused unless the check inside accion completes and
    // returns true.
    vsData->setAntesDeEditar([this](int r, int c) {
        bool permitido = false;
        accion([&] { permitido = antesDeEditar(r, c); });
        return permitido;
    });
    // Row and column are copied into the inner lambda that accion runs.
    connect(vsData, &FlexGrid::despuesDeEditar, this, [this](int r, int c) { accion([=, this] { despuesDeEditar(r, c); }); });
    conectar(vsData, &FlexGrid::dobleClic, this, [this] { AbrirDocumento(); });

    // The initial size of 13500 by 6600 twips is converted to pixels.
    resize(FlexGrid::twipsAPixeles(13500), FlexGrid::twipsAPixeles(6600));
}

void frmCat_LotesDocumentos::Load()
{
    // The columns the owner kind does not use; the first load shows "PDT" again for lots.
    if (IdOpcionDoc == 1) {
        // Kinds 2 and 3 hide nothing here, but GetDataDocs hides PDT on every load for every kind
        // but 1.
        vsData->setColHidden(ColPdt, true);
    } else if (IdOpcionDoc == 4) {
        for (int c : {ColPdt, ColProveedor, ColTipoArticulo})
            vsData->setColHidden(c, true);
    }
}

void frmCat_LotesDocumentos::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // While minimized the geometry is left as it was, so restoring brings back the last layout.
    if (isMinimized())
        return;
    const int alto = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), alto);
    lblAyuda->setGeometry(FlexGrid::twipsAPixeles(120), alto + 4, width() - FlexGrid::twipsAPixeles(240),
                          lblAyuda->sizeHint().height());
    // The label sits 4 pixels below the toolbar and the grid 4 pixels below the label. The grid's
    // size subtracts fixed twip margins and is clamped at zero: at the initial 13500 twips of
    // width the grid gets 13185 twips.
    const int arriba = alto + 8 + lblAyuda->sizeHint().height();
    vsData->setGeometry(FlexGrid::twipsAPixeles(120), arriba, qMax(0, width() - FlexGrid::twipsAPixeles(kMargenAncho)),
                        qMax(0, height() - FlexGrid::twipsAPixeles(kMargenAlto)));
}

void frmCat_LotesDocumentos::cerrarSinConfigurar(const QString& mensaje)
{
    prompts().mensaje(mensaje, QStringLiteral("Error"), Icono::Informacion, Botones::Ok);
    // The message shows on each call, but only one close is queued. cerrando_ is never reset, so
    // once it is set every later Activate returns at once.
    if (cerrando_)
        return;
    cerrando_ = true;
    // Closing is left to the event loop: this runs while the window is being shown or activated.
    trasEntrada(this, [this] { close(); });
}

void frmCat_LotesDocumentos::Activate()
{
    if (cerrando_)
        return;
    // gXFTP is the host the upload connects to and gXHTTP is the host in the documents' web
    // addresses; either one empty counts as not configured.
    if (gXFTP.isEmpty() || gXHTTP.isEmpty() || CuentaDocumentos(IdOpcionDoc).isEmpty()) {
        cerrarSinConfigurar(QStringLiteral("Su equipo no esta configurado para manejo de documentos"));
        return;
    }
    // A record that is not saved yet has no documents and can take none.
    if (tag(this).trimmed().isEmpty()) {
        cerrarSinConfigurar(IdOpcionDoc == 4 ? QStringLiteral("Debe grabar la version antes de adjuntarle documentos")
                                             : QStringLiteral("Debe grabar el registro antes de adjuntarle documentos"));
        return;
    }
    // The list reloads on every activation, so coming back from the detail or types window shows
    // the server's current state.
    GetDataDocs();
}

void frmCat_LotesDocumentos::Unload(bool&)
{
    // The version dialog is the opener given to the window; any other opener is the shared one.
    if (IdOpcionDoc != 4 && gFormOrigen && gFormOrigen != opener())
        habilitarYEnfocar(gFormOrigen);
}

void frmCat_LotesDocumentos::GetDataDocs()
{
    // Every load starts with PDT hidden and the grid cleared; only kind 1 shows PDT again below.
    vsData->setColHidden(ColPdt, true);
    vsData->Clear();

    const QString dueno = tag(this);
    const QString carpeta = CuentaDocumentos(IdOpcionDoc);
    QString prefijo = QStringLiteral("http://") + gXHTTP + QLatin1Char('/') + carpeta + QLatin1Char('/');
    if (IdOpcionDoc != 2)
        prefijo += dueno + QLatin1Char('/');
    if (IdOpcionDoc == 1)
        vsData->setColHidden(ColPdt, false);

    db::ServerCall c(QStringLiteral("zubGetDocumentos"));
    // Each kind sends its own option code. Kind 1 sends the owner id as an integer and the others
    // send it as text; any kind other than 1 to 3 takes the version branch.
    switch (IdOpcionDoc) {
    case 1: c.opcion(QStringLiteral("01")).integer(QStringLiteral("IdLote"), qint64(ValorNumerico(db::Value(dueno)))); break;
    case 2: c.opcion(QStringLiteral("08")).text(QStringLiteral("IdArticulo"), dueno); break;
    case 3: c.opcion(QStringLiteral("09")).text(QStringLiteral("IdProveedor"), dueno); break;
    default: c.opcion(QStringLiteral("10")).text(QStringLiteral("IdVersionFormula"), dueno); break;
    }
    const db::Answer r = Ejecutar(c);
    // The server clock is read only when there are rows; with an empty answer the loop below never
    // runs, so the invalid time is never used.
    const QDateTime ahora = r.isEmpty() ? QDateTime() : FechaServidor();
    const auto fecha = [](const QString& patron) {
        return [patron](const db::Celda& v) { return v.isNull() ? QString() : Format(v.toDateTime(), patron); };
    };
    const auto vacio = [](const db::Celda&) { return QString(); };
    // Formats are keyed by answer column name. NombreArchivo becomes the full web address stored
    // in ColNombre, which serves kinds 1, 3 and 4 as it stands.
    QHash<QString, FlexGrid::FormatoCelda> formatos{
        {QStringLiteral("NombreArchivo"), [prefijo](const db::Celda& v) { return prefijo + v.str(); }},
        // The default flag shows as the check box alone.
        {QStringLiteral("Predeterminado"), vacio},
        {QStringLiteral("Fecha"), fecha(QStringLiteral("dd-MMM-yyyy HH:MM:SS AMPM"))},
        {QStringLiteral("Vence"), fecha(QStringLiteral("dd-MMM-yyyy"))}};
    if (IdOpcionDoc == 4) {
        // For version documents the supplier and article type cells are blanked; Load also hides
        // their columns.
        formatos.insert(QStringLiteral("Proveedor"), vacio);
        formatos.insert(QStringLiteral("TipoArticulo"), vacio);
    }
    // base is read after Clear, so answer row i lands on grid row base + i in the loop.
    const int base = vsData->Rows();
    // Answer columns fill the grid from ColIdDocumento onward in this order, one per enum column,
    // so this list must keep the order of Columna.
    vsData->AppendFromAnswer(r,
                             {QStringLiteral("IdDocumento"), QStringLiteral("NombreArchivo"), QStringLiteral("Predeterminado"),
                              QStringLiteral("TipoDocumento"), QStringLiteral("Proveedor"), QStringLiteral("TipoArticulo"),
                              QStringLiteral("Descripcion"), QStringLiteral("IdUSuario"), QStringLiteral("Fecha"),
                              QStringLiteral("oLink"), QStringLiteral("Vence"), QStringLiteral("Notas")},
                             ColIdDocumento, formatos);

    // What takes more than one cell of a row, or a mark: column indexes looked up once.
    const int kLink = r.columnIndex(QStringLiteral("oLink"));
    const int kArchivo = r.columnIndex(QStringLiteral("NombreArchivo"));
    const int kPdt = r.columnIndex(QStringLiteral("Predeterminado"));
    const int kVence = r.columnIndex(QStringLiteral("Vence"));
    for (int i = 0; i < r.rowCount(); ++i) {
        const int f = base + i;
        // An article's documents live in the folder its link names.
        if (IdOpcionDoc == 2)
            vsData->setTextMatrix(f, ColNombre, prefijo + r.value(i, kLink).str() + QLatin1Char('/') + r.value(i, kArchivo).str());
        if (IdOpcionDoc == 1)
            vsData->setCellChecked(f, ColPdt, ValorNumerico(r.value(i, kPdt)) == 1);

        // Expiry: within 90 days yellow, past red, by the server's clock (the expiry day counts from 00:00).
        const db::Celda vence = r.value(i, kVence);
        if (vence.isNull())
            continue;
        QDateTime dia;
        try {
            // The time of day is dropped, so a document expires at midnight at the start of its
            // expiry day.
            dia = QDateTime(vence.toDateTime().date(), QTime(0, 0));
        } catch (const db::DbError&) {
            continue; // shown as it stands, uncoloured
        }
        // Days left as a fraction. At 10:00 on day D, an expiry on D+1 gives 14/24, about 0.58, so
        // the row turns yellow. An expiry on D+90 gives 89.58, yellow; one on D+91 gives 90.58 and
        // stays uncoloured.
        const double dias = double(ahora.msecsTo(dia)) / 86400000.0;
        if (dias > 0 && dias <= 90)
            vsData->setRowBackColor(f, QColor(255, 255, 0));
        // This cannot overlap the yellow case, since dias > 0 means dia is after ahora. An expiry
        // on the current day falls at its midnight, already past, so the row turns red.
        if (dia < ahora)
            vsData->setRowBackColor(f, QColor(255, 0, 0));
    }
    vsData->AutoSize(ColIdDocumento);
}

bool frmCat_LotesDocumentos::filaActual() const
{
    // Row 0 is the header, so only rows 1 to Rows()-1 count; a grid with just the header never has
    // a current row.
    return vsData->Row() > 0 && vsData->Rows() > 1 && vsData->Row() < vsData->Rows();
}

void frmCat_LotesDocumentos::pulsar(const QString& clave)
{
    accion([&] {
        // Salir closes without a permission check; unknown keys are dropped before any permission
        // is asked for.
        if (clave == QLatin1String("S")) {
            close();
            return;
        }
        if (clave != QLatin1String("N") && clave != QLatin1String("M") && clave != QLatin1String("E") &&
            clave != QLatin1String("T"))
            return;
        // The four remaining keys all need the same permission; without it nothing happens here.
        if (!TienePermiso(QStringLiteral("X05"), gIdUsuario, false, QString()))
            return;
        if (clave == QLatin1String("N"))
            NuevoDocumento();
        else if (clave == QLatin1String("M"))
            ModificarDocumento();
        else if (clave == QLatin1String("E"))
            EliminarDocumento();
        else
            TiposDocumento();
    });
}

void frmCat_LotesDocumentos::AbrirDocumento()
{
    if (!filaActual())
        return;
    // The address comes from the hidden ColNombre column, filled by GetDataDocs.
    const QString direccion = vsData->TextMatrix(vsData->Row(), ColNombre);
    // Only web addresses go to the desktop: a document address never names a local file or program.
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // StrictMode rejects malformed text, and the host check rejects forms such as "http:x"; a
    // file: or mailto: address fails on the scheme.
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        MensajeError(QStringLiteral("La direccion del documento no es valida: ") + direccion);
        return;
    }
    prompts().abrirDocumento(direccion);
}

void frmCat_LotesDocumentos::NuevoDocumento()
{
    // gBandera true puts the detail window in new mode: browsing is enabled, nothing is loaded on
    // activation and saving uploads a file.
    gBandera = true;
    auto* d = Formulario<frmCat_LotesDocumentosData>();
    mostrarHijo(d, this);
}

void frmCat_LotesDocumentos::ModificarDocumento()
{
    if (!filaActual())
        return;
    // gBandera false puts the detail window in edit mode: the document id travels in its tag, it
    // loads that document on activation and the file cannot be replaced.
    gBandera = false;
    auto* d = Formulario<frmCat_LotesDocumentosData>();
    setTag(d, vsData->TextMatrix(vsData->Row(), ColIdDocumento));
    mostrarHijo(d, this);
}

void frmCat_LotesDocumentos::EliminarDocumento()
{
    if (!filaActual())
        return;
    // The id is read before the question, from the row that was current when the key was pressed.
    const QString id = vsData->TextMatrix(vsData->Row(), ColIdDocumento);
    if (prompts().mensaje(QStringLiteral("Desea Eliminar el Documento Seleccionado?"), QStringLiteral("Eliminar?"),
                          Icono::Pregunta, Botones::SiNo) != Respuesta::Si)
        return;
    db::ServerCall c(QStringLiteral("zubSetDocumentos"));
    c.opcion(QStringLiteral("06"))
        .text(QStringLiteral("IdUsuario"), gIdUsuario)
        .integer(QStringLiteral("IdDocumento"), qint64(ValorNumerico(db::Value(id))));
    // The file stays on the store; a refusal is shown and the list shows the server's state.
    SinError(Ejecutar(c));
    GetDataDocs();
}

void frmCat_LotesDocumentos::TiposDocumento()
{
    auto* t = Formulario<frmCat_LotesDocumentosTipos>();
    mostrarHijo(t, this);
}

bool frmCat_LotesDocumentos::antesDeEditar(int, int col)
{
    // Permission is checked first for any column, so without it even the flag column is refused;
    // with it, only ColPdt may be edited.
    if (!TienePermiso(QStringLiteral("X05"), gIdUsuario, true, QString()))
        return false;
    return col == ColPdt;
}

void frmCat_LotesDocumentos::despuesDeEditar(int row, int col)
{
    // Only flag changes on lots reach the server, and only for data rows; every other edit stays
    // in the grid.
    if (col != ColPdt || IdOpcionDoc != 1 || row < 1 || row >= vsData->Rows())
        return;
    db::ServerCall c(QStringLiteral("zubSetDocumentos"));
    // The new check state picks the option: one code when checked, another when cleared.
    c.opcion(vsData->CellChecked(row, ColPdt) ? QStringLiteral("07") : QStringLiteral("08"))
        .integer(QStringLiteral("IdDocumento"), qint64(ValorNumerico(db::Value(vsData->TextMatrix(row, ColIdDocumento)))));
    // Not reloaded, unless the server refused: then the list shows its state again.
    if (!SinError(Ejecutar(c)))
        GetDataDocs();
}
