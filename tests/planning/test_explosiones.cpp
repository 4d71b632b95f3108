/*
 * Drives the requisition explosion screens end to end against the seeded server. The list window
 * opens a creation dialog, which opens a check-list of requisitions. A run window then explodes
 * the selected explosion in steps while a progress bar and its label advance, and a results window
 * shows raw materials and packing with an export. crearExplosion repeats the user's path through
 * the first three windows. kilosEsperados recomputes raw-material kilos straight from the formula
 * tables, so results are checked against numbers the windows did not produce. The last test sends
 * the stored procedure calls by hand to leave explosions half run and reads the state the list
 * reports.
 */
#include "PlanningTest.h"
#include "planning/frmMov_ExplosionesArt.h"
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/frmMov_ExplosionesExp.h"
#include "planning/frmMov_ExplosionesNew.h"
#include "planning/frmMov_ExplosionesReq.h"
#include "platform/XlsxLector.h"
#include "server/StandIn.h"
#include "platform/core/Format.h"
#include <cmath>
#include "shell/Despacho.h"
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

class ExplosionesTest : public PlanningTest {
protected:
    // Creates explosion 2 over the ticked requisitions, as the user does from the list.
    frmMov_ExplosionesCon* crearExplosion(const QStringList& tildar)
    {
        EXPECT_TRUE(abrirVentana(QStringLiteral("PM8")));
        frmMov_ExplosionesCon* lista = Formulario<frmMov_ExplosionesCon>();
        pulsar(lista->Toolbar1, "N");
        frmMov_ExplosionesNew* d = Formulario<frmMov_ExplosionesNew>();
        // The check-list window only exists after this call, so it is fetched afterwards.
        d->ElegirRequerimientos();
        frmMov_ExplosionesReq* r = Formulario<frmMov_ExplosionesReq>();
        const QStringList numeros = columna(r->vsData, frmMov_ExplosionesReq::ColNumero);
        for (const QString& n : tildar)
            r->vsData->setCellChecked(int(numeros.indexOf(n)) + 1, frmMov_ExplosionesReq::ColCheck, true);
        r->btActualizar->click();
        d->Descripcion->setPlainText("EXPLOSION DE PRUEBA");
        // A description is set before accepting because the dialog refuses a blank one.
        d->btActualizar->click();
        return lista;
    }

    // Kilos of each raw-material key recomputed from the seeded formulas, for the exploded presentations.
    QMap<QString, double> kilosEsperados(qint64 explosion)
    {
        QMap<QString, double> k;
        // Each exploded line's quantity is multiplied by its presentation factor; lines whose
        // formula version is not positive are left out.
        const db::Answer pres = servidor().query(
            "SELECT e.Cantidad * p.Factor, e.IdVersionFormula, v.Merma FROM ProduccionExplosionPres e"
            " JOIN Presentaciones p ON p.IdPresentacion=e.IdPresentacion JOIN FormulaVersiones v ON v.IdTabla=e.IdVersionFormula"
            " WHERE e.IdExplosion=? AND e.IdVersionFormula>0",
            {explosion});
        for (int i = 0; i < pres.rowCount(); ++i) {
            const db::Answer comp = servidor().query("SELECT IdArticulo, Porcentaje, Merma FROM FormulaComponentes"
                                                     " WHERE IdVersionFormula=?",
                                                     {pres.value(i, 1).toInt()});
            for (int j = 0; j < comp.rowCount(); ++j)
                k[comp.value(j, 0).str()] += pres.value(i, 0).toDouble() * comp.value(j, 1).toDouble() / 100 /
                                             (1 - comp.value(j, 2).toDouble() / 100) /
                                             (1 - pres.value(i, 2).toDouble() / 100);
        }
        return k;
    }
};

TEST_F(ExplosionesTest, NewExplosionTakesTheTickedRequisitions)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM8")));
    frmMov_ExplosionesCon* lista = Formulario<frmMov_ExplosionesCon>();
    EXPECT_EQ(lista->windowTitle(), "Explosion de Requerimientos");
    EXPECT_EQ(columna(lista->vsData, frmMov_ExplosionesCon::ColRequerimientos), QStringList{"4"});
    EXPECT_EQ(columna(lista->vsData, frmMov_ExplosionesCon::ColEstado), QStringList{"EXPLOSIONADA"});
    EXPECT_EQ(lista->vsData->TextMatrix(1, frmMov_ExplosionesCon::ColFecha), "23-feb-2025");

    pulsar(lista->Toolbar1, "N");
    frmMov_ExplosionesNew* d = Formulario<frmMov_ExplosionesNew>();
    // The list stays disabled while the creation dialog is open and comes back only after a
    // successful save.
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(d->IdExplosion->text(), "Auto");

    // Description checks: five characters (blanks too) are refused, then the list of requisitions.
    d->Descripcion->setPlainText("     ");
    d->btActualizar->click();
    EXPECT_EQ(prompts.textos(), QStringList{"La descripcion es obligatoria"});
    d->Descripcion->setPlainText("ABCDEF");
    prompts.limpiar();
    d->btActualizar->click();
    EXPECT_EQ(prompts.textos(), QStringList{"Debe seleccionar al menos un requerimiento"});

    // The check-list offers R2 and R3; ticking both gives "2,3".
    d->ElegirRequerimientos();
    frmMov_ExplosionesReq* r = Formulario<frmMov_ExplosionesReq>();
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(r->vsData->TextMatrix(0, 1), "|");
    ASSERT_EQ(columna(r->vsData, frmMov_ExplosionesReq::ColNumero), (QStringList{"2", "3"}));
    // Ticked the user's way; the other columns take no edit.
    r->vsData->item(0, frmMov_ExplosionesReq::ColCheck).setCheckState(Qt::Checked);
    r->vsData->item(1, frmMov_ExplosionesReq::ColCheck).setCheckState(Qt::Checked);
    EXPECT_FALSE(r->vsData->ColEditable(frmMov_ExplosionesReq::ColNumero));
    r->btActualizar->click();
    // Ticked numbers come back joined by commas in the order the list shows them.
    EXPECT_EQ(d->Requerimientos->text(), "2,3");
    EXPECT_TRUE(d->isEnabled());

    // A refusal keeps the dialog open: requisition 1 is not confirmed.
    prompts.limpiar();
    // The requisition field can also be typed directly, and what is typed is checked again on
    // accept.
    d->Requerimientos->setText("1");
    d->btActualizar->click();
    EXPECT_EQ(prompts.textos(), QStringList{"El requerimiento 1 no esta disponible para explosion"});
    EXPECT_TRUE(d->isVisible());

    prompts.limpiar();
    d->Requerimientos->setText("2,3");
    d->btActualizar->click();
    EXPECT_TRUE(prompts.textos().isEmpty());
    // A successful save destroys the dialog rather than hiding it.
    EXPECT_FALSE(Forms::existe<frmMov_ExplosionesNew>());
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_EQ(columna(lista->vsData, frmMov_ExplosionesCon::ColRequerimientos), (QStringList{"4", "2,3"}));
    EXPECT_EQ(lista->vsData->TextMatrix(2, frmMov_ExplosionesCon::ColDescripcion), "ABCDEF");
    // Both requisitions taken into the explosion are marked X.
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(Estado) FROM ProduccionReq WHERE IdReqProduccion IN (2,3)"), "X,X");
}

TEST_F(ExplosionesTest, RunExplodesAndResultsMatchTheFormulas)
{
    frmMov_ExplosionesCon* lista = crearExplosion({"2", "3"});
    // Heading, seeded explosion and the new one; row 2 is the new explosion.
    ASSERT_EQ(lista->vsData->Rows(), 3);
    lista->vsData->setRow(2);
    pulsar(lista->Toolbar1, "Ex");
    frmMov_ExplosionesExp* run = Formulario<frmMov_ExplosionesExp>();
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(run->IdExplosion->text(), "2");
    EXPECT_EQ(run->Requerimientos->text(), "2,3");
    // The second option is preselected, and the sends below show it maps to TipoFormula 2; the
    // first maps to 1.
    EXPECT_TRUE(run->oTipo[1]->isChecked());
    EXPECT_TRUE(run->lPasos->text().isEmpty());

    // What the bar and its label showed when they were last painted.
    struct UltimaPintada : QObject {
        frmMov_ExplosionesExp* w;
        QString texto;
        int valor = -1;
        // Returning false lets every paint reach the widget, so the filter only watches.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                if (o == w->lAvance)
                    texto = w->lAvance->text();
                if (o == w->pbAvance)
                    valor = w->pbAvance->value();
            }
            return false;
        }
    } pintada;
    pintada.w = run;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run));
    // Filters go on after exposure, so they record what the run itself repaints.
    run->lAvance->installEventFilter(&pintada);
    run->pbAvance->installEventFilter(&pintada);
    prompts.limpiar();
    nuevosEnvios();
    run->btActualizar->click();
    // The label was painted with its final text, which shows the window repaints while the run is
    // still going, not only after it returns.
    EXPECT_EQ(pintada.texto, "Explosionando Presentacion 3 de 3");
    EXPECT_EQ(pintada.valor, 3);
    // 304, 305, 306 (two formulas), 309 and the unknown 999.
    ASSERT_EQ(prompts.textos().size(), 2) << prompts.textos().join("|").toStdString();
    EXPECT_EQ(prompts.textos()[0], "Se obtuvo la siguiente informacion: \n\r\n\rPresentaciones con formula valida y activa: 3"
                                   "\n\rPresentaciones con mas de una formula valida y activa: 1"
                                   "\n\rPresentaciones sin formula valida y activa: 1");
    EXPECT_EQ(prompts.textos()[1], "Explosion finalizada exitosamente");
    EXPECT_EQ(run->lPasos->text(), "Paso 3 - Explosion de Materiales");
    EXPECT_EQ(run->lAvance->text(), "Explosionando Presentacion 3 de 3");
    EXPECT_EQ(run->pbAvance->value(), 3);
    EXPECT_FALSE(run->pbAvance->isTextVisible()) << "the bar shows no percentage";
    const QStringList env = nuevosEnvios();
    // Five sends carry the formula type, one per presentation counted in the summary (3 + 1 + 1),
    // and three carry a formula version.
    EXPECT_EQ(env.filter("@TipoFormula").size(), 5);
    EXPECT_EQ(env.filter("@IdVersionFormula").size(), 3);
    for (const QString& s : env.filter("@TipoFormula"))
        EXPECT_TRUE(s.endsWith("@TipoFormula=2")) << s.toStdString();
    run->close();
    EXPECT_TRUE(lista->isEnabled());

    // Results: raw material in kilos with four decimals, as the formulas give them.
    pulsar(lista->Toolbar1, "Ar");
    frmMov_ExplosionesArt* art = Formulario<frmMov_ExplosionesArt>();
    EXPECT_EQ(tag(art), "2");
    art->activar();
    const QMap<QString, double> esperados = kilosEsperados(2);
    ASSERT_EQ(art->vsData->Rows() - 1, esperados.size());
    for (int i = 1; i < art->vsData->Rows(); ++i) {
        const QString codigo = art->vsData->TextMatrix(i, 1);
        // Expected kilos are rounded to four places before formatting so the string matches the
        // grid; 0.12345678 becomes 1234.5678, then 1235, then 0.1235.
        EXPECT_EQ(art->vsData->TextMatrix(i, 5), Format(std::round(esperados.value(codigo) * 10000) / 10000, "##,##0.0000"))
            << codigo.toStdString();
    }
    EXPECT_EQ(art->vsData->TextMatrix(1, 5), "200.0000"); // sugar: 304 x 100 x 1 kg + 305 x 200 x 0.5 kg

    // The packing tab loads on its first click only.
    nuevosEnvios();
    // Switching to the packing tab twice and activating again must still send one call, since the
    // tab loads only on its first visit.
    art->SSTab1->setCurrentIndex(1);
    art->SSTab1->setCurrentIndex(0);
    art->SSTab1->setCurrentIndex(1);
    art->activar();
    EXPECT_EQ(nuevosEnvios().size(), 1);
    EXPECT_EQ(columna(art->vsData2, 3), (QStringList{"BOLSA IMPRESA 1 KG UNIDAD", "BOLSA IMPRESA 500 G UNIDAD"}));
    EXPECT_EQ(columna(art->vsData2, 5), (QStringList{"140.0000", "200.0000"}));

    // The export writes the shown grid, heading row first.
    const QString ruta = art->ExportarExplosionArt();
    ASSERT_FALSE(ruta.isEmpty());
    const HojaXlsx hoja = HojaXlsx::abrir(ruta);
    EXPECT_EQ(hoja.celda(1, 1).toString(), "Codigo");
    EXPECT_EQ(hoja.celda(1, 3).toString(), "Presentacion");
    EXPECT_EQ(hoja.celda(2, 1).toString(), "ME-001");

    // From the toolbar, as the user exports: the exported block stays marked, heading row to last cell.
    art->vsData2->clearSelection();
    pulsar(art->Toolbar1, "E");
    QApplication::processEvents();
    const QItemSelectionModel* sel = art->vsData2->selectionModel();
    // Columns start at 1 because column 0 is the fixed one.
    for (int r = 0; r < art->vsData2->model()->rowCount(); ++r)
        for (int c = 1; c < art->vsData2->Cols(); ++c)
            EXPECT_TRUE(sel->isSelected(art->vsData2->model()->index(r, c))) << r << "," << c;
    EXPECT_FALSE(sel->isSelected(art->vsData2->model()->index(0, 0))) << "the fixed column is left out";
    art->close();
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(ExplosionesTest, RunWithNothingToExplodeNeverClaimsSuccess)
{
    // A confirmed requisition whose presentations have no formula: 307 and an unknown id.
    servidor().query("INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado) VALUES (9, '2025-03-05', 'SIN FORMULA', 'C')");
    servidor().query("INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad) VALUES (9, 307, 10), (9, 998, 1)");
    frmMov_ExplosionesCon* lista = crearExplosion({"9"});
    lista->vsData->setRow(2);
    pulsar(lista->Toolbar1, "Ex");
    frmMov_ExplosionesExp* run = Formulario<frmMov_ExplosionesExp>();
    prompts.limpiar();
    // The first option is chosen here, so every formula-type send must carry 1.
    run->oTipo[0]->setChecked(true);
    run->btActualizar->click();
    ASSERT_EQ(prompts.textos().size(), 2);
    EXPECT_TRUE(prompts.textos()[0].endsWith("Presentaciones sin formula valida y activa: 2"));
    EXPECT_FALSE(prompts.textos().contains("Explosion finalizada exitosamente"));
    EXPECT_TRUE(prompts.textos()[1].startsWith("No se explosiono ninguna presentacion"));
    // Step 3 is never reached when no presentation was exploded.
    EXPECT_NE(run->lPasos->text(), "Paso 3 - Explosion de Materiales");
    for (const QString& s : enviados().filter("@TipoFormula"))
        EXPECT_TRUE(s.endsWith("@TipoFormula=1")) << s.toStdString();

    // With no presentations at all the run says so after step 1.
    servidor().query("DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion=9");
    prompts.limpiar();
    run->btActualizar->click();
    ASSERT_EQ(prompts.textos().size(), 1);
    EXPECT_TRUE(prompts.textos()[0].startsWith("No se explosiono nada"));
    // Nothing exploded, so the window stays open.
    EXPECT_TRUE(run->isVisible());
}

TEST_F(ExplosionesTest, OnlyARunThatEndedListsTheExplosionAsExploded)
{
    // Exec texts are parsed into server calls, so the test sends exactly the strings the windows
    // send.
    auto llamar = [&](const QString& s) { return servidor().call(standin::parsearExec(s)); };
    auto estado = [&](frmMov_ExplosionesCon* lista) {
        // The list is reloaded before its state column is read.
        lista->GetDataExplosiones();
        return columna(lista->vsData, frmMov_ExplosionesCon::ColEstado);
    };
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM8")));
    frmMov_ExplosionesCon* lista = Formulario<frmMov_ExplosionesCon>();

    // The seeded explosion run again and stopped after step 1, as a killed program leaves it.
    const db::Answer pres = llamar("Exec zubSetProduccionExplosiones @Opcion='02', @IdExplosion=1");
    ASSERT_EQ(pres.rowCount(), 1);
    EXPECT_EQ(estado(lista), QStringList{"INCOMPLETA"});
    // Step 1 and step 2 done, step 3 not reached: still not ended.
    llamar("Exec zubSetProduccionExplosiones @Opcion='03',@IdPresentacion=301,@IdUsuario='planif', @IdExplosion=1,"
           "@Cantidad=120,@TipoFormula=2");
    llamar("Exec zubGetProduccionExplosiones @Opcion='03', @IdExplosion=1");
    EXPECT_EQ(estado(lista), QStringList{"INCOMPLETA"});

    // The run's window from the list ends it.
    lista->vsData->setRow(1);
    pulsar(lista->Toolbar1, "Ex");
    frmMov_ExplosionesExp* run = Formulario<frmMov_ExplosionesExp>();
    run->btActualizar->click();
    run->close();
    // Running from the list and closing the window is what turns the explosion back to exploded.
    EXPECT_EQ(estado(lista), QStringList{"EXPLOSIONADA"});

    // A run with nothing to explode ends at its count.
    servidor().query("INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado, IdExplosion)"
                     " VALUES (9, '2025-03-05', 'SIN FORMULA', 'X', 7)");
    servidor().query("INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad) VALUES (9, 998, 1)");
    servidor().query("INSERT INTO ProduccionExplosion (IdExplosion, Fecha, Descripcion, Requerimientos, Estado)"
                     " VALUES (7, '2025-03-05', 'SIN FORMULA', '9', 'PENDIENTE')");
    llamar("Exec zubSetProduccionExplosiones @Opcion='02', @IdExplosion=7");
    llamar("Exec zubSetProduccionExplosiones @Opcion='03',@IdPresentacion=998,@IdUsuario='planif', @IdExplosion=7,"
           "@Cantidad=1,@TipoFormula=2");
    // Step 2 on a presentation with no formula leaves explosion 7 incomplete next to the ended
    // one.
    EXPECT_EQ(estado(lista), (QStringList{"EXPLOSIONADA", "INCOMPLETA"}));
    llamar("Exec zubGetProduccionExplosiones @Opcion='03', @IdExplosion=7");
    // The Get call with option 03 on explosion 7 is what moves it to exploded, though nothing was
    // exploded.
    EXPECT_EQ(estado(lista), (QStringList{"EXPLOSIONADA", "EXPLOSIONADA"}));
}
