#include "platform/core/IniFile.h"
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace ini {
namespace {

// A file's lines and how it was written, so a rewrite keeps its line ends, byte-order mark and
// encoding (a file from the original program is usually Windows-1252 with CR LF line ends).
struct Archivo {
    QStringList lines;
    bool existe = false;
    bool legible = true;      // false: it exists but could not be read
    bool bom = false;
    bool latin1 = false;
    bool finalConSalto = true;
    QByteArray salto = "\r\n";
};

Archivo leerArchivo(const QString& file)
{
    Archivo a;
    QFile f(file);
    a.existe = f.exists();
    if (!a.existe)
        return a;
    if (!f.open(QIODevice::ReadOnly)) {
        a.legible = false;
        return a;
    }
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
        a.bom = true;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        text = QString::fromLatin1(data);
        a.latin1 = true;
    }
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf >= 0 && (lf == 0 || text[lf - 1] != QLatin1Char('\r')))
        a.salto = "\n";
    a.finalConSalto = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    a.lines = text.split(QLatin1Char('\n'));
    if (!a.lines.isEmpty() && a.lines.last().isEmpty())
        a.lines.removeLast();
    return a;
}

QStringList leerLineas(const QString& file) { return leerArchivo(file).lines; }

bool guardar(const QString& file, const Archivo& a)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    if (a.bom)
        out += "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < a.lines.size(); ++i) {
        out += a.latin1 ? a.lines[i].toLatin1() : a.lines[i].toUtf8();
        if (i + 1 < a.lines.size() || a.finalConSalto)
            out += a.salto;
    }
    f.write(out);
    return f.commit();
}

// Section name of a line "[name]", or a null string.
QString seccionDe(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith('[')) {
        int end = t.indexOf(']');
        if (end > 0)
            return t.mid(1, end - 1).trimmed();
    }
    return QString();
}

bool claveDe(const QString& line, const QString& key, QString* value)
{
    const QString t = line.trimmed();
    if (t.startsWith(';'))
        return false;
    int eq = t.indexOf('=');
    if (eq < 0)
        return false;
    if (t.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

} // namespace

QString leer(const QString& file, const QString& section, const QString& key, const QString& def)
{
    const QStringList lines = leerLineas(file);
    bool dentro = false;
    for (const QString& l : lines) {
        const QString s = seccionDe(l);
        if (!s.isNull()) {
            dentro = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        QString v;
        if (dentro && claveDe(l, key, &v))
            return v.left(254);
    }
    return def;
}

bool escribir(const QString& file, const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    Archivo a = leerArchivo(file);
    if (!a.legible)
        return false;   // never replace a file we could not read
    QStringList& lines = a.lines;
    int inicio = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = seccionDe(lines[i]);
        if (!s.isNull() && s.compare(section.trimmed(), Qt::CaseInsensitive) == 0) {
            inicio = i;
            break;
        }
    }
    const QString nueva = key.trimmed() + QLatin1Char('=') + v;
    if (inicio < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << nueva;
        return guardar(file, a);
    }
    int fin = lines.size();
    for (int i = inicio + 1; i < lines.size(); ++i) {
        if (!seccionDe(lines[i]).isNull()) {
            fin = i;
            break;
        }
        if (claveDe(lines[i], key, nullptr)) {
            lines[i] = nueva;
            return guardar(file, a);
        }
    }
    // New key after the section's last non-blank line.
    int pos = fin;
    while (pos > inicio + 1 && lines[pos - 1].trimmed().isEmpty())
        --pos;
    lines.insert(pos, nueva);
    return guardar(file, a);
}

bool borrarSeccion(const QString& file, const QString& section)
{
    Archivo a = leerArchivo(file);
    if (!a.legible)
        return false;
    const QStringList lines = a.lines;
    QStringList out;
    bool dentro = false;
    for (const QString& l : lines) {
        const QString s = seccionDe(l);
        if (!s.isNull())
            dentro = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
        if (!dentro)
            out << l;
    }
    if (out.size() == lines.size())
        return true;
    a.lines = out;
    return guardar(file, a);
}

QStringList secciones(const QString& file)
{
    QStringList out;
    for (const QString& l : leerLineas(file)) {
        const QString s = seccionDe(l);
        if (!s.isNull())
            out << s;
    }
    return out;
}

} // namespace ini

QString LeerIni(const QString& file, const QString& section, const QString& key, const QString& def)
{
    return ini::leer(file, section, key, def);
}

void EscribirIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    ini::escribir(file, section, key, value);
}
