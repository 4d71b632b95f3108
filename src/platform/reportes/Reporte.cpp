/*
 * Builds report layouts out of sections and controls, reads a report's data, and lays the
 * formatted sections out on the pages of a Documento. ejecutar runs the start routine, reads the
 * rows and hands them to a Maquetador. The Maquetador walks the rows, opening group headers where
 * keys change, adding up sums, printing the detail and closing group footers. Each section is
 * formatted into a Banda of drawing operations and placed through a Cursor; nuevaPagina adds page
 * and repeated group headers, and cerrarPagina adds each footer when the next page opens or the
 * run ends. Subreports run in a nested Maquetador without a document, which only collects bands
 * that the parent places inside its own.
 */
#include "platform/reportes/Reporte.h"
#include "db/Conexion.h"
#include "platform/core/Format.h"
#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <cmath>

namespace reportes {

// Looks the column up on every call; a column index below zero turns into Null instead of a read.
db::Value Fila::valor(const QString& columna) const
{
    if (!valida())
        return {};
    const int c = datos->columnIndex(columna);
    return c < 0 ? db::Value() : datos->value(indice, c);
}

// Picks the Format overload by the value's kind. Text without a format passes through unchanged,
// and Null and Bytes show as an empty string.
QString textoDeValor(const db::Value& v, const QString& formato)
{
    switch (v.kind()) {
    case db::Kind::Null:
    case db::Kind::Bytes: return {};
    case db::Kind::Integer: return Format(v.toInt(), formato);
    case db::Kind::Decimal: return Format(v.toDouble(), formato);
    case db::Kind::DateTime: return Format(v.toDateTime(), formato);
    case db::Kind::Text: return formato.isEmpty() ? v.toText() : Format(v.toText(), formato);
    }
    return {};
}

// ---- Sections

Control* Seccion::control(const QString& n)
{
    // The first control whose name matches, ignoring case, wins when names repeat.
    for (Control& c : controles)
        if (c.nombre.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Returns the stored element. push_back on a deque keeps references to earlier elements valid, so
// references returned here survive later additions.
Control& Seccion::agregar(Control c)
{
    controles.push_back(std::move(c));
    return controles.back();
}

Control& Seccion::etiqueta(const QString& nombre, QRect caja, const QString& texto, Fuente f, Alineacion a)
{
    Control c;
    c.tipo = Control::Tipo::Etiqueta;
    c.nombre = nombre;
    c.caja = caja;
    c.texto = texto;
    c.fuente = f;
    c.alineacion = a;
    return agregar(std::move(c));
}

Control& Seccion::campo(const QString& nombre, QRect caja, const QString& columna, const QString& formato, Fuente f,
                        Alineacion a)
{
    Control c;
    c.tipo = Control::Tipo::Campo;
    c.nombre = nombre;
    c.caja = caja;
    c.campo = columna;
    c.formato = formato;
    c.fuente = f;
    c.alineacion = a;
    return agregar(std::move(c));
}

Control& Seccion::linea(QPoint desde, QPoint hasta, const QString& nombre)
{
    Control c;
    c.tipo = Control::Tipo::Linea;
    c.nombre = nombre;
    c.linea = QLine(desde, hasta);
    return agregar(std::move(c));
}

Control& Seccion::rectangulo(QRect caja, const QString& nombre)
{
    Control c;
    c.tipo = Control::Tipo::Rectangulo;
    c.nombre = nombre;
    c.caja = caja;
    return agregar(std::move(c));
}

Control& Seccion::imagen(const QString& nombre, QRect caja, const QImage& img)
{
    Control c;
    c.tipo = Control::Tipo::Imagen;
    c.nombre = nombre;
    c.caja = caja;
    c.imagen = img;
    return agregar(std::move(c));
}

Control& Seccion::subreporte(const QString& nombre, QRect caja)
{
    Control c;
    c.tipo = Control::Tipo::Subreporte;
    c.nombre = nombre;
    c.caja = caja;
    return agregar(std::move(c));
}

// Built as a label with an empty caption and then retyped; formatear gives it a page-number marker
// instead of text.
Control& Seccion::numeroPagina(const QString& nombre, QRect caja, Fuente f, Alineacion a)
{
    Control& c = etiqueta(nombre, caja, {}, f, a);
    c.tipo = Control::Tipo::NumeroPagina;
    return c;
}

Control& Seccion::totalPaginas(const QString& nombre, QRect caja, Fuente f, Alineacion a)
{
    Control& c = etiqueta(nombre, caja, {}, f, a);
    c.tipo = Control::Tipo::TotalPaginas;
    return c;
}

// ---- The layout

Reporte::Reporte() = default;
Reporte::~Reporte() = default;

void Reporte::setMargenes(int izquierdo, int superior, int derecho, int inferior)
{
    margenIzquierdo = izquierdo;
    margenSuperior = superior;
    margenDerecho = derecho;
    margenInferior = inferior;
}

// Margins are held in twips and divided by kTwipsPorPunto into points. At 20 twips a point, the
// default 1440 gives 72 points.
QPageLayout Reporte::disposicion() const
{
    return QPageLayout(papel, orientacion,
                       QMarginsF(margenIzquierdo / kTwipsPorPunto, margenSuperior / kTwipsPorPunto,
                                 margenDerecho / kTwipsPorPunto, margenInferior / kTwipsPorPunto),
                       QPageLayout::Point);
}

// QPageSize gives portrait dimensions, and landscape swaps them. At 20 twips a point, Letter
// (612×792 pt) gives 12240×15840, or 15840×12240 in landscape.
QSize Reporte::papelTwips() const
{
    const QSizeF pt = papel.size(QPageSize::Point);
    QSize t(qRound(pt.width() * kTwipsPorPunto), qRound(pt.height() * kTwipsPorPunto));
    return orientacion == QPageLayout::Landscape ? t.transposed() : t;
}

// Groups added first are outer to those added later. The deque keeps the returned reference valid
// as more groups are added.
Grupo& Reporte::agregarGrupo(const QString& nombre, const QString& clave, int altoEncabezado, int altoPie,
                             const QString& nombrePie)
{
    Grupo g;
    g.nombre = nombre;
    g.clave = clave;
    g.encabezado = Seccion(nombre, altoEncabezado);
    g.pie = Seccion(nombrePie, altoPie);
    grupos.push_back(std::move(g));
    return grupos.back();
}

// Setting a statement drops any preset answer, so leerDatos reads from the server.
void Reporte::setFuente(const QString& conexion, const db::ServerCall& sentencia)
{
    conexion_ = conexion;
    sentencia_ = sentencia;
    datos_.reset();
}

// A preset answer replaces the statement; only one source is ever set.
void Reporte::setDatos(db::Answer datos)
{
    datos_ = std::move(datos);
    sentencia_.reset();
}

// With neither source set, the run prints the detail once over no data.
void Reporte::sinDatos()
{
    datos_.reset();
    sentencia_.reset();
}

// Searches the five fixed sections first, then each group's header and footer in order; the first
// match wins.
Control* Reporte::control(const QString& n)
{
    for (Seccion* s : {&encabezadoReporte, &encabezadoPagina, &detalle, &piePagina, &pieReporte})
        if (Control* c = s->control(n))
            return c;
    for (Grupo& g : grupos)
        for (Seccion* s : {&g.encabezado, &g.pie})
            if (Control* c = s->control(n))
                return c;
    return nullptr;
}

Seccion* Reporte::seccion(const QString& n)
{
    for (Seccion* s : {&encabezadoReporte, &encabezadoPagina, &detalle, &piePagina, &pieReporte})
        if (s->nombre.compare(n, Qt::CaseInsensitive) == 0)
            return s;
    for (Grupo& g : grupos)
        for (Seccion* s : {&g.encabezado, &g.pie})
            if (s->nombre.compare(n, Qt::CaseInsensitive) == 0)
                return s;
    return nullptr;
}

// A preset answer is returned as a copy. With no statement the answer is empty, otherwise the
// statement runs on a connection opened and closed here.
db::Answer Reporte::leerDatos()
{
    if (datos_)
        return *datos_;
    if (!sentencia_)
        return {};
    // The report reads on a connection of its own, not on the shared one.
    db::Conexion cn(conexion_, db::Cursor::Cliente, 0);
    cn.abrir();
    db::Answer a = cn.ejecutar(*sentencia_);
    cn.cerrar();
    return a;
}

// ---- Laying out

namespace maqueta {

// Declared ahead because Banda holds a vector of it; std::vector accepts an incomplete element
// type there.
struct Anclado;

// A formatted section: its drawing operations relative to its top-left corner, and the subreports
// anchored in it, which flow on from their place and may run over several pages.
struct Banda {
    // Twips; may exceed the section's design height when growing controls need more room.
    int alto = 0;
    std::vector<Operacion> ops;
    bool saltoAntes = false;
    bool saltoDespues = false;
    // Subreports anchored in the band, placed after its own operations.
    std::vector<Anclado> hijos;
};

struct Anclado {
    // Position and design height of the subreport control inside its section.
    int x = 0;
    int y = 0;
    int altoDiseno = 0;
    std::vector<Banda> bandas;
};

// A place on the pages: page index, then height from the top margin.
struct Cursor {
    int pag = 0;
    int y = 0;
    // Orders by page, then by height, so the furthest of several cursors can be found.
    bool operator<(const Cursor& o) const { return pag != o.pag ? pag < o.pag : y < o.y; }
};

// Sets the pixel size to points × kTwipsPorPunto so every metric comes out in twips; at least 1,
// since a zero size is not a valid pixel size.
QFont fuenteEnTwips(const Fuente& f)
{
    QFont font(familiaInstalada(f.familia));
    font.setPixelSize(std::max(1, qRound(f.puntos * kTwipsPorPunto))); // one pixel = one twip
    font.setBold(f.negrita);
    font.setItalic(f.cursiva);
    return font;
}

// Wraps within the width (at least 1 twip) inside a box tall enough never to clip, then rounds the
// height up.
int alturaTexto(const QString& texto, const Fuente& f, int ancho, Alineacion a)
{
    const QFontMetricsF fm(fuenteEnTwips(f));
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(1, ancho), 1e7), Qt::TextWordWrap | Qt::AlignLeft, texto);
    return int(std::ceil(r.height()));
}

// Measures one-line texts of one face in twips. Most texts fit their boxes by far: the sum of their
// characters' advances, kept per character, tells so without shaping the whole text.
class Medida {
public:
    // -1 marks a character whose advance has not been measured yet.
    explicit Medida(const Fuente& f) : fm_(fuenteEnTwips(f)) { anchos_.fill(-1); }

    // The text as it shows in a box of that width: whole when it fits, else cut and ended with "…".
    QString ajustar(const QString& texto, int ancho)
    {
        // With no positive width there is nothing to fit, so the text is returned as it is.
        if (ancho <= 0)
            return texto;
        double suma = 0;
        bool conocida = true;
        for (QChar c : texto) {
            // A character past the table ends the quick sum; the exact measure below decides.
            if (c.unicode() >= anchos_.size()) {
                conocida = false;
                break;
            }
            double& a = anchos_[c.unicode()];
            if (a < 0)
                a = fm_.horizontalAdvance(c);
            suma += a;
        }
        // Kerning only moves a text by a little; a text well inside its box needs no exact width.
        if (conocida && suma * 1.05 + 1 < ancho)
            return texto;
        if (fm_.horizontalAdvance(texto) <= ancho)
            return texto;
        return fm_.elidedText(texto, Qt::ElideRight, ancho);
    }

private:
    QFontMetricsF fm_;
    std::array<double, 256> anchos_;
};

// Null gives 0 and numbers pass through. Text is trimmed and its commas dropped, so " 1,234.5 "
// gives 1234.5; text that still isn't a number counts as 0.
double numero(const db::Value& v)
{
    if (v.isNull())
        return 0;
    if (v.isNumber())
        return v.toDouble();
    bool ok = false;
    const double d = v.str().trimmed().remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? d : 0;
}

} // namespace maqueta

using namespace maqueta;

// One run over one report: with a document it places bands on pages, without one it only collects
// them in bandas.
class Maquetador {
public:
    Maquetador(Reporte& r, Documento* doc, db::Answer datos, bool conFuente)
        : r_(r), doc_(doc), datos_(std::move(datos)), conFuente_(conFuente)
    {
    }

    void correr();
    std::vector<Banda> bandas; // without a document: the sections in order (subreports)

private:
    // The current row over this run's own data; an index of -1 reads Null.
    Fila fila() const { return {&datos_, fila_}; }
    // A cell by column name; the names are looked up once per run (there are a few, drawn on every row).
    db::Value celda(const Fila& f, const QString& columna);
    // A group whose key column is absent reads Null for every row.
    db::Value clave(int g, int i) const
    {
        return claves_[size_t(g)] < 0 ? db::Value() : datos_.value(i, claves_[size_t(g)]);
    }
    // Index of the outermost group whose key differs between rows a and b, or the group count when
    // none differs.
    int nivelDeCambio(int a, int b) const;
    std::optional<Banda> formatear(Seccion& s, const Fila& f);
    void imprimir(Seccion& s);
    void colocar(const Banda& b, int x, Cursor& c);
    void poner(const std::vector<Operacion>& ops, int x, const Cursor& c);
    void avanzar(Cursor& c);
    void nuevaPagina();
    void cerrarPagina(int pag);
    // True once something beyond the page's headers is on it; breaks are skipped on a page that
    // only has headers.
    bool conContenido(const Cursor& c) const { return c.y > inicio_[c.pag]; }

    Reporte& r_;
    Documento* doc_;
    db::Answer datos_;
    bool conFuente_;
    int fila_ = -1;
    // Every control with a sum, gathered once at the start of correr.
    std::vector<Control*> resumenes_;
    // Running sum per control; operator[] starts a missing entry at 0.
    QHash<const Control*, double> sumas_;
    // Groups whose header printed and whose footer has not, outermost first; new pages repeat
    // their headers.
    std::vector<Grupo*> abiertos_;
    Medida& medida(const Fuente& f);
    QHash<QString, int> columnas_;
    // One Medida per distinct font, found by a linear search.
    std::vector<std::pair<Fuente, std::unique_ptr<Medida>>> medidas_;
    std::vector<int> claves_;        // column of each group's key, -1 when absent

    // Pages (only with a document).
    Cursor cur_;
    // Set when the last section asked for a break after itself; the next section honours it.
    bool saltoPendiente_ = false;
    // Page height between the top and bottom margins, twips.
    int altoUtil_ = 0;
    // Sections must end above this to leave room for the page footer's design height.
    int limite_ = 0;
    std::vector<int> inicio_;        // where the content of each page starts
    std::vector<int> filaPagina_;    // the row of the last section placed on each page (its footer's values)
};

// Rows of another answer go through Fila::valor. For this run's rows each column index is cached
// by name, a missing column's -1 included; the cache is case-sensitive.
db::Value Maquetador::celda(const Fila& f, const QString& columna)
{
    if (f.datos != &datos_)
        return f.valor(columna);
    if (!f.valida())
        return {};
    auto it = columnas_.constFind(columna);
    if (it == columnas_.constEnd())
        it = columnas_.insert(columna, datos_.columnIndex(columna));
    return *it < 0 ? db::Value() : datos_.value(f.indice, *it);
}

// Two fonts match when size, weight, slant and family all agree.
Medida& Maquetador::medida(const Fuente& f)
{
    for (auto& [fuente, m] : medidas_)
        if (fuente.puntos == f.puntos && fuente.negrita == f.negrita && fuente.cursiva == f.cursiva &&
            fuente.familia == f.familia)
            return *m;
    medidas_.emplace_back(f, std::make_unique<Medida>(f));
    return *medidas_.back().second;
}

// With groups Region and City, rows (N, A) and (N, B) first differ at level 1, so only City closes
// and reopens.
int Maquetador::nivelDeCambio(int a, int b) const
{
    for (int g = 0; g < int(r_.grupos.size()); ++g)
        if (!(clave(g, a) == clave(g, b)))
            return g;
    return int(r_.grupos.size());
}

// The hook runs first so it can hide the section or change its controls; a hidden section gives no
// band. A hidden control adds no operation, and the others keep their boxes.
std::optional<Banda> Maquetador::formatear(Seccion& s, const Fila& f)
{
    if (s.alFormatear)
        s.alFormatear(s, f);
    if (!s.visible)
        return std::nullopt;
    Banda b;
    b.alto = s.alto;
    b.saltoAntes = s.nuevaPaginaAntes;
    b.saltoDespues = s.nuevaPaginaDespues;
    for (Control& c : s.controles) {
        if (!c.visible)
            continue;
        Operacion op;
        op.control = c.nombre;
        op.caja = c.caja;
        op.color = c.color;
        op.fondo = c.fondo;
        op.grosor = c.grosor;
        switch (c.tipo) {
        case Control::Tipo::Etiqueta:
        case Control::Tipo::Campo:
        case Control::Tipo::NumeroPagina:
        case Control::Tipo::TotalPaginas:
            op.tipo = Operacion::Tipo::Texto;
            op.fuente = c.fuente;
            op.alineacion = c.alineacion;
            op.multilinea = c.multilinea || c.crece;
            if (c.tipo == Control::Tipo::NumeroPagina)
                op.especial = Operacion::Especial::NumeroPagina;
            else if (c.tipo == Control::Tipo::TotalPaginas)
                op.especial = Operacion::Especial::TotalPaginas;
            else if (c.tipo == Control::Tipo::Etiqueta)
                op.texto = c.texto;
            else if (c.resumen != Control::Resumen::Ninguno)
                op.texto = Format(sumas_.value(&c), c.formato);
            else if (c.campo.isEmpty())
                op.texto = c.texto;
            else
                op.texto = textoDeValor(celda(f, c.campo), c.formato);
            // One-line texts are cut to the box width and ended with "…".
            if (!op.multilinea && !op.texto.isEmpty())
                op.texto = medida(c.fuente).ajustar(op.texto, c.caja.width());
            // A growing control stretches its box and the band to fit its text. Box top 200,
            // height 240, text needing 480: the operation becomes 480 tall and the band at least
            // 680.
            if (c.crece && !op.texto.isEmpty()) {
                const int h = alturaTexto(op.texto, c.fuente, c.caja.width(), c.alineacion);
                if (h > c.caja.height()) {
                    op.caja.setHeight(h);
                    b.alto = std::max(b.alto, c.caja.top() + h);
                }
            }
            break;
        case Control::Tipo::Linea:
            op.tipo = Operacion::Tipo::Linea;
            op.linea = c.linea;
            break;
        case Control::Tipo::Rectangulo: op.tipo = Operacion::Tipo::Rectangulo; break;
        case Control::Tipo::Imagen:
            op.tipo = Operacion::Tipo::Imagen;
            op.imagen = c.imagen;
            break;
        // A subreport adds no operation of its own: its start routine runs, then a nested run
        // without a document formats its sections into bands anchored at the control's place.
        case Control::Tipo::Subreporte: {
            if (!c.subreporte)
                continue;
            Reporte& sub = *c.subreporte;
            sub.alIniciar();
            Maquetador m(sub, nullptr, sub.leerDatos(), sub.datos_ || sub.sentencia_);
            m.correr();
            b.hijos.push_back({c.caja.x(), c.caja.y(), c.caja.height(), std::move(m.bandas)});
            continue;
        }
        }
        b.ops.push_back(std::move(op));
    }
    return b;
}

// Turns section coordinates into page coordinates by adding the left margin plus x and the top
// margin plus the cursor's height; each operation is copied.
void Maquetador::poner(const std::vector<Operacion>& ops, int x, const Cursor& c)
{
    Pagina& p = doc_->listaPaginas()[c.pag];
    const QPoint d(r_.margenIzquierdo + x, r_.margenSuperior + c.y);
    for (Operacion op : ops) {
        op.caja.translate(d);
        op.linea.translate(d);
        p.operaciones.push_back(std::move(op));
    }
}

// A band that does not fit above the footer moves to the next page, unless the page has no content
// yet; then it is placed anyway and may run past the limit.
void Maquetador::colocar(const Banda& b, int x, Cursor& c)
{
    if (c.y + b.alto > limite_ && conContenido(c))
        avanzar(c);
    poner(b.ops, x, c);
    const Cursor inicio = c;
    c.y += b.alto;
    // Records the current row for this page's footer.
    filaPagina_[c.pag] = fila_;
    if (b.hijos.empty())
        return;

    // Each subreport flows from its place. One that lies below another that grew is pushed down by as
    // much; side-by-side ones start at their own places.
    Cursor fin = c;
    // Where each subreport ended, for those below it.
    std::vector<Cursor> finales(b.hijos.size());
    for (size_t k = 0; k < b.hijos.size(); ++k) {
        const Anclado& a = b.hijos[k];
        Cursor p{inicio.pag, inicio.y + a.y};
        std::optional<Cursor> empuje;
        for (size_t j = 0; j < k; ++j) {
            const Anclado& o = b.hijos[j];
            // An earlier subreport lying wholly above this one pushes it down: it starts where
            // that one ended plus the design gap. One at y 0, 500 tall, and one at y 800: if the
            // first ended on page 2 at 1200, the second starts there at 1500.
            if (o.y + o.altoDiseno <= a.y) {
                Cursor e = finales[j];
                e.y += a.y - (o.y + o.altoDiseno);
                if (!empuje || *empuje < e)
                    empuje = e;
            }
        }
        // The later of the subreport's own place and the furthest push.
        if (empuje && p < *empuje)
            p = *empuje;
        const Cursor arranque = p;
        bool pendiente = false;
        for (const Banda& h : a.bandas) {
            // Bands with no height, operations or subreports take no space and cause no break.
            if (h.alto == 0 && h.ops.empty() && h.hijos.empty())
                continue;
            if ((h.saltoAntes || pendiente) && conContenido(p))
                avanzar(p);
            // Recursive, so nested subreports add their offsets to x and may run over pages too.
            colocar(h, x + a.x, p);
            pendiente = h.saltoDespues;
        }
        // A subreport that stayed on its starting page still takes its design height, so what
        // follows lies below the control's box.
        if (p.pag == arranque.pag)
            p.y = std::max(p.y, arranque.y + a.altoDiseno);
        finales[k] = p;
        if (fin < p)
            fin = p;
    }
    // The parent continues below the subreport that ends furthest down.
    c = fin;
}

// A page is created only when the cursor is on the last one; otherwise a page already opened by
// another subreport is reused. Content starts below that page's headers.
void Maquetador::avanzar(Cursor& c)
{
    if (c.pag + 1 >= doc_->paginas())
        nuevaPagina();
    c.pag += 1;
    c.y = inicio_[c.pag];
}

// The previous page's footer is closed first, while its recorded row is final. The new page's row
// starts as the current row in case nothing is placed on it.
void Maquetador::nuevaPagina()
{
    if (doc_->paginas() > 0)
        cerrarPagina(doc_->paginas() - 1);
    doc_->listaPaginas().push_back({});
    filaPagina_.push_back(fila_);
    Cursor c{doc_->paginas() - 1, 0};
    inicio_.push_back(0);
    // The page header shows the row being printed as the page begins; a group running over from the
    // page before prints its header again.
    if (auto h = formatear(r_.encabezadoPagina, fila())) {
        poner(h->ops, 0, c);
        c.y += h->alto;
    }
    for (Grupo* g : abiertos_) {
        if (!g->repetirEncabezado)
            continue;
        if (auto h = formatear(g->encabezado, fila())) {
            poner(h->ops, 0, c);
            c.y += h->alto;
        }
    }
    // Content on this page starts below the page header and any repeated group headers.
    inicio_.back() = c.y;
}

// The footer sits at the foot of the usable height, formatted with the last row placed on that
// page.
void Maquetador::cerrarPagina(int pag)
{
    if (auto f = formatear(r_.piePagina, Fila{&datos_, filaPagina_[pag]}))
        poner(f->ops, 0, Cursor{pag, altoUtil_ - f->alto});
}

// Without a document the band is only collected. With one, a pending break or a break-before moves
// on a page only when the current page has content.
void Maquetador::imprimir(Seccion& s)
{
    std::optional<Banda> b = formatear(s, fila());
    if (!b || (b->alto == 0 && b->ops.empty() && b->hijos.empty()))
        return;
    if (!doc_) {
        bandas.push_back(std::move(*b));
        return;
    }
    if ((saltoPendiente_ || b->saltoAntes) && conContenido(cur_))
        avanzar(cur_);
    saltoPendiente_ = false;
    colocar(*b, 0, cur_);
    saltoPendiente_ = b->saltoDespues;
}

// Sum controls are gathered from every section, group sections included, before the key columns
// are resolved.
void Maquetador::correr()
{
    for (Seccion* s : {&r_.encabezadoReporte, &r_.encabezadoPagina, &r_.detalle, &r_.piePagina, &r_.pieReporte})
        for (Control& c : s->controles)
            if (c.resumen != Control::Resumen::Ninguno)
                resumenes_.push_back(&c);
    for (Grupo& g : r_.grupos)
        for (Seccion* s : {&g.encabezado, &g.pie})
            for (Control& c : s->controles)
                if (c.resumen != Control::Resumen::Ninguno)
                    resumenes_.push_back(&c);

    for (const Grupo& g : r_.grupos)
        claves_.push_back(datos_.columnIndex(g.clave));

    // A layout without a data source prints its detail once.
    const int n = conFuente_ ? datos_.rowCount() : 1;
    const int G = int(r_.grupos.size());
    // With no rows, the report and page headers format with an invalid row and read Null.
    fila_ = n > 0 ? 0 : -1;
    if (doc_) {
        const QSize papel = r_.papelTwips();
        altoUtil_ = papel.height() - r_.margenSuperior - r_.margenInferior;
        limite_ = altoUtil_ - (r_.piePagina.visible ? r_.piePagina.alto : 0);
        nuevaPagina();
        cur_ = Cursor{0, inicio_[0]};
    }
    imprimir(r_.encabezadoReporte);
    for (int i = 0; i < n; ++i) {
        fila_ = i;
        // Headers open from the outermost level that changed inward; the first row opens all of
        // them.
        const int desde = i == 0 ? 0 : nivelDeCambio(i - 1, i);
        for (int g = desde; g < G; ++g) {
            Grupo& grupo = r_.grupos[g];
            // A group sum restarts when its group's header is about to print.
            for (Control* c : resumenes_)
                if (c->resumen == Control::Resumen::SumaGrupo && c->grupo.compare(grupo.nombre, Qt::CaseInsensitive) == 0)
                    sumas_[c] = 0;
            imprimir(grupo.encabezado);
            abiertos_.push_back(&grupo);
        }
        // Every sum, report-wide or per group, includes the current row before the detail prints.
        for (Control* c : resumenes_)
            sumas_[c] += numero(celda(fila(), c->campo));
        imprimir(r_.detalle);
        // Footers close from the innermost group out to the level that changes next; the last row
        // closes them all.
        const int hasta = i == n - 1 ? 0 : nivelDeCambio(i, i + 1);
        for (int g = G - 1; g >= hasta; --g) {
            imprimir(r_.grupos[g].pie);
            abiertos_.pop_back();
        }
    }
    imprimir(r_.pieReporte);
    // The last page's footer is only added here.
    if (doc_)
        cerrarPagina(doc_->paginas() - 1);
}

// The start routine runs before the read and before the page layout is taken, so the source,
// margins and orientation it sets apply. The title falls back to the name.
std::shared_ptr<Documento> Reporte::ejecutar()
{
    alIniciar();
    db::Answer datos = leerDatos();
    auto doc = std::make_shared<Documento>(disposicion());
    doc->titulo = titulo.isEmpty() ? nombre : titulo;
    Maquetador m(*this, doc.get(), std::move(datos), datos_ || sentencia_);
    m.correr();
    return doc;
}

} // namespace reportes
