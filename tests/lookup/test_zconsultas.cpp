/*
 * Tests the zConsultas lookup dialog, which is driven by globals. gTipoConsulta picks the lookup
 * type, gModoRetorno the return mode and gFormOrigen the opener. The gTextoDestino,
 * gEtiquetaDestino and date destination pointers name the opener controls that receive the chosen
 * row. SetUp clears every destination, the immediate-fill flag and the custom statement, so each
 * test sets only what it uses; it also fixes the client date to the test clock and shows Abridor,
 * whose controls play the opener's fields. abrir fills the request and shows the dialog, buscar
 * searches, elegir selects a row, and esperaCerrada checks that the dialog is gone and the opener
 * is active again.
 */
#include "QxTest.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "db/StandInBackend.h"
#include "lookup/Consulta.h"
#include "lookup/zConsultas.h"
#include "platform/FlexGrid.h"
#include "platform/ListView.h"
#include "platform/core/Format.h"
#include "shell/Globales.h"
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with the fields the return modes write into, standing in for the formula and order windows.
class Abridor : public Form {
public:
    // The date edits start at 1 January 2000, so any date a return writes differs from that value.
    Abridor()
    {
        setObjectName("Abridor");
        auto* v = new QVBoxLayout(this);
        for (QLineEdit** e : {&Cliente, &Lote, &fInicial}) {
            *e = new QLineEdit(this);
            v->addWidget(*e);
        }
        Cliente->setObjectName("Cliente");
        Lote->setObjectName("Lote");
        fInicial->setObjectName("fInicial");
        fProduccion = new QDateEdit(QDate(2000, 1, 1), this);
        fVencimiento = new QDateEdit(QDate(2000, 1, 1), this);
        v->addWidget(fProduccion);
        v->addWidget(fVencimiento);
        resize(300, 200);
    }
    QLineEdit* Cliente;
    QLineEdit* Lote;
    QLineEdit* fInicial;
    QDateEdit* fProduccion;
    QDateEdit* fVencimiento;
};

} // namespace

class ConsultaTest : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        setHoyCliente([] { return relojPrueba().date(); });
        // gCargaInmediata carries over from one lookup to the next, and type 11 sets it, so it is
        // reset for each test.
        gCargaInmediata = false;
        // monostate means no custom statement; types 21 and 26 need one set by the test.
        gSqlConsulta = std::monostate{};
        gTextoDestino = nullptr;
        gTextoDestino2 = nullptr;
        gEtiquetaDestino = nullptr;
        gEtiquetaDestino2 = nullptr;
        gFechaProduccionDestino = nullptr;
        gFechaVencimientoDestino = nullptr;
        abridor = Formulario<Abridor>();
        mostrar(abridor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(abridor));
    }
    void TearDown() override
    {
        setHoyCliente({});
        QxTest::TearDown();
    }

    // Fills the request as an opener does and shows the dialog; `tagDialogo` is set before it is shown.
    zConsultas* abrir(int tipo, const QString& modo, const QString& tagDialogo = {})
    {
        gTipoConsulta = tipo;
        gModoRetorno = modo;
        // The dialog disables the opener it finds here, as the check below expects.
        gFormOrigen = abridor;
        zConsultas* z = Formulario<zConsultas>();
        // The tag must be set before showing. Type 13 in mode PRA sends it as the formula id, 5 in
        // the tests below.
        if (!tagDialogo.isEmpty())
            setTag(z, tagDialogo);
        mostrar(z);
        EXPECT_TRUE(QTest::qWaitForWindowActive(z));
        EXPECT_FALSE(abridor->isEnabled());
        return z;
    }

    void buscar(zConsultas* z, const char* texto)
    {
        z->Consulta->clear();
        QTest::keyClicks(z->Consulta, texto);
        QTest::keyClick(z->Consulta, Qt::Key_Return);
    }

    // Rows of the list, each as its cells joined with "|".
    static QStringList filas(const ListView* l)
    {
        QStringList out;
        for (int i = 1; i <= l->count(); ++i) {
            QStringList c;
            for (int k = 0; k < l->columnCount(); ++k)
                c << l->ListItem(i)->text(k);
            out << c.join('|');
        }
        return out;
    }

    // Only selects the row; the return fires on the Enter or double-click that each test sends
    // itself.
    void elegir(zConsultas* z, int fila) { z->lvData->setSelectedItem(z->lvData->ListItem(fila)); }

    // Closed, and the opener enabled and active again.
    void esperaCerrada()
    {
        QApplication::processEvents();
        EXPECT_FALSE(Forms::existe<zConsultas>());
        EXPECT_TRUE(abridor->isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(abridor));
    }

    Abridor* abridor = nullptr;
};

TEST_F(ConsultaTest, CustomersByTypedTextWithAQuoteReturnCodeInTagAndNameInText)
{
    gTextoDestino = abridor->Cliente;
    zConsultas* z = abrir(9, "TAG");
    EXPECT_EQ(z->windowTitle(), "Consulta");
    EXPECT_EQ(z->focusWidget(), z->Consulta);
    // The typed text is upper-cased and its quote doubled in the statement, so D'A is searched for
    // as written.
    buscar(z, "d'a");
    EXPECT_EQ(z->Consulta->text(), "D'A");
    EXPECT_EQ(enviados().last(), "Exec zubGetClientesI @Opcion='A', @Consulta='D''A'");
    EXPECT_EQ(filas(z->lvData), QStringList{"C003|D'ANGELO S.A.|800300-3"});
    EXPECT_TRUE(prompts.textos().isEmpty());

    // Enter a second time replaces the rows and adds no column.
    QTest::keyClick(z->Consulta, Qt::Key_Return);
    EXPECT_EQ(z->lvData->count(), 1);
    EXPECT_EQ(z->lvData->columnCount(), 3);

    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    // Mode TAG puts the key into the destination's tag and the name into its text.
    EXPECT_EQ(tag(abridor->Cliente), "C003");
    EXPECT_EQ(abridor->Cliente->text(), "D'ANGELO S.A.");
    esperaCerrada();
}

TEST_F(ConsultaTest, PastedSearchTextIsUpperCasedToo)
{
    gTextoDestino = abridor->Cliente;
    zConsultas* z = abrir(9, "TAG");
    QGuiApplication::clipboard()->setText("tiendas");
    // Pasted text goes through the same upper-casing as typed text.
    QTest::keyClick(z->Consulta, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(z->Consulta->text(), "TIENDAS");
    QTest::keyClick(z->Consulta, Qt::Key_Return);
    EXPECT_EQ(filas(z->lvData), QStringList{"C004|TIENDAS MAYA|800400-4"});
}

TEST_F(ConsultaTest, FormulaDoubleClickedReturnsItsArticleCodeAsText)
{
    gTextoDestino = abridor->fInicial;
    zConsultas* z = abrir(15, "NOR");
    buscar(z, "");
    // An empty search lists every offered formula, and the first row is selected once the list is
    // filled.
    EXPECT_EQ(enviados().last(), "Exec zubGetFormulas @OPCION='A', @CONSULTA='', @INACTIVAS='N'");
    // The pre-formula has no article and is not offered.
    EXPECT_EQ(filas(z->lvData), (QStringList{"PT-001|REFRESCO EN POLVO NARANJA", "PT-002|AZUCAR FRACCIONADA",
                                             "PT-003|BICARBONATO FRACCIONADO",
                                             "PT-003|BICARBONATO FRACCIONADO (DUPLICADA)"}));
    EXPECT_EQ(z->lvData->SelectedItem(), z->lvData->ListItem(1));
    QTreeWidgetItem* it = z->lvData->ListItem(2);
    const QPoint p = z->lvData->visualItemRect(it).center();
    // The click selects row 2; the double-click then returns its article code as text. Mode NOR
    // writes no tag.
    QTest::mouseClick(z->lvData->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(z->lvData->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(abridor->fInicial->text(), "PT-002");
    EXPECT_EQ(tag(abridor->fInicial), "");
    esperaCerrada();
}

TEST_F(ConsultaTest, LotOfTheVersionFillsTagTextAndDatesWithTodayWhereTheRowHasNone)
{
    // A Null production date is filled with today, 5 March 2025 on the test clock. A Null expiry
    // date is filled with today plus 365 days, 5 March 2026, as in row 2. Row 4 has only its
    // production date Null, so its expiry date of 13 June 2025 is kept.
    const QDate hoy(2025, 3, 5);
    const struct {
        int fila;
        const char* modo;
        const char* id;
        const char* numero;
        QDate produccion;
        QDate vencimiento;
    } casos[] = {
        {1, "LOT", "810", "L1001", QDate(2025, 3, 4), QDate(2026, 3, 4)},
        {2, "lot", "811", "L1002", hoy, hoy.addDays(365)},           // both dates Null
        {3, "Lot", "812", "L1010", QDate(2025, 2, 26), QDate(2026, 2, 26)},
        {4, "LOT", "814", "REF-0301", hoy, QDate(2025, 6, 13)},      // production date Null
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        abridor->fProduccion->setDate(QDate(2000, 1, 1));
        abridor->fVencimiento->setDate(QDate(2000, 1, 1));
        gTextoDestino = abridor->Lote;
        gFechaProduccionDestino = abridor->fProduccion;
        gFechaVencimientoDestino = abridor->fVencimiento;
        // Type 21 runs the statement the opener supplies, so the text in the search box is
        // ignored.
        gSqlConsulta = db::ServerCall("zubGetLotes").opcion("03").integer("IdFormula", 11);
        zConsultas* z = abrir(21, c.modo);
        // The mode is upper-cased on opening, so lot, Lot and LOT act alike.
        EXPECT_EQ(gModoRetorno, QString::fromLatin1(c.modo).toUpper());
        EXPECT_EQ(z->windowTitle(), "Consulta de Lotes");
        // Type 21 uses the small 8-point face.
        EXPECT_DOUBLE_EQ(z->lvData->font().pointSizeF(), 8.0);
        // The search box plays no part; expired lots are not offered.
        buscar(z, "xyz");
        EXPECT_EQ(enviados().last(), "Exec zubGetLotes @Opcion='03', @IdFormula=11");
        // Empty cells stand for Null dates; expired lots are absent from the list.
        EXPECT_EQ(filas(z->lvData), (QStringList{"810|L1001|04-mar-2025|04-mar-2026", "811|L1002||",
                                                 "812|L1010|26-feb-2025|26-feb-2026", "814|REF-0301||13-jun-2025",
                                                 "822|L1005|23-feb-2025|23-feb-2026", "825|L1009|25-feb-2025|25-feb-2026",
                                                 "826|L1011|27-feb-2025|27-feb-2026", "828|L1014|02-mar-2025|02-mar-2026"}));
        elegir(z, c.fila);
        z->lvData->setFocus();
        QTest::keyClick(z->lvData, Qt::Key_Return);
        EXPECT_EQ(tag(abridor->Lote), c.id);
        EXPECT_EQ(abridor->Lote->text(), c.numero);
        EXPECT_EQ(abridor->fProduccion->date(), c.produccion);
        EXPECT_EQ(abridor->fVencimiento->date(), c.vencimiento);
        esperaCerrada();
    }
}

TEST_F(ConsultaTest, AssignmentRefusedByTheServerKeepsTheDialogAndAnAcceptedOneClosesIt)
{
    // Mode PRA with tag 5 assigns the chosen article to formula 5 on the server.
    zConsultas* z = abrir(13, "PRA", "5");
    buscar(z, "pt-00");
    EXPECT_EQ(filas(z->lvData), (QStringList{"PT-001|REFRESCO EN POLVO NARANJA|4|TERMINADO",
                                             "PT-002|AZUCAR FRACCIONADA|4|TERMINADO",
                                             "PT-003|BICARBONATO FRACCIONADO|4|TERMINADO",
                                             "PT-004|BEBIDA LIMON|4|TERMINADO"}));
    // The type column is hidden, yet its value 4 is still sent with the assignment.
    EXPECT_TRUE(z->lvData->colOculta(2));

    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    EXPECT_EQ(enviados().last(),
              "Exec zubSetFormulas @Opcion='09', @IdFormula=5, @IdArticulo='PT-001', @IdTipoArticulo=4, @IdUsuario='admin'");
    // The server's refusal is shown in an Error prompt. The dialog stays open with row 1 still
    // selected, the opener stays disabled, and Formulas is left unchanged.
    EXPECT_EQ(prompts.textos(), QStringList{"El articulo PT-001 ya esta asignado a la formula 1"});
    EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    ASSERT_TRUE(Forms::existe<zConsultas>());
    EXPECT_EQ(z->lvData->count(), 4);
    EXPECT_EQ(z->lvData->SelectedItem(), z->lvData->ListItem(1));
    EXPECT_FALSE(abridor->isEnabled());
    EXPECT_EQ(servidor().query("SELECT IdArticulo FROM Formulas WHERE IdFormula=5").value(0, 0).str(), "");

    prompts.limpiar();
    elegir(z, 4);
    QTest::keyClick(z->lvData, Qt::Key_Return);
    EXPECT_TRUE(prompts.textos().isEmpty());
    esperaCerrada();
    // After the accepted assignment, formula 5 holds PT-004 with type 4.
    EXPECT_EQ(servidor().query("SELECT IdArticulo || '/' || IdTipoArticulo FROM Formulas WHERE IdFormula=5").value(0, 0).str(),
              "PT-004/4");
}

// The return acts on the selected row only: a double-click on the empty part of a filled list returns
// it; once a Ctrl+click has cleared the selection, Enter and a double-click do nothing.
TEST_F(ConsultaTest, TheReturnTakesTheSelectedRowWhereverTheListIsDoubleClicked)
{
    gTextoDestino = abridor->fInicial;
    zConsultas* z = abrir(15, "NOR");
    buscar(z, "");
    ASSERT_EQ(z->lvData->count(), 4);
    // A point near the bottom of the viewport, below the four rows; the assert confirms that no
    // row is there.
    const QPoint vacio(20, z->lvData->viewport()->height() - 5);
    ASSERT_EQ(z->lvData->itemAt(vacio), nullptr);

    QTreeWidgetItem* tercera = z->lvData->ListItem(3);
    const QPoint p = z->lvData->visualItemRect(tercera).center();
    z->lvData->setFocus();
    QTest::mouseClick(z->lvData->viewport(), Qt::LeftButton, {}, p);
    // A Ctrl+click on the selected row clears the selection, so neither Enter nor the double-click
    // has a row to return.
    QTest::mouseClick(z->lvData->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
    ASSERT_TRUE(z->lvData->selectedItems().isEmpty());
    QTest::keyClick(z->lvData, Qt::Key_Return);
    QTest::mouseDClick(z->lvData->viewport(), Qt::LeftButton, {}, vacio);
    ASSERT_TRUE(Forms::existe<zConsultas>());
    EXPECT_EQ(abridor->fInicial->text(), "");

    // A real double-click starts with a click, which must not clear the selection.
    QTest::mouseClick(z->lvData->viewport(), Qt::LeftButton, {}, p);
    // A plain click on empty space keeps the selected row, so the double-click there returns
    // PT-003.
    QTest::mouseClick(z->lvData->viewport(), Qt::LeftButton, {}, vacio);
    EXPECT_EQ(z->lvData->selectedItems().size(), 1);
    QTest::mouseDClick(z->lvData->viewport(), Qt::LeftButton, {}, vacio);
    EXPECT_EQ(abridor->fInicial->text(), "PT-003");
    esperaCerrada();
}

namespace {
// The stand-in, except that the assignment answers with no row at all.
class AsignacionSinFila : public db::Backend {
public:
    // Wraps a StandInBackend on the same file. It answers zubSetFormulas with an empty Answer and
    // passes every other call and query through.
    explicit AsignacionSinFila(const QString& ruta) : servidor_(std::make_shared<db::StandInBackend>(ruta)) {}
    db::Answer call(const db::ServerCall& c) override
    {
        return c.procedure() == "zubSetFormulas" ? db::Answer() : servidor_->call(c);
    }
    db::Answer query(const db::NamedQuery& q) override { return servidor_->query(q); }
    bool isStandIn() const override { return true; }

private:
    std::shared_ptr<db::Backend> servidor_;
};
} // namespace

TEST_F(ConsultaTest, AnAssignmentAnsweredWithNoRowIsNoSuccess)
{
    // Backends made from here on are this wrapper over the test database.
    db::setFabricaBackend([this](const QString&) { return std::make_shared<AsignacionSinFila>(dbPath()); });
    zConsultas* z = abrir(13, "PRA", "5");
    buscar(z, "pt-00");
    ASSERT_EQ(z->lvData->count(), 4);
    elegir(z, 4);
    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    // An empty answer counts as no confirmation. The message names the article, and the dialog
    // stays open with row 4 still selected.
    EXPECT_EQ(prompts.textos(), QStringList{"El servidor no confirmo la asignacion del articulo PT-004."});
    ASSERT_TRUE(Forms::existe<zConsultas>());
    EXPECT_FALSE(abridor->isEnabled());
    EXPECT_EQ(z->lvData->SelectedItem(), z->lvData->ListItem(4));
}

TEST_F(ConsultaTest, KeysOfSearchBoxAndListAndEveryWayOfClosingWithoutAChoice)
{
    gTextoDestino = abridor->Cliente;
    abridor->Cliente->setText("SIN CAMBIO");
    zConsultas* z = abrir(9, "TAG");
    // Empty list: Enter and a double-click in it and Down in the box do nothing.
    const int antes = enviados().size();
    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    QTest::mouseDClick(z->lvData->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    z->Consulta->setFocus();
    QTest::keyClick(z->Consulta, Qt::Key_Down);
    EXPECT_EQ(z->focusWidget(), z->Consulta);
    EXPECT_EQ(enviados().size(), antes);
    ASSERT_TRUE(Forms::existe<zConsultas>());

    // A search that finds nothing leaves an empty list.
    buscar(z, "no existe");
    EXPECT_EQ(z->lvData->count(), 0);
    QTest::keyClick(z->lvData, Qt::Key_Return);
    ASSERT_TRUE(Forms::existe<zConsultas>());

    // Down moves into a filled list; Esc there goes back to the box and selects its text.
    buscar(z, "");
    // Type 9 with an empty text lists six customers.
    EXPECT_EQ(z->lvData->count(), 6);
    QTest::keyClick(z->Consulta, Qt::Key_Down);
    EXPECT_EQ(z->focusWidget(), z->lvData);
    QTest::keyClick(z->lvData, Qt::Key_Escape);
    EXPECT_EQ(z->focusWidget(), z->Consulta);
    ASSERT_TRUE(Forms::existe<zConsultas>());

    // Esc in the box closes without a choice.
    QTest::keyClick(z->Consulta, Qt::Key_Escape);
    esperaCerrada();
    EXPECT_EQ(abridor->Cliente->text(), "SIN CAMBIO");
    EXPECT_EQ(tag(abridor->Cliente), "");

    // The close box, and a mode outside the list, close the same way without writing.
    z = abrir(9, "TAG");
    z->close();
    esperaCerrada();
    z = abrir(9, "XYZ");
    buscar(z, "");
    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    esperaCerrada();
    EXPECT_EQ(abridor->Cliente->text(), "SIN CAMBIO");
}

TEST_F(ConsultaTest, EveryLookupTypeReadsItsColumnsIntoTheRightListColumns)
{
    setTag(abridor, "1");   // distribution centre and warehouse of types 32 and 35 to 37
    const db::NamedQuery presentaciones{"Presentaciones",
                                        "SELECT IdPresentacion, Descripcion FROM Presentaciones WHERE Estado='A'", {}, {}};
    // For each registered type, the list's columns are checked against the type's table, and the
    // first row against the same statement run directly on the server.
    for (const TipoConsulta* t : tiposConsulta()) {
        SCOPED_TRACE(t->codigo);
        gCargaInmediata = false;
        // Types 21 and 26 need a statement from the opener. Type 26 takes a named query that is
        // not recorded as a call, so its direct run uses the query's SQL.
        if (t->codigo == 21)
            gSqlConsulta = db::ServerCall("zubGetLotes").opcion("03").integer("IdFormula", 11);
        else if (t->codigo == 26)
            gSqlConsulta = presentaciones;
        zConsultas* z = abrir(t->codigo, "NOR");
        const int enviadosAntes = enviados().size();
        const bool inmediata = t->bandera == TipoConsulta::Bandera::Verdadero;
        // Only types flagged Verdadero set the immediate-fill flag and fill on opening; the others
        // need Enter.
        EXPECT_EQ(gCargaInmediata, inmediata);
        if (!inmediata)
            QTest::keyClick(z->Consulta, Qt::Key_Return);
        EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();

        EXPECT_EQ(z->windowTitle(), t->titulo ? QString::fromUtf8(t->titulo) : QString("Consulta"));
        EXPECT_DOUBLE_EQ(z->lvData->font().pointSizeF(), t->letraChica ? 8.0 : 9.75);
        ASSERT_EQ(z->lvData->columnCount(), t->nColumnas);
        for (int c = 0; c < t->nColumnas; ++c) {
            EXPECT_EQ(z->lvData->colTitulo(c), QString::fromUtf8(t->columnas[c].titulo));
            EXPECT_EQ(z->lvData->colOculta(c), t->columnas[c].ancho == 0);
            if (t->columnas[c].ancho) { // whole pixels: within one pixel of the twips, widened to a wider heading
                // Widths are compared in twips. Each is at least the table width less 15 twips,
                // and at least the heading's own size hint.
                const int titulo = FlexGrid::pixelesATwips(z->lvData->header()->sectionSizeHint(c));
                EXPECT_GE(z->lvData->colAncho(c), t->columnas[c].ancho - 15);
                EXPECT_GE(z->lvData->colAncho(c), titulo) << "heading cut";
                if (titulo < t->columnas[c].ancho && !t->letraChica) { // a smaller face came after the widths
                    EXPECT_NEAR(z->lvData->colAncho(c), t->columnas[c].ancho, 15);
                }
            }
        }
        ASSERT_GE(z->lvData->count(), 1);

        // The same statement run directly: each read column lands in its list column.
        const db::Answer r = t->codigo == 26 ? servidor().query(presentaciones.sql)
                                             : servidor().call(grabadora().calls.last());
        if (t->codigo != 26) {
            EXPECT_EQ(enviados().size(), enviadosAntes + (inmediata ? 0 : 1));
        }
        ASSERT_EQ(r.rowCount(), z->lvData->count());
        // Gives the expected cell text: Null becomes the type's siNulo text, dates are formatted
        // dd-MMM-yyyy, and any other value is its string.
        auto esperado = [&](const char* col, bool fecha, const char* siNulo) {
            const db::Value v = r.value(0, QString::fromLatin1(col));
            if (v.isNull())
                return QString::fromLatin1(siNulo);
            return fecha ? Format(v.toDateTime(), "dd-MMM-yyyy") : v.str();
        };
        QTreeWidgetItem* primera = z->lvData->ListItem(1);
        EXPECT_EQ(primera->text(0), esperado(t->id, false, ""));
        EXPECT_EQ(primera->text(1), esperado(t->nombre, false, ""));
        // Extras without a source column are skipped.
        for (const ExtraConsulta& x : t->extras) {
            if (x.columna) {
                EXPECT_EQ(primera->text(x.subItem), esperado(x.columna, x.fecha, x.siNulo)) << x.columna;
            }
        }
        QTest::keyClick(z->Consulta, Qt::Key_Escape);
        esperaCerrada();
    }
}

TEST_F(ConsultaTest, TypesWithWildcardsAndNullsAndTheImmediateFillFlagCarryingOver)
{
    // Type 31 wraps the text in wildcards and shows it; a text holding the item "%" goes unchanged.
    zConsultas* z = abrir(31, "NOR");
    buscar(z, "azucar");
    // Type 31 wraps the text in % on both sides and shows it wrapped; a text already holding % is
    // sent as typed.
    EXPECT_EQ(z->Consulta->text(), "%AZUCAR%");
    EXPECT_EQ(enviados().last(), "Exec zubGetArticulos @Opcion='44', @Consulta='%AZUCAR%'");
    EXPECT_EQ(z->lvData->count(), 3);
    buscar(z, "%");
    EXPECT_EQ(z->Consulta->text(), "%");
    EXPECT_EQ(enviados().last(), "Exec zubGetArticulos @Opcion='44', @Consulta='%'");
    z->close();
    esperaCerrada();

    // A DUA without a type shows "ERROR"; an expiry date of Null shows empty.
    z = abrir(22, "NOR");
    buscar(z, "");
    // Rows are checked with contains, so their order does not matter.
    EXPECT_TRUE(filas(z->lvData).contains("2|GT-2025-000233|ERROR|11-feb-2025|11-ago-2025"));
    EXPECT_TRUE(filas(z->lvData).contains("3|GT-2024-009871|TRANSITO|02-nov-2024|"));
    z->close();
    esperaCerrada();

    // Type 11 sets the flag, so the next lookup of any type fills at once; type 35 clears it again.
    z = abrir(11, "NOR");
    EXPECT_EQ(z->lvData->count(), 3);
    z->close();
    esperaCerrada();
    // The flag stays set after the dialog closes. Type 9 then fills its six rows at once and keeps
    // its 9.75-point face.
    ASSERT_TRUE(gCargaInmediata);
    gTextoDestino = abridor->Cliente;
    z = abrir(9, "TAG");
    EXPECT_EQ(z->lvData->count(), 6);
    EXPECT_DOUBLE_EQ(z->lvData->font().pointSizeF(), 9.75);
    z->close();
    esperaCerrada();
    z = abrir(35, "NOR");
    // Opening type 35 clears the flag, so its list stays empty until a search.
    EXPECT_FALSE(gCargaInmediata);
    EXPECT_EQ(z->lvData->count(), 0);
}

TEST_F(ConsultaTest, FieldAndLabelModesWriteTheRowIntoTheirTargets)
{
    // All four destination pointers are set in every case, so each mode shows which of them it
    // writes and which it leaves empty.
    auto* texto2 = new QLineEdit(abridor);
    auto* etiqueta = new QLabel(abridor);
    auto* etiqueta2 = new QLabel(abridor);
    const struct {
        const char* modo;
        const char* texto;
        const char* texto2;
        const char* etiqueta;
        const char* etiqueta2;
        const char* tagEtiqueta2;
    } casos[] = {
        {"CLV", "C001", "", "SUPERMERCADOS LA TORRE, S.A.", "CARLOS MORALES", "1"},
        {"TXT", "C001", "SUPERMERCADOS LA TORRE, S.A.", "", "", ""},
        {"LBL", "C001", "", "SUPERMERCADOS LA TORRE, S.A.", "", ""},
    };
    // CLV writes the code to the text, the name to the first label, and the fourth column to the
    // second label with the third column as its tag. TXT writes the code and name to the two
    // texts. LBL writes the code to the text and the name to the first label.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        for (QLineEdit* e : {abridor->Cliente, texto2})
            e->clear();
        for (QLabel* l : {etiqueta, etiqueta2}) {
            l->clear();
            setTag(l, "");
        }
        gTextoDestino = abridor->Cliente;
        gTextoDestino2 = texto2;
        gEtiquetaDestino = etiqueta;
        gEtiquetaDestino2 = etiqueta2;
        zConsultas* z = abrir(2, c.modo);
        buscar(z, "torre");
        ASSERT_EQ(filas(z->lvData), QStringList{"C001|SUPERMERCADOS LA TORRE, S.A.|1|CARLOS MORALES"});
        z->lvData->setFocus();
        QTest::keyClick(z->lvData, Qt::Key_Return);
        esperaCerrada();
        EXPECT_EQ(abridor->Cliente->text(), c.texto);
        EXPECT_EQ(texto2->text(), c.texto2);
        EXPECT_EQ(etiqueta->text(), c.etiqueta);
        EXPECT_EQ(etiqueta2->text(), c.etiqueta2);
        EXPECT_EQ(tag(etiqueta2), c.tagEtiqueta2);
        // No mode writes a tag on the main text destination.
        EXPECT_EQ(tag(abridor->Cliente), "");
    }
}

// Values written bare into a return's statement: numbers that do not fit are refused, not sent.
TEST(ValorDesnudo, NumbersThatDoNotFitAreRefused)
{
    // valorDesnudo types a bare value by its text: whole numbers become Integer, numbers with a
    // point Decimal, anything else Text, and an empty string Null.
    EXPECT_EQ(valorDesnudo("12").kind(), db::Kind::Integer);
    EXPECT_EQ(valorDesnudo("1.5").kind(), db::Kind::Decimal);
    EXPECT_EQ(valorDesnudo("B01").kind(), db::Kind::Text);
    EXPECT_TRUE(valorDesnudo("").isNull());
    // Infinite, not-a-number and out-of-range values throw DbError. 9223372036854775808 is one
    // more than the largest signed 64-bit integer, and 1e309 and -1e400 lie beyond the double
    // range.
    for (const char* t : {"inf", "nan", "1e309", "9223372036854775808", "-1e400"})
        EXPECT_THROW(valorDesnudo(t), db::DbError) << t;
}
