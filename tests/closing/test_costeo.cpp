/*
 * Exercises the cost check opened from menu option PM2: the list of finished orders, the costing
 * with its wait window, the cost detail and its editable final price, the validation summary, the
 * variations catalogue and the cost breakdown. costear selects a row, calls Costear, waits for the
 * wait window and then for the detail, so every test that costs an order takes the same path.
 * Expected figures are worked out again in SQL against the seeded tables and compared with the
 * formatted grid text. Each dialog disables the window below it, and closing it must enable that
 * window again. Several tests change seed rows or add a trigger through servidor().query before
 * opening the list.
 */
#include "orders/OrdenesTest.h"
#include "EdicionGrid.h"
#include "ClicUsuario.h"
#include "closing/frmCat_ArticulosVariaciones.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "closing/frmMov_OrdenContaDet2.h"
#include "closing/frmMov_OrdenContaTemp.h"
#include "closing/frmMov_OrdenProduccionDetalleGastos.h"
#include "db/ServerCall.h"
#include <QTabWidget>
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QTimer>

namespace {

// Helpers to open the list, find an order's row, cost it and check that a cell's text fits its
// column.
class CosteoTest : public OrdenesTest {
protected:
    // Returns only once the list is the active window.
    frmMov_OrdenConta* abrirLista()
    {
        EXPECT_TRUE(abrirVentana(QStringLiteral("PM2")));
        return esperarActiva<frmMov_OrdenConta>();
    }
    // Scans column 1 from row 1, past the header, and returns -1 when the order is not listed,
    // which tests use to show that an order has left the list.
    static int fila(frmMov_OrdenConta* l, int orden)
    {
        for (int r = 1; r < l->vsData->Rows(); ++r)
            if (l->vsData->TextMatrix(r, 1) == QString::number(orden))
                return r;
        return -1;
    }
    // Double-click on the order and wait for its cost detail.
    frmMov_OrdenContaDet* costear(frmMov_OrdenConta* l, int orden)
    {
        // EXPECT_GT rather than ASSERT, because the helper returns a pointer; with -1 the row is
        // still set.
        const int r = fila(l, orden);
        EXPECT_GT(r, 0);
        l->vsData->setRow(r);
        l->Costear();
        EXPECT_FALSE(l->isEnabled());
        auto* t = esperarActiva<frmMov_OrdenContaTemp>();
        EXPECT_EQ(t->Label1->text(), "Costeando !!!");
        // The detail can be slow to appear, so this wait allows 5000 ms, and the wait window has
        // to show first.
        EXPECT_TRUE(QTest::qWaitFor([] { return Forms::existe<frmMov_OrdenContaDet>(); }, 5000));
        return esperarActiva<frmMov_OrdenContaDet>();
    }
    // Reads the query's text as a double; an empty text gives 0.
    double num(const QString& s) { return sql(s).toDouble(); }

    // The cell's text, in the cell's own font, fits the column the grid gives it.
    static bool cabe(const FlexGrid* g, int fila, int col)
    {
        QFont f = g->font();
        f.setBold(g->CellFontBold(fila, col));
        // Measures in a font that matches the cell's boldness and requires a 6 px margin inside
        // the column width.
        const int texto = QFontMetrics(f).horizontalAdvance(g->TextMatrix(fila, col));
        return texto + 6 <= g->columnWidth(col);
    }
};

} // namespace

TEST_F(CosteoTest, ListShowsFinishedOrdersAndTheDetailMatchesTheCostingModel)
{
    auto* l = abrirLista();
    EXPECT_EQ(l->windowTitle(), QString::fromUtf8("Verificación Contable"));
    // Every finished order, closed or not; nothing validated or in process.
    QStringList ordenes;
    for (int r = 1; r < l->vsData->Rows(); ++r)
        ordenes << l->vsData->TextMatrix(r, 1);
    // Only 1007, 1008 and 1009 are listed, in that order.
    EXPECT_EQ(ordenes, (QStringList{"1007", "1008", "1009"}));
    const QString producto = l->vsData->TextMatrix(fila(l, 1007), 4);

    auto* d = costear(l, 1007);
    // The detail's product label is the list's column 4 with two leading spaces.
    EXPECT_EQ(d->Producto->text(), "  " + producto);
    EXPECT_TRUE(d->isMaximized());
    EXPECT_EQ(d->vsData->Cols(), 29);
    EXPECT_EQ(d->vsData->TextMatrix(0, 27), "Precio Final");
    ASSERT_EQ(d->vsData->Rows(), 2);

    // Independently from the seed: sugar 150 KU at 8 less the registered 50 KU return; 100 bags at 0.8.
    const double mp = 150 * 8 - 50 * 8, me = 100 * 0.8;
    const double gastos = num("SELECT SUM(CantidadFinal*Costo) FROM OrdenCostos WHERE IdOrdenProduccion=1007");
    const double labor = num("SELECT IFNULL(SUM(oo.HorasValidas*pc.Costo),0) FROM OrdenOperarios oo JOIN Operarios o USING (IdOperario)"
                             " JOIN ProduccionCostos pc ON pc.IdCostoProduccion=o.IdCostoProduccion WHERE oo.IdOrdenProduccion=1007");
    const double kilos = num("SELECT IFNULL(KilosProducidos,Kilos) FROM OrdenPresentaciones WHERE IdOrdenProduccion=1007");
    // total = 800 + 80 + gastos + labor, since 150 x 8 - 50 x 8 = 800 and 100 x 0.8 = 80; column
    // 13 divides it by the produced kilos, or by the planned kilos when none were recorded.
    const double total = mp + me + gastos + labor;
    // Local money is "Q. " with thousands separators and four decimals, the format of the cost
    // columns.
    const auto local = [](double v) { return "Q. " + Format(v, QStringLiteral("##,##0.0000")); };
    EXPECT_EQ(d->vsData->TextMatrix(1, 8), local(mp));
    EXPECT_EQ(d->vsData->TextMatrix(1, 9), local(me));
    EXPECT_EQ(d->vsData->TextMatrix(1, 10), local(gastos + labor));
    EXPECT_EQ(d->vsData->TextMatrix(1, 12), local(total));
    EXPECT_EQ(d->vsData->TextMatrix(1, 13), local(total / kilos));
    // Column 25, the suggested price, is in dollars with the "$. " prefix.
    EXPECT_TRUE(d->vsData->TextMatrix(1, 25).startsWith("$. "));
    EXPECT_EQ(d->vsData->TextMatrix(1, 27), d->vsData->TextMatrix(1, 25)); // no final price yet: the suggested one
    // Costing stamps FechaCosteo on the order header.
    EXPECT_FALSE(sql("SELECT FechaCosteo FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007").isEmpty());

    // Closing the detail reloads and re-enables the list.
    d->close();
    // processEvents lets the close reach the list before its enabled state is read.
    QApplication::processEvents();
    EXPECT_TRUE(l->isEnabled());
}

TEST_F(CosteoTest, FinalPriceAcceptsThousandsAndRefusesText)
{
    auto* l = abrirLista();
    auto* d = costear(l, 1007);
    // Only the final price opens an editor.
    editarCelda(d->vsData, 1, 27, "1,234.5");
    EXPECT_TRUE(mensajes().isEmpty());
    // After the edit the cell shows two decimals and a thousands comma while 1234.5 is stored; the
    // reload through GetCostosOrden shows four decimals.
    EXPECT_EQ(d->vsData->TextMatrix(1, 27), "$. 1,234.50");
    EXPECT_EQ(sql("SELECT Precio FROM CosteoLineas WHERE IdOrdenProduccion=1007"), "1234.5");
    d->GetCostosOrden();
    EXPECT_EQ(d->vsData->TextMatrix(1, 27), "$. 1,234.5000");

    // Text, and a figure past the range of money, are refused and the stored price shows again.
    for (const char* malo : {"abc", "1e300"}) {
        editarCelda(d->vsData, 1, 27, malo);
        const QStringList m = mensajes();
        ASSERT_EQ(m.size(), 1) << malo;
        // For 1e300 the message must be the range one; for "abc" only the count of messages is
        // checked.
        if (QByteArray(malo) == "1e300") {
            EXPECT_TRUE(m[0].startsWith("Precio Final: El valor \"1e300\" esta fuera del rango permitido")) << m[0].toStdString();
        }
        EXPECT_EQ(d->vsData->TextMatrix(1, 27), "$. 1,234.5000");
        EXPECT_EQ(sql("SELECT Precio FROM CosteoLineas WHERE IdOrdenProduccion=1007"), "1234.5");
    }

    // The user clicks the price and opens its editor with F2 (a double-click opens the variations here),
    // then leaves it with Esc: the cell shows as it was.
    {
        FlexGrid* g = d->vsData;
        clicCelda(g, 1, 27);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* ed = editorAbierto(g);
        ASSERT_TRUE(ed);
        // The editor opens on the number without the "$. " prefix, and Esc brings back the
        // prefixed text.
        EXPECT_EQ(ed->text(), "1,234.5000");
        QTest::keyClick(ed, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(g->TextMatrix(1, 27), "$. 1,234.5000");
        EXPECT_TRUE(mensajes().isEmpty());
    }

    const QString costo = d->vsData->TextMatrix(1, 12);
    // The total-cost column opens no editor and its text stays as it was.
    EXPECT_FALSE(intentarEdicion(d->vsData, 1, 12));
    EXPECT_EQ(d->vsData->TextMatrix(1, 12), costo);

    // The price is stored as typed (to the server's four decimals); the cell's two decimals only show it.
    editarCelda(d->vsData, 1, 27, "12.3456");
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(d->vsData->TextMatrix(1, 27), "$. 12.35");
    EXPECT_EQ(sql("SELECT Precio FROM CosteoLineas WHERE IdOrdenProduccion=1007"), "12.3456");
}

TEST_F(CosteoTest, RejectionAsksThenSendsTheOrderBackToClosing)
{
    gIdUsuario = QStringLiteral("costos");
    auto* l = abrirLista();
    auto* d = costear(l, 1008);
    // A No leaves the detail open and the order still closed, with Cerrada at 1.
    prompts.respuestas = {Respuesta::No};
    d->btRechazar->click();
    EXPECT_EQ(mensajes(), QStringList{"Rechazar la orden la retornara al proceso de Cierre, DEBE NOTIFICAR AL USUARIO"});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(sql("SELECT Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1008"), "1");

    // A Yes closes the detail, reopens the order (Cerrada 0) and enables the list again, where
    // 1008 is still listed.
    prompts.respuestas = {Respuesta::Si};
    d->btRechazar->click();
    QApplication::processEvents();
    EXPECT_FALSE(Forms::existe<frmMov_OrdenContaDet>());
    EXPECT_EQ(sql("SELECT Cerrada FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1008"), "0");
    EXPECT_TRUE(l->isEnabled());
    EXPECT_GT(fila(l, 1008), 0);
}

TEST_F(CosteoTest, ClosingTheWaitWindowEarlyGivesTheListBack)
{
    auto* l = abrirLista();
    l->vsData->setRow(fila(l, 1007));
    l->Costear();
    auto* t = esperarActiva<frmMov_OrdenContaTemp>();
    // Closing the wait window before the detail appears gives the list back at once.
    t->close();
    QApplication::processEvents();
    EXPECT_TRUE(l->isEnabled());
    // After a wait of 1.3 s there is still no detail and no FechaCosteo, so the early close
    // stopped the costing.
    QTest::qWait(1300);
    EXPECT_FALSE(Forms::existe<frmMov_OrdenContaDet>());
    EXPECT_TRUE(sql("SELECT FechaCosteo FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007").isEmpty());
}

// A costing whose figures leave the range is refused with the server's message; the detail does not open on the
// previous costing and the list takes over again.
TEST_F(CosteoTest, ACostingPastTheRangeIsSaidAndOpensNoDetail)
{
    // Each cost of 1007 within the range, their sum in its labour cost past it.
    servidor().query(QStringLiteral("UPDATE OrdenCostos SET CantidadFinal=3999999999.9999, Costo=25 WHERE IdTabla=312"), {});
    servidor().query(QStringLiteral("UPDATE OrdenOperarios SET HorasValidas=3999999999.9999 WHERE IdTabla=410"), {});
    auto* l = abrirLista();
    l->vsData->setRow(fila(l, 1007));
    l->Costear();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenContaTemp>());
    // The server's message comes through prompts as the only one, and it names the labour cost of
    // a presentation.
    const QStringList m = prompts.textos();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Costo MO (presentacion ")) << m[0].toStdString();
    EXPECT_FALSE(Forms::existe<frmMov_OrdenContaDet>());
    EXPECT_TRUE(l->isEnabled());
    // FechaCosteo stays empty, so the refused costing stored nothing.
    EXPECT_TRUE(sql("SELECT FechaCosteo FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1007").isEmpty());
}

TEST_F(CosteoTest, MenuCostCheckOpensTheDetailReadOnly)
{
    // FechaCosteo is cleared and 1008 is costed once from the list before the menu view is opened.
    servidor().query(QStringLiteral("UPDATE PRODUCCIONORDENENC SET FechaCosteo=NULL WHERE IDORDENPRODUCCION=1008"), {});
    auto* l = abrirLista();
    costear(l, 1008)->close();
    l->close();
    QApplication::processEvents();
    // PX0 opens the detail directly with the order number as its argument; its label shows the
    // number, and the update and reject buttons are hidden.
    ASSERT_TRUE(abrirVentana(QStringLiteral("PX0"), QStringLiteral("1008")));
    auto* d = esperarActiva<frmMov_OrdenContaDet>();
    EXPECT_EQ(d->Producto->text(), "1008");
    EXPECT_FALSE(d->btActualizar->isVisible());
    EXPECT_FALSE(d->btRechazar->isVisible());
    ASSERT_EQ(d->vsData->Rows(), 2);
    const QString precio = d->vsData->TextMatrix(1, 27);
    EXPECT_FALSE(intentarEdicion(d->vsData, 1, 27));
    EXPECT_EQ(d->vsData->TextMatrix(1, 27), precio); // no editor, the "$. " stays
}

TEST_F(CosteoTest, ValidationSummaryRefusalAndSuccess)
{
    gIdUsuario = QStringLiteral("costos");
    auto* l = abrirLista();
    // 1009's cost per kilo is far outside the allowed range of its presentation.
    auto* d = costear(l, 1009);
    // Update opens the validation summary and disables the detail.
    d->btActualizar->click();
    auto* v = esperarActiva<frmMov_OrdenContaDet2>();
    EXPECT_EQ(v->IdOrdenProduccion->text(), "1009");
    EXPECT_FALSE(d->isEnabled());
    // 17 rows: a header and 16 lines from packaging-material output to the variation percentage,
    // with rows 6 and 12 left blank as separators.
    ASSERT_EQ(v->vsData->Rows(), 17);
    EXPECT_EQ(v->vsData->TextMatrix(1, 1), "Salida Material Empaque Inventario");
    EXPECT_EQ(v->vsData->TextMatrix(16, 1), "Variacion (%)");
    for (int r : {6, 12})
        EXPECT_EQ(v->vsData->TextMatrix(r, 1) + v->vsData->TextMatrix(r, 2), "");
    // The send log is cleared, so the check below covers only this click: the refused validation
    // sends nothing that carries @Opcion='28'.
    nuevosEnvios();
    v->btActualizar->click();
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Presentacion 301: variacion de costo")) << m[0].toStdString();
    for (const QString& e : nuevosEnvios())
        EXPECT_FALSE(e.contains("@Opcion='28'")) << e.toStdString();
    EXPECT_TRUE(v->isVisible());
    // The order stays in state F.
    EXPECT_EQ(estado(1009), "F");

    // "Salir" gives the detail back.
    v->btRegresar->click();
    QApplication::processEvents();
    EXPECT_TRUE(d->isEnabled());
    d->close();
    QApplication::processEvents();

    // 1008 has no allowed-variation row: its product enters stock and the order is validated.
    const QString antes = sql("SELECT IFNULL(SUM(CantidadKU),0) FROM Existencias e JOIN OrdenPresentaciones op ON"
                              " op.IdPresentacion=e.IdPresentacion WHERE op.IdOrdenProduccion=1008");
    d = costear(l, 1008);
    d->btActualizar->click();
    v = esperarActiva<frmMov_OrdenContaDet2>();
    v->btActualizar->click();
    QApplication::processEvents();
    EXPECT_TRUE(mensajes().isEmpty());
    // A passed validation moves 1008 to state V and out of the list (fila gives -1), and its
    // presentations' stock changes.
    EXPECT_EQ(estado(1008), "V");
    EXPECT_FALSE(Forms::existe<frmMov_OrdenContaDet2>());
    EXPECT_FALSE(Forms::existe<frmMov_OrdenContaDet>());
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(fila(l, 1008), -1);
    EXPECT_NE(sql("SELECT IFNULL(SUM(CantidadKU),0) FROM Existencias e JOIN OrdenPresentaciones op ON"
                  " op.IdPresentacion=e.IdPresentacion WHERE op.IdOrdenProduccion=1008"),
              antes);
}

TEST_F(CosteoTest, VariationsCheckPriceRangeFirstAndSaveAddsHistory)
{
    gIdUsuario = QStringLiteral("costos");
    auto* l = abrirLista();
    auto* d = costear(l, 1009);
    d->vsData->setRow(1);
    d->Variaciones();
    auto* v = esperarActiva<frmCat_ArticulosVariaciones>();
    EXPECT_EQ(v->IdPresentacion->text(), "301");
    // Locked boxes must show the start of long text, with the cursor at 0.
    for (QLineEdit* c : {v->Descripcion, v->Presentacion, v->Proveedor})
        EXPECT_EQ(c->cursorPosition(), 0) << "locked boxes show the start of their text";
    EXPECT_EQ(mensajes(), QStringList{});
    EXPECT_EQ(v->CostoMaximo->text(), "10.00");
    EXPECT_EQ(v->CostoMinimo->text(), "-10.00");
    ASSERT_EQ(v->vsData->Rows(), 2);

    // Both the cost pair and the price pair are reversed, but only the price message appears, so
    // the price range is checked first.
    v->CostoMaximo->setText("1");
    v->CostoMinimo->setText("5");
    v->PrecioMaximo->setText("1");
    v->PrecioMinimo->setText("5");
    v->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"La variacion minima en precio no puede ser mayor a la maxima"});
    // A non-numeric minimum is reported by the name of its box.
    v->PrecioMinimo->setText("abc");
    v->btActualizar->click();
    EXPECT_EQ(mensajes(), QStringList{"El Precio Minimo debe ser valor numerico"});

    // Six characters limit the typing only: a figure the window formats shows whole.
    v->Margen->clear();
    QTest::keyClicks(v->Margen, "1234567");
    EXPECT_EQ(v->Margen->text(), "123456");
    v->Margen->setText("1,000.00");
    EXPECT_EQ(v->Margen->text(), "1,000.00");

    // Equal bounds pass; a thousands comma is dropped.
    v->CostoMaximo->setText("1,000");
    v->CostoMinimo->setText("1,000");
    v->PrecioMinimo->setText("1");
    v->Margen->setText("30");
    v->btActualizar->click();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(v->vsData->Rows(), 3);
    EXPECT_EQ(v->CostoMaximo->text(), "1,000");
    // Both columns store 1000.0 while the box keeps showing 1,000.
    EXPECT_EQ(sql("SELECT CostoMaximo || '/' || CostoMinimo FROM VariacionesPresentacion WHERE IdPresentacion=301"), "1000.0/1000.0");
    EXPECT_EQ(sql("SELECT Margen FROM Presentaciones WHERE IdPresentacion=301").toDouble(), 30.0);

    v->btRegresar->click();
    QApplication::processEvents();
    EXPECT_TRUE(d->isEnabled());
}

TEST_F(CosteoTest, BreakdownShowsFiveTabsTotalsAndWaste)
{
    // Two lines: 100 kg with 2 kg waste and 300 kg with 6 kg waste, 2 % overall.
    servidor().query(QStringLiteral("UPDATE OrdenPresentaciones SET Cantidad=100, Kilos=100, CantidadProducida=98, KilosProducidos=98"
                                    " WHERE IdOrdenProduccion=1007"), {});
    servidor().query(QStringLiteral("INSERT INTO OrdenPresentaciones (IdOrdenProduccion, IdPresentacion, Cantidad, Kilos,"
                                    " CantidadProducida, KilosProducidos, IdBodega) VALUES (1007,305,300,300,294,294,'B03')"), {});
    auto* l = abrirLista();
    auto* d = costear(l, 1007);
    // cDetalle opens the breakdown with five tabs and the first one selected, and disables the
    // detail.
    d->cDetalle->click();
    auto* w = esperarActiva<frmMov_OrdenProduccionDetalleGastos>();
    EXPECT_EQ(w->windowTitle(), "Detalle de Costos Ordenes de Produccion");
    EXPECT_EQ(w->SSTab1->count(), 5);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_FALSE(d->isEnabled());

    // The last row of the labour grid holds the bold total of costs plus labour, and the row above
    // it is blank.
    const int mo = w->vsDataMO->Rows() - 1;
    const double gastos = num("SELECT SUM(CantidadFinal*Costo) FROM OrdenCostos WHERE IdOrdenProduccion=1007");
    const double labor = num("SELECT IFNULL(SUM(oo.HorasValidas*pc.Costo),0) FROM OrdenOperarios oo JOIN Operarios o USING (IdOperario)"
                             " JOIN ProduccionCostos pc ON pc.IdCostoProduccion=o.IdCostoProduccion WHERE oo.IdOrdenProduccion=1007");
    EXPECT_EQ(w->vsDataMO->TextMatrix(mo, 6), Format(gastos + labor, QStringLiteral("##,##0.0000")));
    EXPECT_TRUE(w->vsDataMO->CellFontBold(mo, 6));
    EXPECT_EQ(w->vsDataMO->TextMatrix(mo - 1, 6), "");

    // vsOP has a header, two lines and a totals row; the totals show 8.0000 kilos of waste (2 + 6)
    // and 2.0000, which is 8 of 400 kilos, in red bold.
    ASSERT_EQ(w->vsOP->Rows(), 4);
    EXPECT_EQ(w->vsOP->TextMatrix(3, 9), "2.0000");
    EXPECT_EQ(w->vsOP->TextMatrix(3, 8), "8.0000");
    EXPECT_EQ(w->vsOP->CellForeColor(1, 8), QColor(0xFF, 0, 0));
    EXPECT_EQ(w->vsOP->CellForeColor(3, 9), QColor(0xFF, 0, 0));
    EXPECT_TRUE(w->vsOP->CellFontBold(3, 9));

    const int mp = w->vsMP->Rows() - 1;
    EXPECT_TRUE(w->vsMP->CellFontBold(mp, 11));

    // Every bold total shows whole in its column.
    const struct {
        FlexGrid* g;
        std::initializer_list<int> cols;
    } totales[] = {{w->vsDataMO, {6}}, {w->vsOP, {7, 8, 9}}, {w->vsMP, {10, 11}}, {w->vsME, {10, 11}}};
    // Each bold total is checked with cabe, so its column is wide enough for the bold text.
    for (const auto& t : totales)
        for (int c : t.cols)
            EXPECT_TRUE(cabe(t.g, t.g->Rows() - 1, c))
                << t.g->objectName().toStdString() << " col " << c << " '" << t.g->TextMatrix(t.g->Rows() - 1, c).toStdString()
                << "' in " << t.g->columnWidth(c) << " px";

    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(d->isEnabled());
}

// The product's entry and the validation are one unit: a failed validation leaves the product out of stock,
// the presentation's cost as it was and the order where it was.
TEST_F(CosteoTest, FailedValidationUndoesTheProductEntry)
{
    gIdUsuario = QStringLiteral("costos");
    const QString existencia = "SELECT printf('%.4f', IFNULL(SUM(CantidadKU),0)) FROM Existencias WHERE IdPresentacion=304";
    const QString antes = sql(existencia);
    // The trigger aborts any update that sets Estado to 'V', so the validation fails with the
    // trigger's text.
    servidor().query(QStringLiteral("CREATE TRIGGER falla_validacion BEFORE UPDATE OF Estado ON PRODUCCIONORDENENC"
                                    " WHEN NEW.Estado='V' BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"),
                     {});
    auto* l = abrirLista();
    auto* d = costear(l, 1008);
    QTest::mouseClick(d->btActualizar, Qt::LeftButton, {}, d->btActualizar->rect().center());
    auto* v = esperarActiva<frmMov_OrdenContaDet2>();
    QTest::mouseClick(v->btActualizar, Qt::LeftButton, {}, v->btActualizar->rect().center());
    QApplication::processEvents();
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("falla de prueba")) << m[0].toStdString();
    // "F0" means state F with the EPT flag at 0; the stock, the cost of 9.5000 and the count of
    // EPT movements are also unchanged.
    EXPECT_EQ(sql("SELECT Estado || EPT FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1008"), "F0");
    EXPECT_EQ(sql(existencia), antes);
    EXPECT_EQ(sql("SELECT printf('%.4f', Costo) FROM Presentaciones WHERE IdPresentacion=304"), "9.5000");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Movimientos WHERE IdOrdenProduccion=1008 AND Tipo='EPT'"), "0");
    EXPECT_TRUE(v->isVisible());

    // Without the failure the same click validates.
    servidor().query(QStringLiteral("DROP TRIGGER falla_validacion"), {});
    QTest::mouseClick(v->btActualizar, Qt::LeftButton, {}, v->btActualizar->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(sql("SELECT Estado || EPT FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1008"), "V1");
}

// Two workstations on the validation of one order: the second one is told the order is already validated,
// and nothing enters stock twice.
TEST_F(CosteoTest, SecondValidationSaysTheOrderIsAlreadyValidated)
{
    gIdUsuario = QStringLiteral("costos");
    auto* l = abrirLista();
    auto* d = costear(l, 1008);
    QTest::mouseClick(d->btActualizar, Qt::LeftButton, {}, d->btActualizar->rect().center());
    auto* v = esperarActiva<frmMov_OrdenContaDet2>();

    // The other workstation validates first.
    for (const char* opcion : {"", "28"}) {
        // Stands in for the other workstation: first the EPT call, then zubSetOrdenProduccion with
        // Opcion 28, both as user "otro" and with an empty Error.
        db::ServerCall c(QString::fromLatin1(*opcion ? "zubSetOrdenProduccion" : "zubSetOrdenProduccionEPT"));
        if (*opcion)
            c.text(QStringLiteral("Opcion"), QString::fromLatin1(opcion));
        c.integer(QStringLiteral("IdOrdenProduccion"), 1008).text(QStringLiteral("IdUsuario"), QStringLiteral("otro"));
        ASSERT_EQ(servidor().call(c).value(0, QStringLiteral("Error")).str(), "");
    }
    const QString existencia = "SELECT printf('%.4f', IFNULL(SUM(CantidadKU),0)) FROM Existencias WHERE IdPresentacion=304";
    const QString antes = sql(existencia);
    const QString movimientos = "SELECT COUNT(*) FROM Movimientos WHERE IdOrdenProduccion=1008 AND Tipo='EPT'";
    const QString entradas = sql(movimientos);
    // At least one EPT movement exists, so a second entry would show up as a changed count.
    ASSERT_NE(entradas, "0");

    QTest::mouseClick(v->btActualizar, Qt::LeftButton, {}, v->btActualizar->rect().center());
    QApplication::processEvents();
    // The second workstation gets the already-validated message, and the stock and movement count
    // stay as the first one left them.
    EXPECT_EQ(mensajes(), QStringList{"La orden 1008 ya fue validada"});
    EXPECT_EQ(estado(1008), "V");
    EXPECT_EQ(sql(existencia), antes);
    EXPECT_EQ(sql(movimientos), entradas);
}
