#include "platform/core/IniFile.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {
namespace {

// Windows-1252 at 0x80-0x9F; the five unassigned bytes keep their C1 code, so they come back unchanged.
constexpr char16_t kAnsi80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString desdeAnsi(const QByteArray& b)
{
    QString s(b.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = uchar(b[i]);
        out[i] = c >= 0x80 && c < 0xA0 ? QChar(kAnsi80[c - 0x80]) : QChar(c);
    }
    return s;
}

// False when a character has no Windows-1252 byte.
bool aAnsi(const QString& s, QByteArray* out)
{
    out->reserve(out->size() + s.size());
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out += char(u);
            continue;
        }
        int b = -1;
        for (int i = 0; i < 32; ++i)
            if (kAnsi80[i] == u)
                b = 0x80 + i;
        if (b < 0)
            return false;
        *out += char(b);
    }
    return true;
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

// The key and value of a "key=value" line; false for comments and other lines.
bool parDe(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.startsWith(';'))
        return false;
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

// Writes `datos` into a new file beside `destino`, flushes it to the disk, and only then renames it over
// `destino`, so the old file stays whole on any failure. (QSaveFile was not enough: with the disk full
// its buffered write failed and its commit still reported success.)
bool reemplazar(const QString& destino, const QByteArray& datos, QString* porque)
{
    const QFileInfo info(destino);
    const QString real = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo realInfo(real);
    QByteArray temporal = QFile::encodeName(realInfo.absolutePath() + QStringLiteral("/.") + realInfo.fileName() +
                                            QStringLiteral(".XXXXXX"));
    int fd = ::mkstemp(temporal.data());
    if (fd < 0) {
        *porque = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    auto fallar = [&](int e) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporal.constData());
        *porque = QString::fromLocal8Bit(std::strerror(e));
        return false;
    };
    // The new file gets the old one's permissions; a new one is its owner's only (settings hold passwords).
    struct stat st {};
    mode_t modo = 0600;
    if (::stat(QFile::encodeName(real).constData(), &st) == 0)
        modo = st.st_mode & 07777;
    if (::fchmod(fd, modo) != 0)
        return fallar(errno);
    const char* p = datos.constData();
    qsizetype quedan = datos.size();
    while (quedan > 0) {
        const ssize_t n = ::write(fd, p, size_t(quedan));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fallar(errno);
        }
        p += n;
        quedan -= n;
    }
    if (::fsync(fd) != 0)
        return fallar(errno);
    const int cerrado = ::close(fd);
    fd = -1;
    if (cerrado != 0)
        return fallar(errno);
    if (::rename(temporal.constData(), QFile::encodeName(real).constData()) != 0)
        return fallar(errno);
    // The rename itself reaches the disk with the folder.
    const int carpeta = ::open(QFile::encodeName(realInfo.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (carpeta >= 0) {
        ::fsync(carpeta);
        ::close(carpeta);
    }
    return true;
}

bool esClave(const QString& line, const QString& key)
{
    QString k, v;
    return parDe(line, &k, &v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

Contenido::Contenido(const QString& file) : file_(file)
{
    QFile f(file);
    existe_ = f.exists();
    if (!existe_)
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        legible_ = false;
        return;
    }
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
        bom_ = true;
    }
    // The mark alone decides: the bytes are never used to guess, so a write that removes a file's last
    // byte outside ASCII cannot change how every other key reads.
    ansi_ = !bom_;
    QString text = ansi_ ? desdeAnsi(data) : QString::fromUtf8(data);
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf >= 0 && (lf == 0 || text[lf - 1] != QLatin1Char('\r')))
        salto_ = "\n";
    finalConSalto_ = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines_ = text.split(QLatin1Char('\n'));
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

void Contenido::indexar() const
{
    if (indexado_)
        return;
    indexado_ = true;
    // The first value of a key wins, as a walk of the file from the top finds it.
    valores_.clear();
    QHash<QString, QString>* actual = nullptr;
    for (const QString& l : std::as_const(lines_)) {
        const QString s = seccionDe(l);
        if (!s.isNull()) {
            actual = &valores_[s.toLower()];
            continue;
        }
        QString k, v;
        if (actual && parDe(l, &k, &v)) {
            const QString kl = k.toLower();
            if (!actual->contains(kl))
                actual->insert(kl, v);
        }
    }
}

QString Contenido::leer(const QString& section, const QString& key, const QString& def) const
{
    indexar();
    const auto s = valores_.constFind(section.trimmed().toLower());
    if (s == valores_.cend())
        return def;
    const auto k = s->constFind(key.trimmed().toLower());
    return k == s->cend() ? def : k->left(254);
}

int Contenido::inicioDe(const QString& section) const
{
    if (!iniciosValidos_) {
        inicios_.clear();
        // From the end, so a repeated section keeps its first heading.
        for (int i = int(lines_.size()) - 1; i >= 0; --i) {
            const QString s = seccionDe(lines_[i]);
            if (!s.isNull())
                inicios_.insert(s.toLower(), i);
        }
        iniciosValidos_ = true;
    }
    return inicios_.value(section.trimmed().toLower(), -1);
}

void Contenido::escribir(const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    const QString nueva = key.trimmed() + QLatin1Char('=') + v;
    const int inicio = inicioDe(section);
    if (inicio < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_ << QString();
        lines_ << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << nueva;
        inicios_.insert(section.trimmed().toLower(), int(lines_.size()) - 2);
        indexado_ = false;
        return;
    }
    int fin = int(lines_.size());
    for (int i = inicio + 1; i < lines_.size(); ++i) {
        if (!seccionDe(lines_[i]).isNull()) {
            fin = i;
            break;
        }
        if (esClave(lines_[i], key)) {
            lines_[i] = nueva;
            indexado_ = false;
            return;
        }
    }
    // New key after the section's last non-blank line.
    int pos = fin;
    while (pos > inicio + 1 && lines_[pos - 1].trimmed().isEmpty())
        --pos;
    lines_.insert(pos, nueva);
    if (pos < lines_.size() - 1)
        iniciosValidos_ = false; // the sections below moved down a line
    indexado_ = false;
}

void Contenido::borrarSeccion(const QString& section)
{
    QStringList out;
    bool dentro = false;
    for (const QString& l : std::as_const(lines_)) {
        const QString s = seccionDe(l);
        if (!s.isNull())
            dentro = s.compare(section.trimmed(), Qt::CaseInsensitive) == 0;
        if (!dentro)
            out << l;
    }
    lines_ = out;
    indexado_ = false;
    iniciosValidos_ = false;
}

QStringList Contenido::secciones() const
{
    QStringList out;
    for (const QString& l : lines_) {
        const QString s = seccionDe(l);
        if (!s.isNull())
            out << s;
    }
    return out;
}

bool Contenido::guardar(QString* error) const
{
    auto fallo = [&](const QString& porque) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(file_, porque);
        return false;
    };
    if (!legible_)
        return fallo(QStringLiteral("no se pudo leer"));
    QString texto;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        texto += lines_[i];
        if (i + 1 < lines_.size() || finalConSalto_)
            texto += QLatin1String(salto_);
    }
    QByteArray out;
    if (ansi_ && !aAnsi(texto, &out)) {
        // A character Windows-1252 has no byte for: the file becomes UTF-8 with its mark, for good.
        out.clear();
        ansi_ = false;
        bom_ = true;
    }
    if (!ansi_) {
        if (bom_)
            out += "\xEF\xBB\xBF";
        out += texto.toUtf8();
    }
    QString porque;
    return reemplazar(file_, out, &porque) || fallo(porque);
}

QString leer(const QString& file, const QString& section, const QString& key, const QString& def)
{
    return Contenido(file).leer(section, key, def);
}

bool escribir(const QString& file, const QString& section, const QString& key, const QString& value)
{
    Contenido c(file);
    if (!c.legible())
        return false; // never replace a file we could not read
    c.escribir(section, key, value);
    return c.guardar();
}

bool borrarSeccion(const QString& file, const QString& section)
{
    Contenido c(file);
    if (!c.legible())
        return false;
    const int antes = int(c.secciones().size());
    c.borrarSeccion(section);
    if (c.secciones().size() == antes)
        return true;
    return c.guardar();
}

QStringList secciones(const QString& file)
{
    return Contenido(file).secciones();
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
