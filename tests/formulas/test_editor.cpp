/*
 * Google Test cases that drive the formula editor through simulated clicks and keys against a test
 * database, checking the windows that open, the messages and prompts shown, and the exact commands
 * sent to the server. The two free helpers switch tabs and double-click grid rows the way a user
 * would. The EditorTest fixture opens the catalog list, selects a formula by id and opens the
 * editor on it, and agregar adds a component through the search and ingredient dialogs. Each test
 * first opens the editor and then chooses a version, because almost every action is refused until
 * a version is chosen. Between steps the tests call mensajes() and nuevosEnvios() on their own to
 * set aside what came before, so the next check sees only what the following step produced.
 */
#include "FormulasTest.h"
#include "Foco.h"
#include "ClicUsuario.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasComponente.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "formulas/frmCat_FormulasNew.h"
#include "formulas/frmCat_LotesDocumentos.h"
#include "shell/Globales.h"
#include "lookup/zConsultas.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "shell/frmMenu.h"
#include <QClipboard>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

namespace {

using D = frmCat_FormulasData;

// Clicks the centre of the tab's rectangle on the tab bar instead of calling setCurrentIndex, so
// the switch goes through the same mouse handling that can refuse it and put the previous tab
// back.
void tab(QTabWidget* t, int i)
{
    QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
}

// Selects the grid row first, then double-clicks its cell in column 3. Grid rows count from 1
// above a header row while model indexes count data rows from 0, so grid row 2 is model row 1.
void dobleClic(FlexGrid* g, int fila)
{
    g->setRow(fila);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila - 1, 3)).center());
}

} // namespace

class EditorTest : public FormulasTest {
protected:
    // The catalog list with every formula, and the editor opened on `formula` from it.
    D* editor(const QString& formula)
    {
        // Enter in the search box runs the query that fills vsData. The loop then selects every
        // row whose id matches, so the last match is the one selected. With no match the current
        // row stays as it was and cModificar opens whatever is selected.
        lista = abrir<frmCat_FormulasCon>();
        QTest::keyClick(lista->Consulta, Qt::Key_Return);
        for (int r = 1; r < lista->vsData->Rows(); ++r)
            if (lista->vsData->TextMatrix(r, frmCat_FormulasCon::ColId) == formula)
                lista->vsData->setRow(r);
        clic(lista->cModificar);
        // The editor opens as a separate window; esperarActiva waits until it is the active one
        // and returns it.
        return esperarActiva<D>();
    }

    // Chooses the version in the editor's IdVersion combo by its visible description.
    void version(D* e, const QString& descripcion) { elegir(e->IdVersion, descripcion); }

    // A raw material of the search added through "Ingredientes".
    void agregar(frmCat_FormulasComponente* s, int fila, const QString& porcentaje)
    {
        // Precondition: the search s has already been filled. The grid must have focus, because
        // Enter only opens the ingredient dialog from the grid; a double-click does not.
        s->vsData->setFocus();
        s->vsData->setRow(fila);
        QTest::keyClick(s->vsData, Qt::Key_Return);
        auto* d = esperarActiva<frmCat_FormulasIng>();
        escribir(d->Porcentaje, porcentaje);
        clic(d->btActualizar);
    }

    // Kept so tests can check that the list is disabled while the editor is open and enabled again
    // once the editor closes.
    frmCat_FormulasCon* lista = nullptr;
};

TEST_F(EditorTest, HeaderVersionsAndTheRuleThatAVersionComesFirst)
{
    D* e = editor("1");
    EXPECT_EQ(tag(e), "1");
    // The catalog list is locked while its editor is open.
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(e->TipoFormula->text(), "FORMULACION");
    EXPECT_EQ(tag(e->TipoFormula), "1");
    EXPECT_EQ(e->Articulo->text(), "PT-001 - REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(e->Clasificacion->text(), "BEBIDAS");
    EXPECT_EQ(e->Usuario->text(), "admin");
    EXPECT_EQ(e->Fecha->text(), "05-dic-2024");
    EXPECT_EQ(e->Estado->text(), "Activa");
    ASSERT_EQ(e->IdVersion->count(), 3);
    // Three versions are loaded, but none is chosen on opening, so PP shows zero.
    EXPECT_EQ(e->IdVersion->currentIndex(), -1);
    EXPECT_EQ(e->PP->text(), "0.0000 %");
    // Sets aside whatever messages were shown so far, so the refusals below are counted alone.
    mensajes();

    // No version: the tabs and the toolbar refuse; "Salir" is the toolbar's only way out.
    tab(e->SSTab1, D::TabComponentes);
    // The tab click is refused and SSTab1 falls back to the information tab, as the next check
    // shows.
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar primero una Version"});
    EXPECT_EQ(e->SSTab1->currentIndex(), D::TabInformacion);
    tab(e->SSTab1, D::TabEmpaque);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar primero una Version"});
    EXPECT_EQ(e->SSTab1->currentIndex(), D::TabInformacion);
    // Each of these seven toolbar keys gives the same refusal while no version is chosen; only K4,
    // used at the end, closes the editor.
    for (const char* k : {"K1", "K2", "K3", "V", "A", "D", "I"}) {
        e->Toolbar1->boton(k)->trigger();
        EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar primero una Version"}) << k;
    }
    // The add-component button goes through the prompt service instead, with an upper-case text
    // and no icon, so it is checked through prompts.mostrados.
    clic(e->cComponenteNew);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "DEBE SELECCIONAR PRIMERO UNA VERSION");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Ninguno);
    mensajes();

    nuevosEnvios();
    version(e, "PRUEBA SIN AZUCAR COMPLETA");
    EXPECT_EQ(tag(e->IdVersion), "12");
    EXPECT_EQ(tag(e->vsComponentes), "12");
    // Choosing a version sends exactly these three commands in this order, each with the version
    // id 12 that also becomes the tag of IdVersion and of vsComponentes.
    EXPECT_EQ(nuevosEnvios(), QStringList({"Exec zubGetFormulas @Opcion='06', @IdTabla=12",
                                           "Exec zubGetFormulas @OPCION='11', @IDTABLA=12",
                                           "Exec zubGetFormulas @OPCION='I', @IDFORMULA=1, @IDVERSIONFORMULA=12,"
                                           " @IDTABLA=12, @TipoFormula=1"}));
    // Four rows are one header row plus three components.
    ASSERT_EQ(e->vsComponentes->Rows(), 4);
    EXPECT_TRUE(e->vsComponentes->ColHidden(D::ColId));
    // The first cell is the hidden id column; the percentage is shown with four decimals.
    EXPECT_EQ(fila(e->vsComponentes, 1),
              QStringList({"520", "A", "MP-001", "AZUCAR BLANCA", "ALIMENTICIO", "", "80.0000", "6.46", "", "0.0000"}));
    EXPECT_EQ(e->PP->text(), "95.0000 %");
    EXPECT_EQ(e->VL->text(), "11.20");
    EXPECT_EQ(e->CostoOptimo->text(), "0.0000");
    tab(e->SSTab1, D::TabComponentes);
    EXPECT_EQ(e->SSTab1->currentIndex(), D::TabComponentes);
    // With a version chosen, these toolbar keys act without any message.
    for (const char* k : {"K2", "I"})
        e->Toolbar1->boton(k)->trigger();
    EXPECT_TRUE(mensajes().isEmpty());

    // A reload keeps the component the user chose, found by its id.
    clicCelda(e->vsComponentes, 3, D::ColLiteral);
    ASSERT_EQ(e->vsComponentes->Row(), 3);
    const QString elegido = e->vsComponentes->TextMatrix(3, D::ColId);
    e->GetComponentes();
    EXPECT_EQ(e->vsComponentes->Row(), 3);
    EXPECT_EQ(e->vsComponentes->TextMatrix(e->vsComponentes->Row(), D::ColId), elegido);

    // K4 closes the editor and gives the catalog list back its enabled state.
    e->Toolbar1->boton("K4")->trigger();
    EXPECT_FALSE(Forms::existe<D>());
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(EditorTest, NewVersionThenComponentsAddedEditedAndRemoved)
{
    D* e = editor("1");
    // A new version opens frmCat_FormulasNew with the editor disabled; the formula tab is hidden,
    // so it opens on the version tab.
    clic(e->cVersionAdd);
    auto* d = esperarActiva<frmCat_FormulasNew>();
    EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(d->SSTab1->isTabVisible(frmCat_FormulasNew::TabFormula));
    EXPECT_EQ(d->SSTab1->currentIndex(), frmCat_FormulasNew::TabVersion);
    EXPECT_FALSE(d->cAdjuntos->isEnabled()) << "a version without id has no documents";
    EXPECT_TRUE(d->IdPreMaster->isEnabled());
    // The master-presentation combo is enabled here and holds four entries, as the message on the
    // check says.
    EXPECT_EQ(d->IdPreMaster->count(), 4) << "an empty entry and the formula's three presentations";
    mensajes();

    // An empty description is refused through a prompt that carries the application title and no
    // icon.
    clic(d->btActualizar);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Debe ingresar una descripcion valida");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Ninguno);
    EXPECT_EQ(prompts.mostrados[0].titulo, tituloAplicacion());
    mensajes();
    escribir(d->Descripcion, "Sin colorante");
    // A shrink of 100 is refused, since the limit excludes 100 itself; 1.5 is accepted below.
    escribir(d->Merma, "100");
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"La merma no puede ser mayor o igual al 100%"});
    escribir(d->Merma, "1.5");
    // Typing five digits keeps only the first three, so 12345 becomes 123.
    escribir(d->vDias, "12345");
    EXPECT_EQ(d->vDias->text(), "123") << "at most three digits";
    escribir(d->vDias, "30");

    // F1 on release in the customer box opens the customer lookup; its choice fills text and code.
    d->Cliente->setFocus();
    QTest::keyClick(d->Cliente, Qt::Key_F1);
    auto* z = esperarActiva<zConsultas>();
    EXPECT_EQ(gTipoConsulta, 9);
    EXPECT_EQ(gModoRetorno, "TAG");
    EXPECT_FALSE(d->isEnabled());
    QTest::keyClicks(z->Consulta, "torre");
    QTest::keyClick(z->Consulta, Qt::Key_Return);
    ASSERT_EQ(z->lvData->count(), 1);
    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    // The dialog is fetched again once the lookup closes and it is active again; the choice filled
    // both the text and the tag.
    d = esperarActiva<frmCat_FormulasNew>();
    EXPECT_EQ(tag(d->Cliente), "C001");
    EXPECT_EQ(d->Cliente->text(), "SUPERMERCADOS LA TORRE, S.A.");

    // Enter in the instructions breaks the line there.
    d->Procedimiento->setFocus();
    QTest::keyClicks(d->Procedimiento, "MEZCLAR");
    QTest::keyClick(d->Procedimiento, Qt::Key_Return);
    QTest::keyClicks(d->Procedimiento, "ENVASAR");
    EXPECT_EQ(d->Procedimiento->toPlainText(), "MEZCLAR\nENVASAR");
    EXPECT_EQ(d->SSTab1->currentIndex(), frmCat_FormulasNew::TabProcedimiento);

    nuevosEnvios();
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    // The first send is the version insert with option D. The line break is sent inside the
    // instructions, and no master presentation was chosen, so PreMaster is 0.
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubSetFormulas @OPCION='D', @IDFORMULA=1, @DESCRIPCION='Sin colorante', @IDUSUARIO='admin',"
              " @IDCLIENTE='C001', @INSTRUCCIONES='MEZCLAR\nENVASAR', @Merma=1.5, @vDias=30, @vMeses=0, @vAnos=0,"
              " @PreMaster=0");
    EXPECT_FALSE(Forms::existe<frmCat_FormulasNew>());
    e = esperarActiva<D>();
    // The editor's version combo is refilled with the new one, making four, and none is chosen.
    ASSERT_EQ(e->IdVersion->count(), 4);
    EXPECT_EQ(e->IdVersion->currentIndex(), -1) << "refilled with none chosen";
    tab(e->SSTab1, D::TabComponentes);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar primero una Version"});

    version(e, "Sin colorante");
    tab(e->SSTab1, D::TabComponentes);
    EXPECT_EQ(e->vsComponentes->Rows(), 1);
    EXPECT_EQ(e->PP->text(), "0.0000 %");
    EXPECT_EQ(e->VL->text(), "0.00");
    // With no component, CostoOptimo keeps its two-decimal opening text, not the four-decimal one
    // shown after components load.
    EXPECT_EQ(e->CostoOptimo->text(), "0.00") << "no component: the opening text stays";

    clic(e->cComponenteNew);
    auto* s = esperarActiva<frmCat_FormulasComponente>();
    EXPECT_EQ(s->windowTitle(), "Adicionar Componente");
    // The search window opens with its first column fixed at 105 and leaves the editor enabled.
    EXPECT_EQ(s->vsData->ColWidth(0), 105) << "a narrow fixed column";
    EXPECT_TRUE(e->isEnabled()) << "the search leaves the editor usable";
    // Down arrow in an empty search keeps focus in the box; once the search has rows, it moves to
    // row 1 of the grid.
    QTest::keyClick(s->Consulta, Qt::Key_Down);
    EXPECT_TRUE(conFoco(s->Consulta)) << "nothing to go down to";
    QTest::keyClick(s->Consulta, Qt::Key_Return);
    // Seven rows are one header row plus six raw materials; row 1 is supplier, type id, article,
    // name, type, supplier name and price.
    ASSERT_EQ(s->vsData->Rows(), 7);
    EXPECT_EQ(fila(s->vsData, 1), QStringList({"P001", "1", "MP-001", "AZUCAR BLANCA", "ALIMENTICIO",
                                               "AZUCARERA CENTRAL, S.A.", "8.00"}));
    QTest::keyClick(s->Consulta, Qt::Key_Down);
    EXPECT_TRUE(conFoco(s->vsData));
    EXPECT_EQ(s->vsData->Row(), 1);

    // A double-click on the search grid opens nothing; Enter does.
    dobleClic(s->vsData, 1);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());
    s->vsData->setFocus();
    QTest::keyClick(s->vsData, Qt::Key_Return);
    auto* ing = esperarActiva<frmCat_FormulasIng>();
    EXPECT_EQ(ing->windowTitle(), "Ingredientes");
    EXPECT_FALSE(s->isEnabled());
    EXPECT_EQ(ing->IdArticulo->text(), "MP-001");
    EXPECT_EQ(ing->Articulo->text(), "AZUCAR BLANCA");
    EXPECT_EQ(ing->IdTipoArticulo->text(), "ALIMENTICIO");
    EXPECT_EQ(tag(ing->IdTipoArticulo), "1");
    EXPECT_EQ(ing->IdProveedor->text(), "AZUCARERA CENTRAL, S.A.");
    EXPECT_EQ(tag(ing->IdProveedor), "P001");
    EXPECT_TRUE(ing->chkTipo->isEnabled());

    // Percentage, then shrink; only the first failure shows; nothing is sent.
    nuevosEnvios();
    // Each case sets both boxes and presses the button. Only the first failing rule is shown,
    // checked percentage first: 100.5 with a shrink of 100 reports the percentage. Each case shows
    // a single prompt titled Error.
    const struct {
        const char* porcentaje;
        const char* merma;
        const char* mensaje;
    } rechazos[] = {
        {"", "", "El porcentaje permitido es entre 0.01 y 100"},
        {"0.005", "", "El porcentaje permitido es entre 0.01 y 100"},
        {"100.5", "100", "El porcentaje permitido es entre 0.01 y 100"},
        {"40", "100", "La merma no puede ser mayor o igual al 100%"},
    };
    for (const auto& r : rechazos) {
        ing->Porcentaje->setText(r.porcentaje);
        ing->Merma->setText(r.merma);
        clic(ing->btActualizar);
        ASSERT_EQ(prompts.mostrados.size(), 1);
        EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
        EXPECT_EQ(mensajes(), QStringList{r.mensaje}) << r.porcentaje << " " << r.merma;
    }
    // No refused case sends anything, and the dialog stays open for another try.
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(Forms::existe<frmCat_FormulasIng>());
    // A cleared shrink is sent as 0. IDTABLA 51 is the new version's id, also sent later as
    // IDVERSIONFORMULA.
    ing->Merma->clear();
    ing->Literal->setText("A");
    clic(ing->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubSetFormulas @OPCION='10', @IDARTICULO='MP-001', @IDTABLA=51, @IDTIPOARTICULO=1,"
              " @IDPROVEEDOR='P001', @IgnoraTipo='N', @IgnoraProveedor='N', @IdUsuario='admin', @PORCENTAJE=40,"
              " @Merma=0, @Literal='A'");
    // On success the ingredient dialog closes and the search is enabled again, ready for the next
    // component; the editor grid gains one row.
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());
    EXPECT_TRUE(Forms::existe<frmCat_FormulasComponente>()) << "the search stays for the next one";
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(e->vsComponentes->Rows(), 2);

    // 40 + 35 + 25 gives the 100.0000 % total; the figure in the message of the VL check also
    // divides by the version's 1.5 shrink.
    agregar(s, 2, "35");
    agregar(s, 4, "25");
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_EQ(e->vsComponentes->Rows(), 4);
    EXPECT_EQ(e->PP->text(), "100.0000 %");
    EXPECT_EQ(e->VL->text(), "31.42") << "(3.20 + 5.25 + 22.50) / (1 - 1.5%)";
    EXPECT_EQ(e->CostoOptimo->text(), "0.0000");

    // The same article twice: the server refuses, the dialog keeps what was typed, the editor is not reloaded.
    agregar(s, 1, "30");
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].titulo, "error");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Critico);
    EXPECT_EQ(mensajes(), QStringList{"El articulo MP-001 ya es componente de esta version"});
    // The existing dialog is fetched without waiting, since it never closed.
    ing = Formulario<frmCat_FormulasIng>();
    EXPECT_TRUE(ing->isVisible());
    EXPECT_EQ(ing->Porcentaje->text(), "30");
    clic(ing->btRegresar);
    EXPECT_TRUE(s->isEnabled());
    // Escape in the search box closes the search window.
    QTest::keyClick(s->Consulta, Qt::Key_Escape);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasComponente>());

    // Double-click edits a component: its figures load, the ignore boxes are locked.
    mostrar(e);
    e = esperarActiva<D>();
    dobleClic(e->vsComponentes, 2);
    ing = esperarActiva<frmCat_FormulasIng>();
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(ing->IdArticulo->text(), "MP-002");
    EXPECT_EQ(ing->Porcentaje->text(), "35.00");
    EXPECT_EQ(ing->Merma->text(), "0.00");
    // When an existing component is edited, both ignore boxes are locked; the loaded figures show
    // two decimals.
    EXPECT_FALSE(ing->chkTipo->isEnabled());
    EXPECT_FALSE(ing->chkProveedor->isEnabled());
    escribir(ing->Porcentaje, "36");
    nuevosEnvios();
    clic(ing->btActualizar);
    // The update with option 05 carries the component's own id from the hidden column, followed by
    // the version id.
    const QString id = e->vsComponentes->TextMatrix(2, D::ColId);
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubSetFormulas @OPCION='05', @IDTABLA=" + id +
                                           ", @IDVERSIONFORMULA=51, @IdUsuario='admin', @PORCENTAJE=36, @Merma=0,"
                                           " @Literal=''");
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(e->vsComponentes->TextMatrix(2, D::ColPorcentaje), "36.0000");
    // Worked total: 100 - 35 + 36 = 101, so the grid and PP take the new figure without any other
    // change.
    EXPECT_EQ(e->PP->text(), "101.0000 %");

    // "-" asks first.
    e->vsComponentes->setRow(3);
    // The first answer is No, so the Yes/No prompt is shown but the grid keeps its four rows.
    prompts.respuestas = {Respuesta::No};
    clic(e->cEliminarCom);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Desea eliminar el componente de la formula");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Eliminar?");
    EXPECT_EQ(prompts.mostrados[0].botones, Botones::SiNo);
    mensajes();
    EXPECT_EQ(e->vsComponentes->Rows(), 4);
    const QString quitado = e->vsComponentes->TextMatrix(3, D::ColId);
    // With Yes the component is read again by its id before it is removed, so the F command with
    // that id is among the sends.
    prompts.respuestas = {Respuesta::Si};
    nuevosEnvios();
    clic(e->cEliminarCom);
    mensajes();
    // The component is read again first: one removed meanwhile is refused before the question.
    EXPECT_TRUE(nuevosEnvios().contains("Exec zubSetFormulas @OPCION='F', @IDTABLA=" + quitado));
    EXPECT_EQ(e->vsComponentes->Rows(), 3);
    // Worked total: 101 - 25 = 76 after row 3, which held 25, is removed.
    EXPECT_EQ(e->PP->text(), "76.0000 %");
}

TEST_F(EditorTest, StoredFiguresGoBackUnroundedAndAValidatedVersionKeepsItsComponents)
{
    // Stores four-decimal figures directly in the database, behind the editor, before it opens.
    servidor().query("UPDATE FormulaComponentes SET Porcentaje=12.3456, Merma=1.2345 WHERE IdTabla=521");
    D* e = editor("1");
    version(e, "PRUEBA SIN AZUCAR COMPLETA");
    EXPECT_EQ(e->vsComponentes->TextMatrix(2, D::ColPorcentaje), "12.3456");
    dobleClic(e->vsComponentes, 2);
    auto* ing = esperarActiva<frmCat_FormulasIng>();
    // The dialog shows two decimals: 12.3456 as 12.35 and 1.2345 as 1.23.
    EXPECT_EQ(ing->Porcentaje->text(), "12.35");
    EXPECT_EQ(ing->Merma->text(), "1.23");

    // Enter and Esc move between the boxes; the figures take digits and one point.
    ing->Porcentaje->setFocus();
    QTest::keyClick(ing->Porcentaje, Qt::Key_Return);
    EXPECT_TRUE(conFoco(ing->Merma));
    EXPECT_EQ(ing->Merma->selectedText(), "1.23") << "the whole text is selected on entry";
    // The filter keeps digits and a single point, so 1a2.3.4 becomes 12.34: the letter and the
    // later points are dropped.
    QTest::keyClicks(ing->Merma, "1a2.3.4");
    EXPECT_EQ(ing->Merma->text(), "12.34");
    QTest::keyClick(ing->Merma, Qt::Key_Escape);
    EXPECT_TRUE(conFoco(ing->Porcentaje));
    // Setting the text back to the displayed rounding counts as untouched, so the stored unrounded
    // figures and the literal B are sent, and the database keeps them as they were.
    ing->Merma->setText("1.23");
    nuevosEnvios();
    clic(ing->btActualizar);
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubSetFormulas @OPCION='05', @IDTABLA=521, @IDVERSIONFORMULA=12,"
                                       " @IdUsuario='admin', @PORCENTAJE=12.3456, @Merma=1.2345, @Literal='B'");
    EXPECT_EQ(sql("SELECT Porcentaje || '|' || Merma FROM FormulaComponentes WHERE IdTabla=521"), "12.3456|1.2345");

    // A retyped figure is sent as typed and kept with four decimals.
    dobleClic(e->vsComponentes, 2);
    ing = esperarActiva<frmCat_FormulasIng>();
    // A retyped figure replaces the stored one as typed, 12.5, while the untouched shrink keeps
    // 1.2345.
    escribir(ing->Porcentaje, "12.5");
    clic(ing->btActualizar);
    EXPECT_EQ(sql("SELECT Porcentaje || '|' || Merma FROM FormulaComponentes WHERE IdTabla=521"), "12.5|1.2345");

    // Validated version: the server refuses and the dialog stays.
    version(e, "VERSION MEJORADA");
    dobleClic(e->vsComponentes, 1);
    ing = esperarActiva<frmCat_FormulasIng>();
    escribir(ing->Porcentaje, "80");
    clic(ing->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"La version esta validada, no se pueden modificar sus componentes"});
    EXPECT_TRUE(ing->isVisible());
    clic(ing->btRegresar);
    e = esperarActiva<D>();
    // The lock of a validated version: its component buttons are disabled.
    EXPECT_FALSE(e->cEliminarCom->isEnabled());
    EXPECT_EQ(e->vsComponentes->Rows(), 5);

    // After a refill no version is chosen: the grid still shows rows, but they cannot be acted on.
    e->GetFormulasVer();
    dobleClic(e->vsComponentes, 1);
    EXPECT_EQ(mensajes(), QStringList({"Debe seleccionar primero una Version"}));
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());
}

TEST_F(EditorTest, GeneralDataOfAVersionLoadOnceAndSaveOnlyTheTabInFront)
{
    D* e = editor("1");
    version(e, "VERSION MEJORADA");
    // With a version chosen, K3 opens frmCat_FormulasNew on that version, tag 11, with gBandera
    // false and the editor disabled.
    e->Toolbar1->boton("K3")->trigger();
    auto* d = esperarActiva<frmCat_FormulasNew>();
    EXPECT_FALSE(gBandera);
    EXPECT_EQ(tag(d), "11");
    EXPECT_FALSE(e->isEnabled());
    // An existing version shows all three tabs and opens on the formula tab.
    for (int t = 0; t < 3; ++t)
        EXPECT_TRUE(d->SSTab1->isTabVisible(t));
    EXPECT_EQ(d->SSTab1->currentIndex(), frmCat_FormulasNew::TabFormula);
    EXPECT_EQ(d->Descripcion->text(), "VERSION MEJORADA");
    EXPECT_EQ(d->Cliente->text(), "SUPERMERCADOS LA TORRE, S.A.");
    EXPECT_EQ(tag(d->Cliente), "C001");
    EXPECT_EQ(d->Merma->text(), "1.00");
    EXPECT_EQ(d->vMeses->text(), "12.00");
    EXPECT_EQ(d->vDias->text(), "0.00");
    EXPECT_EQ(d->Procedimiento->toPlainText(), "MEZCLAR EN SECO Y ENVASAR");
    EXPECT_EQ(d->Articulo->text(), "REFRESCO EN POLVO NARANJA");
    EXPECT_FALSE(d->Articulo->isEnabled());
    // The locked article box keeps its cursor at 0, so the start of the name stays in view.
    EXPECT_EQ(d->Articulo->cursorPosition(), 0) << "a locked box shows the start of the name";
    EXPECT_EQ(d->Clasificacion->Text(), "BEBIDAS");
    EXPECT_EQ(tag(d->Clasificacion), "1");
    EXPECT_TRUE(d->oTipo[0]->isChecked());
    // The type radios, chkPre and IdPreMaster are locked; the documents button is enabled because
    // this version has an id.
    EXPECT_FALSE(d->oTipo[0]->isEnabled() || d->oTipo[1]->isEnabled());
    EXPECT_FALSE(d->chkPre->isEnabled());
    EXPECT_FALSE(d->IdPreMaster->isEnabled()) << "only a fractioning formula has a master presentation";
    EXPECT_TRUE(d->cAdjuntos->isEnabled());

    // "Documentos Adjuntos" shows the version's documents and disables the dialog meanwhile.
    gXFTP = QStringLiteral("127.0.0.1");
    gXHTTP = QStringLiteral("127.0.0.1:8080");
    clic(d->cAdjuntos);
    auto* docs = esperarActiva<frmCat_LotesDocumentos>();
    EXPECT_EQ(tag(docs), "11");
    EXPECT_FALSE(d->isEnabled());
    docs->close();
    d = esperarActiva<frmCat_FormulasNew>();
    EXPECT_TRUE(d->isEnabled());

    // Typed values survive a trip to the customer lookup: the record loads at the first activation only.
    escribir(d->Descripcion, "VERSION MEJORADA 2");
    QTest::mouseDClick(d->Cliente, Qt::LeftButton);
    auto* z = esperarActiva<zConsultas>();
    z->close();
    d = esperarActiva<frmCat_FormulasNew>();
    EXPECT_EQ(d->Descripcion->text(), "VERSION MEJORADA 2");

    // A refused version save keeps the dialog and the editor's choice.
    tab(d->SSTab1, frmCat_FormulasNew::TabVersion);
    // An unknown customer code in the tag is refused by the server and the dialog stays open.
    setTag(d->Cliente, "C999");
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"El cliente C999 no existe"});
    EXPECT_TRUE(d->isVisible());
    setTag(d->Cliente, "C001");
    escribir(d->Merma, "5");
    nuevosEnvios();
    clic(d->btActualizar);
    // For a validated version the server stores everything but the shrink: the command carries 5,
    // the database keeps 1.0, and a message explains it.
    EXPECT_EQ(mensajes(), QStringList{"La version esta validada; su merma no se modifico"});
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubSetFormulas @OPCION='I', @IDTABLA=11, @IDFORMULA=1, @DESCRIPCION='VERSION MEJORADA 2',"
              " @IDUSUARIO='admin', @IDCLIENTE='C001', @INSTRUCCIONES='MEZCLAR EN SECO Y ENVASAR', @Merma=5,"
              " @vDias=0, @vMeses=12, @vAnos=0, @PreMaster=0");
    EXPECT_EQ(sql("SELECT Descripcion || '|' || Merma FROM FormulaVersiones WHERE IdTabla=11"), "VERSION MEJORADA 2|1.0")
        << "a validated version keeps its shrink";
    e = esperarActiva<D>();
    // After the save the editor's version combo again has none chosen.
    EXPECT_EQ(e->IdVersion->currentIndex(), -1);

    // The header part: classification and type only; the list behind the editor is searched again.
    version(e, "VERSION MEJORADA 2");
    e->Toolbar1->boton("K3")->trigger();
    d = esperarActiva<frmCat_FormulasNew>();
    // With the formula tab in front, only the header command with option 04 is sent, carrying
    // classification 2 and type 1; the changed description is not saved. The catalog list behind
    // is then searched with an empty text.
    elegir(d->Clasificacion, "FRACCIONADOS");
    escribir(d->Descripcion, "NO SE GRABA");
    nuevosEnvios();
    clic(d->btActualizar);
    EXPECT_EQ(nuevosEnvios().mid(0, 2),
              QStringList({"Exec zubSetFormulas @OPCION='04', @IdFormula=1, @IDUSUARIO='admin', @IDFORMULACLA=2, @Tipo=1",
                           "Exec zubGetFormulas @OPCION='05', @CONSULTA=''"}));
    EXPECT_EQ(sql("SELECT Descripcion FROM FormulaVersiones WHERE IdTabla=11"), "VERSION MEJORADA 2");
    e = esperarActiva<D>();
    // The editor's header shows the new classification once the editor is active again.
    EXPECT_EQ(e->Clasificacion->text(), "FRACCIONADOS") << "the header reloads when the editor is active again";
}

// A shelf-life box loads "12.00" into its 3 characters: the loaded text is kept whole, but what is typed keeps
// to the limit. A key over part of it would leave more than 3 characters and is refused; typed over the whole
// text, the figure holds up to the limit; a pasted figure the digit filter would change is refused whole.
TEST_F(EditorTest, ALoadedShelfLifeLongerThanItsBoxTakesOnlyWhatFitsItsLimit)
{
    D* e = editor("1");
    version(e, "VERSION MEJORADA");
    e->Toolbar1->boton("K3")->trigger();
    auto* d = esperarActiva<frmCat_FormulasNew>();
    tab(d->SSTab1, frmCat_FormulasNew::TabVersion);
    // The loaded 12.00 is five characters in a box whose typed input is limited to three.
    ASSERT_EQ(d->vMeses->text(), "12.00");
    QTest::mouseClick(d->vMeses, Qt::LeftButton);
    ASSERT_TRUE(conFoco(d->vMeses));
    // Selects the first two characters; typing 24 over them would give 24.00, longer than the
    // limit, so every key is refused.
    QTest::keyClick(d->vMeses, Qt::Key_Home);
    QTest::keyClick(d->vMeses, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(d->vMeses, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(d->vMeses, "24");
    EXPECT_EQ(d->vMeses->text(), "12.00") << "a key over part of it would leave more than the limit";
    // Typed over the whole selection, 245 fits the three-character limit, and a fourth character
    // is refused.
    d->vMeses->selectAll();
    QTest::keyClicks(d->vMeses, "245");
    EXPECT_EQ(d->vMeses->text(), "245");
    QTest::keyClicks(d->vMeses, "6");
    EXPECT_EQ(d->vMeses->text(), "245") << "past the limit";
    d->vMeses->selectAll();
    // A paste the digit filter would alter is refused whole: the text and its selection stay as
    // they were.
    QApplication::clipboard()->setText("1e2");
    QTest::keyClick(d->vMeses, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->vMeses->text(), "245");
    EXPECT_EQ(d->vMeses->selectedText(), "245");
    // Typing over the kept selection holds to the limit again: 1234 becomes 123.
    QTest::keyClicks(d->vMeses, "1234");
    EXPECT_EQ(d->vMeses->text(), "123");
}

TEST_F(EditorTest, BranchSiteLooksAndEditsComponentsButAddsAndSavesNothingElse)
{
    // Sets the global gIdAgencia to another site before the editor opens on formula 5.
    gIdAgencia = "02";
    D* e = editor("5");
    EXPECT_EQ(e->Estado->text(), "Inactiva");
    // Each button that adds, removes or prints components or presentations is disabled on this
    // site.
    for (QPushButton* b : {e->cVersionAdd, e->cComponenteNew, e->cEliminarCom, e->cPreMas, e->cPreMenos, e->cImpCom})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    version(e, "PRUEBA DE LABORATORIO");
    e->Toolbar1->boton("K3")->trigger();
    auto* d = esperarActiva<frmCat_FormulasNew>();
    // The version dialog opens read-only for saving, while Regresar and the documents button stay
    // enabled.
    EXPECT_FALSE(d->btActualizar->isEnabled());
    EXPECT_TRUE(d->btRegresar->isEnabled());
    EXPECT_TRUE(d->cAdjuntos->isEnabled());
    clic(d->btRegresar);

    e = esperarActiva<D>();
    // Editing an existing component's percentage still saves with no message, as the database
    // check shows.
    dobleClic(e->vsComponentes, 2);
    auto* ing = esperarActiva<frmCat_FormulasIng>();
    escribir(ing->Porcentaje, "9");
    clic(ing->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(sql("SELECT Porcentaje FROM FormulaComponentes WHERE IdTabla=561"), "9");
}

// The raw-material search waits while any component dialog is open: a component being edited from the
// editor cannot take a pick of the search. The search closes with the editor.
TEST_F(EditorTest, TheSearchWaitsWhileAComponentIsEditedAndClosesWithTheEditor)
{
    D* e = editor("1");
    version(e, "PRUEBA SIN AZUCAR COMPLETA");
    tab(e->SSTab1, D::TabComponentes);
    clic(e->cComponenteNew);
    auto* s = esperarActiva<frmCat_FormulasComponente>();
    QTest::keyClick(s->Consulta, Qt::Key_Return);
    QTest::keyClick(s->Consulta, Qt::Key_Down);
    ASSERT_TRUE(conFoco(s->vsData));

    // Back in the editor, a double-click on the second component edits it.
    mostrar(e);
    // Waits until the editor is the active window, so the double-click below is taken by its grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    dobleClicCelda(e->vsComponentes, 2, D::ColArticulo);
    auto* ing = esperarActiva<frmCat_FormulasIng>();
    EXPECT_EQ(tag(ing), "521");
    EXPECT_EQ(ing->IdArticulo->text(), "MP-002");
    EXPECT_FALSE(e->isEnabled());
    // The ingredient dialog disables both the editor and the open search.
    EXPECT_FALSE(s->isEnabled());

    // Enter on the search's grid picks nothing while the dialog is open.
    QTest::keyClick(s->vsData, Qt::Key_Return);
    EXPECT_EQ(ing->IdArticulo->text(), "MP-002");
    EXPECT_FALSE(gBandera);
    escribir(ing->Porcentaje, "12.5");
    nuevosEnvios();
    clic(ing->btActualizar);
    // The update goes to component 521 that was double-clicked, not to any row of the search.
    EXPECT_TRUE(nuevosEnvios().value(0).startsWith("Exec zubSetFormulas @OPCION='05', @IDTABLA=521,"));
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());
    EXPECT_TRUE(s->isEnabled()) << "given back when the dialog closes";
    EXPECT_TRUE(e->isEnabled());

    // Closing the editor takes its search along: no pick is left for a version no window shows.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    // K4 closes the editor; ASSERT_ESPERAR waits until it is gone, and the search window must be
    // gone with it.
    clicBoton(e->Toolbar1, "K4");
    ASSERT_ESPERAR(!Forms::existe<D>());
    EXPECT_FALSE(Forms::existe<frmCat_FormulasComponente>());
}

// Another copy removed the component meanwhile: the double-click is refused once, no dialog opens and the
// editor stays as it was, enabled, with its grid untouched.
TEST_F(EditorTest, AComponentRemovedElsewhereIsRefusedOnceAndTheEditorStaysAsItWas)
{
    D* e = editor("1");
    version(e, "PRUEBA SIN AZUCAR COMPLETA");
    ASSERT_EQ(e->vsComponentes->TextMatrix(2, D::ColId), "521");
    const int filas = e->vsComponentes->Rows();
    mensajes();
    // Removes component 521 in the database behind the editor's back.
    servidor().query("DELETE FROM FormulaComponentes WHERE IdTabla=521");
    dobleClic(e->vsComponentes, 2);
    // Exactly one message is shown, the grid keeps its rows and the stale id, and the editor
    // remains the active window.
    EXPECT_EQ(mensajes().size(), 1);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(e->vsComponentes->Rows(), filas);
    EXPECT_EQ(e->vsComponentes->TextMatrix(2, D::ColId), "521");
    EXPECT_EQ(QApplication::activeWindow(), e);
}

// Another copy changed a component meanwhile: the version already chosen, picked again with the mouse or
// with the keys, lists its components again as the server now has them.
TEST_F(EditorTest, TheSameVersionPickedAgainReadsItsComponentsAgain)
{
    D* e = editor("1");
    version(e, "PRUEBA SIN AZUCAR COMPLETA");
    // Remembers the combo index of the chosen version so the same entry can be picked again.
    const int fila = e->IdVersion->currentIndex();
    ASSERT_EQ(e->vsComponentes->TextMatrix(1, D::ColId), "520");
    ASSERT_EQ(e->vsComponentes->TextMatrix(1, D::ColPorcentaje), "80.0000");
    ASSERT_EQ(e->PP->text(), "95.0000 %");

    const struct {
        bool conTeclas;
        const char* porcentaje;
        const char* enGrid;
        const char* total;
    } picks[] = {{false, "70", "70.0000", "85.0000 %"}, {true, "62.5", "62.5000", "77.5000 %"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.conTeclas ? "keys" : "mouse");
        // Changes component 520 in the database between picks.
        servidor().query(QStringLiteral("UPDATE FormulaComponentes SET Porcentaje=%1 WHERE IdTabla=520").arg(p.porcentaje));
        nuevosEnvios();
        // elegirEnLista picks the same index again, by mouse or by keys; each pick must send the
        // components query exactly once.
        ASSERT_TRUE(elegirEnLista(e->IdVersion, fila, p.conTeclas));
        EXPECT_EQ(e->IdVersion->Text(), "PRUEBA SIN AZUCAR COMPLETA");
        EXPECT_EQ(nuevosEnvios().count(QStringLiteral("Exec zubGetFormulas @OPCION='11', @IDTABLA=12")), 1);
        // Worked totals: 95 - 80 + 70 = 85, and 95 - 80 + 62.5 = 77.5; the grid shows four
        // decimals.
        EXPECT_EQ(e->vsComponentes->TextMatrix(1, D::ColPorcentaje), p.enGrid);
        EXPECT_EQ(e->PP->text(), p.total);
    }
}
