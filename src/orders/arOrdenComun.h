#pragma once
#include "platform/reportes/Reporte.h"

// Pieces the order documents and their sections share.
namespace ordenes::doc {

// The documents print in Arial Narrow.
reportes::Fuente narrow(double puntos = 8, bool negrita = false);
// White on the paper hides a zero figure; black shows the others.
void ocultarCero(reportes::Control* c, const reportes::Fila& f);
// A zero value of the control's column (Null counts as 0).
bool esCero(const reportes::Control* c, const reportes::Fila& f);

} // namespace ordenes::doc

// The raw- and packing-material sheets: one line per lot, the material's own columns only on the first
// line of each material, zero quantities blank, totals and signature captions at the end.
class arOrdenHojaMateriales : public reportes::Reporte {
public:
    reportes::Control* lMateriales = nullptr; // the sheet's title
    QString ultimoArticulo;                   // Articulo of the last line that showed the material's columns

protected:
    // Hooks of the detail and the report footer; `soloPrimera` are the fields of the first-line rule.
    void reglas(const QStringList& soloPrimera);
    // Signature lines at `y` with their captions below, then the notes.
    void firmasYObservaciones(int y, int xObs, int yObs);
    void alIniciar() override;
};
