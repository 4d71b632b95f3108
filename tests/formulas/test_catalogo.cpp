/*
 * Drives the formula catalogue windows with simulated keys and clicks, and checks what they show,
 * which statements they send and what the database then holds. Each test starts from the formula
 * list, opened from the menu or directly, and follows its child windows: the code-assignment
 * lookup, the new-formula dialog with its article picker, and the editor. The helpers at the top
 * run a search, click a check box that has no text, and find a grid row by its hidden id column.
 * Calling nuevosEnvios or mensajes without using the result discards what came before, so later
 * checks see only new statements and messages.
 */
#include "FormulasTest.h"
#include "Foco.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasNew.h"
#include "formulas/frmCon_ArticulosTipo.h"
#include "lookup/zConsultas.h"
#include "platform/ListView.h"
#include "platform/core/IniFile.h"
#include "shell/Despacho.h"
#include "shell/frmMenu.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The list window, with a search already run.
frmCat_FormulasCon* buscar(frmCat_FormulasCon* l, const QString& texto)
{
    // Focus comes first so the simulated keys reach the search box. The clear is needed because
    // keyClicks appends to any text left from an earlier search.
    l->Consulta->setFocus();
    l->Consulta->clear();
    QTest::keyClicks(l->Consulta, texto);
    // Return is what runs the search. Opening the list sends nothing and leaves only the header
    // row.
    QTest::keyClick(l->Consulta, Qt::Key_Return);
    return l;
}

// A tick box without text is clicked on its box.
void marcar(QCheckBox* c)
{
    // With no label, the widget's left edge is the indicator, so x = 8 at half the height lands on
    // it.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

// Scans from row 1 because row 0 is the header, and compares the hidden id column. It gives -1
// when no row carries the id, so a search must have run first.
int filaDe(const FlexGrid* g, const QString& id)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, frmCat_FormulasCon::ColId) == id)
            return r;
    return -1;
}

} // namespace

TEST_F(FormulasTest, ListFromTheMenuSearchesAsTypedAndShowsTheMenuWhenClosed)
{
    frmMenu* menu = Formulario<frmMenu>();
    // The menu is hidden first so the final visibility check shows that leaving the list brings it
    // back.
    menu->hide();
    // Discards the statements sent so far, so the empty check after opening sees only what the
    // opening sent.
    nuevosEnvios();
    ASSERT_TRUE(abrirVentana(QStringLiteral("PC0")));
    auto* l = esperarActiva<frmCat_FormulasCon>();
    EXPECT_EQ(l->windowTitle(), "Formulas");
    EXPECT_EQ(l->vsData->Rows(), 1) << "nothing is read at open";
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    l->Consulta->setFocus();
    QTest::keyClicks(l->Consulta, "a");
    // Lowercase typing is shown in uppercase, and the statement carries that same text.
    EXPECT_EQ(l->Consulta->text(), "A");
    l->Consulta->clear();
    // An empty search is still sent, with an empty CONSULTA, and returns every formula: the 7 rows
    // are the header plus six formulas.
    QTest::keyClick(l->Consulta, Qt::Key_Return);
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetFormulas @OPCION='05', @CONSULTA=''"});
    ASSERT_EQ(l->vsData->Rows(), 7);
    EXPECT_TRUE(l->vsData->ColHidden(frmCat_FormulasCon::ColId));
    EXPECT_EQ(fila(l->vsData, 1),
              QStringList({"1", "PT-001", "REFRESCO EN POLVO NARANJA", "TERMINADO", "FORMULACION", "Activa"}));
    EXPECT_EQ(fila(l->vsData, 5), QStringList({"5", "", "BEBIDA LIMON", "", "FORMULACION", "Inactiva"}));

    // A quote is searched for as it stands.
    buscar(l, "d'a");
    // The single quote is doubled inside the statement but comes back single in the grid.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetFormulas @OPCION='05', @CONSULTA='D''A'"});
    ASSERT_EQ(l->vsData->Rows(), 2);
    EXPECT_EQ(l->vsData->TextMatrix(1, frmCat_FormulasCon::ColArticulo), "TE FRIO D'ANGELO");

    // No rows: the row actions do nothing.
    buscar(l, "ZZZ");
    EXPECT_EQ(l->vsData->Rows(), 1);
    // With only the header row, modify and assign find no row: no message appears, no editor opens
    // and the list stays enabled.
    clic(l->cModificar);
    clic(l->cAsignar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<frmCat_FormulasData>());
    EXPECT_TRUE(l->isEnabled());

    clic(l->cSalida);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasCon>());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(FormulasTest, AssignmentAsksFirstAndARefusalKeepsTheLookupOpen)
{
    auto* l = buscar(abrir<frmCat_FormulasCon>(), "");
    // Formula 6 has no code yet, so it can be given one.
    l->vsData->setRow(filaDe(l->vsData, "6"));

    // The scripted prompt answers the next question with No.
    prompts.respuestas = {Respuesta::No};
    clic(l->cAsignar);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Esta seguro de asignar codigo a la formula, este proceso no puede revertirse");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Asignar?");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(prompts.mostrados[0].botones, Botones::SiNo);
    // Discards the question's text so later checks of mensajes see only new messages.
    mensajes();
    EXPECT_FALSE(Forms::existe<zConsultas>());
    EXPECT_TRUE(l->isEnabled());

    prompts.respuestas = {Respuesta::Si};
    clic(l->cAsignar);
    mensajes();
    // A Yes opens the code lookup, tagged with the formula's id, and disables the list until the
    // lookup closes.
    auto* z = esperarActiva<zConsultas>();
    EXPECT_EQ(tag(z), "6");
    EXPECT_EQ(gTipoConsulta, 13);
    EXPECT_EQ(gModoRetorno, "PRA");
    EXPECT_FALSE(l->isEnabled());
    QTest::keyClicks(z->Consulta, "pt-00");
    QTest::keyClick(z->Consulta, Qt::Key_Return);
    // Four articles match the typed prefix. Item 1 is the one already tied to formula 1.
    ASSERT_EQ(z->lvData->count(), 4);

    // PT-001 has its formula: the server's text, the lookup stays.
    z->lvData->setFocus();
    z->lvData->setSelectedItem(z->lvData->ListItem(1));
    QTest::keyClick(z->lvData, Qt::Key_Return);
    // Enter on an article that is already assigned shows the server's refusal and keeps the lookup
    // open for another choice.
    EXPECT_EQ(mensajes(), QStringList{"El articulo PT-001 ya esta asignado a la formula 1"});
    EXPECT_TRUE(Forms::existe<zConsultas>());

    // The fourth article is free, so choosing it closes the lookup without a message and enables
    // the list again.
    z->lvData->setSelectedItem(z->lvData->ListItem(4));
    QTest::keyClick(z->lvData, Qt::Key_Return);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<zConsultas>());
    EXPECT_TRUE(l->isEnabled());
    // The row keeps its old text until the next search.
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l->vsData, "6"), frmCat_FormulasCon::ColCodigo), "");
    // Only a new search reads the assigned code back into the grid.
    buscar(l, "");
    EXPECT_EQ(fila(l->vsData, filaDe(l->vsData, "6")),
              QStringList({"6", "PT-004", "TE FRIO D'ANGELO", "TERMINADO", "FORMULACION", "Inactiva"}));
}

TEST_F(FormulasTest, NewFormulaPicksItsArticleChecksInOrderAndRefillsTheList)
{
    auto* l = buscar(abrir<frmCat_FormulasCon>(), "");
    // The list is disabled while the dialog is open, and gBandera is set when the dialog opens.
    clic(l->cNuevo);
    auto* d = esperarActiva<frmCat_FormulasNew>();
    EXPECT_FALSE(l->isEnabled());
    EXPECT_TRUE(gBandera);
    // Only the formula tab is shown for a new formula; the version and procedure tabs stay hidden.
    EXPECT_TRUE(d->SSTab1->isTabVisible(frmCat_FormulasNew::TabFormula));
    EXPECT_FALSE(d->SSTab1->isTabVisible(frmCat_FormulasNew::TabVersion));
    EXPECT_FALSE(d->SSTab1->isTabVisible(frmCat_FormulasNew::TabProcedimiento));
    EXPECT_EQ(d->Clasificacion->count(), 2);
    // The article box is read-only, so its text can only come from the picker. Neither formula
    // type starts chosen.
    EXPECT_TRUE(d->Articulo->isReadOnly());
    EXPECT_FALSE(d->oTipo[0]->isChecked() || d->oTipo[1]->isChecked());
    nuevosEnvios();

    // Checks run in the order article, classification, type, so an empty dialog fails on the first
    // one.
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un articulo y tipo al cual produce esta formula"});

    // F1 acts on release and opens the picker; the dialog waits disabled.
    d->Articulo->setFocus();
    QTest::keyPress(d->Articulo, Qt::Key_F1);
    EXPECT_FALSE(Forms::existe<frmCon_ArticulosTipo>());
    QTest::keyRelease(d->Articulo, Qt::Key_F1);
    auto* p = esperarActiva<frmCon_ArticulosTipo>();
    EXPECT_EQ(p->windowTitle(), "Consulta de Articuos y Tipos");
    EXPECT_EQ(tag(p), "1");
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(p->lvData->count(), 0);
    QTest::keyClicks(p->Consulta, "bebida");
    EXPECT_EQ(p->Consulta->text(), "BEBIDA");
    QTest::keyClick(p->Consulta, Qt::Key_Return);
    // The search text is sent uppercased, with option 5.
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubGetArticulos @OPCION='5', @CONSULTA='BEBIDA'");
    ASSERT_EQ(p->lvData->count(), 1);
    EXPECT_EQ(p->lvData->ListItem(1)->text(4), "10.00");
    // Down from the search box moves the focus into the list, where Return takes the highlighted
    // article.
    QTest::keyClick(p->Consulta, Qt::Key_Down);
    EXPECT_TRUE(conFoco(p->lvData));
    QTest::keyClick(p->lvData, Qt::Key_Return);
    EXPECT_FALSE(Forms::existe<frmCon_ArticulosTipo>());
    EXPECT_TRUE(d->isEnabled());
    // The pick fills the box with the article and type text, keeps the article code in the box's
    // tag and writes the type id.
    EXPECT_EQ(d->Articulo->text(), "BEBIDA LIMON TERMINADO");
    EXPECT_EQ(tag(d->Articulo), "PT-004");
    EXPECT_EQ(d->IdTipoArticulo->text(), "4");

    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar una clasificacion"});
    elegir(d->Clasificacion, "BEBIDAS");
    clic(d->btActualizar);
    // The missing-type check shows an information prompt titled Error. None of the failed checks
    // sends a statement.
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);
    EXPECT_EQ(mensajes(), QStringList{"Seleccione un tipo de formula"});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    clic(d->oTipo[0]);

    // With all three fields set, the formula is saved. BEBIDAS is sent as classification 1, and
    // the first type option is sent as 1.
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubSetFormulas @OPCION='A', @IDARTICULO='PT-004', @IdTipoarticulo=4, @Formula='BEBIDA LIMON TERMINADO',"
              " @IDUSUARIO='admin', @IDFORMULACLA=1, @Tipo=1");
    // The dialog closes, the list is enabled and searched again, so the new formula 7 shows as row
    // 7 of 8.
    EXPECT_FALSE(Forms::existe<frmCat_FormulasNew>());
    EXPECT_TRUE(l->isEnabled());
    ASSERT_EQ(l->vsData->Rows(), 8) << "the list is searched again";
    EXPECT_EQ(fila(l->vsData, 7),
              QStringList({"7", "PT-004", "BEBIDA LIMON TERMINADO", "TERMINADO", "FORMULACION", "Inactiva"}));

    // The same article again: the server's refusal, the dialog stays as typed.
    clic(l->cNuevo);
    d = esperarActiva<frmCat_FormulasNew>();
    // The fields are filled directly, with the article already used by formula 7, so the save
    // reaches the server's duplicate check.
    d->Articulo->setText("BEBIDA LIMON TERMINADO");
    setTag(d->Articulo, "PT-004");
    d->IdTipoArticulo->setText("4");
    elegir(d->Clasificacion, "FRACCIONADOS");
    clic(d->oTipo[1]);
    clic(d->btActualizar);
    // The refusal comes from the server. The dialog stays open with FRACCIONADOS (tag 2) and the
    // second type still chosen.
    EXPECT_EQ(mensajes(), QStringList{"El articulo PT-004 ya esta asignado a la formula 7"});
    EXPECT_TRUE(Forms::existe<frmCat_FormulasNew>());
    EXPECT_EQ(tag(d->Clasificacion), "2");
    EXPECT_TRUE(d->oTipo[1]->isChecked());
    clic(d->btRegresar);
    EXPECT_TRUE(l->isEnabled());
    // The refused save added no row, so there are still seven formulas.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Formulas"), "7");
}

TEST_F(FormulasTest, PreFormulaIsSavedWithoutArticleAndClearingTheBoxNeverLeavesTypeZero)
{
    auto* l = abrir<frmCat_FormulasCon>();
    clic(l->cNuevo);
    auto* d = esperarActiva<frmCat_FormulasNew>();
    elegir(d->Clasificacion, "BEBIDAS");
    clic(d->oTipo[0]);

    // Picked, ticked, cleared: the picked article comes back.
    d->Articulo->setText("BEBIDA LIMON TERMINADO");
    setTag(d->Articulo, "PT-004");
    d->IdTipoArticulo->setText("4");
    // Ticking the pre-formula box makes the article box editable and sets the type id to 0, which
    // the save sends for a formula without an article.
    marcar(d->chkPre);
    EXPECT_FALSE(d->Articulo->isReadOnly());
    EXPECT_EQ(d->IdTipoArticulo->text(), "0");
    escribir(d->Articulo, "otra cosa");
    // Unticking puts back the article picked before the tick, with its code and type id, and drops
    // the typed text.
    marcar(d->chkPre);
    EXPECT_TRUE(d->Articulo->isReadOnly());
    EXPECT_EQ(d->Articulo->text(), "BEBIDA LIMON TERMINADO");
    EXPECT_EQ(tag(d->Articulo), "PT-004");
    EXPECT_EQ(d->IdTipoArticulo->text(), "4");

    // Nothing picked, ticked, typed, cleared: nothing to save until an article is picked.
    d->Articulo->clear();
    setTag(d->Articulo, "");
    d->IdTipoArticulo->clear();
    marcar(d->chkPre);
    escribir(d->Articulo, "mezcla");
    // With nothing picked before the tick, unticking leaves the box empty, so the save fails on
    // the article check.
    marcar(d->chkPre);
    EXPECT_EQ(d->Articulo->text(), "");
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un articulo y tipo al cual produce esta formula"});

    // Ticked again, the typed name is uppercased and saved as the formula's name, with an empty
    // article code and type 0.
    marcar(d->chkPre);
    escribir(d->Articulo, "mezcla d'a");
    EXPECT_EQ(d->Articulo->text(), "MEZCLA D'A");
    nuevosEnvios();
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubSetFormulas @OPCION='A', @IDARTICULO='', @IdTipoarticulo=0, @Formula='MEZCLA D''A',"
              " @IDUSUARIO='admin', @IDFORMULACLA=1, @Tipo=1");
    // The stored name keeps a single quote, and the concatenation shows an empty article between
    // the separators, then type 0.
    EXPECT_EQ(sql("SELECT Formula || '|' || IdArticulo || '|' || IdTipoArticulo FROM Formulas WHERE IdFormula=7"),
              "MEZCLA D'A||0");
}

TEST_F(FormulasTest, PickerColumnWidthsAreKeptPerUserInTheModuleSettingsFile)
{
    // Widths are kept in the settings file in the test's home folder.
    const QString ini = QDir(home()).filePath("QxConfig.Ini");
    auto* l = abrir<frmCat_FormulasCon>();
    clic(l->cNuevo);
    auto* d = esperarActiva<frmCat_FormulasNew>();
    // A double-click on the article box also opens the picker.
    const auto abrirPicker = [&] {
        QTest::mouseDClick(d->Articulo, Qt::LeftButton);
        return esperarActiva<frmCon_ArticulosTipo>();
    };

    auto* p = abrirPicker();
    // Column 0 is hidden, and columns 1 to 4 open at the default width of 1440.
    EXPECT_TRUE(p->lvData->colOculta(0));
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(p->lvData->colAncho(c), 1440);
    EXPECT_EQ(p->lvData->colTitulo(4), "Costo P/KU");
    p->lvData->header()->resizeSection(2, 200);   // dragged by the user: 3000 twips
    // Escape closes the picker and writes the widths under a section named after the user plus
    // "-CAT". Keys C1 to C5 count from one, so C3 holds column 2's dragged width and the hidden
    // column is stored as 0.
    QTest::keyClick(p->Consulta, Qt::Key_Escape);
    EXPECT_FALSE(Forms::existe<frmCon_ArticulosTipo>());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(ini::leer(ini, "admin-CAT", "C1"), "0");
    EXPECT_EQ(ini::leer(ini, "admin-CAT", "C2"), "1440");
    EXPECT_EQ(ini::leer(ini, "admin-CAT", "C3"), "3000");
    EXPECT_EQ(ini::leer(ini, "admin-CAT", "C5"), "1440");

    // A width stored for the hidden column is ignored; a value that is no number gives the default.
    ini::escribir(ini, "admin-CAT", "C1", "2500");
    ini::escribir(ini, "admin-CAT", "C4", "ancho");
    // When the picker reopens, column 2 takes the stored 3000 and the hidden column stays hidden
    // despite C1. Column 3 falls back to 1440 because its C4 value is not a number.
    p = abrirPicker();
    EXPECT_TRUE(p->lvData->colOculta(0));
    EXPECT_EQ(p->lvData->colAncho(2), 3000);
    EXPECT_EQ(p->lvData->colAncho(3), 1440);
    p->close();

    // Another user reads and writes a separate section. That user gets the default width, which is
    // saved on close, and the first user's section is left as it was.
    gIdUsuario = "planif";
    p = abrirPicker();
    EXPECT_EQ(p->lvData->colAncho(2), 1440);
    p->close();
    EXPECT_EQ(ini::leer(ini, "planif-CAT", "C3"), "1440");
    EXPECT_EQ(ini::leer(ini, "admin-CAT", "C3"), "3000");
}

TEST_F(FormulasTest, BranchSiteCannotCreateOrAssignButStillOpensTheEditor)
{
    // With the site id "02", the list disables new, assign and delete but keeps modify.
    gIdAgencia = "02";
    auto* l = buscar(abrir<frmCat_FormulasCon>(), "");
    EXPECT_FALSE(l->cNuevo->isEnabled());
    EXPECT_FALSE(l->cAsignar->isEnabled());
    EXPECT_FALSE(l->cEliminar->isEnabled());
    EXPECT_TRUE(l->cModificar->isEnabled());
    l->vsData->setRow(1);
    // Model row 0 is grid row 1, the first data row. Double-clicking it opens the editor tagged
    // with that formula's id and disables the list until the editor closes.
    QTest::mouseDClick(l->vsData->viewport(), Qt::LeftButton, {},
                       l->vsData->visualRect(l->vsData->model()->index(0, 2)).center());
    auto* e = esperarActiva<frmCat_FormulasData>();
    EXPECT_EQ(tag(e), "1");
    EXPECT_FALSE(l->isEnabled());
    e->close();
    EXPECT_TRUE(l->isEnabled());
}

// The new-formula dialog opens in the product box: F1 typed at once, wherever the keyboard sends it, opens
// the article picker.
TEST_F(FormulasTest, NewFormulaOpensInTheProductBoxSoF1WorksAtOnce)
{
    auto* l = buscar(abrir<frmCat_FormulasCon>(), "");
    clic(l->cNuevo);
    auto* d = esperarActiva<frmCat_FormulasNew>();
    // The key is sent to focusWidget, so the F1 lands wherever the keyboard would send it rather
    // than on a chosen widget.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_EQ(foco, d->Articulo);
    QTest::keyClick(foco, Qt::Key_F1);
    auto* p = esperarActiva<frmCon_ArticulosTipo>();
    EXPECT_EQ(tag(p), "1");
    EXPECT_FALSE(d->isEnabled());
}
