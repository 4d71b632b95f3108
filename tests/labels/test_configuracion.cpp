/*
 * Tests for reading and writing the label print settings. They cover the loader
 * CargarConfiguracion filling a ConfigEtiqueta from one ini section, and the settings dialog
 * frmSys_EtiquetasConfig, which shows and saves the section picked by gTamanoEtiqueta. They also
 * cover two PrinterControl helpers for paper length and line breaking. The loader test reuses one
 * ConfigEtiqueta across three loads, so its steps depend on their order. The dialog tests compare
 * the ini file's bytes, so number format, key order and CRLF line endings are all part of what
 * they check.
 */
#include "EtiquetasTest.h"
#include "labels/PrinterControl.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QByteArray leerArchivo(const QString& f)
{
    QFile a(f);
    // A missing or unreadable file gives an empty array, which differs from any expected content.
    return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
}

} // namespace

TEST_F(EtiquetasTest, LoaderReadsDefaultsCommasAndTextAndStopsAtABadFlag)
{
    ConfigEtiqueta c;
    // Nonzero beforehand so the check below shows that loading a section absent from a missing
    // file resets L to 0.
    c.L = 99;
    ASSERT_TRUE(CargarConfiguracion(ini(), QStringLiteral("SETTING_SMALL"), c));
    EXPECT_EQ(c.L, 0);
    EXPECT_FALSE(c.IE);
    EXPECT_FALSE(c.NG);
    EXPECT_TRUE(c.AD) << "the warnings default to printed";

    // Values use the dialog's comma thousands separator, so "1,234.50" reads as 1234.5; a
    // non-numeric or empty number reads as 0 and shows no prompt.
    ini::escribir(ini(), "SETTING_LARGE", "L", "1,234.50");
    ini::escribir(ini(), "SETTING_LARGE", "SL", "abc");
    ini::escribir(ini(), "SETTING_LARGE", "TL", "");
    ini::escribir(ini(), "SETTING_LARGE", "IE", "1");
    ini::escribir(ini(), "SETTING_LARGE", "AD", "0");
    ini::escribir(ini(), "SETTING_LARGE", "DX", "-0.25");
    ASSERT_TRUE(CargarConfiguracion(ini(), QStringLiteral("SETTING_LARGE"), c));
    EXPECT_EQ(c.L, 1234.5);
    EXPECT_EQ(c.SL, 0);
    EXPECT_EQ(c.TL, 0);
    EXPECT_TRUE(c.IE);
    EXPECT_FALSE(c.AD);
    EXPECT_EQ(c.DX, -0.25);
    EXPECT_TRUE(prompts.mostrados.isEmpty());

    // A flag present with an empty value fails the load: keys before it are new, the rest stay.
    ini::escribir(ini(), "SETTING_MEDIUM", "L", "4.00");
    ini::escribir(ini(), "SETTING_MEDIUM", "NG", "");
    ini::escribir(ini(), "SETTING_MEDIUM", "LX", "55.00");
    EXPECT_FALSE(CargarConfiguracion(ini(), QStringLiteral("SETTING_MEDIUM"), c));
    EXPECT_EQ(c.L, 4);
    // IE was true after the previous load, so false here shows that keys missing from the section
    // still reset to their defaults when they come before the bad flag.
    EXPECT_TRUE(c.TL == 0 && !c.IE) << "read before the bad flag";
    EXPECT_FALSE(c.AD) << "after the bad flag: the previous load's value";
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_TRUE(prompts.ultimo().endsWith(", compruebe la configuracion e intente de nuevo")) << prompts.ultimo().toStdString();
    EXPECT_EQ(prompts.mostrados[0].titulo, "Sistema");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);
}

TEST_F(EtiquetasTest, DialogShowsEachSizeAndAFreshFileAsZeros)
{
    // Each size code selects a dialog title; with no ini file every numeric box shows 0.00, the
    // warning box starts checked and the header and bold boxes unchecked.
    const struct {
        const char* codigo;
        const char* titulo;
    } casos[] = {{"S", "CONFIGURAR ETIQUETA PEQUEÑA"},
                 {"M", "CONFIGURAR ETIQUETA MEDIANA"},
                 {"L", "CONFIGURAR ETIQUETA GRANDE"},
                 {"T", "CONFIGURAR ETIQUETA DE TRANSPORTE"},
                 {"SH", "CONFIGURAR ETIQUETA PEQUEÑA SIMPLE HORIZONTAL"}};
    for (const auto& c : casos) {
        gTamanoEtiqueta = QString::fromLatin1(c.codigo);
        auto* d = Formulario<frmSys_EtiquetasConfig>();
        EXPECT_EQ(d->windowTitle(), "Configuraciones");
        EXPECT_EQ(d->LabelTipo->text(), QString::fromUtf8(c.titulo));
        for (QLineEdit* t : {d->txtLargo, d->txtSaltoLinea, d->txtTamanoLetra, d->txtLargox, d->txtLargoy, d->txtEncx,
                             d->txtEncy, d->txtDetx, d->txtDety})
            EXPECT_EQ(t->text(), "0.00") << t->objectName().toStdString();
        EXPECT_TRUE(d->CheckAdvertencia->isChecked());
        EXPECT_FALSE(d->CheckEncabezado->isChecked() || d->CheckNegrita->isChecked());
        d->close();
        // Deferred deletes are processed so a dialog scheduled for deletion on close is gone
        // before the next size is shown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(QFile::exists(ini())) << "showing writes nothing";

    // A stored value is shown with two decimals and a thousands separator, 1250.5 becoming
    // 1,250.50.
    ini::escribir(ini(), "SETTING_LARGE", "L", "1250.5");
    gTamanoEtiqueta = QStringLiteral("L");
    EXPECT_EQ(Formulario<frmSys_EtiquetasConfig>()->txtLargo->text(), "1,250.50");
}

TEST_F(EtiquetasTest, DialogSavesFormattedKeysRefusesBadBoxesAndEscWritesNothing)
{
    gTamanoEtiqueta = QStringLiteral("M");
    auto* d = Formulario<frmSys_EtiquetasConfig>();
    mostrar(d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    // The focus checks below need the window manager to have made it active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_TRUE(d->isModal());

    // Required boxes in their order, then what the labels could not print with.
    d->txtLargo->clear();
    d->txtDety->clear();
    d->btActualizar->click();
    EXPECT_EQ(prompts.ultimo(), "Ingrese largo de etiqueta");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Sistema");
    // Surrounding blanks are accepted; the saved file later shows L=12.00.
    d->txtLargo->setText(" 12 ");
    d->btActualizar->click();
    EXPECT_EQ(prompts.ultimo(), "Ingrese coordenada y para detalle");
    // TL and LY get positive values so the next message comes from LX, still 0.00, and only after
    // that from the non-numeric detail y.
    d->txtTamanoLetra->setText("9");
    d->txtLargoy->setText("50");
    d->txtDety->setText("abc");
    d->btActualizar->click();
    EXPECT_EQ(prompts.ultimo(), "La coordenada x del área de impresión debe ser mayor que 0");
    d->txtLargox->setText("1234.5");
    d->btActualizar->click();
    EXPECT_EQ(prompts.ultimo(), "La coordenada y del detalle debe ser un numero");
    // The refused box receives the focus, as it does for each case in the table below.
    EXPECT_EQ(QApplication::focusWidget(), d->txtDety);
    d->txtDety->setText("0");

    // Each value is judged as it will be stored and read back.
    const struct {
        QLineEdit* caja;
        const char* texto;
        const char* mensaje;
    } guardados[] = {
        {d->txtLargo, "0.001", "El largo de etiqueta debe ser mayor que 0 con dos decimales (se guarda 0.00)"},
        {d->txtTamanoLetra, "0.004", "El tamaño de letra debe ser mayor que 0 con dos decimales (se guarda 0.00)"},
        {d->txtDetx, "1e300", "La coordenada x del detalle: El valor \"1e300\" esta fuera del rango permitido "
                             "(de -99999999999.9999 a 99999999999.9999)."},
        {d->txtEncy, "-1e300", "La coordenada y del encabezado: El valor \"-1e300\" esta fuera del rango permitido "
                               "(de -99999999999.9999 a 99999999999.9999)."},
    };
    // Each case changes one box, expects its message and focus, then restores the old text so the
    // next case fails only on its own box; 0.001 and 0.004 round to 0.00 at two decimals and are
    // refused as not greater than 0.
    for (const auto& g : guardados) {
        const QString antes = g.caja->text();
        g.caja->setText(QString::fromLatin1(g.texto));
        d->btActualizar->click();
        EXPECT_EQ(prompts.ultimo(), QString::fromUtf8(g.mensaje)) << g.texto;
        EXPECT_EQ(QApplication::focusWidget(), g.caja) << g.texto;
        g.caja->setText(antes);
    }
    EXPECT_FALSE(QFile::exists(ini())) << "nothing written until every box passes";

    d->txtDety->setText("-0.5"); // origins may shift the print either way
    d->CheckNegrita->setChecked(true);
    d->CheckAdvertencia->setChecked(false);
    d->btActualizar->click();
    // A successful save closes the dialog; the file then holds every key of SETTING_MEDIUM in a
    // fixed order, numbers at two decimals with a thousands separator, flags as 0 or 1, and
    // untouched boxes as 0.00.
    ASSERT_ESPERAR(!Forms::existe<frmSys_EtiquetasConfig>());
    EXPECT_EQ(leerArchivo(ini()), "[SETTING_MEDIUM]\r\nL=12.00\r\nSL=0.00\r\nIE=0\r\nTL=9.00\r\nNG=1\r\nAD=0\r\nLX=1,234.50\r\n"
                                  "LY=50.00\r\nEX=0.00\r\nEY=0.00\r\nDX=0.00\r\nDY=-0.50\r\n");

    // Esc after editing leaves the file as it was.
    const QByteArray antes = leerArchivo(ini());
    // A new dialog reads the saved section back, so LX shows 1,234.50.
    d = Formulario<frmSys_EtiquetasConfig>();
    mostrar(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->txtLargox->text(), "1,234.50");
    d->txtLargo->setText("7");
    QTest::keyClick(d->txtLargo, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<frmSys_EtiquetasConfig>());
    EXPECT_EQ(leerArchivo(ini()), antes);
}

TEST(PrinterControl, PaperLengthAndCutPosition)
{
    // Inches to tenths of a millimetre: 4 in is 101.6 mm, giving 1016, and 1.5 in gives 381.
    EXPECT_EQ(PrinterControl::largoEnDecimas(4), 1016);
    EXPECT_EQ(PrinterControl::largoEnDecimas(1.5), 381);
    EXPECT_EQ(PrinterControl::largoEnDecimas(0), 0);
    // The 4 in length becomes the 101.6 mm height and twice it, 203.2 mm, the width, with the
    // requested orientation kept.
    const QPageLayout p = PrinterControl::FijarLargoPapel(4, QPageLayout::Landscape);
    EXPECT_NEAR(p.pageSize().size(QPageSize::Millimeter).width(), 203.2, 0.01);
    EXPECT_NEAR(p.pageSize().size(QPageSize::Millimeter).height(), 101.6, 0.01);
    EXPECT_EQ(p.orientation(), QPageLayout::Landscape);

    // Positions in these comments count from 1. The table covers a blank just before the limit, a
    // last blank further back, no blank, a blank only at the start, a short text with blanks and
    // an empty text. No blank, a blank only at position 1, or an empty text each give the limit p
    // itself.
    const QString a60 = QString(48, 'a') + " " + QString(11, 'b');           // blank at 49
    const QString a43 = QString(42, 'a') + " " + QString(27, 'b');           // last blank at 43
    const QString b20 = QStringLiteral("aaaaaa bb cccccccccc");              // blanks at 7 and 10
    const struct {
        QString texto;
        int p, esperado;
    } casos[] = {{a60, 50, 50}, {a43, 50, 43}, {QString(70, 'x'), 50, 50}, {b20, 50, 10},
                 {" " + QString(30, 'x'), 50, 50}, {QString(), 50, 50}};
    for (const auto& c : casos)
        EXPECT_EQ(PrinterControl::PosicionCorte(c.texto, c.p), c.esperado) << c.texto.toStdString();
}
