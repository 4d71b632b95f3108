#pragma once

class FlexGrid;

// Every grid sizes its columns by itself (the grid installs this once):
// - each visible column is at least as wide as its heading, and a column of figures or an editable one
//   as wide as its contents, over the widths the window gave it (AutoSize and ColWidth are the window's
//   design widths);
// - a text column keeps the width the window gave it, never less: when the columns together are wider
//   than the viewport the grid scrolls sideways; only a column with nothing in it yet (a grid before
//   its first load) gives way, down to its heading, so the figure and entry columns are in view;
// - this runs when the grid is shown or resized, after each load and after each edit;
// - a column the user resizes by hand keeps the user's width for the life of the grid.
// Figures, check boxes and editable columns grow to their contents; text columns (words, codes, dates)
// keep their design width. A column of width 0 (closed by the window) stays closed.
void AjustarSiempre(FlexGrid* g);
