/*
 * Builds the landscape order documents. The arOrdenDocumento constructor lays out the page footer
 * and a report header (company frame, form data, date, state and number boxes, labelled fields),
 * in one of two variants chosen by tipado. Derived classes add detail subreports through
 * materiales, the approval frame through marcoAutorizado, and their own footers. alIniciar drops
 * the old subreports and calls the virtual cablear, whose helpers create new ones, each with a
 * call built by seccion from tag. arOrden uses the untyped header, both materials, and a footer
 * with signatures and a bar picture.
 */
#include "orders/arOrden.h"
#include "orders/Comun.h"
#include "orders/arOrdenComun.h"
#include "orders/arOrdenDetalle.h"
#include "orders/arOrdenFirma.h"
#include "orders/arOrdenME.h"
#include "orders/arOrdenMP.h"
#include <QPainter>

using namespace reportes;
using ordenes::doc::narrow;

namespace {

// The fixed bar-code picture of the type-0 page footer.
QImage codigoBarras()
{
    QImage img(216, 72, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const int anchos[] = {2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 1, 2, 3, 1, 2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1, 2, 3, 1,
                          1, 2, 1, 1, 3, 2, 1, 2, 1, 3, 1, 1, 2, 2, 1, 3, 1, 2, 1, 1};
    // Bars alternate, starting black at x 8, and each entry is a width in units of 2 px. Drawing
    // stops before a bar would pass 208, so no bar reaches the last 8 px of the 216 px image.
    int x = 8;
    bool negro = true;
    for (int a : anchos) {
        if (x + 2 * a > 208)
            break;
        if (negro)
            p.fillRect(x, 4, 2 * a, 64, Qt::black);
        x += 2 * a;
        negro = !negro;
    }
    return img;
}

} // namespace

arOrdenDocumento::arOrdenDocumento(const Forma& forma, bool tipado)
{
    nombre = QString::fromLatin1(forma.nombre);
    titulo = QString::fromLatin1(forma.titulo);
    papel = QPageSize(QPageSize::Letter);
    orientacion = QPageLayout::Landscape;
    setMargenes(360, 360, 360, 360);
    anchoImpresion = 15120;

    const Fuente t = narrow(8.5, true), f = narrow(9);
    Seccion& rh = encabezadoReporte;
    // The top row is five frames side by side: company 0–6570, form data 6570–8100, date
    // 8100–10170, state 10170–13410 and number 13410–15030.
    rh.rectangulo(QRect(0, 0, 6570, 720), QStringLiteral("MarcoCorp"));
    LogCorp = &rh.imagen(QStringLiteral("LogCorp"), QRect(0, 0, 1530, 720));
    NomCorp = &rh.etiqueta(QStringLiteral("NomCorp"), QRect(1620, 0, 4860, 270), QStringLiteral("NomCorp"), narrow(11, true),
                           Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lTitulo"), QRect(1620, 270, 4860, 240), titulo, narrow(10, true), Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lCodigo"), QRect(1620, 450, 4860, 270), QString::fromLatin1(forma.codigo), narrow(10, true),
                Alineacion::Centro);
    rh.rectangulo(QRect(6570, 0, 1530, 720), QStringLiteral("MarcoForma"));
    rh.etiqueta(QStringLiteral("lEmision"), QRect(6570, 0, 1530, 220), QStringLiteral("Fecha de emisión:"), narrow(8),
                Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lEmisionFecha"), QRect(6570, 220, 1530, 220), QString::fromLatin1(forma.emision), narrow(8),
                Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lVersionForma"), QRect(6570, 450, 1530, 270), QString::fromUtf8(forma.version), narrow(8),
                Alineacion::Centro);

    // Date, state and number, each heading over its value.
    rh.etiqueta(QStringLiteral("lhFecha"), QRect(8100, 0, 2070, 360), QStringLiteral("Fecha"), t, Alineacion::Centro);
    // tipado picks a date-only format; the untyped header also shows the time.
    rh.campo(QStringLiteral("fFecha"), QRect(8100, 360, 2070, 360), QStringLiteral("FECHA"),
             tipado ? QStringLiteral("dd-MMM-yyyy") : QStringLiteral("dd-MMM-yyyy  hh:mm:ss AMPM"), f, Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lhEstado"), QRect(10170, 0, 3240, 360), QStringLiteral("Estado"), t, Alineacion::Centro);
    rh.campo(QStringLiteral("fEstado"), QRect(10170, 360, 3240, 360), QStringLiteral("ESTADO"), {}, f, Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lhNumero"), QRect(13410, 0, 1620, 360), QStringLiteral("Numero"), t, Alineacion::Centro);
    rh.campo(QStringLiteral("fNumero"), QRect(13410, 360, 1620, 360), QStringLiteral("IDORDENPRODUCCION"), QStringLiteral("#,##0"),
             narrow(14, true), Alineacion::Centro);
    // Draws the frames of the three value boxes, with the width following x: 2070 at 8100, 3240 at
    // 10170 and 1620 at 13410.
    for (int x : {8100, 10170, 13410})
        rh.rectangulo(QRect(x, 0, x == 10170 ? 3240 : (x == 8100 ? 2070 : 1620), 720));

    const QString fechaHora = QStringLiteral("dd-MMM-yyyy h:mm AM/PM"), fecha = QStringLiteral("dd-mmm-yyyy");
    // par always adds the caption but adds the field only when campo is not null, which lets the
    // typed variant print captions without a value.
    auto par = [&](const char* etiqueta, const QString& texto, QRect caja, const char* campo, const char* columna,
                   QRect cajaCampo, const QString& formato = {}) {
        rh.etiqueta(QString::fromLatin1(etiqueta), caja, texto, t);
        if (campo)
            rh.campo(QString::fromLatin1(campo), cajaCampo, QString::fromLatin1(columna), formato, f);
    };
    par("lArea", QStringLiteral("Area:"), QRect(0, 900, 2250, 270), "fArea", "Area", QRect(2250, 900, 3510, 270));
    par("lIdArticulo", QStringLiteral("Codigo:"), QRect(7740, 900, 1170, 270), "fIdArticulo", "IdArticulo",
        QRect(8910, 900, 900, 270));
    par("lFormula", QStringLiteral("Artículo:"), QRect(9810, 900, 630, 270), "fFormula", "Formula", QRect(10440, 900, 4590, 270));
    par("lResponsable", QStringLiteral("Persona Responsable:"), QRect(0, 1170, 2250, 270), "fResponsable", "Responsable",
        QRect(2250, 1170, 3510, 270));
    par("lLoteProd", QStringLiteral("Produccion:"), QRect(11250, 1170, 900, 270), "fLoteProd", "LoteProd",
        QRect(12150, 1170, 990, 270), fecha);
    par("lLoteVence", QStringLiteral("Vencimiento:"), QRect(13140, 1170, 900, 270), "fLoteVence", "LoteVence",
        QRect(14040, 1170, 990, 270), fecha);
    par("lInicio", QStringLiteral("Fecha y Hora de Inicio:"), QRect(0, 1440, 2250, 270), "fInicio", "fInicio",
        QRect(2250, 1440, 3510, 270), fechaHora);
    par("lClasificacion", QStringLiteral("Clasificación:"), QRect(7740, 1440, 1170, 270), "fClasificacion", "Clasificacion",
        QRect(8910, 1440, 2340, 270));
    par("lFin", QStringLiteral("Fecha y Hora de Finallización:"), QRect(0, 1710, 2250, 270), "fFin", "fFin",
        QRect(2250, 1710, 3510, 270), fechaHora);
    // Hidden; only the type-0 signature block reads it.
    rh.campo(QStringLiteral("fAuditor"), QRect(5850, 1710, 1800, 270), QStringLiteral("AuditorCalidad")).visible = false;
    // The untyped header carries the lot number, the version and both subreport placeholders, and
    // is 2340 high. The typed header prints captions over hand-filled blanks, moves the detail
    // subreport to 2070, has no srOrdenFirma placeholder and is 2880 high, so cablearFirma fits
    // only the untyped layout.
    if (!tipado) {
        par("lNumeroLote", QStringLiteral("No. de Lote:"), QRect(7740, 1170, 1170, 270), "fNumeroLote", "NumeroLote",
            QRect(8910, 1170, 2340, 270));
        par("lVersion", QStringLiteral("Versión:"), QRect(11250, 1440, 1170, 270), "fVersion", "Version",
            QRect(12420, 1440, 2610, 270));
        rh.subreporte(QStringLiteral("srDetalleOrden"), QRect(7380, 1890, 7650, 270));
        rh.subreporte(QStringLiteral("srOrdenFirma"), QRect(0, 2070, 5760, 270));
        rh.alto = 2340;
    } else {
        par("lFormulaMaestra", QStringLiteral("NO. de Formula Maestra"), QRect(7740, 1170, 2250, 270), nullptr, nullptr, {});
        par("lNumeroLote", QStringLiteral("No. de Lote:"), QRect(11250, 1440, 900, 270), "fNumeroLote", "NumeroLote",
            QRect(12150, 1440, 2880, 270));
        par("lFormaFisica", QStringLiteral("Forma Física:"), QRect(7740, 1710, 1170, 270), nullptr, nullptr, {});
        par("lEquipo", QStringLiteral("Equipo a Utilizar"), QRect(11250, 1710, 900, 270), nullptr, nullptr, {});
        rh.control(QStringLiteral("lEquipo"))->fuente = narrow(7, true);
        // The blank spaces after them are filled in by hand.
        rh.linea(QPoint(8910, 1950), QPoint(11160, 1950));
        rh.linea(QPoint(12150, 1950), QPoint(15030, 1950));
        rh.subreporte(QStringLiteral("srDetalleOrden"), QRect(7380, 2070, 7650, 270));
        rh.alto = 2880;
    }

    // Page footer: date and time of the document, the printing user, "PAGINA: n DE: m".
    Seccion& pf = piePagina;
    pf.alto = 900;
    // All footer items sit between 12240 and 15030, which leaves the left of the 900-high footer
    // to the derived class, as with arOrden's bar picture and signatures.
    pf.campo(QStringLiteral("fReportDate"), QRect(12240, 450, 1440, 180), QStringLiteral("REPORTDATE"),
             QStringLiteral("dd-MMM-yyyy   HH:MM:SS"), narrow(7));
    lUsuario = &pf.etiqueta(QStringLiteral("lUsuario"), QRect(13680, 450, 1350, 180), QStringLiteral("lUsuario"), narrow(7),
                            Alineacion::Derecha);
    pf.etiqueta(QStringLiteral("lPagina"), QRect(12240, 630, 720, 180), QStringLiteral("PAGINA:"), narrow(7));
    pf.numeroPagina(QStringLiteral("fPagina"), QRect(12960, 630, 540, 180), narrow(7));
    pf.etiqueta(QStringLiteral("lDe"), QRect(13680, 630, 450, 180), QStringLiteral("DE:"), narrow(7));
    pf.totalPaginas(QStringLiteral("fPaginas"), QRect(14130, 630, 540, 180), narrow(7));
    pf.linea(QPoint(12240, 825), QPoint(15030, 825));
}

db::ServerCall arOrdenDocumento::seccion(const char* opcion) const
{
    // Every subreport calls the same procedure as the header and differs only in OPCION: "02" for
    // detail, "03" for raw materials and "04" for packing. The order comes from tag, so tag must
    // be set before the print.
    db::ServerCall s(QStringLiteral("zubRepProduccionOrdenI"));
    s.add(QStringLiteral("OPCION"), db::Value(QString::fromLatin1(opcion)))
        .add(QStringLiteral("IdOrdenProduccion"), ordenes::desnudo(tag));
    return s;
}

void arOrdenDocumento::alIniciar()
{
    // The margins and orientation set at construction are applied again each time.
    setMargenes(360, 360, 360, 360);
    orientacion = QPageLayout::Landscape;
    // A pointer that this type's cablear does not rewire ends up null rather than holding the
    // previous run's object; arOrden's header hook checks srOrdenFirma for exactly this.
    srDetalleOrden.reset();
    srOrdenFirma.reset();
    srOrdenMP.reset();
    srOrdenME.reset();
    cablear();
}

// cablearDetalle, cablearMP and cablearME each create a new subreport, give it the parent's
// connection and its seccion call, and attach it to the placeholder of the same name, which must
// exist in the layout.
void arOrdenDocumento::cablearDetalle()
{
    srDetalleOrden = std::make_shared<arOrdenDetalle>();
    srDetalleOrden->setFuente(conexion(), seccion("02"));
    control(QStringLiteral("srDetalleOrden"))->subreporte = srDetalleOrden;
}

void arOrdenDocumento::cablearFirma()
{
    srOrdenFirma = std::make_shared<arOrdenFirma>();
    // The signature subreport gets no call of its own.
    control(QStringLiteral("srOrdenFirma"))->subreporte = srOrdenFirma;
}

void arOrdenDocumento::cablearMP()
{
    srOrdenMP = std::make_shared<arOrdenMP>();
    srOrdenMP->setFuente(conexion(), seccion("03"));
    control(QStringLiteral("srOrdenMP"))->subreporte = srOrdenMP;
}

void arOrdenDocumento::cablearME()
{
    srOrdenME = std::make_shared<arOrdenME>();
    srOrdenME->setFuente(conexion(), seccion("04"));
    control(QStringLiteral("srOrdenME"))->subreporte = srOrdenME;
}

void arOrdenDocumento::materiales(bool empaque)
{
    // With packing, the detail is 720 high, with raw materials at 0 and packing at 360; without
    // it, only the raw-material subreport fills 360. cablearME needs the srOrdenME placeholder,
    // which only materiales(true) adds.
    detalle.alto = empaque ? 720 : 360;
    detalle.subreporte(QStringLiteral("srOrdenMP"), QRect(0, 0, 15120, 360));
    if (empaque)
        detalle.subreporte(QStringLiteral("srOrdenME"), QRect(0, 360, 15120, 360));
}

void arOrdenDocumento::marcoAutorizado()
{
    // The frame spans 2070 to 2880, the bottom of the typed header, with its caption on the last
    // 270.
    encabezadoReporte.rectangulo(QRect(0, 2070, 5760, 810), QStringLiteral("MarcoAutorizado"));
    encabezadoReporte.etiqueta(QStringLiteral("lblAutorizado"), QRect(90, 2610, 5580, 270), QStringLiteral("Autorizado por AC"),
                               narrow(8, true), Alineacion::Centro);
}

// ---- Type 0

arOrden::arOrden()
    : arOrdenDocumento({"arOrden", "ORDEN DE PRODUCCION", "PR-R024", "Jun-2020", "Versión: 01"}, false)
{
    // Both material subreports are added, so all four cablear helpers find their placeholders.
    materiales(true);

    // The signature block names the quality auditor.
    encabezadoReporte.alFormatear = [this](Seccion&, const Fila& f) {
        if (srOrdenFirma)
            srOrdenFirma->lblAutorizado->texto = QStringLiteral("Autorizado por: ") + f.valor(QStringLiteral("AuditorCalidad")).str();
    };

    Seccion& pf = piePagina;
    // The bar picture sits at the left of the footer, from 0 to 1080, before the three signature
    // rules.
    pf.imagen(QStringLiteral("imgCodigoBarras"), QRect(0, 450, 1080, 360), codigoBarras());
    const struct {
        const char* nombre;
        const char* texto;
        int x1, x2;
    } firmas[] = {{"lEmitidaPor", "Emitida por: ", 1440, 4860},
                  {"lDespachoMetrologia", "Despacho de Materiales por Metrologia", 5130, 8370},
                  {"lRecibidaPor", "Recibida Por: Auxiliar de Produccion", 8640, 11880}};
    // Each signature is a rule at 450 with its caption 90 below and as wide as the rule; for
    // example, 1440 to 4860 gives a 3420-wide caption.
    for (const auto& s : firmas) {
        pf.linea(QPoint(s.x1, 450), QPoint(s.x2, 450));
        pf.etiqueta(QString::fromLatin1(s.nombre), QRect(s.x1, 540, s.x2 - s.x1, 225), QString::fromLatin1(s.texto), narrow(8),
                    Alineacion::Centro);
    }
    // The fixed text of lEmitidaPor is replaced on each row with the creating user from
    // UsuarioCrea.
    pf.alFormatear = [](Seccion& s, const Fila& f) {
        s.control(QStringLiteral("lEmitidaPor"))->texto = QStringLiteral("Emitida por: ") + f.valor(QStringLiteral("UsuarioCrea")).str();
    };

    Seccion& rf = pieReporte;
    rf.alto = 720;
    rf.etiqueta(QStringLiteral("lObservaciones"), QRect(90, 0, 1350, 225), QStringLiteral("OBSERVACIONES:"), narrow(9, true));
    Control& o = rf.campo(QStringLiteral("fObservaciones"), QRect(1440, 0, 12240, 630), QStringLiteral("Observaciones"), {},
                          narrow(9));
    o.multilinea = true;
    // The notes may break over several lines, and the field grows with them.
    o.crece = true;
}

void arOrden::cablear()
{
    // All four subreports are wired, matching the placeholders in arOrden's layout: the untyped
    // header plus materiales(true).
    cablearDetalle();
    cablearFirma();
    cablearMP();
    cablearME();
}
