/*
 * Tests the formula write and read procedures by sending Exec statements straight to servidor()
 * and checking both the answer rows and the tables afterwards. llamar parses an Exec text with
 * standin::parsearExec and returns the call's answer, read by row and column name. sql runs a raw
 * query and returns only its first cell, so each check folds what it needs into one concatenated
 * string. Each test first runs a table of refusals, then checks that row counts did not move, then
 * makes one accepted call and reads back what it stored.
 */
#include "QxTest.h"

// The formula writes of the stand-in: what each refuses, and that a refusal changes nothing.
class FormulasServidorTest : public QxTest {
protected:
    db::Answer llamar(const char* sentencia) { return servidor().call(standin::parsearExec(sentencia)); }
    // Only cell (0, 0) comes back as text, which is why the queries below join several columns
    // with '|' or '/' into one value.
    QString sql(const char* s) { return servidor().query(s).value(0, 0).str(); }
};

TEST_F(FormulasServidorTest, HeaderAndVersionWritesRefuseWhatWouldBreakTheCatalog)
{
    // Each case pairs a statement with the exact refusal text. Options 'A', '04', 'D' and 'I' put
    // that text itself in the Error column, not a number.
    const struct {
        const char* sentencia;
        const char* error;
    } casos[] = {
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='',@IdTipoarticulo=0,@Formula=' ',@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=1",
         "El nombre de la formula es obligatorio"},
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='',@IdTipoarticulo=0,@Formula='X',@IDUSUARIO='admin',@IDFORMULACLA=9,@Tipo=1",
         "La clasificacion 9 no existe"},
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='',@IdTipoarticulo=0,@Formula='X',@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=3",
         "El tipo de formula 3 no es valido"},
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='PT-009',@IdTipoarticulo=4,@Formula='X',@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=1",
         "El articulo PT-009 no es un producto terminado activo"},
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='PT-004',@IdTipoarticulo=0,@Formula='X',@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=1",
         "El articulo PT-004 no es un producto terminado activo"},
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='',@IdTipoarticulo=4,@Formula='X',@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=1",
         "El articulo  no es un producto terminado activo"},
        {"Exec zubSetFormulas @OPCION='A',@IDARTICULO='PT-001',@IdTipoarticulo=4,@Formula='X',@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=1",
         "El articulo PT-001 ya esta asignado a la formula 1"},
        {"Exec zubSetFormulas @OPCION='04',@IdFormula=99,@IDUSUARIO='admin',@IDFORMULACLA=1,@Tipo=1", "La formula 99 no existe"},
        {"Exec zubSetFormulas @OPCION='D', @IDFORMULA=99, @DESCRIPCION='V', @IDUSUARIO='admin'", "La formula 99 no existe"},
        {"Exec zubSetFormulas @OPCION='D', @IDFORMULA=1, @DESCRIPCION='  ', @IDUSUARIO='admin'",
         "La descripcion de la version es obligatoria"},
        {"Exec zubSetFormulas @OPCION='D', @IDFORMULA=1, @DESCRIPCION='V', @IDUSUARIO='admin', @Merma=100",
         "La merma de la version debe ser de 0 a menos de 100"},
        {"Exec zubSetFormulas @OPCION='D', @IDFORMULA=1, @DESCRIPCION='V', @IDUSUARIO='admin', @IDCLIENTE='C999'",
         "El cliente C999 no existe"},
        {"Exec zubSetFormulas @OPCION='D', @IDFORMULA=1, @DESCRIPCION='V', @IDUSUARIO='admin', @PreMaster=304",
         "La presentacion 304 no pertenece a la formula"},
        {"Exec zubSetFormulas @OPCION='I', @IDTABLA=99, @IDFORMULA=1, @DESCRIPCION='V', @IDUSUARIO='admin'",
         "La version 99 no existe"},
    };
    // Streaming the statement into the failure message names the failing case, since all fourteen
    // run in one loop.
    for (const auto& c : casos)
        EXPECT_EQ(llamar(c.sentencia).value(0, "Error").str(), QString::fromUtf8(c.error)) << c.sentencia;
    // Expects 6 formulas and 7 versions after the refusals, so none of the fourteen refused calls
    // left a header or version row behind.
    EXPECT_EQ(sql("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM FormulaVersiones) FROM Formulas"), "6/7");

    // A new version starts unvalidated and inactive, with its master presentation.
    EXPECT_EQ(llamar("Exec zubSetFormulas @OPCION='D', @IDFORMULA=2, @DESCRIPCION='V2', @IDUSUARIO='planif',"
                     " @IDCLIENTE='c002', @INSTRUCCIONES='', @Merma=2.5, @vDias=0, @vMeses=6, @vAnos=0, @PreMaster=305")
                  .value(0, "Error").str(),
              "");
    // Traced: Validada is stored as 'NO' and Estado as 'D', giving 'NOD'. The customer code keeps
    // the lower case it was sent with, and shrink 2.5 and master presentation 305 are stored as
    // given. IdUsuarioCrea is the caller. 51 is the id the new version receives.
    EXPECT_EQ(sql("SELECT Validada || Estado || '|' || IdCliente || '|' || Merma || '|' || PreMaster || '|' || IdUsuarioCrea"
                  " FROM FormulaVersiones WHERE IdTabla=51"),
              "NOD|c002|2.5|305|planif");
}

TEST_F(FormulasServidorTest, ComponentWritesAnswerANumberAndKeepPercentagesWithFourDecimals)
{
    // %1 to %6 take article, version id, article type, supplier, percentage and shrink. The ignore
    // flags, user and literal are the same for every case.
    const char* base = "Exec zubSetFormulas @OPCION='10',@IDARTICULO='%1',@IDTABLA=%2,@IDTIPOARTICULO=%3,@IDPROVEEDOR='%4',"
                       "@IgnoraTipo='N',@IgnoraProveedor='N',@IdUsuario='admin',@PORCENTAJE=%5,@Merma=%6,@Literal='Z'";
    const struct {
        const char* articulo;
        int version, tipo;
        const char* proveedor;
        const char* porcentaje;
        const char* merma;
        const char* error;
    } casos[] = {
        {"MP-004", 11, 1, "", "5", "0", "La version esta validada, no se pueden modificar sus componentes"},
        {"MP-004", 99, 1, "", "5", "0", "La version 99 no existe"},
        {"MP-004", 12, 1, "", "0", "0", "El porcentaje debe ser mayor que 0 y no mayor que 100"},
        {"MP-004", 12, 1, "", "0.00004", "0", "El porcentaje debe ser mayor que 0 y no mayor que 100"},
        {"MP-004", 12, 1, "", "100.5", "0", "El porcentaje debe ser mayor que 0 y no mayor que 100"},
        {"MP-004", 12, 1, "", "5", "100", "La merma debe ser de 0 a menos de 100"},
        {"MP-001", 12, 1, "", "5", "0", "El articulo MP-001 ya es componente de esta version"},
        {"PT-001", 12, 4, "", "5", "0", "El articulo PT-001 no es una materia prima activa"},
        {"MP-004", 12, 1, "P999", "5", "0", "El proveedor P999 no existe"},
    };
    for (const auto& c : casos) {
        // The three-string arg fills the lowest remaining markers, %4, %5 and %6, in one pass,
        // after the three single calls took %1 to %3.
        const QString s = QString::fromLatin1(base).arg(c.articulo).arg(c.version).arg(c.tipo).arg(c.proveedor, c.porcentaje,
                                                                                                    c.merma);
        const db::Answer r = servidor().call(standin::parsearExec(s));
        // Option '10' reports a refusal as the number 1 in Error and the text in ErrDesc, unlike
        // the header writes of the first test.
        EXPECT_EQ(r.value(0, "Error").toInt(), 1) << s.toStdString();
        EXPECT_EQ(r.value(0, "ErrDesc").str(), QString::fromUtf8(c.error)) << s.toStdString();
    }
    // Version 12 keeps its three components. Taken to four decimals, 0.00004 is refused just like
    // 0. 100.5 is over 100, and a shrink of 100 is not below 100.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FormulaComponentes WHERE IdVersionFormula=12"), "3");

    // The accepted call: 4.99995 at four decimals is 5.0000, and it reads back as 5.0, alongside
    // shrink 1.5 and supplier P003.
    const db::Answer ok = servidor().call(standin::parsearExec(
        QString::fromLatin1(base).arg("MP-004").arg(12).arg(1).arg("P003", "4.99995", "1.5")));
    EXPECT_EQ(ok.value(0, "Error").toInt(), 0);
    EXPECT_EQ(ok.value(0, "ErrDesc").str(), "");
    EXPECT_EQ(sql("SELECT Porcentaje || '|' || Merma || '|' || IdProveedor FROM FormulaComponentes WHERE IdVersionFormula=12"
                  " AND IdArticulo='MP-004'"),
              "5.0|1.5|P003");

    // Changes and removals of a validated version's components are refused too; a version update is not.
    EXPECT_EQ(llamar("Exec zubSetFormulas @OPCION='05', @IDTABLA=510, @IDVERSIONFORMULA=11, @IdUsuario='admin',"
                     " @PORCENTAJE=50, @Merma=0, @Literal='A'")
                  .value(0, "ErrDesc").str(),
              "La version esta validada, no se pueden modificar sus componentes");
    // Component 510 belongs to validated version 11. Against version 12 it is reported as missing
    // rather than locked, so the component is looked up together with the version it is sent with.
    EXPECT_EQ(llamar("Exec zubSetFormulas @OPCION='05', @IDTABLA=510, @IDVERSIONFORMULA=12, @IdUsuario='admin',"
                     " @PORCENTAJE=50, @Merma=0, @Literal='A'")
                  .value(0, "ErrDesc").str(),
              "El componente 510 no existe en la version 12");
    // Option 'F' takes only the component id, so the lock is found from the component's own
    // version. It reports in the Error column.
    EXPECT_EQ(llamar("Exec zubSetFormulas @OPCION='F', @IDTABLA=510").value(0, "Error").str(),
              "La version esta validada, no se pueden modificar sus componentes");
    // 520 belongs to the unvalidated version, so its removal is accepted with an empty Error.
    EXPECT_EQ(llamar("Exec zubSetFormulas @OPCION='F', @IDTABLA=520").value(0, "Error").str(), "");
    // Only 520 was removed; 510 of the validated version is still there.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FormulaComponentes WHERE IdTabla IN (510, 520)"), "1");
}

TEST_F(FormulasServidorTest, RawMaterialSearchAndComponentCostsFollowTheMatchingPresentations)
{
    // One row per supplier of an article's active presentations; cost per kilo = mean Costo/Factor.
    const db::Answer mp = llamar("Exec zubGetArticulos @Opcion='24', @Consulta='saborizante'");
    // Traced: with presentations 103 and 104 both naming P003, the single row averages their
    // per-kilo costs, (60 + 65) / 2 = 62.5.
    ASSERT_EQ(mp.rowCount(), 1);
    EXPECT_EQ(mp.value(0, "IdProveedor").str(), "P003");
    EXPECT_DOUBLE_EQ(mp.value(0, "Costo").toDouble(), 62.5);
    // Taking 104's supplier away splits MP-003 into two rows. The supplierless row comes first,
    // shows N/A and carries 104's 65 on its own.
    servidor().query("UPDATE Presentaciones SET IdProveedor=NULL WHERE IdPresentacion=104");
    const db::Answer dos = llamar("Exec zubGetArticulos @Opcion='24', @Consulta='MP-003'");
    ASSERT_EQ(dos.rowCount(), 2);
    EXPECT_EQ(dos.value(0, "IdProveedor").str(), "");
    EXPECT_EQ(dos.value(0, "Proveedor").str(), "N/A");
    EXPECT_DOUBLE_EQ(dos.value(0, "Costo").toDouble(), 65);

    // V11: MP-003 names P003 (only 103 now matches, 60/kg), with its own 2 % and the version's 1 % shrink.
    const db::Answer c = llamar("Exec zubGetFormulas @OPCION='11', @IDTABLA=11");
    ASSERT_EQ(c.rowCount(), 4);
    // Row 2 traced: 4 % becomes 0.04. It is divided by 1 - 0.02 for the component's own shrink and
    // by 1 - 0.01 for the version's shrink, then multiplied by P003's 60 per kilo.
    EXPECT_NEAR(c.value(2, "Costo").toDouble(), 0.04 / 0.98 / 0.99 * 60, 1e-9);
    // Row 0 has no shrink of its own, so only the version's 1 % applies: 0.85 / 0.99 * 8.
    EXPECT_NEAR(c.value(0, "Costo").toDouble(), 0.85 / 0.99 * 8, 1e-9);
    // Row 0 names no optimal presentation, and its optimal cost reads 0.
    EXPECT_EQ(c.value(0, "PresentacionOptima").str(), "");
    EXPECT_DOUBLE_EQ(c.value(0, "CostoOptimo").toDouble(), 0);
}
