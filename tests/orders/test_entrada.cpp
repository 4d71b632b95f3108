/*
 * Drives the order entry window as a user would: new orders built from the formula version picker,
 * the save's checks in the order it makes them, lot lookup and generation, changes to existing
 * orders, the stock check and its detail, and figures at the top of the server's range.
 * EntradaTest adds nuevaConV11, which presses "N" and then calls elegirV11. elegirV11 opens the
 * picker by releasing F1 on the formula field, searches "naranja" and takes the single result.
 * Tests read prompts through mensajes and sent statements through nuevosEnvios, calling
 * nuevosEnvios first to discard earlier traffic before the action they check.
 */
#include "OrdenesTest.h"
#include "Foco.h"
#include "lookup/zConsultas.h"
#include "orders/frmMov_FormulasCon.h"
#include "orders/frmMov_OrdenesDetExis.h"
#include "orders/frmMov_OrdenesNew.h"
#include "orders/frmMov_OrdenesVerifica.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include <QTabBar>
#include <QImage>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Left click at the widget's centre, the QTest default position.
void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

} // namespace

class EntradaTest : public OrdenesTest {
protected:
    // "Nueva" in the list, then the version picker from the formula field: V11 chosen.
    frmMov_OrdenesNew* nuevaConV11(frmMov_OrdenesCon* l)
    {
        pulsar(l, "N");
        auto* w = esperarActiva<frmMov_OrdenesNew>();
        EXPECT_TRUE(l->isEnabled()) << "a new order leaves the list enabled";
        elegirV11(w);
        return w;
    }
    // The version picker from the formula field: V11 chosen.
    void elegirV11(frmMov_OrdenesNew* w)
    {
        // The picker is opened by releasing F1 on the field. While the picker is open the entry
        // window is disabled, as the next check expects.
        QTest::keyRelease(w->IdFormula, Qt::Key_F1);
        auto* p = esperarActiva<frmMov_FormulasCon>();
        EXPECT_FALSE(w->isEnabled());
        QTest::keyClicks(p->Consulta, "naranja");
        // The search box upper-cases what is typed.
        EXPECT_EQ(p->Consulta->text(), "NARANJA");
        QTest::keyClick(p->Consulta, Qt::Key_Return);
        EXPECT_EQ(p->lvData->count(), 1);
        p->lvData->setFocus();
        QTest::keyClick(p->lvData, Qt::Key_Return);
        // Choosing with Return closes the picker and enables the entry window again. Both are
        // waited for, not checked at once.
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::existe<frmMov_FormulasCon>(); }));
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isEnabled(); }));
    }
};

TEST_F(EntradaTest, NewOrderFromTheVersionPickerIsCheckedGeneratedAndSaved)
{
    // 302 weighs 2.5 kg a unit in this copy of the plant.
    servidor().query("UPDATE Presentaciones SET Factor=2.5 WHERE IdPresentacion=302");
    auto* l = abrirLista();
    auto* w = nuevaConV11(l);
    EXPECT_EQ(w->Numero->text(), "Automatico");
    EXPECT_EQ(w->Fecha->text(), "05-mar-2025");
    EXPECT_EQ(w->TipoOrden->Text(), "Envasado");
    EXPECT_EQ(tag(w->TipoOrden), "1");
    EXPECT_EQ(tag(w->IdFormula), "11");
    EXPECT_EQ(w->IdFormula->text(), "REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(w->IdVersionFormula->text(), "VERSION MEJORADA");
    // Two presentation rows plus the header row; row 2 is presentation 302, with its units at
    // 0.00.
    ASSERT_EQ(w->vsData->Rows(), 4);
    EXPECT_EQ(w->vsData->TextMatrix(2, 1), "302");
    EXPECT_EQ(w->vsData->TextMatrix(2, 5), "0.00");
    EXPECT_EQ(w->vsGastos->Rows(), 5);
    EXPECT_EQ(w->vsOperarios->Rows(), 4) << "the three active operators";

    // Checks in their order, each with its message; nothing is sent.
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"La cantidad a producir no puede ser CERO"});
    editarCelda(w->vsData, 2, 5, "10");
    // Column 6 is units times the factor: 10 × 2.5 = 25.00.
    EXPECT_EQ(w->vsData->TextMatrix(2, 6), "25.00");
    editarCelda(w->vsData, 1, 5, "1.5.0");
    EXPECT_EQ(w->vsData->TextMatrix(1, 5), "1.50") << "a second point is refused";
    // The suggested quantity sums column 6 of the lines: 25.00 + 1.50 = 26.50. The saved
    // presentation units sum to 10 + 1.5 = 11.5, as checked at the end.
    EXPECT_EQ(w->Cantidad->text(), "26.50");
    // A double click copies the suggested quantity into the quantity to produce.
    QTest::mouseDClick(w->CantidadPro, Qt::LeftButton);
    EXPECT_EQ(w->CantidadPro->text(), "26.50");
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Seleccione un Auditor de Calidad"});
    w->IdAuditorCalidad->setCurrentIndex(w->IdAuditorCalidad->findText("SOTO"));
    EXPECT_EQ(tag(w->IdAuditorCalidad), "2");
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"No hay operarios seleccionados"});
    // Lowercase "r" is stored as "R". A second "R" is refused with a message and the cell becomes
    // "M", and an unknown code such as "XX" is cleared.
    editarCelda(w->vsOperarios, 1, 3, "r");
    editarCelda(w->vsOperarios, 2, 3, "R");
    EXPECT_EQ(mensajes(), QStringList{"Solo puede haber un responsable"});
    EXPECT_EQ(w->vsOperarios->TextMatrix(2, 3), "M");
    editarCelda(w->vsOperarios, 3, 3, "XX");
    EXPECT_EQ(w->vsOperarios->TextMatrix(3, 3), "");
    EXPECT_EQ(w->vsOperarios->TextMatrix(1, 3), "R");
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe indicar el numero de lote a producir"});

    // Generated lot: the server's date, GT and a placeholder; expiry from the version's shelf life.
    clic(w->cLoteAutomatico);
    // Tag 0 marks a new lot. On save the ###### placeholder becomes the order number, giving
    // 20250305GT1017.
    EXPECT_EQ(w->Lote->text(), "20250305GT######");
    EXPECT_EQ(tag(w->Lote), "0");
    // Production on 2025-03-05 plus the version's shelf life gives 2026-03-05.
    EXPECT_EQ(w->fVencimiento->date(), QDate(2026, 3, 5));
    EXPECT_EQ(w->fProduccion->date(), QDate(2025, 3, 5));
    // An expiry on the production day is refused; the next day is accepted.
    w->fVencimiento->setDate(QDate(2025, 3, 5));
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Verifique la fecha de produccion y vencimiento del lote"});
    w->fVencimiento->setDate(QDate(2025, 3, 6));
    // The single quotes in the notes must come out doubled in the statement text, as the expected
    // Exec shows.
    w->Observaciones->setPlainText("ENTREGA 'URGENTE'");

    nuevosEnvios();
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    const QStringList envios = nuevosEnvios();
    // @IdLote=0 asks for a new lot, named after order 1017, the number this save receives.
    EXPECT_TRUE(envios.contains(
        "Exec zubSetOrdenProduccion @OPCION='02', @IdVersionFormula=11, @CStandard=1, @IdOrdenProduccion=1017, "
        "@Cantidad=26.5, @IdLote=0, @IdAuditorCalidad=2, @NumeroLote='20250305GT1017', @FProd='20250305', "
        "@FVenc='20250306', @IdUsuario='admin', @TipoOrden=1, @IgnoraTipo='N', @Observaciones='ENTREGA ''URGENTE'''"))
        << envios.join('\n').toStdString();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    EXPECT_EQ(estado(1017), "P");
    EXPECT_EQ(sql("SELECT l.Numero_Lote FROM PRODUCCIONORDENENC o JOIN Lotes l ON l.IdLote=o.IdLote WHERE "
                  "o.IDORDENPRODUCCION=1017"),
              "20250305GT1017");
    EXPECT_EQ(sql("SELECT Observaciones FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1017"), "ENTREGA 'URGENTE'");
    // Two presentation lines whose units sum to 10 + 1.5 = 11.5.
    EXPECT_EQ(sql("SELECT COUNT(*) || '/' || SUM(Cantidad) FROM OrdenPresentaciones WHERE IdOrdenProduccion=1017"), "2/11.5");
    EXPECT_EQ(sql("SELECT group_concat(IdOperario || Participacion) FROM OrdenOperarios WHERE IdOrdenProduccion=1017"),
              "1R,3M") << "operators listed by name";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM OrdenMateriales WHERE IdOrdenProduccion=1017 AND Clase='MP'"), "4")
        << "the save exploded the version's components";
    EXPECT_EQ(l->vsData->TextMatrix(1, 1), "1017");
    EXPECT_EQ(l->vsData->TextMatrix(1, 7), "Pendiente");
    EXPECT_TRUE(l->isEnabled());
}

// A version chosen again reloads its presentations at 0.00, and the suggested quantity with them: the save is
// refused for a zero suggested quantity instead of writing an order without a presentation line.
TEST_F(EntradaTest, AVersionChosenAgainSumsTheSuggestedQuantityAgain)
{
    auto* l = abrirLista();
    auto* w = nuevaConV11(l);
    editarCelda(w->vsData, 1, 5, "10");
    EXPECT_EQ(w->Cantidad->text(), "10.00");
    elegirV11(w);
    EXPECT_EQ(w->vsData->TextMatrix(1, 5), "0.00");
    EXPECT_EQ(w->Cantidad->text(), "0.00");

    w->CantidadPro->setText("10");
    w->IdAuditorCalidad->setCurrentIndex(w->IdAuditorCalidad->findText("SOTO"));
    editarCelda(w->vsOperarios, 1, 3, "R");
    clic(w->cLoteAutomatico);
    nuevosEnvios();
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"La cantidad a producir debe ser mayor que cero"});
    EXPECT_TRUE(nuevosEnvios().filter("zubSetOrdenProduccion").isEmpty());
    // No header row for 1017 shows that nothing was written.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1017"), "0");
    EXPECT_TRUE(w->isVisible());
}

TEST_F(EntradaTest, ARefusedLineKeepsNothingAndTheWindowKeepsWhatWasTyped)
{
    auto* l = abrirLista();
    auto* w = nuevaConV11(l);
    editarCelda(w->vsData, 1, 5, "10");
    editarCelda(w->vsData, 2, 5, "20");
    w->CantidadPro->setText("20");
    // Index 0 picks the first auditor in the box.
    w->IdAuditorCalidad->setCurrentIndex(0);
    editarCelda(w->vsOperarios, 1, 3, "R");
    clic(w->cLoteAutomatico);
    // The second presentation leaves the formula behind the window's back.
    servidor().query("DELETE FROM FormulaPresentaciones WHERE IdFormula=1 AND IdPresentacion=302");
    mensajes();
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8("Presentación REFRESCO NARANJA BOLSA 500 G: La presentacion 302 no "
                                                        "pertenece a la formula")});
    EXPECT_TRUE(w->isVisible());
    // Header, presentation lines and generated lot are all absent, so the refused line kept
    // nothing of the save.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1017"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM OrdenPresentaciones WHERE IdOrdenProduccion=1017"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Lotes WHERE Numero_Lote LIKE '20250305GT%'"), "0");
    EXPECT_EQ(w->Lote->text(), "20250305GT######") << "the field keeps what was typed";
    EXPECT_EQ(w->vsData->TextMatrix(2, 5), "20");

    // Once the line may go again, the retry takes a new number and names the lot after it.
    servidor().query("INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion) VALUES (1, 302)");
    clic(w->btActualizar);
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    // The retry is expected as 1018, which implies that the refused attempt used up 1017.
    EXPECT_EQ(estado(1018), "P");
    EXPECT_EQ(sql("SELECT l.Numero_Lote FROM PRODUCCIONORDENENC o JOIN Lotes l ON l.IdLote=o.IdLote WHERE "
                  "o.IDORDENPRODUCCION=1018"),
              "20250305GT1018");
}

TEST_F(EntradaTest, LotLookupOfferTheVersionsLotsAndNeedsAFormulaFirst)
{
    auto* l = abrirLista();
    pulsar(l, "N");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    // Both the F1 lot lookup and the automatic-lot box need a formula first, so each gives the
    // same message.
    QTest::keyRelease(w->Lote, Qt::Key_F1);
    clic(w->cLoteAutomatico);
    EXPECT_EQ(mensajes(), (QStringList{"Primero debe seleccionar una formula", "Primero debe seleccionar una formula"}));
    w->close();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());

    w = nuevaConV11(l);
    QTest::keyRelease(w->Lote, Qt::Key_F1);
    auto* z = esperarActiva<zConsultas>();
    EXPECT_FALSE(w->isEnabled());
    // Return on an empty search lists the version's lots; the first is L1001, with id 810.
    QTest::keyClick(z->Consulta, Qt::Key_Return);
    ASSERT_GE(z->lvData->count(), 1);
    EXPECT_EQ(ListView::texto(z->lvData->ListItem(1), 1), "L1001");
    z->lvData->setFocus();
    QTest::keyClick(z->lvData, Qt::Key_Return);
    ASSERT_ESPERAR(w->isEnabled());
    EXPECT_EQ(tag(w->Lote), "810");
    EXPECT_EQ(w->Lote->text(), "L1001");
    // Taking an existing lot also takes its production date, 2025-03-04.
    EXPECT_EQ(w->fProduccion->date(), QDate(2025, 3, 4));
    // Any typed key makes it a new lot.
    w->Lote->setFocus();
    QTest::keyClick(w->Lote, Qt::Key_A);
    EXPECT_EQ(tag(w->Lote), "0");
}

TEST_F(EntradaTest, ModifyFillsEveryTabOnceAndRefusedOrdersOpenNothing)
{
    auto* l = abrirLista();
    elegirOrden(l, 1002);
    pulsar(l, "M");
    // Order 1002 is Confirmada, so Modificar only shows the message and opens no window.
    EXPECT_EQ(mensajes(), QStringList{"Solo se pueden modificar ordenes pendientes; la orden 1002 esta Confirmada"});
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesNew>());

    elegirOrden(l, 1001);
    nuevosEnvios();
    pulsar(l, "M");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    // Modify disables the list while the window is open, unlike a new order.
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(w->Numero->text(), "1001");
    EXPECT_FALSE(w->IdFormula->isEnabled());
    EXPECT_EQ(w->IdFormula->text(), "REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(w->IdVersionFormula->text(), "VERSION MEJORADA");
    EXPECT_EQ(w->CantidadPro->text(), "200.00");
    EXPECT_EQ(w->Cantidad->text(), "200.00");
    EXPECT_EQ(w->Lote->text(), "L1001");
    EXPECT_EQ(tag(w->Lote), "810");
    EXPECT_EQ(w->IdAuditorCalidad->Text(), "MENDEZ");
    EXPECT_EQ(w->Observaciones->toPlainText(), "ORDEN PENDIENTE DE CONFIRMAR");
    EXPECT_EQ(w->IdUsuarioCrea->text(), "planif");
    EXPECT_EQ(w->vsData->Rows(), 3);
    EXPECT_EQ(w->vsData->TextMatrix(2, 5), "200.00");
    EXPECT_EQ(w->vsGastos->Rows(), 3);
    EXPECT_EQ(w->vsOperarios->TextMatrix(1, 3), "R");
    // Counts the option-03 load statements for 1001; exactly one proves that every tab is filled
    // from a single load.
    int cargas = 0;
    for (const QString& s : nuevosEnvios())
        cargas += s.contains("@Opcion='03', @IdOrdenProduccion=1001");
    EXPECT_EQ(cargas, 1);

    // Coming back from the stock check does not reload; a quote in the lot and notes survives a save.
    clic(w->cVerificar);
    auto* v = esperarActiva<frmMov_OrdenesVerifica>();
    v->close();
    ASSERT_ESPERAR(w->isEnabled());
    EXPECT_TRUE(nuevosEnvios().filter("@Opcion='03'").isEmpty());
    w->Lote->setFocus();
    w->Lote->selectAll();
    QTest::keyClicks(w->Lote, "LOTE O'BRIEN");
    w->Observaciones->setPlainText("REVISAR 'SACOS'");
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    // Column 10 of the list shows the lot, already refreshed after the save.
    EXPECT_EQ(l->vsData->TextMatrix(filaDe(l, 1001), 10), "LOTE O'BRIEN");
    elegirOrden(l, 1001);
    pulsar(l, "M");
    w = esperarActiva<frmMov_OrdenesNew>();
    EXPECT_EQ(w->Lote->text(), "LOTE O'BRIEN");
    EXPECT_EQ(w->Observaciones->toPlainText(), "REVISAR 'SACOS'");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Lotes WHERE Numero_Lote='L1001'"), "0") << "the old generated lot went away";
}

TEST_F(EntradaTest, ALoadedTypeShowsTheServersTextAsAnEnabledBoxAndTabsKeepTheWindowsSize)
{
    auto* l = abrirLista();
    elegirOrden(l, 1014);
    pulsar(l, "M");
    mensajes();
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesNew>());
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    EXPECT_EQ(w->TipoOrden->Text(), "Fabricacion") << "the server's text, not one of the rows";
    EXPECT_EQ(tag(w->TipoOrden), "2");
    EXPECT_TRUE(w->TipoOrden->isEnabled());
    // Drawn in the box's text colour, not the grey of a hint: some text pixel is as dark as the text.
    const QImage img = w->TipoOrden->grab().toImage();
    const QColor texto = w->TipoOrden->palette().color(QPalette::Text);
    int oscuro = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width() / 2; ++x)
            oscuro = std::min(oscuro, qGray(img.pixel(x, y)));
    EXPECT_LE(oscuro, qGray(texto.rgb()) + 40);

    // Every tab, chosen by a click on the tab bar, leaves the window and its buttons where they were.
    const QSize tamano = w->size();
    const QPoint grabar = w->btActualizar->mapTo(w, QPoint());
    QTabBar* barra = w->TabOrden->tabBar();
    // Each tab is chosen by a click on its rectangle. processEvents lets any resize caused by the
    // change happen before the size and the button's position are compared.
    for (int i = 0; i < w->TabOrden->count(); ++i) {
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        QApplication::processEvents();
        EXPECT_EQ(w->TabOrden->currentIndex(), i);
        EXPECT_EQ(w->size(), tamano) << w->TabOrden->tabText(i).toStdString();
        EXPECT_EQ(w->btActualizar->mapTo(w, QPoint()), grabar) << w->TabOrden->tabText(i).toStdString();
    }
}

TEST_F(EntradaTest, StockCheckColoursTheBottleneckAndDetailsALotWithoutSupplier)
{
    auto* l = abrirLista();
    auto* w = nuevaConV11(l);
    clic(w->cVerificar);
    auto* v = esperarActiva<frmMov_OrdenesVerifica>();
    EXPECT_EQ(v->Formula->text(), "REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(tag(v->Version), "11");
    ASSERT_EQ(v->vsData->Rows(), 5);
    EXPECT_EQ(v->vsData->TextMatrix(1, 3), "MP-001");
    // An article with no supplier shows "Null" as the supplier id in column 2 and "N/A" as its
    // name in column 6.
    EXPECT_EQ(v->vsData->TextMatrix(1, 2), "Null");
    EXPECT_EQ(v->vsData->TextMatrix(1, 6), "N/A");
    EXPECT_EQ(v->vsData->TextMatrix(1, 7), "85.00");
    EXPECT_EQ(v->vsData->TextMatrix(1, 8), "2,525.00") << "the lot of 1012's anomaly holds -50";
    EXPECT_EQ(v->vsData->TextMatrix(1, 9), "50.00");
    EXPECT_EQ(v->vsData->TextMatrix(1, 10), "1,900.00");
    EXPECT_EQ(v->vsData->TextMatrix(3, 6), "SABORES Y AROMAS, S.A.");
    // Only row 4 has column 4 drawn in blue, which marks the bottleneck material.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(v->vsData->CellForeColor(r, 4) == QColor(0, 0, 255), r == 4) << r;

    v->vsData->setFocus();
    v->vsData->setRow(1);
    nuevosEnvios();
    // F10 on the current row opens the stock detail for it. The detail's query passes the supplier
    // id as the text 'Null'.
    QTest::keyClick(v->vsData, Qt::Key_F10);
    auto* d = esperarActiva<frmMov_OrdenesDetExis>();
    EXPECT_FALSE(v->isEnabled());
    EXPECT_EQ(d->Articulo->text(), "MP-001 - AZUCAR BLANCA");
    EXPECT_EQ(d->Proveedor->text(), "N/A");
    EXPECT_EQ(nuevosEnvios().value(0),
              "Exec zubGetOrdenProduccion @Opcion='24', @IdArticulo='MP-001', @IdTipoArticulo=1, @IdProveedor='Null'");
    ASSERT_EQ(d->vsData->Rows(), 5);
    EXPECT_EQ(d->vsData->TextMatrix(1, 4), "39.00") << "2000 KU less the assigned sack, in sacks of 50";
    QTest::keyClick(d->vsData, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesDetExis>());
    ASSERT_ESPERAR(v->isEnabled());
    EXPECT_EQ(v->vsData->CellForeColor(4, 4), QColor(0, 0, 255)) << "no reload on return";
}

TEST_F(EntradaTest, FirstChecksOfTheSaveAndThePickersKeys)
{
    auto* l = abrirLista();
    pulsar(l, "N");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    EXPECT_EQ(w->vsData->Rows(), 1) << "no presentations before a version";
    EXPECT_EQ(w->vsGastos->Rows(), 5) << "the cost items of version 0";
    nuevosEnvios();
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar una formula"});
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    // Esc in the list goes back to the search box; Esc there closes the picker and changes nothing.
    QTest::keyRelease(w->IdFormula, Qt::Key_F1);
    auto* p = esperarActiva<frmMov_FormulasCon>();
    QTest::keyClick(p->Consulta, Qt::Key_Return);
    EXPECT_EQ(p->lvData->count(), 4) << "an empty search lists every active version";
    EXPECT_EQ(nuevosEnvios().last(), "Exec zubGetFormulas @OPCION='L', @CONSULTA=''");
    p->lvData->setFocus();
    QTest::keyClick(p->lvData, Qt::Key_Escape);
    EXPECT_TRUE(conFoco(p->Consulta));
    QTest::keyClick(p->Consulta, Qt::Key_Escape);
    ASSERT_ESPERAR(!Forms::existe<frmMov_FormulasCon>());
    ASSERT_ESPERAR(w->isEnabled());
    // Closing without a choice leaves the formula tag empty.
    EXPECT_EQ(tag(w->IdFormula), "");

    // A version whose formula has no presentations, then one whose units are all 0.
    servidor().query("DELETE FROM FormulaPresentaciones WHERE IdFormula=1");
    w->close();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    w = nuevaConV11(l);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CantidadPro->setFocus();
    // The second point is dropped as it is typed. Leaving the field formats the value with
    // separators and two decimals, so 1234.5 becomes 1,234.50.
    QTest::keyClicks(w->CantidadPro, "1234.5.");
    EXPECT_EQ(w->CantidadPro->text(), "1234.5") << "a second point is refused";
    w->cVerificar->setFocus();
    EXPECT_EQ(w->CantidadPro->text(), "1,234.50");
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"No hay presentaciones asignadas a esta formula, no se puede producir"});
    // Putting back only presentation 301 gives a version whose lines all start at 0 units, so the
    // suggested quantity is zero and the save is refused.
    servidor().query("INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion) VALUES (1, 301)");
    w->close();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    w = nuevaConV11(l);
    w->CantidadPro->setText("10");
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"La cantidad a producir debe ser mayor que cero"});
}

// A quantity typed in full past the server's range is refused by the save, naming the field; nothing is
// written cut or rounded.
TEST_F(EntradaTest, AQuantityPastTheServersRangeIsRefusedNamingTheField)
{
    auto* l = abrirLista();
    auto* w = nuevaConV11(l);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->CantidadPro, Qt::LeftButton);
    QTest::keyClicks(w->CantidadPro, "1234567890123456");
    QTest::keyClick(w->CantidadPro, Qt::Key_Tab);
    EXPECT_EQ(w->CantidadPro->text(), "1234567890123456") << "kept as typed, for the message to quote";
    nuevosEnvios();
    // The range check runs on save, not on leaving the field, and no set statement goes out.
    clic(w->btActualizar);
    const QStringList vistos = mensajes();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].startsWith("Cantidad a Producir: El valor \"1234567890123456\" esta fuera")) << vistos[0].toStdString();
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());
}

// A cost line stored with four decimals goes back as it was loaded, not cut to the cell's two.
TEST_F(EntradaTest, ACostLineKeepsItsFourDecimalsOnASaveWithoutChanges)
{
    // Every cost line of 1001 gets four decimals; lineas counts the lines from the group_concat
    // text.
    servidor().query("UPDATE OrdenCostos SET Cantidad=1.2345 WHERE IdOrdenProduccion=1001");
    const QString guardado = "SELECT group_concat(Cantidad, '|') FROM OrdenCostos WHERE IdOrdenProduccion=1001";
    const int lineas = sql(guardado).split('|').size();
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    pulsar(l, "M");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    nuevosEnvios();
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    // One statement per line, each carrying 1.2345 unchanged.
    EXPECT_EQ(nuevosEnvios().filter("@CANTIDAD=1.2345").size(), lineas);
    EXPECT_EQ(sql(guardado).split('|').filter("1.2345").size(), lineas) << sql(guardado).toStdString();
}

// A cost line at the top of the figure range (at the cell's two decimals) is saved, shown again and saved again
// exactly as typed; one just past the top is refused as typed, and so is one the cell's rounding would take past it.
TEST_F(EntradaTest, AFigureAtTheTopOfTheRangeRoundTripsThroughSaveReopenAndSave)
{
    // A cost item at 1 a unit, so the line's cost is its quantity and stays within the range.
    servidor().query("UPDATE ProduccionCostos SET Costo=1");
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    pulsar(l, "M");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    const QString antes = w->vsGastos->TextMatrix(1, 4);
    // Range text shared by both refusals below.
    const QString rango = "esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).";
    for (const char* pasado : {"100000000000", "99999999999.99991"}) {
        // Each refused edit shows one message that names the field and quotes the text, and it
        // leaves the cell as it was.
        editarCelda(w->vsGastos, 1, 4, pasado);
        EXPECT_EQ(mensajes(), QStringList{QString("Cantidad: El valor \"%1\" ").arg(pasado) + rango});
        EXPECT_EQ(w->vsGastos->TextMatrix(1, 4), antes);
    }
    // The order's expenses together stay within the range too: the other line is left out.
    editarCelda(w->vsGastos, 2, 4, "0");
    editarCelda(w->vsGastos, 1, 4, "99999999999.99");
    nuevosEnvios();
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    // primera keeps the first save's cost statements, so the second save can be compared byte for
    // byte.
    const QStringList primera = nuevosEnvios().filter("@CANTIDAD=");
    ASSERT_FALSE(primera.filter("@CANTIDAD=99999999999.99").isEmpty()) << primera.join('\n').toStdString();
    const QString guardado = "SELECT group_concat(Cantidad, '|') FROM OrdenCostos WHERE IdOrdenProduccion=1001";
    EXPECT_EQ(sql(guardado).split('|').filter("99999999999.99").size(), 1) << sql(guardado).toStdString();
    const QString almacenado = sql(guardado);

    elegirOrden(l, 1001);
    pulsar(l, "M");
    w = esperarActiva<frmMov_OrdenesNew>();
    // Read through the model's display role to see the formatted figure as shown.
    EXPECT_EQ(w->vsGastos->model()->index(0, 4).data(Qt::DisplayRole).toString(), "99,999,999,999.99");
    // The presentation line's units at the cell's rounding: 99999999999.999 would show as 100,000,000,000.00.
    editarCelda(w->vsData, 1, 5, "99999999999.999");
    // The refused edit leaves the line unchanged, so the next save must repeat the first one
    // exactly.
    EXPECT_EQ(mensajes().size(), 1);
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesNew>());
    EXPECT_EQ(nuevosEnvios().filter("@CANTIDAD="), primera) << "saved again byte for byte";
    EXPECT_EQ(sql(guardado), almacenado);
}

// "Modificar" while order entry holds a new order the user has typed into asks before loading the chosen
// order over it: No keeps the list enabled and the new order as typed, Yes loads the chosen one. An
// untouched new order is replaced without a question.
TEST_F(EntradaTest, ModifyAsksBeforeDroppingANewOrderBeingTyped)
{
    const QString pregunta = "Hay una orden nueva sin grabar; si continua, lo ingresado se perdera. Desea continuar?";
    auto* l = abrirLista();
    // The user goes back to the list before choosing the order to modify.
    const auto volverALaLista = [l] {
        l->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(l));
    };
    pulsar(l, "N");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    volverALaLista();
    elegirOrden(l, 1001);
    // An untouched new order is replaced without a message; the window then shows 1001 and its
    // lot.
    pulsar(l, "M");
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Numero->text() == QString("1001"); })) << w->Numero->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Lote->text() == QString("L1001"); })) << w->Lote->text().toStdString();
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::existe<frmMov_OrdenesNew>(); }));

    w = nuevaConV11(l);
    editarCelda(w->vsData, 1, 5, "10");
    w->Observaciones->setFocus();
    QTest::keyClicks(w->Observaciones, "URGENTE");
    volverALaLista();
    elegirOrden(l, 1001);
    nuevosEnvios();
    // The queued No answers the question that this press raises.
    prompts.respuestas << Respuesta::No;
    pulsar(l, "M");
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto, pregunta);
    EXPECT_EQ(prompts.mostrados[0].titulo, "Modificar?");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(prompts.mostrados[0].botones, Botones::SiNo);
    mensajes();
    // Only one statement goes out, option 34 for 1001; nothing is loaded over the typed order.
    const QStringList envios = nuevosEnvios();
    ASSERT_EQ(envios.size(), 1) << envios.join('\n').toStdString();
    EXPECT_TRUE(envios[0].contains("@Opcion='34', @IdOrdenProduccion=1001"));
    EXPECT_TRUE(l->isEnabled());
    // The entry window comes back to the front with the typed units, notes and formula intact.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    EXPECT_EQ(w->Numero->text(), "Automatico");
    EXPECT_EQ(w->vsData->TextMatrix(1, 5), "10");
    EXPECT_EQ(w->Observaciones->toPlainText(), "URGENTE");
    EXPECT_EQ(tag(w->IdFormula), "11");

    volverALaLista();
    // With Yes the same question is asked, then 1001 loads and the list is disabled, as with any
    // modify.
    prompts.respuestas << Respuesta::Si;
    pulsar(l, "M");
    EXPECT_EQ(mensajes(), QStringList{pregunta});
    EXPECT_FALSE(l->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Numero->text() == QString("1001"); })) << w->Numero->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Observaciones->toPlainText() == QString("ORDEN PENDIENTE DE CONFIRMAR"); })) << w->Observaciones->toPlainText().toStdString();
}

// A cost line whose cost lands exactly on the top of the range is saved: ENERGIA ELECTRICA costs 1.5.
TEST_F(EntradaTest, ACostLineWhoseCostIsExactlyTheTopIsSaved)
{
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    pulsar(l, "M");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    // The last row whose description matches is used; 0 means the line was not found.
    int fila = 0;
    for (int r = 1; r < w->vsGastos->Rows(); ++r)
        if (w->vsGastos->TextMatrix(r, 2) == "ENERGIA ELECTRICA")
            fila = r;
    ASSERT_GT(fila, 0);
    // The order's expenses together stay within the range too: the other line is left out.
    editarCelda(w->vsGastos, fila == 1 ? 2 : 1, 4, "0");
    // 66666666666.6666 × 1.5 = 99999999999.9999, exactly the top of the range.
    editarCelda(w->vsGastos, fila, 4, "66666666666.6666");
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::existe<frmMov_OrdenesNew>(); }));
    // The stored quantity keeps all four decimals. The query reads cost item 2, so ENERGIA
    // ELECTRICA must be item 2 in the demo data.
    EXPECT_EQ(sql("SELECT Cantidad FROM OrdenCostos WHERE IdOrdenProduccion=1001 AND IdCostoProduccion=2"), "66666666666.6666");
}
