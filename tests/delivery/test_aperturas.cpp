/*
 * Drives the box-opening screens through simulated clicks and keys, then checks the windows, the
 * server calls they send and the rows they leave in the demo database. The fixture's helpers
 * chain: abrirLista opens the list; crearOrden fills the new-order header, using elegirBodega for
 * each warehouse; abrirOrden opens an existing order with Enter; and elegirLinea opens the line
 * picker from an order. Each child window disables the one below it, so the tests wait for the
 * parent to be enabled again before going on. Before an action, a test calls nuevosEnvios() and
 * drops the result, so that the next call holds only what that action sent.
 */
#include "EntregasTest.h"
#include "ClicUsuario.h"
#include "delivery/frmMov_AperturasArtCon.h"
#include "delivery/frmMov_AperturasArtData.h"
#include "delivery/frmMov_AperturasCon.h"
#include "delivery/frmMov_AperturasData.h"
#include "delivery/frmMov_AperturasNew.h"
#include "lookup/frmConsultas.h"
#include "platform/ListView.h"
#include "platform/core/IniFile.h"
#include "shell/frmMenu.h"
#include <QPlainTextEdit>
#include <QPushButton>

// Box-opening orders on the demo database: order 1 is pending, B02 to B02, with one line opening two
// packages of 100 bags (202) into single bags (201), lot 0; the next number is 2.
class AperturasTest : public EntregasTest {
protected:
    using Con = frmMov_AperturasCon;
    using Nueva = frmMov_AperturasNew;
    using Orden = frmMov_AperturasData;
    using Picker = frmMov_AperturasArtCon;
    using Cajas = frmMov_AperturasArtData;

    // Every test starts from this list window, and the other helpers take it as their root.
    Con* abrirLista()
    {
        return abrirActiva<Con>();
    }

    // Reads every column of row i, hidden ones included. Rows are counted from 1, as in the tests;
    // for example, an order line's row starts with its hidden line id, "5100".
    static QStringList fila(const ListView* lv, int i)
    {
        QStringList t;
        for (int c = 0; c < lv->columnas(); ++c)
            t << ListView::texto(lv->ListItem(i), c);
        return t;
    }

    // F1, Insert and Delete reach the windows only as a key release. Pending events are processed
    // afterwards, so the window has reacted before the caller checks it.
    static void soltar(QWidget* w, Qt::Key k)
    {
        QTest::keyRelease(w, k);
        QApplication::processEvents();
    }

    // The older lookup for a warehouse box (F1 when `f1`, else a double-click), then Enter on `bodega`.
    void elegirBodega(Nueva* n, QLineEdit* caja, bool f1, const QString& bodega)
    {
        // The box gets the focus before F1, so the release arrives from the box the lookup must
        // fill.
        if (f1) {
            caja->setFocus();
            soltar(caja, Qt::Key_F1);
        } else {
            QTest::mouseDClick(caja, Qt::LeftButton);
        }
        auto* d = esperarActiva<frmConsultas>();
        // While the lookup is open, the header window stays disabled.
        EXPECT_FALSE(n->isEnabled());
        // Matches the lookup's first column against the warehouse code, then selects the row and
        // presses Enter on it. If no row matches, nothing is chosen and the wait below fails.
        for (int i = 1; i <= d->lvData->count(); ++i)
            if (ListView::texto(d->lvData->ListItem(i)) == bodega) {
                d->lvData->setFocus();
                d->lvData->setSelectedItem(d->lvData->ListItem(i));
                QTest::keyClick(d->lvData, Qt::Key_Return);
            }
        // Closing the lookup must also give the header window back, enabled.
        ASSERT_ESPERAR(!Forms::existe<frmConsultas>());
        ASSERT_ESPERAR(n->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([caja] { return QApplication::focusWidget() == caja; })) << "the lookup gives the focus back to its box";
    }

    // A new order from B02 to B01 through the whole header window; returns the order window it opens.
    Orden* crearOrden(Con* l, const QString& notas = {})
    {
        QTest::mouseClick(l->cNuevo, Qt::LeftButton);
        auto* n = esperarActiva<Nueva>();
        // The exit warehouse is chosen with F1 and the entrance with a double-click, so both ways
        // of opening the lookup are used.
        elegirBodega(n, n->BodegaSalida, true, "B02");
        elegirBodega(n, n->BodegaEntrada, false, "B01");
        n->Notas->setFocus();
        QTest::keyClicks(n->Notas, notas);
        QTest::mouseClick(n->btActualizar, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::existe<Nueva>(); }));
        // Returns nullptr when saving opened no order window, which is why callers assert on the
        // result.
        return Forms::existe<Orden>() ? esperarActiva<Orden>() : nullptr;
    }

    // The order window of the list's first order with that number.
    Orden* abrirOrden(Con* l, const QString& numero)
    {
        // Each matching row is selected in turn, so with duplicate numbers the last match stays
        // selected. With no match, Enter opens whichever row was already selected.
        for (int i = 1; i <= l->lvData->count(); ++i)
            if (ListView::texto(l->lvData->ListItem(i)) == numero)
                l->lvData->setSelectedItem(l->lvData->ListItem(i));
        l->lvData->setFocus();
        QTest::keyClick(l->lvData, Qt::Key_Return);
        return esperarActiva<Orden>();
    }

    // Ins, a search for `articulo`, Enter down the four lists: the box count window.
    Picker* elegirLinea(Orden* o, const QString& articulo)
    {
        o->lvData->setFocus();
        // Insert on the order's lines opens the picker.
        soltar(o->lvData, Qt::Key_Insert);
        auto* p = esperarActiva<Picker>();
        // The first Enter runs the search on the typed text. The Enter on the article list then
        // loads the presentation, lot and unit lists, which the tests walk themselves.
        teclear(p->Articulo, articulo);
        QTest::keyClick(p->Articulo, Qt::Key_Return);
        p->lvArticulos->setFocus();
        QTest::keyClick(p->lvArticulos, Qt::Key_Return);
        return p;
    }

    // Column widths are kept in this file, in sections named after the user, such as "admin-Abrir"
    // for the list and "admin-AbrirData" for the order window.
    QString ini() const { return home() + "/QxConfig.Ini"; }
    // Reads the state straight from the table, such as "APLICADA", bypassing any window.
    QString estadoApertura(int n) { return sql("SELECT Estado FROM AperturasCajas WHERE Numero=?", {n}); }
};

TEST_F(AperturasTest, NewOrderAsksForBothWarehousesInOrderThenOpensTheOrderOnItsNumber)
{
    auto* l = abrirLista();
    EXPECT_EQ(l->windowTitle(), "Apertura de Cajas");
    // The demo data has one order; its row shows the exit and entrance names, the state, the user
    // and the notes.
    ASSERT_EQ(l->lvData->count(), 1);
    EXPECT_EQ(fila(l->lvData, 1),
              (QStringList{"1", "04-mar-2025", "EMPAQUE", "EMPAQUE", "PENDIENTE", "bodega", "BOLSAS PARA FRACCIONADO"}));

    QTest::mouseClick(l->cNuevo, Qt::LeftButton);
    auto* n = esperarActiva<Nueva>();
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(n->Fecha->text(), "05-mar-2025");
    QTest::keyClicks(n->BodegaSalida, "B01");
    // Typed text is ignored; a warehouse can only come from the lookup.
    EXPECT_EQ(n->BodegaSalida->text(), "") << "the warehouse boxes take no typing";

    // Each step presses Update with one more warehouse chosen than before. Each press must show
    // only its own message, with no prompt and no AbrirCajas call, and must leave the header
    // window open.
    struct Paso {
        QLineEdit* caja;
        const char* bodega;
        const char* mensaje;
    };
    const Paso pasos[] = {{nullptr, nullptr, "Debe seleccionar una bodega de salida"},
                          {n->BodegaSalida, "B02", "Debe seleccionar una bodega de entrada"}};
    for (const Paso& p : pasos) {
        if (p.caja)
            elegirBodega(n, p.caja, true, p.bodega);
        // Drops the calls made while choosing the warehouse, so the check below sees only this
        // press.
        nuevosEnvios();
        QTest::mouseClick(n->btActualizar, Qt::LeftButton);
        EXPECT_EQ(mensajes(), QStringList{p.mensaje});
        EXPECT_EQ(prompts.mostrados.size(), 0);
        EXPECT_EQ(nuevosEnvios().filter("AbrirCajas").size(), 0);
        EXPECT_TRUE(Forms::existe<Nueva>());
    }
    // The box shows the warehouse name, while its tag keeps the code that is sent to the server.
    EXPECT_EQ(n->BodegaSalida->text(), "EMPAQUE");
    EXPECT_EQ(n->BodegaSalida->cursorPosition(), 0) << "a locked box shows the start of the name";
    EXPECT_EQ(tag(n->BodegaSalida), "B02");
    elegirBodega(n, n->BodegaEntrada, false, "B01");
    EXPECT_EQ(tag(n->BodegaEntrada), "B01");

    // Enter moves on and never breaks the notes.
    n->Notas->setFocus();
    QTest::keyClicks(n->Notas, "CAJAS");
    QTest::keyClick(n->Notas, Qt::Key_Return);
    EXPECT_EQ(n->Notas->toPlainText(), "CAJAS");
    nuevosEnvios();
    QTest::mouseClick(n->btActualizar, Qt::LeftButton);
    // The Get with OPCION='A' hands out the next number, 2, and the Set with OPCION='A' creates
    // the order under that number, with both warehouse codes and the notes.
    EXPECT_EQ(nuevosEnvios().filter("AbrirCajas").mid(0, 2),
              (QStringList{"Exec zubGetProdAbrirCajas @OPCION='A'",
                           "Exec zubSetProdAbrirCajas @OPCION='A', @NUMERO=2, @USUARIO='admin', @BODEGASALIDA='B02', "
                           "@BODEGAENTRADA='B01', @NOTAS='CAJAS'"}));
    ASSERT_ESPERAR(!Forms::existe<Nueva>());
    auto* o = esperarActiva<Orden>();
    EXPECT_EQ(o->Numero->text(), "2");
    EXPECT_EQ(o->Fecha->text(), "05-mar-2025");
    EXPECT_EQ(o->SaleDe->text(), "EMPAQUE");
    EXPECT_EQ(o->EntraEn->text(), "MATERIA PRIMA");
    EXPECT_EQ(o->Notas->text(), "CAJAS");
    EXPECT_EQ(o->lvData->count(), 0);
    // The list stays disabled until the order window closes.
    EXPECT_FALSE(l->isEnabled()) << "the list waits for the order window";

    QTest::keyClick(o->lvData, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<Orden>());
    ASSERT_ESPERAR(l->isEnabled());
    // After the reload there are two rows, with the new order 2 in row 1, above order 1.
    ASSERT_ESPERAR_IGUAL(l->lvData->count(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == l->lvData; }));
    // The first six columns only; the notes column is left out.
    EXPECT_EQ(fila(l->lvData, 1).mid(0, 6),
              (QStringList{"2", "05-mar-2025", "EMPAQUE", "MATERIA PRIMA", "PENDIENTE", "admin"}));
}

TEST_F(AperturasTest, SalirCreatesNothingAndALookupClosedWithoutAChoiceKeepsTheBox)
{
    auto* l = abrirLista();
    QTest::mouseClick(l->cNuevo, Qt::LeftButton);
    auto* n = esperarActiva<Nueva>();
    elegirBodega(n, n->BodegaSalida, true, "B02");
    n->BodegaEntrada->setFocus();
    soltar(n->BodegaEntrada, Qt::Key_F1);
    auto* d = esperarActiva<frmConsultas>();
    // Escape in the lookup's query box closes it without a choice.
    QTest::keyClick(d->Consulta, Qt::Key_Escape);
    ASSERT_ESPERAR(n->isEnabled());
    // The entrance box stays empty, and the warehouse chosen earlier is kept.
    EXPECT_EQ(n->BodegaEntrada->text(), "");
    EXPECT_EQ(n->BodegaSalida->text(), "EMPAQUE");

    nuevosEnvios();
    QTest::mouseClick(n->btRegresar, Qt::LeftButton);
    ASSERT_ESPERAR(!Forms::existe<Nueva>());
    EXPECT_FALSE(Forms::existe<Orden>());
    ASSERT_ESPERAR(l->isEnabled());
    // Waits until the reload is the last call sent; the next line then checks that it was the only
    // one.
    ASSERT_ESPERAR(enviados().size() > 0 && enviados().last() == "Exec zubGetProdAbrirCajas @OPCION='B'");
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetProdAbrirCajas @OPCION='B'"}) << "the list reloads, nothing is created";
}

TEST_F(AperturasTest, TwoCreationsNeverShareANumber)
{
    auto* l = abrirLista();
    auto* o = crearOrden(l, "PRIMERA");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Numero->text(), "2");
    o->close();
    ASSERT_ESPERAR(l->isEnabled());
    // As before the first one: the list is the window in use again before its New is pressed.
    ASSERT_TRUE(ventanaConFoco(l));
    // Another workstation takes the next number between the two.
    EXPECT_EQ(servidor().call(db::ServerCall("zubGetProdAbrirCajas").add("OPCION", "A")).value(0, "CORRE").toInt(), 3);
    o = crearOrden(l, "SEGUNDA");
    ASSERT_TRUE(o);
    // The second order skips the taken 3 and gets 4, so the table holds 1, 2 and 4.
    EXPECT_EQ(o->Numero->text(), "4");
    EXPECT_EQ(sql("SELECT group_concat(Numero || ':' || Notas, ',') FROM (SELECT * FROM AperturasCajas ORDER BY Numero)"),
              "1:BOLSAS PARA FRACCIONADO,2:PRIMERA,4:SEGUNDA");
}

TEST_F(AperturasTest, InsSearchAndEnterFillTheListsAndACountOf007SavesSeven)
{
    auto* o = abrirOrden(abrirLista(), "1");
    EXPECT_EQ(o->Numero->text(), "1");
    EXPECT_EQ(o->SaleDe->text(), "EMPAQUE");
    ASSERT_EQ(o->lvData->count(), 1);
    // The hidden column 0 holds the line id. Here 2.00 packages of 100 give 200.00 single bags.
    EXPECT_EQ(fila(o->lvData, 1), (QStringList{"5100", "ME-001", "BOLSA IMPRESA 1 KG", "BOLSA IMPRESA 1 KG PAQUETE 100 U",
                                               "2.00", "BOLSA IMPRESA 1 KG UNIDAD", "200.00"}));
    EXPECT_TRUE(o->lvData->colOculta(0));

    auto* p = elegirLinea(o, "PT-001");
    EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(prompts.mostrados.size(), 0);
    EXPECT_EQ(fila(p->lvArticulos, 1), (QStringList{"PT-001", "REFRESCO EN POLVO NARANJA"}));
    ASSERT_EQ(p->lvPresentaciones->count(), 1);
    EXPECT_EQ(fila(p->lvPresentaciones, 1), (QStringList{"303", "REFRESCO NARANJA CAJA 12 X 1 KG"}));
    EXPECT_EQ(p->lvPresentaciones2->count(), 2);
    ASSERT_EQ(p->lvLotes->count(), 1);
    EXPECT_EQ(fila(p->lvLotes, 1), (QStringList{"812", "L1010", "26-feb-2025", "26-feb-2026"}));
    // Enter moves the focus from the box presentations to the lots and then to the unit
    // presentations; Enter on that last list opens the count window.
    EXPECT_EQ(p->focusWidget(), p->lvPresentaciones);
    QTest::keyClick(p->lvPresentaciones, Qt::Key_Return);
    EXPECT_EQ(p->focusWidget(), p->lvLotes);
    QTest::keyClick(p->lvLotes, Qt::Key_Return);
    EXPECT_EQ(p->focusWidget(), p->lvPresentaciones2);
    QTest::keyClick(p->lvPresentaciones2, Qt::Key_Return);
    auto* c = esperarActiva<Cajas>();
    EXPECT_FALSE(p->isEnabled());

    // Letters cannot be typed; 0 and nothing are refused and leave the text.
    for (const char* refusado : {"", "0"}) {
        teclear(c->Cantidad, refusado);
        QTest::keyClick(c->Cantidad, Qt::Key_Return);
        EXPECT_EQ(mensajes(), QStringList{"LA CANTIDAD DEBE SER MAYOR A CERO"});
        EXPECT_TRUE(Forms::existe<Cajas>());
    }
    // Esc goes back to the picker with its selections.
    QTest::keyClick(c->Cantidad, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<Cajas>());
    ASSERT_ESPERAR(p->isEnabled());
    EXPECT_EQ(p->lvLotes->count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == p->lvPresentaciones2; }));
    // Row 2 of the unit list is the presentation sent as @IDPRESENTACION_D=302.
    p->lvPresentaciones2->setSelectedItem(p->lvPresentaciones2->ListItem(2));
    p->lvPresentaciones2->setFocus();
    QTest::keyClick(p->lvPresentaciones2, Qt::Key_Return);
    c = esperarActiva<Cajas>();
    // The letter is dropped as it is typed, so "0a07" becomes "007". It is saved as a count of 7.
    teclear(c->Cantidad, "0a07");
    EXPECT_EQ(c->Cantidad->text(), "007");
    nuevosEnvios();
    QTest::keyClick(c->Cantidad, Qt::Key_Return);
    // OPCION='B' adds the line to order 1, with the lot id 812 taken from the lot row.
    EXPECT_EQ(nuevosEnvios().filter("zubSetProdAbrirCajas"),
              QStringList{"Exec zubSetProdAbrirCajas @OPCION='B', @NUMERO=1, @IDARTICULO='PT-001', @IDPRESENTACION_O=303, "
                          "@IDPRESENTACION_D=302, @CANTIDAD_O=7, @IDLOTE=812"});
    ASSERT_ESPERAR(!Forms::existe<Cajas>());
    ASSERT_ESPERAR(!Forms::existe<Picker>());
    ASSERT_ESPERAR(o->isEnabled());
    ASSERT_ESPERAR_IGUAL(o->lvData->count(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == o->lvData; }));
    // 7 boxes give 168.00 bags, 24 bags per box.
    EXPECT_EQ(fila(o->lvData, 2).mid(1), (QStringList{"PT-001", "REFRESCO EN POLVO NARANJA", "REFRESCO NARANJA CAJA 12 X 1 KG",
                                                     "7.00", "REFRESCO NARANJA BOLSA 500 G", "168.00"}));

    // Del deletes the selected line at once.
    const QString id = ListView::texto(o->lvData->ListItem(2));
    o->lvData->setSelectedItem(o->lvData->ListItem(2));
    o->lvData->setFocus();
    nuevosEnvios();
    soltar(o->lvData, Qt::Key_Delete);
    EXPECT_EQ(nuevosEnvios().mid(0, 1), QStringList{"Exec zubSetProdAbrirCajas @OPCION='C', @IDTABLA=" + id});
    EXPECT_EQ(o->lvData->count(), 1);
    // The line is deleted with no confirmation prompt.
    EXPECT_EQ(prompts.mostrados.size(), 0);
}

TEST_F(AperturasTest, PickerMessagesForMissingListsAndAnotherArticleEmptiesThem)
{
    auto* o = abrirOrden(abrirLista(), "1");
    // Nothing found: the three messages, in order, and nothing sent.
    auto* p = elegirLinea(o, "NO EXISTE");
    // An article that is not found gives the three messages, in this order.
    EXPECT_EQ(mensajes(), (QStringList{"NO HAY PRESENTACION DE CAJA PARA ESTE ARTICULO",
                                       "NO HAY PRESENTACION DE UNA UNIDAD PARA ESTE ARTICULO",
                                       "NO HAY LOTES DEFINIDOS PARA ESTE ARTICULO"}));
    // An article without lots in stock: only the lots message; the count cannot be reached.
    teclear(p->Articulo, "PT-004");
    QTest::keyClick(p->Articulo, Qt::Key_Return);
    // The data changes between the search and the Enter on the article. The lists are loaded on
    // that Enter, so they see presentation 307 with a factor of 6 and the new unit presentation
    // 399, and only the lots message remains.
    servidor().query("UPDATE Presentaciones SET Factor=6 WHERE IdPresentacion=307");
    servidor().query("INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor)"
                     " VALUES (399, 'PT-004', 4, 'BEBIDA LIMON UNIDAD', 1)");
    p->lvArticulos->setFocus();
    QTest::keyClick(p->lvArticulos, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{"NO HAY LOTES DEFINIDOS PARA ESTE ARTICULO"});
    EXPECT_EQ(prompts.mostrados.size(), 0);
    EXPECT_EQ(p->focusWidget(), p->lvPresentaciones);
    p->lvPresentaciones2->setFocus();
    // With no lot to choose, Enter on the unit list opens no count window.
    QTest::keyClick(p->lvPresentaciones2, Qt::Key_Return);
    EXPECT_FALSE(Forms::existe<Cajas>());

    // Choosing another article empties the three lists.
    teclear(p->Articulo, "PT-00");
    QTest::keyClick(p->Articulo, Qt::Key_Return);
    p->lvArticulos->setFocus();
    QTest::keyClick(p->lvArticulos, Qt::Key_Return);
    // Drops the messages from loading the first article.
    mensajes();
    ASSERT_GT(p->lvPresentaciones2->count(), 0);
    QTest::mouseClick(p->lvArticulos->viewport(), Qt::LeftButton, {},
                      p->lvArticulos->visualItemRect(p->lvArticulos->ListItem(2)).center());
    // Clicking another article clears all three lists before anything is picked.
    EXPECT_EQ(p->lvPresentaciones->count() + p->lvPresentaciones2->count() + p->lvLotes->count(), 0);

    // Esc in the search box closes the picker and gives the order window back.
    teclear(p->Articulo, "");
    QTest::keyClick(p->Articulo, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<Picker>());
    ASSERT_ESPERAR(o->isEnabled());
    // The picker saved nothing; order 1 still has its single line.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM AperturasCajasLineas"), "1");
}

TEST_F(AperturasTest, ActualizarShowsTheRefusalTextAndNothingOnSuccess)
{
    auto* l = abrirLista();
    nuevosEnvios();
    // Right after opening, the first order is the selected one, highlighted: the button applies it.
    ASSERT_EQ(l->lvData->SelectedItem(), l->lvData->ListItem(1));
    EXPECT_TRUE(l->lvData->ListItem(1)->isSelected());
    QTest::mouseClick(l->cActualizar, Qt::LeftButton);
    // OPCION='D' applies order 1 for the current user, and no prompt appears on success.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetProdAbrirCajas @OPCION='D', @NUMERO=1, @USUARIO='admin'"});
    EXPECT_EQ(prompts.mostrados.size(), 0);
    EXPECT_EQ(estadoApertura(1), "APLICADA");
    // Stock of each presentation in lot 0 at B02 after the order is applied.
    EXPECT_DOUBLE_EQ(ku(202, 0, "B02"), 1800);
    EXPECT_DOUBLE_EQ(ku(201, 0, "B02"), 5200);
    // The row still reads PENDIENTE, because the list does not reload after Update.
    EXPECT_EQ(ListView::texto(l->lvData->ListItem(1), 4), "PENDIENTE") << "the list reloads only when activated";

    // A second Update on the same order is refused. The server's text is shown as an information
    // prompt titled ERROR.
    QTest::mouseClick(l->cActualizar, Qt::LeftButton);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, "La orden de apertura 1 ya fue aplicada");
    EXPECT_EQ(prompts.mostrados[0].titulo, "ERROR");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);

    // A line of an applied order is not deleted; the refusal shows.
    prompts.limpiar();
    auto* o = abrirOrden(l, "1");
    // Selects the line by its hidden id text.
    clicEnItem(o->lvData, ListView::texto(o->lvData->ListItem(1)));
    soltar(o->lvData, Qt::Key_Delete);
    EXPECT_EQ(prompts.textos(), QStringList{"La orden de apertura 1 ya fue aplicada"});
    EXPECT_EQ(o->lvData->count(), 1);
}

TEST_F(AperturasTest, AnEmptyListDoesNothing)
{
    // Lines are deleted before their orders, which leaves no orders at all.
    servidor().query("DELETE FROM AperturasCajasLineas");
    servidor().query("DELETE FROM AperturasCajas");
    auto* l = abrirLista();
    nuevosEnvios();
    QTest::mouseClick(l->cModificar, Qt::LeftButton);
    QTest::mouseClick(l->cActualizar, Qt::LeftButton);
    l->lvData->setFocus();
    QTest::keyClick(l->lvData, Qt::Key_Return);
    // With no rows, Modify, Update and Enter send nothing and open no window.
    EXPECT_EQ(nuevosEnvios(), QStringList{});
    EXPECT_FALSE(Forms::existe<Orden>());
    EXPECT_TRUE(l->isEnabled());
}

TEST_F(AperturasTest, ColumnWidthsPersistPerUserAndTheLineIdStaysHidden)
{
    // C1 and C3 are columns 0 and 2 of the order window, because the numbering starts at 1. The
    // list's own section has nothing saved.
    ini::escribir(ini(), "admin-AbrirData", "C1", "2000");
    ini::escribir(ini(), "admin-AbrirData", "C3", "3000");
    auto* l = abrirLista();
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(l->lvData->colAncho(c), 1440) << "no saved widths";
    l->lvData->setColAncho(2, 2400);
    auto* o = abrirOrden(l, "1");
    EXPECT_TRUE(o->lvData->colOculta(0));
    // The 3000 saved as C3 comes back as column 2.
    EXPECT_EQ(o->lvData->colAncho(2), 3000);
    o->lvData->setColAncho(3, 3600);
    o->close();
    ASSERT_ESPERAR(l->isEnabled());
    l->close();
    ASSERT_ESPERAR(!Forms::existe<Con>());
    // The list's column 2 is saved as C3. Columns that were left alone, such as the last one, C7,
    // are saved as well.
    EXPECT_EQ(ini::leer(ini(), "admin-Abrir", "C3"), "2400");
    EXPECT_EQ(ini::leer(ini(), "admin-Abrir", "C7"), "1440");
    // The hidden line-id column is saved with a width of 0.
    EXPECT_EQ(ini::leer(ini(), "admin-AbrirData", "C1"), "0");
    EXPECT_EQ(ini::leer(ini(), "admin-AbrirData", "C4"), "3600");

    // The same user gets them back; another user has his own.
    l = abrirLista();
    EXPECT_EQ(l->lvData->colAncho(2), 2400);
    l->close();
    ASSERT_ESPERAR(!Forms::existe<Con>());
    // Under another user's sections nothing is saved, so the column falls back to 1440.
    gIdUsuario = "bodega";
    l = abrirLista();
    EXPECT_EQ(l->lvData->colAncho(2), 1440);
}
