/*
 * Exercises the per-user stock watch: a list of watched products per warehouse, and an entry
 * window that searches a product, ticks warehouses and takes a minimum. MonitoreoTest builds on
 * the delivery fixture with helpers that open the list, open the entry window from its New button
 * and fill the entry window. entradas() counts the saved rows in MonitorSaldos. Enter in the
 * minimum box sends one save per ticked warehouse, then the window closes and the list reloads.
 */
#include "EntregasTest.h"
#include "delivery/frmMov_Monitoreo.h"
#include "delivery/frmMov_MonitoreoData.h"
#include "platform/ListView.h"
#include "shell/frmMenu.h"
#include <QPushButton>

// The stock watch on the demo database (user admin).
class MonitoreoTest : public EntregasTest {
protected:
    using Lista = frmMov_Monitoreo;
    using Entrada = frmMov_MonitoreoData;

    Lista* abrirMonitor()
    {
        return abrirActiva<Lista>();
    }

    // Clicking cNuevo opens the entry window, which becomes active and disables the list.
    Entrada* abrirEntrada(Lista* l)
    {
        QTest::mouseClick(l->cNuevo, Qt::LeftButton);
        return esperarActiva<Entrada>();
    }

    // Searches, ticks the warehouses and types the minimum; Enter is left to the caller.
    void llenar(Entrada* d, const QString& busca, const QStringList& bodegas, const QString& minimo)
    {
        teclear(d->Consulta, busca);
        QTest::keyClick(d->Consulta, Qt::Key_Return);
        // ListView items are numbered from 1; a warehouse is ticked when its text is one of the
        // given codes.
        for (int i = 1; i <= d->lvBodegas->count(); ++i)
            if (bodegas.contains(ListView::texto(d->lvBodegas->ListItem(i))))
                d->lvBodegas->setMarcado(d->lvBodegas->ListItem(i), true);
        teclear(d->Cantidad, minimo);
    }

    // Counts every watch row, for all users.
    int entradas() { return sql("SELECT COUNT(*) FROM MonitorSaldos").toInt(); }
};

TEST_F(MonitoreoTest, ThreeTickedWarehousesGiveThreeEntriesUnderOneMergedProduct)
{
    auto* l = abrirMonitor();
    // The title carries the user, the empty list has only its heading row, and the IdTabla column
    // stays hidden.
    EXPECT_EQ(l->windowTitle(), "Monitor de Existencias del usuario: admin");
    EXPECT_EQ(l->vsData->Rows(), 1);
    EXPECT_TRUE(l->vsData->ColHidden(Lista::ColIdTabla));

    auto* d = abrirEntrada(l);
    EXPECT_FALSE(l->isEnabled());
    ASSERT_EQ(d->lvBodegas->count(), 5) << "the active warehouses, none ticked";
    EXPECT_FALSE(ListView::marcado(d->lvBodegas->ListItem(1)));
    EXPECT_EQ(d->lvData->count(), 0);

    llenar(d, "naranja", {"B01", "B02", "B03"}, "25");
    // The search text is turned to capitals and finds one finished product.
    EXPECT_EQ(d->Consulta->text(), "NARANJA");
    ASSERT_EQ(d->lvData->count(), 1);
    EXPECT_EQ(ListView::texto(d->lvData->ListItem(1), 2), "REFRESCO EN POLVO NARANJA TERMINADO");
    // Earlier statements are discarded so that only those sent by Enter are compared.
    nuevosEnvios();
    QTest::keyClick(d->Cantidad, Qt::Key_Return);

    // One save per ticked warehouse, in list order, each with the same article, type, user and
    // minimum.
    QStringList guardados = nuevosEnvios().filter("zubSetMonitorSaldos");
    EXPECT_EQ(guardados, (QStringList{
                             "Exec zubSetMonitorSaldos @Opcion='A', @IdArticulo='PT-001', @IdTipoArticulo=4, @IdUsuario='admin', @IdBodega='B01', @Minimo=25",
                             "Exec zubSetMonitorSaldos @Opcion='A', @IdArticulo='PT-001', @IdTipoArticulo=4, @IdUsuario='admin', @IdBodega='B02', @Minimo=25",
                             "Exec zubSetMonitorSaldos @Opcion='A', @IdArticulo='PT-001', @IdTipoArticulo=4, @IdUsuario='admin', @IdBodega='B03', @Minimo=25"}));
    ASSERT_ESPERAR(!Forms::existe<Entrada>());
    ASSERT_ESPERAR(l->isEnabled());
    // After the reload the focus goes back to the list grid.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == l->vsData; }));
    // The heading plus three entries, each showing the minimum with two decimals.
    ASSERT_EQ(l->vsData->Rows(), 4);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(l->vsData->TextMatrix(r, Lista::ColArticulo), "REFRESCO EN POLVO NARANJA");
        EXPECT_EQ(l->vsData->TextMatrix(r, Lista::ColMinimo), "25.00");
    }
    EXPECT_TRUE(l->vsData->mergeCells());
    EXPECT_EQ(l->vsData->rowSpan(0, Lista::ColArticulo), 3) << "the product shows once over its warehouses";
    EXPECT_EQ(l->vsData->TextMatrix(2, Lista::ColBodega), "MATERIA PRIMA");

    // Delete asks about the warehouse of the current row only; No keeps it, Yes deletes it.
    l->vsData->setRow(2);
    // Two answers are queued: the first click gets No and keeps three entries, the second gets Yes
    // and leaves two.
    prompts.respuestas = {Respuesta::No, Respuesta::Si};
    QTest::mouseClick(l->cEliminar, Qt::LeftButton);
    EXPECT_EQ(entradas(), 3);
    QTest::mouseClick(l->cEliminar, Qt::LeftButton);
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_EQ(prompts.mostrados[0].texto, "Esta seguro de eliminar: MATERIA PRIMA del monitoreo?");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Eliminar");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(prompts.mostrados[0].botones, Botones::SiNo);
    EXPECT_EQ(entradas(), 2);
    EXPECT_EQ(l->vsData->Rows(), 3);

    // "Salida" closes the list and shows the menu again.
    Formulario<frmMenu>()->hide();
    QTest::mouseClick(l->cSalida, Qt::LeftButton);
    ASSERT_ESPERAR(Formulario<frmMenu>()->isVisible());
}

TEST_F(MonitoreoTest, AMissingMinimumOrProductSavesNothing)
{
    struct Caso {
        const char* busca;
        const char* minimo;
        bool mensaje;
    };
    // Minimums of "0", empty and a lone point are refused with a message; with no search no
    // product is chosen, and Enter with a valid minimum then sends nothing and shows nothing.
    const Caso casos[] = {{"naranja", "0", true}, {"naranja", "", true}, {"naranja", ".", true}, {nullptr, "25", false}};
    for (const Caso& k : casos) {
        auto* d = abrirEntrada(abrirMonitor());
        if (k.busca)
            llenar(d, k.busca, {"B01"}, k.minimo);
        else
            teclear(d->Cantidad, k.minimo);
        // Prompts and statements from opening and filling the window are cleared, so only what
        // Enter causes is checked.
        prompts.limpiar();
        nuevosEnvios();
        QTest::keyClick(d->Cantidad, Qt::Key_Return);
        EXPECT_EQ(nuevosEnvios().filter("zubSetMonitorSaldos").size(), 0) << k.minimo;
        EXPECT_EQ(prompts.textos(), k.mensaje ? QStringList{"Debe seleccionar una cantidad"} : QStringList{}) << k.minimo;
        if (k.mensaje) {
            EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
        }
        EXPECT_TRUE(Forms::existe<Entrada>());
        d->close();
        ASSERT_ESPERAR(!Forms::existe<Entrada>());
    }
    // Across all four cases no watch entry was written.
    EXPECT_EQ(entradas(), 0);
}

TEST_F(MonitoreoTest, KeysMoveBetweenTheListsAndTheMinimumBoxKeepsFiveDecimalKeys)
{
    auto* l = abrirMonitor();
    auto* d = abrirEntrada(l);
    // An empty search lists more than one product, so the product list has rows and can take the
    // focus.
    teclear(d->Consulta, "");
    QTest::keyClick(d->Consulta, Qt::Key_Return);
    ASSERT_GT(d->lvData->count(), 1);
    // Down and Return move the focus forward through search, products, warehouses and minimum;
    // Escape walks back and, from the search box, closes the window.
    QTest::keyClick(d->Consulta, Qt::Key_Down);
    EXPECT_EQ(d->focusWidget(), d->lvData);
    QTest::keyClick(d->lvData, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->lvBodegas);
    QTest::keyClick(d->lvBodegas, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->Cantidad);
    // Letters are dropped and only two digits after the point are kept: "1a2.5x678" becomes
    // "12.56".
    QTest::keyClicks(d->Cantidad, "1a2.5x678");
    EXPECT_EQ(d->Cantidad->text(), "12.56");
    QTest::keyClick(d->Cantidad, Qt::Key_Escape);
    EXPECT_EQ(d->focusWidget(), d->lvBodegas);
    QTest::keyClick(d->lvBodegas, Qt::Key_Escape);
    EXPECT_EQ(d->focusWidget(), d->lvData);
    QTest::keyClick(d->lvData, Qt::Key_Escape);
    EXPECT_EQ(d->focusWidget(), d->Consulta);
    QTest::keyClick(d->Consulta, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<Entrada>());
    ASSERT_ESPERAR(l->isEnabled());
}

TEST_F(MonitoreoTest, ARefusedEntryIsShownAndTheWindowStaysOpen)
{
    auto* l = abrirMonitor();
    auto* d = abrirEntrada(l);
    // B02 becomes inactive elsewhere after it was listed.
    servidor().query("UPDATE Bodegas SET Estado='I' WHERE IdBodega='B02'");
    llenar(d, "naranja", {"B01", "B02", "B03"}, "10");
    QTest::keyClick(d->Cantidad, Qt::Key_Return);
    // The server's refusal text is shown, and the window stays open for a correction.
    EXPECT_EQ(prompts.textos(), QStringList{"La bodega 'B02' no existe o esta inactiva"});
    EXPECT_TRUE(Forms::existe<Entrada>());
    // The heading plus one entry: only B01, sent before B02, was saved.
    EXPECT_EQ(l->vsData->Rows(), 2) << "what was saved before the refusal shows";
}
