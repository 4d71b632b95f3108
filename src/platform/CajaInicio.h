#pragma once

class QLineEdit;

// A locked box shows the start of its text: whenever the program sets a text longer than the box, the
// box shows its first characters (a name's beginning says more than its "... SOCIEDAD ANONIMA").
// Only while the box is read-only; a box the user types in keeps the cursor where the user puts it.
void MostrarInicio(QLineEdit* caja);
