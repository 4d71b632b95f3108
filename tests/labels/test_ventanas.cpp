/*
 * Drives the label windows through their widgets as a user would. The order list's ETQ button
 * opens the list of an order's presentations, a row of that list opens the label window filled
 * from it, and the tests use that window's size options, settings tab, hidden transport tab and
 * print button. The fixture records every prompt shown and every statement sent to the server, and
 * lets the printer dialog write to a PDF. Each test therefore checks messages, enabled states,
 * server traffic and the pages drawn. A window disables its caller while open and enables it again
 * on return, and the tests wait for that before going on.
 */
#include "EtiquetasTest.h"
#include "orders/frmMov_OrdenesCon.h"
#include "platform/Toolbar.h"
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QSet>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

namespace {

// Returns the texts of row r from column 1 onward, leaving column 0 out, so row 0 gives the
// headings.
QStringList fila(const FlexGrid* g, int r)
{
    QStringList out;
    for (int c = 1; c < g->Cols(); ++c)
        out << g->TextMatrix(r, c);
    return out;
}

} // namespace

TEST_F(EtiquetasTest, OrderListButtonOpensTheListOfPresentationsWithLotDatesAndQuantities)
{
    // Gives presentation 302 of order 1001 a quantity over a thousand, so that the list's
    // thousands separator and its removal on hand-over can both be checked.
    servidor().query(QStringLiteral("UPDATE OrdenPresentaciones SET Cantidad=1500 WHERE IdOrdenProduccion=1001 AND IdPresentacion=302"));
    auto* ordenes = Formulario<frmMov_OrdenesCon>();
    mostrar(ordenes);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ordenes));
    // Selects order 1001 by its code in column 1, because the ETQ button acts on the selected row.
    for (int r = 1; r < ordenes->vsData->Rows(); ++r)
        if (ordenes->vsData->TextMatrix(r, 1) == QLatin1String("1001"))
            ordenes->vsData->setRow(r);
    ordenes->tbProduccion->boton(QStringLiteral("ETQ"))->trigger();
    ASSERT_TRUE(Forms::existe<frmMov_OrdenesEtiquetas>());
    auto* l = Formulario<frmMov_OrdenesEtiquetas>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    EXPECT_FALSE(ordenes->isEnabled());
    EXPECT_EQ(tag(l), "1001");
    EXPECT_EQ(l->windowTitle(), "Impresion de Etiquetas");
    EXPECT_EQ(fila(l->vsData, 0), QStringList({"Codigo", "Articulo", "Presentacion", "Lote", "F. Prd.", "F. Ven.", "Cantidad"}));
    // The list has a heading row plus the two presentations of order 1001.
    ASSERT_EQ(l->vsData->Rows(), 3);
    EXPECT_EQ(fila(l->vsData, 1), QStringList({"PT-001", "REFRESCO EN POLVO NARANJA", "REFRESCO NARANJA BOLSA 1 KG", "L1001",
                                               "04/03/2025", "04/03/2026", "100"}));
    EXPECT_EQ(l->vsData->TextMatrix(2, 7), "1,500");
    // The list is loaded with option 36 of the production-order procedure for the selected order.
    EXPECT_EQ(enviados().filter("@Opcion='36'").last(), "Exec zubGetOrdenProduccion @Opcion='36', @IdOrdenProduccion=1001");

    // The quantity reaches the label window without its separator.
    auto* w = abrirEtiquetas(l, 2);
    // Row 2 shows "1,500" in the list but hands "1500" to the label window.
    EXPECT_EQ(w->cCantidad->text(), "1500");
    EXPECT_FALSE(l->isEnabled());
    w->btRegresar->click();
    ASSERT_ESPERAR(l->isEnabled());

    // Closing the list gives the order list back, not reloaded.
    const int enviadosAntes = int(enviados().size());
    l->close();
    ASSERT_ESPERAR(ordenes->isEnabled());
    EXPECT_EQ(enviados().size(), enviadosAntes);
}

TEST_F(EtiquetasTest, ListShowsNaForMissingDatesOnlyHeadingsForNoPresentationsAndReloadsOnReturn)
{
    // Order 1002 has one presentation with no dates, so both date columns show N/A.
    auto* l = abrirLista(1002);
    ASSERT_EQ(l->vsData->Rows(), 2);
    EXPECT_EQ(l->vsData->TextMatrix(1, 5), "N/A");
    EXPECT_EQ(l->vsData->TextMatrix(1, 6), "N/A");

    // A row without dates hands over none: empty pickers, options off.
    auto* w = abrirEtiquetas(l);
    EXPECT_EQ(w->cLote->text(), "L1002");
    // The date pickers stay empty instead of taking a default, and the production and expiry
    // options start off while the lot option stays on.
    EXPECT_TRUE(frmSys_Etiquetas::fechaVacia(w->cProduccion));
    EXPECT_TRUE(frmSys_Etiquetas::fechaVacia(w->cVencimiento));
    EXPECT_FALSE(w->chkOpciones[2]->isChecked() || w->chkOpciones[3]->isChecked());
    EXPECT_TRUE(w->chkOpciones[1]->isChecked());

    // Changing the quantity on the server while the label window is open shows that the list
    // reloads on return: the new value appears formatted as 2,750.
    servidor().query(QStringLiteral("UPDATE OrdenPresentaciones SET Cantidad=2750 WHERE IdOrdenProduccion=1002"));
    w->btRegresar->click();
    ASSERT_ESPERAR(l->isEnabled());
    ASSERT_ESPERAR_IGUAL(l->vsData->TextMatrix(1, 7), QStringLiteral("2,750"));
    l->close();
    ASSERT_ESPERAR(!Forms::existe<frmMov_OrdenesEtiquetas>());

    // Order 999 has no presentations, so only the heading row shows. A double-click then opens
    // nothing and says nothing.
    auto* vacia = abrirLista(999);
    EXPECT_EQ(vacia->vsData->Rows(), 1);
    emit vacia->vsData->dobleClic();
    EXPECT_FALSE(Forms::existe<frmSys_Etiquetas>());
    EXPECT_TRUE(prompts.mostrados.isEmpty());
}

TEST_F(EtiquetasTest, LabelWindowOpensFilledWithTheServerTimeAndTheTransportTabHidden)
{
    // The values come from order 1001's first row. The print date is the test clock's, shown as
    // day, short month and year.
    auto* w = abrirEtiquetas(abrirLista(1001));
    EXPECT_EQ(w->windowTitle(), "Etiquetas all in one");
    EXPECT_EQ(w->cCodigo->text(), "PT-001");
    EXPECT_EQ(w->cDescripcion->text(), "REFRESCO EN POLVO NARANJA");
    EXPECT_EQ(w->cMedida->text(), "REFRESCO NARANJA BOLSA 1 KG");
    EXPECT_EQ(w->cLote->text(), "L1001");
    EXPECT_EQ(w->cProduccion->date(), QDate(2025, 3, 4));
    EXPECT_EQ(w->cVencimiento->date(), QDate(2026, 3, 4));
    EXPECT_EQ(w->cCantidad->text(), "100");
    EXPECT_EQ(w->cImpresion->dateTime(), relojPrueba());
    EXPECT_EQ(w->cImpresion->text(), "05-mar-2025");
    // The transport tab exists at index 1 but is hidden, so the window opens on tab 0 in the small
    // size's section.
    ASSERT_EQ(w->SSTab1->count(), 3);
    EXPECT_EQ(w->SSTab1->tabText(1), "4) Etiquetas de Transporte");
    EXPECT_FALSE(w->SSTab1->isTabVisible(1));
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->seccion(), "SETTING_SMALL");
    EXPECT_FALSE(w->btImprimir->isEnabled()) << "no size chosen yet";
    EXPECT_FALSE(w->chkOpciones[7]->isChecked());
    EXPECT_TRUE(w->chkOpciones[7]->isEnabled());
    EXPECT_FALSE(w->chkOpciones[1]->isEnabled());
}

TEST_F(EtiquetasTest, SizeChoicesWarnAndSetTheLotAndDateOptions)
{
    auto* w = abrirEtiquetas(abrirLista(1001));
    // Choosing the medium size shows no warning, enables printing and frees the production and
    // expiry options.
    w->Option2->click();
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_TRUE(w->chkOpciones[2]->isEnabled() && w->chkOpciones[3]->isEnabled());
    EXPECT_EQ(w->seccion(), "SETTING_MEDIUM");
    EXPECT_TRUE(w->btImprimir->isEnabled());

    // Option3 and Option4 each warn on every click. Option4, clicked last, leaves the
    // SETTING_SINGLEH section active and clears the lot, production and expiry options.
    for (QRadioButton* o : {w->Option3, w->Option4}) {
        prompts.limpiar();
        o->click();
        ASSERT_EQ(prompts.mostrados.size(), 1);
        EXPECT_EQ(prompts.ultimo(), "Debe girar 180 grados el driver de la impresora!");
        EXPECT_EQ(prompts.mostrados[0].titulo, "Sistema");
        EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion);
    }
    EXPECT_EQ(w->seccion(), "SETTING_SINGLEH");
    EXPECT_FALSE(w->chkOpciones[1]->isChecked() || w->chkOpciones[2]->isChecked() || w->chkOpciones[3]->isChecked());

    // Each size sets the lot and date boxes by itself, whatever came before it. The state is
    // "ticked/enabled" for lot, production and expiry.
    const char* abierta = "TTT/---"; // as the window opens
    // Medium keeps all three options ticked, with the lot locked and the dates free.
    const char* medianaLibre = "TTT/-EE";
    // Either single size clears all three options and frees only the dates.
    const char* simple = "---/-EE";
    const struct {
        QRadioButton* antes;
        QRadioButton* despues;
        const char* estado;
    } casos[] = {
        {w->Option3, w->Option4, simple},       {w->Option2, w->Option4, simple}, {w->Option4, w->Option1, abierta},
        {w->Option4, w->Option2, medianaLibre}, {w->Option2, w->Option3, abierta}, {w->Option4, w->Option3, abierta},
        {w->Option1, w->Option2, medianaLibre}, {w->Option1, w->Option4, simple},
    };
    // Encodes the ticks and then the enabled states for options 1 to 3. For example, "TTT/-EE"
    // means all three are ticked and only 2 and 3 are enabled.
    const auto estado = [w] {
        QString e;
        for (int i = 1; i <= 3; ++i)
            e += w->chkOpciones[i]->isChecked() ? 'T' : '-';
        e += '/';
        for (int i = 1; i <= 3; ++i)
            e += w->chkOpciones[i]->isEnabled() ? 'E' : '-';
        return e;
    };
    for (const auto& c : casos) {
        // A real mouse press at x = 8, centred vertically, goes through the same event path as a
        // user, unlike click().
        QTest::mouseClick(c.antes, Qt::LeftButton, {}, QPoint(8, c.antes->height() / 2));
        // The user changes what the first size lets them change.
        for (int i = 2; i <= 3; ++i)
            if (w->chkOpciones[i]->isEnabled())
                QTest::mouseClick(w->chkOpciones[i], Qt::LeftButton, {}, QPoint(8, w->chkOpciones[i]->height() / 2));
        // The second size must set the boxes the same way whatever the first size and the user's
        // clicks left behind.
        QTest::mouseClick(c.despues, Qt::LeftButton, {}, QPoint(8, c.despues->height() / 2));
        EXPECT_EQ(estado(), QString::fromLatin1(c.estado)) << c.antes->objectName().toStdString() << " then "
                                                           << c.despues->objectName().toStdString();
    }
    EXPECT_EQ(w->seccion(), "SETTING_SINGLEH");

    // The single size's dates can be ticked again and then print; the lot stays off.
    for (int i = 2; i <= 3; ++i)
        QTest::mouseClick(w->chkOpciones[i], Qt::LeftButton, {}, QPoint(8, w->chkOpciones[i]->height() / 2));
    EXPECT_EQ(estado(), "-TT/-EE");
    // datos() follows the boxes as ticked, so the dates print even in the single size.
    EXPECT_TRUE(w->datos().conProduccion && w->datos().conVencimiento);
    EXPECT_FALSE(w->datos().conLote);
}

TEST_F(EtiquetasTest, TheTransportTabCannotBeReachedAndLongTextsShowTheirStart)
{
    // The description is far wider than its field, which lets the test check that the field shows
    // its start.
    servidor().query(QStringLiteral("UPDATE Articulos SET Descripcion='REFRESCO EN POLVO SABOR NARANJA CON VITAMINA C PARA "
                                    "PREPARAR VEINTE LITROS EN BOLSA METALIZADA DE EXPORTACION' WHERE IdArticulo='PT-001'"));
    auto* w = abrirEtiquetas(abrirLista(1001));
    ASSERT_TRUE(w->cDescripcion->text().startsWith("REFRESCO EN POLVO SABOR"));
    EXPECT_GT(w->cDescripcion->fontMetrics().horizontalAdvance(w->cDescripcion->text()), w->cDescripcion->width())
        << "the description is longer than its box";
    EXPECT_EQ(w->cDescripcion->cursorPosition(), 0) << "the box shows the description's start";

    // No key of the tab control shows the hidden tab; the settings tab stays reachable.
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
    } teclas[] = {{Qt::Key_Tab, Qt::ControlModifier},
                  {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                  {Qt::Key_PageDown, Qt::ControlModifier},
                  {Qt::Key_PageUp, Qt::ControlModifier}};
    for (const auto& t : teclas) {
        QSet<int> vistas;
        w->SSTab1->setCurrentIndex(0);
        // Focus goes inside the window so the shortcuts reach the tab widget. Each press goes to
        // whatever widget holds the focus at that moment.
        w->cCantidad->setFocus();
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), t.tecla, t.mod);
            vistas << w->SSTab1->currentIndex();
        }
        EXPECT_FALSE(vistas.contains(1)) << t.tecla;
        // trPrint sits on the hidden tab, so it must never become visible.
        EXPECT_FALSE(w->trPrint->isVisible()) << t.tecla;
    }
    w->SSTab1->setCurrentIndex(0);
    w->cCantidad->setFocus();
    // One Ctrl+Tab from the first tab skips the hidden tab and lands on the settings tab at index
    // 2.
    QTest::keyClick(w->cCantidad, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    // Nor a click on the tab bar or its wheel.
    w->SSTab1->setCurrentIndex(0);
    QTabBar* barra = w->SSTab1->tabBar();
    // A click at the centre of the hidden tab's rectangle must not select it.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    EXPECT_NE(w->SSTab1->currentIndex(), 1);
}

TEST_F(EtiquetasTest, MediumRunOfThreeIsAThreePagePdf)
{
    // Gives the medium section its settings. Without them the print is refused, as a later test
    // shows.
    configurar("SETTING_MEDIUM");
    auto* w = abrirEtiquetas(abrirLista(1001));
    w->Option2->click();
    w->chkOpciones[7]->setChecked(true);
    w->cCantidad->setText("3");
    prompts.impresoraPdf = pdf();
    w->btImprimir->click();
    // "<impresora>" stands for the printer dialog in the recorded prompts, so only that dialog was
    // shown.
    EXPECT_EQ(textosMostrados(), QStringList{"<impresora>"});
    ASSERT_TRUE(QFile::exists(pdf()));
    EXPECT_EQ(paginasPdf(pdf()), 3);
    EXPECT_TRUE(correr("pdfinfo", {pdf()}).contains("576 x 216 pts")) << "8 in wide, 3 in long";
    const QString texto = correr("pdftotext", {"-layout", pdf(), "-"});
    // Each text must appear once per label, three times in all.
    for (const char* t : {"PLANTA DEMOSTRACION, S.A.", "KM 14.5 CARRETERA AL PACIFICO, ZONA INDUSTRIAL", "2420-5500", "PT-001",
                          "REFRESCO EN POLVO NARANJA", "LOTE: L1001", "FECHA DE PRODUCCION: 04/03/2025",
                          "FECHA DE VENCIMIENTO: 04/03/2026", "FECHA DE IMPRESION: 05/03/2025 10:30:00 AM",
                          "CONSERVAR EN UN LUGAR FRESCO Y SECO", "MANTENER FUERA DEL ALCANCE DE LOS NIÑOS"})
        EXPECT_EQ(texto.count(QString::fromUtf8(t)), 3) << t << "\n" << texto.toStdString();
}

TEST_F(EtiquetasTest, QuantityChecksPrinterCancelAndEvenSmallRuns)
{
    configurar("SETTING_SMALL");
    configurar("SETTING_LARGE", {{"L", "4.50"}});
    auto* w = abrirEtiquetas(abrirLista(1001));
    const QString par = QStringLiteral("ESTA IMPRESORA SOLO IMPRIME EN CANTIDADES PARES");
    const QString ingrese = QStringLiteral("INGRESE CANTIDAD DE ETIQUETAS");
    const QString maximo =
        QStringLiteral("No se pueden imprimir mas de 10,000 etiquetas a la vez; imprima la cantidad en varias veces");
    // Small runs must be even and come out two to a page, so 6 labels give 3 pages, while Option3
    // prints 3 labels on 3 pages. The evenness message comes after the printer dialog. Empty,
    // zero, negative or non-numeric quantities, and any above 10,000, are refused before the
    // dialog. A declined dialog writes no file.
    const struct {
        QRadioButton* opcion;
        const char* cantidad;
        bool elige;
        QStringList mostrado;
        int paginas; // of the PDF, 0 = none written
    } casos[] = {
        {w->Option1, "3", true, {"<impresora>", par}, 0},
        {w->Option1, "2.5", true, {"<impresora>", par}, 0},
        {w->Option1, "0", true, {ingrese}, 0},
        {w->Option1, "", true, {ingrese}, 0},
        {w->Option1, "-2", true, {ingrese}, 0},
        {w->Option1, "4 cajas", true, {ingrese}, 0},
        {w->Option3, "2.5", true, {ingrese}, 0},
        {w->Option2, "10001", true, {maximo}, 0},
        {w->Option1, "10000", false, {"<impresora>"}, 0}, // the maximum itself reaches the printer dialog
        {w->Option1, "2147483646", true, {maximo}, 0},
        {w->Option1, "4", false, {"<impresora>"}, 0},
        {w->Option1, "6", true, {"<impresora>"}, 3},
        {w->Option3, "3", true, {"<impresora>"}, 3},
    };
    for (const auto& c : casos) {
        c.opcion->click();
        prompts.limpiar();
        // The file is removed before each case, so its existence shows whether this case wrote it.
        QFile::remove(pdf());
        prompts.impresoraPdf = pdf();
        prompts.impresoraElegida = c.elige;
        w->cCantidad->setText(QString::fromLatin1(c.cantidad));
        w->btImprimir->click();
        const std::string caso = c.opcion->objectName().toStdString() + " '" + c.cantidad + "'";
        EXPECT_EQ(textosMostrados(), c.mostrado) << caso;
        EXPECT_EQ(QFile::exists(pdf()), c.paginas > 0) << caso;
        if (c.paginas > 0) {
            EXPECT_EQ(paginasPdf(pdf()), c.paginas) << caso;
        }
        // Quantity refusals carry the title Atencion and the information icon. The evenness
        // message has neither a title nor an icon.
        for (const auto& m : prompts.mostrados) {
            if (m.texto == ingrese || m.texto == maximo) {
                EXPECT_TRUE(m.titulo == "Atencion" && m.icono == Icono::Informacion);
            } else if (m.texto == par) {
                EXPECT_TRUE(m.titulo.isEmpty() && m.icono == Icono::Ninguno);
            }
        }
    }
}

TEST_F(EtiquetasTest, UnconfiguredSizeIsRefusedAndTheSettingsTabSavesWhatTheNextPrintUses)
{
    auto* w = abrirEtiquetas(abrirLista(1001));
    w->Option2->click();
    // The quantity is checked before the settings are.
    w->cCantidad->setText("0");
    w->btImprimir->click();
    EXPECT_EQ(textosMostrados(), QStringList{"INGRESE CANTIDAD DE ETIQUETAS"});
    prompts.limpiar();
    w->cCantidad->setText("1");
    // Once the quantity is valid, the missing page size of SETTING_MEDIUM is reported instead of
    // printing.
    w->btImprimir->click();
    EXPECT_EQ(textosMostrados(), QStringList{"La configuracion SETTING_MEDIUM no tiene el tamaño de pagina; revisela en la "
                                             "pestaña Configuracion"});

    // The medium settings button opens the settings form with gTamanoEtiqueta set to M.
    w->btnConfigMediana->click();
    ASSERT_TRUE(Forms::existe<frmSys_EtiquetasConfig>());
    auto* d = Formulario<frmSys_EtiquetasConfig>();
    EXPECT_EQ(gTamanoEtiqueta, "M");
    EXPECT_EQ(d->LabelTipo->text(), "CONFIGURAR ETIQUETA MEDIANA");
    d->txtLargo->setText("4");
    d->txtTamanoLetra->setText("11");
    d->txtLargox->setText("100");
    d->txtLargoy->setText("50");
    d->txtSaltoLinea->setText("0.5");
    d->txtDety->setText("1");
    // Saving closes the form and writes "4.00" under SETTING_MEDIUM in the ini file, formatted to
    // two decimals.
    d->btActualizar->click();
    ASSERT_ESPERAR(!Forms::existe<frmSys_EtiquetasConfig>());
    EXPECT_EQ(ini::leer(ini(), "SETTING_MEDIUM", "L"), "4.00");

    prompts.limpiar();
    prompts.impresoraPdf = pdf();
    // The next print uses the saved values: one page of 8 by 4 inches, 576 by 288 points, and TL
    // now equals the 11 typed into txtTamanoLetra.
    w->btImprimir->click();
    EXPECT_EQ(textosMostrados(), QStringList{"<impresora>"});
    EXPECT_EQ(paginasPdf(pdf()), 1);
    EXPECT_TRUE(correr("pdfinfo", {pdf()}).contains("576 x 288 pts"));
    EXPECT_EQ(w->configuracion().TL, 11);
}

TEST_F(EtiquetasTest, HiddenTransportTabPrintsItsLinesAndFailsSilently)
{
    auto* w = abrirEtiquetas(abrirLista(1001));
    prompts.impresoraPdf = pdf();
    w->trPrint->click(); // unconfigured: nothing, and nothing said
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf()));

    // Once SETTING_TRANSPORTE is configured, a zero quantity still reaches the printer dialog.
    // Declining the dialog writes nothing.
    configurar("SETTING_TRANSPORTE", {{"IE", "0"}});
    w->trLine[0]->setText("DESTINO: BODEGA CENTRAL");
    w->trLine[5]->setText("FRAGIL");
    w->trCantidad->setText("0");
    prompts.impresoraElegida = false;
    w->trPrint->click();
    EXPECT_EQ(textosMostrados(), QStringList{"<impresora>"});
    EXPECT_FALSE(QFile::exists(pdf()));

    // Accepting the dialog prints one page, and the quantity field is changed from 0 to 1.
    prompts.impresoraElegida = true;
    w->trPrint->click();
    EXPECT_EQ(w->trCantidad->text(), "1");
    ASSERT_EQ(paginasPdf(pdf()), 1);
    const QString texto = correr("pdftotext", {pdf(), "-"});
    EXPECT_TRUE(texto.contains("DESTINO: BODEGA CENTRAL") && texto.contains("FRAGIL") &&
                texto.contains("CONSERVAR EN UN LUGAR FRESCO Y SECO"))
        << texto.toStdString();
    // Unlike the medium label, this print leaves out the company name.
    EXPECT_FALSE(texto.contains("PLANTA DEMOSTRACION"));
    EXPECT_EQ(w->seccion(), "SETTING_SMALL") << "the current size stays";
}

// A cancelled run removes the file it made, never one that was there before it.
class CancelarEtiquetas : public EtiquetasTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelarEtiquetas, ALongRunShowsItsProgressAndCanBeCancelled)
{
    // When true, a file is written at the PDF path first, and it must still be there after the
    // cancelled run.
    const bool yaExistia = GetParam();
    if (yaExistia) {
        QFile otro(pdf());
        ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
        otro.write("de otro programa");
    }
    configurar("SETTING_MEDIUM");
    auto* w = abrirEtiquetas(abrirLista(1001));
    QTest::mouseClick(w->Option2, Qt::LeftButton, {}, QPoint(8, w->Option2->height() / 2));
    w->cCantidad->setText("400");
    prompts.impresoraPdf = pdf();

    // The user presses "Cancelar" once the run has printed a few pages.
    int vistoEn = -1;
    // The timer fires while the click is still printing. It waits for the progress dialog to reach
    // page 3, then presses its cancel button.
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* avance = w->findChild<QProgressDialog*>(QStringLiteral("avanceImpresion"));
        if (!avance || !avance->isVisible() || avance->value() < 3)
            return;
        vistoEn = avance->value();
        EXPECT_EQ(avance->maximum(), 400);
        EXPECT_TRUE(avance->labelText().startsWith("Imprimiendo pagina ")) << avance->labelText().toStdString();
        // Stopped before the press so that the cancel happens only once.
        reloj.stop();
        auto* cancelar = avance->findChild<QPushButton*>();
        ASSERT_TRUE(cancelar);
        EXPECT_EQ(cancelar->text(), "Cancelar");
        QTest::mouseClick(cancelar, Qt::LeftButton);
    });
    reloj.start();
    w->btImprimir->click();
    // A value of at least 3 proves the dialog counted pages before the cancel.
    ASSERT_GE(vistoEn, 3) << "the run showed its progress";
    EXPECT_EQ(textosMostrados(), (QStringList{"<impresora>", "Impresion cancelada; la impresora no recibio el trabajo"}));
    // After the cancel, the progress dialog is gone and the window is enabled again.
    EXPECT_EQ(w->findChild<QProgressDialog*>(QStringLiteral("avanceImpresion")), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(QFile::exists(pdf()), yaExistia) << "a cancelled run removes only the file it made";
}

// Runs the cancel test twice: once without a file at the PDF path and once with one already there.
INSTANTIATE_TEST_SUITE_P(Etiquetas, CancelarEtiquetas, ::testing::Bool());
