#pragma once
#include <QtGlobal>

// The first large list a process loads grows its heap, and every new page faults in on first write; later
// lists reuse the freed memory (the process keeps it, see db/Answer.cpp). Touching `bytes` of heap once the
// first window has been painted moves that cost to idle time, so the first list opens as fast as the next.
void prepararMemoriaTrasPrimeraPintura(qsizetype bytes);
