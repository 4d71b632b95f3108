/*
 * Runs a generic lookup dialog chosen by gTipoConsulta, which Load copies once into codigo_ and
 * maps to a Lookup entry for the title and columns. Buscar sends that entry's statement with the
 * box text and refills the list; Activate calls it for codes that list without typing. Elegir
 * reads every column of the selected row and gives it either to the window registered for the code
 * in consultaAnterior, a static code-to-window hash, or to named children of the opener according
 * to kEscrituras, then closes. On unload the code's window gets back its Enabled state and the
 * focus.
 */
#include "lookup/frmConsultas.h"
#include "db/DbError.h"
#include "lookup/Consulta.h"
#include "lookup/TeclasConsulta.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/Prompts.h"
#include "platform/core/IniFile.h"
#include "shell/Arranque.h"
#include "shell/Funciones.h"
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <array>
#include <initializer_list>

namespace consultaAnterior {
namespace {
// The function-local static is built on first use, so registering from any window needs no static
// initialisation order.
QHash<int, Destino>& destinos()
{
    static QHash<int, Destino> d;
    return d;
}
} // namespace

void registrarDestino(int codigo, Form* ventana, Escribir escribir)
{
    // insert replaces an earlier entry for the same code, so the latest registration wins.
    destinos().insert(codigo, Destino{ventana, std::move(escribir)});
}

void quitarDestinos(Form* ventana)
{
    auto& d = destinos();
    for (auto it = d.begin(); it != d.end();) {
        // Entries whose window pointer is null are dropped as well as the given window's entries.
        if (it->ventana == ventana || !it->ventana)
            it = d.erase(it);
        else
            ++it;
    }
}

Destino destino(int codigo)
{
    // value() gives an empty Destino for an unregistered code; an entry whose window is null is
    // also turned into an empty one, so callers only test ventana.
    auto d = destinos().value(codigo);
    return d.ventana ? d : Destino{};
}
} // namespace consultaAnterior

namespace {

int px(int twips) { return FlexGrid::twipsAPixeles(twips); }

// One lookup of the dialog: the codes that share it, its caption, statement, headings and the record
// columns put into the list.
struct Lookup {
    // Procedimiento calls a stored procedure with the search text; TablaGastos reads a fixed table
    // and ignores the text; Contable sends nothing.
    enum Sentencia { Procedimiento, TablaGastos, Contable };
    std::initializer_list<int> codigos;
    const char* titulo;
    Sentencia sentencia;
    const char* procedimiento;
    const char* opcion;
    const char* parametro;   // the search text's parameter
    struct Columna {
        const char* titulo;
        int ancho;           // twips; 0 hides the key column
    };
    std::array<Columna, 3> columnas;
    // Only the first nColumnas of columnas and campos are used; each campos entry is the answer
    // column shown in the list column of the same index.
    int nColumnas;
    std::array<const char*, 3> campos;
};

// Every code from 1 to 49 appears in exactly one entry; any other code has no lookup.
const Lookup kLookups[] = {
    {{1, 3, 14, 16, 19, 22, 35, 42}, "Consulta de Proveedores", Lookup::Procedimiento, "zubGetProveedores", "B",
     "CONSULTA", {{{"CODIGO", 1000}, {"NOMBRE", 5000}}}, 2, {"IDPROVEEDOR", "NOMBRE"}},
    {{2, 4, 28}, "Tipo de Precio", Lookup::Procedimiento, "zubGetTCCompra", "B", "CONSULTA",
     {{{"CODIGO", 0}, {"DESCRIPCION", 3500}, {"INICIALES", 1000}}}, 3, {"IDTC", "DESCRIPCION", "INICIALES"}},
    {{5, 29, 36, 37}, "Forma de Pago", Lookup::Procedimiento, "zubGetTPCompra", "B", "CONSULTA",
     {{{"CODIGO", 0}, {"DESCRIPCION", 3500}, {"INICIALES", 1000}}}, 3, {"IDTP", "DESCRIPCION", "INICIALES"}},
    {{6, 30}, "Consulta de Paises", Lookup::Procedimiento, "zubGetPaises", "C", "CONSULTA",
     {{{"CODIGO", 0}, {"PAIS", 3500}}}, 2, {"IDPAIS", "NOMBRE"}},
    {{7, 24, 25}, "Consulta de Familias", Lookup::Procedimiento, "zubGetFamilias", "C", "CONSULTA",
     {{{"CODIGO", 1000}, {"FAMILIA", 5000}}}, 2, {"IDFAMILIA", "DESCRIPCION"}},
    {{8, 9}, "Consulta de Bodegas", Lookup::Procedimiento, "zubGetBodegas", "F", "CONSULTA",
     {{{"CODIGO", 1000}, {"BODEGA", 5000}}}, 2, {"IDBODEGA", "NOMBRE"}},
    {{10}, "Consulta de Codigos sistema anterior", Lookup::Procedimiento, "zubGetArticulos", "Y", "CONSULTA",
     {{{"CODIGO", 1000}, {"DESCRIPCION", 5000}}}, 2, {"CODIGO", "DESCRIPCION"}},
    {{11, 43}, "Consulta de Documentos de Compra", Lookup::Procedimiento, "zubGetDocumentosCompra", "B", "CONSULTA",
     {{{"ID", 0}, {"DOCUMENTO", 5000}}}, 2, {"IDDOCUMENTO", "DESCRIPCION"}},
    {{12}, "Consulta Transportes", Lookup::Procedimiento, "zubGetTransportesCompra", "C", "CONSULTA",
     {{{"ID", 0}, {"TRANSPORTE", 5000}}}, 2, {"IDTRANSPORTE", "NOMBRE"}},
    {{13, 39}, "Consulta de Medidas", Lookup::Procedimiento, "zubGetMedidas", "A", "CONSULTA",
     {{{"ID", 0}, {"MEDIDA", 5000}}}, 2, {"IDMEDIDA", "DESCRIPCION"}},
    {{15, 18, 21, 40}, "Consulta de Gastos", Lookup::Procedimiento, "zubGetGastosCompra", "B", "CONSULTA",
     {{{"ID", 0}, {"GASTOS", 5000}}}, 2, {"IDGASTO", "DESCRIPCION"}},
    {{17, 20, 23, 41}, "Documento", Lookup::TablaGastos, nullptr, nullptr, nullptr,
     {{{"ID", 0}, {"Documento", 5000}}}, 2, {"IDDOCGASTO", "DESCRIPCION"}},
    {{26, 27, 31, 33, 47, 48, 49}, "Clientes", Lookup::Procedimiento, "zubGetClientes", "E", "CONSULTA",
     {{{"CODIGO", 1000}, {"CLIENTE", 5000}}}, 2, {"CODIGO", "NOMBRE"}},
    {{32}, "Presentaciones", Lookup::Procedimiento, "zubGetArticulos", "T", "IDARTICULO",
     {{{"ID", 0}, {"Presentacion", 5000}}}, 2, {"IDPRESENTACION", "DESCRIPCION"}},
    {{34}, "Lotes", Lookup::Procedimiento, "zubGetLotes", "D", "IDARTICULO",
     {{{"ID", 0}, {"LOTE", 5000}}}, 2, {"IDLOTE", "NUMERO_LOTE"}},
    {{38}, "Consulta de Empaques", Lookup::Procedimiento, "zubGetEmpaques", "A", "CONSULTA",
     {{{"ID", 0}, {"EMPAQUE", 5000}}}, 2, {"IDEMPAQUE", "DESCRIPCION"}},
    {{44}, "Consulta de proveedores sistema contable", Lookup::Contable, nullptr, nullptr, nullptr,
     {{{"Codigo", 1000}, {"Proveedor", 5000}}}, 2, {"codigo_prv", "nombre_prv"}},
    {{45, 46}, "Consulta de Venedores", Lookup::Procedimiento, "zubGetVendedores", "B", "CONSULTA",
     {{{"Codigo", 1000}, {"Vendedor", 4000}}}, 2, {"IDVENDEDOR", "NOMBRE"}},
};

// Linear search returning the first entry listing the code, e.g. code 28 gives the "Tipo de
// Precio" entry and code 50 gives nullptr.
const Lookup* lookupDe(int codigo)
{
    for (const Lookup& l : kLookups)
        if (std::find(l.codigos.begin(), l.codigos.end(), codigo) != l.codigos.end())
            return &l;
    return nullptr;
}

bool en(std::initializer_list<int> codigos, int codigo)
{
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}

// Codes whose list is filled each time the dialog becomes active; 32 and 34 also hide the search box.
constexpr std::initializer_list<int> kAlActivar = {2,  4,  5,  8,  9,  11, 12, 15, 17, 18, 20,
                                                   21, 23, 28, 29, 36, 37, 38, 40, 41, 43};
constexpr std::initializer_list<int> kSinBusqueda = {32, 34};
// Codes that list rows but write nothing on Enter.
constexpr std::initializer_list<int> kSinEscritura = {3, 4, 5, 6, 41};

// Where each code's own window receives the row, for a window that did not register the code:
// "Control=n" gives the control column n as its text; "Control:n" gives it column 1 as its tag, then
// column n as its text.
struct Escritura {
    std::initializer_list<int> codigos;
    const char* controles;
};
// Example for codes 2 and 28, "IdTC:3": the opener's child IdTC gets column 1 (the hidden IDTC) as
// its tag and column 3 (INICIALES) as its text.
const Escritura kEscrituras[] = {
    {{1}, "IdProveedor=1 ProveedorNombre=2"},
    {{2, 28}, "IdTC:3"},
    {{7}, "IdFamilia=1"},
    {{8}, "BodegaSalida:2"},
    {{9}, "BodegaEntrada:2"},
    {{10}, "cAnterior=1 cAntDesc=2"},
    {{11, 43}, "Documento:2"},
    {{12}, "idTransporte:2"},
    {{29, 36, 37}, "IdTp:2"},
    {{30}, "IdPais:2"},
    {{13}, "IdMedida:2"},
    {{14}, "IdProveedor=1 NomProv=2"},
    {{15, 18, 21, 40}, "IdGasto:2"},
    {{16, 19, 22, 42}, "IdProveedor:2"},
    {{17, 20, 23}, "IdDocGasto:2"},
    {{24}, "FamIni=1 FamIniN=2"},
    {{25}, "FamFin=1 FamFinN=2"},
    {{26}, "CliIni=1 CliIniN=2"},
    {{27}, "CliFin=1 CliFinN=2"},
    {{31, 47, 48, 49}, "IdCliente=1 Cliente=2"},
    {{32}, "IdPresentacion:2"},
    {{33}, "Cliente:2"},
    {{34}, "idLote:2"},
    {{35}, "IdProveedor=1 NombreProveedor=2"},
    {{38}, "IdEmpaque=1 EmpaqueDescripcion=2"},
    {{39}, "IdMedida=1 MedidaDescripcion=2"},
    {{44}, "Codigo=1 Nombre=2"},
    {{45}, "vInicial=1"},
    {{46}, "vFinal=1"},
};

// Widgets other than the three known types get a dynamic "text" property; a null widget is left
// alone.
void ponerTexto(QWidget* w, const QString& s)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(s);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(s);
    else if (w)
        w->setProperty("text", s);
}

QString celda(const db::Answer& r, int fila, const char* columna)
{
    const db::Value v = r.value(fila, QString::fromLatin1(columna));
    // A Null cell is shown as empty text.
    return v.isNull() ? QString() : v.str();
}

} // namespace

frmConsultas::frmConsultas()
{
    setObjectName(QStringLiteral("frmConsultas"));
    setWindowTitle(QStringLiteral("Consulta de..."));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(px(6720), px(5520));

    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(9.75);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    // All geometry is given in twips and converted through FlexGrid's twips-to-pixel rule.
    Consulta->setGeometry(px(120), px(120), px(6480), px(375));
    Consulta->setMaxLength(50);
    Consulta->setFont(letra);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setGeometry(px(120), px(600), px(6480), px(4800));
    lvData->setFont(letra);

    setTabOrder(Consulta, lvData);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    // The filter catches the Down-arrow release handled in eventFilter.
    Consulta->installEventFilter(this);
}

void frmConsultas::Load()
{
    // The code is read once, so a later change to gTipoConsulta does not affect an open dialog.
    codigo_ = gTipoConsulta;
    // The window the user was working in: the opener, which disabled itself but is still the active one.
    if (QWidget* w = ventanaDelUsuario(); w != this)
        abridor_ = w;

    if (const Lookup* l = lookupDe(codigo_)) {
        setWindowTitle(QString::fromUtf8(l->titulo));
        for (int c = 0; c < l->nColumnas; ++c) {
            const auto& col = l->columnas[size_t(c)];
            lvData->agregarColumna(QString::fromUtf8(col.titulo), col.ancho);
            // A zero-width column is hidden but keeps its values, which Elegir still reads, so a
            // hidden key such as IDTC reaches the opener.
            lvData->setColOculta(c, col.ancho == 0);
        }
        if (l->sentencia == Lookup::Contable)
            rutaContable_ = LeerIni(archivoConexiones(), QStringLiteral("CONTA_DB"), QStringLiteral("DB_PATH"), QString());
    }

    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Consulta->setFocus();
}

void frmConsultas::Activate()
{
    // Activate runs each time the dialog becomes active, so these codes refill the list, and
    // select the first row again, on every return.
    if (en(kSinBusqueda, codigo_)) {
        Consulta->hide();
        lvData->setFocus();
        // The hidden box's text is still what goes as the IDARTICULO parameter.
        Buscar();
    } else if (en(kAlActivar, codigo_)) {
        Buscar();
    }
}

void frmConsultas::Buscar()
{
    const Lookup* l = lookupDe(codigo_);
    if (!l)
        return;   // a code without a lookup has no statement

    // No statement is sent for code 44; the dialog stays open with an empty list.
    if (l->sentencia == Lookup::Contable) {
        // The accounting database is a desktop database read through a Windows-only driver.
        QString texto = QStringLiteral("La base de datos del sistema contable no esta disponible en este equipo: "
                                       "su controlador solo existe en Windows.");
        if (!rutaContable_.isEmpty())
            texto += QStringLiteral("\nRuta configurada: %1").arg(rutaContable_);
        MensajeError(texto);
        return;
    }

    db::Answer r;
    if (l->sentencia == Lookup::TablaGastos) {
        // The fixed query has no parameter, so typing in the box does not narrow codes 17, 20, 23
        // and 41.
        r = Ejecutar(db::NamedQuery{QStringLiteral("DOCUMENTOS_GASTOS"),
                                    QStringLiteral("SELECT * FROM DOCUMENTOS_GASTOS ORDER BY DESCRIPCION"), {}, {}});
    } else {
        // The search text goes as typed, bound as a value: a quote in it is only a character searched for.
        db::ServerCall c(QString::fromLatin1(l->procedimiento));
        // OPCION picks the procedure's branch; the entry's parametro names the parameter that
        // carries the box text.
        c.text(QStringLiteral("OPCION"), QString::fromLatin1(l->opcion))
            .text(QString::fromLatin1(l->parametro), Consulta->text());
        r = Ejecutar(c);
    }

    // Rows are built before the list is touched, so a missing column leaves the list as it was.
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        QStringList f;
        for (int c = 0; c < l->nColumnas; ++c)
            f << celda(r, i, l->campos[size_t(c)]);
        filas << f;
    }
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    // A lookup's list has its first row selected after every fill, whatever was chosen before.
    if (lvData->count() > 0)
        lvData->setSelectedItem(lvData->ListItem(1));
}

void frmConsultas::Elegir()
{
    // An empty list, or one with no selection, leaves the dialog open.
    QTreeWidgetItem* it = lvData->count() > 0 ? lvData->SelectedItem() : nullptr;
    if (!it)
        return;
    QStringList fila;
    // Every column is copied, hidden ones included, so column n of a kEscrituras spec is
    // fila[n-1].
    for (int c = 0; c < lvData->columnCount(); ++c)
        fila << it->text(c);

    // Codes 3, 4, 5, 6 and 41 only close the dialog.
    if (!en(kSinEscritura, codigo_)) {
        const consultaAnterior::Destino d = consultaAnterior::destino(codigo_);
        // A registered window takes precedence even when it has no writer; the row is then dropped
        // and the dialog still closes.
        if (d.ventana) {
            if (d.escribir)
                d.escribir(fila);
        } else {
            EscribirEnAbridor(fila);
        }
    }
    close();
}

void frmConsultas::EscribirEnAbridor(const QStringList& fila)
{
    const Escritura* e = nullptr;
    // The loop keeps the last matching entry; since no code appears in two entries this is the
    // only match.
    for (const Escritura& x : kEscrituras)
        if (en(x.codigos, codigo_))
            e = &x;
    if (!e)
        return;
    int escritos = 0;
    for (const QString& item : QString::fromLatin1(e->controles).split(QLatin1Char(' '))) {
        // Example "IdProveedor=1 NomProv=2" (code 14): IdProveedor gets column 1 as text and
        // NomProv gets column 2, with no tags set.
        const bool conTag = item.contains(QLatin1Char(':'));
        const QStringList p = item.split(conTag ? QLatin1Char(':') : QLatin1Char('='));
        QWidget* w = abridor_ ? abridor_->findChild<QWidget*>(p[0]) : nullptr;
        // A control the opener lacks is skipped; an error is shown only when none of the listed
        // controls exists.
        if (!w)
            continue;
        if (conTag)
            setTag(w, fila.value(0));
        // QStringList::value gives empty text for a column number outside the row.
        ponerTexto(w, fila.value(p[1].toInt() - 1));
        ++escritos;
    }
    // This runs only when at least one control was written, so abridor_ is not null here.
    if (escritos > 0 && codigo_ == 31) {
        // The customer window marks that a customer was chosen and offers "Nuevo".
        setTag(abridor_, QStringLiteral("1"));
        if (QWidget* nuevo = abridor_->findChild<QWidget*>(QStringLiteral("Nuevo")))
            nuevo->setEnabled(true);
    }
    if (escritos == 0)
        MensajeError(QStringLiteral("La ventana que abrio la consulta no tiene donde recibir la seleccion."));
}

QWidget* frmConsultas::ventanaDelCodigo() const
{
    // A window registered for the code gets control back rather than the window that was active at
    // load.
    if (Form* f = consultaAnterior::destino(codigo_).ventana)
        return f;
    return abridor_;
}

void frmConsultas::Unload(bool&)
{
    // However it closes, the code's window gets back its Enabled and the focus.
    setOpener(ventanaDelCodigo());
}

bool frmConsultas::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Esc in the list goes back to the box when it is shown; for codes 32 and 34, where the box is
    // hidden, it closes the dialog.
    return teclasConsulta::enterEsc(this, destino, e, Consulta, lvData, [this] { Buscar(); }, [this] { Elegir(); }, [this] {
        if (Consulta->isVisible())
            Consulta->setFocus();
        else
            close();
    });
}

bool frmConsultas::eventFilter(QObject* o, QEvent* e)
{
    // Down arrow, on release, moves into a list that has rows.
    if (teclasConsulta::abajoEnCaja(o, e, Consulta) && lvData->count() > 0)
        lvData->setFocus();
    // The Down release is not consumed, so the box still handles it after the focus moves.
    return Form::eventFilter(o, e);
}
