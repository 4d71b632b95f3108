#pragma once
#include <QString>

// The layout settings of one label size, as the label window holds them in memory. They live in
// mAvo.ini, one section per size, twelve keys each.
struct ConfigEtiqueta {
    double L = 0;  // paper length of one label page, inches
    double SL = 0; // line spacing, cm
    bool IE = false; // print the company header
    double TL = 0; // font size, points
    bool NG = false; // bold
    bool AD = true;  // print the two storage warnings (large label)
    double LX = 0, LY = 0; // printable area, mm
    double EX = 0, EY = 0; // origin of the header block, cm
    double DX = 0, DY = 0; // origin of the detail block, cm
};

namespace etiquetas {

// Size codes ("S", "M", "L", "T", "SH") and their sections and dialog titles; "" for an unknown code.
QString seccionDeTamano(const QString& codigo);
QString tituloDeTamano(const QString& codigo);

// The text stored for a number key: the typed text trimmed and formatted "##,##0.00", or the text
// unchanged when it is no number.
QString textoNumeroIni(const QString& escrito);

// True when the whole (trimmed) text reads as a number, commas allowed.
bool esNumero(const QString& texto);

// The longest stored text the loader reads whole.
constexpr int kLargoLeido = 254;
// True when the loader reads the stored text `guardado` back as the number it holds.
bool legibleAlCargar(const QString& guardado);

} // namespace etiquetas

// Reads the twelve keys of `seccion` from `archivo` into `cfg`, in the stored order. A flag whose text
// is neither a number nor a boolean word ends the load: the keys read before it keep their new values,
// the rest their old ones; the message is shown (information icon, title "Sistema") and false returned.
bool CargarConfiguracion(const QString& archivo, const QString& seccion, ConfigEtiqueta& cfg);
