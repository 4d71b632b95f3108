/*
 * Tests that grid blocks and plain blocks are exported to a new workbook and to the clipboard,
 * that workbook names stay unique under concurrent exports, and that failures are reported only
 * when asked. It also checks the shared zCommon form's image list, logo and query export. Exported
 * sheets are read back from the zip through leerDelZip and leerHoja. ScriptedPrompts stands in for
 * dialogs, so opened documents and shown messages are recorded for the checks rather than shown.
 */
#include "QxTest.h"
#include "ScriptedPrompts.h"
#include "platform/FlexGrid.h"
#include "platform/Xlsx.h"
#include "shell/zCommon.h"
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <zip.h>

namespace {

// Returns the whole uncompressed content of one zip entry, read in 4096-byte chunks until
// zip_fread returns zero or an error. An archive that cannot be opened, or a missing entry, gives
// an empty array.
QByteArray leerDelZip(const QString& ruta, const char* nombre)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, nombre, 0)) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// The first sheet as cell reference -> shown value (shared strings resolved).
QMap<QString, QString> leerHoja(const QString& ruta)
{
    QStringList compartidas;
    // The strings are kept in document order, so a cell's index points straight at its text. If
    // the entry is missing, the reader gets no bytes and the list stays empty; compartidas.value
    // then yields an empty string.
    QXmlStreamReader ss(leerDelZip(ruta, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            compartidas << ss.readElementText();
    QMap<QString, QString> celdas;
    QXmlStreamReader h(leerDelZip(ruta, "xl/worksheets/sheet1.xml"));
    QString ref, tipo;
    while (!h.atEnd()) {
        if (h.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A "c" element sets the reference and type for the "v" that follows. A cell with no "v"
        // never enters the map.
        if (h.name() == QLatin1String("c")) {
            ref = h.attributes().value(QLatin1String("r")).toString();
            tipo = h.attributes().value(QLatin1String("t")).toString();
        } else if (h.name() == QLatin1String("v")) {
            const QString v = h.readElementText();
            // Type "s" marks the value as an index into the shared strings; any other value is
            // kept as written, such as "1250.5".
            celdas[ref] = tipo == QLatin1String("s") ? compartidas.value(v.toInt()) : v;
        }
    }
    return celdas;
}

class ExportTest : public ::testing::Test {
protected:
    // The scripted prompts must be installed before each export so that documents the export opens
    // are recorded and never launched.
    void SetUp() override { setPrompts(&prompts); }
    void TearDown() override
    {
        // The prompts are detached first, then every workbook the test "opened" is deleted so no
        // files are left in the temporary folder.
        setPrompts(nullptr);
        for (const QString& d : prompts.documentos)
            QFile::remove(d);
    }
    ScriptedPrompts prompts;
};

TEST_F(ExportTest, GridGoesToANewWorkbookAndTheClipboard)
{
    FlexGrid g;
    g.setCols(5);
    const QStringList titulos{QString(), QStringLiteral("Orden"), QStringLiteral("Producto"), QStringLiteral("Estado"),
                              QStringLiteral("Cantidad")};
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(0, c, titulos[c]);
    // The column is hidden but lies inside the exported block, so "Estado" still appears as column
    // C.
    g.setColHidden(3, true); // hidden inside the block: it goes along
    g.AddItem({QStringLiteral("00125"), QStringLiteral("Jabón líquido"), QStringLiteral("C"), QStringLiteral("1,250.50")}, 1);
    g.AddItem({QStringLiteral("00126"), QStringLiteral("Tab\u00e1"), QStringLiteral("F"), QStringLiteral("-3")}, 1);
    g.AddItem({QStringLiteral("00127"), QString(), QStringLiteral("F"), QStringLiteral("0.5")}, 1);

    // The expected sheet starts at the "Orden" column, so the untitled column 0 is left out of the
    // block.
    const QString ruta = xlsx::ExportarGrid(&g, 0, 1);
    ASSERT_FALSE(ruta.isEmpty());
    EXPECT_TRUE(ruta.endsWith(QStringLiteral(".xlsx")));
    // The workbook is opened exactly once.
    EXPECT_EQ(prompts.documentos, QStringList{ruta}) << "opened with the default application";

    const auto hoja = leerHoja(ruta);
    // The sheet holds "1,250.50" as the number 1250.5, while "00125" keeps its zeros. B4 is absent
    // because the empty cell carries no value.
    const QMap<QString, QString> esperado{
        {"A1", "Orden"}, {"B1", "Producto"}, {"C1", "Estado"}, {"D1", "Cantidad"},
        {"A2", "00125"}, {"B2", "Jabón líquido"}, {"C2", "C"}, {"D2", "1250.5"},
        {"A3", "00126"}, {"B3", "Tabá"}, {"C3", "F"}, {"D3", "-3"},
        {"A4", "00127"}, {"C4", "F"}, {"D4", "0.5"},
    };
    EXPECT_EQ(hoja, esperado);

    // The clipboard gets the shown text, not the workbook values: tab-separated, each row ending
    // in a newline, with the empty cell as two adjacent tabs.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Orden\tProducto\tEstado\tCantidad\n"
                             "00125\tJabón líquido\tC\t1,250.50\n"
                             "00126\tTabá\tF\t-3\n"
                             "00127\t\tF\t0.5\n"));
    EXPECT_EQ(g.Row(), 0) << "the block is left selected, heading row current";
}

TEST(ExportNameTest, ExportsAtTheSameMomentNeverShareAWorkbook)
{
    // Two programs exporting in the same millisecond get the same base name: each must still get its own file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 8 threads each reserve 25 names, so 200 distinct existing files are expected.
    constexpr int hilos = 8, cada = 25;
    std::vector<QStringList> rutas(hilos);
    std::vector<std::thread> t;
    for (int i = 0; i < hilos; ++i)
        t.emplace_back([&, i] {
            for (int k = 0; k < cada; ++k)
                rutas[size_t(i)] << xlsx::reservarLibro(dir.path(), QStringLiteral("Libro_20261213_101010123"));
        });
    for (auto& h : t)
        h.join();
    QSet<QString> distintas;
    for (const auto& l : rutas)
        for (const QString& r : l) {
            EXPECT_FALSE(r.isEmpty());
            EXPECT_TRUE(QFile::exists(r)) << r.toStdString();
            distintas.insert(r);
        }
    EXPECT_EQ(distintas.size(), hilos * cada);
    // One caller gets the bare base name with ".xlsx"; the other calls get other free names.
    EXPECT_TRUE(distintas.contains(dir.filePath(QStringLiteral("Libro_20261213_101010123.xlsx"))));
    // A folder that does not exist yields an empty string instead of a path.
    EXPECT_EQ(xlsx::reservarLibro(dir.filePath(QStringLiteral("no/such")), QStringLiteral("Libro")), QString());
}

TEST_F(ExportTest, WriterRefusesABadPathAndTheExportShowsNoMessage)
{
    const xlsx::Bloque b{{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("1"), QStringLiteral("2")}};
    QString error;
    // A path inside a missing folder makes the writer fail and fill in the error text.
    EXPECT_FALSE(xlsx::escribirLibro(QStringLiteral("/no/existe/libro.xlsx"), b, &error));
    EXPECT_FALSE(error.isEmpty());
    // Exportar with no notice argument still returns a path, copies the block and shows nothing.
    EXPECT_FALSE(xlsx::Exportar(b).isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A\tB\n1\t2\n"));
    EXPECT_TRUE(prompts.textos().isEmpty()) << "the export shows no message";
}

// A workbook that cannot be opened or written is reported, saying where it is and that the block is on
// the clipboard; the silent export shows nothing either way.
TEST_F(ExportTest, AWorkbookThatCannotBeOpenedOrWrittenIsReportedUnlessSilent)
{
    const xlsx::Bloque b{{QStringLiteral("Codigo"), QStringLiteral("Cantidad")}, {QStringLiteral("PT-1"), QStringLiteral("2")}};
    // TMPDIR is saved so it can be restored after each case.
    const QByteArray tmpAntes = qgetenv("TMPDIR");
    QTemporaryFile archivo;
    ASSERT_TRUE(archivo.open());
    const QString archivoComoCarpeta = archivo.fileName();
    const struct {
        bool abre, escribe;
        xlsx::Aviso aviso;
        const char* mensaje; // start of the message; nullptr: none
    } casos[] = {
        {false, true, xlsx::Aviso::Informar, "No se pudo abrir el libro de Excel"},
        {true, false, xlsx::Aviso::Informar, "No se pudo crear el libro de Excel en "},
        {false, true, xlsx::Aviso::Silencio, nullptr},
        {true, false, xlsx::Aviso::Silencio, nullptr},
        {true, true, xlsx::Aviso::Informar, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "abre " << c.abre << ", escribe " << c.escribe << ", silencio "
                                        << (c.aviso == xlsx::Aviso::Silencio));
        prompts.limpiar();
        prompts.documentoAbre = c.abre;
        // Pointing TMPDIR at a regular file makes creating the workbook fail.
        if (!c.escribe) // a temporary "folder" that is a file
            qputenv("TMPDIR", QFile::encodeName(archivoComoCarpeta));
        const QString ruta = xlsx::Exportar(b, c.aviso);
        // TMPDIR is restored right after the export so later cases and tests write normally.
        qputenv("TMPDIR", tmpAntes);
        // A path comes back only when the workbook was written; the clipboard gets the block in
        // every case.
        EXPECT_EQ(ruta.isEmpty(), !c.escribe);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Codigo\tCantidad\nPT-1\t2\n"));
        if (!c.mensaje) {
            EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.ultimo().toStdString();
            continue;
        }
        // Exactly one message with the "Error" title is expected, starting with the case's text
        // and ending with the clipboard note.
        ASSERT_EQ(prompts.textos().size(), 1);
        const QString m = prompts.ultimo();
        EXPECT_TRUE(m.startsWith(QLatin1String(c.mensaje))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("los datos quedaron copiados en el portapapeles"))) << m.toStdString();
        EXPECT_EQ(prompts.mostrados.last().titulo, QStringLiteral("Error"));
        if (c.escribe) {
            EXPECT_TRUE(QFile::exists(ruta));
            EXPECT_TRUE(m.contains(ruta)) << "says where the workbook was saved: " << m.toStdString();
        }
    }
}

TEST(ZCommonTest, PicturesAndTheCompanyLogo)
{
    // The shared form is unloaded first so the next zCommon() builds a fresh one, which makes the
    // counts independent of earlier tests.
    descargarZCommon();
    auto* z = zCommon();
    EXPECT_EQ(z, zCommon());
    EXPECT_FALSE(z->isVisible());
    EXPECT_EQ(z->windowTitle(), QStringLiteral("Form1"));
    EXPECT_FALSE(z->timerVersion->isActive());
    // Images are numbered from 1: entries 1 to 26 exist and 27 is empty.
    ASSERT_EQ(z->ListaDeIconos.count(), 26);
    EXPECT_EQ(z->ListaDeIconos.imagen(1).size(), QSize(32, 32));
    for (int n = 2; n <= 26; ++n)
        EXPECT_FALSE(z->ListaDeIconos.imagen(n).isNull()) << n;
    EXPECT_NE(z->ListaDeIconos.imagen(2), z->ListaDeIconos.imagen(3));
    EXPECT_TRUE(z->ListaDeIconos.imagen(27).isNull());
    EXPECT_EQ(z->ImagenesReportes.count(), 1);

    // Undecodable or empty bytes are refused and add nothing. indice gives 0 for a key that is not
    // in the list.
    EXPECT_FALSE(z->agregarLogo(QByteArray("no es una imagen")));
    EXPECT_FALSE(z->agregarLogo(QByteArray()));
    EXPECT_EQ(z->ListaDeIconos.count(), 26);
    EXPECT_EQ(z->ListaDeIconos.indice(QStringLiteral("OX")), 0);

    // The logo is a 64x40 JPG built in memory through a buffer.
    QImage logo(64, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "JPG");
    EXPECT_TRUE(z->agregarLogo(bytes));
    EXPECT_EQ(z->ListaDeIconos.count(), 27);
    // The accepted logo becomes entry 27 under the key "OX" and keeps its size.
    EXPECT_EQ(z->ListaDeIconos.indice(QStringLiteral("OX")), 27);
    EXPECT_EQ(z->ListaDeIconos.imagen(QStringLiteral("OX")).size(), QSize(64, 40));
    // A freshly loaded form is back to 26 images, so the logo lives only in the unloaded instance.
    descargarZCommon();
    EXPECT_EQ(zCommon()->ListaDeIconos.count(), 26);
}

class ZCommonDbTest : public QxTest {};

TEST_F(ZCommonDbTest, ImportDialogAndExportOfAStatement)
{
    // The scripted file answer is what the import dialog returns, and it is recorded as one prompt
    // of type "archivo".
    prompts.archivos << QStringLiteral("/datos/costos.xlsx");
    EXPECT_EQ(zCommon()->abrirArchivoImportar(QStringLiteral("Importar"), QStringLiteral("Libros (*.xlsx)")),
              QStringLiteral("/datos/costos.xlsx"));
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].tipo, QStringLiteral("archivo"));

    zCommon()->txtSQL = db::NamedQuery{QStringLiteral("Prueba"), QStringLiteral("SELECT GETDATE() AS FECHA"), {}, {}};
    // The query yields a single column, so A1 holds the heading, A2 holds the value, and each
    // clipboard row has no tab.
    zCommon()->ExportarXLS();
    ASSERT_EQ(prompts.documentos.size(), 1);
    const auto hoja = leerHoja(prompts.documentos[0]);
    EXPECT_EQ(hoja.value(QStringLiteral("A1")), QStringLiteral("FECHA"));
    EXPECT_FALSE(hoja.value(QStringLiteral("A2")).isEmpty());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("FECHA\n")));
    // This fixture has no ExportTest teardown, so the workbook is deleted here.
    QFile::remove(prompts.documentos[0]);
}

} // namespace
