#pragma once
#include <initializer_list>

class FlexGrid;

// After a grid's columns were sized to their contents: when together they are wider than the grid's
// viewport, the widest of the text columns `texto` give up the excess, down to a common width and never
// below `minimo` pixels (their texts then end with "…"), so that the figure and entry columns stay in view.
// Hidden columns are not counted. Nothing changes when everything fits.
void AjustarAlAncho(FlexGrid* g, std::initializer_list<int> texto, int minimo = 48);
