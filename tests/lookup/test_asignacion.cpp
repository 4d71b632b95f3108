/*
 * Tests two options of zubSetFormulas on the server: 09 assigns an article to a formula and 11
 * stores a standard cost. error sends an Exec statement parsed by standin::parsearExec and returns
 * the Error column of the answer, which is empty on success. sql returns the first cell of a plain
 * query so the stored data can be checked. Refusals are checked for their exact message and for
 * leaving the data unchanged.
 */
#include "QxTest.h"

// The two formula writes of the stand-in that the lookup and the standard-cost import send.
class AsignacionTest : public QxTest {
protected:
    QString error(const char* sentencia) { return servidor().call(standin::parsearExec(sentencia)).value(0, "Error").str(); }
    QString sql(const char* s) { return servidor().query(s).value(0, 0).str(); }
};

TEST_F(AsignacionTest, ArticleAssignmentRefusesWhatWouldBreakTheCatalogAndChangesNothingThen)
{
    // The cases cover a missing formula, a formula that already has an article, articles not
    // accepted as active finished products, and a code already used by another formula. The last
    // is given in lower case and reported in upper case.
    const struct {
        const char* sentencia;
        const char* error;
    } casos[] = {
        {"Exec zubSetFormulas @Opcion='09', @IdFormula=99, @IdArticulo='PT-004', @IdTipoArticulo=4, @IdUsuario='admin'",
         "La formula 99 no existe"},
        {"Exec zubSetFormulas @Opcion='09', @IdFormula=1, @IdArticulo='PT-004', @IdTipoArticulo=4, @IdUsuario='admin'",
         "La formula 1 ya tiene articulo"},
        {"Exec zubSetFormulas @Opcion='09', @IdFormula=5, @IdArticulo='MP-001', @IdTipoArticulo=1, @IdUsuario='admin'",
         "El articulo MP-001 no es un producto terminado activo"},
        {"Exec zubSetFormulas @Opcion='09', @IdFormula=5, @IdArticulo='PT-009', @IdTipoArticulo=4, @IdUsuario='admin'",
         "El articulo PT-009 no es un producto terminado activo"},
        {"Exec zubSetFormulas @Opcion='09', @IdFormula=5, @IdArticulo='pt-002', @IdTipoArticulo=4, @IdUsuario='admin'",
         "El articulo PT-002 ya esta asignado a la formula 2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(error(c.sentencia), QString::fromUtf8(c.error)) << c.sentencia;
    // Formula 5 still has no article, which shows that none of the refusals wrote anything.
    EXPECT_EQ(sql("SELECT IdArticulo FROM Formulas WHERE IdFormula=5"), "");

    // Codes compare without case; the stored code is the article's own.
    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='09', @IdFormula=5, @IdArticulo='pt-004', @IdTipoArticulo=4,"
                    " @IdUsuario='admin'"),
              "");
    // The stored row joins code, type and user with '/', and "pt-004" is saved as PT-004.
    EXPECT_EQ(sql("SELECT IdArticulo || '/' || IdTipoArticulo || '/' || IdUsuarioModifica FROM Formulas WHERE IdFormula=5"),
              "PT-004/4/admin");
}

TEST_F(AsignacionTest, StandardCostIsKeptPerPresentationAndFormulaType)
{
    // A missing presentation, formula type 3 and a negative cost are refused. Types 1 and 2 are
    // accepted, and the named parameters may come in any order.
    const struct {
        const char* sentencia;
        const char* error;
    } casos[] = {
        {"Exec zubSetFormulas @Opcion='11', @IdUsuario='admin', @IdPresentacion=999, @CostoS=1, @TipoFormula=1",
         "La presentacion 999 no existe"},
        {"Exec zubSetFormulas @Opcion='11', @IdUsuario='admin', @IdPresentacion=301, @CostoS=1, @TipoFormula=3",
         "El tipo de formula 3 no es valido"},
        {"Exec zubSetFormulas @Opcion='11', @IdUsuario='admin', @IdPresentacion=301, @CostoS=-2, @TipoFormula=1",
         "El costo estandar no puede ser negativo"},
        {"Exec zubSetFormulas @Opcion='11', @IdUsuario='costos', @IdPresentacion=301, @CostoS=12.345678, @TipoFormula=1", ""},
        {"Exec zubSetFormulas @Opcion='11', @TipoFormula=2, @IdUsuario='costos', @IdPresentacion=301, @CostoS=11.5", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(error(c.sentencia), QString::fromUtf8(c.error)) << c.sentencia;
    // One row per formula type for presentation 301, ordered so that row 0 is type 1.
    const db::Answer r = servidor().query("SELECT TipoFormula, CostoS, IdUsuarioModifica FROM CostosStandard"
                                          " WHERE IdPresentacion=301 ORDER BY TipoFormula");
    ASSERT_EQ(r.rowCount(), 2);
    // 12.345678 is stored rounded to four decimals, 12.3457, with costos as the modifying user.
    EXPECT_DOUBLE_EQ(r.value(0, "CostoS").toDouble(), 12.3457);
    EXPECT_EQ(r.value(0, "IdUsuarioModifica").str(), "costos");
    EXPECT_DOUBLE_EQ(r.value(1, "CostoS").toDouble(), 11.5);
}
