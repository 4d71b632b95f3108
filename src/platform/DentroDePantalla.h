#pragma once

// Every window and dialog of the process (the program's, Qt's own, whoever shows them) opens inside the
// available area of its screen, its frame included: one larger is made smaller, and one placed partly
// off the area is moved in. Called once the application exists; later calls do nothing.
void mantenerVentanasEnPantalla();
