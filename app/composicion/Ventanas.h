#pragma once

// Puts the program together: tells the shell which window each menu code opens. The program and the
// tests call it once at start-up, before the first window is shown.
void componerVentanas();
