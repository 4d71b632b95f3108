#include "PlanningTest.h"
#include "Foco.h"
#include "planning/frmMov_ReqArtNew.h"
#include "planning/frmMov_ReqCon.h"
#include "planning/frmMov_ReqData.h"
#include "planning/frmMov_ReqNew.h"
#include "shell/Despacho.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class RequerimientosTest : public PlanningTest {
protected:
    // The lines window of a requisition, opened from the list as a user does.
    frmMov_ReqData* abrirLineas(frmMov_ReqCon* lista, const QString& numero)
    {
        const int fila = int(columna(lista->vsData, frmMov_ReqCon::ColNumero).indexOf(numero)) + 1;
        EXPECT_GT(fila, 0);
        lista->vsData->setRow(fila);
        pulsar(lista->Toolbar1, "M");
        frmMov_ReqData* d = Formulario<frmMov_ReqData>();
        d->activar();
        return d;
    }
};

TEST_F(RequerimientosTest, HeaderRefusesBadDatesAndOpensTheLinesOfTheNewNumber)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM3")));
    frmMov_ReqCon* lista = Formulario<frmMov_ReqCon>();
    EXPECT_EQ(lista->windowTitle(), "Requerimiento de Produccion / Fraccionamiento");
    EXPECT_EQ(columna(lista->vsData, frmMov_ReqCon::ColNumero), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(columna(lista->vsData, frmMov_ReqCon::ColEstado), (QStringList{"P", "C", "C", "X"}));

    pulsar(lista->Toolbar1, "N");
    frmMov_ReqNew* h = Formulario<frmMov_ReqNew>();
    EXPECT_TRUE(lista->isEnabled());
    const struct {
        const char* fecha;
        const char* mensaje;
    } casos[] = {
        {"29-02-2027", "Ingrese una fecha valida"},
        {"31-04-2026", "Ingrese una fecha valida"},
        {"12-03", "Ingrese una fecha valida"},
        {"29-02-2028", "Ingrese un numero valido"}, // a good date, but no number and no automatic one
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        h->Fecha->setText(c.fecha);
        h->btActualizar->click();
        EXPECT_EQ(prompts.textos(), QStringList{c.mensaje}) << c.fecha;
    }
    EXPECT_TRUE(nuevosEnvios().filter("zubSetProduccionReq").isEmpty());

    // A typed number that exists is refused; the field shows the answered number and the window stays.
    prompts.limpiar();
    h->IdReqProduccion->setText("003");
    h->Descripcion->setPlainText("REQ O'HARA");
    h->btActualizar->click();
    EXPECT_EQ(prompts.textos(), QStringList{"El requerimiento 3 ya existe"});
    EXPECT_TRUE(nuevosEnvios().last().contains("@IdReqProduccion=3, @Auto=0, @Fecha='2028-02-29'"));
    EXPECT_TRUE(h->isVisible());

    // Corrected: the automatic number is given, the list reloads and the lines window opens on it.
    prompts.limpiar();
    h->chkAuto->setChecked(true);
    h->IdReqProduccion->clear();
    h->btActualizar->click();
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join("|").toStdString();
    EXPECT_TRUE(nuevosEnvios().filter("zubSetProduccionReq").first().contains("@IdReqProduccion=0, @Auto=1"));
    EXPECT_FALSE(Forms::existe<frmMov_ReqNew>());
    EXPECT_EQ(columna(lista->vsData, frmMov_ReqCon::ColNumero).last(), "5");
    frmMov_ReqData* d = Formulario<frmMov_ReqData>();
    EXPECT_EQ(d->windowTitle(), "Requerimiento No. 5");
    EXPECT_EQ(tag(d), "5");
    EXPECT_EQ(sql("SELECT Descripcion || '|' || Fecha FROM ProduccionReq WHERE IdReqProduccion=5"),
              "REQ O'HARA|2028-02-29 00:00:00");
    EXPECT_TRUE(lista->isEnabled());
}

// A typed number with "Generar Automático" ticked: both go to the server, which gives the automatic one.
TEST_F(RequerimientosTest, TypedNumberAndAutomaticAreBothSent)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM3")));
    pulsar(Formulario<frmMov_ReqCon>()->Toolbar1, "N");
    frmMov_ReqNew* h = Formulario<frmMov_ReqNew>();
    QTest::mouseClick(h->IdReqProduccion, Qt::LeftButton);
    QTest::keyClicks(h->IdReqProduccion, "0012");
    QTest::mouseClick(h->chkAuto, Qt::LeftButton, {}, QPoint(6, h->chkAuto->height() / 2));
    ASSERT_TRUE(h->chkAuto->isChecked());
    nuevosEnvios();
    QTest::mouseClick(h->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join("|").toStdString();
    const QStringList envios = nuevosEnvios().filter("zubSetProduccionReq");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_TRUE(envios[0].contains("@IdReqProduccion=12, @Auto=1")) << envios[0].toStdString();
    EXPECT_EQ(Formulario<frmMov_ReqData>()->windowTitle(), "Requerimiento No. 5");
}

TEST_F(RequerimientosTest, LinesAreAddedChangedAndDeletedOnTheServer)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(d->windowTitle(), "Requerimiento No. 1");
    EXPECT_EQ(columna(d->vsData, frmMov_ReqData::ColCantidad), (QStringList{"100.00", "50.00"}));

    // Add through the picker: a search, then 2,000 of the chosen presentation.
    pulsar(d->Toolbar1, "A");
    frmMov_ReqArtNew* p = Formulario<frmMov_ReqArtNew>();
    EXPECT_FALSE(d->isEnabled());
    p->Consulta->setText("azucar");
    p->BuscarArticulosReq();
    EXPECT_TRUE(nuevosEnvios().last().endsWith("@Opcion='48', @Consulta='azucar'"));
    EXPECT_EQ(columna(p->vsData, frmMov_ReqArtNew::ColIdPresentacion), (QStringList{"304", "305"}));
    p->vsData->setRow(1);
    prompts.entradas << "";
    p->AgregarArticuloReq();
    EXPECT_EQ(prompts.textos(), QStringList{"Cantidad Inválida"});
    EXPECT_TRUE(p->isVisible());
    prompts.entradas << "2,000";
    p->AgregarArticuloReq();
    EXPECT_FALSE(Forms::existe<frmMov_ReqArtNew>());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(columna(d->vsData, frmMov_ReqData::ColCantidad), (QStringList{"100.00", "50.00", "2,000.00"}));
    EXPECT_EQ(sql("SELECT Cantidad FROM ProduccionReqDetalle WHERE IdReqProduccion=1 AND IdPresentacion=304"), "2000");
    EXPECT_EQ(d->vsData->TextMatrix(3, frmMov_ReqData::ColIdTabla),
              sql("SELECT IdTabla FROM ProduccionReqDetalle WHERE IdReqProduccion=1 AND IdPresentacion=304"));

    // Change a quantity: 1,250.50 goes as 1250.5; a zero is refused by the server and the cell stays.
    prompts.limpiar();
    d->vsData->setRow(1);
    prompts.entradas << "1,250.50";
    d->ModificarCantidadReq();
    EXPECT_EQ(prompts.mostrados.last().texto, "Ingrese cantidad");
    EXPECT_EQ(d->vsData->TextMatrix(1, frmMov_ReqData::ColCantidad), "1,250.50");
    EXPECT_TRUE(nuevosEnvios().last().contains("@IdTabla=900, @Cantidad=1250.5"));
    prompts.entradas << "0";
    d->ModificarCantidadReq();
    EXPECT_EQ(prompts.textos().last(), "La cantidad debe ser mayor a cero");
    EXPECT_EQ(d->vsData->TextMatrix(1, frmMov_ReqData::ColCantidad), "1,250.50");

    // Delete with its question.
    prompts.limpiar();
    d->vsData->setRow(2);
    prompts.respuestas << Respuesta::Si;
    d->EliminarArticuloReq();
    EXPECT_EQ(prompts.textos().last(),
              "Desea eliminar:\n\nPT-001\nREFRESCO EN POLVO NARANJA\nREFRESCO NARANJA BOLSA 500 G\nCantidad: 50.00\n");
    EXPECT_EQ(columna(d->vsData, frmMov_ReqData::ColIdPresentacion), (QStringList{"301", "304"}));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ProduccionReqDetalle WHERE IdReqProduccion=1"), "2");

    d->close();
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(RequerimientosTest, ImportRoundsSkipsAndStopsAtTheFirstEmptyCode)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    nuevosEnvios();
    const QString ruta = libro({{"IdPresentacion", "Cantidad"},
                                {2.5, 3},
                                {3.5, 4},
                                {309, 0},
                                {309, -1},
                                {309, QVariant()},
                                {305, 7.25},
                                {QVariant(), 9},
                                {307, 1}});
    prompts.archivos << ruta;
    d->CargaArchivoReq();
    ASSERT_EQ(prompts.mostrados.size(), 3);
    EXPECT_TRUE(prompts.mostrados[0].texto.startsWith("El archivo de Excel debe contener la informacion en la hoja 1"));
    EXPECT_EQ(prompts.mostrados[1].tipo, "archivo");
    EXPECT_EQ(prompts.mostrados[1].texto, "Excel Workbook (*.xlsx)");
    EXPECT_EQ(prompts.mostrados[2].texto, "Carga finalizada");
    EXPECT_EQ(prompts.mostrados[2].titulo, "Info");
    const QStringList altas = nuevosEnvios().filter("@Opcion='02', @IdReqProduccion=1, @IdPresentacion");
    ASSERT_EQ(altas.size(), 3);
    EXPECT_TRUE(altas[0].contains("@IdPresentacion=2, @Cantidad=3"));
    EXPECT_TRUE(altas[1].contains("@IdPresentacion=4, @Cantidad=4"));
    EXPECT_TRUE(altas[2].contains("@IdPresentacion=305, @Cantidad=7.25"));
    // The lines were reloaded; unknown presentations are kept and shown as N/A.
    EXPECT_EQ(columna(d->vsData, frmMov_ReqData::ColIdPresentacion), (QStringList{"301", "302", "2", "4", "305"}));
    EXPECT_EQ(d->vsData->TextMatrix(3, frmMov_ReqData::ColCodigo), "N/A");
    EXPECT_TRUE(d->isEnabled());

    // A cell that is no number ends the import part-way: it says why and how many rows were stored.
    prompts.limpiar();
    prompts.archivos << libro({{"A", "B"}, {306, 1}, {"abc", 2}, {309, 3}}, "malo.xlsx");
    d->CargaArchivoReq();
    ASSERT_EQ(prompts.mostrados.size(), 3);
    EXPECT_EQ(prompts.mostrados[2].titulo, "Error");
    EXPECT_EQ(prompts.mostrados[2].icono, Icono::Critico);
    EXPECT_TRUE(prompts.mostrados[2].texto.startsWith("Fila 3: la columna A no contiene un numero")) << prompts.mostrados[2].texto.toStdString();
    EXPECT_TRUE(prompts.mostrados[2].texto.endsWith("Filas grabadas: 1"));
    EXPECT_EQ(columna(d->vsData, frmMov_ReqData::ColIdPresentacion).last(), "306");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ProduccionReqDetalle WHERE IdPresentacion=309 AND IdReqProduccion=1"), "0");
    EXPECT_TRUE(d->isEnabled());

    // A cancelled file dialog ends it before anything is sent.
    prompts.limpiar();
    nuevosEnvios();
    d->CargaArchivoReq();
    EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    EXPECT_TRUE(nuevosEnvios().filter("zubSetProduccionReq").isEmpty());
}

TEST_F(RequerimientosTest, ConfirmedRequisitionRefusesEveryChange)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    lista->vsData->setRow(1);
    prompts.respuestas << Respuesta::Si;
    pulsar(lista->Toolbar1, "C");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Confirmar?");
    EXPECT_EQ(lista->vsData->TextMatrix(1, frmMov_ReqCon::ColEstado), "C");
    EXPECT_EQ(sql("SELECT Estado FROM ProduccionReq WHERE IdReqProduccion=1"), "C");

    // Not "P" any more: no question, nothing sent.
    prompts.limpiar();
    nuevosEnvios();
    pulsar(lista->Toolbar1, "C");
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    // The delete shows the server's refusal and the row stays.
    prompts.respuestas << Respuesta::Si;
    pulsar(lista->Toolbar1, "E");
    EXPECT_EQ(prompts.textos().last(), "El requerimiento 1 ya fue confirmado");
    EXPECT_EQ(lista->vsData->Rows(), 5);

    frmMov_ReqData* d = abrirLineas(lista, "1");
    d->vsData->setRow(1);
    const QString refusal = "El requerimiento 1 ya fue confirmado";
    for (const char* clave : {"M", "E", "A", "C"}) {
        prompts.limpiar();
        nuevosEnvios();
        pulsar(d->Toolbar1, clave);
        EXPECT_EQ(prompts.textos(), QStringList{refusal}) << clave;
        EXPECT_TRUE(nuevosEnvios().filter("zubSetProduccionReq").isEmpty()) << clave;
    }
    EXPECT_FALSE(Forms::existe<frmMov_ReqArtNew>());
}

TEST_F(RequerimientosTest, RefusedConfirmationNeverShowsAsConfirmed)
{
    // A requisition without lines cannot be confirmed.
    servidor().query("INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado) VALUES (8, '2025-03-05', 'VACIO', 'P')");
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    lista->vsData->setRow(5);
    prompts.respuestas << Respuesta::Si;
    pulsar(lista->Toolbar1, "C");
    EXPECT_EQ(prompts.textos().last(), "El requerimiento 8 no tiene lineas");
    EXPECT_EQ(lista->vsData->TextMatrix(5, frmMov_ReqCon::ColEstado), "P");

    // Declining the delete sends nothing; accepting it deletes and reloads.
    nuevosEnvios();
    prompts.respuestas << Respuesta::No;
    pulsar(lista->Toolbar1, "E");
    EXPECT_EQ(prompts.mostrados.last().texto, "Desea eliminar el registro seleccionado?");
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    prompts.respuestas << Respuesta::Si;
    pulsar(lista->Toolbar1, "E");
    EXPECT_TRUE(nuevosEnvios().first().endsWith("@Opcion='06', @IdReqProduccion=8"));
    EXPECT_EQ(columna(lista->vsData, frmMov_ReqCon::ColNumero), (QStringList{"1", "2", "3", "4"}));

    // An empty list: every action on a row does nothing.
    servidor().query("DELETE FROM ProduccionReq");
    lista->GetReqProd();
    prompts.limpiar();
    nuevosEnvios();
    for (const char* clave : {"M", "E", "C", "F"})
        pulsar(lista->Toolbar1, clave);
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_FALSE(Forms::existe<frmMov_ReqData>());
}

TEST_F(RequerimientosTest, PickerAndLineKeys)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));

    // Ins opens the picker after the check.
    d->vsData->setFocus();
    QTest::keyClick(d->vsData, Qt::Key_Insert);
    ASSERT_TRUE(Forms::existe<frmMov_ReqArtNew>());
    frmMov_ReqArtNew* p = Formulario<frmMov_ReqArtNew>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    p->Consulta->setFocus();
    QTest::keyClick(p->Consulta, Qt::Key_Down); // no results yet: nothing
    EXPECT_TRUE(conFoco(p->Consulta));
    p->Consulta->setText("");
    QTest::keyClick(p->Consulta, Qt::Key_Return);
    EXPECT_TRUE(enviados().last().endsWith("@Opcion='48', @Consulta=''"));
    ASSERT_GT(p->vsData->Rows(), 1);
    QTest::keyClick(p->Consulta, Qt::Key_Down);
    EXPECT_TRUE(conFoco(p->vsData));
    EXPECT_EQ(p->vsData->Row(), 1);
    QTest::keyClick(p->vsData, Qt::Key_Escape);
    EXPECT_TRUE(conFoco(p->Consulta));
    QTest::keyClick(p->Consulta, Qt::Key_Escape);
    EXPECT_FALSE(Forms::existe<frmMov_ReqArtNew>());
    EXPECT_TRUE(d->isEnabled());

    // Del asks first; No keeps the line.
    d->vsData->setFocus();
    d->vsData->setRow(1);
    prompts.limpiar();
    prompts.respuestas << Respuesta::No;
    QTest::keyClick(d->vsData, Qt::Key_Delete);
    EXPECT_EQ(prompts.mostrados.last().titulo, "Eliminar?");
    EXPECT_EQ(d->vsData->Rows(), 3);
}

// A typed number beyond 32 bits (the box takes ten digits) is refused before sending; it once created a
// requisition under a wrapped number. The largest number that fits is created.
TEST_F(RequerimientosTest, TypedNumberBeyondThirtyTwoBitsIsRefusedBeforeSending)
{
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM3")));
    frmMov_ReqCon* lista = Formulario<frmMov_ReqCon>();
    pulsar(lista->Toolbar1, "N");
    frmMov_ReqNew* h = Formulario<frmMov_ReqNew>();
    QTest::mouseClick(h->Fecha, Qt::LeftButton);
    QTest::keyClick(h->Fecha, Qt::Key_Home);
    QTest::keyClicks(h->Fecha, QStringLiteral("05032025"));
    QTest::mouseClick(h->IdReqProduccion, Qt::LeftButton);
    QTest::keyClicks(h->IdReqProduccion, QStringLiteral("9999999999"));
    nuevosEnvios();
    prompts.limpiar();
    QTest::mouseClick(h->btActualizar, Qt::LeftButton);
    EXPECT_EQ(prompts.textos(), QStringList{QString::fromUtf8("Número: El valor \"9999999999\" esta fuera del rango permitido "
                                                               "(de -2147483648 a 2147483647).")});
    EXPECT_TRUE(nuevosEnvios().filter("zubSetProduccionReq").isEmpty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ProduccionReq"), "4");

    QTest::keyClick(h->IdReqProduccion, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(h->IdReqProduccion, QStringLiteral("2147483647"));
    prompts.limpiar();
    QTest::mouseClick(h->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join("|").toStdString();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ProduccionReq WHERE IdReqProduccion=2147483647"), "1");
}

// Blanks are text, not an empty cell: they fail the import like any other text, and the rows before stay.
TEST_F(RequerimientosTest, ImportFailsOnBlanksAndKeepsTheRowsBefore)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    const struct {
        QList<QVariantList> filas;
        const char* mensaje;
        int guardadas;
    } casos[] = {
        {{{"A", "B"}, {306, 1}, {307, "   "}, {308, 2}}, "Fila 3: la columna B no contiene un numero (\"   \")", 1},
        {{{"A", "B"}, {306, 1}, {"  ", 2}}, "Fila 3: la columna A no contiene un numero (\"  \")", 1},
        {{{"A", "B"}, {306, 1}, {307, 2}, {QVariant(), " "}}, "Fila 4: la columna B no contiene un numero (\" \")", 2},
    };
    for (const auto& c : casos) {
        sql("DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion=1 AND IdPresentacion IN (306, 307, 308)");
        prompts.limpiar();
        prompts.archivos << libro(c.filas, "blancos.xlsx");
        d->CargaArchivoReq();
        ASSERT_EQ(prompts.mostrados.size(), 3) << c.mensaje;
        EXPECT_EQ(prompts.mostrados[2].titulo, "Error");
        EXPECT_EQ(prompts.mostrados[2].texto, QStringLiteral("%1\nFilas grabadas: %2").arg(c.mensaje).arg(c.guardadas));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ProduccionReqDetalle WHERE IdReqProduccion=1 AND IdPresentacion IN (306, 307, 308)"),
                  QString::number(c.guardadas))
            << c.mensaje;
        EXPECT_TRUE(d->isEnabled());
    }
}

// A long import commits as it goes and lets the screen repaint: timers run while it reads, every row
// arrives, and another connection can write in between instead of waiting for the whole import.
TEST_F(RequerimientosTest, LongImportKeepsTheEventLoopTurningAndStoresEveryRow)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    QList<QVariantList> filas{{"A", "B"}};
    const double antes = sql("SELECT SUM(Cantidad) FROM ProduccionReqDetalle WHERE IdReqProduccion=1").toDouble();
    double suma = antes;
    for (int i = 0; i < 10000; ++i) {
        filas.append({301 + i % 9, 1 + i % 7});
        suma += 1 + i % 7;
    }
    prompts.archivos << libro(filas, "largo.xlsx");

    int vueltas = 0;
    bool deshabilitada = true;
    int otrasEscrituras = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++vueltas;
        deshabilitada = deshabilitada && !d->isEnabled();
        // Another copy of the program writes while the import runs.
        standin::Servidor otro(dbPath());
        otro.fijarEspera(2000);
        otro.call(db::ServerCall(QStringLiteral("zubGetCorrelativo")).text(QStringLiteral("TIPO"), QStringLiteral("OTRO")));
        ++otrasEscrituras;
    });
    reloj.start(0);
    d->CargaArchivoReq();
    reloj.stop();
    EXPECT_EQ(prompts.mostrados.last().texto, "Carga finalizada");
    EXPECT_GT(vueltas, 0) << "the event loop never ran during the import";
    EXPECT_TRUE(deshabilitada) << "the window took input during the import";
    EXPECT_EQ(otrasEscrituras, vueltas);
    // A presentation's rows add up on its one line.
    EXPECT_EQ(sql("SELECT SUM(Cantidad) FROM ProduccionReqDetalle WHERE IdReqProduccion=1").toDouble(), suma);
    EXPECT_EQ(columna(d->vsData, frmMov_ReqData::ColIdPresentacion).size(), 9);
}

// Del on the line the user went down to removes it and leaves no line current: the next Enter changes
// nothing, and Down starts again at the first line.
TEST_F(RequerimientosTest, AfterADeletedLineEnterActsOnNoLine)
{
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    FlexGrid* g = d->vsData;
    ASSERT_EQ(columna(g, frmMov_ReqData::ColIdPresentacion), (QStringList{"301", "302"}));
    d->activateWindow();
    g->setFocus(Qt::TabFocusReason);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(g->TextMatrix(g->Row(), frmMov_ReqData::ColIdPresentacion), "302");
    prompts.limpiar();
    prompts.respuestas << Respuesta::Si;
    QTest::keyClick(g, Qt::Key_Delete);
    ASSERT_EQ(columna(g, frmMov_ReqData::ColIdPresentacion), QStringList{"301"});
    EXPECT_LT(g->Row(), g->FixedRows());
    EXPECT_EQ(g->FilaVista(), -1);
    EXPECT_FALSE(g->FilaResaltada(1));
    prompts.limpiar();
    nuevosEnvios();
    prompts.entradas << "55";
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());
    EXPECT_EQ(g->TextMatrix(1, frmMov_ReqData::ColCantidad), "100.00");
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->FilaResaltada(1));
    prompts.entradas.clear();
}

// A line stored at the top of the range reads "100,000,000,000.00" at two decimals; "Modificar" offers the stored
// quantity instead, so accepting it unchanged saves it unchanged. Other lines keep their text as the default.
TEST_F(RequerimientosTest, ALineAtTheTopOfTheRangeIsSavedAgainUnchanged)
{
    servidor().query("UPDATE ProduccionReqDetalle SET Cantidad=99999999999.9999 WHERE IdTabla=900");
    frmMov_ReqCon* lista = abrir<frmMov_ReqCon>();
    frmMov_ReqData* d = abrirLineas(lista, "1");
    ASSERT_EQ(d->vsData->TextMatrix(1, frmMov_ReqData::ColIdTabla), "900");
    EXPECT_EQ(d->vsData->TextMatrix(1, frmMov_ReqData::ColCantidad), "100,000,000,000.00");
    prompts.limpiar();
    prompts.propuestas.clear();
    nuevosEnvios();
    d->vsData->setRow(1);
    prompts.entradas << "99999999999.9999"; // "Aceptar" on what the box offers
    d->ModificarCantidadReq();
    EXPECT_EQ(prompts.propuestas, QStringList{"99999999999.9999"});
    EXPECT_EQ(prompts.textos(), QStringList{}) << "nothing refused";
    EXPECT_TRUE(nuevosEnvios().last().contains("@IdTabla=900, @Cantidad=99999999999.9999"));
    EXPECT_EQ(sql("SELECT Cantidad FROM ProduccionReqDetalle WHERE IdTabla=900"), "99999999999.9999");
    // Again, after the change: the line still offers what it stores; the other line its text.
    prompts.entradas << "99999999999.9999";
    d->ModificarCantidadReq();
    d->vsData->setRow(2);
    prompts.entradas << "50";
    d->ModificarCantidadReq();
    EXPECT_EQ(prompts.propuestas, (QStringList{"99999999999.9999", "99999999999.9999", "50.00"}));
}
