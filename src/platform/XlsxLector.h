#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

// Reads the first sheet of an .xlsx workbook: shared and inline strings, numbers, booleans and empty
// cells. The file is only read, never written.
class HojaXlsx {
public:
    // Throws std::runtime_error with a readable reason when the file is no readable workbook.
    static HojaXlsx abrir(const QString& archivo);

    // Cell value by row and column, both from 1: a double, a QString, a bool, or an invalid QVariant
    // for an empty cell.
    QVariant celda(int fila, int columna) const;
    int ultimaFila() const { return ultimaFila_; }

private:
    QHash<quint64, QVariant> celdas_;
    int ultimaFila_ = 0;
};

// "A1" style reference to (row, column), both from 1; false when it is no reference.
bool referenciaCelda(const QString& ref, int& fila, int& columna);
