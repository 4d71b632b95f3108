#pragma once
#include <QString>

class EnvioPorLotes;
class HojaXlsx;

// The workbook imports of planning, as their windows run them: rows read from the first sheet and sent
// through `lote` in batches, the screen repainting while they run.

// Loads the lines of a requisition: column A the presentation, B the quantity, from row 2 until a
// presentation reads 0 (an empty cell) or row 100,000; rows whose quantity is not above 0 are skipped.
// Throws std::runtime_error (a cell that is no number) or db::DbError (a refused or failed row) at the first
// row it cannot store; `fila` names the row being read then. The rows before it are left to the caller's
// lote.confirmar(); on success they are already committed.
void ImportarLineasReq(const HojaXlsx& hoja, qint64 requerimiento, const QString& usuario, EnvioPorLotes& lote,
                       int& fila);

// A failure of the master plan template load: a number and a description, shown as "number - description".
struct FalloCarga {
    int numero;
    QString descripcion;
};

// Failure numbers of the template load.
inline constexpr int kCargaCancelada = 32755;       // the file dialog was cancelled
inline constexpr int kCargaLibro = 1004;            // the workbook could not be read
inline constexpr int kCargaNoNumero = 13;           // a cell that must hold a number holds text
inline constexpr int kCargaDesborde = 6;            // a number that does not fit
inline constexpr int kCargaSentencia = -2147217900; // a statement that failed or was refused
inline constexpr int kCargaOtro = 5;                // any other failure

// Loads a master plan's template: column A the presentation, B the quantity, C the notes, from row 2 until
// a presentation reads 0 or row 100,000; rows whose quantity is not above 0 are skipped. Commits what it
// sent and answers true when it stopped at an empty code, false when it read every row. Throws FalloCarga
// naming the row (a cell that is no number, a refused or failed row), or what the workbook or the commit
// throws; the rows before are left to the caller's lote.confirmar().
bool ImportarLineasPlan(const HojaXlsx& hoja, qint64 plan, EnvioPorLotes& lote);
