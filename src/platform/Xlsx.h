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
// The whole export; returns the path of the new workbook, "" when it could not be written. Like the
// old export it reports nothing: the clipboard holds the block whatever happens after.
QString Exportar(const Bloque& b);
// Exports the grid block from (fila, col) to its last row and column, selecting it as the windows did.
QString ExportarGrid(FlexGrid* g, int fila = 0, int col = 1);

} // namespace xlsx
