#pragma once
#include <initializer_list>

class FlexGrid;

// After a grid's columns were sized to their contents: when together they are wider than the grid's
// viewport, the widest of the text columns `texto` gives up the excess (its text then ends with "…"),
// then the next widest, never below `minimo` pixels, so that the figure and entry columns stay in view.
// Hidden columns are not counted. Nothing changes when everything fits.
void AjustarAlAncho(FlexGrid* g, std::initializer_list<int> texto, int minimo = 48);
