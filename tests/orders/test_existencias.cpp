/*
 * Tests the plant stock window, which is opened through menu option PX1 on the demo database.
 * SetUp drops deliveries of every order except 1003 and 1004, then opens the window. Each test
 * drives the window with keys: Enter loads the summary, F2 the per-order detail, F1 returns to the
 * summary, and F3 copies the grid. The checks cover the procedure calls sent to the server, the
 * ModoConsulta flag, the grid text and which columns are hidden.
 */
#include "OrdenesTest.h"
#include "orders/frmCon_ExistenciaPlanta01.h"
#include "platform/core/Format.h"
#include "shell/Despacho.h"
#include <QClipboard>
#include <QLabel>

// Stock in plant on the demo database: only 1004 (fully delivered) holds material in the plant, two
// sacks of sugar (100 kg at 8.00) and 100 bags (at 0.80).
class ExistenciasTest : public OrdenesTest {
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        // The plant as order 1004 alone received it: the started orders' deliveries are set aside.
        servidor().query("DELETE FROM Entregas WHERE IdOrdenProduccion NOT IN (1003, 1004)");
        ASSERT_TRUE(abrirVentana(QStringLiteral("PX1"))) << "menu option PX1";
        w = esperarActiva<frmCon_ExistenciaPlanta01>();
        // Reading the sent commands here takes out those sent while the window opened, so a test's
        // first nuevosEnvios() holds only what its own keys caused.
        nuevosEnvios();
    }

    void tecla(QWidget* destino, Qt::Key k)
    {
        // Focus is set first so the key reaches the widget's own handler, and processEvents lets
        // that handler's queries and grid reload finish before the test checks anything.
        destino->setFocus();
        QTest::keyClick(destino, k);
        QApplication::processEvents();
    }
    // Returns the texts of row r from column desde to the last column. The default of 1 skips
    // column 0, so fila(2).mid(3) also skips the three hidden columns of the summary.
    QStringList fila(int r, int desde = 1)
    {
        QStringList out;
        for (int c = desde; c < w->vsData->Cols(); ++c)
            out << w->vsData->TextMatrix(r, c);
        return out;
    }

    frmCon_ExistenciaPlanta01* w = nullptr;
};

TEST_F(ExistenciasTest, EnterLoadsTheSummaryF2TheDetailF1GoesBack)
{
    EXPECT_EQ(w->windowTitle(), "Existencia en Planta");
    EXPECT_EQ(w->Consulta->maxLength(), 100);
    EXPECT_TRUE(w->lblOpciones->text().startsWith("Opciones: [F1] - Ver Resumen por producto"));
    EXPECT_EQ(w->vsData->Rows(), 1) << "nothing loads before Enter";
    tecla(w->vsData, Qt::Key_F1);
    EXPECT_TRUE(nuevosEnvios().isEmpty()) << "F1 right after opening does nothing";

    tecla(w->Consulta, Qt::Key_Return);
    // An empty filter is sent as '%%', and "azu" later goes as '%azu%'. Opcion '01' sets mode "P"
    // (summary) and '02' sets mode "O" (detail).
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetProduccionExistencia @Opcion='01', @Consulta='%%'"});
    EXPECT_EQ(w->ModoConsulta, "P");
    ASSERT_EQ(w->vsData->Rows(), 3);
    EXPECT_EQ(fila(1), QStringList({"201", "", "", "ME-001", "BOLSA IMPRESA 1 KG", "BOLSA IMPRESA 1 KG UNIDAD",
                                    "EMPAQUES PLASTICOS, S.A.", "100.", "100.", "80."}));
    EXPECT_EQ(fila(2).mid(3), QStringList({"MP-001", "AZUCAR BLANCA", "AZUCAR BLANCA SACO 50 KG", "AZUCARERA CENTRAL, S.A.",
                                           "2.", "100.", "800."}));
    for (int c : {1, 2, 3})
        EXPECT_TRUE(w->vsData->ColHidden(c)) << c;

    // F1 in the summary and F1/F2 in the filter box do nothing.
    tecla(w->vsData, Qt::Key_F1);
    tecla(w->Consulta, Qt::Key_F2);
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    w->Consulta->setText("azu");
    tecla(w->vsData, Qt::Key_F2);
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetProduccionExistencia @Opcion='02', @Consulta='%azu%'"});
    EXPECT_EQ(w->ModoConsulta, "O");
    ASSERT_EQ(w->vsData->Rows(), 2);
    EXPECT_FALSE(w->vsData->ColHidden(2));
    EXPECT_FALSE(w->vsData->ColHidden(3));
    EXPECT_TRUE(w->vsData->ColHidden(1));
    // Reading starts at column 2 because only column 1 stays hidden in the detail. The order
    // number shows with a thousands separator, as 1,004.
    EXPECT_EQ(fila(1, 2).mid(0, 3), QStringList({"1,004", Format(QDate(2025, 2, 20), "Short Date"), "MP-001"}));
    tecla(w->vsData, Qt::Key_F2);
    EXPECT_TRUE(nuevosEnvios().isEmpty()) << "F2 in the detail does nothing";

    tecla(w->vsData, Qt::Key_F1);
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetProduccionExistencia @Opcion='01', @Consulta='%azu%'"});
    EXPECT_EQ(w->vsData->Rows(), 2);
    EXPECT_TRUE(w->vsData->ColHidden(2));

    // A quote in the filter is just a character.
    w->Consulta->setText("a'b");
    // With a quote in the filter, Enter raises no message and leaves only the heading row.
    tecla(w->Consulta, Qt::Key_Return);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(w->vsData->Rows(), 1);
}

TEST_F(ExistenciasTest, F3ExportsOnlyTheVisibleColumnsHeadingsFirst)
{
    tecla(w->vsData, Qt::Key_F3);
    // Hidden columns are left out of the heading line even when the grid has no data.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Codigo\tArticulo\tPresentación\tProveedor\tCantidad\tKilo / Uni\tCosto\n")
        << "an empty grid exports its headings";

    tecla(w->Consulta, Qt::Key_Return);
    tecla(w->vsData, Qt::Key_F3);
    // SkipEmptyParts drops the empty piece after the final newline, so three lines means the
    // heading plus two rows.
    QStringList lineas = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[2], "MP-001\tAZUCAR BLANCA\tAZUCAR BLANCA SACO 50 KG\tAZUCARERA CENTRAL, S.A.\t2.\t100.\t800.");

    tecla(w->vsData, Qt::Key_F2);
    tecla(w->vsData, Qt::Key_F3);
    lineas = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // The detail for an empty filter holds one row, the line of order 1004.
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith("Orden\tFecha\tCodigo\t")) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[1].startsWith("1,004\t")) << lineas[1].toStdString();
    EXPECT_EQ(w->vsData->Row(), 0) << "the heading row is the current row";
    EXPECT_FALSE(prompts.documentos.isEmpty()) << "the workbook opens";
}

TEST_F(ExistenciasTest, ReturnedAndUnconfirmedMaterialIsNotInThePlant)
{
    // Material of a cancelled order or a pending assignment is not in the plant.
    servidor().query("UPDATE Entregas SET Estado='P' WHERE IdOrdenProduccion=1004 AND Tipo='S1ME'");
    tecla(w->Consulta, Qt::Key_Return);
    ASSERT_EQ(w->vsData->Rows(), 2);
    EXPECT_EQ(w->vsData->TextMatrix(1, 4), "MP-001");
    // Once order 1004 is marked 'A', nothing remains in the plant and only the heading row is
    // left.
    servidor().query("UPDATE PRODUCCIONORDENENC SET Estado='A' WHERE IDORDENPRODUCCION=1004");
    tecla(w->Consulta, Qt::Key_Return);
    EXPECT_EQ(w->vsData->Rows(), 1);
}
