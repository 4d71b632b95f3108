#pragma once
#include <QString>

namespace db {
class Answer;
}
class IdCombo;
class ListView;
class QWidget;

// Prepares a two-column drop-down list for a fill: rows removed, id column hidden, text and tag emptied,
// list-only style (the user can only choose a row).
void IniciarCombo(IdCombo* combo);

// Fills a drop-down list from an answer that has already been read: IniciarCombo, then with `addFirst`
// a first row `caption` whose id is "0" in mode "N" and "" in any other mode, then one row per answer
// row (description column, id column; Null gives ""). Nothing is chosen afterwards.
// A missing column throws DbError before the combo is touched.
void LlenarCombo(IdCombo* combo, const QString& descCol, const QString& idCol, const db::Answer& answer,
                 bool addFirst = false, const QString& mode = {}, const QString& caption = {});

// Sizes every column of the list (col < 0), or one column, to its contents, then redraws it.
void AjustarColumnas(ListView* lista, int col = -1);

// Selects the whole text of the box that has the focus.
void SeleccionarTexto();
// Makes a box select its whole text whenever it gets the focus.
void SeleccionarAlEntrar(QWidget* caja);
