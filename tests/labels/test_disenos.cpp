/*
 * Tests for the label layouts in disenos. Each layout draws onto a LienzoGrabador that records
 * every text with its position, font and size, each page setup, the current page and a document
 * count. datos() fills one label with a 2 in length, 0.5 line spacing, the header on and 12
 * points. It also sets the header origin (0.3, 0.1) and the detail origin (0.2, 1.6), so expected
 * positions are written as origin plus lines times 0.5.
 */
#include "labels/Disenos.h"
#include "labels/LienzoEtiqueta.h"
#include <gtest/gtest.h>

namespace {

DatosEtiqueta datos()
{
    DatosEtiqueta d;
    d.codigo = QStringLiteral("PT-001");
    d.descripcion = QStringLiteral("REFRESCO EN POLVO NARANJA");
    d.medida = QStringLiteral("BOLSA 1 KG");
    d.lote = QStringLiteral("L1001");
    d.produccion = QStringLiteral("04/03/2025");
    d.vencimiento = QStringLiteral("04/03/2026");
    d.impresion = QStringLiteral("05/03/2025 10:30:00 AM");
    d.conImpresion = true;
    d.nomcorp = QStringLiteral("PLANTA");
    d.dir1 = QStringLiteral("ZONA");
    d.tel = QStringLiteral("2200");
    d.cfg.L = 2;
    d.cfg.SL = 0.5;
    d.cfg.IE = true;
    d.cfg.TL = 12;
    d.cfg.EX = 0.3;
    d.cfg.EY = 0.1;
    d.cfg.DX = 0.2;
    d.cfg.DY = 1.6;
    return d;
}

// Returns the first exact match or nullptr; a later text with the same content is never returned.
const LienzoGrabador::Texto* buscar(const QList<LienzoGrabador::Texto>& ts, const QString& texto)
{
    for (const auto& t : ts)
        if (t.texto == texto)
            return &t;
    return nullptr;
}

} // namespace

TEST(Disenos, SmallTwinLabelsAreIdenticalAndTheLongDescriptionBreaks)
{
    DatosEtiqueta d = datos();
    d.descripcion = QString(50, 'A') + QString(50, 'B');
    LienzoGrabador g;
    // Two copies in one call give two pages and one document, with the page setup recorded once
    // and no orientation forced.
    disenos::ImprimirPequena(g, d, 2);
    EXPECT_EQ(g.documentos, 1);
    EXPECT_EQ(g.pagina, 2);
    ASSERT_EQ(g.paginas.size(), 1) << "set up once per call";
    EXPECT_FALSE(g.paginas[0].fijaOrientacion);
    EXPECT_EQ(g.paginas[0].largo, 2);

    const auto p1 = g.dePagina(1);
    ASSERT_EQ(p1.size() % 2, 0);
    QList<LienzoGrabador::Texto> izq, der;
    // Texts left of x = 5 form the left label; each right text must sit 5.5 further right at the
    // same y with the same content.
    for (const auto& t : p1)
        (t.x < 5 ? izq : der) << t;
    ASSERT_EQ(izq.size(), der.size());
    for (int i = 0; i < izq.size(); ++i) {
        EXPECT_EQ(izq[i].texto, der[i].texto);
        EXPECT_DOUBLE_EQ(der[i].x - izq[i].x, 5.5);
        EXPECT_DOUBLE_EQ(der[i].y, izq[i].y);
        EXPECT_EQ(izq[i].fuente, "Arial Narrow");
        EXPECT_EQ(izq[i].puntos, 12);
    }
    // The 100-character description splits into two 50-character lines on detail lines two and
    // three: y = 1.6 + 0.5 and 1.6 + 1.0.
    const auto* l1 = buscar(izq, QString(50, 'A'));
    const auto* l2 = buscar(izq, QString(50, 'B'));
    ASSERT_TRUE(l1 && l2);
    EXPECT_DOUBLE_EQ(l1->y, 1.6 + 0.5);
    EXPECT_DOUBLE_EQ(l2->y, 1.6 + 1.0);
    const auto* lote = buscar(izq, "LOTE: L1001");
    ASSERT_TRUE(lote);
    EXPECT_DOUBLE_EQ(lote->x, 0.2 + 2);
    EXPECT_DOUBLE_EQ(lote->y, 1.6 + 1.5);
    ASSERT_TRUE(buscar(izq, "PLANTA"));
    // The telephone is on the header's third line: 0.1 + 2 × 0.5.
    EXPECT_DOUBLE_EQ(buscar(izq, "2200")->y, 0.1 + 1.0);
    ASSERT_TRUE(buscar(izq, "F/IMPRESION: 05/03/2025 10:30:00 AM"));
    EXPECT_DOUBLE_EQ(buscar(izq, disenos::kMantener)->y, 1.6 + 3.5);
    EXPECT_EQ(g.dePagina(2).size(), p1.size());
}

TEST(Disenos, OptionsHeaderAndWarningsByLayout)
{
    DatosEtiqueta d = datos();
    d.cfg.IE = false;
    // Header, lot and all dates off and AD false; the simple horizontal layout still prints both
    // warnings, while the large one omits them until AD is true.
    d.conLote = d.conProduccion = d.conVencimiento = d.conImpresion = false;
    d.cfg.AD = false;
    LienzoGrabador chica;
    disenos::ImprimirSimpleHorizontal(chica, d, true);
    ASSERT_EQ(chica.paginas.size(), 1);
    EXPECT_TRUE(chica.paginas[0].fijaOrientacion && chica.paginas[0].horizontal);
    QStringList textos;
    for (const auto& t : chica.textos)
        textos << t.texto;
    EXPECT_EQ(textos, QStringList({"PT-001", "REFRESCO EN POLVO ", "NARANJA", "BOLSA 1 KG", disenos::kConservar,
                                   disenos::kMantener}))
        << "no header, a short description cut at its last blank, lines 3 to 5 only the presentation, warnings whatever AD says";
    EXPECT_DOUBLE_EQ(chica.textos.last().y, 1.6 + 7 * 0.5) << "the warnings keep their lines";
    EXPECT_EQ(chica.textos[0].fuente, "Agency FB");

    LienzoGrabador grande;
    // false marks a label that is not the last: no document is counted and page 2 is started; the
    // following call with true counts the document and puts its warning on page 2 at 1.6 + 6 ×
    // 0.5.
    disenos::ImprimirGrande(grande, d, false);
    EXPECT_EQ(grande.documentos, 0);
    EXPECT_EQ(grande.pagina, 2) << "not the last label: a new page follows";
    EXPECT_FALSE(buscar(grande.textos, disenos::kConservar) || buscar(grande.textos, disenos::kMantener));
    d.cfg.AD = true;
    disenos::ImprimirGrande(grande, d, true);
    EXPECT_EQ(grande.documentos, 1);
    ASSERT_TRUE(buscar(grande.dePagina(2), disenos::kMantener));
    EXPECT_DOUBLE_EQ(buscar(grande.dePagina(2), disenos::kMantener)->y, 1.6 + 3.0);
}

TEST(Disenos, MediumPrintsEveryHeadingAtTheSettingsSizeAndTheDetailAtNine)
{
    DatosEtiqueta d = datos();
    d.cfg.AD = false; // only the large label reads it
    LienzoGrabador g;
    disenos::ImprimirMediana(g, d, 3);
    EXPECT_EQ(g.documentos, 1);
    EXPECT_EQ(g.pagina, 3);
    for (int p = 1; p <= 3; ++p) {
        const auto ts = g.dePagina(p);
        ASSERT_TRUE(buscar(ts, "PLANTA"));
        EXPECT_EQ(buscar(ts, "PLANTA")->puntos, 12) << "page " << p;
        EXPECT_EQ(buscar(ts, "PT-001")->puntos, 9);
        EXPECT_EQ(buscar(ts, "PT-001")->fuente, "Agency FB");
        ASSERT_TRUE(buscar(ts, "FECHA DE VENCIMIENTO: 04/03/2026"));
        EXPECT_DOUBLE_EQ(buscar(ts, "FECHA DE VENCIMIENTO: 04/03/2026")->x, 0.2 + 4.5);
        EXPECT_TRUE(buscar(ts, "FECHA DE IMPRESION: 05/03/2025 10:30:00 AM"));
        EXPECT_TRUE(buscar(ts, disenos::kMantener));
    }
    LienzoGrabador nada;
    // Zero or negative copy counts record nothing, not even a page setup or a document.
    disenos::ImprimirMediana(nada, d, 0);
    disenos::ImprimirPequena(nada, d, -1);
    EXPECT_TRUE(nada.textos.isEmpty() && nada.paginas.isEmpty() && nada.documentos == 0);
}

TEST(Disenos, TransportPrintsTheFreeLinesAndTheWarnings)
{
    DatosEtiqueta d = datos();
    d.cfg.IE = false;
    // Six free lines, empty ones included, all printed as texts; with the header off the eight
    // texts are these six plus the two warnings, the sixth at 1.6 + 5 × 0.5.
    d.transporte = {"UNO", "", "TRES", "", "", "SEIS"};
    LienzoGrabador g;
    disenos::ImprimirTransporte(g, d, true);
    ASSERT_EQ(g.textos.size(), 8);
    EXPECT_EQ(g.textos[5].texto, "SEIS");
    EXPECT_DOUBLE_EQ(g.textos[5].y, 1.6 + 2.5);
    EXPECT_EQ(g.textos[7].texto, disenos::kMantener);
    EXPECT_TRUE(g.paginas[0].horizontal);
}
