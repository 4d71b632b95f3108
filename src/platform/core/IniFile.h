#pragma once
#include <QString>
#include <QStringList>

// Private-profile settings files (mAvo.ini, QxConfig.Ini): sections and keys match in any letter
// case; a missing file, section or key reads as the default; a write changes only its own line and
// keeps every other line, comment and section where it was, with the file's own line ends and
// encoding. Files are UTF-8; a file that is not valid UTF-8 is read and rewritten as Latin-1.
namespace ini {

QString leer(const QString& file, const QString& section, const QString& key, const QString& def = {});
// Creates the file or section when missing. Returns false when the file cannot be written.
bool escribir(const QString& file, const QString& section, const QString& key, const QString& value);
// Removes a whole section; false when the file cannot be written.
bool borrarSeccion(const QString& file, const QString& section);
QStringList secciones(const QString& file);

} // namespace ini

// The shared module's names for the same calls: LeerIni returns what is read (at most 254
// characters) or `def`; EscribirIni writes the value with each CR and LF turned into a blank and
// creates the file, section and key when missing. Its outcome is not reported, as callers never check it.
QString LeerIni(const QString& file, const QString& section, const QString& key, const QString& def = {});
void EscribirIni(const QString& file, const QString& section, const QString& key, const QString& value);
