#pragma once
#include <QString>

class LienzoEtiqueta;
class frmSys_Etiquetas;

// Label prints that take the label size from table ETQ of the system database instead of the settings
// file: small and medium labels and a calibration page. Nothing in the program calls them. They read
// the label window's fields and options, and ETQ through the company connection.
namespace etq {

// The first row of ETQ: paper lengths in inches, base text heights in centimetres.
struct MedidasEtq {
    double largoS = 0, anchoS = 0, largoM = 0, anchoM = 0, largoL = 0, anchoL = 0;
};
// Reads ETQ; a missing row or a Null value fails with DbError.
MedidasEtq LeerEtq();

// What the layouts print, taken from the label window.
struct CamposEtq {
    bool opcion[8] = {}; // chkOpciones(1) to (7)
    QString lote, codigo, descripcion, medida;
    QString produccion, vencimiento, impresion; // "dd-MMM-yyyy", "" for an empty date
};
CamposEtq camposDe(const frmSys_Etiquetas* w);

// The layouts. `etiquetas` labels, one page each; the document ends after the last page.
void PequenaTabla(LienzoEtiqueta& l, const CamposEtq& c, double largo, double a, int etiquetas);
void MedianaTabla(LienzoEtiqueta& l, const CamposEtq& c, double largo, double a, int etiquetas);
// A landscape page of `largo` inches across, in a user scale of 10 units across and 21 down, with a
// mark at each corner.
void Calibracion(LienzoEtiqueta& l, double largo);

// The procedures of the label window. With no canvas the printer is chosen through Prompts (the
// calibration page then takes the length of the printer's paper; on a given canvas, letter paper).
// Each runs inside the action guard: a failure is shown and ends the print. True when something printed.
bool ImprimirPequenaTabla(frmSys_Etiquetas* w, LienzoEtiqueta* lienzo = nullptr);
bool ImprimirMedianaTabla(frmSys_Etiquetas* w, LienzoEtiqueta* lienzo = nullptr);
bool ImprimirCalibracion(frmSys_Etiquetas* w, LienzoEtiqueta* lienzo = nullptr);

} // namespace etq
