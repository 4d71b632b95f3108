/*
 * Tests the presentation, packing, validation and activation options by calling servidor()
 * directly and reading its tables with SQL. error() returns the text of the Error column, where
 * these options put both refusals and success messages such as the validation one. SetUp runs
 * after the base fixture and moves the production orders that use presentations 304 and 305 to
 * state 'A' before every test. The refusal test snapshots every version's id, validation flag and
 * state before its cases and compares them after, so any write a refusal made would show up.
 */
#include "QxTest.h"

// The stand-in's presentation, packing, validation and activation rules.
class EmpaqueServidorTest : public QxTest {
protected:
    db::Answer llamar(const char* sentencia) { return servidor().call(standin::parsearExec(sentencia)); }
    QString error(const char* sentencia) { return llamar(sentencia).value(0, QStringLiteral("Error")).str(); }
    QString sql(const char* s) { return servidor().query(s).value(0, 0).str(); }
    // Open orders make 304 and 305; the packing cases below need them free.
    void SetUp() override
    {
        QxTest::SetUp();
        // Only orders tied to 304 or 305 through OrdenPresentaciones change; every other order
        // keeps its state.
        servidor().query(QStringLiteral("UPDATE PRODUCCIONORDENENC SET Estado='A' WHERE IdOrdenProduccion IN"
                                        " (SELECT IdOrdenProduccion FROM OrdenPresentaciones WHERE IdPresentacion IN (304, 305))"));
    }
};

TEST_F(EmpaqueServidorTest, RefusalsChangeNothing)
{
    // Version 11 is already validated. Version 12's components sum to 95, shown with four
    // decimals, so option '06' refuses it and option '07' will not activate it. Option '08'
    // refuses importing into a validated version and importing a version into itself.
    const struct {
        const char* sentencia;
        const char* error;
    } casos[] = {
        {"Exec zubSetFormulas @Opcion='06', @IdTabla=11, @IdUsuario='admin'", "La version ya esta validada"},
        {"Exec zubSetFormulas @Opcion='06', @IdTabla=12, @IdUsuario='admin'", "Los componentes suman 95.0000%; deben sumar 100%"},
        {"Exec zubSetFormulas @Opcion='07', @IdTabla=12, @IdUsuario='admin', @Estado='A'",
         "Solo se pueden activar versiones validadas"},
        {"Exec zubSetFormulas @Opcion='08', @IdUsuario='admin', @IdTabla=11, @IdOrigen=10",
         "La version esta validada, no se pueden modificar sus componentes"},
        {"Exec zubSetFormulas @Opcion='08', @IdUsuario='admin', @IdTabla=12, @IdOrigen=12",
         "No se pueden importar los componentes de la misma version"},
        {"Exec zubSetFormulas @Opcion='Q', @IdPresentacion=306", "La presentacion 306 pertenece a varias formulas"},
        {"Exec zubSetFormulas @OPCION='J', @IDPRESENTACION=304, @IDFORMULA=1",
         "La presentacion 304 no es una presentacion activa del articulo de la formula"},
        {"Exec zubSetFormulas @OPCION='K', @IDTABLA=304, @IDPRESENTACION=101, @CANTIDAD=1,@IdUsuario='admin'",
         "La presentacion 101 no es un material de empaque activo"},
        {"Exec zubSetFormulas @OPCION='K', @IDTABLA=304, @IDPRESENTACION=202, @CANTIDAD=-1,@IdUsuario='admin'",
         "La cantidad debe ser mayor que 0"},
        {"Exec zubSetFormulas @OPCION='M', @IDPRESENTACION=304, @MARGEN=-5, @IDUSUARIO='admin'", "El margen no puede ser negativo"},
        {"Exec zubGetFormulasPO @Opcion='02', @IdTabla=512, @IdPresentacion=101",
         "La presentacion 101 no corresponde al componente"},
    };
    // One string of id, Validada and Estado for every version, taken before the refusals and
    // compared after them.
    const QString antes = sql("SELECT group_concat(IdTabla || Validada || Estado) FROM FormulaVersiones");
    for (const auto& k : casos)
        EXPECT_EQ(error(k.sentencia), QString::fromUtf8(k.error)) << k.sentencia;
    EXPECT_EQ(sql("SELECT group_concat(IdTabla || Validada || Estado) FROM FormulaVersiones"), antes);
    // Both imports were refused, so version 12 still holds its three components.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FormulaComponentes WHERE IdVersionFormula=12"), "3");
}

TEST_F(EmpaqueServidorTest, CostBuildUpOfAPresentation)
{
    // Sugar at 400 per 50 kg, a 1 kg bag: 8.00 of raw material, 0.80 of packing; then 1.20 per kilo of labour.
    const auto fila = [&] {
        // fila reads only the first answer row and joins its seven columns with spaces, in the
        // order listed below.
        const db::Answer r = llamar("Exec zubGetFormulas @OPCION='I', @IDFORMULA=2, @IDVERSIONFORMULA=20, @IDTABLA=20,"
                                    " @TipoFormula=2");
        QStringList t;
        for (const char* c : {"IDPRESENTACION", "COSTOMP", "COSTOEPQ", "COSTOMO", "COSTOTOTAL", "MARGEN", "CCosto"})
            t << r.value(0, QString::fromLatin1(c)).str();
        return t.join(' ');
    };
    // Traced: 8 raw material + 0.8 packing + 0 labour = 8.8 total. The margin of 20 and CCosto of
    // 9.25 are read alongside.
    EXPECT_EQ(fila(), "304 8 0.8 0 8.8 20 9.25");
    const db::Answer costos = llamar("Exec zubGetFormulas @Opcion='02', @IdFormula=20");
    // Four cost lines answer for version 20.
    ASSERT_EQ(costos.rowCount(), 4) << "one line per catalog cost item";
    llamar("Exec zubGetFormulas @Opcion='02', @IdFormula=20");
    // Asking for the cost lines a second time adds none, so version 20 still has four rows in
    // FormulaCostos.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FormulaCostos WHERE IdVersionFormula=20"), "4") << "added once";
    // Option '03' sets 1.2 per kilo on the first cost line, named by the IdTabla that line came
    // back with.
    const QByteArray s = QStringLiteral("Exec zubSetFormulas @Opcion='03', @IdTabla=%1, @CostoKilo=1.2")
                             .arg(costos.value(0, QStringLiteral("IdTabla")).str()).toUtf8();
    EXPECT_EQ(error(s.constData()), "");
    // With labour at 1.2, the total becomes 8 + 0.8 + 1.2 = 10, while margin and CCosto are
    // unchanged.
    EXPECT_EQ(fila(), "304 8 0.8 1.2 10 20 9.25");
    // The packing list adds up to COSTOEPQ.
    const db::Answer k = llamar("Exec zubGetFormulas @OPCION='K', @IDTABLA=301");
    double total = 0;
    for (int i = 0; i < k.rowCount(); ++i)
        total += k.value(i, QStringLiteral("TOTAL")).toDouble();
    // Summed TOTAL column of presentation 301's packing lines, compared with a tolerance for
    // floating rounding.
    EXPECT_NEAR(total, 1.325, 1e-9);
}

TEST_F(EmpaqueServidorTest, OneActiveVersionAndValidationLocksComponents)
{
    // Gives component 520 a fifth decimal; the sum is then compared with 100 to within 0.0001, so
    // validation still passes.
    servidor().query(QStringLiteral("UPDATE FormulaComponentes SET Porcentaje=85.00005 WHERE IdTabla=520"));
    // Option '06' puts its success message in the Error column too.
    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='06', @IdTabla=12, @IdUsuario='admin'"), "Version validada exitosamente")
        << "within 0.0001 of 100";
    // Once version 12 is validated, removing its component 520 is refused.
    EXPECT_EQ(error("Exec zubSetFormulas @OPCION = 'F', @IDTABLA = 520"),
              "La version esta validada, no se pueden modificar sus componentes");
    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='07', @IdTabla=12, @IdUsuario='admin', @Estado='A'"), "");
    // Activating 12 leaves 10 and 11 of the same formula in state 'D', so one version per formula
    // is active.
    EXPECT_EQ(sql("SELECT group_concat(IdTabla || Estado) FROM FormulaVersiones WHERE IdFormula=1"), "10D,11D,12A");
    const db::Answer e = llamar("Exec zubGetFormulas @Opcion='06', @IdTabla=12");
    // Option '06' of zubGetFormulas spells out the flags as words, not the stored codes.
    EXPECT_EQ(e.value(0, QStringLiteral("Validada")).str(), "SI");
    EXPECT_EQ(e.value(0, QStringLiteral("Estado")).str(), "ACTIVA");
    EXPECT_EQ(e.value(0, QStringLiteral("IdUsuarioEstado")).str(), "admin");
    EXPECT_EQ(llamar("Exec zubGetFormulas @Opcion='06', @IdTabla=11").value(0, QStringLiteral("FechaEstado")).isNull(), false)
        << "a deactivated version keeps who and when";
    // Version 50 never had its state changed, so it has no state date.
    EXPECT_TRUE(llamar("Exec zubGetFormulas @Opcion='06', @IdTabla=50").value(0, QStringLiteral("FechaEstado")).isNull());
    EXPECT_EQ(error("Exec zubSetFormulas @Opcion='07', @IdTabla=12, @IdUsuario='admin', @Estado='D'"), "");
    // With its only active version deactivated, formula 1 itself goes to state 'I'.
    EXPECT_EQ(sql("SELECT Estado FROM Formulas WHERE IdFormula=1"), "I");
}
