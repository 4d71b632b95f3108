/*
 * Lays out the formula master printout entirely in the constructor. The page header carries the
 * logo, company name, title and form code, plus a frame with the formula's type, product, version
 * and date fields. One group per IdxFormula value repeats its column headings on each page, prints
 * a detail row per component and ends with a footer that sums Porcentaje, followed by a page
 * break. The page footer holds three signature boxes, the report date, the printing user and "page
 * n of m". Positions share the units of anchoImpresion, and alIniciar sets the margins when the
 * report starts.
 */
#include "formulas/arCat_Formulas.h"

using namespace reportes;

namespace {

// Sets only the size and the weight; the family stays whatever Fuente defaults to.
Fuente arial(double pt = 10, bool negrita = false)
{
    Fuente f;
    f.puntos = pt;
    f.negrita = negrita;
    return f;
}

// Sets the family and the size explicitly; the weight stays at Fuente's default.
Fuente narrow(double pt)
{
    Fuente f;
    f.familia = QStringLiteral("Arial Narrow");
    f.puntos = pt;
    return f;
}

} // namespace

arCat_Formulas::arCat_Formulas()
{
    nombre = QStringLiteral("arCat_Formulas");
    titulo = QStringLiteral("FORMULA MAESTRA");
    papel = QPageSize(QPageSize::Letter);
    orientacion = QPageLayout::Portrait;
    // The frames and lines below reach x = 10800, which fits within this printable width of 10845.
    anchoImpresion = 10845;

    // Page header: logo, company, title and form code, then the formula's header values in a frame.
    Seccion& ph = encabezadoPagina;
    ph.nombre = QStringLiteral("PageHeader");
    // Header height 3225 holds the 1440-high logo band plus the frame from 1440 to 3150 (1440 +
    // 1710).
    ph.alto = 3225;
    // The logo, company name and user controls are kept as members so the launcher can fill them
    // after construction.
    LogCorp = &ph.imagen(QStringLiteral("LogCorp"), QRect(0, 0, 1440, 1440));
    NomCorp = &ph.etiqueta(QStringLiteral("NomCorp"), QRect(1440, 0, 7920, 360), QStringLiteral("NomCorp"), narrow(14.5),
                           Alineacion::Centro);
    ph.etiqueta(QStringLiteral("lTitulo"), QRect(1440, 360, 7920, 360), QStringLiteral("FORMULA MAESTRA"), narrow(14.5),
                Alineacion::Centro);
    ph.etiqueta(QStringLiteral("lCodigo"), QRect(1440, 720, 7920, 360), QStringLiteral("GT.ID-R001"), narrow(14.5),
                Alineacion::Centro);
    // The frame spans 1440 to 3150. It encloses four label and field rows starting at 1620, 1980,
    // 2340 and 2700, spaced 360 apart.
    ph.rectangulo(QRect(0, 1440, 10800, 1710));
    ph.etiqueta(QStringLiteral("lTipo"), QRect(90, 1620, 2340, 270), QStringLiteral("Tipo de Formulación:"), arial(10, true));
    ph.etiqueta(QStringLiteral("lProducto"), QRect(90, 1980, 2340, 270), QStringLiteral("Producto:"), arial(10, true));
    ph.etiqueta(QStringLiteral("lVersion"), QRect(90, 2340, 2340, 270), QStringLiteral("Versión:"), arial(10, true));
    ph.etiqueta(QStringLiteral("lFecha"), QRect(90, 2700, 2340, 270), QStringLiteral("Fecha:"), arial(10, true));
    ph.campo(QStringLiteral("fTipo"), QRect(2520, 1620, 7560, 270), QStringLiteral("Tipo"));
    ph.campo(QStringLiteral("fProducto"), QRect(2520, 1980, 7560, 270), QStringLiteral("Producto"));
    ph.campo(QStringLiteral("fVersion"), QRect(2520, 2340, 7560, 270), QStringLiteral("Version"));
    // Only the date field gets a display format, "dd-mmm-yyyy"; the other three print their values
    // as they come.
    ph.campo(QStringLiteral("fFecha"), QRect(2520, 2700, 7560, 270), QStringLiteral("Fecha"), QStringLiteral("dd-mmm-yyyy"));

    // One group per formula: column headings (again on each further page of the formula), the sum at
    // its end and a page break after it.
    Grupo& g = agregarGrupo(QStringLiteral("ghFormula"), QStringLiteral("IdxFormula"), 390, 270,
                            QStringLiteral("gfFormula"));
    g.repetirEncabezado = true;
    g.encabezado.etiqueta(QStringLiteral("lhCodigo"), QRect(0, 90, 1350, 270), QStringLiteral("Codigo"), arial(10, true));
    g.encabezado.etiqueta(QStringLiteral("lhIngrediente"), QRect(1440, 90, 4320, 270), QStringLiteral("Ingrediente"),
                          arial(10, true));
    g.encabezado.etiqueta(QStringLiteral("lhProveedor"), QRect(5850, 90, 4050, 270), QStringLiteral("Proveedor"),
                          arial(10, true));
    g.encabezado.etiqueta(QStringLiteral("lhPorcentaje"), QRect(9990, 90, 810, 270), QStringLiteral("%"), arial(10, true),
                          Alineacion::Centro);
    // The rule at y = 360 sits just under the heading labels, which run from 90 to 360.
    g.encabezado.linea(QPoint(0, 360), QPoint(10800, 360));

    Seccion& d = detalle;
    // A detail height of 285 leaves 15 units between the 270-high row boxes.
    d.alto = 285;
    d.campo(QStringLiteral("fCodigo"), QRect(0, 0, 1350, 270), QStringLiteral("Codigo"), {}, narrow(8.5));
    d.campo(QStringLiteral("fArticulo"), QRect(1440, 0, 4320, 270), QStringLiteral("Articulo"), {}, narrow(8.5));
    d.campo(QStringLiteral("fProveedor"), QRect(5850, 0, 4050, 270), QStringLiteral("Proveedor"), {}, narrow(8.5));
    d.campo(QStringLiteral("fPorcentaje"), QRect(9990, 0, 810, 270), QStringLiteral("Porcentaje"), QStringLiteral("0.00%"),
            narrow(8.5), Alineacion::Derecha);
    d.rectangulo(QRect(0, 0, 10800, 270));
    // The dividers fall in the gaps between the cells: code ends at 1350, ingredient spans 1440 to
    // 5760, supplier 5850 to 9900 and percentage starts at 9990.
    for (int x : {1350, 5760, 9900})
        d.linea(QPoint(x, 0), QPoint(x, 270));

    g.pie.etiqueta(QStringLiteral("lSumatoria"), QRect(5850, 0, 4050, 270), QStringLiteral("Sumatoria"), arial(8.5, true),
                   Alineacion::Derecha);
    // Bound to the same Porcentaje field as the detail cell, with the same "0.00%" format, so the
    // sum lines up under the shares.
    Control& suma = g.pie.campo(QStringLiteral("fSumatoria"), QRect(9990, 0, 810, 270), QStringLiteral("Porcentaje"),
                                QStringLiteral("0.00%"), narrow(8.5), Alineacion::Derecha);
    suma.resumen = Control::Resumen::SumaGrupo;
    // Tying the sum to ghFormula makes it total one formula's rows rather than the whole report.
    suma.grupo = QStringLiteral("ghFormula");
    // Each formula's footer ends its page, so the next formula starts on a fresh page.
    g.pie.nuevaPaginaDespues = true;

    // Page footer: three signature boxes, the report's date, the printing user and the page count.
    Seccion& pf = piePagina;
    // The footer is 2055 high. The signature frame takes 0 to 1170, and the date, user and page
    // lines sit below it from 1440.
    pf.alto = 2055;
    pf.rectangulo(QRect(0, 0, 10800, 1170));
    pf.linea(QPoint(0, 450), QPoint(10800, 450));
    pf.linea(QPoint(3600, 0), QPoint(3600, 1170));
    // Verticals at 3600 and 7200 split the 10800-wide frame into three 3600-wide boxes; the rule
    // at 450 separates their titles from the space for signing.
    pf.linea(QPoint(7200, 0), QPoint(7200, 1170));
    pf.etiqueta(QStringLiteral("lIngresada"), QRect(90, 90, 3420, 270), QStringLiteral("Fórmula Ingresada Por:"),
                arial(10, true));
    pf.etiqueta(QStringLiteral("lRevisada"), QRect(3690, 90, 3420, 270), QStringLiteral("Fórmula Revisada Por:"),
                arial(10, true));
    pf.etiqueta(QStringLiteral("lAutorizada"), QRect(7290, 90, 3420, 270), QStringLiteral("Fórmula Autorizada Por:"),
                arial(10, true));
    // The first box prints the Usuario field of the data, under "Fórmula Ingresada Por:".
    pf.campo(QStringLiteral("fUsuario"), QRect(90, 630, 3420, 270), QStringLiteral("Usuario"));
    // The layout's fixed picture is left blank.
    pf.imagen(QStringLiteral("imgPie"), QRect(90, 1440, 1080, 360));
    pf.campo(QStringLiteral("fReportDate"), QRect(7290, 1440, 1440, 180), QStringLiteral("REPORTDATE"),
             QStringLiteral("dd-MMM-yyyy   HH:MM:SS"), arial(6));
    // The text "lUsuario" is what prints unless the launcher replaces it through this member.
    lUsuario = &pf.etiqueta(QStringLiteral("lUsuario"), QRect(9450, 1440, 1350, 180), QStringLiteral("lUsuario"), arial(6),
                            Alineacion::Derecha);
    pf.linea(QPoint(7200, 1620), QPoint(10800, 1620));
    pf.etiqueta(QStringLiteral("lPagina"), QRect(9000, 1620, 540, 180), QStringLiteral("PAGINA:"), arial(6));
    pf.numeroPagina(QStringLiteral("fPagina"), QRect(9540, 1620, 450, 180), arial(6));
    pf.etiqueta(QStringLiteral("lDe"), QRect(9990, 1620, 360, 180), QStringLiteral("DE:"), arial(6));
    // Together these read "PAGINA: n DE: m", with the current page number followed by the total
    // page count.
    pf.totalPaginas(QStringLiteral("fPaginas"), QRect(10350, 1620, 450, 180), arial(6));
}

void arCat_Formulas::alIniciar()
{
    // The margins are applied from the alIniciar hook when the report starts, not in the
    // constructor.
    setMargenes(720, 700, 720, 700);
}
