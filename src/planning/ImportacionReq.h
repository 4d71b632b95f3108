#pragma once
#include <QString>

class EnvioPorLotes;
class HojaXlsx;

// Loads the lines of a requisition from a workbook's first sheet: column A the presentation, B the
// quantity, from row 2 until a presentation reads 0 (an empty cell) or row 100,000; rows whose quantity
// is not above 0 are skipped. Each row is sent through `lote` and committed with its batch; the screen
// keeps repainting while it runs. Throws std::runtime_error (a cell that is no number) or db::DbError (a
// refused or failed row) at the first row it cannot store; `fila` names the row being read then. The rows
// before it are left to the caller's lote.confirmar(); on success they are already committed.
void ImportarLineasReq(const HojaXlsx& hoja, qint64 requerimiento, const QString& usuario, EnvioPorLotes& lote,
                       int& fila);
