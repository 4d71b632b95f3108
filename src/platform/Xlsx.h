#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class FlexGrid;

// Spreadsheet exports of the windows: a block of cells (first row = headings) goes to the clipboard as
// tab-separated text and into a new workbook, which the desktop's default application opens.
namespace xlsx {

using Bloque = QVector<QStringList>;

// Tab-separated text of a block, one line per row.
QString textoTabulado(const Bloque& b);
// Writes the block into the first sheet of a new .xlsx at `ruta`: the first row in bold, plain numbers
// ("1234.5", "-3", "1,234.50") as numbers, every other text as text. False (and `error`) on failure.
bool escribirLibro(const QString& ruta, const Bloque& b, QString* error = nullptr);
// Creates an empty, new file `base`.xlsx in `carpeta` (or `base`_2.xlsx, _3… when taken, also by another
// program at the same moment) and returns its path; "" when none can be created.
QString reservarLibro(const QString& carpeta, const QString& base);
// Whether the export tells the user when the workbook could not be written or opened.
enum class Aviso { Informar, Silencio };
// The whole export: the block goes to the clipboard, then into a new workbook in the temporary folder,
// which the desktop's default application opens. Returns the workbook's path, "" when it could not be
// written. With Aviso::Informar a workbook that cannot be written or opened is reported, saying where it
// was saved and that the block is on the clipboard; with Aviso::Silencio nothing is shown.
QString Exportar(const Bloque& b, Aviso aviso = Aviso::Informar);
// Exports the grid block from (fila, col) to its last row and column, selecting it as the windows did.
QString ExportarGrid(FlexGrid* g, int fila = 0, int col = 1, Aviso aviso = Aviso::Informar);

} // namespace xlsx
