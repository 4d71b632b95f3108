/*
 * Runs the generic lookup dialog. The constructor lays out a search box, a list and an off-screen
 * label. Load disables the opener, shapes the list from the entry tipoConsulta(gTipoConsulta) and
 * fills it at once when gCargaInmediata is set. CargarLista runs either the request's prepared
 * statement (gSqlConsulta) or the entry's procedure with the search text, then rebuilds the rows.
 * Retorno takes the selected row and, by gModoRetorno, writes it into the opener's targets or
 * sends it to the server through RetornoEspecial; a refused write or a thrown error leaves the
 * dialog open, otherwise it closes.
 */
#include "lookup/zConsultas.h"
#include "db/DbError.h"
#include "lookup/Consulta.h"
#include "lookup/TeclasConsulta.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Guard.h"
#include "platform/KeyFilters.h"
#include "platform/ListView.h"
#include "platform/NumeroCaja.h"
#include "platform/core/Format.h"
#include "platform/core/Numeros.h"
#include "shell/Funciones.h"
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <stdexcept>

namespace {

// Point size of the dialog's Tahoma font; kLetraChica replaces it on the list only for entries
// that set letraChica.
constexpr double kLetra = 9.75;
constexpr double kLetraChica = 8;

// Twips to pixels at 96 dpi.
int px(int twips) { return FlexGrid::twipsAPixeles(twips); }

// Text of column i of a list row; CargarLista puts the entry's id column in 0 and its name column
// in 1, so sub(it, 0) is the chosen key throughout.
QString sub(const QTreeWidgetItem* it, int i) { return ListView::texto(it, i); }

// A number held in a tag, sent in its shortest form.
db::Value numeroDe(const QString& texto)
{
    // Unparsable text throws with the parser's own message, before any server call is built.
    const LecturaNumero l = LeerNumero(texto);
    if (!l.valido())
        throw db::DbError(l.mensaje());
    const double n = l.valor;
    // Whole values go as 64-bit integers and the rest as doubles: "12" is sent as 12, "12.5" as
    // 12.5. The 9e15 bound stays below 2^53, so the double holds the integer exactly and the cast
    // cannot overflow.
    if (n == std::floor(n) && std::fabs(n) < 9e15)
        return db::Value(qint64(n));
    return db::Value(n);
}

// One cell of the answer as the list holds it: text, dates as "dd-MMM-yyyy", Null as the type's default.
QString celda(const db::Answer& r, int fila, const char* columna, bool fecha = false, const char* siNulo = "")
{
    // The column is looked up by name, so a name the answer lacks fails here; Null gives siNulo,
    // the empty string by default.
    const db::Value v = r.value(fila, QString::fromLatin1(columna));
    if (v.isNull())
        return QString::fromLatin1(siNulo);
    // A DateTime value is formatted whatever `fecha` says; `fecha` only makes a text value be
    // formatted as a date too.
    if (v.kind() == db::Kind::DateTime)
        return Format(v.toDateTime(), QStringLiteral("dd-MMM-yyyy"));
    if (fecha)
        return Format(v.str(), QStringLiteral("dd-MMM-yyyy"));
    return v.str();
}

// gFormOrigen may be null or already destroyed, so every caller checks this pointer.
QWidget* origen() { return gFormOrigen.data(); }

// A control of the opener, by name; a missing one is a failure of the opener's request.
template <class W = QWidget>
W* controlOrigen(const char* nombre)
{
    // The search is by object name among the opener's children; with a W other than QWidget, a
    // control of another type counts as missing. The exception leaves Retorno before close(), so
    // the dialog stays open.
    W* w = origen() ? origen()->findChild<W*>(QString::fromLatin1(nombre)) : nullptr;
    if (!w)
        throw std::runtime_error(QStringLiteral("La ventana de origen no tiene el control %1")
                                     .arg(QString::fromLatin1(nombre)).toStdString());
    return w;
}

// Reads the shown text by widget kind (date edits as dd-MMM-yyyy) and falls back to a "text"
// property; a null widget gives an empty string.
QString textoDe(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* d = qobject_cast<QDateEdit*>(w))
        return Format(d->date(), QStringLiteral("dd-MMM-yyyy"));
    return w ? w->property("text").toString() : QString();
}

// Counterpart of textoDe: a date edit changes only when the text parses as a date; a null widget
// is ignored.
void ponerTexto(QWidget* w, const QString& s)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(s);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(s);
    else if (auto* d = qobject_cast<QDateEdit*>(w)) {
        const QDateTime f = LeerFecha(s);
        if (f.isValid())
            d->setDate(f.date());
    } else if (w)
        w->setProperty("text", s);
}

// Runs a public procedure of the opener (a slot or invokable method named like the window's own).
void llamarOrigen(const char* procedimiento)
{
    // The named method is called synchronously with no arguments; invokeMethod returns false when
    // the opener has no slot or invokable of that name, which becomes a thrown error.
    if (!origen() || !QMetaObject::invokeMethod(origen(), procedimiento, Qt::DirectConnection))
        throw std::runtime_error(QStringLiteral("La ventana de origen no tiene el procedimiento %1")
                                     .arg(QString::fromLatin1(procedimiento)).toStdString());
}

// Sends a write; a refusal is shown and stops the return.
bool enviar(const db::ServerCall& c) { return SinError(Ejecutar(c)); }

// Modes that record the choice on a purchase-order line: the dialog's tag is the line's row in the opener's
// grid vsData; the chosen row's name is written into the member's column of that row.
struct ModoOrdenCompra {
    // modo is the gModoRetorno value, tag the literal sent as Tag, parametro the server parameter
    // that carries the chosen key.
    const char* modo;
    const char* tag;
    const char* parametro;
    // Column of vsData that receives the chosen name; ESP1 and ESP8 send the same parameter but
    // write columns 17 and 22.
    int columna;
};
// RetornoEspecial searches this table first, by exact upper-case mode.
const ModoOrdenCompra kModosOrdenCompra[] = {
    {"ESP1", "TR", "IdTransporte", 17}, {"ESP2", "BO", "IdBodega", 20}, {"ESP5", "AF", "IdAFiscal", 11},
    {"ESP6", "PAF", "IdPAF", 21},       {"ESP8", "TRL", "IdTransporte", 22}, {"ESP9", "GA", "IdAfiscal", 23},
    {"SEG37", "TVTA", "TipoVenta", 37},
};

} // namespace

// Sizes are in twips converted by px; the window is fixed-size with only a title bar and a close
// button.
zConsultas::zConsultas()
{
    setObjectName(QStringLiteral("zConsultas"));
    setWindowTitle(QStringLiteral("Consulta"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    // At 15 twips per pixel (96 dpi), 9750 by 7110 twips gives 650 by 474 pixels.
    setFixedSize(px(9750), px(7110));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 192, 128));
    setPalette(pal);

    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(kLetra);

    Consulta = new QLineEdit(this);
    Consulta->setObjectName(QStringLiteral("Consulta"));
    Consulta->setGeometry(px(120), px(120), px(9495), px(375));
    // The search text is capped at 100 characters.
    Consulta->setMaxLength(100);
    Consulta->setFont(letra);

    lvData = new ListView(this);
    lvData->setObjectName(QStringLiteral("lvData"));
    lvData->setGeometry(px(120), px(480), px(9495), px(6495));
    lvData->setFont(letra);
    // Two 1440-twip columns (96 px) to start; Load retitles and resizes them and appends more per
    // code.
    lvData->agregarColumna(QStringLiteral("c1"), 1440);
    lvData->agregarColumna(QStringLiteral("c2"), 1440);

    Param1 = new QLabel(this);
    Param1->setObjectName(QStringLiteral("Param1"));
    Param1->setGeometry(px(240), px(8040), px(975), px(255));

    setTabOrder(Consulta, lvData);
    InstalarFiltro(Consulta, Filtro::Mayusculas);
    SeleccionarAlEntrar(Consulta);
    // The dialog watches Consulta's events so eventFilter can move a down-arrow release into the
    // list.
    Consulta->installEventFilter(this);
    // A double-click anywhere in the list, its empty part included, returns the selected row.
    lvData->viewport()->installEventFilter(this);
}

void zConsultas::Load()
{
    if (QWidget* o = origen()) {
        setOpener(o);   // enabled and focused again however this window closes
        // setOpener comes first so the opener is enabled again however the dialog closes, even
        // though it is disabled here.
        o->setEnabled(false);
    }
    // Upper-cased once so the string comparisons in Retorno match whatever case the opener used.
    gModoRetorno = gModoRetorno.toUpper();

    if (const TipoConsulta* t = tipoConsulta(gTipoConsulta)) {
        // Columns beyond the existing ones are appended. A width of 0 hides a column but keeps its
        // slot, so the subitem indexes used by Retorno stay fixed.
        for (int c = 0; c < t->nColumnas; ++c) {
            const ColumnaConsulta& col = t->columnas[size_t(c)];
            if (c >= lvData->columnas())
                lvData->agregarColumna(QString::fromUtf8(col.titulo), col.ancho);
            lvData->headerItem()->setText(c, QString::fromUtf8(col.titulo));
            lvData->setColAncho(c, col.ancho);
            lvData->setColOculta(c, col.ancho == 0);
        }
        if (t->titulo)
            setWindowTitle(QString::fromUtf8(t->titulo));
        if (t->letraChica) {
            QFont f = lvData->font();
            f.setPointSizeF(kLetraChica);
            lvData->setFont(f);
        }
        // The entry's flag has three states: SinCambio keeps the opener's gCargaInmediata, and the
        // other two force it true or false.
        if (t->bandera != TipoConsulta::Bandera::SinCambio)
            gCargaInmediata = t->bandera == TipoConsulta::Bandera::Verdadero;
    }

    // Centred on the screen the dialog is on, using its fixed size.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Consulta->setFocus();
    // An immediate fill uses whatever text the search box already holds, usually none.
    if (gCargaInmediata)
        CargarLista();
}

bool zConsultas::KeyPreview(QWidget* destino, QKeyEvent* e)
{
    // Enter and Esc go to the shared handler, which decides by the focused widget between the fill
    // action and the return action passed as the two lambdas.
    return teclasConsulta::enterEsc(this, destino, e, Consulta, lvData, [this] { CargarLista(); }, [this] { Retorno(); });
}

bool zConsultas::eventFilter(QObject* o, QEvent* e)
{
    // Down arrow, on release, moves into a list that has rows.
    if (teclasConsulta::abajoEnCaja(o, e, Consulta) && lvData->count() > 0)
        lvData->setFocus();
    // A press on the empty part keeps the selection: the first click of a double-click there must not
    // clear the row that the double-click returns.
    if (o == lvData->viewport() && e->type() == QEvent::MouseButtonPress) {
        // The cast is sound because the event type was checked as a mouse press.
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && !lvData->itemAt(m->position().toPoint()))
            return true;
    }
    if (o == lvData->viewport() && e->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        accion([this] { Retorno(); });
        // The double-click is consumed so the list's own handling does not act on it as well.
        return true;
    }
    return Form::eventFilter(o, e);
}

void zConsultas::CargarLista()
{
    const TipoConsulta* t = tipoConsulta(gTipoConsulta);
    if (!t)
        return;   // a code without an entry has no statement

    db::Answer r;
    // Entries without a procedure use the opener's prepared statement, held as either a server
    // call or a named query; a request with neither throws.
    if (!t->procedimiento) {
        if (const auto* c = std::get_if<db::ServerCall>(&gSqlConsulta))
            r = Ejecutar(*c);
        else if (const auto* q = std::get_if<db::NamedQuery>(&gSqlConsulta))
            r = Ejecutar(*q);
        else
            throw db::DbError(QStringLiteral("La consulta no tiene sentencia"));
    } else {
        QString texto = Consulta->text();
        // Under ComodinesSalvoLista, when EnLista(texto, "%") is false, "ACME" becomes "%ACME%"
        // and is written back into the box, so the user sees the pattern that was sent.
        if (t->busqueda == TipoConsulta::Busqueda::ComodinesSalvoLista && !EnLista(texto, QStringLiteral("%"))) {
            texto = QLatin1Char('%') + texto + QLatin1Char('%');
            Consulta->setText(texto);
        } else if (t->busqueda == TipoConsulta::Busqueda::EntreComodines) {
            // EntreComodines wraps only the text that is sent; the box keeps what the user typed.
            texto = QLatin1Char('%') + texto + QLatin1Char('%');
        }
        // The statement is built from the entry, the pattern and the opener's tag.
        r = Ejecutar(sentenciaConsulta(*t, texto, tag(origen())));
    }

    // Rows are built before the list is touched, so a missing column leaves the list as it was.
    QVector<QStringList> filas;
    for (int i = 0; i < r.rowCount(); ++i) {
        // Each row starts as nColumnas empty strings, so hidden columns without data stay empty
        // rather than missing.
        QStringList f;
        for (int c = 0; c < t->nColumnas; ++c)
            f << QString();
        f[0] = celda(r, i, t->id);
        f[1] = celda(r, i, t->nombre);
        // Extras without a column name are skipped; the others fill their subItem with optional
        // date formatting and their own Null text.
        for (const ExtraConsulta& x : t->extras)
            if (x.columna)
                f[x.subItem] = celda(r, i, x.columna, x.fecha, x.siNulo);
        filas << f;
    }
    lvData->limpiar();
    for (const QStringList& f : filas)
        lvData->agregar(f);
    // A lookup's list has its first row selected after every fill, whatever was chosen before.
    if (lvData->count() > 0)
        lvData->setSelectedItem(lvData->ListItem(1));
}

void zConsultas::Retorno()
{
    // Only a row that is selected: the current row whose selection a Ctrl+click cleared is none.
    const QList<QTreeWidgetItem*> seleccion = lvData->selectedItems();
    QTreeWidgetItem* it = seleccion.isEmpty() ? nullptr : seleccion.first();
    // With no selected row nothing is written and the dialog stays open.
    if (!it)
        return;
    const QString modo = gModoRetorno.toUpper();

    // TAG keeps the key in the target's tag and shows the name.
    if (modo == QLatin1String("TAG")) {
        if (gTextoDestino) {
            setTag(gTextoDestino, sub(it, 0));
            gTextoDestino->setText(sub(it, 1));
        }
    } else if (modo == QLatin1String("CLV")) {
        if (gTextoDestino)
            gTextoDestino->setText(sub(it, 0));
        if (gEtiquetaDestino)
            gEtiquetaDestino->setText(sub(it, 1));
        if (gEtiquetaDestino2) {
            // The second label shows column 3 and keeps column 2 as its tag.
            gEtiquetaDestino2->setText(sub(it, 3));
            setTag(gEtiquetaDestino2, sub(it, 2));
        }
    } else if (modo == QLatin1String("NOR")) {
        if (gTextoDestino)
            gTextoDestino->setText(sub(it, 0));
    } else if (modo == QLatin1String("TXT")) {
        if (gTextoDestino)
            gTextoDestino->setText(sub(it, 0));
        if (gTextoDestino2)
            gTextoDestino2->setText(sub(it, 1));
    } else if (modo == QLatin1String("LOT")) {
        if (gTextoDestino) {
            setTag(gTextoDestino, sub(it, 0));
            gTextoDestino->setText(sub(it, 1));
        }
        // An unparsable production date falls back to today and an unparsable expiry to 365 days
        // from today, so an empty column 3 gives one year ahead.
        const QDateTime produccion = LeerFecha(sub(it, 2));
        const QDateTime vencimiento = LeerFecha(sub(it, 3));
        if (gFechaProduccionDestino)
            gFechaProduccionDestino->setDate(produccion.isValid() ? produccion.date() : HoyCliente());
        if (gFechaVencimientoDestino)
            gFechaVencimientoDestino->setDate(vencimiento.isValid() ? vencimiento.date() : HoyCliente().addDays(365));
    } else if (modo == QLatin1String("LBL")) {
        if (gTextoDestino)
            gTextoDestino->setText(sub(it, 0));
        if (gEtiquetaDestino)
            gEtiquetaDestino->setText(sub(it, 1));
    } else if (modo == QLatin1String("PRA")) {
        // PRA uses the dialog's own tag as the formula key, with option 09.
        db::ServerCall c(QStringLiteral("zubSetFormulas"));
        c.opcion(QStringLiteral("09"))
            .add(QStringLiteral("IdFormula"), valorDesnudo(tag(this)))
            .text(QStringLiteral("IdArticulo"), sub(it, 0))
            .add(QStringLiteral("IdTipoArticulo"), valorDesnudo(sub(it, 2)))
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        // The answer's row is the server's word: no row is no assignment.
        const db::Answer r = Ejecutar(c);
        if (r.isEmpty()) {
            MensajeError(QStringLiteral("El servidor no confirmo la asignacion del articulo %1.").arg(sub(it, 0)));
            return;
        }
        if (!SinError(r))
            return;   // refused: the user may choose another row or close
    } else if (!RetornoEspecial(modo, it)) {
        return;
    }
    // Reached after every branch above, including a TAG, CLV, NOR, TXT, LOT or LBL branch whose
    // targets were all null.
    close();
}

// The return modes no window of this module passes. Returns false when the dialog must stay open.
bool zConsultas::RetornoEspecial(const QString& modo, QTreeWidgetItem* it)
{
    const QString fila = sub(it, 0);
    for (const ModoOrdenCompra& m : kModosOrdenCompra) {
        if (modo != QLatin1String(m.modo))
            continue;
        // The grid is looked up only once the mode matches, so other modes never need a vsData on
        // the opener.
        auto* grid = controlOrigen<FlexGrid>("vsData");
        // The dialog's tag is the grid row; that row's column 1 gives the order Numero that is
        // sent.
        const int linea = int(ValorNumerico(tag(this)));
        db::ServerCall c(QStringLiteral("zubSetOrdenesCompra"));
        c.opcion(QStringLiteral("Z"))
            .add(QStringLiteral("Numero"), valorDesnudo(grid->TextMatrix(linea, 1)))
            .text(QStringLiteral("Tag"), QString::fromLatin1(m.tag))
            .add(QString::fromLatin1(m.parametro), valorDesnudo(fila))
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        // A refusal leaves the grid unchanged; the name is written only after the server accepts.
        if (!enviar(c))
            return false;
        grid->setTextMatrix(linea, m.columna, sub(it, 1));
        // SEG37 also clears gCargaInmediata, so a later lookup fills at once only if its entry's
        // flag forces it or its opener sets it again.
        if (modo == QLatin1String("SEG37"))
            gCargaInmediata = false;
        return true;
    }

    // ESP3 makes no server call: it writes key, name and type into the opener's IdArticulo,
    // Articulo and Tipo, and any missing control throws.
    if (modo == QLatin1String("ESP3")) {
        // The article picked goes to the opener's article fields.
        ponerTexto(controlOrigen("IdArticulo"), fila);
        ponerTexto(controlOrigen("Articulo"), sub(it, 1));
        QWidget* tipo = controlOrigen("Tipo");
        setTag(tipo, sub(it, 2));
        ponerTexto(tipo, sub(it, 3));
        return true;
    }
    if (modo == QLatin1String("ESP4")) {
        db::ServerCall c(QStringLiteral("zubSetArtRegulados"));
        c.opcion(QStringLiteral("02"))
            .text(QStringLiteral("IdCliente"), fila)
            .text(QStringLiteral("Tipo"), sub(it, 3).left(1))
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .text(QStringLiteral("IdRegulado"), numeroDe(tag(origen())).str());
        if (!enviar(c))
            return false;
        // The opener reloads only after the server accepts; a missing CargarExcepciones throws
        // after the write has gone through.
        llamarOrigen("CargarExcepciones");
        return true;
    }
    if (modo == QLatin1String("ESP7")) {
        db::ServerCall c(QStringLiteral("zubSetAranceles"));
        // ESP7 takes the tariff key from the dialog's own tag, not the opener's; the user
        // parameter is spelled IdUSuario here.
        c.opcion(QStringLiteral("03"))
            .add(QStringLiteral("IdArancel"), numeroDe(tag(this)))
            .text(QStringLiteral("IdArticulo"), fila)
            .add(QStringLiteral("IdTipoArticulo"), valorDesnudo(sub(it, 2)))
            .text(QStringLiteral("IdUSuario"), gIdUsuario);
        return enviar(c);
    }
    if (modo == QLatin1String("ESP10")) {
        db::ServerCall c(QStringLiteral("zubSetProveedores"));
        c.opcion(QStringLiteral("07"))
            .text(QStringLiteral("IdProveedor"), textoDe(controlOrigen("IdProveedor")))
            .add(QStringLiteral("IdGasto"), valorDesnudo(fila));
        if (!enviar(c))
            return false;
        llamarOrigen("getGastosProv");
        return true;
    }
    if (modo == QLatin1String("ESP11")) {
        db::ServerCall c(QStringLiteral("zubSetProrrateos"));
        // ESP11 reads the proration number from the opener's Numero control; once the server
        // accepts, the DUA fields get the key as tag and columns 1 to 4 as text.
        c.opcion(QStringLiteral("01"))
            .add(QStringLiteral("IdProrrateo"), valorDesnudo(textoDe(controlOrigen("Numero"))))
            .add(QStringLiteral("IdDua"), valorDesnudo(fila));
        if (!enviar(c))
            return false;
        QWidget* dua = controlOrigen("IdDua");
        setTag(dua, fila);
        ponerTexto(dua, sub(it, 1));
        ponerTexto(controlOrigen("TipoDua"), sub(it, 2));
        ponerTexto(controlOrigen("FechaDua"), sub(it, 3));
        ponerTexto(controlOrigen("VenceDua"), sub(it, 4));
        return true;
    }
    if (modo == QLatin1String("ESP12")) {
        db::ServerCall c(QStringLiteral("zubSetVentasDV"));
        c.opcion(QStringLiteral("03"))
            .add(QStringLiteral("IdGrupoDescripcion"), valorDesnudo(tag(origen())))
            .text(QStringLiteral("IdCliente"), fila)
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        if (!enviar(c))
            return false;
        llamarOrigen("getDataDVCte");
        return true;
    }
    if (modo == QLatin1String("ESP13") || modo == QLatin1String("ESP14")) {
        const bool bodega = modo == QLatin1String("ESP13");
        db::ServerCall c(QStringLiteral("zubSetVendedores"));
        // ESP13 sends option 03 with IdBo and ESP14 option 07 with IdCliente; both take that key
        // from the opener's tag.
        c.opcion(bodega ? QStringLiteral("03") : QStringLiteral("07"))
            .text(bodega ? QStringLiteral("IdBo") : QStringLiteral("IdCliente"), tag(origen()))
            .text(QStringLiteral("IdVendedor"), fila)
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        return enviar(c);
    }
    // This mode is the text "32", compared like any other mode string.
    if (modo == QLatin1String("32")) {
        db::ServerCall c(QStringLiteral("zubSetDespachosCD"));
        c.opcion(QStringLiteral("03"))
            .add(QStringLiteral("IdCD"), valorDesnudo(tag(origen())))
            .text(QStringLiteral("Serie"), fila);
        return enviar(c);
    }
    if (modo == QLatin1String("35") || modo == QLatin1String("36") || modo == QLatin1String("37")) {
        const struct {
            const char* modo;
            const char* opcion;
            const char* parametro;
        } almacen[] = {{"35", "03", "IdBodega"}, {"36", "08", "IdOperario"}, {"37", "09", "IdAdministrador"}};
        for (const auto& a : almacen) {
            if (modo != QLatin1String(a.modo))
                continue;
            db::ServerCall c(QStringLiteral("zubSetWmsAlmacenes"));
            c.opcion(QString::fromLatin1(a.opcion))
                .add(QStringLiteral("IdAlmacen"), valorDesnudo(tag(origen())))
                .text(QString::fromLatin1(a.parametro), fila)
                .text(QStringLiteral("IdUsuario"), gIdUsuario);
            return enviar(c);
        }
    }
    if (modo == QLatin1String("ATP")) {
        db::ServerCall c(QStringLiteral("zubSetArticulosCuotas"));
        c.opcion(QStringLiteral("03"))
            .text(QStringLiteral("IdArticulo"), fila)
            .add(QStringLiteral("IdTipoArticulo"), valorDesnudo(sub(it, 2)))
            .text(QStringLiteral("IdUsuario"), gIdUsuario)
            .add(QStringLiteral("IdCuota"), numeroDe(tag(origen())));
        // ATP sends the opener's tag, parsed by numeroDe, as IdCuota.
        return enviar(c);
    }
    if (modo == QLatin1String("ESP15")) {
        // ESP15 asks for the margin at return time, with "0" as the default answer.
        const QString margen = prompts().inputBox(QStringLiteral("Ingrese % de Margen"), QStringLiteral("% Margen"),
                                                  QStringLiteral("0"));
        bool numerico = false;
        const double valor = margen.trimmed().toDouble(&numerico);
        // Text that converts to a number must also pass LeerCifraTecleada; a false from it keeps
        // the dialog open without a message here.
        if (numerico && !LeerCifraTecleada(margen, QStringLiteral("% Margen")))
            return false;
        // Text that does not convert, such as "abc" or an empty answer, is reported and keeps the
        // dialog open.
        if (!numerico) {
            MensajeError(QStringLiteral("No se recibio un valor numerico aceptable"));
            return false;
        }
        db::ServerCall c(QStringLiteral("zubSetClienteInterno"));
        c.opcion(QStringLiteral("03"))
            .text(QStringLiteral("IdCliente"), Param1->text())
            .decimal(QStringLiteral("Margen"), valor)
            .text(QStringLiteral("IdUsuario"), gIdUsuario);
        return enviar(c);
    }
    // Any other mode, the empty one included, closes without writing.
    return true;
}
