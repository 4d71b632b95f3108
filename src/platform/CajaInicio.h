#pragma once

// Every locked box (read-only or disabled) shows the start of its text: whenever the program sets a text
// longer than the box, the box shows its first characters (a name's beginning says more than its
// "... SOCIEDAD ANONIMA"). Installed once for the whole program (every window does it by itself); a box
// the user types in keeps the cursor where the user puts it.
void MostrarInicioSiempre();
