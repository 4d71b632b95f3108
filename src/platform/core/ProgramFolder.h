#pragma once
#include <QString>

// The program folder: where mAvo.ini, QxConfig.Ini and the embedded company database lie.
// QX_HOME overrides the executable's folder (tests, read-only installs).
QString carpetaPrograma();
// A path relative to the program folder; absolute paths are kept.
QString rutaPrograma(const QString& relativa);
