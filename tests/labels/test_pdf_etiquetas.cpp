/*
 * Prints label layouts to real PDF files and measures them as drawn, using the box that pdftotext
 * -bbox gives for every word, in points. palabras runs the tool and parses its output into word
 * boxes numbered by page. solapes lists pairs of words on one page whose boxes overlap. datos
 * builds one set of label data with long texts. Each test prints a design or an ETQ layout into a
 * temporary directory and ends the canvas's scope before reading the file back. It then checks
 * that no texts overlap and that fields end before the next one starts.
 */
#include "labels/Disenos.h"
#include "labels/EtiquetasEtq.h"
#include "labels/LienzoEtiqueta.h"
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The printed labels measured as drawn: pdftotext gives the box of every word on every page.
namespace {

// One word as pdftotext placed it. pagina counts from 1, in the order of the page tags.
struct Palabra {
    int pagina;
    QRectF caja; // points
    QString texto;
};

// Runs pdftotext with its output on stdout. If the tool does not finish within 30 seconds the list
// is empty, which the callers catch with ASSERT_FALSE(isEmpty).
QList<Palabra> palabras(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // A single pattern matches either a page start or a word, so one pass in document order can
    // number the pages: each "<page " raises the counter, and each word takes the current value.
    static const QRegularExpression marca(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Palabra> out;
    int pagina = 0;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        // The box is built from two corners: xMin and yMin give left and top, xMax and yMax give
        // right and bottom.
        out << Palabra{pagina, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                       m.captured(5)};
    }
    return out;
}

// Pairs of words of one page whose boxes overlap (by more than a hair, so touching boxes pass).
QStringList solapes(const QList<Palabra>& ps)
{
    QStringList out;
    for (int i = 0; i < ps.size(); ++i)
        for (int j = i + 1; j < ps.size(); ++j) {
            // Only words on the same page are compared, and each pair is tested once, with i
            // before j.
            if (ps[i].pagina != ps[j].pagina)
                continue;
            const QRectF comun = ps[i].caja.intersected(ps[j].caja);
            // Both sides of the intersection must exceed 0.3 points. Boxes that only share an edge
            // give a zero-width intersection and pass.
            if (comun.width() > 0.3 && comun.height() > 0.3)
                out << QStringLiteral("p%1: '%2' / '%3'").arg(ps[i].pagina).arg(ps[i].texto, ps[j].texto);
        }
    return out;
}

// The long description, measure and lot make any layout that fails to wrap or place them produce
// overlapping words. The first test overwrites TL for each case.
DatosEtiqueta datos()
{
    DatosEtiqueta d;
    d.codigo = QStringLiteral("PT-001");
    d.descripcion = QStringLiteral("REFRESCO EN POLVO SABOR NARANJA CON VITAMINA C PARA PREPARAR 20 LITROS BOLSA "
                                   "METALIZADA EXPORTACION");
    d.medida = QStringLiteral("REFRESCO NARANJA BOLSA METALIZADA 1 KG");
    d.lote = QStringLiteral("L1001-2026-000123");
    d.produccion = QStringLiteral("11/12/2026");
    d.vencimiento = QStringLiteral("11/12/2027");
    d.impresion = QStringLiteral("11/12/2026 10:30:00 AM");
    d.conImpresion = true;
    d.nomcorp = QStringLiteral("PLANTA DEMOSTRACION, S.A.");
    d.dir1 = QStringLiteral("KM 14.5 CARRETERA AL PACIFICO, ZONA INDUSTRIAL");
    d.tel = QStringLiteral("2420-5500");
    d.cfg.L = 3;
    d.cfg.SL = 0.5;
    d.cfg.IE = true;
    d.cfg.TL = 10;
    d.cfg.LX = 100;
    d.cfg.LY = 70;
    d.cfg.EX = 0.3;
    d.cfg.EY = 0.2;
    d.cfg.DX = 0.3;
    d.cfg.DY = 1.8;
    return d;
}

} // namespace

TEST(EtiquetasPdf, NoTwoTextsOfALabelOverlap)
{
    QTemporaryDir dir;
    const struct {
        const char* caso;
        // Each design is wrapped in a lambda so that their different signatures fit in one table.
        std::function<void(LienzoEtiqueta&, const DatosEtiqueta&)> imprimir;
        double tl; // the settings' font size
    } casos[] = {
        {"small two-up", [](LienzoEtiqueta& l, const DatosEtiqueta& d) { disenos::ImprimirPequena(l, d, 1); }, 8},
        {"small single", [](LienzoEtiqueta& l, const DatosEtiqueta& d) { disenos::ImprimirSimpleHorizontal(l, d, true); }, 8},
        {"medium", [](LienzoEtiqueta& l, const DatosEtiqueta& d) { disenos::ImprimirMediana(l, d, 1); }, 10},
        {"large", [](LienzoEtiqueta& l, const DatosEtiqueta& d) { disenos::ImprimirGrande(l, d, true); }, 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosEtiqueta d = datos();
        d.cfg.TL = c.tl;
        const QString pdf = dir.filePath(QString::fromLatin1(c.caso) + QStringLiteral(".pdf"));
        {
            LienzoPdf l(pdf);
            c.imprimir(l, d);
        }
        const QList<Palabra> ps = palabras(pdf);
        ASSERT_FALSE(ps.isEmpty());
        // An empty list means no overlapping pair was found. On failure, the message names the
        // page and both words.
        EXPECT_EQ(solapes(ps), QStringList());
    }
}

TEST(EtiquetasPdf, MediumFirstColumnEndsBeforeTheSecond)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mediana.pdf"));
    DatosEtiqueta d = datos();
    {
        LienzoPdf l(pdf);
        disenos::ImprimirMediana(l, d, 1);
    }
    // The production date's last word ends before the second column, DX + 4.5 cm (in points).
    const double segunda = (d.cfg.DX + 4.5) / 2.54 * 72;
    double finProduccion = 0;
    // Any word equal to the date that starts left of the boundary counts, and the rightmost end
    // among them must still fall short of it.
    for (const Palabra& p : palabras(pdf))
        if (p.texto == QLatin1String("11/12/2026") && p.caja.left() < segunda)
            finProduccion = std::max(finProduccion, p.caja.right());
    // Guards against the date not being found at all, which would otherwise pass with an end of 0.
    ASSERT_GT(finProduccion, 0);
    EXPECT_LT(finProduccion, segunda);
}

TEST(EtiquetasPdf, DraftFaceFitsAHundredCharacterDescriptionOnThePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("draft.pdf"));
    etq::CamposEtq c;
    // All options are on so that every field is drawn.
    for (bool& o : c.opcion)
        o = true;
    c.codigo = QStringLiteral("PT-001");
    c.lote = QStringLiteral("L1001");
    c.impresion = QStringLiteral("11-dic-2026");
    c.medida = QStringLiteral("BOLSA 1 KG");
    // 100 characters in 10 words.
    for (int i = 0; i < 10; ++i)
        c.descripcion += QStringLiteral("PALABRA%1 ").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(c.descripcion.size(), 100);
    {
        LienzoPdf l(pdf);
        etq::PequenaTabla(l, c, 3, 0.2, 1);
    }
    const QList<Palabra> ps = palabras(pdf);
    ASSERT_FALSE(ps.isEmpty());
    double derecha = 0;
    for (const Palabra& p : ps)
        derecha = std::max(derecha, p.caja.right());
    // 20 characters to the inch: 100 characters take 5 inches of the 8-inch page.
    EXPECT_LE(derecha, 5.2 * 72);
    EXPECT_GE(derecha, 4.8 * 72);
    EXPECT_EQ(solapes(ps), QStringList());
}

// The small ETQ label in its draft face: however long the code, "Cod:" and its code end before "Lot:" starts.
TEST(EtiquetasPdf, EtqSmallCodeEndsBeforeTheLot)
{
    QTemporaryDir dir;
    // Each length builds a code with that many characters. For example, 17 gives "PT-" followed by
    // 14 sevens.
    for (const int largo : {10, 16, 17, 20}) {
        SCOPED_TRACE(largo);
        etq::CamposEtq c;
        for (bool& o : c.opcion)
            o = true;
        c.codigo = QStringLiteral("PT-") + QString(largo - 3, QLatin1Char('7'));
        // The lot is 20 characters in every case: L followed by 19 threes.
        c.lote = QStringLiteral("L") + QString(19, QLatin1Char('3'));
        c.impresion = QStringLiteral("11-dic-2026");
        c.descripcion = QStringLiteral("REFRESCO EN POLVO NARANJA");
        c.medida = QStringLiteral("BOLSA 1 KG");
        const QString pdf = dir.filePath(QStringLiteral("etq%1.pdf").arg(largo));
        {
            LienzoPdf l(pdf);
            etq::PequenaTabla(l, c, 3, 0.2, 1);
        }
        const QList<Palabra> ps = palabras(pdf);
        // Returns the box of the first word equal to t. A missing word records a failure that does
        // not stop the test and yields an empty box, so the remaining lengths still run.
        const auto palabra = [&](const QString& t) {
            for (const Palabra& p : ps)
                if (p.texto == t)
                    return p.caja;
            ADD_FAILURE() << "no word " << t.toStdString();
            return QRectF();
        };
        // The code has no spaces, so it is one word and its box's right edge is where the code
        // ends.
        const QRectF codigo = palabra(c.codigo), lot = palabra(QStringLiteral("Lot:"));
        EXPECT_LT(codigo.right(), lot.left());
        // 2.7 cm is about 76.5 points, and 1.5 points of tolerance are allowed, so a long code
        // must not push the lot to the right.
        EXPECT_NEAR(lot.left(), 2.7 / 2.54 * 72, 1.5) << "the lot keeps its place";
        EXPECT_EQ(solapes(ps), QStringList());
    }
}
