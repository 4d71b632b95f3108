/*
 * Exercises the range explosion report window through a fixture helper that opens it, types the
 * two ends of a code range and presses load. Each test then checks the grid that load fills, the
 * quantity edits it allows and the workbooks it writes. Expected costs come from the server's own
 * answer rather than from the grid. Written workbooks are read back through encabezados and
 * compared with the server's answer, heading by heading.
 */
#include "ALaVista.h"
#include "EdicionGrid.h"
#include "PlanningTest.h"
#include "planning/frmRep_Explosion.h"
#include "platform/XlsxLector.h"
#include "platform/core/Format.h"
#include <QLineEdit>
#include <QPushButton>

class ExplosionRangoTest : public PlanningTest {
protected:
    // The exposure wait is only an EXPECT, so the window is returned and typed into even when it
    // never showed; callers judge the load by its grid.
    frmRep_Explosion* cargar(const char* desde, const char* hasta)
    {
        auto* w = abrir<frmRep_Explosion>();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->IdArticuloIni->setText(desde);
        w->IdArticuloFin->setText(hasta);
        w->cCargar->click();
        return w;
    }
    // The first row of a workbook, and the number of rows.
    static QStringList encabezados(const QString& ruta, int* filas = nullptr)
    {
        const HojaXlsx h = HojaXlsx::abrir(ruta);
        QStringList r;
        // Headings are read from column 1 rightward up to the first invalid cell, so a blank
        // heading in the middle would end the list there.
        for (int c = 1; h.celda(1, c).isValid(); ++c)
            r << h.celda(1, c).toString();
        // The last row number counts the heading row, which is why callers compare it with the
        // answer's rows plus one.
        if (filas)
            *filas = h.ultimaFila();
        return r;
    }
};

TEST_F(ExplosionRangoTest, LoadsTheFormulasOfACodeRange)
{
    // Empty ends load every code, a lower-case lower end still starts the range at PT-002, PT-003
    // is expected on two rows, and an end with no match gives an empty column.
    const struct {
        const char* desde;
        const char* hasta;
        QStringList codigos;
    } casos[] = {
        {"", "", {"PT-001", "PT-002", "PT-003", "PT-003"}},
        {"pt-002", "PT-003", {"PT-002", "PT-003", "PT-003"}},
        {"PT-002", "PT-002", {"PT-002"}},
        {"PT-009", "", {}},
    };
    for (const auto& c : casos) {
        auto* w = cargar(c.desde, c.hasta);
        EXPECT_EQ(columna(w->vsData, frmRep_Explosion::ColCodigo), c.codigos) << c.desde << ".." << c.hasta;
    }
    auto* w = Formulario<frmRep_Explosion>();
    EXPECT_EQ(w->windowTitle(), "Explosion de Materiales");
    // Only the last load is looked for here: both ends go to the server as typed, the empty upper
    // end included.
    EXPECT_TRUE(enviados().contains("Exec zubGetFormulas @Opcion='08', @FInicial='PT-009', @FFinal=''"));
    EXPECT_TRUE(w->vsData->ColHidden(frmRep_Explosion::ColIdLink));
}

TEST_F(ExplosionRangoTest, HeadingsShowWholeBeforeAndAfterTheFirstLoad)
{
    using W = frmRep_Explosion;
    auto* w = abrir<W>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const auto columnas = {int(W::ColCodigo), int(W::ColArticulo), int(W::ColVersion), int(W::ColCantidad),
                           int(W::ColCosto), int(W::ColTotal)};
    EXPECT_EQ(columnasFuera(w->vsData, columnas), "");
    w = cargar("", "");
    // The second heading check is only meaningful on a filled grid, hence the stop when the load
    // gave no data row.
    ASSERT_GT(w->vsData->Rows(), 1);
    EXPECT_EQ(columnasFuera(w->vsData, columnas), "");
}

TEST_F(ExplosionRangoTest, TypedQuantitiesGiveCostPerKiloAndTotal)
{
    auto* w = cargar("PT-001", "PT-002");
    // PT-001..PT-002 gives the heading row plus two data rows; the per-kilo cost of link 11 is
    // asked of the server directly so the expected cells do not depend on the window.
    ASSERT_EQ(w->vsData->Rows(), 3);
    EXPECT_EQ(w->vsData->TextMatrix(1, frmRep_Explosion::ColIdLink), "11");
    const db::Answer c11 = servidor().call(db::ServerCall("zubGetFormulas").opcion("09").integer("IdTabla", 11));
    const double kilo = c11.value(0, "Costo").toDouble();
    ASSERT_GT(kilo, 0);

    // Only the quantity column is edited; a text that is no number empties the cell and keeps the costs.
    const struct {
        const char* texto;
        const char* queda;
        double cantidad; // < 0: costs unchanged
    } casos[] = {
        {"100", "100", 100},
        {"1,000.5", "1,000.5", 1000.5},
        {"abc", "", -1},
        {"12x", "", -1},
    };
    // Cases with a negative quantity check only the emptied cell, because the cost and total cells
    // keep the values from the previous valid case.
    for (const auto& c : casos) {
        editarCelda(w->vsData, 1, frmRep_Explosion::ColCantidad, c.texto);
        EXPECT_EQ(w->vsData->TextMatrix(1, frmRep_Explosion::ColCantidad), c.queda) << c.texto;
        if (c.cantidad >= 0) {
            EXPECT_EQ(w->vsData->TextMatrix(1, frmRep_Explosion::ColCosto), Format(kilo, "##,##0.00"));
            EXPECT_EQ(w->vsData->TextMatrix(1, frmRep_Explosion::ColTotal), Format(kilo * c.cantidad, "##,##0.00"));
        }
    }
    // After both refused texts the total still reflects 1000.5: a per-kilo cost of 2 would leave
    // "2,001.00" there.
    EXPECT_EQ(w->vsData->TextMatrix(1, frmRep_Explosion::ColTotal), Format(kilo * 1000.5, "##,##0.00"));
    // No other column opens an editor.
    for (int col : {int(frmRep_Explosion::ColCodigo), int(frmRep_Explosion::ColCosto), int(frmRep_Explosion::ColTotal)})
        EXPECT_FALSE(intentarEdicion(w->vsData, 1, col)) << col;
}

TEST_F(ExplosionRangoTest, ExportsTheAnswerColumnsAndTheList)
{
    auto* w = cargar("PT-001", "PT-002");
    editarCelda(w->vsData, 1, frmRep_Explosion::ColCantidad, "100");
    // Drains the sends so far, leaving only the export's calls for the next read.
    nuevosEnvios();
    const QString ruta = w->GeneraExplosionRango();
    ASSERT_FALSE(ruta.isEmpty());
    EXPECT_EQ(w->idExplosion(), 1);
    const QStringList envios = nuevosEnvios();
    // Only the row with a positive quantity is stored, so one call is expected: link 11 with
    // quantity 100 under explosion 1.
    EXPECT_EQ(envios.filter("@Opcion='01'"),
              QStringList{"Exec zubRepExplosion @Opcion='01', @IdExplosion=1, @IdLink=11, @Cantidad=100"});
    // The stored run read back under the same number gives the columns and row count the workbook
    // must match.
    const db::Answer a = servidor().call(db::ServerCall("zubRepExplosion").opcion("02").integer("IdExplosion", 1));
    int filas = 0;
    EXPECT_EQ(encabezados(ruta, &filas), a.columns());
    EXPECT_EQ(filas, a.rowCount() + 1);
    EXPECT_EQ(a.rowCount(), 4); // V11's four raw materials
    EXPECT_EQ(w->vsExport->Rows(), 1);
    EXPECT_EQ(prompts.documentos.size(), 1);

    // With no positive quantity a new run is still numbered, nothing is stored and its (empty) answer exported.
    w->cCargar->click();
    nuevosEnvios();
    const QString vacio = w->GeneraExplosionRango();
    EXPECT_EQ(w->idExplosion(), 2);
    EXPECT_TRUE(nuevosEnvios().filter("@Opcion='01'").isEmpty());
    EXPECT_EQ(encabezados(vacio, &filas), a.columns());
    // The empty answer leaves the workbook with its heading row only.
    EXPECT_EQ(filas, 1);

    // The list leaves the hidden key out.
    EXPECT_EQ(encabezados(w->ExportaListado()),
              (QStringList{"Codigo", "Articulo", "Version", "Cantidad en Kg/Uni", "Costo por Kilo", "Costo Total"}));
}
