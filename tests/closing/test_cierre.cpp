/*
 * Drives the production-order closing window, opened from menu option PM6, through its lookup,
 * tabs, dialogs and final closing, and checks grids, messages and database rows. Each test sets
 * gIdUsuario first, since the refusals shown depend on the user. A lookup through buscar has to
 * load an order before the tab keys or the "C" closing do anything. Each dialog disables the main
 * window while it is open, so the tests wait for the dialog to be gone before they read the main
 * grids again. The tests compare mensajes() with the expected text after each action.
 */
#include "orders/OrdenesTest.h"
#include "ClicUsuario.h"
#include "ALaVista.h"
#include "ColumnasALaVista.h"
#include "EdicionGrid.h"
#include "closing/frmMov_OrdenesCierre.h"
#include "closing/frmMov_OrdenesCierre01.h"
#include "closing/frmMov_OrdenesCierre02.h"
#include "closing/frmMov_OrdenesCierre03.h"
#include "closing/frmMov_OrdenesCierre04.h"
#include "closing/frmMov_OrdenesCierreEV.h"
#include "platform/IdCombo.h"
#include "shell/Despacho.h"
#include "platform/core/Numeros.h"
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <functional>

namespace {

// Helpers that reach the window's widgets directly and send keys to them as a user would.
class CierreTest : public OrdenesTest {
protected:
    // EXPECT is used rather than ASSERT because a fatal assertion cannot sit in a function that
    // returns a pointer, so a failed open still returns what Formulario gives.
    frmMov_OrdenesCierre* abrir()
    {
        EXPECT_TRUE(abrirVentana(QStringLiteral("PM6")));
        auto* w = Formulario<frmMov_OrdenesCierre>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static void buscar(frmMov_OrdenesCierre* w, const QString& orden)
    {
        w->IdOrdenProduccion->setText(orden);
        // The box takes focus before Return, so the key arrives the same way a typed Enter would.
        w->IdOrdenProduccion->setFocus();
        QTest::keyClick(w->IdOrdenProduccion, Qt::Key_Return);
    }
    static void tecla(frmMov_OrdenesCierre* w, Qt::Key k)
    {
        // The function key goes to the tab bar, not to a grid, and tabActual() then shows which
        // tab the key chose.
        w->SSTab1->tabBar()->setFocus();
        QTest::keyClick(w->SSTab1->tabBar(), k);
    }
    static void elegirBodega(IdCombo* c, const QString& id)
    {
        // An ASSERT inside a void helper only leaves the helper, so the calling test goes on and a
        // failed pick shows up again in its later message check.
        ASSERT_TRUE(c->elegirId(id));
    }
};

} // namespace

TEST_F(CierreTest, LookupRefusesWhatCannotBeClosedAndLoadsAFinishedOrder)
{
    gIdUsuario = QStringLiteral("costos");
    auto* w = abrir();
    EXPECT_EQ(w->windowTitle(), "Cierre de Orden de Produccion");
    // Tabs 3 and 4 start hidden, and tab 3 stays hidden even after F9 selects it further down.
    EXPECT_FALSE(w->SSTab1->isTabVisible(3));
    EXPECT_FALSE(w->SSTab1->isTabVisible(4));
    // Function keys before a lookup select nothing.
    for (Qt::Key k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F9}) {
        tecla(w, k);
        EXPECT_EQ(w->tabActual(), 0);
    }
    // Each refused order leaves the box enabled and the product grid with only its header row, so
    // the next number can be typed at once: 9999 does not exist, 1005 is unfinished and 1008 is
    // already closed.
    for (auto [orden, texto] : {std::pair{"9999", "La orden 9999 no existe"}, std::pair{"1005", "La orden 1005 no ha sido finalizada"},
                                std::pair{"1008", "La orden 1008 ya fue cerrada"}}) {
        buscar(w, QString::fromLatin1(orden));
        EXPECT_EQ(mensajes(), QStringList{QString::fromLatin1(texto)});
        EXPECT_TRUE(w->IdOrdenProduccion->isEnabled());
        EXPECT_EQ(w->vsDetalle->Rows(), 1);
    }
    buscar(w, "1007");
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(w->Formula->text(), "AZUCAR FRACCIONADA - FRACCIONADO ESTANDAR");
    // A successful lookup locks the order box; here only "N" or a completed closing unlock it
    // again.
    EXPECT_FALSE(w->IdOrdenProduccion->isEnabled());
    ASSERT_EQ(w->vsDetalle->Rows(), 2);
    EXPECT_EQ(w->vsDetalle->TextMatrix(1, 6), "100.00");
    EXPECT_EQ(w->vsDetalle->TextMatrix(1, 9), "PRODUCTO TERMINADO");
    // Row 1 is selected after the load, so Enter on the grid acts on the first product without a
    // click.
    EXPECT_EQ(w->vsDetalle->Row(), 1);

    // F6: the sugar line with its registered return is green; its delivered lot below.
    tecla(w, Qt::Key_F6);
    ASSERT_EQ(w->tabActual(), 1);
    ASSERT_EQ(w->vsMP->Rows(), 2);
    EXPECT_EQ(w->vsMP->TextMatrix(1, 8), "50.00");
    // A green foreground marks a raw-material line with a registered return, and column 8 holds
    // that returned quantity.
    EXPECT_EQ(w->vsMP->CellForeColor(1, 2), QColor(0, 128, 0));
    ASSERT_EQ(w->vsMPDetalle->Rows(), 2);
    EXPECT_EQ(w->vsMPDetalle->TextMatrix(1, 6), "3.00");
    tecla(w, Qt::Key_F9);
    // F9 selects tab 3 while the strip still hides it, and vsEV loads the one seeded container.
    EXPECT_EQ(w->tabActual(), 3);
    EXPECT_FALSE(w->SSTab1->isTabVisible(3));
    ASSERT_EQ(w->vsEV->Rows(), 2);
    EXPECT_EQ(w->vsEV->TextMatrix(1, 2), "ME-005");
    // F9 again reloads the hidden tab like any other.
    servidor().query(QStringLiteral("DELETE FROM EnvasesVacios WHERE IdTabla=3500"), {});
    tecla(w, Qt::Key_F9);
    EXPECT_EQ(w->vsEV->Rows(), 1);
    // The strip still marks tab 1: a click on its heading brings the raw material back.
    QTest::mouseClick(w->SSTab1->tabBar(), Qt::LeftButton, {}, w->SSTab1->tabBar()->tabRect(1).center());
    EXPECT_EQ(w->tabActual(), 1);
    EXPECT_TRUE(w->vsMP->isVisible());

    // "N" empties the window; the box takes a new number.
    w->pulsar("N");
    EXPECT_TRUE(w->IdOrdenProduccion->isEnabled());
    EXPECT_EQ(w->vsDetalle->Rows(), 1);
    EXPECT_EQ(w->tabActual(), 0);
    EXPECT_FALSE(w->SSTab1->isTabEnabled(1));
}

TEST_F(CierreTest, ProducedQuantityDialogResetsKilosRefusesZeroAndReloads)
{
    // The auditor user may not modify closings, so Enter on the product is refused and no dialog
    // opens.
    gIdUsuario = QStringLiteral("auditor");
    auto* w = abrir();
    buscar(w, "1007");
    w->vsDetalle->setFocus();
    QTest::keyClick(w->vsDetalle, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{"Su usuario no puede modificar cierres"});
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesCierre01>());

    // The same key under costos opens the produced-quantity dialog, and the main window stays
    // disabled until it closes.
    gIdUsuario = QStringLiteral("costos");
    QTest::keyClick(w->vsDetalle, Qt::Key_Return);
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesCierre01>());
    auto* d = Formulario<frmMov_OrdenesCierre01>();
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d->CantidadP->text(), "100.00");
    EXPECT_EQ(d->KilosP->text(), "100.00");
    EXPECT_EQ(tag(d->IdBodega), "B03");
    d->CantidadP->setFocus();
    d->CantidadP->selectAll();
    // Typing into the quantity resets the kilos to 0.00, so a changed quantity never keeps kilos
    // worked out for the old one.
    QTest::keyClick(d->CantidadP, Qt::Key_0);
    EXPECT_EQ(d->KilosP->text(), "0.00");
    // Zero is refused on save and the dialog stays open for a new value.
    d->Grabar();
    EXPECT_EQ(mensajes(), QStringList{"La cantidad producida no puede ser cero"});
    d->CantidadP->setText("95");
    d->Grabar();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre01>());
    EXPECT_TRUE(w->isEnabled());
    // The grid reloads after the save: quantity 95 with kilos reset to 0 gives 95.00 kilos,
    // because for this product 100 units were 100.00 kilos, a factor of 1.
    EXPECT_EQ(w->vsDetalle->TextMatrix(1, 6), "95.00");
    EXPECT_EQ(w->vsDetalle->TextMatrix(1, 7), "95.00"); // kilos 0 take quantity x factor
    EXPECT_EQ(w->vsDetalle->Row(), 1);
}

TEST_F(CierreTest, ReturnDialogTurnsQuantitiesIntoKilosAndBack)
{
    // Each case sets a factor, types a quantity and, if given, kilos, and then reads both boxes
    // after the leave handlers have run.
    struct Caso {
        const char* factor;
        const char* cantidad;
        const char* kilos; // typed after the quantity, "" for none
        const char* cantidadFinal;
        const char* kilosFinal;
    };
    // Traces: 10 x 25 = 250 kilos; 50 kilos / 25 = 2 units when the quantity is 0; a quantity of 2
    // is kept when 60 kilos follow; with factor 0 the quantity stays 0 and there is no division.
    const Caso casos[] = {
        {"25", "10", "", "10.0000", "250.0000"},
        {"25", "0", "50", "2.0000", "50.0000"},
        {"25", "2", "60", "2.0000", "60.0000"},
        {"0", "0", "50", "0.0000", "50.0000"}, // no factor: the quantity stays 0
    };
    for (const Caso& c : casos) {
        auto* d = Formulario<frmMov_OrdenesCierre02>();
        // The tags and the Factor text are set before mostrar, so the dialog is shown already set
        // up, with the case's factor both in KilosDev's tag and in Factor.
        setTag(d, "E1MP");
        setTag(d->KilosDev, c.factor);
        d->Factor->setText(c.factor);
        mostrar(d);
        d->CantidadDev->setText(c.cantidad);
        // SalirCantidad is called directly instead of moving the focus, so the conversion runs
        // without a real focus change.
        d->SalirCantidad();
        if (*c.kilos) {
            d->KilosDev->setText(c.kilos);
            d->SalirKilos();
        }
        EXPECT_EQ(d->CantidadDev->text(), c.cantidadFinal) << c.factor << " " << c.cantidad << " " << c.kilos;
        EXPECT_EQ(d->KilosDev->text(), c.kilosFinal) << c.factor << " " << c.cantidad << " " << c.kilos;
        // Each case waits for the dialog to be gone, so the next iteration does not get the one
        // that is closing.
        d->close();
        ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre02>());
    }
}

TEST_F(CierreTest, ReturnsAreRegisteredListedDeletedAndTheClosingPutsThemBack)
{
    gIdUsuario = QStringLiteral("costos");
    auto* w = abrir();
    buscar(w, "1007");
    tecla(w, Qt::Key_F6);
    // A lot of 12.50 with factor 4 shows 50.0000 kilos.
    w->vsMPDetalle->setTextMatrix(1, 6, "12.50");
    w->vsMPDetalle->setTextMatrix(1, 10, "4");
    w->vsMPDetalle->setFocus();
    w->vsMPDetalle->setRow(1);
    // Enter on the lot opens the return dialog, where KilosD shows 12.50 x 4 = 50.0000 taken from
    // the edited cells in columns 6 and 10.
    QTest::keyClick(w->vsMPDetalle, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{});
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesCierre02>());
    auto* d = Formulario<frmMov_OrdenesCierre02>();
    EXPECT_EQ(d->KilosD->text(), "50.0000");
    d->close();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre02>());
    // GetOrdenMP reloads the raw-material tab and drops the edited cells, so the lot's kilos then
    // come from stored data: 150.0000.
    w->GetOrdenMP();

    w->vsMPDetalle->setFocus();
    w->vsMPDetalle->setRow(1);
    QTest::keyClick(w->vsMPDetalle, Qt::Key_Return);
    d = Formulario<frmMov_OrdenesCierre02>();
    EXPECT_EQ(d->KilosD->text(), "150.0000");
    EXPECT_EQ(d->Bodega->text(), "B01-MATERIA PRIMA");
    // The save checks run in order, quantity first and warehouse second, and each failure leaves
    // the dialog open.
    d->Grabar();
    EXPECT_EQ(mensajes(), QStringList{"La cantidad a devolver debe ser mayor que cero"});
    d->CantidadDev->setText("0.5");
    d->SalirCantidad();
    d->Grabar();
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar una bodega a devolver el producto"});
    elegirBodega(d->IdBodega, "B01");
    d->Grabar();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre02>());
    // The returned quantity goes from 50.00 to 75.00: the 0.5 just saved adds 25.
    EXPECT_EQ(w->vsMP->TextMatrix(1, 8), "75.00");
    EXPECT_EQ(w->vsMP->Row(), 1);

    // F8: both returns with four decimals; the new one is deleted after Yes.
    w->vsMP->setFocus();
    // F8 on the raw-material grid lists the registered returns: a header, the seeded 50 and the
    // new 25.
    QTest::keyClick(w->vsMP, Qt::Key_F8);
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesCierre03>());
    auto* l = Formulario<frmMov_OrdenesCierre03>();
    ASSERT_EQ(l->vsData->Rows(), 3);
    EXPECT_EQ(l->vsData->TextMatrix(1, 9), "50.0000");
    EXPECT_EQ(l->vsData->TextMatrix(2, 9), "25.0000");
    // Code, lot and quantity in view; the warehouse, a word, may be a scroll away when the names before
    // it take their room.
    EXPECT_EQ(columnasFuera(l->vsData, {2, 6, 9}), "") << "code, lot and quantity in view";
    EXPECT_EQ(cifrasFuera(l->vsData), "");
    l->vsData->setFocus();
    l->vsData->setRow(2);
    // The Yes queued in prompts answers the delete confirmation, whose text mensajes() then shows.
    prompts.respuestas = {Respuesta::Si};
    QTest::keyClick(l->vsData, Qt::Key_Delete);
    EXPECT_EQ(mensajes(), QStringList{"Desea eliminar el registro seleccionado"});
    EXPECT_EQ(l->vsData->Rows(), 2);
    // Esc closes the list, and the main grid shows the returned quantity back at 50.00.
    QTest::keyClick(l->vsData, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre03>());
    EXPECT_EQ(w->vsMP->TextMatrix(1, 8), "50.00");

    // "C": a wrong code is refused; the right one closes the order and the sack goes back to B01.
    const QString antes = sql("SELECT printf('%.4f', CantidadKU) FROM Existencias WHERE IdPresentacion=101 AND IdLote=801 AND IdBodega='B01'");
    w->pulsar("C");
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesCierre04>());
    auto* c = Formulario<frmMov_OrdenesCierre04>();
    // The closing dialog shows a six-character code in Confirma1 that has to be typed again into
    // Confirma2.
    EXPECT_EQ(c->Confirma1->text().size(), 6);
    c->Confirma2->setText("000000");
    c->Grabar();
    EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8("Codigo de confirmacion inválido!")});
    // A wrong code leaves the order open in the database.
    EXPECT_EQ(sql("SELECT Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007"), "0");
    c->Confirma2->setText(c->Confirma1->text());
    c->Grabar();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre04>());
    EXPECT_EQ(sql("SELECT Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007"), "1");
    // The closing puts the registered return of 50 back into B01's stock of presentation 101, lot
    // 801.
    EXPECT_DOUBLE_EQ(sql("SELECT CantidadKU FROM Existencias WHERE IdPresentacion=101 AND IdLote=801 AND IdBodega='B01'").toDouble(),
                     antes.toDouble() + 50);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->IdOrdenProduccion->isEnabled());
    EXPECT_EQ(w->vsDetalle->Rows(), 1);
    // The closed order is now refused by a new lookup, as 1008 was.
    buscar(w, "1007");
    EXPECT_EQ(mensajes(), QStringList{"La orden 1007 ya fue cerrada"});
}

TEST_F(CierreTest, ClosingAsksPO5FirstAndCodesRepeatFromRunToRun)
{
    // The planif user lacks option PO5, and that check comes before anything else, even with no
    // order loaded.
    gIdUsuario = QStringLiteral("planif");
    auto* w = abrir();
    w->pulsar("C");
    EXPECT_EQ(mensajes(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PO5], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});
    gIdUsuario = QStringLiteral("costos");
    w->pulsar("C"); // no order loaded: nothing opens
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesCierre04>());

    buscar(w, "1007");
    QStringList primera, segunda;
    for (QStringList* serie : {&primera, &segunda}) {
        // ReiniciarAleatorio restarts the random sequence, so the two series must match, while the
        // two codes within one series must differ.
        ReiniciarAleatorio();
        for (int i = 0; i < 2; ++i) {
            w->pulsar("C");
            auto* c = Formulario<frmMov_OrdenesCierre04>();
            serie->append(c->Confirma1->text());
            QTest::mouseClick(c->btRegresar, Qt::LeftButton);
            ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre04>());
        }
    }
    EXPECT_EQ(primera, segunda);
    EXPECT_NE(primera[0], primera[1]);
    // Each code is three two-digit pairs, each from 11 to 99.
    for (const QString& codigo : primera)
        for (int i = 0; i < 6; i += 2)
            EXPECT_TRUE(codigo.mid(i, 2).toInt() >= 11 && codigo.mid(i, 2).toInt() <= 99) << codigo.toStdString();
}

TEST_F(CierreTest, EmptyContainersArePickedSavedAsWholeNumbersAndDeleted)
{
    gIdUsuario = QStringLiteral("costos");
    auto* w = abrir();
    buscar(w, "1007");
    tecla(w, Qt::Key_F9);
    ASSERT_EQ(w->vsEV->Rows(), 2);
    clicParaEditar(w->vsEV, 1, 2); // the user's row, which the reload after the save does not bring back
    // Ins on the container grid opens the picker and disables the main window.
    QTest::keyClick(w->vsEV, Qt::Key_Insert);
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesCierreEV>());
    auto* p = Formulario<frmMov_OrdenesCierreEV>();
    EXPECT_FALSE(w->isEnabled());
    p->Consulta->setText("CUBETA");
    p->Consulta->setFocus();
    QTest::keyClick(p->Consulta, Qt::Key_Return);
    // At least a header plus one article match the search.
    ASSERT_GE(p->vsArticulos->Rows(), 2);
    // The search sizes the rows to their text, not to the grid's default height.
    for (int r = 0; r < p->vsArticulos->model()->rowCount(); ++r)
        EXPECT_LE(p->vsArticulos->rowHeight(r), QFontMetrics(p->vsArticulos->font()).height() + 8) << r;
    // Down moves from the search box into the results, and Enter picks the article and opens the
    // return dialog in container mode.
    QTest::keyClick(p->Consulta, Qt::Key_Down);
    QTest::keyClick(p->vsArticulos, Qt::Key_Return);
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierreEV>());
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesCierre02>());
    auto* d = Formulario<frmMov_OrdenesCierre02>();
    EXPECT_FALSE(w->isEnabled());
    // In container mode KilosDev is disabled and the lot is fixed as a single lot.
    EXPECT_FALSE(d->KilosDev->isEnabled());
    EXPECT_EQ(d->Lote->text(), "Lote Unico");
    d->CantidadDev->setFocus();
    // The box takes digits only, so "2.-5" types as 25 and containers stay whole numbers.
    QTest::keyClicks(d->CantidadDev, "2.-5");
    EXPECT_EQ(d->CantidadDev->text(), "25");
    d->Grabar();
    // A container save asks for a warehouse with a shorter message than the raw-material return
    // uses.
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar una bodega"});
    elegirBodega(d->IdBodega, "B05");
    d->Grabar();
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre02>());
    EXPECT_TRUE(w->isEnabled());
    // The reload gives three rows: the header, the seeded container and the new one at 25.00.
    ASSERT_EQ(w->vsEV->Rows(), 3);
    EXPECT_EQ(w->vsEV->TextMatrix(2, 6), "25.00");
    // No row is selected after the load, so Del at once deletes nothing.
    EXPECT_LT(w->vsEV->Row(), w->vsEV->FixedRows());
    EXPECT_EQ(w->vsEV->FilaVista(), -1);
    // The first call's result is discarded, and the call after Delete must hold no zubSet send, so
    // nothing was deleted on the server.
    nuevosEnvios();
    w->vsEV->setFocus();
    QTest::keyClick(w->vsEV, Qt::Key_Delete);
    EXPECT_EQ(w->vsEV->Rows(), 3);
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());

    // The arrows reach the new row from the grid's focus; Del removes that row, not the first.
    const QString primera = w->vsEV->TextMatrix(1, 1);
    w->vsEV->setFocus(Qt::TabFocusReason);
    // Down is pressed until row 2 is reached, and the test fails if a press does not move, so the
    // loop cannot spin forever.
    while (w->vsEV->Row() != 2) {
        const int antes = w->vsEV->Row();
        QTest::keyClick(w->vsEV, Qt::Key_Down);
        ASSERT_NE(w->vsEV->Row(), antes) << "an arrow did not move";
    }
    QTest::keyClick(w->vsEV, Qt::Key_Delete);
    ASSERT_EQ(w->vsEV->Rows(), 2);
    // Row 1 keeps its first-column text, so the row deleted was the new one.
    EXPECT_EQ(w->vsEV->TextMatrix(1, 1), primera);
}

// The keys go where the user types next: the return dialog opens in "Cantidad a Devolver", whichever window
// opens it, and after the final closing the next order number replaces the old one in the order box.
TEST_F(CierreTest, ReturnDialogAndFinalClosingPutTheKeysWhereTheUserTypesNext)
{
    gIdUsuario = QStringLiteral("costos");
    auto* w = abrir();
    buscar(w, "1007");
    // Clicks the centre of tab i in the strip, the way a user switches tabs.
    auto clicTab = [w](int i) {
        QTest::mouseClick(w->SSTab1->tabBar(), Qt::LeftButton, {}, w->SSTab1->tabBar()->tabRect(i).center());
    };
    const std::function<void()> aperturas[] = {
        // Enter on a delivered lot of the raw-material tab.
        [&] {
            clicTab(1);
            ASSERT_GT(w->vsMPDetalle->Rows(), 1);
            clicCelda(w->vsMPDetalle, 1, 2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        // Ins on the empty-container tab, then Enter on a container of the picker.
        [&] {
            clicTab(3);
            ASSERT_EQ(w->vsEV->Rows(), 1) << "none yet: the click lands on the empty grid";
            // A click on the empty grid's viewport gives it focus, so Ins reaches it as the focus
            // widget.
            QTest::mouseClick(w->vsEV->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
            auto* p = esperarActiva<frmMov_OrdenesCierreEV>();
            QTest::mouseClick(p->Consulta, Qt::LeftButton);
            QTest::keyClicks(p->Consulta, "CUBETA");
            QTest::keyClick(p->Consulta, Qt::Key_Return);
            QTest::keyClick(p->Consulta, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
    };
    for (const auto& abrirDevolucion : aperturas) {
        abrirDevolucion();
        auto* d = esperarActiva<frmMov_OrdenesCierre02>();
        // Whichever path opened it, the dialog has the focus in CantidadDev, as the typed 2
        // confirms.
        ASSERT_EQ(QApplication::focusWidget(), d->CantidadDev);
        QTest::keyClicks(QApplication::focusWidget(), "2");
        EXPECT_EQ(d->CantidadDev->text(), "2");
        QTest::mouseClick(d->btRegresar, Qt::LeftButton);
        ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre02>());
        // Regresar closes without saving, and the main window must be active again before the next
        // opening.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The closing starts from the toolbar button, as a user would start it.
    clicBoton(w->tbProduccion, "C");
    auto* c = esperarActiva<frmMov_OrdenesCierre04>();
    QTest::mouseClick(c->Confirma2, Qt::LeftButton);
    QTest::keyClicks(c->Confirma2, c->Confirma1->text());
    QTest::mouseClick(c->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesCierre04>());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // After a completed closing the order box is enabled and focused, so typing 1008 replaces its
    // text.
    ASSERT_EQ(QApplication::focusWidget(), w->IdOrdenProduccion);
    QTest::keyClicks(QApplication::focusWidget(), "1008");
    EXPECT_EQ(w->IdOrdenProduccion->text(), "1008");
}

// The order box takes ten digits: a number past 32 bits is refused with the range message before any
// lookup is sent.
TEST_F(CierreTest, OrderNumberPastThirtyTwoBitsIsRefusedBeforeTheLookup)
{
    gIdUsuario = QStringLiteral("costos");
    auto* w = abrir();
    QTest::mouseClick(w->IdOrdenProduccion, Qt::LeftButton);
    // Ten nines exceed 2147483647, the largest 32-bit signed value.
    QTest::keyClicks(w->IdOrdenProduccion, QStringLiteral("9999999999"));
    // The send log is cleared before Enter, so the empty check afterwards covers only this lookup.
    nuevosEnvios();
    QTest::keyClick(w->IdOrdenProduccion, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8("Orden de Producción #: El valor \"9999999999\" esta fuera del rango "
                                                        "permitido (de -2147483648 a 2147483647).")});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
}
