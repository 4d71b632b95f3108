#include "platform/XlsxLector.h"
#include "platform/core/Format.h"
#include <QDate>
#include <QDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <zip.h>

// The sheet is scanned byte by byte instead of through a general XML reader: a sheet of 100,000 rows is
// millions of tags, and only <row>, <c> and their values matter. Elements are matched by local name, so
// prefixed names ("x:c") read the same.

[[noreturn]] static void fallar(const QString& motivo) { throw std::runtime_error(motivo.toStdString()); }

// A hostile name may be megabytes long; messages show its start.
static QString recortado(std::string_view s)
{
    if (s.size() <= 24)
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    return QString::fromUtf8(s.data(), 24) + QStringLiteral("...");
}

static QString fueraDeLimites(const QString& que)
{
    return QStringLiteral("%1 esta fuera de los limites de una hoja de Excel (columna XFD, fila 1048576)").arg(que);
}

// "A3" for row 3, column 1.
static QString nombreCelda(int fila, int columna)
{
    QString letras;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila);
}

namespace {

struct Zip {
    zip_t* z = nullptr;
    QString archivo;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
    bool existe(const QString& nombre) const { return zip_name_locate(z, nombre.toUtf8().constData(), 0) >= 0; }

    // The part's bytes, empty when it is absent. Whatever its header claims, a part that inflates beyond
    // the cap is refused before more than the cap is held.
    QByteArray leer(const QString& nombre) const
    {
        const QByteArray n = nombre.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(z, n.constData(), 0, &st) != 0)
            return {};
        if ((st.valid & ZIP_STAT_SIZE) && st.size > quint64(HojaXlsx::kLimiteParte))
            demasiadoGrande(nombre);
        zip_file_t* f = zip_fopen(z, n.constData(), 0);
        if (!f)
            fallar(QStringLiteral("El archivo %1 esta danado: no se pudo leer %2 (%3)")
                       .arg(archivo, nombre, QString::fromUtf8(zip_strerror(z))));
        const qint64 declarado = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 65536;
        QByteArray data(qsizetype(declarado + 1), Qt::Uninitialized);
        qint64 usado = 0;
        for (;;) {
            if (usado == data.size()) {
                if (usado > HojaXlsx::kLimiteParte) {
                    zip_fclose(f);
                    demasiadoGrande(nombre);
                }
                data.resize(qsizetype(std::min(usado * 2, HojaXlsx::kLimiteParte + 1)));
            }
            const zip_int64_t leidos = zip_fread(f, data.data() + usado, zip_uint64_t(data.size() - usado));
            if (leidos < 0) {
                const QString motivo = QString::fromUtf8(zip_file_strerror(f));
                zip_fclose(f);
                fallar(QStringLiteral("El archivo %1 esta danado: no se pudo leer %2 (%3)").arg(archivo, nombre, motivo));
            }
            if (leidos == 0)
                break;
            usado += leidos;
        }
        zip_fclose(f);
        if (usado > HojaXlsx::kLimiteParte)
            demasiadoGrande(nombre);
        data.resize(qsizetype(usado));
        return data;
    }

    [[noreturn]] void demasiadoGrande(const QString& nombre) const
    {
        fallar(QStringLiteral("El archivo %1 no se puede leer: %2 ocupa mas de %3 MB al descomprimirlo")
                   .arg(archivo, nombre)
                   .arg(HojaXlsx::kLimiteParte / (1024 * 1024)));
    }
};

// The parts are UTF-8 by the format; a UTF-16 one (byte order mark) is converted.
void comoUtf8(QByteArray& data)
{
    if (data.size() >= 2 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xFE) {
        data = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + 2), (data.size() - 2) / 2).toUtf8();
    } else if (data.size() >= 2 && uchar(data[0]) == 0xFE && uchar(data[1]) == 0xFF) {
        QByteArray le(data.size() - 2, Qt::Uninitialized);
        for (qsizetype i = 0; i + 1 < le.size(); i += 2) {
            le[i] = data[i + 3];
            le[i + 1] = data[i + 2];
        }
        data = QString::fromUtf16(reinterpret_cast<const char16_t*>(le.constData()), le.size() / 2).toUtf8();
    }
}

enum class Ref { Valida, NoValida, FueraDeLimites };

// "A1" style reference as bytes; letters in either case, then the row.
Ref leerReferencia(std::string_view s, int& fila, int& columna)
{
    size_t i = 0;
    int c = 0;
    for (; i < s.size(); ++i) {
        const char ch = char(s[i] & ~0x20); // upper case of an ASCII letter
        if (ch < 'A' || ch > 'Z')
            break;
        c = std::min(c * 26 + (ch - 'A' + 1), HojaXlsx::kMaxColumna + 1);
    }
    if (i == 0 || i == s.size())
        return Ref::NoValida;
    int f = 0;
    const size_t digitos = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        f = std::min(f * 10 + (s[i] - '0'), HojaXlsx::kMaxFila + 1);
    if (i != s.size() || i == digitos || f == 0)
        return Ref::NoValida;
    if (c > HojaXlsx::kMaxColumna || f > HojaXlsx::kMaxFila)
        return Ref::FueraDeLimites;
    fila = f;
    columna = c;
    return Ref::Valida;
}

bool espacio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Byte classes for names: what ends a tag's name, what ends an attribute's name, the prefix mark.
enum : quint8 { kFinNombre = 1, kFinAtributo = 2, kDosPuntos = 4 };
constexpr auto kClases = [] {
    std::array<quint8, 256> t{};
    for (const char c : {' ', '\t', '\n', '\r', '>'})
        t[uchar(c)] = kFinNombre | kFinAtributo;
    t[uchar('/')] = kFinNombre;
    t[uchar('=')] = kFinAtributo;
    t[uchar(':')] = kDosPuntos;
    return t;
}();

std::string_view recortar(std::string_view s)
{
    while (!s.empty() && espacio(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && espacio(s.back()))
        s.remove_suffix(1);
    return s;
}

void anexarUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// One start or end tag, read from its '<' to past its '>'.
struct Etiqueta {
    bool fin = false;    // </name>
    bool vacia = false;  // <name ... />
    std::string_view local; // name without its prefix
    std::string_view r, t, s; // the attributes the sheet needs
};

class Escaner {
public:
    Escaner(const QByteArray& data, const QString& archivo, const QString& parte)
        : p_(data.constData()), fin_(data.constData() + data.size()), archivo_(archivo), parte_(parte)
    {
    }

    [[noreturn]] void danado(const QString& motivo) const
    {
        fallar(QStringLiteral("El archivo %1 esta danado: %2 en %3").arg(archivo_, motivo, parte_));
    }

    // Next start or end tag; comments, declarations and processing instructions are passed over, and the
    // text before the tag is left unread. False at the end of the data.
    bool siguiente(Etiqueta& e)
    {
        for (;;) {
            const char* q = static_cast<const char*>(std::memchr(p_, '<', size_t(fin_ - p_)));
            if (!q) {
                p_ = fin_;
                return false;
            }
            p_ = q;
            if (fin_ - p_ < 2)
                danado(QStringLiteral("etiqueta incompleta"));
            const char c = p_[1];
            if (c == '!' || c == '?') {
                saltarEspecial();
                continue;
            }
            leerEtiqueta(e);
            return true;
        }
    }

    // Text of the element whose start tag was just read, up to its end tag, entities resolved; text of
    // nested elements is included. The view points into the data or into a scratch buffer.
    std::string_view texto()
    {
        const char* q = static_cast<const char*>(std::memchr(p_, '<', size_t(fin_ - p_)));
        if (!q)
            danado(QStringLiteral("elemento sin cerrar"));
        if (q + 1 < fin_ && q[1] == '/' && !std::memchr(p_, '&', size_t(q - p_)) && !std::memchr(p_, '\r', size_t(q - p_))) {
            const std::string_view v(p_, size_t(q - p_));
            p_ = q;
            Etiqueta e;
            leerEtiqueta(e);
            return v;
        }
        buffer_.clear();
        anexarTexto(buffer_);
        return buffer_;
    }

    // Appends the text of the element whose start tag was just read (see texto()).
    void anexarTexto(std::string& out)
    {
        int nivel = 1;
        for (;;) {
            const char* q = static_cast<const char*>(std::memchr(p_, '<', size_t(fin_ - p_)));
            if (!q)
                danado(QStringLiteral("elemento sin cerrar"));
            decodificar(out, p_, q);
            p_ = q;
            if (fin_ - p_ >= 9 && std::memcmp(p_, "<![CDATA[", 9) == 0) {
                const char* a = p_ + 9;
                const char* b = buscar(a, "]]>");
                normalizarFinesDeLinea(out, a, b);
                p_ = b + 3;
                continue;
            }
            if (fin_ - p_ >= 2 && (p_[1] == '!' || p_[1] == '?')) {
                saltarEspecial();
                continue;
            }
            Etiqueta e;
            leerEtiqueta(e);
            if (e.fin) {
                if (--nivel == 0)
                    return;
            } else if (!e.vacia) {
                ++nivel;
            }
        }
    }

    // Skips the rest of the element whose start tag was just read.
    void saltarElemento()
    {
        Etiqueta e;
        int nivel = 1;
        while (nivel > 0) {
            if (!siguiente(e))
                danado(QStringLiteral("elemento sin cerrar"));
            if (e.fin)
                --nivel;
            else if (!e.vacia)
                ++nivel;
        }
    }

    // The text of the <t> elements up to the end of the element just opened (a shared string or an inline
    // string): rich text runs joined, phonetic runs left out.
    void anexarRuns(std::string& out)
    {
        Etiqueta e;
        int nivel = 1;
        while (nivel > 0) {
            if (!siguiente(e))
                danado(QStringLiteral("elemento sin cerrar"));
            if (e.fin) {
                --nivel;
            } else if (e.vacia) {
            } else if (e.local == "t") {
                anexarTexto(out);
            } else if (e.local == "rPh") {
                saltarElemento();
            } else {
                ++nivel;
            }
        }
    }

private:
    // Text with XML's entities resolved and line ends normalised, as an XML reader reports it.
    void decodificar(std::string& out, const char* a, const char* b) const
    {
        while (a < b) {
            const char* amp = static_cast<const char*>(std::memchr(a, '&', size_t(b - a)));
            const char* hasta = amp ? amp : b;
            normalizarFinesDeLinea(out, a, hasta);
            if (!amp)
                return;
            const char* pc = static_cast<const char*>(std::memchr(amp, ';', size_t(b - amp)));
            if (!pc || pc - amp > 12)
                danado(QStringLiteral("entidad no valida"));
            const std::string_view ent(amp + 1, size_t(pc - amp - 1));
            if (ent == "amp")
                out += '&';
            else if (ent == "lt")
                out += '<';
            else if (ent == "gt")
                out += '>';
            else if (ent == "quot")
                out += '"';
            else if (ent == "apos")
                out += '\'';
            else if (ent.size() >= 2 && ent[0] == '#') {
                const bool hex = ent[1] == 'x';
                const char* d = ent.data() + (hex ? 2 : 1);
                const char* e = ent.data() + ent.size();
                unsigned cp = 0;
                const auto r = std::from_chars(d, e, cp, hex ? 16 : 10);
                if (r.ec != std::errc() || r.ptr != e || d == e || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    danado(QStringLiteral("entidad no valida"));
                anexarUtf8(out, char32_t(cp));
            } else {
                danado(QStringLiteral("entidad no valida"));
            }
            a = pc + 1;
        }
    }

    static void normalizarFinesDeLinea(std::string& out, const char* a, const char* b)
    {
        while (a < b) {
            const char* cr = static_cast<const char*>(std::memchr(a, '\r', size_t(b - a)));
            if (!cr) {
                out.append(a, size_t(b - a));
                return;
            }
            out.append(a, size_t(cr - a));
            out += '\n';
            a = cr + 1;
            if (a < b && *a == '\n')
                ++a;
        }
    }

    const char* buscar(const char* desde, std::string_view que) const
    {
        const std::string_view resto(desde, size_t(fin_ - desde));
        const size_t i = resto.find(que);
        if (i == std::string_view::npos)
            danado(QStringLiteral("elemento sin cerrar"));
        return desde + i;
    }

    // p_ at "<!" or "<?": a comment, a CDATA section, a declaration or a processing instruction.
    void saltarEspecial()
    {
        const std::string_view resto(p_, size_t(fin_ - p_));
        if (resto.starts_with("<!--"))
            p_ = buscar(p_ + 4, "-->") + 3;
        else if (resto.starts_with("<![CDATA["))
            p_ = buscar(p_ + 9, "]]>") + 3;
        else if (resto.starts_with("<?"))
            p_ = buscar(p_ + 2, "?>") + 2;
        else {
            // <!DOCTYPE ...> with an optional internal subset in brackets.
            const char* gt = buscar(p_ + 2, ">");
            const char* corchete = static_cast<const char*>(std::memchr(p_, '[', size_t(gt - p_)));
            p_ = (corchete ? buscar(corchete, "]") : gt);
            p_ = buscar(p_, ">") + 1;
        }
    }

    // p_ at '<' of a start or end tag.
    void leerEtiqueta(Etiqueta& e)
    {
        const char* s = p_ + 1;
        e.fin = s < fin_ && *s == '/';
        e.vacia = false;
        e.r = e.t = e.s = {};
        if (e.fin)
            ++s;
        const char* nombre = s;
        const char* dosPuntos = nullptr;
        for (quint8 k; s < fin_ && !((k = kClases[uchar(*s)]) & kFinNombre); ++s)
            if (k & kDosPuntos)
                dosPuntos = s;
        const char* inicio = dosPuntos ? dosPuntos + 1 : nombre;
        e.local = std::string_view(inicio, size_t(s - inicio));
        if (s == nombre)
            danado(QStringLiteral("etiqueta sin nombre"));
        if (e.fin) {
            const char* gt = static_cast<const char*>(std::memchr(s, '>', size_t(fin_ - s)));
            if (!gt)
                danado(QStringLiteral("etiqueta incompleta"));
            p_ = gt + 1;
            return;
        }
        // Attributes; a quoted value may hold '>'.
        for (;;) {
            while (s < fin_ && espacio(*s))
                ++s;
            if (s >= fin_)
                danado(QStringLiteral("etiqueta incompleta"));
            if (*s == '>') {
                p_ = s + 1;
                return;
            }
            if (*s == '/') {
                if (s + 1 >= fin_ || s[1] != '>')
                    danado(QStringLiteral("etiqueta mal formada"));
                e.vacia = true;
                p_ = s + 2;
                return;
            }
            const char* an = s;
            while (s < fin_ && !(kClases[uchar(*s)] & kFinAtributo))
                ++s;
            const std::string_view atributo(an, size_t(s - an));
            while (s < fin_ && espacio(*s))
                ++s;
            if (s >= fin_ || *s != '=')
                danado(QStringLiteral("atributo mal formado"));
            ++s;
            while (s < fin_ && espacio(*s))
                ++s;
            if (s >= fin_ || (*s != '"' && *s != '\''))
                danado(QStringLiteral("atributo mal formado"));
            const char* cierre = static_cast<const char*>(std::memchr(s + 1, *s, size_t(fin_ - s - 1)));
            if (!cierre)
                danado(QStringLiteral("atributo sin cerrar"));
            const std::string_view valor(s + 1, size_t(cierre - s - 1));
            if (atributo.size() == 1) {
                if (atributo[0] == 'r')
                    e.r = valor;
                else if (atributo[0] == 't')
                    e.t = valor;
                else if (atributo[0] == 's')
                    e.s = valor;
            }
            s = cierre + 1;
        }
    }

    const char* p_;
    const char* fin_;
    const QString& archivo_;
    QString parte_;
    std::string buffer_;
};

QStringList cadenasCompartidas(const Zip& zip, const QString& parte)
{
    QStringList out;
    QByteArray data = zip.leer(parte);
    if (data.isEmpty())
        return out;
    comoUtf8(data);
    Escaner x(data, zip.archivo, parte);
    Etiqueta e;
    std::string texto;
    while (x.siguiente(e)) {
        if (e.fin || e.local != "si")
            continue;
        texto.clear();
        if (!e.vacia)
            x.anexarRuns(texto);
        out << QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    }
    return out;
}

struct Partes {
    QString hoja = QStringLiteral("xl/worksheets/sheet1.xml");
    QString cadenas = QStringLiteral("xl/sharedStrings.xml");
    QString estilos = QStringLiteral("xl/styles.xml");
};

// The built-in number formats a workbook names by id only; dates as a Spanish-speaking desk shows them.
QString formatoIntegrado(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?" "?/??"); // split: "??/" would read as a trigraph
    case 14: return QStringLiteral("dd/mm/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("dd/mm/yyyy h:mm");
    case 37: case 38: return QStringLiteral("#,##0 ;(#,##0)");
    case 39: case 40: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    default: return {}; // General, text (49) and what is not written here show the plain number
    }
}

// The number format of each cell style (cellXfs, in order): "" for General.
QStringList formatosDeEstilos(const Zip& zip, const QString& parte)
{
    QHash<int, QString> propios;
    QStringList out;
    QXmlStreamReader x(zip.leer(parte));
    bool enXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            enXfs = false;
        if (!x.isStartElement())
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == QLatin1String("numFmt"))
            propios.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (x.name() == QLatin1String("cellXfs"))
            enXfs = true;
        else if (enXfs && x.name() == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            QString f = propios.contains(id) ? propios.value(id) : formatoIntegrado(id);
            if (f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || f == QLatin1String("@"))
                f.clear();
            out << f;
        }
    }
    return out;
}

// "h", "mm", "sss"…: the unit of an elapsed-time bracket ("[h]:mm").
bool esUnidadTranscurrida(const QString& u)
{
    if (u.isEmpty())
        return false;
    const QChar c = u[0].toLower();
    if (c != QLatin1Char('h') && c != QLatin1Char('m') && c != QLatin1Char('s'))
        return false;
    for (QChar x : u)
        if (x.toLower() != c)
            return false;
    return true;
}

// A workbook's number format as the display formats read it: colours and conditions dropped, a
// currency tag kept as its symbol, padding (_x) as a blank and fill (*x) left out.
QString patronDeFormato(const QString& f)
{
    QString out;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            const qsizetype fin = f.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? f.size() - 1 : fin;
            out += f.mid(i, hasta - i + 1);
            i = hasta;
        } else if (c == QLatin1Char('\\') && i + 1 < f.size()) {
            out += f.mid(i, 2);
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype fin = f.indexOf(QLatin1Char(']'), i + 1);
            const QString dentro = f.mid(i + 1, (fin < 0 ? f.size() : fin) - i - 1);
            if (dentro.startsWith(QLatin1Char('$')))
                out += QLatin1Char('"') + dentro.mid(1).section(QLatin1Char('-'), 0, 0) + QLatin1Char('"');
            else if (esUnidadTranscurrida(dentro))
                out += QLatin1Char('[') + dentro + QLatin1Char(']');
            i = fin < 0 ? f.size() : fin;
        } else if (c == QLatin1Char('_') && i + 1 < f.size()) {
            out += QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('*') && i + 1 < f.size()) {
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The sections of a pattern, split at the ';' outside quotes and escapes (both kept as they are).
QStringList seccionesDeFormato(const QString& p)
{
    QStringList out{QString()};
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('"')) {
            const qsizetype fin = p.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? p.size() - 1 : fin;
            out.last() += p.mid(i, hasta - i + 1);
            i = hasta;
        } else if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            out.last() += p.mid(i, 2);
            ++i;
        } else if (c == QLatin1Char(';')) {
            out << QString();
        } else {
            out.last() += c;
        }
    }
    return out;
}

// Where `pred` first holds for a character outside quotes and escapes; -1 when nowhere.
template <class P>
qsizetype fueraDeComillas(const QString& s, P pred)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"')) {
            const qsizetype fin = s.indexOf(QLatin1Char('"'), i + 1);
            if (fin < 0)
                return -1;
            i = fin;
        } else if (s[i] == QLatin1Char('\\')) {
            ++i;
        } else if (pred(s, i)) {
            return i;
        }
    }
    return -1;
}

// Literal text of a piece of a pattern: quotes and escapes taken off, placeholders left out.
QString literal(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"')) {
            const qsizetype fin = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? s.size() : fin;
            out += s.mid(i + 1, hasta - i - 1);
            i = hasta;
        } else if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            out += s[++i];
        } else if (!QStringLiteral("0#?.,").contains(s[i])) {
            out += s[i];
        }
    }
    return out;
}

// A number in scientific notation as section `s` (its "E+"/"E-" at `e`) shows it: the mantissa's
// decimals and integer digits ("##0" groups the exponent by three), the exponent's sign rule and digits.
QString cientifico(double v, const QString& s, qsizetype e)
{
    auto marcador = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?'); };
    int enteros = 0, decimales = 0;
    bool punto = false, almohadilla = false;
    qsizetype primero = -1;
    for (qsizetype i = 0; i < e; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            const qsizetype fin = s.indexOf(QLatin1Char('"'), i + 1);
            i = fin < 0 || fin > e ? e : fin;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('.')) {
            punto = true;
        } else if (marcador(c)) {
            if (primero < 0)
                primero = i;
            (punto ? decimales : enteros) += 1;
            almohadilla = almohadilla || (!punto && c == QLatin1Char('#'));
        }
    }
    qsizetype j = e + 2;
    int digitosExp = 0;
    while (j < s.size() && marcador(s[j])) {
        ++digitosExp;
        ++j;
    }
    const int grupo = almohadilla && enteros > 1 ? enteros : 1;
    const int conEntero = std::max(enteros, 1);
    int exponente = 0;
    double mantisa = std::abs(v);
    if (mantisa > 0) {
        exponente = int(std::floor(std::log10(mantisa)));
        exponente = grupo > 1 ? int(std::floor(double(exponente) / grupo)) * grupo : exponente - (conEntero - 1);
        mantisa /= std::pow(10.0, exponente);
        const double tope = std::pow(10.0, grupo > 1 ? grupo : conEntero);
        if (std::round(mantisa * std::pow(10.0, decimales)) >= tope * std::pow(10.0, decimales)) {
            mantisa /= std::pow(10.0, grupo);
            exponente += grupo;
        }
    }
    QString m = QString::number(mantisa, 'f', decimales);
    if (punto && decimales == 0)
        m += QLatin1Char('.');
    const QString signoExp = exponente < 0 ? QStringLiteral("-") : s[e + 1] == QLatin1Char('+') ? QStringLiteral("+") : QString();
    return (v < 0 ? QStringLiteral("-") : QString()) + literal(s.left(primero < 0 ? e : primero)) + m + s[e] + signoExp +
           QString::number(std::abs(exponente)).rightJustified(std::max(digitosExp, 1), QLatin1Char('0')) +
           literal(s.mid(j));
}

// Elapsed time ("[h]:mm", "[mm]:ss", "[h]:mm:ss.00"): the bracketed unit counts the whole span, the
// smaller ones what is left; the value is rounded to the smallest unit shown.
// A quoted text or an escaped character of a number format at `i`: given to `agregar`, `i` left on its
// last character. False when `i` starts neither.
template <class F>
bool literalDePatron(const QString& s, qsizetype& i, F&& agregar)
{
    if (s[i] == QLatin1Char('"')) {
        const qsizetype fin = s.indexOf(QLatin1Char('"'), i + 1);
        const qsizetype hasta = fin < 0 ? s.size() : fin;
        agregar(s.mid(i + 1, hasta - i - 1));
        i = hasta;
        return true;
    }
    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
        agregar(QString(s[++i]));
        return true;
    }
    return false;
}

QString transcurrido(double v, const QString& s)
{
    struct Pieza {
        char unidad = 0; // 'h', 'm', 's', 'f' (fraction of a second); 0 for a literal
        int ancho = 0;
        bool total = false;
        QString literal;
    };
    QList<Pieza> piezas;
    auto agregarLiteral = [&](const QString& t) {
        if (piezas.isEmpty() || piezas.last().unidad)
            piezas.append(Pieza{});
        piezas.last().literal += t;
    };
    int decimales = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar l = c.toLower();
        if (literalDePatron(s, i, agregarLiteral))
            continue;
        if (c == QLatin1Char('[')) {
            const qsizetype fin = s.indexOf(QLatin1Char(']'), i + 1);
            const QString u = s.mid(i + 1, (fin < 0 ? s.size() : fin) - i - 1);
            if (esUnidadTranscurrida(u))
                piezas.append(Pieza{char(u[0].toLower().unicode()), int(u.size()), true, {}});
            i = fin < 0 ? s.size() : fin;
        } else if (l == QLatin1Char('h') || l == QLatin1Char('m') || l == QLatin1Char('s')) {
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == l)
                ++j;
            piezas.append(Pieza{char(l.unicode()), int(j - i), false, {}});
            i = j - 1;
        } else if (c == QLatin1Char('.') && i + 1 < s.size() && s[i + 1] == QLatin1Char('0') && !piezas.isEmpty() &&
                   piezas.last().unidad == 's') {
            qsizetype j = i + 1;
            while (j < s.size() && s[j] == QLatin1Char('0'))
                ++j;
            decimales = std::min(int(j - i - 1), 3);
            agregarLiteral(QStringLiteral("."));
            piezas.append(Pieza{'f', decimales, false, {}});
            i = j - 1;
        } else {
            agregarLiteral(QString(c));
        }
    }
    bool hay[128] = {};
    for (const Pieza& p : piezas)
        hay[uchar(p.unidad)] = true;
    // Beyond the last date a workbook holds, no time is shown: the plain number is.
    const double a = std::abs(v);
    if (a > 2958466.0)
        return Format(v);
    qint64 escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    const qint64 porSegundo = hay['s'] ? escala : 1;
    const qint64 unidades = hay['s'] ? 86400 * escala : hay['m'] ? 1440 : 24;
    const qint64 n = qint64(std::llround(a * double(unidades)));
    const qint64 segundos = hay['s'] ? n / porSegundo : n * (86400 / unidades);
    const qint64 fraccion = hay['s'] ? n % porSegundo : 0;
    QString out = v < 0 && n > 0 ? QStringLiteral("-") : QString();
    for (const Pieza& p : piezas) {
        qint64 x = 0;
        switch (p.unidad) {
        case 0: out += p.literal; continue;
        case 'h': x = p.total ? segundos / 3600 : (segundos / 3600) % 24; break;
        case 'm': x = p.total ? segundos / 60 : (segundos / 60) % 60; break;
        case 's': x = p.total ? segundos : segundos % 60; break;
        case 'f': out += QString::number(fraccion).rightJustified(p.ancho, QLatin1Char('0')); continue;
        }
        out += QString::number(x).rightJustified(std::min(p.ancho, 2), QLatin1Char('0'));
    }
    return out;
}

// The best fraction for x >= 0 with a denominator up to `tope` (continued fractions).
std::pair<qint64, qint64> fraccionCercana(double x, qint64 tope)
{
    qint64 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double r = x;
    for (int paso = 0; paso < 64; ++paso) {
        const double a = std::floor(r);
        if (a > 1e15)
            break;
        const qint64 ai = qint64(a);
        const qint64 q2 = ai * q1 + q0;
        if (q2 > tope) {
            // The last convergent or the best semiconvergent below the limit.
            const qint64 k = q1 ? (tope - q0) / q1 : 0;
            const qint64 ps = p0 + k * p1, qs = q0 + k * q1;
            if (q1 == 0 || (qs > 0 && std::abs(x - double(ps) / double(qs)) < std::abs(x - double(p1) / double(q1))))
                return {ps, qs};
            return {p1, q1};
        }
        const qint64 p2 = ai * p1 + p0;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double resto = r - a;
        if (resto < 1e-12)
            break;
        r = 1.0 / resto;
    }
    return {p1, q1};
}

// A fraction ("# ?/?", "?/??", "# ?/8"), its '/' at `barra`: the whole part when the section has one,
// then numerator and denominator; the blanks that only align the column are left out.
QString fraccion(double v, const QString& s, qsizetype barra)
{
    auto marcador = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?'); };
    qsizetype inicioNum = barra;
    while (inicioNum > 0 && marcador(s[inicioNum - 1]))
        --inicioNum;
    qsizetype inicioEntero = -1;
    bool ceroEntero = false;
    for (qsizetype i = inicioNum - 1; i >= 0 && (marcador(s[i]) || s[i] == QLatin1Char(' ') || s[i] == QLatin1Char(',')); --i) {
        if (marcador(s[i])) {
            inicioEntero = i;
            ceroEntero = ceroEntero || s[i] == QLatin1Char('0');
        }
    }
    qsizetype finDen = barra + 1;
    while (finDen < s.size() && (marcador(s[finDen]) || s[finDen].isDigit()))
        ++finDen;
    const QString den = s.mid(barra + 1, finDen - barra - 1);
    bool fijo = false;
    const qint64 denFijo = den.toLongLong(&fijo);
    const qint64 tope = qint64(std::pow(10.0, std::min<qsizetype>(den.size(), 6))) - 1;

    const double a = std::abs(v);
    if (a >= 1e15)
        return Format(v);
    double entero = inicioEntero >= 0 ? std::floor(a) : 0;
    const double resto = a - entero;
    qint64 num = 0, d = 1;
    if (fijo && denFijo > 0) {
        d = denFijo;
        num = std::llround(resto * double(d));
    } else {
        std::tie(num, d) = fraccionCercana(resto, std::max<qint64>(tope, 1));
    }
    if (inicioEntero >= 0 && num >= d) {
        entero += 1;
        num = 0;
    }
    QString cuerpo;
    if (inicioEntero >= 0) {
        const bool conEntero = entero > 0 || ceroEntero || num == 0;
        if (conEntero)
            cuerpo = QString::number(entero, 'f', 0);
        if (num > 0)
            cuerpo += (conEntero ? QStringLiteral(" ") : QString()) + QStringLiteral("%1/%2").arg(num).arg(d);
    } else {
        cuerpo = QStringLiteral("%1/%2").arg(num).arg(d);
    }
    const bool cero = entero == 0 && num == 0;
    const qsizetype inicio = inicioEntero >= 0 ? inicioEntero : inicioNum;
    return ((v < 0 && !cero) ? QStringLiteral("-") : QString()) + literal(s.left(inicio)).trimmed() + cuerpo +
           literal(s.mid(finDen)).trimmed();
}

// Whether a section shows seconds with decimals ("ss.0"): the display formats round seconds to whole
// ones, so such a date or time pattern is written here.
bool conDecimasDeSegundo(const QString& s)
{
    return fueraDeComillas(s, [](const QString& t, qsizetype i) {
               return t[i] == QLatin1Char('.') && i > 0 && t[i - 1].toLower() == QLatin1Char('s') && i + 1 < t.size() &&
                      t[i + 1] == QLatin1Char('0');
           }) >= 0;
}

// A date and time pattern with decimals of a second ("mm:ss.0", "h:mm:ss.000 AM/PM", "dd/mm/yyyy hh:mm:ss.00"),
// as the spreadsheet shows it: the value rounded to the decimals shown, "m" read as minutes right after an
// hour or before seconds, names of months and days as the display formats write them.
QString fechaConDecimas(double v, const QString& s)
{
    struct Pieza {
        char unidad = 0; // 'y', 'm' (month), 'n' (minute), 'd', 'h', 's', 'f' (decimals), 'a' (AM/PM), 'p' (A/P)
        int ancho = 0;
        QString literal; // the text of a literal; for 'a' and 'p' the pattern's own letters
    };
    QList<Pieza> piezas;
    auto agregarLiteral = [&](const QString& t) {
        if (piezas.isEmpty() || piezas.last().unidad)
            piezas.append(Pieza{});
        piezas.last().literal += t;
    };
    int decimales = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar l = c.toLower();
        if (literalDePatron(s, i, agregarLiteral))
            continue;
        if (c == QLatin1Char('[')) {
            const qsizetype fin = s.indexOf(QLatin1Char(']'), i + 1);
            i = fin < 0 ? s.size() : fin;
        } else if (s.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            piezas.append(Pieza{'a', 5, s.mid(i, 5)});
            i += 4;
        } else if (s.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            piezas.append(Pieza{'p', 3, s.mid(i, 3)});
            i += 2;
        } else if (l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d') || l == QLatin1Char('h') ||
                   l == QLatin1Char('s')) {
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == l)
                ++j;
            piezas.append(Pieza{char(l.unicode()), int(j - i), {}});
            i = j - 1;
        } else if (c == QLatin1Char('.') && i + 1 < s.size() && s[i + 1] == QLatin1Char('0') && !piezas.isEmpty() &&
                   piezas.last().unidad == 's') {
            qsizetype j = i + 1;
            while (j < s.size() && s[j] == QLatin1Char('0'))
                ++j;
            const int ancho = std::min(int(j - i - 1), 3);
            decimales = std::max(decimales, ancho);
            agregarLiteral(QStringLiteral("."));
            piezas.append(Pieza{'f', ancho, {}});
            i = j - 1;
        } else {
            agregarLiteral(QString(c));
        }
    }
    // "m" is minutes right after an hour or right before seconds (literals between them aside).
    bool doce = false;
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        doce = doce || piezas[i].unidad == 'a' || piezas[i].unidad == 'p';
        if (piezas[i].unidad != 'm' || piezas[i].ancho > 2)
            continue;
        qsizetype antes = i - 1, despues = i + 1;
        while (antes >= 0 && !piezas[antes].unidad)
            --antes;
        while (despues < piezas.size() && !piezas[despues].unidad)
            ++despues;
        if ((antes >= 0 && piezas[antes].unidad == 'h') || (despues < piezas.size() && piezas[despues].unidad == 's'))
            piezas[i].unidad = 'n';
    }
    // Before the first day or past the last one a workbook holds, no date is shown: the plain number is.
    if (!(v >= 0) || v >= 2958466.0)
        return Format(v);
    qint64 escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    const qint64 porDia = 86400 * escala;
    const qint64 n = qint64(std::llround(v * double(porDia)));
    const QDate fecha = QDate(1899, 12, 30).addDays(n / porDia);
    const qint64 segundos = (n % porDia) / escala, fraccion = n % escala;
    const int hora = int(segundos / 3600);
    auto digitos = [](qint64 x, int ancho) { return QString::number(x).rightJustified(ancho, QLatin1Char('0')); };
    QString out;
    for (const Pieza& p : piezas) {
        switch (p.unidad) {
        case 0: out += p.literal; break;
        case 'y': out += p.ancho <= 2 ? digitos(fecha.year() % 100, 2) : digitos(fecha.year(), 4); break;
        case 'm':
            out += p.ancho <= 2 ? digitos(fecha.month(), p.ancho)
                   : p.ancho == 3 ? Format(fecha, QStringLiteral("mmm"))
                   : p.ancho == 4 ? Format(fecha, QStringLiteral("mmmm"))
                                  : Format(fecha, QStringLiteral("mmmm")).left(1);
            break;
        case 'd':
            out += p.ancho <= 2 ? digitos(fecha.day(), p.ancho)
                   : p.ancho == 3 ? Format(fecha, QStringLiteral("ddd"))
                                  : Format(fecha, QStringLiteral("dddd"));
            break;
        case 'h': out += digitos(doce ? (hora % 12 == 0 ? 12 : hora % 12) : hora, std::min(p.ancho, 2)); break;
        case 'n': out += digitos((segundos / 60) % 60, std::min(p.ancho, 2)); break;
        case 's': out += digitos(segundos % 60, std::min(p.ancho, 2)); break;
        case 'f': {
            qint64 x = fraccion;
            for (int i = p.ancho; i < decimales; ++i)
                x /= 10;
            out += digitos(x, p.ancho);
            break;
        }
        case 'a': {
            const QString t = hora < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += p.literal[0].isLower() ? t.toLower() : t;
            break;
        }
        case 'p': {
            const QString t = hora < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += p.literal[0].isLower() ? t.toLower() : t;
            break;
        }
        }
    }
    return out;
}

// A number as a workbook format shows it. The text section ("@") is for texts only; scientific
// notation is written here, the rest by the display formats.
QString numeroConFormato(double v, const QString& formato)
{
    QStringList s = seccionesDeFormato(patronDeFormato(formato));
    s.removeIf([](const QString& x) { return fueraDeComillas(x, [](const QString& t, qsizetype i) { return t[i] == QLatin1Char('@'); }) >= 0; });
    if (s.size() > 3)
        s = s.mid(0, 3);
    if (s.isEmpty())
        return Format(v);
    const bool negativa = v < 0 && s.size() >= 2;
    const QString& elegida = negativa ? s[1] : v == 0 && s.size() == 3 ? s[2] : s[0];
    if (elegida.isEmpty())
        return {}; // an empty section hides its numbers
    const qsizetype e = fueraDeComillas(elegida, [](const QString& t, qsizetype i) {
        return (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e')) && i + 1 < t.size() &&
               (t[i + 1] == QLatin1Char('+') || t[i + 1] == QLatin1Char('-'));
    });
    if (e >= 0)
        return cientifico(negativa ? -v : v, elegida, e);
    const qsizetype corchete = fueraDeComillas(elegida, [](const QString& t, qsizetype i) {
        if (t[i] != QLatin1Char('['))
            return false;
        const qsizetype fin = t.indexOf(QLatin1Char(']'), i + 1);
        return fin > i && esUnidadTranscurrida(t.mid(i + 1, fin - i - 1));
    });
    if (corchete >= 0)
        return transcurrido(negativa ? -v : v, elegida);
    if (conDecimasDeSegundo(elegida))
        return fechaConDecimas(v, elegida);
    const qsizetype barra = fueraDeComillas(elegida, [](const QString& t, qsizetype i) {
        auto marcador = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?'); };
        return t[i] == QLatin1Char('/') && i > 0 && i + 1 < t.size() && marcador(t[i - 1]) &&
               (marcador(t[i + 1]) || t[i + 1].isDigit());
    });
    if (barra >= 0)
        return fraccion(negativa ? -v : v, elegida, barra);
    return Format(v, s.join(QLatin1Char(';')));
}

QString destino(QString target)
{
    if (target.startsWith('/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

// The first sheet in workbook order (not by file name) and the shared strings, through the workbook's relations.
Partes partes(const Zip& zip)
{
    Partes out;
    QString rid;
    {
        QXmlStreamReader x(zip.leer(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd() && rid.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id") && a.qualifiedName().toString().endsWith(QLatin1String(":id")))
                        rid = a.value().toString();
            }
        }
    }
    QXmlStreamReader x(zip.leer(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (!rid.isEmpty() && a.value(QLatin1String("Id")) == rid)
            out.hoja = destino(a.value(QLatin1String("Target")).toString());
        else if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            out.cadenas = destino(a.value(QLatin1String("Target")).toString());
        else if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/styles")))
            out.estilos = destino(a.value(QLatin1String("Target")).toString());
    }
    return out;
}

} // namespace

// Fills a sheet from the worksheet's bytes.
struct LectorHoja {
    HojaXlsx& h;
    const int compartidas; // the first textos_ are the shared strings

    void agregar(quint64& previa, bool& enOrden, int fila, int col, quint8 tipo, double numero, quint32 texto, bool logico,
                 int estilo = -1)
    {
        HojaXlsx::Celda c;
        c.fila = quint32(fila);
        c.columna = quint16(col);
        c.tipo = tipo;
        if (tipo == HojaXlsx::Numero)
            c.numero = numero;
        else if (tipo == HojaXlsx::Texto || tipo == HojaXlsx::Ilegible)
            c.texto = texto;
        else
            c.logico = logico;
        const quint64 clave = (quint64(fila) << 16) | quint64(col);
        if (clave <= previa && !h.celdas_.empty())
            enOrden = false;
        // Only numbers with a format of their own are remembered; a later cell at the same place wins.
        if (estilo >= 0 && estilo < h.formatos_.size() && !h.formatos_[estilo].isEmpty())
            h.estilos_.insert(clave, quint32(estilo));
        else if (!h.estilos_.isEmpty())
            h.estilos_.remove(clave);
        previa = clave;
        h.celdas_.push_back(c);
    }

    quint32 nuevoTexto(const QString& s)
    {
        h.textos_ << s;
        return quint32(h.textos_.size() - 1);
    }

    quint32 nuevoTexto(std::string_view s)
    {
        h.textos_ << QString::fromUtf8(s.data(), qsizetype(s.size()));
        return quint32(h.textos_.size() - 1);
    }

    void leer(const QByteArray& data, const QString& archivo, const QString& parte)
    {
        Escaner x(data, archivo, parte);
        Etiqueta e;
        // Only <sheetData> holds cells.
        for (;;) {
            if (!x.siguiente(e))
                return;
            if (!e.fin && e.local == "sheetData") {
                if (e.vacia)
                    return;
                break;
            }
        }
        // A stored cell takes at least 15 bytes of the sheet ("<c><v>1</v></c>"): reserving for that many
        // never moves the cells, and the pages beyond the cells read are never touched.
        h.celdas_.reserve(size_t(data.size() / 15));
        int filaActual = 0, colSiguiente = 1;
        quint64 previa = 0;
        bool enOrden = true;
        std::string enLinea;
        for (;;) {
            if (!x.siguiente(e))
                x.danado(QStringLiteral("falta el fin de los datos"));
            if (e.fin) {
                if (e.local == "sheetData")
                    break;
                continue;
            }
            if (e.local == "row") {
                if (e.r.empty()) {
                    ++filaActual;
                } else {
                    int r = 0;
                    const std::string_view v = recortar(e.r);
                    const auto res = std::from_chars(v.data(), v.data() + v.size(), r);
                    if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && res.ptr == v.data() + v.size() &&
                                                                     (r < 1 || r > HojaXlsx::kMaxFila)))
                        fallar(fueraDeLimites(QStringLiteral("La fila ") + recortado(e.r)));
                    filaActual = res.ec == std::errc() && res.ptr == v.data() + v.size() ? r : filaActual + 1;
                }
                if (filaActual > HojaXlsx::kMaxFila)
                    fallar(fueraDeLimites(QStringLiteral("La fila %1").arg(filaActual)));
                colSiguiente = 1;
                continue;
            }
            if (e.local != "c")
                continue;

            int fila = filaActual, col = colSiguiente;
            if (!e.r.empty()) {
                const Ref r = leerReferencia(e.r, fila, col);
                if (r == Ref::NoValida)
                    fallar(QStringLiteral("Referencia de celda no valida: %1").arg(recortado(e.r)));
                if (r == Ref::FueraDeLimites)
                    fallar(fueraDeLimites(QStringLiteral("La celda ") + recortado(e.r)));
            } else if (col > HojaXlsx::kMaxColumna) {
                fallar(fueraDeLimites(QStringLiteral("La celda de la fila %1, columna %2").arg(fila).arg(col)));
            }
            colSiguiente = col + 1;
            const std::string_view tipo = e.t;
            int estilo = -1;
            if (!e.s.empty() && !h.formatos_.isEmpty()) {
                const std::string_view sv = recortar(e.s);
                const auto res = std::from_chars(sv.data(), sv.data() + sv.size(), estilo);
                if (res.ec != std::errc() || res.ptr != sv.data() + sv.size())
                    estilo = -1;
            }
            if (e.vacia)
                continue;

            // The cell's children: <v> its value (a formula's cached one), <is> an inline string.
            std::string_view valor;
            bool tieneValor = false, tieneEnLinea = false, tieneFormula = false;
            Etiqueta h2;
            for (;;) {
                if (!x.siguiente(h2))
                    x.danado(QStringLiteral("celda sin cerrar"));
                if (h2.fin) {
                    if (h2.local == "c")
                        break;
                    continue;
                }
                if (h2.local == "v") {
                    valor = h2.vacia ? std::string_view() : x.texto();
                    tieneValor = true;
                } else if (h2.local == "is") {
                    enLinea.clear();
                    if (!h2.vacia)
                        x.anexarRuns(enLinea);
                    tieneEnLinea = true;
                } else if (h2.local == "f") {
                    tieneFormula = true;
                } else if (!h2.vacia) {
                    x.saltarElemento();
                }
            }
            if (fila < 1)
                continue;
            // Programs that write workbooks often leave a formula's result for the spreadsheet to work out:
            // such a cell is no empty cell, and reading it says so.
            const bool sinResultado = tieneFormula && !tieneEnLinea && tipo != "str" && recortar(valor).empty();
            if (sinResultado) {
                agregar(previa, enOrden, fila, col, HojaXlsx::Ilegible, 0,
                        nuevoTexto(QStringLiteral("la celda %1 tiene una formula sin valor calculado").arg(nombreCelda(fila, col))),
                        false);
                continue;
            }
            if (!tieneValor && !tieneEnLinea)
                continue;
            // A value that holds an entity lives in the scanner's buffer, which the next text reuses.
            if (tipo == "s") {
                const std::string_view v = recortar(valor);
                int i = -1;
                const auto r = std::from_chars(v.data(), v.data() + v.size(), i);
                if (r.ec == std::errc() && r.ptr == v.data() + v.size() && i >= 0 && i < compartidas &&
                    !h.textos_[i].isEmpty())
                    agregar(previa, enOrden, fila, col, HojaXlsx::Texto, 0, quint32(i), false);
            } else if (tipo == "inlineStr") {
                if (!enLinea.empty())
                    agregar(previa, enOrden, fila, col, HojaXlsx::Texto, 0, nuevoTexto(enLinea), false);
            } else if (tipo == "str" || tipo == "e") {
                if (!valor.empty())
                    agregar(previa, enOrden, fila, col, HojaXlsx::Texto, 0, nuevoTexto(valor), false);
            } else if (tipo == "b") {
                agregar(previa, enOrden, fila, col, HojaXlsx::Logico, 0, 0, recortar(valor) == "1");
            } else {
                const std::string_view v = recortar(valor);
                double d = 0;
                const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
                bool esNumero = r.ec == std::errc() && r.ptr == v.data() + v.size() && !v.empty();
                if (!esNumero && !valor.empty()) {
                    // What from_chars does not take ("+5", out of range) is read as before.
                    bool ok = false;
                    d = QString::fromUtf8(valor.data(), qsizetype(valor.size())).toDouble(&ok);
                    esNumero = ok;
                }
                if (esNumero && !std::isfinite(d))
                    agregar(previa, enOrden, fila, col, HojaXlsx::Ilegible, 0,
                            nuevoTexto(QStringLiteral("la celda %1 tiene un numero no valido (%2)")
                                           .arg(nombreCelda(fila, col), recortado(v))),
                            false);
                else if (esNumero)
                    agregar(previa, enOrden, fila, col, HojaXlsx::Numero, d, 0, false, estilo);
                else if (!valor.empty())
                    agregar(previa, enOrden, fila, col, HojaXlsx::Texto, 0, nuevoTexto(valor), false);
            }
        }
        if (!enOrden)
            ordenar();
        indexar();
    }

    // Cells out of order: sort them; of two cells at one place the later in the file wins.
    void ordenar()
    {
        auto clave = [](const HojaXlsx::Celda& c) { return (quint64(c.fila) << 16) | c.columna; };
        std::stable_sort(h.celdas_.begin(), h.celdas_.end(),
                         [&](const HojaXlsx::Celda& a, const HojaXlsx::Celda& b) { return clave(a) < clave(b); });
        size_t n = 0;
        for (size_t i = 0; i < h.celdas_.size(); ++i) {
            if (i + 1 < h.celdas_.size() && clave(h.celdas_[i + 1]) == clave(h.celdas_[i]))
                continue;
            h.celdas_[n++] = h.celdas_[i];
        }
        h.celdas_.resize(n);
    }

    void indexar()
    {
        h.ultimaFila_ = h.celdas_.empty() ? 0 : int(h.celdas_.back().fila);
        h.inicioFila_.assign(size_t(h.ultimaFila_) + 2, 0);
        size_t i = 0;
        for (int f = 1; f <= h.ultimaFila_ + 1; ++f) {
            while (i < h.celdas_.size() && int(h.celdas_[i].fila) < f)
                ++i;
            h.inicioFila_[size_t(f)] = quint32(i);
        }
    }
};

bool referenciaCelda(const QString& ref, int& fila, int& columna)
{
    const QByteArray b = ref.toLatin1();
    return leerReferencia(std::string_view(b.constData(), size_t(b.size())), fila, columna) == Ref::Valida;
}

HojaXlsx HojaXlsx::abrir(const QString& archivo)
{
    Zip zip;
    zip.archivo = archivo;
    int err = 0;
    zip.z = zip_open(archivo.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!zip.z)
        fallar(QStringLiteral("No se pudo abrir el archivo %1").arg(archivo));
    const Partes p = partes(zip);
    if (!zip.existe(p.hoja))
        fallar(QStringLiteral("El archivo %1 no es un libro de Excel (.xlsx)").arg(archivo));

    HojaXlsx h;
    h.textos_ = cadenasCompartidas(zip, p.cadenas);
    h.formatos_ = formatosDeEstilos(zip, p.estilos);
    QByteArray hoja = zip.leer(p.hoja);
    comoUtf8(hoja);
    LectorHoja lector{h, int(h.textos_.size())};
    lector.leer(hoja, archivo, p.hoja);
    return h;
}

QVariant HojaXlsx::celda(int fila, int columna) const
{
    if (fila < 1 || fila > ultimaFila_ || columna < 1 || columna > kMaxColumna)
        return {};
    const size_t a = inicioFila_[size_t(fila)], b = inicioFila_[size_t(fila) + 1];
    const Celda* c = nullptr;
    if (size_t(columna - 1) < b - a && celdas_[a + size_t(columna - 1)].columna == columna) {
        c = &celdas_[a + size_t(columna - 1)];
    } else {
        const auto it = std::lower_bound(celdas_.begin() + qsizetype(a), celdas_.begin() + qsizetype(b), columna,
                                         [](const Celda& x, int col) { return x.columna < col; });
        if (it == celdas_.begin() + qsizetype(b) || it->columna != columna)
            return {};
        c = &*it;
    }
    switch (c->tipo) {
    case Numero:
        return c->numero;
    case Texto:
        return textos_[qsizetype(c->texto)];
    case Ilegible:
        throw std::runtime_error(textos_[qsizetype(c->texto)].toStdString());
    default:
        return c->logico;
    }
}

QString HojaXlsx::texto(int fila, int columna) const
{
    const QVariant v = celda(fila, columna);
    switch (v.typeId()) {
    case QMetaType::Double: {
        const auto it = estilos_.constFind((quint64(fila) << 16) | quint64(columna));
        return it == estilos_.constEnd() ? Format(v.toDouble()) : numeroConFormato(v.toDouble(), formatos_[it.value()]);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    default:
        return v.toString();
    }
}

NumeroDeCelda leerNumeroDeCelda(const HojaXlsx& hoja, int fila, int col, TipoNumero tipo, TextoVacio vacio)
{
    const QVariant v = hoja.celda(fila, col);
    NumeroDeCelda n;
    if (v.typeId() == QMetaType::Bool) {
        n.lectura = LeerNumero(v.toBool() ? -1.0 : 0.0, tipo);
    } else if (v.typeId() == QMetaType::Double) {
        n.lectura = LeerNumero(v.toDouble(), tipo);
    } else if (v.isValid()) {
        n.texto = v.toString();
        n.lectura = LeerNumero(n.texto, tipo);
        const bool vacioMalo = vacio == TextoVacio::Error || !n.texto.isEmpty();
        n.noEsNumero = n.lectura.valido() && (n.lectura.vacio ? vacioMalo : !n.lectura.completo);
    } else {
        n.lectura = LeerNumero(QString(), tipo);
    }
    return n;
}

LecturaNumero numeroDeCelda(const HojaXlsx& hoja, int fila, int col, TipoNumero tipo, TextoVacio vacio)
{
    const NumeroDeCelda n = leerNumeroDeCelda(hoja, fila, col, tipo, vacio);
    const QString columna = QStringLiteral("columna %1").arg(QChar('A' + col - 1));
    if (n.noEsNumero)
        throw std::runtime_error(
            QStringLiteral("la %1 no contiene un numero (\"%2\")").arg(columna, n.texto).toStdString());
    if (!n.lectura.valido())
        throw std::runtime_error(n.lectura.mensaje(QStringLiteral("la ") + columna).toStdString());
    return n.lectura;
}
