/*
 * Drives the older windows of the formulas module through Qt Test: the classification catalog, the
 * version dialog, the article, type and supplier picker, the fractioning families list with its
 * detail, and the fractioning wizard. Each test checks window texts, the Exec statements a window
 * sends (read with nuevosEnvios, which also drains them) and what the server then stores. The
 * helpers read list texts by 1-based index and click or double-click items, and editor() opens a
 * formula from the catalog list with a chosen version. A window that opens a child is disabled
 * until the child closes, and several tests check that hand-back. FraccionamientoTest adds a
 * second finished product and swaps the wizard's clock for a fixture value, so the staging key is
 * fixed.
 */
#include "FormulasTest.h"
#include "Foco.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "formulas/frmCat_FormulasTiposCon.h"
#include "formulas/frmCat_FormulasVerNew.h"
#include "formulas/frmCat_FracCon.h"
#include "formulas/frmCat_FracDet.h"
#include "formulas/frmCat_Fraccionamiento.h"
#include "formulas/frmCat_FraccionamientoData.h"
#include "formulas/frmCon_ArticulosTipoProveedor.h"
#include "lookup/frmConsultas.h"
#include "platform/ListView.h"
#include "platform/Toolbar.h"
#include "platform/core/IniFile.h"
#include "server/StandIn.h"
#include "shell/frmMenu.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

QStringList textos(const ListView* l, int col)
{
    QStringList t;
    // ListView items run from 1 to count(); column col of each is returned in list order.
    for (int i = 1; i <= l->count(); ++i)
        t << ListView::texto(l->ListItem(i), col);
    return t;
}

// Several double-clicks in a row would read as one long click sequence; the list's own signal is what
// the windows handle.
void dobleClic(ListView* l, int i)
{
    QTreeWidgetItem* it = l->ListItem(i);
    // Selecting first lets handlers that read the current selection act on this item.
    l->setSelectedItem(it);
    emit l->itemDoubleClicked(it, 0);
}

void clicItem(ListView* l, int i)
{
    QTreeWidgetItem* it = l->ListItem(i);
    // A real click at the centre of the item, so the view's own selection and click handling runs
    // as it would for a user.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(it).center());
}

// Records the proposed answer of every input box as well.
struct PromptsConPropuesta : ScriptedPrompts {
    QStringList propuestas;
    QString inputBox(const QString& p, const QString& t, const QString& propuesta) override
    {
        // Kept in call order, so last() is the proposal of the most recent input box.
        propuestas << propuesta;
        return ScriptedPrompts::inputBox(p, t, propuesta);
    }
};

} // namespace

class VentanasAnterioresTest : public FormulasTest {
protected:
    db::Answer llamar(const char* sentencia) { return servidor().call(standin::parsearExec(sentencia)); }

    // The formula editor opened from the catalog list on `formula`, with `version` chosen.
    frmCat_FormulasData* editor(const QString& formula, const QString& version)
    {
        auto* lista = abrir<frmCat_FormulasCon>();
        // Return in the search box fills the grid. The scan starts at row 1, past the heading, and
        // the last row whose id equals formula ends up selected.
        QTest::keyClick(lista->Consulta, Qt::Key_Return);
        for (int r = 1; r < lista->vsData->Rows(); ++r)
            if (lista->vsData->TextMatrix(r, frmCat_FormulasCon::ColId) == formula)
                lista->vsData->setRow(r);
        clic(lista->cModificar);
        auto* e = esperarActiva<frmCat_FormulasData>();
        // The version is picked by its visible text in the IdVersion box.
        elegir(e->IdVersion, version);
        return e;
    }

    void buscar(QLineEdit* e, const QString& texto)
    {
        escribir(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

// ---- Classification catalog

TEST_F(VentanasAnterioresTest, ClassificationWritesAnswerErrorAndErrdesc)
{
    // Options 'B' and 'C' answer exactly two upper-case columns. 'bebidas' clashes with the stored
    // BEBIDAS in any case, but renaming record 1 to 'bebidas' is accepted, so the clash check
    // leaves out the record being renamed.
    const struct {
        const char* sentencia;
        int error;
        const char* texto;
    } casos[] = {
        {"Exec zubSetFormulas @OPCION='B', @CLASIFICACION='  '", 1, "La clasificacion es obligatoria"},
        {"Exec zubSetFormulas @OPCION='B', @CLASIFICACION='bebidas'", 1, "Ya existe la clasificacion bebidas"},
        {"Exec zubSetFormulas @OPCION='C', @CLASIFICACION='X', @IDFORMULACLA=9", 1, "El registro 9 no existe"},
        {"Exec zubSetFormulas @OPCION='C', @CLASIFICACION='BEBIDAS', @IDFORMULACLA=2", 1,
         "Ya existe la clasificacion BEBIDAS"},
        {"Exec zubSetFormulas @OPCION='C', @CLASIFICACION='bebidas', @IDFORMULACLA=1", 0, ""},
        {"Exec zubSetFormulas @OPCION='B', @CLASIFICACION='LACTEOS'", 0, ""},
    };
    for (const auto& c : casos) {
        const db::Answer r = llamar(c.sentencia);
        EXPECT_EQ(r.columns(), QStringList({"ERROR", "ERRDESC"})) << c.sentencia;
        EXPECT_EQ(r.value(0, "ERROR").toInt(), c.error) << c.sentencia;
        EXPECT_EQ(r.value(0, "ERRDESC").str(), QString::fromUtf8(c.texto)) << c.sentencia;
    }
    // Record 1 keeps the lower case it was renamed with, and the added LACTEOS comes last.
    EXPECT_EQ(sql("SELECT group_concat(Clasificacion, ',') FROM FormulaClasificaciones"), "bebidas,FRACCIONADOS,LACTEOS");
}

TEST_F(VentanasAnterioresTest, ClassificationCatalogSearchesAddsAndRenames)
{
    PromptsConPropuesta p;
    setPrompts(&p);
    // The menu is hidden so the test can see it shown again when the catalog exits.
    frmMenu* menu = Formulario<frmMenu>();
    menu->hide();
    // Drains earlier statements so the checks below see only this window's.
    nuevosEnvios();
    auto* w = abrir<frmCat_FormulasTiposCon>();
    EXPECT_EQ(w->windowTitle(), "Clasificaciones de Formulas");
    EXPECT_EQ(w->lCatalogos->text(), "• Clasificacion de Formulas");
    EXPECT_EQ(w->cNuevo->toolTip(), "Nuevo Ingreso");
    EXPECT_EQ(w->Consulta->maxLength(), 50);
    EXPECT_TRUE(w->lvData->colOculta(0));
    EXPECT_EQ(w->lvData->colTitulo(1), "Clasificacion");
    EXPECT_EQ(w->lvData->count(), 0);

    // Nothing to rename in an empty list; nothing is read at open.
    clic(w->cModificar);
    EXPECT_TRUE(p.mostrados.isEmpty());
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    w->Consulta->setFocus();
    QTest::keyClicks(w->Consulta, "b");
    QTest::keyClick(w->Consulta, Qt::Key_Return);
    // The typed search is sent upper-cased.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetFormulas @OPCION='C', @CONSULTA='B'"});
    EXPECT_EQ(textos(w->lvData, 0), QStringList{"1"});
    EXPECT_EQ(textos(w->lvData, 1), QStringList{"BEBIDAS"});

    // Blank or spaces-only input is refused in the window with nothing sent. Accepted input is
    // upper-cased and its apostrophe doubled in the statement. After a save, the last search ('B')
    // runs again to refill the list.
    const struct {
        const char* entrada;
        const char* mensaje; // "" = none
        QStringList envios;
        QStringList lista;
    } nuevos[] = {
        {"", "INGRESE UNA CLASIFICACION VALIDA", {}, {"BEBIDAS"}},
        {"   ", "INGRESE UNA CLASIFICACION VALIDA", {}, {"BEBIDAS"}},
        {"bebidas", "Ya existe la clasificacion BEBIDAS", {"Exec zubSetFormulas @OPCION='B', @CLASIFICACION='BEBIDAS'"},
         {"BEBIDAS"}},
        {"bases d'agua", "",
         {"Exec zubSetFormulas @OPCION='B', @CLASIFICACION='BASES D''AGUA'",
          "Exec zubGetFormulas @OPCION='C', @CONSULTA='B'"},
         {"BASES D'AGUA", "BEBIDAS"}},
    };
    for (const auto& c : nuevos) {
        SCOPED_TRACE(c.entrada);
        p.mostrados.clear();
        p.entradas = {QString::fromUtf8(c.entrada)};
        clic(w->cNuevo);
        // The input box always comes first, with an empty proposal for a new entry. A refusal adds
        // a second message carrying the application's title and no icon.
        ASSERT_GE(p.mostrados.size(), 1);
        EXPECT_EQ(p.mostrados[0].texto, "CLASIFICACION:");
        EXPECT_EQ(p.mostrados[0].titulo, "NUEVA");
        EXPECT_EQ(p.propuestas.last(), "");
        // An empty mensaje means nothing is shown after the input box.
        if (*c.mensaje) {
            ASSERT_EQ(p.mostrados.size(), 2);
            EXPECT_EQ(p.mostrados[1].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(p.mostrados[1].icono, Icono::Ninguno);
            EXPECT_EQ(p.mostrados[1].titulo, tituloAplicacion());
        } else {
            EXPECT_EQ(p.mostrados.size(), 1);
        }
        EXPECT_EQ(nuevosEnvios(), c.envios);
        EXPECT_EQ(textos(w->lvData, 1), c.lista);
    }

    // Renaming proposes the selected name and sends its id.
    w->lvData->setSelectedItem(w->lvData->ListItem(1));
    p.entradas = {"lacteos"};
    clic(w->cModificar);
    EXPECT_EQ(p.mostrados.last().titulo, "MODIFICAR");
    EXPECT_EQ(p.propuestas.last(), "BASES D'AGUA");
    EXPECT_EQ(nuevosEnvios(), QStringList({"Exec zubSetFormulas @OPCION='C', @CLASIFICACION='LACTEOS', @IDFORMULACLA=3",
                                           "Exec zubGetFormulas @OPCION='C', @CONSULTA='B'"}));
    // LACTEOS no longer matches the repeated search for 'B', so only BEBIDAS is listed.
    EXPECT_EQ(textos(w->lvData, 1), QStringList{"BEBIDAS"});
    EXPECT_EQ(sql("SELECT Clasificacion FROM FormulaClasificaciones WHERE IdFormulaCla=3"), "LACTEOS");

    clic(w->cSalida);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasTiposCon>());
    EXPECT_TRUE(menu->isVisible());
    // p is local to this test, so the fixture's prompts are put back before it goes out of scope.
    setPrompts(&prompts);
}

// ---- Older version dialog

TEST_F(VentanasAnterioresTest, OlderVersionDialogSavesDescriptionAndCustomerAndStaysOpenOnARefusal)
{
    // Stored instructions and vDias let the checks below tell which stored values a save
    // overwrites and which it keeps.
    servidor().query("UPDATE FormulaVersiones SET Instrucciones='MEZCLAR', vDias=5 WHERE IdTabla=11");
    auto* e = editor("1", "VERSION MEJORADA");
    // Disabled as it would be while a child dialog is open; closing the dialog must enable it
    // again.
    e->setEnabled(false);
    // With gBandera false the dialog edits an existing version: it loads version 11, named by its
    // tag, with option 'G' and saves with option 'I'.
    gBandera = false;
    auto* d = Formulario<frmCat_FormulasVerNew>();
    setTag(d, "11");
    nuevosEnvios();
    mostrar(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->windowTitle(), "Nueva Version");
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetFormulas @OPCION='G', @IDTABLA=11"});
    EXPECT_EQ(d->Descripcion->text(), "VERSION MEJORADA");
    EXPECT_EQ(tag(d->Cliente), "C001");
    EXPECT_EQ(d->Cliente->text(), "SUPERMERCADOS LA TORRE, S.A.");
    EXPECT_EQ(d->Cliente->cursorPosition(), 0) << "a locked box shows the start of the name";
    // Loaded at the first activation only.
    d->activar();
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    d->Cliente->setFocus();
    QTest::keyClicks(d->Cliente, "x");
    EXPECT_EQ(d->Cliente->text(), "SUPERMERCADOS LA TORRE, S.A.") << "the customer box takes no typing";

    // F1 asks the older lookup for a customer (code 33); its choice comes back through the registered
    // destination and the lookup gives the dialog back.
    QTest::keyClick(d->Cliente, Qt::Key_F1);
    auto* z = esperarActiva<frmConsultas>();
    EXPECT_EQ(gTipoConsulta, 33);
    // The dialog stays disabled while the lookup is open.
    EXPECT_FALSE(d->isEnabled());
    ASSERT_EQ(consultaAnterior::destino(33).ventana, d);
    buscar(z->Consulta, "sol");
    // Exactly one customer matches 'sol'.
    ASSERT_EQ(z->lvData->count(), 1);
    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    EXPECT_FALSE(Forms::existe<frmConsultas>());
    d = esperarActiva<frmCat_FormulasVerNew>();
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(tag(d->Cliente), "C002");
    EXPECT_EQ(d->Cliente->text(), "DISTRIBUIDORA EL SOL");
    EXPECT_EQ(d->Cliente->cursorPosition(), 0);
    // A customer code the server does not know, as a stale lookup row would give it.
    consultaAnterior::destino(33).escribir({"C999", "CLIENTE INEXISTENTE"});

    // A refusal is shown and the dialog stays with what was typed.
    escribir(d->Descripcion, "version de exportacion");
    // Typed text is upper-cased as it is entered.
    EXPECT_EQ(d->Descripcion->text(), "VERSION DE EXPORTACION");
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"El cliente C999 no existe"});
    EXPECT_TRUE(Forms::existe<frmCat_FormulasVerNew>());
    // The refused save left version 11's description as it was.
    EXPECT_EQ(sql("SELECT Descripcion FROM FormulaVersiones WHERE IdTabla=11"), "VERSION MEJORADA");

    // A known customer is written through the same destination before saving again.
    consultaAnterior::destino(33).escribir({"C002", "DISTRIBUIDORA EL SOL"});
    nuevosEnvios();
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    // Besides the ids and user, only description, customer and instructions are sent.
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubSetFormulas @OPCION='I', @IDTABLA=11, @IDFORMULA=1, @DESCRIPCION='VERSION DE EXPORTACION',"
              " @IDUSUARIO='admin', @IDCLIENTE='C002', @INSTRUCCIONES=''");
    EXPECT_FALSE(Forms::existe<frmCat_FormulasVerNew>());
    EXPECT_FALSE(consultaAnterior::destino(33).ventana) << "the destination goes with the dialog";
    // The instructions go empty; what the dialog does not send keeps its stored value.
    EXPECT_EQ(sql("SELECT Descripcion || '|' || IdCliente || '|' || IFNULL(Instrucciones,'') || '|' || Merma || '|' ||"
                  " vDias || '|' || vMeses FROM FormulaVersiones WHERE IdTabla=11"),
              "VERSION DE EXPORTACION|C002||1.0|5|12");
    // The editor disabled at the start is enabled again once the dialog is gone, and shows the
    // renamed version.
    e = esperarActiva<frmCat_FormulasData>();
    EXPECT_TRUE(e->isEnabled());
    EXPECT_GE(e->IdVersion->findText("VERSION DE EXPORTACION"), 0) << "the editor's versions were reloaded";

    // A new version: empty description refused, then saved without a customer.
    gBandera = true;
    d = abrir<frmCat_FormulasVerNew>();
    EXPECT_TRUE(d->Descripcion->text().isEmpty());
    clic(d->btActualizar);
    // The empty description is refused in the window before anything is sent.
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Debe ingresar una descripcion valida");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Ninguno);
    // Drains the recorded message so later checks start empty.
    mensajes();
    escribir(d->Descripcion, "otra");
    nuevosEnvios();
    clic(d->btActualizar);
    // A new version is sent with option 'D' and an empty customer.
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubSetFormulas @OPCION='D', @IDFORMULA=1, @DESCRIPCION='OTRA',"
                                       " @IDUSUARIO='admin', @IDCLIENTE='', @INSTRUCCIONES=''");
    // '-NOD0.0' traced: no customer is stored (NULL, shown as '-'), Validada is 'NO', Estado is
    // 'D' and the shrink is 0.0.
    EXPECT_EQ(sql("SELECT IFNULL(IdCliente,'-') || Validada || Estado || Merma FROM FormulaVersiones WHERE Descripcion='OTRA'"),
              "-NOD0.0");
}

// ---- Article, type and supplier picker

TEST_F(VentanasAnterioresTest, SupplierPickerFillsTheComponentDialogAndKeepsWidthsPerUser)
{
    // Column widths are kept in QxConfig.Ini under the home folder, in one section per user.
    const QString ini = home() + "/QxConfig.Ini";
    auto* e = editor("1", "PRUEBA SIN AZUCAR COMPLETA");
    // Disabled like an editor with a child open; closing the picker must enable it again.
    e->setEnabled(false);
    auto* p = abrir<frmCon_ArticulosTipoProveedor>();
    EXPECT_EQ(p->windowTitle(), "Consulta de Articulos, Tipo y Proveedor");
    const QStringList titulos{"Id", "Codigo", "Articulo", "Tipo", "Proveedor", "Costo P/KU", "IDProveedor"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(p->lvData->colTitulo(c), titulos[c]);
        // Columns 0 and 6 open hidden at width 0; every other column opens at 1440.
        EXPECT_EQ(p->lvData->colAncho(c), c == 0 || c == 6 ? 0 : 1440) << c;
    }

    // Enter in an empty list does nothing.
    p->lvData->setFocus();
    QTest::keyClick(p->lvData, Qt::Key_Return);
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());

    nuevosEnvios();
    p->Consulta->setFocus();
    QTest::keyClicks(p->Consulta, "colorante");
    QTest::keyClick(p->Consulta, Qt::Key_Return);
    // The search is sent upper-cased with option '24'.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetArticulos @OPCION='24', @CONSULTA='COLORANTE'"});
    ASSERT_EQ(p->lvData->count(), 1);
    QStringList fila;
    for (int c = 0; c < 7; ++c)
        fila << ListView::texto(p->lvData->ListItem(1), c);
    // Cost per kilo is shown with two decimals, and the supplier id sits in the hidden column 6.
    EXPECT_EQ(fila, QStringList({"1", "MP-004", "COLORANTE AMARILLO", "ALIMENTICIO", "SABORES Y AROMAS, S.A.", "90.00",
                                 "P003"}));
    EXPECT_EQ(p->lvData->colAncho(6), 0);

    // Widening column 2 lets the test see that width written on close and read back on the next
    // open.
    p->lvData->setColAncho(2, 3000);
    p->lvData->setFocus();
    QTest::keyClick(p->lvData, Qt::Key_Return);
    auto* d = esperarActiva<frmCat_FormulasIng>();
    // gBandera is true when the component dialog opens from the picker, and the dialog is filled
    // from the chosen row.
    EXPECT_TRUE(gBandera);
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(d->IdArticulo->text(), "MP-004");
    EXPECT_EQ(d->Articulo->text(), "COLORANTE AMARILLO");
    EXPECT_EQ(tag(d->IdTipoArticulo), "1");
    EXPECT_EQ(d->IdTipoArticulo->text(), "ALIMENTICIO");
    EXPECT_EQ(tag(d->IdProveedor), "P003");
    EXPECT_EQ(d->IdProveedor->text(), "SABORES Y AROMAS, S.A.");
    escribir(d->Porcentaje, "5");
    nuevosEnvios();
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    // The component goes into version 12, the version chosen in the editor.
    EXPECT_TRUE(nuevosEnvios().value(0).startsWith(
        "Exec zubSetFormulas @OPCION='10', @IDARTICULO='MP-004', @IDTABLA=12, @IDTIPOARTICULO=1, @IDPROVEEDOR='P003'"));
    EXPECT_EQ(sql("SELECT IdProveedor FROM FormulaComponentes WHERE IdVersionFormula=12 AND IdArticulo='MP-004'"), "P003");
    p = esperarActiva<frmCon_ArticulosTipoProveedor>();
    EXPECT_TRUE(p->isEnabled()) << "the dialog gives the picker back";

    // Closing writes the widths of the tagged columns only and gives the editor back.
    p->close();
    EXPECT_TRUE(e->isEnabled());
    // Keys count from 1: C1 is column 0, C3 is column 2 with its 3000, and C6 is column 5 at 1440.
    EXPECT_EQ(ini::leer(ini, "admin-CAT2", "C1"), "0");
    EXPECT_EQ(ini::leer(ini, "admin-CAT2", "C3"), "3000");
    EXPECT_EQ(ini::leer(ini, "admin-CAT2", "C6"), "1440");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("\n=")) << "no key for the untagged column";
    f.close();

    // The same user gets them back; another user has widths of their own.
    ini::escribir(ini, "admin-CAT2", "C1", "2000");
    // C1 was set to 2000 just before, yet column 0 reopens hidden, while column 2 gets back its
    // stored 3000.
    p = abrir<frmCon_ArticulosTipoProveedor>();
    EXPECT_EQ(p->lvData->colAncho(0), 0) << "the first column stays hidden";
    EXPECT_EQ(p->lvData->colAncho(2), 3000);
    p->close();
    // Another user reads and writes the section bodega-CAT2, which holds no widths yet, so column
    // 2 opens at 1440.
    gIdUsuario = "bodega";
    p = abrir<frmCon_ArticulosTipoProveedor>();
    EXPECT_EQ(p->lvData->colAncho(2), 1440);
    p->close();
    // Closing writes that user's widths even though none were changed.
    EXPECT_EQ(ini::leer(ini, "bodega-CAT2", "C3"), "1440");
}

// ---- Fractioning families

TEST_F(VentanasAnterioresTest, FamiliesListOpensTheDetailOfAFamily)
{
    frmMenu* menu = Formulario<frmMenu>();
    menu->hide();
    nuevosEnvios();
    auto* l = abrir<frmCat_FracCon>();
    EXPECT_EQ(l->windowTitle(), "Formulas de Fraccionamiento");
    // The list is read once, at open.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetFamilias @Opcion='02'"});
    EXPECT_EQ(fila(l->vsData, 0), QStringList({"Codigo", "Familia", "Identificador"}));
    // A heading row plus five families.
    ASSERT_EQ(l->vsData->Rows(), 6);
    EXPECT_EQ(fila(l->vsData, 1), QStringList({"1", "BOLSAS", "BOL"}));
    EXPECT_EQ(fila(l->vsData, 5), QStringList({"5", "PROMOCIONALES", "PRO"}));
    // Column 0 of the list is 105 wide.
    EXPECT_EQ(l->vsData->ColWidth(0), 105) << "a narrow fixed column";
    EXPECT_EQ(l->Toolbar1->boton("F")->toolTip(), "Detalla material de empaque a utilizar por medida");
    EXPECT_EQ(l->Toolbar1->boton("S")->toolTip(), "Menu Principal");

    // "Formulas" does nothing; the heading row opens nothing.
    l->Toolbar1->boton("F")->trigger();
    l->vsData->setRow(0);
    l->AbrirDetalle();
    EXPECT_FALSE(Forms::existe<frmCat_FracDet>());
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    // Row 5 is family 5, with five packing and measure lines. Row 1 has none, so its detail holds
    // only the heading row.
    const struct {
        int fila;
        const char* sentencia;
        QList<QStringList> filas;
    } casos[] = {
        {5, "Exec zubGetProduccionFormulasFR @Opcion='01', @IdFamilia=5",
         {{"BOLSA", "1 KG"}, {"BOLSA", "500 G"}, {"BOLSA", "500 G"}, {"BOLSA", "1 KG"}, {"BOLSA", "500 G"}}},
        {1, "Exec zubGetProduccionFormulasFR @Opcion='01', @IdFamilia=1", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        l->vsData->setFocus();
        l->vsData->setRow(c.fila);
        QTest::keyClick(l->vsData, Qt::Key_Return);
        auto* d = esperarActiva<frmCat_FracDet>();
        EXPECT_EQ(d->windowTitle(), "Detalle de Formulas de Fraccionado");
        EXPECT_EQ(d->vsData->ColWidth(0), 105);
        // The detail is tagged with the family id of the chosen row.
        EXPECT_EQ(tag(d), l->vsData->TextMatrix(c.fila, frmCat_FracCon::ColId));
        // The list is disabled while a detail is open and enabled again when that detail closes.
        EXPECT_FALSE(l->isEnabled());
        EXPECT_EQ(nuevosEnvios(), QStringList{c.sentencia});
        for (int col : {frmCat_FracDet::ColIdFormula, frmCat_FracDet::ColIdEmpaque, frmCat_FracDet::ColIdMedida})
            EXPECT_TRUE(d->vsData->ColHidden(col));
        ASSERT_EQ(d->vsData->Rows(), c.filas.size() + 1);
        for (int r = 0; r < c.filas.size(); ++r)
            EXPECT_EQ(QStringList({d->vsData->TextMatrix(r + 1, frmCat_FracDet::ColEmpaque),
                                   d->vsData->TextMatrix(r + 1, frmCat_FracDet::ColMedida)}),
                      c.filas[r]);
        d->close();
        EXPECT_TRUE(l->isEnabled());
    }
    // The detail grid's heading names five columns, three of which are hidden.
    EXPECT_EQ(fila(Formulario<frmCat_FracDet>()->vsData, 0),
              QStringList({"IdFormulaFR", "IdEmpaque", "Empaque", "IdMedida", "Medida"}));
    Formulario<frmCat_FracDet>()->close();

    // A detail that cannot be read is not shown and leaves the list usable.
    servidor().query("ALTER TABLE Empaques RENAME TO EmpaquesGuardados");
    l->vsData->setRow(5);
    l->vsData->setFocus();
    QTest::keyClick(l->vsData, Qt::Key_Return);
    EXPECT_EQ(mensajes().size(), 1);
    EXPECT_FALSE(Forms::existe<frmCat_FracDet>());
    EXPECT_TRUE(l->isEnabled());
    servidor().query("ALTER TABLE EmpaquesGuardados RENAME TO Empaques");

    // An empty grid opens nothing either.
    l->vsData->setRows(1);
    l->AbrirDetalle();
    EXPECT_FALSE(Forms::existe<frmCat_FracDet>());

    // 'S' closes the list and shows the menu again.
    l->Toolbar1->boton("S")->trigger();
    EXPECT_FALSE(Forms::existe<frmCat_FracCon>());
    EXPECT_TRUE(menu->isVisible());
}

// ---- Fractioning wizard

class FraccionamientoTest : public VentanasAnterioresTest {
protected:
    void SetUp() override
    {
        VentanasAnterioresTest::SetUp();
        // A second finished product without a formula, with a packaging and measure of its own and an
        // inactive presentation that must not count.
        servidor().query("INSERT INTO Articulos (IdArticulo, IdTipoArticulo, Descripcion, Clase, IdFamilia)"
                         " VALUES ('PT-005', 4, 'AZUCAR MORENA', 'PT', 5)");
        // 312 is inactive and the only presentation with packing 1 and measure 2, so PT-005 must
        // not offer that pair.
        servidor().query("INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor,"
                         " Estado, IdEmpaque, IdMedida) VALUES (310, 'PT-005', 4, 'MORENA BOLSA 1 KG', 1, 'A', 1, 1),"
                         " (311, 'PT-005', 4, 'MORENA CAJA 12 X 1 KG', 12, 'A', 2, 3),"
                         " (312, 'PT-005', 4, 'MORENA BOLSA 500 G', 0.5, 'I', 1, 2)");
    }

    frmCat_Fraccionamiento* asistente()
    {
        auto* w = abrir<frmCat_Fraccionamiento>();
        // The lambda captures this, so later changes to the fixture's reloj reach the wizard,
        // whose staging key is built from this clock.
        w->reloj = [this] { return reloj; };
        return w;
    }

    // Fixed starting time; a test moves it with addSecs to get a new key.
    QDateTime reloj = relojPrueba();
};

TEST_F(FraccionamientoTest, StepOneFiltersAndCollectsArticlesOnce)
{
    nuevosEnvios();
    auto* w = asistente();
    EXPECT_EQ(w->windowTitle(), "Formulas de Fraccionamiento");
    // Families are read once at open to fill the combo.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetFamilias @Opcion='I'"});
    EXPECT_TRUE(w->Pasos[0]->isVisible());
    EXPECT_FALSE(w->Pasos[1]->isVisible());
    EXPECT_TRUE(w->Filtro[0]->isChecked());
    // Five families, none chosen at first, and the family id box is hidden.
    ASSERT_EQ(w->Familia->count(), 5);
    EXPECT_EQ(w->Familia->itemText(4), "PROMOCIONALES GENERAL");
    EXPECT_EQ(w->Familia->currentIndex(), -1);
    EXPECT_FALSE(w->IdFamilia->isVisible());

    // Each case sets one filter input and names the radio it should leave checked. Choosing a
    // family checks radio 0 even right after radio 2 was checked. Typing in Consulta checks radio
    // 1, and typing in IdArticulo checks radio 2.
    const struct {
        std::function<void()> elegir;
        int filtro;
        const char* sentencia;
        QStringList articulos;
    } casos[] = {
        {[&] {
             w->Filtro[2]->setChecked(true);
             ASSERT_TRUE(elegirEnLista(w->Familia, 4, false));
         },
         0, "Exec zubGetFormulas @Opcion='N', @IdFamilia=5, @IdSubFamilia=51",
         {"BEBIDA LIMON TERMINADO", "AZUCAR MORENA TERMINADO"}},
        {[&] {
             w->Consulta->setFocus();
             QTest::keyClicks(w->Consulta, "lim");
         },
         1, "Exec zubGetFormulas @Opcion='O', @Consulta='lim'", {"BEBIDA LIMON TERMINADO"}},
        {[&] {
             w->IdArticulo->setFocus();
             QTest::keyClicks(w->IdArticulo, "pt-00");
         },
         2, "Exec zubGetFormulas @Opcion='P', @IdArticulo='pt-00'",
         {"BEBIDA LIMON TERMINADO", "AZUCAR MORENA TERMINADO"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        c.elegir();
        EXPECT_TRUE(w->Filtro[c.filtro]->isChecked());
        clic(w->cFiltro);
        // The wizard sends search text as typed, not upper-cased: 'lim' and 'pt-00' go out
        // unchanged.
        EXPECT_EQ(nuevosEnvios(), QStringList{c.sentencia});
        EXPECT_EQ(textos(w->lvO, frmCat_Fraccionamiento::ArtTexto), c.articulos);
    }
    // The hidden family boxes keep the first case's family 5 and subfamily 51.
    EXPECT_EQ(w->IdFamilia->text(), "5");
    EXPECT_EQ(w->IdSubFamilia->text(), "51");

    // Nothing collected yet.
    clic(w->cSiguiente);
    // Nothing is sent, and step one stays in view.
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Debe seleccionar al menos un producto");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);
    mensajes();
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(w->Pasos[0]->isVisible());

    // The same article twice is listed once; a double-click on the collected list removes.
    dobleClic(w->lvO, 1);
    dobleClic(w->lvO, 1);
    dobleClic(w->lvO, 2);
    // PT-004 is listed once despite two double-clicks.
    EXPECT_EQ(textos(w->lvD, frmCat_Fraccionamiento::ArtId), QStringList({"PT-004", "PT-005"}));
    dobleClic(w->lvD, 1);
    EXPECT_EQ(textos(w->lvD, frmCat_Fraccionamiento::ArtId), QStringList{"PT-005"});
    // Collecting and removing happen in the window only; nothing was sent.
    EXPECT_TRUE(nuevosEnvios().isEmpty());
}

TEST_F(FraccionamientoTest, StepTwoListsCombinationsAddsAndRemovesPackingAndGeneratesNothing)
{
    auto* w = asistente();
    // 'PT-00' matches both PT-004 and PT-005, which are then collected.
    escribir(w->IdArticulo, "PT-00");
    clic(w->cFiltro);
    dobleClic(w->lvO, 1);
    dobleClic(w->lvO, 2);
    nuevosEnvios();
    const QSize tamano = w->size();
    const QPoint siguiente = w->cSiguiente->mapTo(w, QPoint());
    clic(w->cSiguiente);
    // The key is the user id followed by digits taken from the fixture's clock.
    EXPECT_EQ(w->llave(), "admin250305103000");
    EXPECT_EQ(w->size(), tamano) << "a step change keeps the window's size";
    // Each collected article is staged under the key with option 'N', in list order. Option 'Q'
    // then lists the packing and measure pairs of what was staged.
    EXPECT_EQ(nuevosEnvios(),
              QStringList({"Exec zubSetFormulas @Opcion='N', @IdLlave='admin250305103000', @IdArticulo='PT-004',"
                           " @IdTipoArticulo=4",
                           "Exec zubSetFormulas @Opcion='N', @IdLlave='admin250305103000', @IdArticulo='PT-005',"
                           " @IdTipoArticulo=4",
                           "Exec zubGetFormulas @Opcion='Q', @idLlave='admin250305103000'"}));
    EXPECT_FALSE(w->Pasos[0]->isVisible());
    EXPECT_TRUE(w->Pasos[1]->isVisible());
    // PT-005's inactive 312 adds no pair, so two pairs are listed.
    EXPECT_EQ(textos(w->lvEM, frmCat_Fraccionamiento::EmEmpaqueTexto), QStringList({"BOLSA", "CAJA"}));
    EXPECT_EQ(textos(w->lvEM, frmCat_Fraccionamiento::EmMedidaTexto), QStringList({"1 KG", "12 X 1 KG"}));

    // An empty packing list: a double-click does nothing.
    QTest::mouseDClick(w->lvDet->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    // A single click on a pair reads that pair's packing lines with option 'R'.
    clicItem(w->lvEM, 2);
    EXPECT_EQ(nuevosEnvios(),
              QStringList{"Exec zubGetFormulas @Opcion='R', @IdLlave='admin250305103000', @IdEmpaque=2, @IdMedida=3"});
    // A double-click on pair 1 (packing 1, measure 1) opens the add dialog tagged with the key,
    // and the wizard is disabled meanwhile.
    dobleClic(w->lvEM, 1);
    auto* d = esperarActiva<frmCat_FraccionamientoData>();
    EXPECT_EQ(d->windowTitle(), "Agregar Empaque");
    EXPECT_EQ(tag(d), "admin250305103000");
    EXPECT_FALSE(w->isEnabled());
    // The quantity box takes at most five characters.
    EXPECT_EQ(d->Cantidad->maxLength(), 5);

    // Quantity first: without a packing, then without a quantity.
    mensajes();
    // Return in Cantidad checks for a chosen packing before it checks the quantity.
    escribir(d->Cantidad, "2");
    QTest::keyClick(d->Cantidad, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un empaque"});
    // The search goes out upper-cased, and three packing materials match.
    buscar(d->Consulta, "bolsa");
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubGetFormulas @Opcion='S', @Consulta='BOLSA'");
    ASSERT_EQ(textos(d->lvData, 1),
              QStringList({"BOLSA IMPRESA 1 KG PAQUETE 100 U", "BOLSA IMPRESA 1 KG UNIDAD", "BOLSA IMPRESA 500 G UNIDAD"}));
    // A Down released in the search box moves the focus into the list.
    QTest::keyRelease(d->Consulta, Qt::Key_Down);
    EXPECT_TRUE(conFoco(d->lvData));
    // The search chose the first packing; one Down goes on to the second.
    EXPECT_EQ(d->lvData->SelectedItem(), d->lvData->ListItem(1));
    // From item 1, one Down selects item 2, presentation 201, and Return sends the focus back to
    // the quantity.
    QTest::keyClick(d->lvData, Qt::Key_Down);
    QTest::keyClick(d->lvData, Qt::Key_Return);
    EXPECT_TRUE(conFoco(d->Cantidad));
    // 0, an empty box and a lone dot all count as no quantity.
    for (const char* cero : {"0", "", "."}) {
        escribir(d->Cantidad, cero);
        QTest::keyClick(d->Cantidad, Qt::Key_Return);
        EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar una cantidad"}) << cero;
    }
    escribir(d->Cantidad, "1.5");
    QTest::keyClick(d->Cantidad, Qt::Key_Return);
    // The save sends the double-clicked pair with presentation 201 and 1.5, then re-reads that
    // pair's lines, and the dialog closes.
    EXPECT_EQ(nuevosEnvios(),
              QStringList({"Exec zubSetFormulas @Opcion='O', @IdLlave='admin250305103000', @IdEmpaque=1, @IdMedida=1,"
                           " @IdPresentacion=201, @Cantidad=1.5",
                           "Exec zubGetFormulas @Opcion='R', @IdLlave='admin250305103000', @IdEmpaque=1, @IdMedida=1"}));
    EXPECT_FALSE(Forms::existe<frmCat_FraccionamientoData>());
    w = esperarActiva<frmCat_Fraccionamiento>();
    EXPECT_TRUE(w->isEnabled());
    ASSERT_EQ(w->lvDet->count(), 1);
    // The quantity is shown with two decimals.
    EXPECT_EQ(QStringList({ListView::texto(w->lvDet->ListItem(1), 1), ListView::texto(w->lvDet->ListItem(1), 2),
                           ListView::texto(w->lvDet->ListItem(1), 3)}),
              QStringList({"ME-001", "BOLSA IMPRESA 1 KG UNIDAD", "1.50"}));

    // "Finalizar" says what was staged and that nothing was generated.
    const QString formulas = sql("SELECT COUNT(*) FROM Formulas");
    mensajes();
    clic(w->cFinalizar);
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_EQ(prompts.mostrados[0].titulo, "Generar");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);
    // The summary gives the article count and ids, the key, and that no formula was made.
    EXPECT_TRUE(prompts.mostrados[0].texto.contains("2 articulos (PT-004, PT-005)"));
    EXPECT_TRUE(prompts.mostrados[0].texto.contains("admin250305103000"));
    EXPECT_TRUE(prompts.mostrados[0].texto.contains("No se genero ninguna formula"));
    EXPECT_EQ(prompts.mostrados[1].texto, "Continuar desarrollo, proceso de generacion de formulas");
    EXPECT_EQ(prompts.mostrados[1].icono, Icono::Ninguno);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Formulas"), formulas);
    mensajes();

    // A double-click on a packing row removes it at once.
    const QString id = ListView::texto(w->lvDet->ListItem(1), 0);
    dobleClic(w->lvDet, 1);
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetFormulas @Opcion='P', @IdTabla=" + id});
    EXPECT_EQ(w->lvDet->count(), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FraccionamientoEmpaques"), "0");
    EXPECT_TRUE(mensajes().isEmpty());

    // Restart: a "No" keeps everything; "Si" empties the article lists and shows step 1. The next
    // "Siguiente" stages under a new key; the first key's rows stay.
    prompts.respuestas = {Respuesta::No};
    clic(w->cReiniciar);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "Esta seguro de reiniciar el proceso, toda la informacion sera eliminada?");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Reiniciar?");
    EXPECT_EQ(prompts.mostrados[0].botones, Botones::SiNo);
    EXPECT_TRUE(w->Pasos[1]->isVisible());
    mensajes();
    clic(w->cReiniciar);
    EXPECT_TRUE(w->Pasos[0]->isVisible());
    EXPECT_FALSE(w->Pasos[1]->isVisible());
    // Both article lists are emptied.
    EXPECT_EQ(w->lvO->count() + w->lvD->count(), 0);
    // Filtering again refills the candidate list, and only its first article is collected.
    clic(w->cFiltro);
    dobleClic(w->lvO, 1);
    // One second later on the clock gives a key ending in 001 instead of 000.
    reloj = reloj.addSecs(1);
    clic(w->cSiguiente);
    EXPECT_EQ(w->llave(), "admin250305103001");
    // With PT-004 alone, one pair is left.
    EXPECT_EQ(textos(w->lvEM, frmCat_Fraccionamiento::EmEmpaqueTexto), QStringList{"BOLSA"});
    EXPECT_EQ(w->size(), tamano);

    // One article with one combination is said in the singular; "Siguiente" stayed where it was.
    mensajes();
    clic(w->cFinalizar);
    ASSERT_EQ(prompts.mostrados.size(), 2);
    // One article with one pair is worded in the singular.
    EXPECT_TRUE(prompts.mostrados[0].texto.startsWith("Quedo preparado 1 articulo (PT-004) con 1 combinacion de empaque y medida"))
        << prompts.mostrados[0].texto.toStdString();
    mensajes();
    prompts.respuestas = {Respuesta::Si};
    clic(w->cReiniciar);
    QApplication::processEvents(); // the step's layout, as the user sees it
    EXPECT_EQ(w->size(), tamano);
    // The Siguiente button is back where it was at the first step.
    EXPECT_EQ(w->cSiguiente->mapTo(w, QPoint()), siguiente);
    // Rows staged under both keys remain after the restarts.
    EXPECT_EQ(sql("SELECT group_concat(IdLlave || ':' || IdArticulo, ',') FROM FraccionamientoArticulos"),
              "admin250305103000:PT-004,admin250305103000:PT-005,admin250305103001:PT-004");
}

TEST_F(FraccionamientoTest, StagingAndPackingWritesRefuseWhatDoesNotBelong)
{
    // K1 holds PT-005, so only its active pairs, 1/1 and 2/3, are valid for packing.
    llamar("Exec zubSetFormulas @Opcion='N', @IdLlave='K1', @IdArticulo='PT-005', @IdTipoArticulo=4");
    // Packing 1 with measure 2 is refused because only PT-005's inactive 312 has that pair. The
    // last three cases are accepted.
    const struct {
        const char* sentencia;
        const char* error;
    } casos[] = {
        {"Exec zubSetFormulas @Opcion='N', @IdLlave='', @IdArticulo='PT-005', @IdTipoArticulo=4",
         "La llave de generacion es obligatoria"},
        {"Exec zubSetFormulas @Opcion='N', @IdLlave='K1', @IdArticulo='PT-009', @IdTipoArticulo=4",
         "El articulo PT-009 no es un producto terminado activo"},
        {"Exec zubSetFormulas @Opcion='O', @IdLlave='K1', @IdEmpaque=1, @IdMedida=1, @IdPresentacion=201, @Cantidad=0",
         "La cantidad debe ser mayor que 0"},
        {"Exec zubSetFormulas @Opcion='O', @IdLlave='K1', @IdEmpaque=1, @IdMedida=2, @IdPresentacion=201, @Cantidad=1",
         "El empaque 1 y la medida 2 no son de los articulos de la llave K1"},
        {"Exec zubSetFormulas @Opcion='O', @IdLlave='K1', @IdEmpaque=1, @IdMedida=1, @IdPresentacion=101, @Cantidad=1",
         "La presentacion 101 no es un material de empaque activo"},
        {"Exec zubSetFormulas @Opcion='P', @IdTabla=99", "El registro 99 no existe"},
        {"Exec zubSetFormulas @Opcion='O', @IdLlave='K1', @IdEmpaque=1, @IdMedida=1, @IdPresentacion=201, @Cantidad=1", ""},
        {"Exec zubSetFormulas @Opcion='O', @IdLlave='K1', @IdEmpaque=1, @IdMedida=1, @IdPresentacion=201, @Cantidad=0.5", ""},
        {"Exec zubSetFormulas @Opcion='N', @IdLlave='K1', @IdArticulo='pt-005', @IdTipoArticulo=4", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(llamar(c.sentencia).value(0, "Error").str(), QString::fromUtf8(c.error)) << c.sentencia;
    // The same material again adds to its quantity; a repeated article is staged once.
    EXPECT_EQ(sql("SELECT group_concat(IdPresentacion || '=' || Cantidad) FROM FraccionamientoEmpaques"), "201=1.5");
    // 'pt-005' matched the staged PT-005 whatever its case, so one article row remains.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FraccionamientoArticulos"), "1");
}
