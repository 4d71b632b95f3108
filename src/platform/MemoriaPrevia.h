#pragma once
#include <QtGlobal>

// The first large list a process loads grows its heap, and every new page faults in on first write; later
// lists reuse the freed memory (the process keeps it, see db/Answer.cpp). Once the first window has been
// painted, `bytes` of heap are reserved at once and written a piece at a time between events (each piece a
// millisecond or so of work, one turn of the event loop apart), then handed back to the heap: the first
// list opens about as fast as the next, and a key typed meanwhile waits one piece at most. The style's
// standard icons of toolbars, buttons and boxes are decoded first, one a piece, for the same reason.
void prepararMemoriaTrasPrimeraPintura(qsizetype bytes);

// Bytes still to be written; 0 once everything is done or when nothing was asked (for tests).
qsizetype memoriaPreviaPendiente();
