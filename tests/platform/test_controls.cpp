/*
 * Tests the platform widgets (FlexGrid, IdCombo, ListView, the text-box selection helpers and grid
 * column fitting) by calling their public methods and by sending simulated mouse and key events,
 * then checking text, indexes, check states and widths. Most tests build a widget on its own, or
 * inside a QWidget or Form that is shown only when events need a window. Helpers in the anonymous
 * namespace set up fixtures: rejilla lays out a grid, llenar fills a list, actualResaltado checks
 * that the highlight matches the current item, and clicEnNombre clicks an item by its tag.
 * AjusteRejillaTest keeps one Form and grid per test: SetUp sets the design widths, and each test
 * calls mostrarVentana before it calls cargar.
 */
#include "ClicUsuario.h"
#include "ColumnasALaVista.h"
#include <QScrollBar>
#include "EdicionGrid.h"
#include "db/Answer.h"
#include "db/DbError.h"
#include "platform/Combos.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using db::Answer;
using db::Value;

// A grid laid out like the windows': narrow fixed column 0, a hidden id column 1, then data.
void rejilla(FlexGrid& g)
{
    // Four columns: 0 is fixed, 1 is the id, 2 is Codigo and 3 is Cantidad. Row 0 holds the
    // headings, so a fresh grid reports Rows() == 1.
    g.setCols(4);
    g.setColWidth(0, 105);
    const QStringList titulos{QString(), QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Cantidad")};
    // Headings are written into row 0 through setTextMatrix, the same indexing the data rows use,
    // so TextMatrix(0, c) reads them back.
    for (int c = 0; c < 4; ++c)
        g.setTextMatrix(0, c, titulos[c]);
    // Column 1 stays hidden. Its cells still take values and appear in Clip output, as the next
    // test shows.
    g.setColHidden(1, true);
}

TEST(FlexGridTest, KeepsTheOldIndexingHeadingRowAndFixedColumn)
{
    FlexGrid g;
    rejilla(g);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Row(), -1) << "no data row is current";
    // AddItem writes its values from the given column (1) onward and returns the new grid row. The
    // first data row is 1 because row 0 holds the headings, and column 0 stays empty.
    EXPECT_EQ(g.AddItem({QStringLiteral("7"), QStringLiteral("PT-01"), QStringLiteral("1,250.00")}, 1), 1);
    EXPECT_EQ(g.AddItem({QStringLiteral("9"), QStringLiteral("PT-02"), QStringLiteral("3.00")}, 1), 2);
    EXPECT_EQ(g.Rows(), 3);
    // Adding rows must leave Row() at -1, so a window can tell that the user has not chosen a row
    // yet.
    EXPECT_EQ(g.Row(), -1) << "rows appearing make none current";
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Codigo"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("9"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("3.00"));
    EXPECT_EQ(g.TextMatrix(1, 0), QString());
    // Row 3 is one past the last row (Rows() is 3), and reading it gives an empty string instead
    // of failing.
    EXPECT_EQ(g.TextMatrix(3, 1), QString()) << "outside the grid reads empty";
    // Row 5 is outside the grid: the write is dropped and the grid does not grow to reach it.
    g.setTextMatrix(5, 1, QStringLiteral("x"));
    EXPECT_EQ(g.Rows(), 3) << "writing outside changes nothing";
    EXPECT_TRUE(g.ColHidden(1));
    EXPECT_EQ(g.ColWidth(0), 105);
    g.setColWidth(2, 1440);
    EXPECT_EQ(g.ColWidth(2), 1440);

    // setRows(5) adds empty rows. setRows(1) then cuts every data row but keeps heading row 0, and
    // no row becomes current.
    g.setRows(5);
    EXPECT_EQ(g.TextMatrix(4, 2), QString());
    g.setRows(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Cantidad")) << "cutting back keeps the headings";
    EXPECT_EQ(g.Row(), -1);
}

TEST(FlexGridTest, ClipCopiesTheBlockWithHeadingsAndHiddenColumns)
{
    FlexGrid g;
    rejilla(g);
    g.AddItem({QStringLiteral("7"), QStringLiteral("PT-01"), QStringLiteral("1,250.00")}, 1);
    g.AddItem({QStringLiteral("9"), QStringLiteral("PT-02"), QString()}, 1);

    // The selection runs from heading row 0 to the last data row and from hidden column 1 to
    // column 3. Row() becomes 0, the selection's first row.
    g.Select(0, 1, g.Rows() - 1, g.Cols() - 1);
    EXPECT_EQ(g.Row(), 0);
    // Clip joins cells with tabs and rows with carriage returns. Row 2's empty Cantidad leaves a
    // trailing tab, and the hidden Id column is copied too.
    EXPECT_EQ(g.Clip(), QStringLiteral("Id\tCodigo\tCantidad\r7\tPT-01\t1,250.00\r9\tPT-02\t"));
    // Selected backwards: the same block.
    g.Select(2, 3, 1, 2);
    // The corners (2,3) and (1,2) are given in reverse and are put in order to rows 1..2 and
    // columns 2..3, so only the data cells of Codigo and Cantidad come back.
    EXPECT_EQ(g.Clip(), QStringLiteral("PT-01\t1,250.00\rPT-02\t"));
    // ClipBlock reads a block without touching the selection. A single cell comes back with no
    // separators.
    EXPECT_EQ(g.ClipBlock(0, 2, 0, 2), QStringLiteral("Codigo"));
}

TEST(FlexGridTest, CheckCellsAndUserEditsFollowTheEditRules)
{
    FlexGrid g;
    rejilla(g);
    g.setRows(3);
    g.setCellChecked(1, 2, true);
    g.setCellChecked(2, 2, false);
    EXPECT_TRUE(g.CellChecked(1, 2));
    EXPECT_FALSE(g.CellChecked(2, 2));
    // CellHasCheck is true for a cell set to unchecked and false for a cell that was never given a
    // check, such as (1,3).
    EXPECT_TRUE(g.CellHasCheck(2, 2));
    EXPECT_FALSE(g.CellHasCheck(1, 3));
    // The spy counts despuesDeEditar. The signal fires only when an edit actually goes through.
    QSignalSpy editados(&g, &FlexGrid::despuesDeEditar);

    // A user's click goes through the item; a column that is not editable keeps its state.
    g.item(0, 2)->setCheckState(Qt::Unchecked);
    // Model row 0 is grid row 1, because the heading row is not in the model. Column 2 is not
    // editable yet, so the item change is undone and no signal is sent.
    EXPECT_TRUE(g.CellChecked(1, 2));
    EXPECT_EQ(editados.count(), 0);

    g.setColEditable(2, true);
    bool permitir = false;
    // permitir is captured by reference, so the same callback first refuses the edit and then
    // allows it without being replaced.
    g.setAntesDeEditar([&](int r, int c) { return permitir && r == 1 && c == 2; });
    g.item(0, 2)->setCheckState(Qt::Unchecked);
    // The callback returns false, so the check stays set even though the column is now editable.
    EXPECT_TRUE(g.CellChecked(1, 2)) << "refused before it starts";
    permitir = true;
    g.item(0, 2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(g.CellChecked(1, 2));
    ASSERT_EQ(editados.count(), 1);
    // The signal reports grid row 1, not model row 0: a model row plus FixedRows() gives the grid
    // row.
    EXPECT_EQ(editados[0][0].toInt(), 1) << "reported in grid rows";
    EXPECT_EQ(editados[0][1].toInt(), 2);
}

TEST(FlexGridTest, KeyboardEditStartsOnlyWhereAllowed)
{
    struct Caso {
        int row, col;
        bool edita;
    } casos[] = {{1, 2, false}, {1, 3, true}, {2, 3, false}, {1, 0, false}};
    for (const Caso& k : casos) {
        // Each case gets a fresh grid, so an editor left open by one case cannot affect the next.
        FlexGrid g;
        rejilla(g);
        g.setRows(3);
        g.setColEditable(3, true);
        g.setColEditable(0, true);
        g.setAntesDeEditar([](int r, int) { return r != 2; }); // row 2 refused by the window
        g.show();
        // A click on the cell and a digit typed at once, as a user starts an edit.
        const QModelIndex celda = g.model()->index(k.row - g.FixedRows(), k.col);
        // The cell's model row is the grid row minus FixedRows(), and the click lands in the
        // middle of that cell.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celda).center());
        QTest::keyClick(&g, Qt::Key_7);
        // editorAbierto returns non-null only while a cell editor is open, which is then compared
        // with the case's expectation.
        EXPECT_EQ(editorAbierto(&g) != nullptr, k.edita) << k.row << "," << k.col;
    }
}

TEST(FlexGridTest, FillsFromAnAnswerAndSortsNumbersAsNumbers)
{
    Answer a({QStringLiteral("Codigo"), QStringLiteral("Cantidad")},
             {{Value("B"), Value(10)}, {Value("a"), Value(9)}, {Value("C"), Value(100)}, {Value("D"), Value()}});
    FlexGrid g;
    g.FillFromAnswer(a);
    // FillFromAnswer adds a fixed column 0 in front of the two fields (Cols 3) and a heading row
    // on top of the four answer rows (Rows 5).
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Codigo"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Cantidad"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("100"));
    // A null Value shows as an empty cell, not as text such as "0".
    EXPECT_EQ(g.TextMatrix(4, 2), QString()) << "Null shows empty";

    g.Sort(2);
    // Text order puts the empty cell first, then "10", "100" and "9", comparing character by
    // character.
    EXPECT_EQ(g.ClipBlock(1, 2, 4, 2), QStringLiteral("\r10\r100\r9")) << "text order by default";
    // Once the column is numeric, "9" sorts before "10" and "100"; the empty cell still comes
    // first.
    g.setColNumeric(2, true);
    g.Sort(2);
    EXPECT_EQ(g.ClipBlock(1, 2, 4, 2), QStringLiteral("\r9\r10\r100"));
    g.Sort(1, Qt::DescendingOrder);
    // Letter case is ignored, so "a" falls below "B" when sorting descending.
    EXPECT_EQ(g.ClipBlock(1, 1, 4, 1), QStringLiteral("D\rC\rB\ra")) << "texts ignore letter case";

    // Appending named columns: a missing one is refused before anything is written.
    EXPECT_THROW(g.AppendFromAnswer(a, {QStringLiteral("Codigo"), QStringLiteral("NoHay")}, 1), db::DbError);
    // The unknown column "NoHay" makes the call throw before any row is added, so the row count is
    // still 5.
    EXPECT_EQ(g.Rows(), 5);
    // The column name is matched without regard to case, so "CANTIDAD" finds Cantidad. Four rows
    // are appended at rows 5..8, with values from column 1 onward.
    g.AppendFromAnswer(a, {QStringLiteral("CANTIDAD")}, 1);
    EXPECT_EQ(g.Rows(), 9);
    EXPECT_EQ(g.TextMatrix(5, 1), QStringLiteral("10"));
    // An empty name leaves its column without cells.
    g.AppendFromAnswer(a, {QString(), QStringLiteral("Codigo")}, 1);
    // Rows 9..12 are appended. Row 9 holds the answer's first record: the empty name leaves column
    // 1 blank and Codigo "B" goes to column 2, giving "\tB".
    EXPECT_EQ(g.Rows(), 13);
    EXPECT_EQ(g.ClipBlock(9, 1, 9, 2), QStringLiteral("\tB"));
}

// Clicks on a heading sort by it: the first ascending, the next on the same heading the other way, and a
// click on another heading ascending again.
TEST(FlexGridTest, HeadingClicksSortUpThenDown)
{
    FlexGrid g;
    g.FillFromAnswer(Answer({QStringLiteral("Codigo"), QStringLiteral("Cantidad")},
                            {{Value("B"), Value(10)}, {Value("a"), Value(9)}, {Value("C"), Value(100)}}));
    // A numeric column makes heading-click sorts compare numbers, so 9 < 10 < 100 below.
    g.setColNumeric(2, true);
    g.setOrdenarAlClic(true);
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // Before each click, clicEn waits past the double-click interval and then clicks the middle of
    // the heading, so two clicks in a row are never read as a double-click.
    auto clicEn = [&](int col) {
        QHeaderView* h = g.horizontalHeader();
        QTest::qWait(QApplication::doubleClickInterval() + 50); // separate clicks, not a double-click
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    };
    clicEn(2);
    EXPECT_EQ(g.ClipBlock(1, 2, 3, 2), QStringLiteral("9\r10\r100"));
    // A second click on the same heading reverses the order to 100, 10, 9.
    clicEn(2);
    EXPECT_EQ(g.ClipBlock(1, 2, 3, 2), QStringLiteral("100\r10\r9"));
    clicEn(2);
    EXPECT_EQ(g.ClipBlock(1, 2, 3, 2), QStringLiteral("9\r10\r100"));
    // A new heading starts ascending again and ignores case: a, B, C.
    clicEn(1);
    EXPECT_EQ(g.ClipBlock(1, 1, 3, 1), QStringLiteral("a\rB\rC"));
}

TEST(FlexGridTest, MergesAdjacentEqualCells)
{
    FlexGrid g;
    g.setCols(3);
    // With merging on, rowSpan is given in model rows: "Producto A" on model rows 0 and 1 makes a
    // span of 2 at row 0.
    g.setMergeCells(true);
    g.AddItem({QStringLiteral("Producto A"), QStringLiteral("B1")}, 1);
    g.AddItem({QStringLiteral("Producto A"), QStringLiteral("B2")}, 1);
    g.AddItem({QStringLiteral("Producto B"), QStringLiteral("B2")}, 1);
    EXPECT_EQ(g.rowSpan(0, 1), 2);
    EXPECT_EQ(g.rowSpan(2, 1), 1);
    // In column 2, "B2" on model rows 1 and 2 merges into a span of 2, separately from column 1's
    // spans.
    EXPECT_EQ(g.rowSpan(1, 2), 2);
}

TEST(IdComboTest, TagFollowsTheChoice)
{
    IdCombo c;
    QSignalSpy cambios(&c, &IdCombo::cambio);
    // Each entry is "description;id". In "Con;punto;y coma" the description is "Con" and the id is
    // "punto", so the text after the second semicolon ends up in neither.
    c.AddItem(QStringLiteral("Mano de obra;12"));
    c.AddItem(QStringLiteral("Energia;15"));
    c.AddItem(QStringLiteral("Con;punto;y coma"));
    // Adding entries chooses none, so Text and tag are empty and no cambio signal fires.
    EXPECT_EQ(c.currentIndex(), -1) << "adding rows chooses none";
    EXPECT_EQ(c.Text(), QString());
    EXPECT_EQ(tag(&c), QString());
    EXPECT_EQ(cambios.count(), 0);
    EXPECT_EQ(c.descripcion(2), QStringLiteral("Con"));
    EXPECT_EQ(c.id(2), QStringLiteral("punto"));

    // Choosing index 1 sets the tag to that entry's id "15" and fires cambio exactly once.
    c.setCurrentIndex(1);
    EXPECT_EQ(tag(&c), QStringLiteral("15"));
    EXPECT_EQ(c.Text(), QStringLiteral("Energia"));
    EXPECT_EQ(cambios.count(), 1);

    // The user picks with the keyboard.
    c.show();
    c.setFocus();
    // Up from index 1 moves to index 0, whose id is "12".
    QTest::keyClick(&c, Qt::Key_Up);
    EXPECT_EQ(tag(&c), QStringLiteral("12"));

    // Setting text that matches a description selects that entry. Text that matches none is shown
    // as typed, but currentIndex becomes -1.
    c.setText(QStringLiteral("Energia"));
    EXPECT_EQ(tag(&c), QStringLiteral("15"));
    c.setText(QStringLiteral("Sin fila"));
    EXPECT_EQ(c.Text(), QStringLiteral("Sin fila"));
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_TRUE(c.elegirId(QStringLiteral("12")));
    EXPECT_EQ(c.Text(), QStringLiteral("Mano de obra"));
    // An id that is not in the list fails and clears the choice, so the tag is empty afterwards.
    EXPECT_FALSE(c.elegirId(QStringLiteral("99")));
    EXPECT_EQ(tag(&c), QString());
}

TEST(IdComboTest, LlenarComboFirstRowAndEmptyChoice)
{
    const Answer a({QStringLiteral("CostoProduccion"), QStringLiteral("IdCostoProduccion")},
                   {{Value("Mano de obra"), Value(3)}, {Value("Sin id"), Value()}});
    // primera adds a first "none" entry. modo "N" gives that entry the id "0", while "T" leaves
    // its id empty. A null id in the answer shows as an empty id.
    struct Caso {
        bool primera;
        QString modo;
        QStringList filas; // "desc;id"
    } casos[] = {
        {true, QStringLiteral("N"), {QStringLiteral("(Ninguno);0"), QStringLiteral("Mano de obra;3"), QStringLiteral("Sin id;")}},
        {true, QStringLiteral("T"), {QStringLiteral("(Ninguno);"), QStringLiteral("Mano de obra;3"), QStringLiteral("Sin id;")}},
        {false, QStringLiteral("N"), {QStringLiteral("Mano de obra;3"), QStringLiteral("Sin id;")}},
    };
    for (const Caso& k : casos) {
        IdCombo c;
        // Each case starts with an old entry chosen, to show that the fill replaces the entries
        // and clears the choice.
        c.AddItem(QStringLiteral("Vieja;7"));
        c.setCurrentIndex(0);
        ASSERT_EQ(tag(&c), QStringLiteral("7"));
        // The column names are passed in a different case from the answer's headings and are still
        // found.
        LlenarCombo(&c, QStringLiteral("costoproduccion"), QStringLiteral("IDCOSTOPRODUCCION"), a, k.primera, k.modo,
                    QStringLiteral("(Ninguno)"));
        QStringList filas;
        for (int i = 0; i < c.filas(); ++i)
            filas << c.descripcion(i) + u';' + c.id(i);
        EXPECT_EQ(filas, k.filas) << k.modo.toStdString();
        EXPECT_EQ(c.currentIndex(), -1);
        EXPECT_EQ(c.Text(), QString());
        EXPECT_EQ(tag(&c), QString());
        // After a fill the combo is not editable, so the user can only pick from the list.
        EXPECT_FALSE(c.isEditable());
    }

    IdCombo c;
    c.AddItem(QStringLiteral("Queda;1"));
    // "Descripcion" is not a column of the answer, so the fill throws DbError and the combo keeps
    // its one old entry.
    EXPECT_THROW(LlenarCombo(&c, QStringLiteral("Descripcion"), QStringLiteral("IdCostoProduccion"), a), db::DbError);
    EXPECT_EQ(c.filas(), 1) << "a failed fill leaves the list as it was";
}

TEST(ListViewTest, ColumnsItemsChecksAndSizing)
{
    ListView lv;
    // The arguments are title, width, alignment and column tag. A width of 0 gives a closed
    // column, which colAncho reports as 0.
    lv.agregarColumna(QStringLiteral("ID"), 0, Qt::AlignLeft, QStringLiteral("IdArticulo"));
    lv.agregarColumna(QStringLiteral("Operario"), 6000, Qt::AlignLeft, QStringLiteral("Operario"));
    lv.agregarColumna(QStringLiteral("Oculta"), 1440);
    lv.setColOculta(2, true);
    EXPECT_EQ(lv.colAncho(0), 0);
    EXPECT_EQ(lv.colAncho(1), 6000);
    EXPECT_EQ(lv.colTag(0), QStringLiteral("IdArticulo"));
    EXPECT_EQ(lv.SelectedItem(), nullptr);

    // agregar returns the new item. The third text "x" goes into hidden column 2. ListItem counts
    // from 1, so ListItem(1) is the first item added.
    auto* uno = lv.agregar({QStringLiteral("1"), QStringLiteral("JUAN PEREZ"), QStringLiteral("x")});
    auto* dos = lv.agregar({QStringLiteral("2"), QStringLiteral("ANA")});
    EXPECT_EQ(lv.count(), 2);
    EXPECT_EQ(lv.ListItem(1), uno);
    EXPECT_EQ(ListView::texto(lv.ListItem(2), 1), QStringLiteral("ANA"));
    EXPECT_EQ(lv.SelectedItem(), nullptr) << "a fill chooses no item";
    lv.setSelectedItem(dos);
    EXPECT_EQ(lv.SelectedItem(), dos);

    lv.setCheckboxes(true);
    EXPECT_FALSE(ListView::marcado(uno));
    lv.setMarcado(uno, true);
    EXPECT_TRUE(ListView::marcado(uno));
    QSignalSpy marcados(&lv, &ListView::itemMarcado);
    // Changing the check state directly stands in for a user's click and fires itemMarcado once.
    // setMarcado above ran before the spy existed.
    dos->setCheckState(0, Qt::Checked); // as a click does
    EXPECT_EQ(marcados.count(), 1);

    // AjustarColumnas fits every visible column to its contents: the closed column opens, the 6000
    // column shrinks, and the hidden column stays hidden.
    AjustarColumnas(&lv);
    EXPECT_GT(lv.colAncho(0), 0) << "every column fits its contents";
    EXPECT_LT(lv.colAncho(1), 6000);
    EXPECT_TRUE(lv.colOculta(2)) << "a hidden column stays hidden";

    // Clearing the list removes the items and leaves no selected item.
    lv.limpiar();
    EXPECT_EQ(lv.count(), 0);
    EXPECT_EQ(lv.SelectedItem(), nullptr);
}

namespace {

// The current item's name, "" when none; the highlight must be that item and nothing else.
QString actualResaltado(const ListView& lv)
{
    // The current item's tag is compared with the tags of every highlighted item. A mismatch is
    // recorded as a non-fatal failure and the tag is still returned, so the caller's own check
    // goes on.
    const QString actual = ListView::itemTag(lv.currentItem());
    QStringList resaltados;
    for (QTreeWidgetItem* it : lv.selectedItems())
        resaltados << ListView::itemTag(it);
    EXPECT_EQ(resaltados, actual.isEmpty() ? QStringList() : QStringList{actual}) << "highlight and current item part ways";
    return actual;
}

// Items named "A" (ID A, Estado "A") or "A/2" (ID A, Estado "2"); the name is the item's tag.
void llenar(ListView& lv, const QStringList& nombres)
{
    lv.limpiar();
    for (const QString& n : nombres) {
        // "A/2" gives the ID "A" and the Estado "2"; a name without a slash gives Estado "A". The
        // tag keeps the full name, so items with the same ID can still be told apart.
        const QString id = n.section(QLatin1Char('/'), 0, 0);
        const QString estado = n.contains(QLatin1Char('/')) ? n.section(QLatin1Char('/'), 1) : QStringLiteral("A");
        ListView::setItemTag(lv.agregar({id, QStringLiteral("descripcion ") + n, estado}), n);
    }
}

// A click on the middle of the item named `nombre`.
void clicEnNombre(ListView* lv, const QString& nombre)
{
    for (int i = 1; i <= lv->count(); ++i)
        if (ListView::itemTag(lv->ListItem(i)) == nombre) {
            const QRect r = lv->visualRect(lv->model()->index(i - 1, 1));
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
            return;
        }
    // A tag that is not in the list fails the test instead of clicking nowhere.
    ADD_FAILURE() << "no item " << nombre.toStdString();
}

} // namespace

// A load or reload keeps the item the user chose, found by its key, else none is current and nothing is
// highlighted; removing the current item leaves none. The first Down then makes the first item current.
TEST(ListViewTest, TheCurrentItemIsTheChosenOneOrNone)
{
    struct Caso {
        const char* nombre;
        const char* clic;      // item the user clicks after the first fill, nullptr: none
        QList<QStringList> recargas; // the refills, in order
        const char* quitar;    // item the window removes, nullptr: none
        const char* actual;    // current and highlighted item afterwards, "" none
        const char* trasBajar; // after one Down
        // Unless a case says otherwise, the first fill is A, B, C and column 0 alone is the key.
        QStringList primera = {"A", "B", "C"}; // the first fill
        QList<int> claves = {};                 // key columns, none: column 0
    };
    const QStringList abc{"A", "B", "C"};
    // For example, in "reload keeps the chosen item", B stays current after the reload to C, B, A,
    // and Down then moves to the item below it, A.
    const Caso casos[] = {
        {"first fill", nullptr, {}, nullptr, "", "A"},
        {"reload before any choice", nullptr, {{"C", "B", "A"}}, nullptr, "", "C"},
        {"reload keeps the chosen item", "B", {{"C", "B", "A"}}, nullptr, "B", "A"},
        {"reload without the chosen item", "B", {{"A", "C"}}, nullptr, "", "A"},
        {"the chosen item listed again is current again", "B", {{"A", "C"}, abc}, nullptr, "B", "C"},
        {"removal of the current item", "B", {}, "B", "", "A"},
        {"removal of another item", "B", {}, "C", "B", "B"},
        // ID and Estado together are the key: the second "A" stays chosen, not the first.
        {"two-column key keeps the chosen item", "A/2", {{"B/1", "A/1", "A/2", "C/1"}}, nullptr, "A/2", "C/1",
         {"A/1", "A/2", "B/1"}, {0, 2}},
        {"two-column key without the chosen pair", "A/2", {{"A/1", "B/2"}}, nullptr, "", "A/1", {"A/1", "A/2", "B/1"},
         {0, 2}},
    };
    // Each case builds its own window and list, so no choice carries over from an earlier case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* lv = new ListView(&w);
        lay->addWidget(lv);
        lv->agregarColumna(QStringLiteral("ID"), 800);
        lv->agregarColumna(QStringLiteral("Descripcion"), 3000);
        lv->agregarColumna(QStringLiteral("Estado"), 800);
        if (!c.claves.isEmpty())
            lv->setColsClave(c.claves);
        llenar(*lv, c.primera);
        mostrar(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        lv->setFocus();
        // Neither the first fill nor the focus may make an item current.
        EXPECT_EQ(actualResaltado(*lv), "") << "the first fill and the focus choose nothing";
        if (c.clic) {
            clicEnNombre(lv, QString::fromLatin1(c.clic));
            ASSERT_EQ(actualResaltado(*lv), c.clic);
        }
        for (const QStringList& r : c.recargas)
            llenar(*lv, r);
        if (c.quitar)
            for (int i = 1; i <= lv->count(); ++i)
                if (ListView::itemTag(lv->ListItem(i)) == QLatin1String(c.quitar))
                    lv->quitar(lv->ListItem(i));
        EXPECT_EQ(actualResaltado(*lv), c.actual);
        // Down with no current item makes the first item current; otherwise it moves one item
        // down.
        QTest::keyClick(lv, Qt::Key_Down);
        EXPECT_EQ(actualResaltado(*lv), c.trasBajar);
    }
}

// Space ticks or unticks the current item whichever of its columns was clicked; the box is in column 0.
TEST(ListViewTest, SpaceTurnsTheCurrentItemsBoxFromAnyColumn)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* lv = new ListView(&w);
    lay->addWidget(lv);
    lv->setCheckboxes(true);
    lv->agregarColumna(QStringLiteral("ID"), 800);
    lv->agregarColumna(QStringLiteral("Descripcion"), 3000);
    lv->agregarColumna(QStringLiteral("Estado"), 800);
    llenar(*lv, {"A", "B", "C"});
    w.resize(500, 300);
    mostrar(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy marcados(lv, &ListView::itemMarcado);
    // Column 1 is clicked twice, so its second turn undoes the first and checks both directions.
    for (int col : {0, 1, 2, 1}) {
        SCOPED_TRACE(col);
        const bool antes = ListView::marcado(lv->ListItem(2));
        clicEnItem(lv, QStringLiteral("B"), col);
        // The box sits in column 0, so a click there may land on the box and turn it. That pass
        // then skips Space, since the click already did the turn.
        if (col == 0 && ListView::marcado(lv->ListItem(2)) != antes)
            continue; // the click landed on the box itself
        QTest::keyClick(lv, Qt::Key_Space);
        EXPECT_EQ(actualResaltado(*lv), "B");
        EXPECT_NE(ListView::marcado(lv->ListItem(2)), antes);
        EXPECT_FALSE(ListView::marcado(lv->ListItem(1)) || ListView::marcado(lv->ListItem(3)));
    }
    // Columns 1, 2 and 1 each give a Space turn, so at least three turns are reported whatever the
    // column-0 click did.
    EXPECT_GE(marcados.count(), 3) << "each turn is reported as the user's";
}

TEST(SeleccionarTextoTest, SelectsTheWholeTextOfTheFocusedBox)
{
    Form w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new QLineEdit(QStringLiteral("PT-001 caja"), &w);
    auto* b = new QLineEdit(QStringLiteral("otra"), &w);
    lay->addWidget(a);
    lay->addWidget(b);
    // w lives on the stack, so it must not be deleted when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    mostrar(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    // The cursor is in the middle of the text, yet SeleccionarTexto selects all of the focused
    // box. The other box is left unselected.
    a->setCursorPosition(3);
    SeleccionarTexto();
    EXPECT_EQ(a->selectedText(), QStringLiteral("PT-001 caja"));
    EXPECT_EQ(b->selectedText(), QString());

    // b is registered so that taking the focus selects its whole text. processEvents lets the
    // focus-in handling run before the check.
    SeleccionarAlEntrar(b);
    b->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(b->selectedText(), QStringLiteral("otra"));
}

// A box that selects on entry: a masked one entered by Tab is selected whole too (its own entry puts the
// cursor on the first blank); keys that reached the box while its window was not active yet are not
// selected when the activation comes after them.
TEST(SeleccionarTextoTest, EntryByTabAndActivationAfterKeys)
{
    Form w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* lay = new QVBoxLayout(&w);
    auto* a = new QLineEdit(&w);
    auto* fecha = new QLineEdit(&w);
    // With the mask, the text shows with its separators, so the whole selection reads
    // "05-03-2025".
    fecha->setInputMask(QStringLiteral("99-99-9999"));
    fecha->setText(QStringLiteral("05032025"));
    lay->addWidget(a);
    lay->addWidget(fecha);
    SeleccionarAlEntrar(fecha);
    mostrar(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    QApplication::processEvents();
    // TabFocusReason stands in for entry by Tab. The mask's own entry would put the cursor on the
    // first blank, but the box must still be selected whole.
    fecha->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fecha->selectedText(), QStringLiteral("05-03-2025"));

    // b is added after the window is shown and registered after that, so only the later focus-in
    // counts.
    auto* b = new QLineEdit(QStringLiteral("viejo"), &w);
    lay->addWidget(b);
    b->show();
    SeleccionarAlEntrar(b);
    a->setFocus();
    QApplication::processEvents();
    // The box is its window's focus control while the window is away: keys reach it before the focus-in
    // of the window system's activation does.
    b->setCursorPosition(b->text().size());
    // These keys reach b directly, as they would while its window is not active yet.
    QTest::keyClicks(b, QStringLiteral("12"));
    ASSERT_EQ(b->text(), QStringLiteral("viejo12"));
    // A focus-in that arrives late, with the activation reason, must not select the text typed
    // before it.
    QFocusEvent dentro(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(b, &dentro);
    EXPECT_EQ(b->selectedText(), QString()) << "the activation selected the keys typed before it";
    QTest::keyClicks(b, QStringLiteral("5"));
    // The "5" is appended to the end instead of replacing a selection, which confirms nothing was
    // selected.
    EXPECT_EQ(b->text(), QStringLiteral("viejo125"));
}

// Every locked box shows the start of a long text, however and whenever the window fills or locks it;
// a box the user types in keeps the cursor at the end of what was put in it.
TEST(CajaInicioTest, LockedBoxesShowTheStartOfTheirText)
{
    const QString largo = QStringLiteral("INGREDIENTES NATURALES DE CENTROAMERICA, SOCIEDAD ANONIMA");
    struct Caso {
        const char* nombre;
        // antes runs before the window is shown and despues runs after it, so each case can fill
        // or lock the box at either moment.
        std::function<void(QLineEdit*)> antes; // before the window shows
        std::function<void(QLineEdit*)> despues;
        bool alInicio;
    };
    const Caso casos[] = {
        {"read-only, filled before showing", [&](QLineEdit* e) { e->setReadOnly(true); e->setText(largo); }, {}, true},
        {"read-only, filled after showing", [](QLineEdit* e) { e->setReadOnly(true); }, [&](QLineEdit* e) { e->setText(largo); }, true},
        {"disabled, filled after showing", [](QLineEdit* e) { e->setEnabled(false); }, [&](QLineEdit* e) { e->setText(largo); }, true},
        {"locked after it was filled", {}, [&](QLineEdit* e) { e->setText(largo); e->setReadOnly(true); }, true},
        {"refilled while read-only", [&](QLineEdit* e) { e->setReadOnly(true); e->setText(QStringLiteral("X")); },
         [&](QLineEdit* e) { e->setText(largo + largo); }, true},
        {"open for typing", {}, [&](QLineEdit* e) { e->setText(largo); }, false},
    };
    for (const Caso& k : casos) {
        Form w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* lay = new QVBoxLayout(&w);
        auto* foco = new QLineEdit(&w);
        auto* e = new QLineEdit(&w);
        // A fixed width of 120 is far narrower than the long text, so the cursor position decides
        // which part of the text is visible.
        e->setFixedWidth(120);
        lay->addWidget(foco);
        lay->addWidget(e);
        if (k.antes)
            k.antes(e);
        mostrar(&w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << k.nombre;
        if (k.despues)
            k.despues(e);
        // processEvents lets any queued adjustment run before the cursor is checked.
        QApplication::processEvents();
        if (k.alInicio)
            EXPECT_EQ(e->cursorPosition(), 0) << k.nombre;
        else
            EXPECT_EQ(e->cursorPosition(), e->text().size()) << k.nombre;
    }
}

// A grid in a window of a fixed size, laid out like the windows' grids: fixed column, hidden id, a name,
// an entry column and a figure column, with the narrow design widths a window may give them.
class AjusteRejillaTest : public ::testing::Test {
protected:
    // ColId is 1, so ColNombre is 2, ColParticipacion 3 and ColCosto 4, and NCols is 5.
    enum { ColId = 1, ColNombre, ColParticipacion, ColCosto, NCols };

    void SetUp() override
    {
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* lay = new QVBoxLayout(&w);
        g = new FlexGrid(&w);
        lay->addWidget(g);
        // A window of 420 by 220 is narrower than the columns will need once a long name is
        // loaded.
        w.resize(420, 220);
        g->setCols(NCols);
        g->setColWidth(0, 150);
        g->setColHidden(ColId, true);
        const QStringList titulos{QString(), QStringLiteral("Id"), QStringLiteral("Operario"), QStringLiteral("Participación"),
                                  QStringLiteral("Costo Merma")};
        for (int c = 0; c < NCols; ++c)
            g->setTextMatrix(0, c, titulos[c]);
        g->setColWidth(ColNombre, 2000);
        // The participation and cost columns get narrow design widths, which are too small for
        // their headings.
        g->setColWidth(ColParticipacion, 300);
        g->setColWidth(ColCosto, 300);
        g->setColEditable(ColParticipacion, true);
    }

    // A load as the windows do it: rows written, then the columns sized to their contents.
    void cargar(const QString& nombre)
    {
        // Clear empties the data rows. The rows are then written from ColId, and only the name
        // column is auto-sized.
        g->Clear();
        g->AddItem({QStringLiteral("7"), nombre, QStringLiteral("25.00"), QStringLiteral("1,250.50")}, ColId);
        g->AddItem({QStringLiteral("8"), QStringLiteral("ANA"), QStringLiteral("75.00"), QStringLiteral("3.00")}, ColId);
        g->AutoSize(ColNombre);
    }

    void mostrarVentana()
    {
        mostrar(&w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
    }

    Form w;
    FlexGrid* g = nullptr;
};

TEST_F(AjusteRejillaTest, HeadingsAreWholeBeforeTheFirstLoad)
{
    mostrarVentana();
    // Before any row is loaded, each visible column must already be at least as wide as its
    // heading needs.
    for (int c : {int(ColNombre), int(ColParticipacion), int(ColCosto)})
        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << g->TextMatrix(0, c).toStdString();
    EXPECT_EQ(cifrasFuera(g), "");
}

TEST_F(AjusteRejillaTest, ALongNameKeepsItsRoomAndTheGridScrollsToTheFigures)
{
    mostrarVentana();
    // 150 letters is far wider than the 420-pixel window.
    const QString nombre(150, QLatin1Char('N'));
    cargar(nombre);
    // entero is the name's width in pixels in the grid's font. The name column must not fall below
    // it.
    const int entero = QFontMetrics(g->font()).horizontalAdvance(nombre);
    EXPECT_GE(g->columnWidth(ColNombre), entero) << "the name gave way";
    EXPECT_EQ(cifrasFuera(g, true), "") << "a heading or a figure in view is cut";
    QScrollBar* barra = g->horizontalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "the grid does not scroll to the figures";
    // Scrolling to the far right must bring the whole cost column into view.
    barra->setValue(barra->maximum());
    QApplication::processEvents();
    EXPECT_LE(g->columnViewportPosition(ColCosto) + g->columnWidth(ColCosto), g->viewport()->width());
    // With room enough every column is in view, the name still whole.
    w.resize(entero + 600, 220);
    QApplication::processEvents();
    EXPECT_GE(g->columnWidth(ColNombre), entero);
    EXPECT_EQ(cifrasFuera(g), "");
}

TEST_F(AjusteRejillaTest, AFigureTypedInACellShowsWholeAtOnce)
{
    mostrarVentana();
    cargar(QStringLiteral("JUAN PEREZ"));
    // The 14-digit figure is wider than the participation column, and the column must show it
    // whole as soon as the edit ends.
    editarCelda(g, 1, ColParticipacion, QStringLiteral("99999999999999"));
    ASSERT_EQ(g->TextMatrix(1, ColParticipacion), QStringLiteral("99999999999999"));
    EXPECT_EQ(cifrasFuera(g), "");
}

TEST_F(AjusteRejillaTest, AColumnTheUserResizedStaysAsTheUserLeftIt)
{
    mostrarVentana();
    cargar(QStringLiteral("JUAN PEREZ"));
    QHeaderView* h = g->horizontalHeader();
    const int antes = g->columnWidth(ColCosto);
    // The user drags the right border of "Costo Merma" 40 pixels to the left.
    const int borde = h->sectionViewportPosition(ColCosto) + h->sectionSize(ColCosto) - 1;
    const int y = h->height() / 2;
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(borde, y));
    // The move carries the held left button and is sent straight to the header viewport, so the
    // header sees a drag 40 pixels to the left.
    QMouseEvent mueve(QEvent::MouseMove, QPointF(borde - 40, y), h->viewport()->mapToGlobal(QPointF(borde - 40, y)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &mueve);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(borde - 40, y));
    const int usuario = g->columnWidth(ColCosto);
    ASSERT_LT(usuario, antes) << "the drag did not resize the column";
    // A reload with a long name sizes the name column again but must not touch the width the user
    // gave the cost column.
    cargar(QString(150, QLatin1Char('N')));
    QApplication::processEvents();
    EXPECT_EQ(g->columnWidth(ColCosto), usuario) << "a load undid the user's width";
    // Widening the window must not reset the user's width either.
    w.resize(600, 220);
    QApplication::processEvents();
    EXPECT_EQ(g->columnWidth(ColCosto), usuario) << "a resize undid the user's width";
}

// A report-view list's headings fit whatever width the window gives; a width the user stored stays.
TEST(ListViewTest, HeadingsFitUnlessTheUserStoredAWidth)
{
    ListView lv;
    lv.agregarColumna(QStringLiteral("Id"), 0);
    lv.agregarColumna(QStringLiteral("Cuenta Contable"), 300);
    lv.agregarColumna(QStringLiteral("Descripcion del Gasto"), 600);
    // The width stored for column 2 is smaller than its heading needs, yet the column on screen
    // must still fit the heading.
    lv.setColAncho(2, 200);
    for (int c : {1, 2})
        EXPECT_GE(lv.columnWidth(c), lv.header()->sectionSizeHint(c)) << lv.colTitulo(c).toStdString();
    // A column the window closed with width 0 is not opened to fit its heading.
    EXPECT_EQ(lv.colAncho(0), 0) << "a column closed by the window stays closed";
    // A width stored as the user's is what colAncho reports, ahead of any fitting.
    lv.setColAnchoGuardado(1, 300);
    EXPECT_EQ(lv.colAncho(1), 300) << "the stored width wins";
}

} // namespace
