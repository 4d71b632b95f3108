/*
 * Tests the XLSX sheet reader on workbooks built with libzip in a temporary directory and opened
 * through HojaXlsx::abrir. libro packs named parts into a zip, and hoja wraps row markup in a
 * minimal worksheet. libroConFormatos adds a styles part so that each cell style maps to a number
 * format. motivo and alLeer turn a thrown std::runtime_error into its message, with an empty
 * string meaning the call went through, so refusals are compared as text. The cases cover cell
 * kinds and XML quirks, sheet limits and damaged markup, a size cap on inflated parts, display
 * formats, and formulas without results or numbers that are not finite.
 */
#include "platform/XlsxLector.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <zip.h>

namespace {

// One archive entry: its path inside the zip and its bytes, which zip_source_buffer borrows
// without taking ownership (freep 0); that holds because the list is alive until zip_close inside
// libro.
struct Parte {
    const char* nombre;
    QByteArray datos;
};

// Every call writes to the same libro.xlsx, so a returned path shows only the latest workbook; a
// later call replaces what an earlier path pointed at.
QString libro(const QTemporaryDir& dir, const QList<Parte>& partes)
{
    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    QFile::remove(ruta);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // ZIP_FL_OVERWRITE makes a second part with the same name replace the first instead of failing
    // the add.
    for (const Parte& p : partes)
        zip_file_add(z, p.nombre, zip_source_buffer(z, p.datos.constData(), zip_uint64_t(p.datos.size()), 0), ZIP_FL_OVERWRITE);
    // Nothing reaches disk before zip_close, which is also when libzip reads the borrowed buffers.
    zip_close(z);
    return ruta;
}

// The markup is pasted in as it is, so a truncated fragment yields a truncated sheet for the
// damaged-sheet cases.
QByteArray hoja(const QByteArray& datos)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           datos + "</sheetData></worksheet>";
}

// The reader's message for the workbook, or "" when it opens.
std::string motivo(const QString& ruta)
{
    try {
        // Only std::runtime_error is caught; any other exception leaves the helper and fails the
        // test.
        HojaXlsx::abrir(ruta);
        return {};
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

} // namespace

TEST(XlsxLector, ReadsEveryKindOfCell)
{
    QTemporaryDir dir;
    // Prefixed names, attributes in any order and quoting, a '>' inside an attribute, self-closing cells,
    // cells without references, entities, CDATA, rich text with a phonetic run, cells out of order.
    const QByteArray datos = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:dimension ref="A1:F5"/><x:sheetData>
<x:row r="1" spans="1:6"><x:c t="s" r="A1"><x:v>0</x:v></x:c><x:c r='B1' s="3" t='inlineStr'><x:is><x:r><x:t>en </x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">l&#237;nea</x:t></x:r></x:is></x:c><x:c r="C1" t="b"><x:v>1</x:v></x:c><x:c r="D1" t="str"><x:f>"a"&amp;"b"</x:f><x:v>a&amp;b &lt;&#x20AC;&gt;</x:v></x:c><x:c r="E1" s="2"/><x:c><x:v> 2.5E+3 </x:v></x:c></x:row>
<!-- a row without its number follows -->
<x:row note="a>b"><x:c><x:v>7</x:v></x:c><x:c t="b"><x:v>0</x:v></x:c><x:c><x:f>A2*2</x:f><x:v>14</x:v></x:c></x:row>
<x:row r="4"><x:c r="C4"><x:v>1</x:v></x:c><x:c r="A4"><x:v>2</x:v></x:c><x:c r="C4"><x:v>3</x:v></x:c></x:row>
<x:row r="5"><x:c r="B5" t="s"><x:v>1</x:v></x:c><x:c r="C5" t="s"><x:v>2</x:v></x:c><x:c r="D5" t="e"><x:v>#DIV/0!</x:v></x:c><x:c r="E5" t="str"><x:v><![CDATA[<crudo>]]></x:v></x:c><x:c r="F5" t="s"><x:v>7</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)";
    // The sheet is reachable only through workbook.xml's r:id and the relationships part, at a
    // path other than xl/worksheets, and the shared strings live in cadenas.xml, so both must be
    // found through the relationships.
    const QString ruta = libro(dir, {
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Datos" sheetId="1" r:id="rId7"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="cadenas.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="hojas/datos.xml"/></Relationships>)"},
        {"xl/cadenas.xml", R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><r><t>Costo</t></r><r><t xml:space="preserve"> rev</t></r><rPh sb="0" eb="1"><t>ko</t></rPh></si><si><t>a&amp;b</t></si><si><t/></si></sst>)"},
        {"xl/hojas/datos.xml", datos},
    });

    const HojaXlsx h = HojaXlsx::abrir(ruta);
    struct Caso {
        int fila, col;
        QVariant esperado;
    };
    // Worked cases: A1 joins shared string 0's runs into "Costo rev" and drops the phonetic "ko";
    // F1 has no reference, so it follows E1 into column 6, and " 2.5E+3 " is trimmed to 2500.0;
    // row 2 has no number, so it becomes 2 and its cells fill columns 1 to 3; C5 points at an
    // empty <t/> and reads as no value; F5 points past the three shared strings and reads as
    // empty.
    const QList<Caso> casos = {
        {1, 1, QStringLiteral("Costo rev")}, {1, 2, QStringLiteral("en línea")}, {1, 3, true},
        {1, 4, QStringLiteral("a&b <€>")},   {1, 5, QVariant()},                  {1, 6, 2500.0},
        {2, 1, 7.0},                         {2, 2, false},                       {2, 3, 14.0},
        {3, 1, QVariant()},                  {4, 1, 2.0},                         {4, 2, QVariant()},
        {4, 3, 3.0}, // the later of two cells at one place
        {5, 2, QStringLiteral("a&b")},       {5, 3, QVariant()},                  {5, 4, QStringLiteral("#DIV/0!")},
        {5, 5, QStringLiteral("<crudo>")},   {5, 6, QVariant()},                  {6, 1, QVariant()},
        {0, 1, QVariant()},                  {1, 0, QVariant()},                  {1, 99999, QVariant()},
    };
    for (const Caso& c : casos) {
        const QVariant v = h.celda(c.fila, c.col);
        // The type is checked on its own so that an empty cell (an invalid QVariant) is told apart
        // from an empty string, and 2500.0 must come back as a double.
        EXPECT_EQ(v.typeId(), c.esperado.typeId()) << c.fila << "," << c.col;
        EXPECT_EQ(v, c.esperado) << c.fila << "," << c.col << ": " << v.toString().toStdString();
    }
    // Rows 3 and 6 hold nothing, and querying row 6 does not move the last row past 5.
    EXPECT_EQ(h.ultimaFila(), 5);
}

TEST(XlsxLector, RefusesCellsPastTheSheetLimitsAndDamagedSheets)
{
    QTemporaryDir dir;
    // kMaxColumna + 1 cells without references take consecutive columns, so the last one lands one
    // column past the limit, and the message is expected to name column 16385.
    const QByteArray columnasDeMas = "<row r=\"1\">" + QByteArray("<c><v>1</v></c>").repeated(HojaXlsx::kMaxColumna + 1) + "</row>";
    struct Caso {
        QByteArray datos;
        const char* mensaje; // "" when the sheet opens
    } casos[] = {
        {R"(<row r="1048576"><c r="XFD1048576"><v>9</v></c></row>)", ""},
        {R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)", "La celda XFE1 esta fuera de los limites de una hoja de Excel"},
        {R"(<row r="1"><c r="A1048577"><v>1</v></c></row>)", "La celda A1048577 esta fuera de los limites"},
        {R"(<row r="1"><c r="ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ1"><v>1</v></c></row>)", "esta fuera de los limites"},
        {R"(<row r="1"><c r="A99999999999999999999999999999"><v>1</v></c></row>)", "esta fuera de los limites"},
        {R"(<row r="1048577"><c><v>1</v></c></row>)", "La fila 1048577 esta fuera de los limites"},
        {R"(<row r="99999999999999999999"/>)", "esta fuera de los limites"},
        {R"(<row r="1048576"/><row><c><v>1</v></c></row>)", "La fila 1048577 esta fuera de los limites"},
        {columnasDeMas, "columna 16385 esta fuera de los limites"},
        {R"(<row r="1"><c r="1A"><v>1</v></c></row>)", "Referencia de celda no valida: 1A"},
        {R"(<row r="1"><c r="A1"><v>1</v>)", "esta danado"},
        {R"(<row r="1"><c r="A1" t="str"><v>&bogus;</v></c></row>)", "esta danado: entidad no valida"},
        {R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1)", "esta danado"},
    };
    for (const Caso& c : casos) {
        const std::string m = motivo(libro(dir, {{"xl/worksheets/sheet1.xml", hoja(c.datos)}}));
        // An empty expected message means the sheet must open. A non-empty one only has to appear
        // somewhere within the message.
        if (!*c.mensaje)
            EXPECT_EQ(m, "") << c.datos.left(60).toStdString();
        else
            EXPECT_NE(m.find(c.mensaje), std::string::npos) << m << " / " << c.datos.left(60).toStdString();
        // This holds even for the 40-letter column and the 29-digit row, so the reader must cut
        // the reference it quotes.
        EXPECT_LT(m.size(), 300u) << "a hostile name is cut in the message";
    }
    // The file is rebuilt because each later case overwrote the one shared workbook path.
    const HojaXlsx h = HojaXlsx::abrir(libro(dir, {{"xl/worksheets/sheet1.xml", hoja(casos[0].datos)}}));
    EXPECT_EQ(h.celda(HojaXlsx::kMaxFila, HojaXlsx::kMaxColumna), QVariant(9.0));
    // The single cell sits at the last row, so ultimaFila reaches kMaxFila exactly.
    EXPECT_EQ(h.ultimaFila(), HojaXlsx::kMaxFila);

    int fila = 0, col = 0;
    // Lower-case column letters are accepted, and XFD gives the top column.
    EXPECT_TRUE(referenciaCelda(QStringLiteral("xfd1048576"), fila, col));
    EXPECT_EQ(col, HojaXlsx::kMaxColumna);
    EXPECT_FALSE(referenciaCelda(QStringLiteral("XFE1"), fila, col));
    // Row 0 is refused like a column past XFD.
    EXPECT_FALSE(referenciaCelda(QStringLiteral("A0"), fila, col));
}

namespace {

// A source of zeros of any length, compressed by libzip as it is written.
struct Ceros {
    // total is the number of bytes to produce. dados counts what has been handed out and goes back
    // to zero on each open, so a reopened source starts from the beginning.
    zip_uint64_t total, dados = 0;
};

// libzip calls this for each source command. ud points at the Ceros that holds the progress, and
// data is the buffer or stat record for the command.
zip_int64_t fuenteDeCeros(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* c = static_cast<Ceros*>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        c->dados = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // A read never goes past total; once dados reaches it, reads return 0, which libzip treats
        // as the end of the data.
        const zip_uint64_t n = std::min(len, c->total - c->dados);
        std::memset(data, 0, n);
        c->dados += n;
        return zip_int64_t(n);
    }
    // The full size is reported before any read, so the archive's headers can carry it.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = c->total;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    // The bitmap lists exactly the commands handled above; libzip sends only those.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        return -1;
    }
}

} // namespace

TEST(XlsxLector, RefusesAPartThatInflatesBeyondTheCap)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("bomba.xlsx"));
    // One megabyte over kLimiteParte, so inflating the part must cross the cap.
    Ceros ceros{zip_uint64_t(HojaXlsx::kLimiteParte) + 1024 * 1024};
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    const zip_int64_t i = zip_file_add(z, "xl/worksheets/sheet1.xml", zip_source_function(z, fuenteDeCeros, &ceros), 0);
    // Deflate at level 1 squeezes the zeros into a small entry; the size check below confirms the
    // file stays under 4 MB, so the refusal can only come from the inflated size.
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
    ASSERT_EQ(zip_close(z), 0);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bomba = f.readAll();
    f.close();
    ASSERT_LT(bomba.size(), 4 * 1024 * 1024);

    const std::string m = motivo(ruta);
    // The message names the part path and the 256 MB cap.
    EXPECT_NE(m.find("xl/worksheets/sheet1.xml ocupa mas de 256 MB al descomprimirlo"), std::string::npos) << m;

    // The same part whose headers claim 1 KB: inflating stops at the cap, whatever the headers say.
    auto poner = [&](qsizetype en, quint32 v) {
        // Writes v little-endian into the four bytes starting at en, which is how zip header
        // fields are stored.
        for (int b = 0; b < 4; ++b)
            bomba[en + b] = char((v >> (8 * b)) & 0xFF);
    };
    // The local file header signature must open the file, so the offsets used next fall inside
    // that header.
    ASSERT_EQ(bomba.left(4), QByteArray("PK\x03\x04", 4));
    // Offset 22 of the local header is its uncompressed-size field, now set to claim 1024 bytes.
    poner(22, 1024);
    // The archive holds one entry, so the last central-directory signature is that entry's header.
    const qsizetype central = bomba.lastIndexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // Offset 24 of the central-directory entry is its uncompressed size; both headers now agree on
    // the false 1 KB.
    poner(central + 24, 1024);
    const QString mentira = dir.filePath(QStringLiteral("mentira.xlsx"));
    QFile g(mentira);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(bomba);
    g.close();
    // The reader must count the bytes as it inflates, because both declared sizes now pass any
    // check made before inflating.
    const std::string m2 = motivo(mentira);
    EXPECT_NE(m2.find("ocupa mas de 256 MB al descomprimirlo"), std::string::npos) << m2;
}

namespace {

// A workbook whose styles give cell style N the number format `formatos[N]` (a built-in id, or a code
// of its own).
QString libroConFormatos(const QTemporaryDir& dir, const QByteArray& celdas, const QList<QVariant>& formatos)
{
    // A style's xf position equals its index in formatos. An Int is used as a built-in numFmtId;
    // any other value becomes a custom code under a fresh id.
    QByteArray propios, xfs;
    // Custom number formats in SpreadsheetML use ids from 164 up, above the built-in ids.
    int siguiente = 164;
    for (const QVariant& f : formatos) {
        int id = 0;
        if (f.typeId() == QMetaType::Int) {
            id = f.toInt();
        } else {
            id = siguiente++;
            // The code is escaped so that characters such as '"' or '&' keep the formatCode
            // attribute well formed.
            propios += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" +
                       f.toString().toHtmlEscaped().toUtf8() + "\"/>";
        }
        xfs += "<xf numFmtId=\"" + QByteArray::number(id) + "\" applyNumberFormat=\"1\"/>";
    }
    // No workbook.xml is written, so the sheet is found at xl/worksheets/sheet1.xml.
    return libro(dir, {
        {"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts>)" + propios +
                              "</numFmts><cellXfs>" + xfs + "</cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", hoja(celdas)},
    });
}

// Same as motivo, but for one read on an open sheet, through texto when comoTexto is set and
// through celda otherwise.
std::string alLeer(const HojaXlsx& h, int fila, int col, bool comoTexto)
{
    try {
        if (comoTexto)
            h.texto(fila, col);
        else
            h.celda(fila, col);
        return {};
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

} // namespace

// Number formats that the plain display formats do not know: scientific (built-in 11), elapsed time
// and fractions come out as the spreadsheet shows them.
TEST(XlsxLector, ShowsScientificElapsedTimeAndFractionsAsTheSpreadsheetDoes)
{
    QTemporaryDir dir;
    // Index N is cell style N: 1 is built-in 11, 2 is 12, 3 is 13, 4 is 46, 12 is 48, and 5 to 11
    // are custom codes.
    const QList<QVariant> formatos{0, 11, 12, 13, 46, QStringLiteral("[h]:mm"), QStringLiteral("[mm]:ss"),
                                   QStringLiteral("# ?/8"), QStringLiteral("?/?"), QStringLiteral("[h]:mm:ss.00"),
                                   QStringLiteral("0 ?/?"), QStringLiteral("# ?/?;(# ?/?)"), 48};
    // Worked: [h]:mm shows 1.5 days as 36:00, and 0.999999 rounds up to 24:00; [mm]:ss shows
    // 0.0625 days as 90 minutes, 90:00; # ?/8 shows 0.6 (4.8 eighths) as 5/8; style 2 gives
    // 3.14159265 as 3 1/7 and style 3 as 3 14/99; 0.99 rounds to the whole 1; the second section
    // of style 11 wraps -0.5 in parentheses.
    const struct {
        int estilo;
        const char* valor;
        const char* texto;
    } casos[] = {
        {1, "0.000123", "1.23E-04"},  {1, "-123456", "-1.23E+05"},  {12, "0.000123", "123.0E-6"},
        {2, "0.5", "1/2"},            {2, "2.75", "2 3/4"},         {2, "3.14159265", "3 1/7"},
        {3, "3.14159265", "3 14/99"}, {3, "0.333333333", "1/3"},    {2, "2", "2"},
        {2, "0", "0"},                {2, "-1.25", "-1 1/4"},       {2, "0.99", "1"},
        {7, "0.625", "5/8"},          {7, "0.6", "5/8"},            {8, "1.5", "3/2"},
        {10, "0.5", "0 1/2"},         {11, "-0.5", "(1/2)"},        {5, "1.5", "36:00"},
        {5, "0.999999", "24:00"},     {5, "-0.5", "-12:00"},        {4, "1.0000115741", "24:00:01"},
        {6, "0.0625", "90:00"},       {9, "0.0000057870", "0:00:00.50"}, {5, "3000000", "3000000"},
        {0, "0.5", "0.5"},
    };
    QByteArray celdas;
    int fila = 0;
    for (const auto& c : casos) {
        const QByteArray n = QByteArray::number(++fila);
        // Case k sits alone in cell Ak with its style, so row numbers line up with the order of
        // the cases.
        celdas += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"" + QByteArray::number(c.estilo) + "\"><v>" + c.valor +
                  "</v></c></row>";
    }
    const HojaXlsx h = HojaXlsx::abrir(libroConFormatos(dir, celdas, formatos));
    fila = 0;
    for (const auto& c : casos) {
        ++fila;
        EXPECT_EQ(h.texto(fila, 1), QString::fromLatin1(c.texto))
            << c.valor << " in " << formatos[c.estilo].toString().toStdString();
        // The format changes only texto; celda still returns the stored number.
        EXPECT_EQ(h.celda(fila, 1).toDouble(), QByteArray(c.valor).toDouble()) << "the value itself is unchanged";
    }
}

// A formula written without its result, or a number that is not finite, is no empty cell: reading it
// names the cell; the cells around it read as usual.
TEST(XlsxLector, RefusesAFormulaWithoutItsResultAndANonFiniteNumber)
{
    QTemporaryDir dir;
    // B1's empty result comes from a t="str" formula and reads as empty. A3 and B3 have no <v>, C3
    // and AB4 an empty one; A4 to C4 hold text that is not a finite number.
    const QByteArray celdas = R"(<row r="1"><c r="A1"><v>7</v></c><c r="B1" t="str"><f>"x"</f><v></v></c></row>
<row r="3"><c r="A3"><f>SUM(A1:A2)</f></c><c r="B3"><f t="shared" si="0"/></c><c r="C3" t="n"><f>1/0</f><v></v></c><c r="D3"><f>A1*2</f><v>14</v></c></row>
<row r="4"><c r="A4"><v>inf</v></c><c r="B4" s="1"><v>-INF</v></c><c r="C4"><v>nan</v></c><c r="AB4"><f>NOW()</f><v/></c></row>)";
    // Style 1 is scientific, so B4 also checks that a format does not hide the bad number.
    const HojaXlsx h = HojaXlsx::abrir(libroConFormatos(dir, celdas, {0, 11}));
    EXPECT_EQ(h.celda(1, 1).toDouble(), 7.0);
    EXPECT_FALSE(h.celda(1, 2).isValid()) << "a text formula whose result is empty reads as empty";
    EXPECT_EQ(h.celda(3, 4).toDouble(), 14.0);
    // Opening succeeds and counts row 4; these cells raise their errors only when they are read.
    EXPECT_EQ(h.ultimaFila(), 4);
    const struct {
        int fila, col;
        const char* motivo;
    } casos[] = {
        {3, 1, "la celda A3 tiene una formula sin valor calculado"},
        {3, 2, "la celda B3 tiene una formula sin valor calculado"},
        {3, 3, "la celda C3 tiene una formula sin valor calculado"},
        {4, 28, "la celda AB4 tiene una formula sin valor calculado"},
        {4, 1, "la celda A4 tiene un numero no valido (inf)"},
        {4, 2, "la celda B4 tiene un numero no valido (-INF)"},
        {4, 3, "la celda C4 tiene un numero no valido (nan)"},
    };
    for (const auto& c : casos) {
        // celda and texto must both raise the same message. Column 28 is AB.
        EXPECT_EQ(alLeer(h, c.fila, c.col, false), c.motivo);
        EXPECT_EQ(alLeer(h, c.fila, c.col, true), c.motivo);
    }
}
