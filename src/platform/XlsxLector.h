#pragma once
#include "platform/core/Numeros.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Reads the first sheet of an .xlsx workbook: shared strings (rich text runs joined), inline strings,
// numbers, booleans, formulas' cached values and empty cells. The file is only read, never written.
class HojaXlsx {
public:
    // Largest part of the workbook (a sheet, the shared strings) that is inflated; a bigger one is refused.
    static constexpr qint64 kLimiteParte = 256LL * 1024 * 1024;
    // The format's limits: column XFD, row 1,048,576.
    static constexpr int kMaxColumna = 16384;
    static constexpr int kMaxFila = 1048576;

    // Throws std::runtime_error with a readable reason when the file is no readable workbook, is damaged,
    // names a cell past the format's limits or holds a part that inflates beyond kLimiteParte.
    static HojaXlsx abrir(const QString& archivo);

    // Cell value by row and column, both from 1: a double, a QString, a bool, or an invalid QVariant
    // for an empty cell. A cell that holds a formula without a calculated value, or a number that is not
    // finite, cannot be read: it throws std::runtime_error naming the cell ("la celda A3 tiene una
    // formula sin valor calculado"), so an import stops there instead of taking it for an empty cell.
    QVariant celda(int fila, int columna) const;
    // The cell as the workbook shows it: a number in its cell's number format (General: plain, up to 15
    // significant digits; a date format shows the date; elapsed time ("[h]:mm"), fractions ("# ?/?")
    // and scientific notation as the spreadsheet shows them, without its alignment blanks; a text
    // section ignored), a text as it is, "" for an empty cell. Throws as celda() does.
    QString texto(int fila, int columna) const;
    int ultimaFila() const { return ultimaFila_; }

private:
    friend struct LectorHoja;
    // One stored cell; the sheet keeps them sorted by row, then column.
    struct Celda {
        quint32 fila;
        quint16 columna;
        quint8 tipo; // Numero, Texto, Logico or Ilegible
        union {
            double numero;
            quint32 texto; // index into textos_ (for Ilegible: the reason)
            bool logico;
        };
    };
    enum Tipo : quint8 { Numero, Texto, Logico, Ilegible };

    std::vector<Celda> celdas_;
    std::vector<quint32> inicioFila_; // celdas_ index of row r's first cell, for r = 0..ultimaFila_+1
    QStringList textos_;              // shared strings, then the sheet's own texts
    QStringList formatos_;            // number format of each cell style ("" = General)
    QHash<quint64, quint32> estilos_; // style of the numbers that have a format, by (row << 16 | column)
    int ultimaFila_ = 0;
};

// "A1" style reference to (row, column), both from 1; false when it is no reference or lies past
// the format's limits.
bool referenciaCelda(const QString& ref, int& fila, int& columna);

// What a cell holding only blanks, or an empty text, reads as in an import.
enum class TextoVacio { Cero, Error };
// A cell of an import read as a number of kind `tipo`: an empty cell reads 0, a logical cell -1 or 0, a
// text as LeerNumero reads it. `noEsNumero` marks a text that is no number (blanks as `vacio` says);
// otherwise `lectura.valido()` says whether the value is finite and fits.
struct NumeroDeCelda {
    LecturaNumero lectura;
    bool noEsNumero = false;
    QString texto; // the cell's text when it holds one
};
NumeroDeCelda leerNumeroDeCelda(const HojaXlsx& hoja, int fila, int col, TipoNumero tipo, TextoVacio vacio);
// The same, where a cell that cannot be taken throws std::runtime_error naming its column ("la columna B ...").
LecturaNumero numeroDeCelda(const HojaXlsx& hoja, int fila, int col, TipoNumero tipo, TextoVacio vacio);
