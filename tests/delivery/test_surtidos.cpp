/*
 * Tests the supply request list and its detail window against the demo data. The list opens from
 * menu code PM9; a double-click or AbrirDetalle opens a request's detail and leaves the list
 * disabled until the detail closes. The detail's tabs load their grids each time they are
 * selected, and each export button writes a workbook through prompts and copies the grid to the
 * clipboard.
 */
#include "EntregasTest.h"
#include "ALaVista.h"
#include "delivery/frmMov_Surtidos.h"
#include "delivery/frmMov_SurtidosDet.h"
#include "platform/XlsxLector.h"
#include "shell/Despacho.h"
#include "shell/frmMenu.h"
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

using Det = frmMov_SurtidosDet;

// The supply request viewer on the demo database: request 1 holds order 1002, request 2 orders 1015 and 1016.
class SurtidosTest : public EntregasTest {
protected:
    // Selects the request by its number in column 1 and calls AbrirDetalle directly, with no
    // mouse. Row 0 is the heading, so a match must be above 0.
    Det* abrirDetalle(frmMov_Surtidos* l, const char* numero)
    {
        const int r = fila(l->vsData, 1, QString::fromLatin1(numero));
        EXPECT_GT(r, 0);
        l->vsData->setRow(r);
        l->AbrirDetalle();
        return esperarActiva<Det>();
    }
};

TEST_F(SurtidosTest, ListShowsTheRequestsAndDoubleClickOpensTheOrders)
{
    // An afternoon time checks the 12-hour display: 15:05:09 shows as 03:05:09 PM.
    servidor().query("UPDATE Surtidos SET Fecha='2025-03-04 15:05:09' WHERE IdSurtido=2");
    Formulario<frmMenu>()->hide();
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM9")));
    auto* l = esperarActiva<frmMov_Surtidos>();
    EXPECT_TRUE(l->windowTitle().startsWith("Surtido de Bodegas"));
    EXPECT_TRUE(enviados().contains("Exec zubGetProduccionSurtido @Opcion='01'"));
    const int r2 = fila(l->vsData, 1, "2");
    ASSERT_GT(r2, 0);
    EXPECT_EQ(l->vsData->TextMatrix(r2, 2), "04-mar-2025 03:05:09 PM");

    // A double-click on a request opens its detail.
    const QRect celda = l->vsData->visualRect(l->vsData->model()->index(r2 - 1, 3));
    QTest::mouseDClick(l->vsData->viewport(), Qt::LeftButton, {}, celda.center());
    auto* d = esperarActiva<Det>();
    EXPECT_FALSE(l->isEnabled());
    EXPECT_EQ(d->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(enviados().contains("Exec zubGetProduccionSurtido @Opcion='02', @IdSurtido=2"));
    // The grid holds three rows: the heading, then orders 1015 and 1016.
    ASSERT_EQ(d->vsOrdenes->Rows(), 3);
    EXPECT_EQ(d->vsOrdenes->TextMatrix(1, 1), "1015");
    EXPECT_EQ(d->vsOrdenes->TextMatrix(1, 2).size(), QString("dd-mmm-yyyy").size()) << "the day only";
    EXPECT_TRUE(d->vsOrdenes->ColHidden(5));

    // Each selection of a material tab reloads it.
    nuevosEnvios();
    d->SSTab1->setCurrentIndex(1);
    d->SSTab1->setCurrentIndex(0);
    d->SSTab1->setCurrentIndex(1);
    d->SSTab1->setCurrentIndex(2);
    const QStringList env = nuevosEnvios();
    // Tab 1 was selected twice and tab 2 once, so option 03 is sent twice and option 04 once.
    EXPECT_EQ(env.count("Exec zubGetProduccionSurtido @Opcion='03', @IdSurtido=2"), 2);
    EXPECT_EQ(env.count("Exec zubGetProduccionSurtido @Opcion='04', @IdSurtido=2"), 1);
    EXPECT_EQ(env.filter("@Opcion='02'").size(), 0) << "tab 0 loads nothing";
    EXPECT_GT(d->vsMP->Rows(), 1);
    EXPECT_GT(d->vsME->Rows(), 1);

    // Closing the detail enables the list again; closing the list shows the menu again.
    d->close();
    ASSERT_ESPERAR(l->isEnabled());
    l->close();
    ASSERT_ESPERAR(Formulario<frmMenu>()->isVisible());
}

TEST_F(SurtidosTest, EachTabExportsItsGridWithTheHeadingsFirst)
{
    // Opened directly rather than through the menu.
    auto* l = Formulario<frmMov_Surtidos>();
    mostrar(l);
    auto* d = abrirDetalle(l, "2");

    QTest::mouseClick(d->cExportarOrdenes, Qt::LeftButton);
    ASSERT_EQ(prompts.documentos.size(), 1);
    const HojaXlsx hoja = HojaXlsx::abrir(prompts.documentos[0]);
    EXPECT_EQ(hoja.celda(1, 1).toString(), "Numero");
    EXPECT_EQ(hoja.celda(1, 5).toString(), "Estado");
    EXPECT_EQ(hoja.celda(1, 7).toString(), "Usuario");
    EXPECT_FALSE(hoja.celda(1, 8).isValid()) << "seven columns, column 0 left out";
    EXPECT_EQ(hoja.celda(2, 1).toDouble(), 1015);
    // Row 1 holds the headings and rows 2 and 3 the two orders.
    EXPECT_EQ(hoja.ultimaFila(), 3);
    const QStringList lineas = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith("Numero\tFecha\tProducto"));

    // An empty result means columns 1, 2 and 4 are in view.
    EXPECT_EQ(columnasFuera(d->vsOrdenes, {1, 2, 4}), "");
    d->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(columnasFuera(d->vsMP, {1, 5}), "") << "code and quantity in view";
    QTest::mouseClick(d->cExportaMP, Qt::LeftButton);
    ASSERT_EQ(prompts.documentos.size(), 2);
    EXPECT_EQ(HojaXlsx::abrir(prompts.documentos[1]).celda(1, 5).toString(), "Cantidad Requerida");

    // A request without orders: the heading row alone.
    servidor().query("DELETE FROM SurtidoOrdenes WHERE IdSurtido=2");
    // Reloads the orders after the delete, leaving only the heading row.
    d->GetOrdenesProduccion();
    EXPECT_EQ(d->vsOrdenes->Rows(), 1);
    QTest::mouseClick(d->cExportarOrdenes, Qt::LeftButton);
    ASSERT_EQ(prompts.documentos.size(), 3);
    // The export of a grid with only its heading row holds one row.
    EXPECT_EQ(HojaXlsx::abrir(prompts.documentos[2]).ultimaFila(), 1);
}
