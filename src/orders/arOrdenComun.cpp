/*
 * Shared helpers for the order sheets: a font builder, a zero test on a row's column value and a
 * colour switch built on it, plus the common logic of the two material sheets. The material
 * sheets' detail hook keeps the previous line's Articulo in ultimoArticulo, so alIniciar must
 * clear it before each run. firmasYObservaciones lays out the signature and notes block in the
 * report footer and sets the footer's height from it.
 */
#include "orders/arOrdenComun.h"
#include <cmath>

namespace ordenes::doc {

reportes::Fuente narrow(double puntos, bool negrita)
{
    reportes::Fuente f;
    f.familia = QStringLiteral("Arial Narrow");
    f.puntos = puntos;
    f.negrita = negrita;
    return f;
}

// Null counts as zero and a number is compared directly. Text is trimmed and stripped of thousands
// commas before parsing, so "1,250.00" reads as 1250 and shows, while text that does not parse
// counts as zero.
bool esCero(const reportes::Control* c, const reportes::Fila& f)
{
    const db::Value v = f.valor(c->campo);
    if (v.isNull())
        return true;
    if (v.isNumber())
        return v.toDouble() == 0;
    bool ok = false;
    const double d = v.str().trimmed().remove(QLatin1Char(',')).toDouble(&ok);
    return !ok || d == 0;
}

void ocultarCero(reportes::Control* c, const reportes::Fila& f)
{
    // Both colours are set because the same control object prints every row; without the black
    // branch, a control blanked on one row would stay white on the rows after it.
    c->color = esCero(c, f) ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace ordenes::doc

using ordenes::doc::narrow;

void arOrdenHojaMateriales::reglas(const QStringList& soloPrimera)
{
    detalle.alFormatear = [this, soloPrimera](reportes::Seccion& s, const reportes::Fila& f) {
        // Each line is compared with the one before only.
        const QString articulo = f.valor(QStringLiteral("Articulo")).str();
        // A row whose Articulo equals the previous row's keeps the material's columns hidden, so
        // lots of one material only group when their rows arrive together.
        const bool primera = articulo != ultimoArticulo;
        if (primera)
            ultimoArticulo = articulo;
        for (const QString& n : soloPrimera)
            s.control(n)->visible = primera;
        for (const char* n : {"fCanDes", "fCanDev", "fCantidadK"})
            ordenes::doc::ocultarCero(s.control(QString::fromLatin1(n)), f);
    };
    pieReporte.alFormatear = [](reportes::Seccion& s, const reportes::Fila& f) {
        for (const char* n : {"tCantidadReq", "tCantidadDev", "tCantidadDes"}) {
            reportes::Control* c = s.control(QString::fromLatin1(n));
            if (ordenes::doc::esCero(c, f))
                c->color = Qt::white;
        }
    };
}

void arOrdenHojaMateriales::firmasYObservaciones(int y, int xObs, int yObs)
{
    using reportes::Alineacion;
    reportes::Seccion& rf = pieReporte;
    const struct {
        const char* nombre;
        const char* texto;
        int x1, x2;
    } firmas[] = {{"lEmitida", "Emitida por", 0, 2520},
                  {"lDespacho", "Despacho de Materiales por Bodega", 2880, 5400},
                  {"lBodega", "Bodega", 5760, 8280},
                  {"lProduccion", "Produccion", 8640, 11160},
                  {"lSupervisor", "Supervisor", 11520, 14040}};
    for (const auto& f : firmas) {
        rf.linea(QPoint(f.x1, y), QPoint(f.x2, y));
        rf.etiqueta(QString::fromLatin1(f.nombre), QRect(f.x1, y + 90, f.x2 - f.x1, 225), QString::fromUtf8(f.texto), narrow(8),
                    Alineacion::Centro);
    }
    rf.etiqueta(QStringLiteral("lObservaciones"), QRect(xObs == 1440 ? 90 : 270, yObs, 1350, 225),
                QStringLiteral("OBSERVACIONES:"), narrow(8, true));
    reportes::Control& o = rf.campo(QStringLiteral("fObservaciones"), QRect(xObs, yObs, 12240, 450),
                                    QStringLiteral("Observaciones"), {}, narrow(8));
    o.multilinea = true;
    o.crece = true;
    // The footer height follows the notes field: notes at 1710 give a footer 2190 high.
    rf.alto = yObs + 480;
}

void arOrdenHojaMateriales::alIniciar()
{
    setMargenes(0, 0, 0, 0);
    ultimoArticulo.clear();
}
