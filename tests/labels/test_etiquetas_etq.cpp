/*
 * Tests the three ETQ label prints, each drawn onto a recording canvas so that every text's
 * position, size, font and page can be compared. The fixture fills the label window by hand and
 * ticks all seven options. Each test calls one print and reads the recorded pages back through
 * pagina. The first test checks the small, medium and calibration layouts against the sizes in the
 * ETQ table. The second checks that a zero quantity or an unusable table prints nothing, and the
 * third that the printer path writes one PDF page per label.
 */
#include "EtiquetasTest.h"
#include "labels/EtiquetasEtq.h"
#include "labels/LienzoEtiqueta.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>

// The label window filled by hand (nothing opens these prints), all seven options on.
class EtiquetasEtqTest : public EtiquetasTest {
protected:
    // Returns the window ready to print. The quantity is set as text so that tests can pass values
    // that are not integers, such as "2.4", and check how the print reads them.
    frmSys_Etiquetas* ventana(const char* cantidad)
    {
        auto* w = Formulario<frmSys_Etiquetas>();
        w->cLote->setText("L1001");
        w->cCodigo->setText("PT-001");
        w->cDescripcion->setText("REFRESCO NARANJA");
        w->cMedida->setText("BOLSA 1 KG");
        w->cProduccion->setDate(QDate(2025, 3, 1));
        w->cVencimiento->setDate(QDate(2026, 3, 1));
        for (int i = 1; i <= 7; ++i)
            w->chkOpciones[i]->setChecked(true);
        w->cCantidad->setText(cantidad);
        return w;
    }
    using Esperado = std::tuple<double, double, double, QString>; // x, y, points, text
    // Flattens the texts recorded on page p into tuples that compare directly. Pages count from 1:
    // with two labels, pages 1 and 2 hold texts and page 3 is empty. Font and boldness are checked
    // separately through textos.
    static QList<Esperado> pagina(const LienzoGrabador& g, int p)
    {
        QList<Esperado> r;
        for (const auto& t : g.dePagina(p))
            r << Esperado{t.x, t.y, t.puntos, t.texto};
        return r;
    }
};

TEST_F(EtiquetasEtqTest, ThreeLayoutsTakeTheirSizesFromTableEtq)
{
    auto* w = ventana("2.4"); // the leading number, rounded: 2 labels
    // ETQ of the demo system database: LARGOS 1.5, ANCHOS 0.2, LARGOM 2, ANCHOM 0.3.
    LienzoGrabador s;
    ASSERT_TRUE(etq::ImprimirPequenaTabla(w, &s));
    // Two labels still give a single entry in paginas. That entry carries the length read from
    // LARGOS, while the labels themselves come out as recorded pages 1 and 2.
    ASSERT_EQ(s.paginas.size(), 1);
    EXPECT_EQ(s.paginas[0].largo, 1.5);
    EXPECT_FALSE(s.paginas[0].fijaOrientacion);
    EXPECT_EQ(s.documentos, 1);
    // Every y is offset by ANCHOS, so the first line sits at 0.2 + 1.1 = 1.3 and each further line
    // is 0.4 lower.
    const double a = 0.2;
    const QList<Esperado> pequena{{0, a + 1.1, 10, "05-mar-2025"},
                                  {0, a + 1.5, 10, "Cod: PT-001"},
                                  {2.7, a + 1.5, 10, "Lot: L1001"},
                                  {0, a + 1.9, 10, "REFRESCO NARANJA"},
                                  {0, a + 2.3, 10, "BOLSA 1 KG"}};
    EXPECT_EQ(pagina(s, 1), pequena);
    EXPECT_EQ(pagina(s, 2), pequena);
    EXPECT_TRUE(pagina(s, 3).isEmpty());
    EXPECT_EQ(s.textos.first().fuente, "Draft 20cpi");
    EXPECT_TRUE(s.textos.first().negrita);

    // Options off leave their lines out.
    w->chkOpciones[1]->setChecked(false);
    w->chkOpciones[3]->setChecked(false);
    // With two options off, the medium layout below has five lines, each 0.4 apart starting at
    // ANCHOM + 1.9 = 2.2. A quantity of 1 draws a single label.
    w->cCantidad->setText("1");
    LienzoGrabador m;
    ASSERT_TRUE(etq::ImprimirMedianaTabla(w, &m));
    EXPECT_EQ(m.paginas[0].largo, 2);
    const double b = 0.3;
    EXPECT_EQ(pagina(m, 1), (QList<Esperado>{{0, b + 1.9, 9, "F/PRODUCCION: 01-mar-2025"},
                                             {0, b + 2.3, 10, "CODIGO: PT-001"},
                                             {0, b + 2.7, 10, "REFRESCO NARANJA"},
                                             {0, b + 3.1, 10, "MEDIDA: BOLSA 1 KG"},
                                             {0, b + 3.5, 10, "F/IMPRESION: 05-mar-2025"}}));
    EXPECT_EQ(m.textos.first().fuente, "Arial Narrow");
    EXPECT_FALSE(m.textos.first().negrita);

    LienzoGrabador c;
    ASSERT_TRUE(etq::ImprimirCalibracion(w, &c));
    ASSERT_EQ(c.paginas.size(), 1);
    EXPECT_TRUE(c.paginas[0].fijaOrientacion && c.paginas[0].horizontal);
    // The calibration print marks the four corners of a landscape page 11 by 8 inches, given in
    // centimetres: 27.94 by 20.32.
    const double ancho = 11 * 2.54, alto = 8 * 2.54;
    EXPECT_EQ(pagina(c, 1), (QList<Esperado>{{0, 0, 20, "0,0"}, {0, alto, 20, "0,21"}, {ancho, 0, 20, "10,0"},
                                             {ancho, alto, 20, "10,21"}}));

    // Every print read ETQ on the company connection.
    EXPECT_EQ(enviados().filter("Sistema_Zub").size(), 3);
    EXPECT_TRUE(prompts.mostrados.isEmpty());
}

TEST_F(EtiquetasEtqTest, NothingPrintsWithoutAQuantityOrAUsableTable)
{
    // A zero quantity fails before anything is read or shown, so no page and no prompt are
    // recorded.
    auto* w = ventana("0");
    LienzoGrabador g;
    EXPECT_FALSE(etq::ImprimirPequenaTabla(w, &g));
    EXPECT_TRUE(g.paginas.isEmpty());
    EXPECT_TRUE(prompts.mostrados.isEmpty());

    w->cCantidad->setText("3");
    // Each case changes the company's ETQ table on the server, and the changes build up in order.
    // The print must then fail with exactly one prompt. A null message checks only the count, not
    // the wording.
    const struct {
        const char* cambio;
        const char* mensaje;
    } casos[] = {
        {"UPDATE Sistema_Zub.ETQ SET LARGOS=0", "El largo de etiqueta LARGOS de la tabla ETQ no es valido: 0.00"},
        {"DELETE FROM Sistema_Zub.ETQ", nullptr},
    };
    for (const auto& c : casos) {
        // Cleared for each case so that the count of one refers to this change alone.
        prompts.limpiar();
        servidor().query(QString::fromLatin1(c.cambio));
        EXPECT_FALSE(etq::ImprimirPequenaTabla(w, &g));
        EXPECT_TRUE(g.paginas.isEmpty());
        ASSERT_EQ(prompts.mostrados.size(), 1) << c.cambio;
        if (c.mensaje) {
            EXPECT_EQ(prompts.ultimo(), c.mensaje);
        }
    }
}

TEST_F(EtiquetasEtqTest, PrinterPathWritesThePages)
{
    auto* w = ventana("2");
    // Sends the printer dialog's choice to a PDF file so that its pages can be counted.
    prompts.impresoraPdf = pdf();
    ASSERT_TRUE(etq::ImprimirMedianaTabla(w));
    EXPECT_EQ(paginasPdf(pdf()), 2);
}
