#pragma once
#include "labels/ConfigEtiqueta.h"
#include <QString>
#include <array>

class LienzoEtiqueta;

// What the label layouts print: the label window's fields and options, the company header and the
// settings of the size being printed.
struct DatosEtiqueta {
    QString codigo, descripcion, medida, lote;
    QString produccion, vencimiento, impresion; // date texts as they print
    bool conLote = true, conProduccion = true, conVencimiento = true, conImpresion = false;
    QString nomcorp, dir1, tel;
    std::array<QString, 6> transporte; // the free lines of the transport label
    ConfigEtiqueta cfg;
};

namespace disenos {

extern const QString kConservar; // the two storage warnings
extern const QString kMantener;

// Pages of two identical small labels side by side; the document ends after the last page.
void ImprimirPequena(LienzoEtiqueta& l, const DatosEtiqueta& d, int paginas);
// Medium labels, one per page; the document ends after the last.
void ImprimirMediana(LienzoEtiqueta& l, const DatosEtiqueta& d, int etiquetas);
// One label page each; the document ends after it when `ultima`, else a new page follows.
void ImprimirSimpleHorizontal(LienzoEtiqueta& l, const DatosEtiqueta& d, bool ultima);
void ImprimirGrande(LienzoEtiqueta& l, const DatosEtiqueta& d, bool ultima);
void ImprimirTransporte(LienzoEtiqueta& l, const DatosEtiqueta& d, bool ultima);

} // namespace disenos
