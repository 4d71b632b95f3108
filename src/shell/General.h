#pragma once
#include <QStringList>

// Start-up: reads the command line and shows the first window.
void Main(const QStringList& argumentos);
