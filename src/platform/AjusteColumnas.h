#pragma once

class FlexGrid;

// Every grid keeps its figure and entry columns in view, by itself (the grid installs this once):
// - each visible column is at least as wide as its heading, and a column of figures or an editable one
//   as wide as its contents, over the widths the window gave it (AutoSize and ColWidth are the window's
//   design widths);
// - when the columns together are wider than the viewport, the widest text columns give up the excess,
//   down to a common width and never below a minimum (their texts then end with "…");
// - this runs when the grid is shown or resized, after each load and after each edit;
// - a column the user resizes by hand keeps the user's width for the life of the grid.
// Text columns are those whose cells hold words (names, codes, dates) or nothing yet; figures, check
// boxes and editable columns never give way. A column of width 0 (closed by the window) stays closed.
void AjustarSiempre(FlexGrid* g);
