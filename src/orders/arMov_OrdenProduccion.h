#pragma once
#include "platform/reportes/Reporte.h"

// The older order prints: portrait sheets of one order whose page header repeats the order's data
// (title from the column TRANSACCION, date, state, number, area, lot, dates, product), with the
// printing user, "PAGINA: n DE: m" and a fixed picture in the page footer.
class arMovOrdenVieja : public reportes::Reporte {
public:
    // The data control dcRepo: connection string and statement.
    void dcRepo(const QString& conexion, const db::ServerCall& sentencia) { setFuente(conexion, sentencia); }

    reportes::Control* LogCorp;
    reportes::Control* NomCorp;
    reportes::Control* lUsuario;

    static constexpr int kAncho = 11070;

protected:
    // `seccion`: the title over the lines; `cantidades`: the caption over the quantity columns (may be empty).
    arMovOrdenVieja(const char* nombre, const QString& seccion, const QString& cantidades);

    // The columns Usuario, Calidad and Responsable above their captions, from `y` in `s`.
    static void firmas(reportes::Seccion& s, int y);
    // Column headings of the lines, at the foot of the page header.
    void encabezados(const QVector<QPair<QString, QRect>>& titulos);
    static constexpr int kTitulos = 3420; // top of the column headings in the page header
    // The material sheets' lines: headings `primeros` then Lote to Merma, each material's figures at the end of its
    // group header `gh`, and one detail line per lot.
    void materiales(QVector<QPair<QString, QRect>> primeros, reportes::Seccion& gh);

    void alIniciar() override;
};

// The order's presentations ("Detalle de Orden"), with the quantity to produce and the notes.
class arMov_OrdenProduccion : public arMovOrdenVieja {
public:
    arMov_OrdenProduccion();
};
