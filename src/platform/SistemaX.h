#pragma once
#include <xcb/xcb.h>

class QWindow;

// The X server's connection, null when the program does not run on X (offscreen tests).
xcb_connection_t* conexionX();

// The window that has the X server's keyboard focus now (a round trip), XCB_NONE when unknown.
xcb_window_t focoDelServidorX(xcb_connection_t* c);

// The program's top-level window on screen that has the X server's keyboard focus now, null when none.
QWindow* ventanaConFocoX(xcb_connection_t* c);

// Tells the program the X server gave `ventana` (one of its own windows) the keyboard focus: the same
// event the server sends on a focus change, for a change the program missed.
void avisarFocoX(xcb_connection_t* c, xcb_window_t ventana);

// The server time of a key, button or motion event the server itself sent, 0 for any other event.
xcb_timestamp_t momentoDeTeclaOBoton(const xcb_generic_event_t* ev);
