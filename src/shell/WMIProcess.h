#pragma once
#include <QString>

// True when a running process's executable file name (without folder) equals `nombre`, ignoring letter
// case. Processes that cannot be inspected (other users', kernel threads) are skipped; at most the
// first 1024 process ids are examined.
bool ProcesoActivo(const QString& nombre);

// Tests: the folder of the process table ("/proc" unless set; empty restores it).
void setCarpetaProcesos(const QString& carpeta);
