#include "DiscoLleno.h"
#include "platform/core/IniFile.h"
#include <QDir>
#include <QElapsedTimer>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Ini : public ::testing::Test {
protected:
    QString ruta(const QString& nombre = QStringLiteral("QxConfig.Ini")) const { return dir.filePath(nombre); }
    void escribirBytes(const QByteArray& b, const QString& nombre = QStringLiteral("QxConfig.Ini"))
    {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray bytes(const QString& nombre = QStringLiteral("QxConfig.Ini")) const
    {
        QFile f(ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

const QByteArray kArchivo = "; settings of the module\r\n"
                            "[General]\r\n"
                            "Servidor = PLANTA1\r\n"
                            "; a comment inside\r\n"
                            "Ancho=1500\r\n"
                            "\r\n"
                            "[ADMIN_frmMov_OrdenesCon]\r\n"
                            "Col1=960\r\n"
                            "Nombre=\"Juan P\xE9" "rez\"\r\n"; // Windows-1252, as the suite writes it

} // namespace

TEST_F(Ini, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(ini::leer(ruta(QStringLiteral("no.ini")), "General", "Servidor", "x"), QStringLiteral("x"));
    escribirBytes(kArchivo);
    EXPECT_EQ(ini::leer(ruta(), "Otra", "Servidor", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini::leer(ruta(), "General", "Falta", "x"), QStringLiteral("x"));
    EXPECT_EQ(ini::leer(ruta(), "General", "Col1", "x"), QStringLiteral("x"));   // belongs to another section
    EXPECT_EQ(LeerIni(ruta(), "General", "Falta", "def"), QStringLiteral("def"));
    EXPECT_EQ(LeerIni(ruta(QStringLiteral("no.ini")), "General", "Falta", ""), QString());
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("no.ini"))));   // reading creates nothing
}

TEST_F(Ini, ReadsInAnyLetterCaseTrimmedAndUnquoted)
{
    escribirBytes(kArchivo);
    EXPECT_EQ(ini::leer(ruta(), "general", "SERVIDOR"), QStringLiteral("PLANTA1"));
    EXPECT_EQ(LeerIni(ruta(), "admin_FRMMOV_ordenescon", "col1", "0"), QStringLiteral("960"));
    EXPECT_EQ(LeerIni(ruta(), "ADMIN_frmMov_OrdenesCon", "Nombre", ""), QStringLiteral("Juan Pérez"));
    // A comment line is no key, even when it looks like one.
    escribirBytes("[S]\r\n;Clave=1\r\n");
    EXPECT_EQ(LeerIni(ruta(), "S", "Clave", "d"), QStringLiteral("d"));
    EXPECT_EQ(LeerIni(ruta(), "S", ";Clave", "d"), QStringLiteral("d"));
}

TEST_F(Ini, ValuesReadBackAtMost254Characters)
{
    EscribirIni(ruta(), "S", "Largo", QString(300, QLatin1Char('x')));
    EXPECT_EQ(LeerIni(ruta(), "S", "Largo", ""), QString(254, QLatin1Char('x')));
}

TEST_F(Ini, WriteChangesOnlyItsOwnLine)
{
    escribirBytes(kArchivo);
    ASSERT_TRUE(ini::escribir(ruta(), "GENERAL", "ancho", "2000"));
    QByteArray esperado = kArchivo;
    esperado.replace("Ancho=1500", "ancho=2000");
    EXPECT_EQ(bytes(), esperado);
}

TEST_F(Ini, WriteAddsAKeyAtTheEndOfItsSectionAndANewSectionAtTheEnd)
{
    escribirBytes(kArchivo);
    EscribirIni(ruta(), "General", "Nuevo", "1");
    QByteArray esperado = kArchivo;
    esperado.replace("Ancho=1500\r\n", "Ancho=1500\r\nNuevo=1\r\n");
    EXPECT_EQ(bytes(), esperado);

    EscribirIni(ruta(), "Otra", "K", "v");
    esperado += "\r\n[Otra]\r\nK=v\r\n";
    EXPECT_EQ(bytes(), esperado);
    EXPECT_EQ(LeerIni(ruta(), "otra", "k", ""), QStringLiteral("v"));
    EXPECT_EQ(LeerIni(ruta(), "General", "Servidor", ""), QStringLiteral("PLANTA1"));
}

TEST_F(Ini, WriteCreatesTheFile)
{
    EscribirIni(ruta(QStringLiteral("mAvo.ini")), "ADMIN", "Conexion", "2");
    EXPECT_EQ(bytes(QStringLiteral("mAvo.ini")), QByteArray("[ADMIN]\r\nConexion=2\r\n"));
    EXPECT_EQ(LeerIni(ruta(QStringLiteral("mAvo.ini")), "admin", "conexion", ""), QStringLiteral("2"));
}

TEST_F(Ini, ANewSettingsFileIsItsOwnersOnlyAndARewriteKeepsItsMode)
{
    const auto propio = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    const mode_t antes = ::umask(022); // the usual mask, which would leave a new file readable by all
    EscribirIni(ruta(), "FTP", "CLAVE_DOCUMENTOS", "valor-de-prueba-1");
    EXPECT_EQ(QFile::permissions(ruta()), propio);
    EscribirIni(ruta(), "FTP", "CLAVE_LOTES", "valor-de-prueba-2");
    EXPECT_EQ(QFile::permissions(ruta()), propio);
    // A mode the site chose stays.
    QFile::setPermissions(ruta(), propio | QFileDevice::ReadGroup);
    EscribirIni(ruta(), "FTP", "PORT", "21");
    EXPECT_EQ(QFile::permissions(ruta()), propio | QFileDevice::ReadGroup);
    ::umask(antes);
}

TEST_F(Ini, LineBreaksInAValueBecomeBlanksOnOneLine)
{
    escribirBytes(kArchivo);
    EscribirIni(ruta(), "General", "Notas", "uno\r\ndos\nfin");
    QByteArray esperado = kArchivo;
    esperado.replace("Ancho=1500\r\n", "Ancho=1500\r\nNotas=uno  dos fin\r\n");
    EXPECT_EQ(bytes(), esperado);
    EXPECT_EQ(LeerIni(ruta(), "General", "Notas", ""), QStringLiteral("uno  dos fin"));
}

TEST_F(Ini, RewriteKeepsLineEndsEncodingAndAMissingFinalLineBreak)
{
    // A file with LF line ends and no final line break.
    escribirBytes("[A]\nx=1\n; nota\n[B]\ny=2");
    EscribirIni(ruta(), "A", "x", "3");
    EXPECT_EQ(bytes(), QByteArray("[A]\nx=3\n; nota\n[B]\ny=2"));
    EscribirIni(ruta(), "B", "z", "4");
    EXPECT_EQ(bytes(), QByteArray("[A]\nx=3\n; nota\n[B]\ny=2\nz=4"));

    // A Windows-1252 file stays one (ñ is the single byte F1), and its text reads right.
    escribirBytes("[A]\r\nnombre=Pe\xF1" "a\r\n", QStringLiteral("ansi.ini"));
    EXPECT_EQ(LeerIni(ruta(QStringLiteral("ansi.ini")), "A", "nombre", ""), QStringLiteral("Peña"));
    EscribirIni(ruta(QStringLiteral("ansi.ini")), "A", "otro", "1");
    EXPECT_EQ(bytes(QStringLiteral("ansi.ini")), QByteArray("[A]\r\nnombre=Pe\xF1" "a\r\notro=1\r\n"));
}

TEST_F(Ini, SectionsAndRemovingOne)
{
    escribirBytes(kArchivo);
    EXPECT_EQ(ini::secciones(ruta()), QStringList({"General", "ADMIN_frmMov_OrdenesCon"}));
    ASSERT_TRUE(ini::borrarSeccion(ruta(), "admin_frmmov_ordenescon"));
    EXPECT_EQ(bytes(), kArchivo.left(kArchivo.indexOf("[ADMIN")));
}

// Files that are not UTF-8 are Windows-1252 (the euro sign and curly quotes included) and stay so,
// byte for byte; a file ending inside a multi-byte character is no UTF-8 and loses nothing.
TEST_F(Ini, Windows1252FilesAreReadAndWrittenFaithfully)
{
    const struct {
        QByteArray archivo;
        const char* clave;
        QString valor;
    } casos[] = {
        {"[A]\r\nk=\x80 \x93hola\x94 \x85\r\n", "k", QStringLiteral("€ “hola” …")},
        {"[A]\r\nk=x\r\nfin=Caf\xE9", "fin", QStringLiteral("Café")},      // ends in a UTF-8 lead byte
        {"[A]\nk=x\nfin=\xC3", "fin", QStringLiteral("Ã")},                   // a cut UTF-8 sequence
        {"[A]\r\nk=\x81\x8D\x8F\x90\x9D\r\n", "k", QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        {"[A]\r\nk=\xE2\x82\xAC\r\n", "k", QStringLiteral("â‚¬")},        // UTF-8 without its mark is not guessed
        {"\xEF\xBB\xBF[A]\r\nk=\xE2\x82\xAC\r\n", "k", QStringLiteral("€")}, // the mark makes UTF-8
    };
    for (const auto& c : casos) {
        escribirBytes(c.archivo);
        EXPECT_EQ(LeerIni(ruta(), "A", c.clave, "?"), c.valor) << c.archivo.toHex().constData();
        // Rewriting another key keeps every byte of the rest.
        ASSERT_TRUE(ini::escribir(ruta(), "B", "n", "1"));
        EXPECT_TRUE(bytes().startsWith(c.archivo)) << c.archivo.toHex().constData();
    }
    escribirBytes("[A]\r\nk=Pe\xF1" "a\r\n");
    ASSERT_TRUE(ini::escribir(ruta(), "A", "precio", QStringLiteral("€ 5 “neto”")));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nk=Pe\xF1" "a\r\nprecio=\x80 5 \x93neto\x94\r\n"));
    // Plain ASCII files and new ones take Windows-1252 too; a file with the mark stays UTF-8 with it.
    escribirBytes("[A]\r\nk=1\r\n", QStringLiteral("ascii.ini"));
    ASSERT_TRUE(ini::escribir(ruta(QStringLiteral("ascii.ini")), "A", "n", QStringLiteral("Peña €")));
    ASSERT_TRUE(ini::escribir(ruta(QStringLiteral("nuevo.ini")), "A", "n", QStringLiteral("Peña €")));
    EXPECT_EQ(bytes(QStringLiteral("ascii.ini")), QByteArray("[A]\r\nk=1\r\nn=Pe\xF1" "a \x80\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("nuevo.ini")), QByteArray("[A]\r\nn=Pe\xF1" "a \x80\r\n"));
    escribirBytes("\xEF\xBB\xBF[A]\r\nk=\xC3\xB1\r\n", QStringLiteral("utf8.ini"));
    ASSERT_TRUE(ini::escribir(ruta(QStringLiteral("utf8.ini")), "A", "n", QStringLiteral("€")));
    EXPECT_EQ(bytes(QStringLiteral("utf8.ini")), QByteArray("\xEF\xBB\xBF[A]\r\nk=\xC3\xB1\r\nn=\xE2\x82\xAC\r\n"));

    // A character Windows-1252 has no byte for turns the file into UTF-8 with the mark rather than into "?".
    ASSERT_TRUE(ini::escribir(ruta(), "A", "ruso", QStringLiteral("Ж")));
    EXPECT_TRUE(bytes().startsWith("\xEF\xBB\xBF[A]\r\nk=Pe\xC3\xB1" "a\r\n"));
    EXPECT_EQ(LeerIni(ruta(), "A", "k", ""), QStringLiteral("Peña"));
    EXPECT_EQ(LeerIni(ruta(), "A", "precio", ""), QStringLiteral("€ 5 “neto”"));
    EXPECT_EQ(LeerIni(ruta(), "A", "ruso", ""), QStringLiteral("Ж"));
}

// The encoding is never guessed from the bytes: a Windows-1252 file whose only byte that is not valid
// UTF-8 goes away keeps reading as Windows-1252, so a pair of bytes that happens to be valid UTF-8
// ("Ã©" is C3 A9) keeps its value through any number of writes.
TEST_F(Ini, AWindows1252FileStaysOneWhenItsLastNonUtf8ByteGoes)
{
    const QByteArray archivo = "[A]\r\nNOTA=\xC3\xA9\r\nNOMBRE=Pe\xF1" "a\r\nOTRA=\x93x\x94\r\n";
    escribirBytes(archivo);
    ASSERT_TRUE(ini::escribir(ruta(), "A", "NOMBRE", "Pena"));
    ASSERT_TRUE(ini::escribir(ruta(), "A", "OTRA", "x"));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nNOTA=\xC3\xA9\r\nNOMBRE=Pena\r\nOTRA=x\r\n"));
    ASSERT_TRUE(ini::escribir(ruta(), "B", "k", QStringLiteral("año")));
    EXPECT_EQ(LeerIni(ruta(), "A", "NOTA"), QStringLiteral("Ã©"));
    EXPECT_EQ(LeerIni(ruta(), "B", "k"), QStringLiteral("año"));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nNOTA=\xC3\xA9\r\nNOMBRE=Pena\r\nOTRA=x\r\n\r\n[B]\r\nk=a\xF1o\r\n"));

    // With the mark it stays UTF-8, also after its last character outside ASCII is gone.
    escribirBytes("\xEF\xBB\xBF[A]\r\nk=\xC3\xA9\r\n");
    ASSERT_TRUE(ini::escribir(ruta(), "A", "k", "e"));
    ASSERT_TRUE(ini::escribir(ruta(), "A", "n", QStringLiteral("ñ")));
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[A]\r\nk=e\r\nn=\xC3\xB1\r\n"));
}

// A write that fails part-way leaves the old file byte for byte and says so.
TEST_F(Ini, AFailedWriteLeavesTheOldFileWhole)
{
    escribirBytes(kArchivo);
    {
        DiscoLleno lleno(kArchivo.size() + 10);
        ini::Contenido c(ruta());
        c.escribir("General", "Notas", QString(4000, QLatin1Char('x')));
        QString error;
        EXPECT_FALSE(c.guardar(&error));
        EXPECT_TRUE(error.startsWith("No se pudo escribir el archivo " + ruta())) << error.toStdString();
        EXPECT_FALSE(ini::escribir(ruta(), "General", "Notas", QString(4000, QLatin1Char('y'))));
    }
    EXPECT_EQ(bytes(), kArchivo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QxConfig.Ini"}) << "no temporary file left";

    if (geteuid() != 0) { // root writes into a read-only folder anyway
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(ini::escribir(ruta(), "General", "Notas", "z"));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(bytes(), kArchivo);
    }
}

// One read, then lookups: many reads of one file cost one file read.
TEST_F(Ini, ContenidoReadsOnceAndSavesOnce)
{
    escribirBytes(kArchivo);
    ini::Contenido c(ruta());
    QFile::remove(ruta());
    EXPECT_EQ(c.leer("general", "servidor"), "PLANTA1");
    c.escribir("General", "Ancho", "1");
    c.borrarSeccion("ADMIN_frmMov_OrdenesCon");
    EXPECT_EQ(c.leer("General", "ancho"), "1");
    EXPECT_EQ(c.leer("ADMIN_frmMov_OrdenesCon", "Col1", "-"), "-");
    EXPECT_FALSE(QFile::exists(ruta()));
    ASSERT_TRUE(c.guardar());
    EXPECT_EQ(bytes(), kArchivo.left(kArchivo.indexOf("[ADMIN")).replace("Ancho=1500", "Ancho=1"));
}
