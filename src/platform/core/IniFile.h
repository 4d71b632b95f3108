#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// Private-profile settings files (mAvo.ini, QxConfig.Ini): sections and keys match in any letter
// case; a missing file, section or key reads as the default; a write changes only its own line and
// keeps every other line, comment and section where it was, with the file's own line ends and
// encoding. A file with a UTF-8 byte-order mark is read and written as UTF-8; any other, and a new file,
// as Windows-1252 (what the suite's other programs read and write), byte for byte, whatever its bytes
// look like. A value that Windows-1252 cannot hold turns the file into UTF-8 with the mark rather than
// being lost. A file is replaced only by a complete new copy.
namespace ini {

// A settings file read once: any number of reads and changes, then one save.
class Contenido {
public:
    explicit Contenido(const QString& file);

    // False when the file exists but could not be read; such a file is never replaced.
    bool legible() const { return legible_; }
    QString leer(const QString& section, const QString& key, const QString& def = {}) const;
    void escribir(const QString& section, const QString& key, const QString& value);
    void borrarSeccion(const QString& section);
    QStringList secciones() const;
    // Writes a temporary copy beside the file, flushes it to disk and only then puts it in the file's
    // place; on any failure the file is left as it was and `error` says why.
    bool guardar(QString* error = nullptr) const;

private:
    void indexar() const;
    int inicioDe(const QString& section) const;
    QString file_;
    QStringList lines_;
    bool existe_ = false;
    bool legible_ = true;
    mutable bool bom_ = false;
    mutable bool ansi_ = true; // Windows-1252 unless the file has the mark; a new file is one too
    bool finalConSalto_ = true;
    QByteArray salto_ = "\r\n";
    // Built at the first read after a change: lower-case section -> lower-case key -> value.
    mutable QHash<QString, QHash<QString, QString>> valores_;
    mutable bool indexado_ = false;
    // Line of each section's heading (lower-case name; the first one when repeated), so that writing
    // many keys costs no scan of the whole file per key.
    mutable QHash<QString, int> inicios_;
    mutable bool iniciosValidos_ = false;
};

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
