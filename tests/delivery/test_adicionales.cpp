/*
 * Drives the additional material request windows on the demo database, the list Con and the data
 * window Dat. The tests create, modify, delete, request and authorise requests, and deliver
 * authorised material through the delivery windows. They act through toolbar keys, typed text and
 * clicks. Then they check the grid text, the messages shown (mensajes), the call texts sent to the
 * server (nuevosEnvios, called once to clear and again to collect) and the tables read back with
 * sql. Each test starts as user bodega with no requests, and sembrar seeds request 7 when one is
 * needed.
 */
#include "EntregasTest.h"
#include "ClicUsuario.h"
#include "ALaVista.h"
#include "ColumnasALaVista.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "delivery/frmMov_SolProdAdicionalData.h"
#include <QClipboard>
#include "shell/Despacho.h"
#include "shell/frmMenu.h"
#include <QPlainTextEdit>

using Con = frmMov_SolProdAdicionalCon;
using Dat = frmMov_SolProdAdicionalData;

// Additional material requests on the demo database: order 1005 is in process.
class AdicionalesTest : public EntregasTest {
protected:
    void SetUp() override
    {
        EntregasTest::SetUp();
        // Request lines are deleted before their headers. Deliveries and movements of SA types go
        // too.
        gIdUsuario = QStringLiteral("bodega");
        // The windows are tried from an empty request list: the seeded requests (and SA5's delivered bag) go.
        servidor().query("DELETE FROM SolicitudesAdicionalesLineas");
        servidor().query("DELETE FROM SolicitudesAdicionales");
        servidor().query("DELETE FROM Movimientos WHERE Tipo LIKE 'SA%'");
        servidor().query("DELETE FROM Entregas WHERE Tipo LIKE 'SA%'");
    }

    Con* abrirSolicitudes()
    {
        return abrirActiva<Con>();
    }
    // These overloads hide EntregasTest::pulsar, so the delivery test below names it in full.
    static void pulsar(Con* l, const char* k) { l->tbProduccion->boton(QString::fromLatin1(k))->trigger(); }
    static void pulsar(Dat* d, const char* k) { d->tbProduccion->boton(QString::fromLatin1(k))->trigger(); }

    // "Nuevo", the order typed and Enter.
    Dat* nueva(Con* l, const char* orden)
    {
        // N opens a data window, which is waited for before the order is typed and Enter pressed.
        pulsar(l, "N");
        auto* d = esperarActiva<Dat>();
        teclear(d->IdOrdenProduccion, QString::fromLatin1(orden));
        QTest::keyClick(d->IdOrdenProduccion, Qt::Key_Return);
        return d;
    }

    // A saved request of order 1005 with `ku` on its first line, in state `estado`; answers its number.
    qint64 sembrar(const char* estado, double ku = 5)
    {
        // Request 7 on order 1005, with fixed timestamps and a note.
        servidor().query("INSERT INTO SolicitudesAdicionales (IdSolicitudAdicional, IdOrdenProduccion, Estado, Fecha, IdUsuario,"
                         " FechaModifica, IdUsuarioModifica, Observaciones) VALUES (7, 1005, ?, '2025-03-04 15:05:09', 'bodega',"
                         " '2025-03-04 15:05:09', 'bodega', 'nota')",
                         {QString::fromLatin1(estado)});
        // INSERT ... SELECT fills the line table by column position: request, line and quantity.
        // The line is the order's lowest OrdenMateriales IdTabla.
        servidor().query("INSERT INTO SolicitudesAdicionalesLineas SELECT 7, MIN(IdTabla), ? FROM OrdenMateriales"
                         " WHERE IdOrdenProduccion=1005",
                         {ku});
        return 7;
    }
    // Answers the state code, such as P, S, A or E.
    QString estadoSol(qint64 s) { return sql("SELECT Estado FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=?", {s}); }
};

TEST_F(AdicionalesTest, NewRequestNormalisesQuantitiesColoursRowsAndAsksForAuthorisation)
{
    // The menu is hidden so that its return can be checked when MP closes the list.
    Formulario<frmMenu>()->hide();
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM4")));
    auto* l = esperarActiva<Con>();
    EXPECT_EQ(l->windowTitle(), "Solicitud de MP/ME Adicional");
    EXPECT_EQ(l->vsData->Rows(), 1);
    // Opening the list loads it with option 02.
    EXPECT_TRUE(enviados().contains("Exec zubGetProduccionAdicionales @Opcion='02'"));

    auto* d = nueva(l, "1005");
    // The list is disabled while the data window is open. A new request can be saved but not
    // authorised.
    EXPECT_FALSE(l->isEnabled());
    EXPECT_TRUE(d->tbProduccion->boton("G")->isVisible());
    EXPECT_FALSE(d->tbProduccion->boton("A")->isVisible());
    ASSERT_GE(d->vsData->Rows(), 3);
    // Every line of a new request starts at 0.00.
    EXPECT_EQ(d->vsData->TextMatrix(1, Dat::ColSolicitud), "0.00");

    // What the user reads and types stays in view: the caption beside its box, the instructions whole,
    // the figures and the one editable column.
    {
        QLabel* caption = nullptr;
        for (QLabel* e : d->findChildren<QLabel*>())
            if (e->text() == QString::fromUtf8("Orden de Producción:"))
                caption = e;
        ASSERT_TRUE(caption);
        EXPECT_FALSE(seSolapan(caption, d->IdOrdenProduccion));
        EXPECT_TRUE(textoCabe(caption, caption->text()));
        EXPECT_TRUE(textoCabe(d->lInstru, d->lInstru->text(), true));
        EXPECT_FALSE(seSolapan(d->lInstru, d->vsData));
        EXPECT_FALSE(seSolapan(d->lInstru, d->IdOrdenProduccion));
        // The names keep their room: the figures and the editable column are in view or a scroll away,
        // with no room left unused before them.
        EXPECT_EQ(columnasFuera(d->vsData, {Dat::ColCodigo}), "");
        EXPECT_EQ(cifrasFuera(d->vsData), "");
        EXPECT_LE(d->vsData->geometry().right(), d->width());
    }

    // The typed thousands separator is accepted, and the cell shows two decimals. A non-zero
    // quantity tints column 2 light yellow.
    editarCelda(d->vsData, 1, Dat::ColSolicitud, "1,250.5");
    EXPECT_EQ(d->vsData->TextMatrix(1, Dat::ColSolicitud), "1,250.50");
    EXPECT_EQ(d->vsData->CellBackColor(1, 2), QColor(0xFF, 0xFF, 0xC0));
    editarCelda(d->vsData, 2, Dat::ColSolicitud, "7");
    // Text that is no number resets the cell to 0.00, and the tint goes back to white along with
    // the zero.
    editarCelda(d->vsData, 2, Dat::ColSolicitud, "abc");
    EXPECT_EQ(d->vsData->TextMatrix(2, Dat::ColSolicitud), "0.00");
    EXPECT_EQ(d->vsData->CellBackColor(2, 2), QColor(Qt::white));
    // Only the request column takes edits.
    EXPECT_FALSE(d->vsData->ColEditable(Dat::ColRequerida));

    // 14 characters with both quote kinds reach the limit with the x's.
    const QString nota = QString("it's \"urgent\" ") + QString(3986, QChar('x')); // 4000 characters
    // A paste past the 4000 characters is refused whole; one that fits goes in.
    QTest::mouseClick(d->Observaciones->viewport(), Qt::LeftButton);
    QApplication::clipboard()->setText(nota + "overflow");
    QTest::keyClick(d->Observaciones, Qt::Key_V, Qt::ControlModifier);
    // The oversized paste leaves the box empty instead of truncating the text.
    EXPECT_EQ(d->Observaciones->toPlainText(), "");
    QApplication::clipboard()->setText(nota);
    QTest::keyClick(d->Observaciones, Qt::Key_V, Qt::ControlModifier);
    nuevosEnvios();
    // S saves and requests in one step. The sends below show option 01 once and option 04 with the
    // new number.
    pulsar(d, "S");
    EXPECT_TRUE(mensajes().isEmpty());
    // ASSERT_ESPERAR waits for the data window to close.
    ASSERT_ESPERAR(!Forms::existe<Dat>());
    EXPECT_TRUE(l->isEnabled());
    ASSERT_EQ(l->vsData->Rows(), 2);
    const QString numero = l->vsData->TextMatrix(1, Con::ColSolicitud);
    EXPECT_EQ(l->vsData->TextMatrix(1, Con::ColOrden), "1005");
    EXPECT_EQ(l->vsData->TextMatrix(1, Con::ColEstado), "Solicitada");
    EXPECT_EQ(sql("SELECT Observaciones FROM SolicitudesAdicionales WHERE IdSolicitudAdicional=?", {numero.toInt()}),
              nota);
    EXPECT_EQ(sql("SELECT group_concat(CantidadKU) FROM SolicitudesAdicionalesLineas WHERE IdSolicitudAdicional=?",
                  {numero.toInt()}),
              "1250.5");
    const QStringList env = nuevosEnvios();
    EXPECT_TRUE(env.filter("zubSetProduccionAdicionales @Opcion='01'").size() == 1);
    EXPECT_TRUE(env.contains("Exec zubSetProduccionAdicionales @Opcion='04', @IdSolicitudAdicional=" + numero));
    // MP on the list closes it and brings the menu back.
    pulsar(l, "MP");
    ASSERT_ESPERAR(Formulario<frmMenu>()->isVisible());
}

TEST_F(AdicionalesTest, SavingWithoutLinesOrWithARefusedOrderSendsNothing)
{
    auto* l = abrirSolicitudes();
    pulsar(l, "N");
    auto* d = esperarActiva<Dat>();
    nuevosEnvios();
    // With no lines, both G and S only show the instruction text as a message.
    for (const char* k : {"G", "S"}) {
        pulsar(d, k);
        EXPECT_EQ(mensajes(), QStringList{d->lInstru->text()});
    }
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    // An order not in process: the server's text, an empty grid, still nothing to save.
    teclear(d->IdOrdenProduccion, "1002");
    QTest::keyClick(d->IdOrdenProduccion, Qt::Key_Return);
    // The server's refusal is shown as it came, and the grid keeps only its header.
    EXPECT_EQ(mensajes(), QStringList{"Solo se solicita material adicional para ordenes en proceso; la orden 1002 esta Confirmada"});
    EXPECT_EQ(d->vsData->Rows(), 1);
    nuevosEnvios();
    pulsar(d, "G");
    EXPECT_EQ(mensajes(), QStringList{d->lInstru->text()});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM SolicitudesAdicionales"), "0");
}

TEST_F(AdicionalesTest, ModifyLoadsTheRequestAndALineLoweredToZeroIsRemoved)
{
    const qint64 s = sembrar("P");
    auto* l = abrirSolicitudes();
    ASSERT_EQ(l->vsData->Rows(), 2);
    // 15:05:09 is shown as 03:05:09 PM, and state P as Pendiente.
    EXPECT_EQ(l->vsData->TextMatrix(1, Con::ColFecha), "04-mar-2025 03:05:09 PM");
    EXPECT_EQ(l->vsData->TextMatrix(1, Con::ColEstado), "Pendiente");
    l->vsData->setRow(1);
    pulsar(l, "M");
    auto* d = esperarActiva<Dat>();
    EXPECT_EQ(d->IdOrdenProduccion->text(), "1005");
    // The order cannot be changed while modifying.
    EXPECT_TRUE(d->IdOrdenProduccion->isReadOnly());
    EXPECT_EQ(d->Observaciones->toPlainText(), "nota");
    EXPECT_EQ(d->vsData->TextMatrix(1, Dat::ColSolicitud), "5.00");
    editarCelda(d->vsData, 1, Dat::ColSolicitud, "0");
    editarCelda(d->vsData, 2, Dat::ColSolicitud, "2");
    nuevosEnvios();
    pulsar(d, "G");
    ASSERT_ESPERAR(!Forms::existe<Dat>());
    const QStringList env = nuevosEnvios();
    EXPECT_EQ(env.filter("@Opcion='03'").size(), 2);
    EXPECT_EQ(env.filter("@Cantidad=0").size(), 1);
    EXPECT_EQ(sql("SELECT group_concat(CantidadKU) FROM SolicitudesAdicionalesLineas WHERE IdSolicitudAdicional=?", {s}), "2.0");
    EXPECT_EQ(sql("SELECT IdUsuarioModifica FROM SolicitudesAdicionales"), "bodega");

    // A requested request can no longer be modified, deleted or requested again.
    servidor().query("UPDATE SolicitudesAdicionales SET Estado='S'");
    l->vsData->setRow(1);
    // A Si is queued in case any action asks first.
    prompts.respuestas = {Respuesta::Si};
    for (const char* k : {"M", "E", "S"})
        pulsar(l, k);
    const QStringList m = mensajes();
    // Each of the three actions is refused with the same message.
    EXPECT_EQ(m.count("Solo se pueden modificar solicitudes pendientes"), 3);
    EXPECT_FALSE(Forms::existe<Dat>());
}

TEST_F(AdicionalesTest, DeleteAsksFirstAndNoSendsNothing)
{
    sembrar("P");
    auto* l = abrirSolicitudes();
    l->vsData->setRow(1);
    // Answering No to the question sends nothing.
    prompts.respuestas = {Respuesta::No};
    nuevosEnvios();
    pulsar(l, "E");
    EXPECT_EQ(mensajes(), QStringList{"Desea eliminar la solicitud seleccionada?"});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    prompts.respuestas = {Respuesta::Si};
    pulsar(l, "E");
    // Deleting sends option 05 with the user, and the reloaded list is empty.
    EXPECT_TRUE(nuevosEnvios().contains("Exec zubSetProduccionAdicionales @Opcion='05', @IdSolicitudAdicional=7, @IdUsuario='bodega'"));
    EXPECT_EQ(l->vsData->Rows(), 1);

    // An empty list: the actions on a line do nothing.
    mensajes();
    for (const char* k : {"M", "E", "S"})
        pulsar(l, k);
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(AdicionalesTest, AuthoriseNeedsTheRightAndReadsTheServersAnswer)
{
    const qint64 s = sembrar("S");
    auto* l = abrirSolicitudes();
    l->vsData->setRow(1);
    // bodega lacks the PO6 right, so both actions are refused at the list.
    for (const char* k : {"A", "D"}) {
        pulsar(l, k);
        EXPECT_EQ(mensajes(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PO6], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});
        EXPECT_FALSE(Forms::existe<Dat>());
    }

    gIdUsuario = QStringLiteral("admin");
    pulsar(l, "A");
    auto* d = esperarActiva<Dat>();
    // In the authorise mode the window is read-only: no save, no request and no edits, only A.
    EXPECT_FALSE(d->tbProduccion->boton("G")->isVisible());
    EXPECT_FALSE(d->tbProduccion->boton("S")->isVisible());
    EXPECT_TRUE(d->tbProduccion->boton("A")->isVisible());
    EXPECT_TRUE(d->Observaciones->isReadOnly());
    EXPECT_FALSE(d->vsData->ColEditable(Dat::ColSolicitud));
    pulsar(d, "A");
    EXPECT_EQ(mensajes(), QStringList{"Instruccion girada exitosamente"});
    ASSERT_ESPERAR(!Forms::existe<Dat>());
    // The state becomes A, and the list shows it as Autorizada.
    EXPECT_EQ(estadoSol(s), "A");
    EXPECT_EQ(l->vsData->TextMatrix(1, Con::ColEstado), "Autorizada");

    // Already authorised: the list's check refuses it, and so does the server if it changed under an open window.
    l->vsData->setRow(1);
    // A request that is no longer requested is refused at the list before any window opens.
    pulsar(l, "D");
    EXPECT_EQ(mensajes(), QStringList{"La solicitud 7 no esta pendiente de autorizacion"});
    EXPECT_FALSE(Forms::existe<Dat>());
    // Back to S so that D opens a window, then set to A under it. The server refuses, the window
    // stays open and the state is unchanged.
    servidor().query("UPDATE SolicitudesAdicionales SET Estado='S'");
    pulsar(l, "D");
    d = esperarActiva<Dat>();
    servidor().query("UPDATE SolicitudesAdicionales SET Estado='A'");
    pulsar(d, "D");
    EXPECT_EQ(mensajes(), QStringList{"La solicitud 7 no esta pendiente de autorizacion"});
    EXPECT_TRUE(Forms::existe<Dat>());
    EXPECT_EQ(estadoSol(s), "A");
}

TEST_F(AdicionalesTest, RequestingWithoutQuantitiesIsRefused)
{
    // Request 7 is left with no lines at all.
    const qint64 s = sembrar("P", 0);
    servidor().query("DELETE FROM SolicitudesAdicionalesLineas");
    auto* l = abrirSolicitudes();
    l->vsData->setRow(1);
    pulsar(l, "S");
    EXPECT_EQ(mensajes(), QStringList{"La solicitud 7 no tiene cantidades"});
    EXPECT_EQ(estadoSol(s), "P");
}

TEST_F(AdicionalesTest, AuthorisedMaterialIsDeliveredThroughTheAdditionalMode)
{
    // The order's first raw material line and its article, which the delivery must cover.
    const QString linea = sql("SELECT MIN(IdTabla) FROM OrdenMateriales WHERE IdOrdenProduccion=1005 AND Clase='MP'");
    const QString articulo = sql("SELECT IdArticulo FROM OrdenMateriales WHERE IdTabla=?", {linea.toInt()});
    // 5 units authorised on that line, and admin to deliver them.
    const qint64 s = sembrar("A", 5);
    gIdUsuario = QStringLiteral("admin");

    Formulario<frmMenu>()->hide();
    // PM5 opens the delivery list in the additional mode, loaded with option 26.
    ASSERT_TRUE(abrirVentana(QStringLiteral("PM5")));
    auto* l = esperarActiva<frmMov_EntregaMPMOCon>();
    EXPECT_TRUE(enviados().contains("Exec zubGetOrdenProduccion @Opcion='26'"));
    ASSERT_EQ(l->vsData->Rows(), 2);
    EXPECT_EQ(l->vsData->TextMatrix(1, 1), "1005");

    // Packing material: nothing authorised of that kind.
    l->vsData->setRow(1);
    EntregasTest::pulsar(l, "ME");
    EXPECT_EQ(mensajes(), QStringList{"La orden 1005 no tiene material adicional autorizado de material de empaque"});

    EntregasTest::pulsar(l, "MP");
    auto* d = esperarActiva<frmMov_EntregaMPMOData>();
    // Only the authorised line is listed, with nothing delivered yet.
    ASSERT_EQ(d->vsMPME->Rows(), 2) << "only the authorised line";
    EXPECT_EQ(d->vsMPME->TextMatrix(1, frmMov_EntregaMPMOData::LinCodigo), articulo);
    EXPECT_EQ(d->vsMPME->TextMatrix(1, frmMov_EntregaMPMOData::LinDespachada), "0.0000");
    auto* a = abrirExistencias(d, articulo);
    ASSERT_TRUE(a);
    ASSERT_GE(a->vsData->Rows(), 2);
    // The first stock row is chosen, 5 is typed and the update confirmed with Si. It sends option
    // 09 of type SAMP.
    moverA(a->vsData, 1);
    teclear(a->CantidadKU, "5");
    a->btActualizar->setFocus();
    QApplication::processEvents();
    prompts.respuestas = {Respuesta::Si};
    QTest::mouseClick(a->btActualizar, Qt::LeftButton);
    mensajes();
    EXPECT_TRUE(enviados().join('\n').contains("Exec zubSetOrdenProduccion @Opcion='09', @Tipo='SAMP', @IdOrdenProduccion=1005"));
    ASSERT_ESPERAR(!Forms::existe<frmMov_EntregaMPMOArticulos>());
    // One pending SAMP delivery. Its presentation, lot, warehouse and quantity locate the stock
    // read before generating.
    ASSERT_EQ(sql("SELECT COUNT(*) FROM Entregas WHERE Tipo='SAMP' AND Estado='P'"), "1");
    const QString pres = sql("SELECT IdPresentacion FROM Entregas WHERE Tipo='SAMP'");
    const QString lote = sql("SELECT IdLote FROM Entregas WHERE Tipo='SAMP'");
    const QString bodega = sql("SELECT IdBodega FROM Entregas WHERE Tipo='SAMP'");
    const double kuEntrega = sql("SELECT CantidadKU FROM Entregas WHERE Tipo='SAMP'").toDouble();
    const double antes = ku(pres.toInt(), lote.toInt(), bodega.toLatin1().constData());
    d->close();
    ASSERT_ESPERAR(l->isEnabled());

    // The report count before generating, to check that exactly one more is made.
    const auto reportes = prompts.reportes.size();
    nuevosEnvios();
    EntregasTest::pulsar(l, "G");
    EXPECT_TRUE(mensajes().isEmpty());
    const QStringList envios = nuevosEnvios();
    ASSERT_GE(envios.size(), 2);
    // G first checks the order with option 11 and then generates the delivery, without option 16.
    // Stock drops by the delivered 5, one SAMP movement is written and the request becomes E.
    EXPECT_EQ(envios.mid(0, 2), QStringList({"Exec zubGetProduccionAdicionales @Opcion='11', @IdOrdenProduccion=1005",
                                             "Exec zubSetProduccionGeneraEntrega @Opcion='02', @IdOrdenProduccion=1005, @IdUsuario='admin'"}));
    EXPECT_FALSE(envios.join('\n').contains("@Opcion='16'"));
    EXPECT_EQ(prompts.reportes.size(), reportes + 1);
    EXPECT_DOUBLE_EQ(ku(pres.toInt(), lote.toInt(), bodega.toLatin1().constData()), antes - kuEntrega);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Movimientos WHERE Tipo='SAMP'"), "1");
    EXPECT_DOUBLE_EQ(kuEntrega, 5);
    EXPECT_EQ(estadoSol(s), "E") << "the authorised quantity is covered";
    EXPECT_EQ(l->vsData->Rows(), 1) << "the list is reloaded";
}

// The header and the quantities are saved as one unit: a failed line leaves no request without quantities
// and takes no number; saving again makes exactly one.
TEST_F(AdicionalesTest, FailedLineLeavesNoNewRequest)
{
    // Every insert of a request line fails from now on, while the header insert itself works.
    servidor().query("CREATE TRIGGER falla_linea BEFORE INSERT ON SolicitudesAdicionalesLineas"
                     " BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
    const QString antes = sql("SELECT COUNT(*) FROM SolicitudesAdicionales");
    auto* l = abrirSolicitudes();
    auto* d = nueva(l, "1005");
    ASSERT_GE(d->vsData->Rows(), 2);
    editarCelda(d->vsData, 1, Dat::ColSolicitud, "3");
    pulsar(d, "G");
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("falla de prueba")) << m[0].toStdString();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM SolicitudesAdicionales"), antes);
    // The counter still shows 6, so the failed save used no number. The retry below saves as
    // request 6.
    EXPECT_EQ(sql("SELECT Siguiente FROM Correlativos WHERE Tipo='SolAdicional'"), "6");
    EXPECT_TRUE(Forms::existe<Dat>());
    // The order stays editable, as for a request not yet saved.
    EXPECT_FALSE(d->IdOrdenProduccion->isReadOnly());

    servidor().query("DROP TRIGGER falla_linea");
    pulsar(d, "G");
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_ESPERAR(!Forms::existe<Dat>());
    // printf with %g prints the stored quantity as 3.
    EXPECT_EQ(sql("SELECT printf('%g', CantidadKU) FROM SolicitudesAdicionalesLineas WHERE IdSolicitudAdicional=6"), "3");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM SolicitudesAdicionales"), QString::number(antes.toInt() + 1));
}

// Reloads keep the request the user clicked, wherever it lands; once it is gone no request is current and the
// actions on a line do nothing.
TEST_F(AdicionalesTest, TheClickedRequestStaysCurrentAcrossReloadsAndNoneOnceItIsGone)
{
    sembrar("P");
    // Request 8 joins request 7, so the list has two lines.
    servidor().query("INSERT INTO SolicitudesAdicionales (IdSolicitudAdicional, IdOrdenProduccion, Estado, Fecha, IdUsuario,"
                     " FechaModifica, IdUsuarioModifica) VALUES (8, 1005, 'P', '2025-03-04 16:00:00', 'bodega',"
                     " '2025-03-04 16:00:00', 'bodega')");
    auto* l = abrirSolicitudes();
    ASSERT_EQ(l->vsData->Rows(), 3);
    // A Row below 1 means no request is current.
    EXPECT_LT(l->vsData->Row(), 1) << "nothing chosen yet";
    const int ultima = l->vsData->Rows() - 1;
    const QString elegida = l->vsData->TextMatrix(ultima, Con::ColSolicitud);
    clicCelda(l->vsData, ultima, Con::ColEstado);

    // "Modificar", then "Grabar" in the request window, which reloads the list.
    clicBoton(l->tbProduccion, "M");
    auto* d = esperarActiva<Dat>();
    // The window's tag holds the request number that was clicked.
    EXPECT_EQ(tag(d), elegida);
    clicBoton(d->tbProduccion, "G");
    ASSERT_ESPERAR(!Forms::existe<Dat>());
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    // After the reload the current row holds the same request number.
    EXPECT_EQ(l->vsData->TextMatrix(l->vsData->Row(), Con::ColSolicitud), elegida);
    clicBoton(l->tbProduccion, "M");
    EXPECT_EQ(tag(esperarActiva<Dat>()), elegida);
    // MP closes the window without saving.
    clicBoton(Formulario<Dat>()->tbProduccion, "MP");
    ASSERT_ESPERAR(!Forms::existe<Dat>());
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));

    // Deleted, it is gone from the reloaded list: no request is current.
    prompts.respuestas = {Respuesta::Si};
    clicBoton(l->tbProduccion, "E");
    EXPECT_EQ(mensajes(), QStringList{"Desea eliminar la solicitud seleccionada?"});
    ASSERT_EQ(l->vsData->Rows(), 2);
    // The deleted request is gone, so no row is current and the actions below do nothing.
    EXPECT_LT(l->vsData->Row(), 1);
    nuevosEnvios();
    for (const char* k : {"M", "E", "S"})
        clicBoton(l->tbProduccion, k);
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<Dat>());
}

// Typed numbers past their range are refused before anything is sent: an order number beyond 32 bits
// (it once wrapped to a negative order), a quantity beyond the figure range.
TEST_F(AdicionalesTest, NumbersPastTheirRangeAreRefusedBeforeSending)
{
    auto* l = abrirSolicitudes();
    pulsar(l, "N");
    auto* d = esperarActiva<Dat>();
    nuevosEnvios();
    // 99999999999 is beyond the 32-bit range quoted in the message, so nothing is sent and the
    // grid stays empty.
    teclear(d->IdOrdenProduccion, "99999999999");
    QTest::keyClick(d->IdOrdenProduccion, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8("Orden de Producción: El valor \"99999999999\" esta fuera del rango "
                                                        "permitido (de -2147483648 a 2147483647).")});
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_EQ(d->vsData->Rows(), 1);

    teclear(d->IdOrdenProduccion, "1005");
    QTest::keyClick(d->IdOrdenProduccion, Qt::Key_Return);
    ASSERT_GE(d->vsData->Rows(), 2);
    // The user clicks the request cell of the first line and types the quantity.
    FlexGrid* g = d->vsData;
    // Model row 0 is grid row 1, the first line.
    const QRect celda = g->visualRect(g->model()->index(0, Dat::ColSolicitud));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celda.center());
    // The first key starts the cell editor, which is then found as the visible line edit.
    QTest::keyClick(g, Qt::Key_1);
    QLineEdit* ed = nullptr;
    for (QLineEdit* e : g->findChildren<QLineEdit*>())
        if (e->isVisible())
            ed = e;
    ASSERT_TRUE(ed);
    QTest::keyClicks(ed, QStringLiteral("00000000000000000000")); // 1e20 units
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    // Refused as typed when the cell is left; the cell keeps what it held.
    EXPECT_EQ(mensajes(), QStringList{"Esta Solicitud: El valor \"100000000000000000000\" esta fuera del rango permitido (de "
                                      "-99999999999.9999 a 99999999999.9999)."});
    // The cell keeps its 0.00, and no zubSet call was made.
    EXPECT_EQ(g->TextMatrix(1, Dat::ColSolicitud), "0.00");
    EXPECT_TRUE(nuevosEnvios().filter("zubSet").isEmpty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM SolicitudesAdicionales"), "0");
}
