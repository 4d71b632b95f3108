/*
 * Prints production orders from the list's "P" button and checks the recorded preview pages
 * control by control: titles, codes, page numbering, material sections, the colour of figures, the
 * company name and logo switch, and a PDF export read back as text. The fixture sets the company
 * name, logo index and user, then opens the list. imprimir selects the row, presses print, expects
 * exactly one new report and returns its recording. Several tests change demo rows through
 * ejecutar and print again, which relies on the document reading the database anew on each print.
 */
#include "OrdenesTest.h"
#include "orders/ImprimirOrden.h"
#include "orders/arOrden.h"
#include "platform/reportes/Documento.h"
#include "shell/zCommon.h"
#include <QFile>
#include <QProcess>

using reportes::Grabacion;

// Lets gtest print QString values quoted in failure messages.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
using reportes::TextoDibujado;

// The printed order documents on the demo database: 1013 has no type (arOrden), 1001 is packaging,
// 1014 manufacturing and 1003 fractioning.
class DocumentosOrdenTest : public OrdenesTest {
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        gNomCorp = QStringLiteral("PLANTA DEMOSTRACION, S.A.");
        gLogoIndex = 2;
        gIdUsuario = QStringLiteral("planif");
        lista = abrirLista();
    }

    // "Imprimir" on the order's row; the recorded pages of the preview it opened.
    Grabacion imprimir(int orden)
    {
        elegirOrden(lista, orden);
        // Reports are counted before the press so that a print which opened nothing is caught. An
        // empty Grabacion is then returned, so the caller's checks fail instead of reading an
        // earlier report.
        const auto antes = prompts.reportes.size();
        pulsar(lista, "P");
        EXPECT_EQ(prompts.reportes.size(), antes + 1) << prompts.textos().join('\n').toStdString();
        if (prompts.reportes.size() == antes)
            return {};
        EXPECT_TRUE(lista->isEnabled()) << "the preview does not block the list";
        return prompts.reportes.last()->grabar();
    }

    // Every text drawn by the named control across all pages, in recorded order, with its box and
    // colour; the member delControl gives only the strings.
    static QVector<TextoDibujado> delControl(const Grabacion& g, const QString& control)
    {
        QVector<TextoDibujado> out;
        for (const TextoDibujado& t : g.textos)
            if (t.control == control)
                out << t;
        return out;
    }
    // The page where that control first draws that text, or 0 if it never does.
    static int paginaDe(const Grabacion& g, const QString& control, const QString& texto)
    {
        for (const TextoDibujado& t : g.textos)
            if (t.control == control && t.texto == texto)
                return t.pagina;
        return 0;
    }

    void ejecutar(const QString& sql, const QVector<db::Value>& args = {}) { servidor().query(sql, args); }
    // IdTabla of the order's material line for one article, used to tie Entregas rows to it. An
    // empty result converts to 0.
    qint64 lineaMaterial(int orden, const char* articulo)
    {
        return sql(QStringLiteral("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=? AND IdArticulo=?"),
                   {orden, articulo})
            .toLongLong();
    }

    frmMov_OrdenesCon* lista = nullptr;
};

TEST_F(DocumentosOrdenTest, EachTypePrintsItsLayoutTitleCodeAndSections)
{
    // One row per order type. paginaEmpaque is the page that must carry the packing-section title,
    // and paginas is the page count.
    const struct {
        int orden;
        const char* titulo;
        const char* codigo;
        const char* emision;
        const char* materiales; // title of the raw-material sheet
        int paginaEmpaque; // 0 = no packing section
        int paginas;
    } casos[] = {
        // Type 0 runs on without a break; its notes in the report footer reach a second page.
        {1013, "ORDEN DE PRODUCCION", "PR-R024", "Jun-2020", "MATERIA PRIMA", 1, 2},
        {1001, "ORDEN DE ENVASADO / EMPAQUE", "PR-R040", "Jul-2024", "MATERIA PRIMA", 2, 2},
        {1014, "ORDEN DE FABRICACION", "PR-R024", "Jul-2024", "FORMULA UNITAREA E INDUSTRIAL", 0, 1},
        {1003, "ORDEN DE FRACCIONAMIENTO / EMPAQUE", "PR-R039", "Jul-2024", "MATERIA PRIMA", 2, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        const Grabacion g = imprimir(c.orden);
        EXPECT_EQ(prompts.mostrados.last().tipo, "reporte");
        EXPECT_EQ(prompts.mostrados.last().titulo, c.titulo);
        EXPECT_EQ(g.delControl("lTitulo"), QStringList{c.titulo});
        EXPECT_EQ(g.delControl("lCodigo"), QStringList{c.codigo});
        EXPECT_EQ(g.delControl("lEmisionFecha"), QStringList{c.emision});
        // The number prints with a thousands separator, so 1013 is expected as "1,013".
        EXPECT_EQ(g.delControl("fNumero"), QStringList{QString::number(c.orden).insert(1, ',')});
        EXPECT_EQ(g.paginas, c.paginas);
        EXPECT_EQ(g.delControl("lTitulo", 1).size(), 1) << "the report header prints on the first page only";
        EXPECT_EQ(g.delControl("lMateriales").first(), c.materiales);
        if (c.paginaEmpaque) {
            ASSERT_EQ(g.delControl("lMateriales").size(), 2);
            EXPECT_EQ(g.delControl("lMateriales").last(), "MATERIAL DE EMPAQUE");
            EXPECT_EQ(paginaDe(g, "lMateriales", "MATERIAL DE EMPAQUE"), c.paginaEmpaque)
                << "typed orders start the packing material on a new page, even after a short raw-material sheet";
        } else {
            EXPECT_EQ(g.delControl("lMateriales").size(), 1) << "a manufacturing order has no packing section";
        }
        // "PAGINA: n DE: m" on every page.
        QStringList numeros, totales;
        for (int p = 1; p <= c.paginas; ++p) {
            numeros << QString::number(p);
            totales << QString::number(c.paginas);
        }
        EXPECT_EQ(g.delControl("fPagina"), numeros);
        EXPECT_EQ(g.delControl("fPaginas"), totales);
        EXPECT_EQ(g.delControl("lPagina").size(), c.paginas);
        // totales has one entry per page, so the user id is expected once on each page.
        EXPECT_EQ(g.delControl("lUsuario"), QStringList(totales.size(), "planif")) << "the user id as typed at login";
        EXPECT_EQ(g.delControl("fReportDate").first(), "05-mar-2025   10:30:00");
        // The detail heading appears once per document, whatever the page count.
        EXPECT_EQ(g.de().count("DETALLE DE ORDEN"), 1);
    }
    // All four statements for 1003 are matched as text. The first uses @Opcion and the others
    // @OPCION, so the casing is part of each match.
    const QStringList env = enviados();
    for (const char* op : {"@Opcion='01'", "@OPCION='02'", "@OPCION='03'", "@OPCION='04'"})
        EXPECT_TRUE(env.contains(QStringLiteral("Exec zubRepProduccionOrdenI %1, @IdOrdenProduccion=1003").arg(op))) << op;
    EXPECT_FALSE(env.contains("Exec zubRepProduccionOrdenI @OPCION='04', @IdOrdenProduccion=1014"))
        << "the manufacturing document reads no packing material";
}

TEST_F(DocumentosOrdenTest, TypeZeroHeaderSignatureFooterAndNotesAgainstTheTypedLayout)
{
    Grabacion g = imprimir(1013);
    // Type 0 prints the date with time and AM/PM; the typed layouts print the date alone, as 1001
    // shows below.
    EXPECT_EQ(g.delControl("fFecha"), QStringList{"01-mar-2025  08:00:00 AM"});
    EXPECT_EQ(g.delControl("fEstado"), QStringList{"Validada"});
    EXPECT_EQ(g.delControl("fVersion"), QStringList{"FRACCIONADO ESTANDAR"});
    EXPECT_EQ(g.delControl("lNumeroLote"), QStringList{"No. de Lote:"});
    // Horizontal positions include the 360 left margin.
    EXPECT_EQ(delControl(g, "lNumeroLote").first().caja.left(), 360 + 7740) << "on the middle row";
    EXPECT_EQ(g.delControl("lFormulaMaestra"), QStringList{});
    EXPECT_EQ(g.delControl("lblAutorizado"), QStringList{"Autorizado por: MENDEZ"});
    EXPECT_EQ(g.delControl("fAuditor"), QStringList{}) << "hidden";
    EXPECT_EQ(g.delControl("lEmitidaPor"), QStringList(2, "Emitida por: planif")) << "on every page";
    EXPECT_EQ(g.delControl("lDespachoMetrologia", 2), QStringList{"Despacho de Materiales por Metrologia"});
    EXPECT_EQ(g.imagenes, 1 + 2) << "the logo, and the bar code on each page";
    EXPECT_EQ(g.delControl("fObservaciones"), QStringList({"ORDEN ANTIGUA SIN TIPO", "ORDEN ANTIGUA SIN TIPO",
                                                          "ORDEN ANTIGUA SIN TIPO"}))
        << "the document's notes and those of both material sheets";

    // Landscape letter with quarter-inch margins; the page footer at the foot of the page.
    const auto d = prompts.reportes.last();
    EXPECT_EQ(d->disposicion().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(delControl(g, "NomCorp").first().caja.topLeft(), QPoint(360 + 1620, 360));
    EXPECT_EQ(delControl(g, "lPagina").first().caja.top(), 12240 - 360 - 900 + 630);

    // No auditor: the caption alone.
    ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET IdAuditorCalidad=NULL WHERE IDORDENPRODUCCION=1013"));
    g = imprimir(1013);
    EXPECT_EQ(g.delControl("lblAutorizado"), QStringList{"Autorizado por: "});

    g = imprimir(1001);
    EXPECT_EQ(g.delControl("fFecha"), QStringList{"17-feb-2025"}) << "typed layouts print the date alone";
    EXPECT_EQ(g.delControl("lFormulaMaestra"), QStringList{"NO. de Formula Maestra"});
    EXPECT_EQ(delControl(g, "lNumeroLote").first().caja.left(), 360 + 11250) << "where the version would stand";
    EXPECT_EQ(g.delControl("fNumeroLote"), QStringList{"L1001"});
    EXPECT_EQ(g.delControl("fVersion"), QStringList{});
    EXPECT_EQ(g.delControl("lFormaFisica"), QStringList{"Forma Física:"});
    EXPECT_EQ(g.delControl("lblAutorizado"), QStringList{"Autorizado por AC"});
    EXPECT_EQ(g.delControl("lEmitidaPor"), QStringList{});
    EXPECT_EQ(g.delControl("lObservaciones").size(), 2) << "only the material sheets' notes";

    g = imprimir(1014);
    EXPECT_EQ(g.delControl("lblAutorizado"), QStringList{"Autorizado por AC"}) << "whoever the auditor is";
}

TEST_F(DocumentosOrdenTest, MaterialColumnsShowOnTheFirstLotOfEachMaterialAndZerosPrintWhite)
{
    // 1001: three lots of sugar, one of citric acid; flavour and colour have no lot yet.
    const qint64 azucar = lineaMaterial(1001, "MP-001"), acido = lineaMaterial(1001, "MP-002");
    // Three sugar lines and one citric acid line. Sugar has lot 801 twice (warehouses B01 and B04,
    // states E and P) and lot 802 once. Only state E counts as delivered, so sugar's delivered
    // figure is 100 + 50 = 150, while its three lot quantities 100, 50 and 50 all print.
    ejecutar(QStringLiteral("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                            " Cantidad, CantidadKU, Estado, CostoKU) VALUES (1001,?,'S1MP',101,801,'B01',2,100,'E',8),"
                            " (1001,?,'S1MP',101,802,'B01',1,50,'E',8), (1001,?,'S1MP',101,801,'B04',1,50,'P',8),"
                            " (1001,?,'S1MP',102,803,'B01',1,25,'E',15)"),
            {azucar, azucar, azucar, acido});
    const Grabacion g = imprimir(1001);
    // The raw-material sheet: six lines.
    EXPECT_EQ(g.delControl("fCodigo"), QStringList({"MP-001", "MP-002", "MP-003", "MP-004", "ME-001", "ME-004", "ME-003",
                                                    "ME-002"}));
    EXPECT_EQ(g.delControl("fLote").mid(0, 6), QStringList({"L-AZ-2410", "L-AZ-2312", "L-AZ-2410", "L-AC-2501", "", ""}));
    // Percentages print once per raw material, four in all, and they add up to the 100.0000% of
    // lPorTotal.
    EXPECT_EQ(g.delControl("fPor"), QStringList({"85.0000%", "10.0000%", "4.0000%", "1.0000%"}));
    EXPECT_EQ(g.delControl("lReal").size(), 4) << "the \"Cant. Pesada\" cell on first lines only";
    EXPECT_EQ(g.delControl("lFirma").size(), 6 + 4) << "the \"Firma AC\" cell on every line of both sheets";
    EXPECT_EQ(g.delControl("fCanR").mid(0, 4), QStringList({"171.7172", "20.2020", "8.2457", "2.0202"}));
    EXPECT_EQ(g.delControl("fCanDes").mid(0, 2), QStringList({"150.0000", "25.0000"})) << "delivered only";
    EXPECT_EQ(g.delControl("fCantidadK").mid(0, 4), QStringList({"100.0000", "50.0000", "50.0000", "25.0000"}));
    // (the first is the lot expiry in the document's header)
    EXPECT_EQ(g.delControl("fLoteVence").mid(1, 2), QStringList({"30-dic-2025", "4-mar-2025"}));
    EXPECT_EQ(g.delControl("lPorTotal"), QStringList{"100.0000%"});
    // The required total is the sum of the four required figures: 171.7172 + 20.2020 + 8.2457 +
    // 2.0202 = 202.1851.
    EXPECT_EQ(g.delControl("tCantidadReq").first(), "202.1851");
    // The delivered total is 150 + 25 = 175, from the two materials that have deliveries.
    EXPECT_EQ(g.delControl("tCantidadDes").first(), "175.0000");

    // Classifies each drawing of a control by colour. White figures are still in the recording but
    // do not show on paper.
    auto colores = [&](const char* control) {
        QStringList out;
        for (const TextoDibujado& t : delControl(g, QString::fromLatin1(control)))
            out << (t.color == QColor(Qt::white) ? "blanco" : "negro");
        return out;
    };
    // Nothing returned: the returned figures and their total print white; a line without lot has a zero lot quantity.
    EXPECT_EQ(colores("fCanDes").mid(0, 4), QStringList({"negro", "negro", "blanco", "blanco"}));
    EXPECT_EQ(colores("fCanDev").mid(0, 4), QStringList(4, "blanco"));
    EXPECT_EQ(colores("fCantidadK").mid(0, 6), QStringList({"negro", "negro", "negro", "negro", "blanco", "blanco"}));
    EXPECT_EQ(colores("fCanR").mid(0, 4), QStringList(4, "negro"));
    // Each total is drawn twice, once per material sheet. The second sheet has no deliveries, so
    // its delivered total is white.
    EXPECT_EQ(colores("tCantidadDev"), QStringList({"blanco", "blanco"}));
    EXPECT_EQ(colores("tCantidadDes"), QStringList({"negro", "blanco"}));

    // Detail by presentation: nothing produced yet, so produced and yield cells and totals are blank.
    EXPECT_EQ(g.delControl("fCantidad"), QStringList({"100.00", "200.00"}));
    EXPECT_EQ(colores("fCantidad"), QStringList(2, "negro"));
    EXPECT_EQ(colores("fCantidadProducida"), QStringList(2, "blanco"));
    EXPECT_EQ(colores("fKilosRendimiento"), QStringList(2, "blanco"));
    EXPECT_EQ(colores("sCantidad"), QStringList{"negro"});
    EXPECT_EQ(colores("sKilosP"), QStringList{"blanco"});
    EXPECT_EQ(g.delControl("sKilos"), QStringList{"200.00"});
}

TEST_F(DocumentosOrdenTest, YieldsPrintAsWholePercentsAndTheDataIsReadAgainOnEachPrint)
{
    Grabacion g = imprimir(1013);
    EXPECT_EQ(g.delControl("fObservaciones").first(), "ORDEN ANTIGUA SIN TIPO");
    // Produced figures and new notes are written between two prints; the second print must show
    // them all.
    ejecutar(QStringLiteral("UPDATE OrdenPresentaciones SET CantidadProducida=100, KilosProducidos=98.7 WHERE IdOrdenProduccion=1013"));
    ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Observaciones='REVISADA' WHERE IDORDENPRODUCCION=1013"));
    g = imprimir(1013);
    EXPECT_EQ(g.delControl("fCantidadRendimiento"), QStringList{"100%"});
    EXPECT_EQ(g.delControl("fKilosRendimiento"), QStringList{"99%"});
    EXPECT_EQ(g.delControl("sKilosP"), QStringList{"98.70"});
    // A non-zero produced-kilo total turns sKilosP from white to black.
    EXPECT_EQ(delControl(g, "sKilosP").first().color, QColor(Qt::black));
    EXPECT_EQ(g.delControl("fObservaciones").first(), "REVISADA");
}

TEST_F(DocumentosOrdenTest, QuorvalendExactlySSwitchesTheCompanyNameAndPicture)
{
    // Finds the image that the LogCorp control draws on the last report's first page, or a null
    // image if there is none.
    auto logo = [&] {
        for (const reportes::Operacion& op : prompts.reportes.last()->listaPaginas().first().operaciones)
            if (op.control == QLatin1String("LogCorp"))
                return op.imagen;
        return QImage();
    };
    const QImage propio = zCommon()->ListaDeIconos.imagen(gLogoIndex);
    const QImage alterno = zCommon()->ImagenesReportes.imagen(1);
    ASSERT_FALSE(propio.isNull());
    ASSERT_NE(propio, alterno);

    EXPECT_EQ(imprimir(1001).delControl("NomCorp"), QStringList{gNomCorp}) << "no Quorvalend row";
    EXPECT_EQ(logo(), propio);
    // Only the exact value "S" selects the alternate name and image. Lowercase, a leading space,
    // empty and "N" all keep the company's own. "S" comes last, so it replaces an earlier value.
    for (const char* valor : {"s", " S", "", "N", "S"}) {
        SCOPED_TRACE(valor);
        // ON CONFLICT turns the insert into an update once the parameter exists, so each pass
        // replaces the previous value.
        ejecutar(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('Quorvalend', ?)"
                                " ON CONFLICT (Parametro) DO UPDATE SET Valor=excluded.Valor"),
                 {QString::fromLatin1(valor)});
        const bool alternos = QByteArray(valor) == "S";
        EXPECT_EQ(imprimir(1001).delControl("NomCorp"), QStringList{alternos ? nombreCorporativoAlterno() : gNomCorp});
        EXPECT_EQ(logo(), alternos ? alterno : propio);
    }
}

TEST_F(DocumentosOrdenTest, AnOrderTypeWithoutDocumentPrintsNothingAndReadsNothingMore)
{
    // For each of these types, print must open no report, show no message and send exactly one
    // statement.
    for (int tipo : {4, -1}) {
        ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET TIPO=? WHERE IDORDENPRODUCCION=1001"), {tipo});
        elegirOrden(lista, 1001);
        // enviados() grows through the test, so the statements from this press are the ones past
        // the earlier count.
        const QStringList antes = enviados();
        pulsar(lista, "P");
        EXPECT_TRUE(prompts.reportes.isEmpty());
        EXPECT_TRUE(prompts.mostrados.isEmpty()) << prompts.textos().join('\n').toStdString();
        const QStringList nuevos = enviados().mid(antes.size());
        ASSERT_EQ(nuevos.size(), 1) << nuevos.join('\n').toStdString();
        EXPECT_TRUE(nuevos.first().contains("TIPO")) << "the type query only, no Quorvalend read";
    }
    // The number goes bare into the header statement and into the document's tag.
    ejecutar(QStringLiteral("UPDATE PRODUCCIONORDENENC SET TIPO=1 WHERE IDORDENPRODUCCION=1001"));
    imprimir(1001);
    EXPECT_TRUE(enviados().contains("Exec zubRepProduccionOrdenI @Opcion='01', @IdOrdenProduccion=1001"));
    // The tag holds the number without the separator that fNumero prints.
    EXPECT_EQ(documentoOrden(1)->tag, "1001");
}

TEST_F(DocumentosOrdenTest, APackagingOrderPrintsToPdf)
{
    // QX_ORDEN_PDF picks another order to export. When it is unset or 0, the test falls back to
    // 1001, the packaging order that the text checks below expect.
    imprimir(qEnvironmentVariableIntValue("QX_ORDEN_PDF") ? qEnvironmentVariableIntValue("QX_ORDEN_PDF") : 1001);
    const QString pdf = home() + "/orden.pdf";
    ASSERT_TRUE(prompts.reportes.last()->exportarPdf(pdf));
    // When QX_COPIA_PDF is set, the PDF is copied to that path; the result of the copy is not
    // checked.
    if (const QByteArray copia = qgetenv("QX_COPIA_PDF"); !copia.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(copia));
    QProcess p;
    // -layout keeps the page arrangement and "-" sends the text to standard output. pdftotext ends
    // each page with a form feed, which the page count below relies on.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(texto.count(QChar('\f')), 2) << "two pages";
    for (const char* t : {"PLANTA DEMOSTRACION, S.A.", "ORDEN DE ENVASADO / EMPAQUE", "PR-R040", "Versión: 02",
                          "REFRESCO EN POLVO NARANJA", "DETALLE DE ORDEN", "MATERIA PRIMA", "AZUCAR BLANCA", "171.7172",
                          "MATERIAL DE EMPAQUE", "Autorizado por AC", "Supervisor", "PAGINA:", "DE:", "planif"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}
