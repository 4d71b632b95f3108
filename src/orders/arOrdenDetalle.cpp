/*
 * Builds the order-detail subreport. It has a header of column captions, one detail line per
 * presentation with ordered and produced quantity and kilos and their yield, and a totals footer.
 * Produced figures and yields that are zero print white, so a presentation not yet produced shows
 * only its ordered side.
 */
#include "orders/arOrdenDetalle.h"
#include "orders/arOrdenComun.h"

using namespace reportes;
using ordenes::doc::narrow;

arOrdenDetalle::arOrdenDetalle()
{
    nombre = QStringLiteral("arOrdenDetalle");
    anchoImpresion = 7650;
    const Fuente t = narrow(8, true);

    Seccion& rh = encabezadoReporte;
    rh.alto = 720;
    rh.etiqueta(QStringLiteral("lDetalleOrden"), QRect(90, 0, 7200, 270), QStringLiteral("DETALLE DE ORDEN"), narrow(9, true));
    rh.etiqueta(QStringLiteral("lRequerida"), QRect(2970, 270, 1440, 180), QStringLiteral("Cantidad Requerida"), t, Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lProducida"), QRect(4410, 270, 1440, 180), QStringLiteral("Cantidad Producida"), t, Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lRendimiento"), QRect(5850, 270, 1440, 180), QStringLiteral("Rendimiento"), t, Alineacion::Centro);
    rh.etiqueta(QStringLiteral("lPresentacion"), QRect(90, 450, 2880, 225), QStringLiteral("Presentacion"), t);
    // Three caption pairs, one per 1440-wide group: x takes 2970, 4410 and 5850, and each group
    // splits into a Cantidad half and a Kilos half of 720 over the detail fields below.
    int x = 2970;
    for (int i = 0; i < 3; ++i) {
        rh.etiqueta(QStringLiteral("lCantidad%1").arg(i + 1), QRect(x, 450, 720, 225), QStringLiteral("Cantidad"), t, Alineacion::Derecha);
        rh.etiqueta(QStringLiteral("lKilos%1").arg(i + 1), QRect(x + 720, 450, 720, 225), QStringLiteral("Kilos"), t, Alineacion::Derecha);
        x += 1440;
    }
    // The rule at 690 closes the 720-high header just under the caption row that starts at 450.
    rh.linea(QPoint(90, 690), QPoint(7290, 690));

    const Fuente f = narrow(8);
    // Quantities print with two decimals and thousands separators, and yields as a whole
    // percentage.
    const QString n2 = QStringLiteral("#,##0.00"), pc = QStringLiteral("0%");
    Seccion& d = detalle;
    d.alto = 225;
    d.campo(QStringLiteral("fPresentacion"), QRect(90, 0, 2880, 225), QStringLiteral("Presentacion"), {}, f);
    d.campo(QStringLiteral("fCantidad"), QRect(2970, 0, 720, 225), QStringLiteral("Cantidad"), n2, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fKilos"), QRect(3690, 0, 720, 225), QStringLiteral("Kilos"), n2, f, Alineacion::Derecha);
    d.campo(QStringLiteral("fCantidadProducida"), QRect(4410, 0, 720, 225), QStringLiteral("CantidadProducida"), n2, f,
            Alineacion::Derecha);
    d.campo(QStringLiteral("fKilosProducidos"), QRect(5130, 0, 720, 225), QStringLiteral("KilosProducidos"), n2, f,
            Alineacion::Derecha);
    d.campo(QStringLiteral("fCantidadRendimiento"), QRect(5850, 0, 720, 225), QStringLiteral("RendimientoCantidad"), pc, f,
            Alineacion::Derecha);
    d.campo(QStringLiteral("fKilosRendimiento"), QRect(6570, 0, 720, 225), QStringLiteral("RendimientoKilos"), pc, f,
            Alineacion::Derecha);
    // Only the produced and yield columns are blanked on zero; the ordered Cantidad and Kilos
    // always print.
    d.alFormatear = [](Seccion& s, const Fila& fila) {
        for (const char* n : {"fCantidadProducida", "fKilosProducidos", "fCantidadRendimiento", "fKilosRendimiento"})
            ordenes::doc::ocultarCero(s.control(QString::fromLatin1(n)), fila);
    };

    // The totals sit on the same x positions as the detail columns and read the s* columns of the
    // row they are given.
    Seccion& rf = pieReporte;
    rf.alto = 270;
    rf.linea(QPoint(2970, 15), QPoint(7290, 15));
    rf.etiqueta(QStringLiteral("lTotal"), QRect(2160, 30, 810, 225), QStringLiteral("TOTAL:"), t);
    rf.campo(QStringLiteral("sCantidad"), QRect(2970, 30, 720, 225), QStringLiteral("sCantidad"), n2, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("sKilos"), QRect(3690, 30, 720, 225), QStringLiteral("sKilos"), n2, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("sCantidadP"), QRect(4410, 30, 720, 225), QStringLiteral("sCantidadP"), n2, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("sKilosP"), QRect(5130, 30, 720, 225), QStringLiteral("sKilosP"), n2, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("sCantidadR"), QRect(5850, 30, 720, 225), QStringLiteral("sCantidadR"), pc, t, Alineacion::Derecha);
    rf.campo(QStringLiteral("sKilosR"), QRect(6570, 30, 720, 225), QStringLiteral("sKilosR"), pc, t, Alineacion::Derecha);
    rf.alFormatear = [](Seccion& s, const Fila& fila) {
        // Only a zero turns white; the ordered totals always show.
        for (const char* n : {"sCantidadP", "sCantidadR", "sKilosP", "sKilosR"}) {
            Control* c = s.control(QString::fromLatin1(n));
            if (ordenes::doc::esCero(c, fila))
                c->color = Qt::white;
        }
    };
}

void arOrdenDetalle::alIniciar()
{
    // With zero margins, the x positions above are measured from the subreport's left edge.
    setMargenes(0, 0, 0, 0);
}
