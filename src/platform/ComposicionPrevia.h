#pragma once

// Qt's compose input context reads the locale's compose table on the first key typed into a text box, a few
// milliseconds the user's first key would wait for. The first time a text box takes the focus, a keyless press
// sent to its window through the X server makes Qt read the table then; the press reaches no widget.
void prepararComposicionAlEnfocarTexto();

// True once the keyless press has reached the program with a text box focused (tests).
bool composicionPreviaLista();
