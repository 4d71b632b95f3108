#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class FlexGrid;
namespace db {
class Answer;
class Celda;
}
class QLabel;
class QLineEdit;
class QWidget;

// Small pieces the closing windows share.
namespace cierre {

inline const QString kDos = QStringLiteral("##,##0.00");
inline const QString kCuatro = QStringLiteral("##,##0.0000");

// A read-only grid: column 0 narrow and fixed, row 0 the headings, whole-row selection, sorting on a
// heading click, typing searches the current column; column 1 (the server's id) hidden.
FlexGrid* rejilla(QWidget* padre, const char* nombre, const QStringList& titulos);
// Empties the grid down to its headings, appends the rows (from column 1) and sizes columns 1 to last.
// The rows are read whole first, so an answer that fails half-way leaves the grid as it was.
void llenar(FlexGrid* g, const QVector<QStringList>& filas);
// The same from an answer read in place: its named columns from column 1 on, each column in `formatos`
// shown through its formatter when a cell is read (the others as the answer's text, Null as ""). A
// missing column throws DbError with the grid left as it was.
void llenar(FlexGrid* g, const db::Answer& r, const QStringList& columnas,
            const QHash<QString, std::function<QString(const db::Celda&)>>& formatos = {});
// Columns from `desde` to `hasta` right-aligned and sorted as numbers.
void numericas(FlexGrid* g, int desde, int hasta);
// An action runs only on a data row: current row below the headings and at least one data row.
bool hayFila(const FlexGrid* g);

QLabel* rotulo(QWidget* padre, const QString& texto, const char* nombre = nullptr);
// A right-aligned entry box of at most `largo` characters.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo);
// Runs `f` (inside the action guard) whenever `w` loses the focus.
void alSalir(QWidget* w, std::function<void()> f);

} // namespace cierre
