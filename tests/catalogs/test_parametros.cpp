/*
 * Drives the production parameters window and the warehouse lists it opens. Family ticks and the
 * balance rule (chkSaldos) are written only when btActualizar is clicked, while a warehouse tick
 * is written at once with a statement chosen by the kind shown in Param1. Each test checks the
 * statements that nuevosEnvios reports and the rows the server then holds. The choice between all
 * and active warehouses is kept per user in mAvo.ini, under the user's own key. A failed write
 * puts the box back to what the server holds, and a mark button stops at the first row it cannot
 * write.
 */
#include "CatalogosTest.h"
#include "ClicUsuario.h"
#include "catalogs/frmAdm_Parametros.h"
#include "catalogs/frmSys_Bodegas.h"
#include "platform/ListView.h"
#include "platform/core/IniFile.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Returns the column 0 IDs of the ticked rows in list order, counting rows from 1.
QStringList marcadas(const ListView* l)
{
    QStringList out;
    for (int i = 1; i <= l->count(); ++i)
        if (ListView::marcado(l->ListItem(i)))
            out << l->ListItem(i)->text(0);
    return out;
}

// Returns the column 0 IDs of every listed row in list order.
QStringList ids(const ListView* l)
{
    QStringList out;
    for (int i = 1; i <= l->count(); ++i)
        out << l->ListItem(i)->text(0);
    return out;
}

// As the user's click on a row's box.
void tildar(ListView* l, const QString& id, bool on)
{
    // Every row with that ID gets its check state set; the windows react to the state change
    // itself, so no click is needed.
    for (int i = 1; i <= l->count(); ++i)
        if (l->ListItem(i)->text(0) == id)
            l->ListItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class ParametrosTest : public CatalogosTest {
protected:
    // Where the list choice is written: mAvo.ini in the test's home directory.
    QString ini() const { return QDir(home()).filePath("mAvo.ini"); }

    // Clicks the given button of p and returns the warehouse list once it is the active window.
    frmSys_Bodegas* abrirBodegas(frmAdm_Parametros* p, QPushButton* boton)
    {
        clic(boton);
        return esperarActiva<frmSys_Bodegas>();
    }
};

TEST_F(ParametrosTest, FamiliesAndTheBalanceRulePersistAcrossAReopen)
{
    auto* w = abrirActiva<frmAdm_Parametros>();
    EXPECT_EQ(ids(w->lvData), QStringList({"1", "2", "3", "4", "5"}));
    // The demo data lists families 1 to 5 with 1 to 4 ticked.
    EXPECT_EQ(marcadas(w->lvData), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(w->chkSaldos->isChecked()) << "PRDSaldos is S in the demo plant";
    nuevosEnvios();

    tildar(w->lvData, "5", true);
    tildar(w->lvData, "2", false);
    // Unticking a row also makes it the selected one.
    EXPECT_EQ(w->lvData->SelectedItem()->text(0), "2") << "a tick selects its row";
    w->chkSaldos->setChecked(false);
    EXPECT_TRUE(nuevosEnvios().isEmpty()) << "nothing is sent before Grabar";
    clic(w->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<frmAdm_Parametros>());
    // One '03' statement goes for each ticked family, then the rule, since it changed from its
    // loaded S.
    EXPECT_EQ(nuevosEnvios(),
              QStringList({"Exec zubSetProduccionParametros @Opcion='03', @IdFamilia=1",
                           "Exec zubSetProduccionParametros @Opcion='03', @IdFamilia=3",
                           "Exec zubSetProduccionParametros @Opcion='03', @IdFamilia=4",
                           "Exec zubSetProduccionParametros @Opcion='03', @IdFamilia=5",
                           "Exec zubSetParametros @Opcion='E', @Parametro='PRDSaldos', @Valor='', @ValorA='S',"
                           " @Unico='S', @IdUsuario='admin'"}));

    // Family 2 was unticked, but nothing un-marks a family.
    w = abrirActiva<frmAdm_Parametros>();
    // Family 2 comes back ticked, because only ticked families are written.
    EXPECT_EQ(marcadas(w->lvData), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_FALSE(w->chkSaldos->isChecked());

    // Ticked and unticked again: as loaded, so the rule is not written.
    w->chkSaldos->setChecked(true);
    // A tick and an untick back to the loaded state count as no change.
    w->chkSaldos->setChecked(false);
    nuevosEnvios();
    clic(w->btActualizar);
    EXPECT_FALSE(nuevosEnvios().join('\n').contains("zubSetParametros"));

    // A value other than "S" loads unticked; ticking writes "S".
    servidor().query("INSERT INTO Parametros (Parametro, Valor) VALUES ('PRDSaldos', 's')");
    w = abrirActiva<frmAdm_Parametros>();
    EXPECT_FALSE(w->chkSaldos->isChecked());
    w->chkSaldos->setChecked(true);
    clic(w->btActualizar);
    EXPECT_EQ(sql("SELECT Valor FROM Parametros WHERE Parametro='PRDSaldos'"), "S");
}

TEST_F(ParametrosTest, ARefusedWriteIsShownAndTheWindowStaysOpen)
{
    auto* w = abrirActiva<frmAdm_Parametros>();
    // Family 5 is deleted after the window loaded, so the write of its tick is refused.
    servidor().query("DELETE FROM Familias WHERE IdFamilia=5");
    tildar(w->lvData, "5", true);
    w->chkSaldos->setChecked(false);
    clic(w->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"La familia 5 no existe"});
    EXPECT_TRUE(w->isVisible());
    // The rule is still S, because the families are written before it.
    EXPECT_EQ(sql("SELECT Valor FROM Parametros WHERE Parametro='PRDSaldos'"), "S") << "stopped before the rule";

    // "Salir" sends nothing.
    nuevosEnvios();
    clic(w->btRegresar);
    EXPECT_FALSE(Forms::existe<frmAdm_Parametros>());
    EXPECT_TRUE(nuevosEnvios().isEmpty());
}

TEST_F(ParametrosTest, EachWarehouseButtonOpensTheListOfItsKindWithoutWriting)
{
    auto* p = abrirActiva<frmAdm_Parametros>();
    // Each button with the kind it puts in Param1, the one read statement it sends, and the
    // warehouses ticked for that kind in the demo data.
    const struct {
        QPushButton* boton;
        const char* tipo;
        const char* lista;
        QStringList marcadas;
    } casos[] = {
        {p->cBodegasMP, "ProMP", "Exec zubGetProduccionParametros @Opcion='05'", {"B01", "B04"}},
        {p->cBodegasME, "ProME", "Exec zubGetProduccionParametros @Opcion='06'", {"B02", "B04"}},
        {p->cBodegasPT, "ProPT", "Exec zubGetProduccionParametros @Opcion='07'", {"B03"}},
        {p->cmdBodegas, "PRD", "Exec zubGetProduccionParametros @Opcion='08'", {"B01", "B02"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        nuevosEnvios();
        frmSys_Bodegas* b = abrirBodegas(p, c.boton);
        EXPECT_EQ(b->Param1->text(), c.tipo);
        // While a warehouse list is open, the parameters window is disabled and gFormOrigen points
        // to it; cAceptar enables it again and makes it active.
        EXPECT_FALSE(p->isEnabled());
        EXPECT_EQ(gFormOrigen, p);
        EXPECT_EQ(nuevosEnvios(), QStringList{c.lista}) << "loading sends no write";
        EXPECT_EQ(marcadas(b->lvData), c.marcadas);
        EXPECT_EQ(ids(b->lvData), QStringList({"B01", "B02", "B03", "B04", "B05", "B06"}));
        clic(b->cAceptar);
        EXPECT_TRUE(p->isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(p));
    }
}

TEST_F(ParametrosTest, ATickIsSavedAtOnceWithTheStatementOfItsKind)
{
    auto* p = abrirActiva<frmAdm_Parametros>();
    frmSys_Bodegas* b = abrirBodegas(p, p->cBodegasPT);
    nuevosEnvios();
    tildar(b->lvData, "B05", true);
    tildar(b->lvData, "B03", false);
    EXPECT_EQ(b->lvData->SelectedItem()->text(0), "B03");
    // For a kind such as ProPT, a tick sends '04' and an untick sends '05', each with the kind.
    EXPECT_EQ(nuevosEnvios(),
              QStringList({"Exec zubSetProduccionParametros @OPCION='04', @TipoParametro='ProPT', @IDBODEGA='B05'",
                           "Exec zubSetProduccionParametros @OPCION='05', @TipoParametro='ProPT', @IDBODEGA='B03'"}));
    EXPECT_EQ(sql("SELECT group_concat(IdBodega) FROM BodegasParametro WHERE TipoParametro='ProPT'"), "B05");
    clic(b->cAceptar);

    b = abrirBodegas(p, p->cmdBodegas);
    nuevosEnvios();
    tildar(b->lvData, "B03", true);
    tildar(b->lvData, "B01", false);
    // The PRD list sends '07' to tick and '06' to untick, with no kind.
    EXPECT_EQ(nuevosEnvios(), QStringList({"Exec zubSetProduccionParametros @OPCION='07', @IDBODEGA='B03'",
                                           "Exec zubSetProduccionParametros @OPCION='06', @IDBODEGA='B01'"}));
    // The inner ORDER BY fixes the joined order, which SQLite's group_concat leaves undefined.
    EXPECT_EQ(sql("SELECT group_concat(IdBodega) FROM (SELECT IdBodega FROM BodegasParametro WHERE TipoParametro='PRD'"
                  " ORDER BY IdBodega)"),
              "B02,B03");
    clic(b->cAceptar);

    // Reopened, the list shows what the server holds.
    b = abrirBodegas(p, p->cBodegasPT);
    EXPECT_EQ(marcadas(b->lvData), QStringList{"B05"});
}

TEST_F(ParametrosTest, ListChoiceIsKeptPerUserAndTheMarkButtonsTouchOnlyListedRows)
{
    auto* p = abrirActiva<frmAdm_Parametros>();
    frmSys_Bodegas* b = abrirBodegas(p, p->cBodegasMP);
    // With no stored choice the list opens on all warehouses, six rows, and the key reads as 0.
    EXPECT_TRUE(b->opTodas->isChecked()) << "no key yet: all warehouses";
    EXPECT_EQ(ini::leer(ini(), "admin", "ListarBodegas"), "0");
    EXPECT_EQ(b->lvData->count(), 6);

    nuevosEnvios();
    // Choosing active ones writes 1 for this user and reloads with the same read statement, which
    // drops the inactive B06.
    clic(b->opActivas);
    EXPECT_EQ(ini::leer(ini(), "admin", "ListarBodegas"), "1");
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetProduccionParametros @Opcion='05'"});
    EXPECT_EQ(ids(b->lvData), QStringList({"B01", "B02", "B03", "B04", "B05"}));

    // Re-activation does not reload.
    b->activar();
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    // Inactive B06 is not listed, so no mark button touches it; each listed row sends one statement.
    servidor().query("INSERT INTO BodegasParametro (TipoParametro, IdBodega) VALUES ('ProMP', 'B06')");
    clic(b->cMarcar);
    // Marcar sends one tick for each of the five listed rows, even the ones already ticked.
    EXPECT_EQ(nuevosEnvios().size(), 5) << "already ticked rows are sent again";
    clic(b->cInactivas);
    // cInactivas then sends five unticks, leaving only the unlisted B06 on the server.
    EXPECT_EQ(nuevosEnvios().filter("@OPCION='05'").size(), 5);
    EXPECT_EQ(sql("SELECT group_concat(IdBodega) FROM BodegasParametro WHERE TipoParametro='ProMP'"), "B06");
    clic(b->cAceptar);

    // A restart: the choice comes back from mAvo.ini.
    Forms::descargarTodas();
    gArchivoIni.clear();
    p = abrirActiva<frmAdm_Parametros>();
    b = abrirBodegas(p, p->cBodegasMP);
    EXPECT_TRUE(b->opActivas->isChecked());
    EXPECT_EQ(b->lvData->count(), 5);
    clic(b->cAceptar);

    // Another user has a choice of their own.
    gIdUsuario = "bodega";
    b = abrirBodegas(p, p->cBodegasMP);
    EXPECT_TRUE(b->opTodas->isChecked());
    EXPECT_EQ(ini::leer(ini(), "bodega", "ListarBodegas"), "0");
    EXPECT_EQ(ini::leer(ini(), "admin", "ListarBodegas"), "1");

    // "Marcar Activas" unticks the listed inactive warehouse.
    nuevosEnvios();
    clic(b->cActivas);
    // B06 is listed for this user and inactive, so Marcar Activas unticks it and leaves B01 to B05
    // ticked.
    EXPECT_TRUE(nuevosEnvios().contains(
        "Exec zubSetProduccionParametros @OPCION='05', @TipoParametro='ProMP', @IDBODEGA='B06'"));
    EXPECT_EQ(marcadas(b->lvData), QStringList({"B01", "B02", "B03", "B04", "B05"}));
}

// A tick whose statement fails (here the server's table is gone) is shown and the box goes back to what
// the server holds, as for a refusal; a mark button stops at the first such row and says so.
TEST_F(ParametrosTest, AFailedTickGoesBackAndTheMarkButtonsSayWhereTheyStopped)
{
    auto* p = abrirActiva<frmAdm_Parametros>();
    frmSys_Bodegas* b = abrirBodegas(p, p->cBodegasMP);
    ASSERT_EQ(ids(b->lvData), QStringList({"B01", "B02", "B03", "B04", "B05", "B06"}));
    const QStringList antes = marcadas(b->lvData);
    ASSERT_EQ(antes, QStringList({"B01", "B04"}));

    // With the table renamed, every warehouse statement fails.
    servidor().query("ALTER TABLE BodegasParametro RENAME TO Otra");
    tildar(b->lvData, "B02", true);
    tildar(b->lvData, "B01", false);
    // Both ticks are put back to the loaded state and each failure shows one message.
    EXPECT_EQ(marcadas(b->lvData), antes);
    ASSERT_EQ(prompts.textos().size(), 2);
    prompts.limpiar();
    nuevosEnvios();
    clic(b->cDesmarcar);
    // Desmarcar stops after its first statement, for B01, and its message ends by naming where it
    // stopped.
    EXPECT_EQ(nuevosEnvios().size(), 1);
    EXPECT_EQ(marcadas(b->lvData), antes);
    ASSERT_EQ(prompts.textos().size(), 1);
    EXPECT_TRUE(prompts.ultimo().endsWith("Se detuvo en la bodega B01: las bodegas siguientes no se cambiaron."))
        << prompts.ultimo().toStdString();

    // A refusal of the third row: the first two are stored, the rest untouched.
    servidor().query("ALTER TABLE Otra RENAME TO BodegasParametro");
    // Renaming B03 in the warehouse table makes the server refuse that row's tick.
    servidor().query("UPDATE Bodegas SET IdBodega='B3X' WHERE IdBodega='B03'");
    prompts.limpiar();
    clic(b->cMarcar);
    // B01 and B02 are written and B04 keeps its earlier tick, while B03 and the rows after it are
    // not changed.
    EXPECT_EQ(marcadas(b->lvData), QStringList({"B01", "B02", "B04"}));
    EXPECT_EQ(sql("SELECT group_concat(IdBodega) FROM (SELECT IdBodega FROM BodegasParametro WHERE TipoParametro='ProMP'"
                  " ORDER BY IdBodega)"),
              "B01,B02,B04");
    ASSERT_EQ(prompts.textos().size(), 1);
    // The stop note follows the server's text after a blank line.
    EXPECT_TRUE(prompts.ultimo().endsWith("\n\nSe detuvo en la bodega B03: las bodegas siguientes no se cambiaron."))
        << prompts.ultimo().toStdString();
}

TEST_F(ParametrosTest, ReportModeUsesTheWindowTagAsTheReport)
{
    // A report mode loads with the window's tag as the report id: REORDEN reads with '06', any
    // other mode with 'H'.
    for (const char* modo : {"REORDEN", "OTRO"}) {
        SCOPED_TRACE(modo);
        auto* b = Formulario<frmSys_Bodegas>();
        b->Param1->setText(modo);
        setTag(b, "R7");
        nuevosEnvios();
        mostrar(b);
        ASSERT_TRUE(QTest::qWaitForWindowActive(b));
        EXPECT_EQ(nuevosEnvios(), QStringList{QStringLiteral("Exec zubGetBodegas @OPCION='%1', @IDREPORTE='R7'")
                                                  .arg(QString(modo) == "REORDEN" ? "06" : "H")});
        // Flips B02, so the first pass ticks it and the second unticks it, sending 'F' and 'G'
        // statements.
        tildar(b->lvData, "B02", !ListView::marcado(b->lvData->ListItem(2)));
        clic(b->cAceptar);
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM BodegasReporte WHERE IdReporte='R7'"), "0") << "ticked, then unticked";
    EXPECT_TRUE(enviados().contains("Exec zubSetBodegas @OPCION='F', @IDREPORTE='R7', @IDBODEGA='B02'"));
    EXPECT_TRUE(enviados().contains("Exec zubSetBodegas @OPCION='G', @IDREPORTE='R7', @IDBODEGA='B02'"));
}

namespace {

// The current item's ID, or "" when none; and it must be the one highlighted item.
QString actualResaltada(const ListView* l)
{
    const QString actual = ListView::texto(l->currentItem());
    QStringList resaltadas;
    for (QTreeWidgetItem* it : l->selectedItems())
        resaltadas << ListView::texto(it);
    EXPECT_EQ(resaltadas, actual.isEmpty() ? QStringList() : QStringList{actual}) << "highlight and current item part ways";
    return actual;
}

} // namespace

// After a filter click the warehouse the user chose stays current and highlighted when still listed, else
// none is, and the first Down starts at the first row. Space turns the current row's box from any column.
TEST_F(ParametrosTest, FilterKeepsTheChosenWarehouseAndSpaceTicksFromAnyColumn)
{
    auto* p = abrirActiva<frmAdm_Parametros>();
    frmSys_Bodegas* b = abrirBodegas(p, p->cBodegasMP);
    ASSERT_TRUE(b->opTodas->isChecked());
    ListView* l = b->lvData;
    // Nothing is current or highlighted at first, and a click on Todas does not change that.
    ASSERT_EQ(l->count(), 6);
    // Before any choice: opening and a click on "Todas" highlight nothing.
    EXPECT_EQ(actualResaltada(l), "");
    clic(b->opTodas);
    EXPECT_EQ(actualResaltada(l), "");

    // A click on B06's column 1 makes it current and highlighted.
    clicEnItem(l, "B06", 1);
    EXPECT_EQ(actualResaltada(l), "B06");
    nuevosEnvios();
    // Space ticks the current row and sends one '04' statement.
    QTest::keyClick(l, Qt::Key_Space);
    EXPECT_TRUE(ListView::marcado(l->currentItem()));
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubSetProduccionParametros @OPCION='04', @TipoParametro='ProMP', @IDBODEGA='B06'"});
    // From column 2, Space unticks it again with one statement.
    clicEnItem(l, "B06", 2);
    QTest::keyClick(l, Qt::Key_Space);
    EXPECT_FALSE(ListView::marcado(l->currentItem()));
    EXPECT_EQ(nuevosEnvios().size(), 1);

    // B06 is inactive: gone from the list, nothing is current; Down makes B01 current.
    clic(b->opActivas);
    EXPECT_EQ(actualResaltada(l), "");
    l->setFocus();
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(actualResaltada(l), "B01");

    // B03, chosen from column 2, stays current through both filter changes because it is listed in
    // both.
    clicEnItem(l, "B03", 2);
    clic(b->opTodas);
    ASSERT_EQ(l->count(), 6);
    EXPECT_EQ(actualResaltada(l), "B03");
    clic(b->opActivas);
    EXPECT_EQ(actualResaltada(l), "B03");
}
