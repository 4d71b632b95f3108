/*
 * Builds the packing-material sheet on the shared material-sheet base. A tall header holds the
 * order's area, responsible person, start and end, a frame for quality approval and the column
 * captions. Then comes one line per lot and a footer of totals, signature lines and notes. The
 * first-line rule and the zero blanking come from reglas, so every control name passed to it must
 * be created first.
 */
#include "orders/arOrdenME.h"

using namespace reportes;
using ordenes::doc::narrow;

arOrdenME::arOrdenME()
{
    nombre = QStringLiteral("arOrdenME");
    anchoImpresion = 15120;
    const Fuente t = narrow(8, true), f = narrow(8);
    const QString n4 = QStringLiteral("#,##0.0000");

    Seccion& rh = encabezadoReporte;
    rh.alto = 2070;
    lMateriales = &rh.etiqueta(QStringLiteral("lMateriales"), QRect(90, 0, 13770, 270), QStringLiteral("MATERIAL DE EMPAQUE"),
                               narrow(10, true), Alineacion::Centro);
    const struct {
        const char* etiqueta;
        const char* texto;
        const char* campo;
        const char* columna;
        const char* formato;
    } bloque[] = {{"lArea", "Area:", "fArea", "Area", ""},
                  {"lResponsable", "Persona Responsable:", "fResponsable", "Responsable", ""},
                  {"lInicio", "Fecha y Hora de Inicio:", "fInicio", "fInicio", "dd-MMM-yyyy h:mm AM/PM"},
                  {"lFin", "Fecha y Hora de Finallización:", "fFin", "fFin", "dd-MMM-yyyy h:mm AM/PM"}};
    // Four caption/field rows, 270 apart: y takes 450, 720, 990 and 1260, the last one level with
    // the approval caption inside the frame.
    int y = 450;
    for (const auto& b : bloque) {
        rh.etiqueta(QString::fromLatin1(b.etiqueta), QRect(90, y, 2250, 225), QString::fromUtf8(b.texto), t);
        rh.campo(QString::fromLatin1(b.campo), QRect(2340, y, 3510, 225), QString::fromLatin1(b.columna),
                 QString::fromLatin1(b.formato), f);
        y += 270;
    }
    rh.rectangulo(QRect(6030, 450, 5760, 1080), QStringLiteral("MarcoAC"));
    rh.etiqueta(QStringLiteral("lAutorizadoAC"), QRect(6120, 1260, 5580, 225), QStringLiteral("Autorizado por AC"), t,
                Alineacion::Centro);
    const struct {
        const char* nombre;
        const char* texto;
        int x, ancho;
    } titulos[] = {{"lhCodigo", "Codigo", 90, 630},           {"lhArticulo", "Material de Empaque", 720, 5040},
                   {"lhProveedor", "Proveedor", 5760, 2880},  {"lhCanR", "Cant. Req.", 8640, 720},
                   {"lhCanDes", "Cant. Desp.", 9360, 720},    {"lhCanDev", "Cant. Dev.", 10080, 720},
                   {"lhLote", "Lote", 10800, 1440},           {"lhCantidadK", "Cant. Lote", 12240, 720},
                   {"lhFirma", "Firma AC", 12960, 900}};
    // The captions at 1800 sit above the rule at 2040, inside the 2070-high header, and each one
    // lines up with the detail field below it.
    for (const auto& h : titulos)
        rh.etiqueta(QString::fromLatin1(h.nombre), QRect(h.x, 1800, h.ancho, 225), QString::fromLatin1(h.texto), narrow(7, true),
                    Alineacion::Centro);
    rh.linea(QPoint(90, 2040), QPoint(13860, 2040));

    Seccion& d = detalle;
    d.alto = 240;
    // A rule at 232 inside a 240-high line draws a separator under every lot.
    d.linea(QPoint(90, 232), QPoint(13860, 232));
    d.campo(QStringLiteral("fCodigo"), QRect(90, 0, 630, 225), QStringLiteral("Codigo"), {}, f);
    d.campo(QStringLiteral("fArticulo"), QRect(720, 0, 5040, 225), QStringLiteral("Articulo"), {}, f);
    d.campo(QStringLiteral("fProveedor"), QRect(5760, 0, 2880, 225), QStringLiteral("Proveedor"), {}, f);
    d.campo(QStringLiteral("fCanR"), QRect(8640, 0, 720, 225), QStringLiteral("CantidadReq"), n4, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fCanDes"), QRect(9360, 0, 720, 225), QStringLiteral("CantidadDes"), n4, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fCanDev"), QRect(10080, 0, 720, 225), QStringLiteral("CantidadDev"), n4, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fLote"), QRect(10845, 0, 1395, 225), QStringLiteral("Lote"), {}, f);
    d.campo(QStringLiteral("fCantidadK"), QRect(12240, 0, 720, 225), QStringLiteral("CantK"), n4, f, Alineacion::Derecha);
    // An empty label under Firma AC leaves a blank cell on each line.
    d.etiqueta(QStringLiteral("lFirma"), QRect(13005, 0, 810, 225), {}, f);
    // Code, name and the three quantities show only on a material's first lot; Proveedor, Lote and
    // CantK print on every line.
    reglas({QStringLiteral("fCodigo"), QStringLiteral("fArticulo"), QStringLiteral("fCanR"), QStringLiteral("fCanDes"),
            QStringLiteral("fCanDev")});

    Seccion& rf = pieReporte;
    rf.linea(QPoint(8640, 15), QPoint(10800, 15));
    rf.etiqueta(QStringLiteral("lTotal"), QRect(7650, 30, 990, 225), QStringLiteral("TOTAL:"), t);
    rf.campo(QStringLiteral("tCantidadReq"), QRect(8640, 30, 720, 225), QStringLiteral("tCantidadReq"), n4, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("tCantidadDes"), QRect(9360, 30, 720, 225), QStringLiteral("tCantidadDes"), n4, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("tCantidadDev"), QRect(10080, 30, 720, 225), QStringLiteral("tCantidadDev"), n4, t, Alineacion::Derecha);
    // Signature lines sit at 720 with captions at 810. Because xObs is not 1440, the notes caption
    // starts at 270, and the footer ends up 1350 + 480 = 1830 high.
    firmasYObservaciones(720, 1620, 1350);
}
