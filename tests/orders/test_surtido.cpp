/*
 * Checks the supply-request window that the order list opens with the "SUR" key: its grid of
 * offered orders, the notes prompt, the calls it sends, and what ends up in Surtidos and
 * SurtidoOrdenes. SetUp confirms order 1001 and opens the list. abrir presses the key and waits
 * for the window, marcar ticks an order's box by its number, and solicitar clicks Solicitar and
 * lets events run. Answers to the notes prompt are queued in prompts.entradas; with nothing queued
 * the box answers "", as Cancel does.
 */
#include "OrdenesTest.h"
#include "EdicionGrid.h"
#include "orders/frmMov_OrdenesSurtir.h"
#include "platform/core/Format.h"
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The global supply request from the order list. The demo database offers 1003 (confirmed, in no
// request); each test confirms 1001 too so that two orders are offered.
class SurtidoTest : public OrdenesTest {
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        gIdUsuario = QStringLiteral("planif");
        // With 1001 confirmed, two orders are offered, 1001 and 1003; the grid then has the
        // heading row plus two, so Rows() is 3.
        servidor().query("UPDATE PRODUCCIONORDENENC SET Estado='C' WHERE IDORDENPRODUCCION=1001");
        lista = abrirLista();
    }

    frmMov_OrdenesSurtir* abrir()
    {
        pulsar(lista, "SUR");
        // The list stays disabled while this window is open. nuevosEnvios drops the loading calls,
        // so later checks see only what Solicitar sends.
        auto* w = esperarActiva<frmMov_OrdenesSurtir>();
        EXPECT_FALSE(lista->isEnabled());
        nuevosEnvios();
        return w;
    }
    static void marcar(frmMov_OrdenesSurtir* w, int orden)
    {
        // Grid row r counts from 1 because row 0 holds the headings, while the model's items count
        // from 0. So order 1001 on row 1 is ticked through item(0, ColMarca).
        for (int r = 1; r < w->vsData->Rows(); ++r)
            if (w->vsData->TextMatrix(r, frmMov_OrdenesSurtir::ColNumero) == QString::number(orden))
                w->vsData->item(r - 1, frmMov_OrdenesSurtir::ColMarca)->setCheckState(Qt::Checked);
    }
    void solicitar(frmMov_OrdenesSurtir* w)
    {
        QTest::mouseClick(w->cGenerar, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Returns the first column of the first row as an int, so it can read a count or a single id.
    int contar(const char* sql) { return servidor().query(QString::fromLatin1(sql)).value(0, 0).toInt(); }

    frmMov_OrdenesCon* lista = nullptr;
};

TEST_F(SurtidoTest, TwoTickedOrdersMakeOneRequestWithBothAndTheListComesBack)
{
    frmMov_OrdenesSurtir* w = abrir();
    EXPECT_EQ(w->windowTitle(), "Surtido de Ordenes");
    EXPECT_EQ(w->cGenerar->text(), "Solicitar");
    EXPECT_EQ(w->cGenerar->toolTip(), "Generar Orden de Produccion");
    ASSERT_EQ(w->vsData->Rows(), 3);
    EXPECT_EQ(w->vsData->TextMatrix(0, 1), "#");
    EXPECT_EQ(w->vsData->TextMatrix(1, 2), "1001");
    EXPECT_EQ(w->vsData->TextMatrix(2, 2), "1003");
    EXPECT_EQ(w->vsData->TextMatrix(2, 3),
              Format(servidor().query("SELECT FechaCrea FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1003").value(0, 0).toDateTime()))
        << "the date as the order list shows it, not the stored text";
    EXPECT_EQ(w->vsData->TextMatrix(2, 5), "500.00");
    EXPECT_EQ(w->vsData->TextMatrix(2, 6), "Confirmada");
    EXPECT_TRUE(w->vsData->CellHasCheck(1, 1));
    EXPECT_FALSE(w->vsData->CellChecked(1, 1));

    marcar(w, 1001);
    marcar(w, 1003);
    prompts.entradas << "URGENTE PARA EL LUNES";
    solicitar(w);
    EXPECT_EQ(prompts.mostrados.last().tipo, "input");
    EXPECT_EQ(prompts.mostrados.last().texto, "Observaciones");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Observaciones");
    const QStringList env = nuevosEnvios().filter("zubSetProduccionSurtido");
    // Option '01' makes the request with the user and the notes, then one '02' call per ticked
    // order links it. The new request is number 3 in the demo data.
    EXPECT_EQ(env, QStringList({"Exec zubSetProduccionSurtido @Opcion='01', @IdUsuario='planif', @Notas='URGENTE PARA EL LUNES'",
                                "Exec zubSetProduccionSurtido @Opcion='02', @IdSurtido=3, @IdOrdenProduccion=1001",
                                "Exec zubSetProduccionSurtido @Opcion='02', @IdSurtido=3, @IdOrdenProduccion=1003"}));
    EXPECT_EQ(servidor().query("SELECT Notas, IdUsuario FROM Surtidos WHERE IdSurtido=3").row(0),
              QVector<db::Value>({"URGENTE PARA EL LUNES", "planif"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SurtidoOrdenes WHERE IdSurtido=3 AND IdOrdenProduccion IN (1001,1003)"), 2);
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesSurtir>()) << "the window closes";
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_TRUE(QTest::qWaitForWindowActive(lista));
    EXPECT_TRUE(mensajes().filter("Error").isEmpty());
}

TEST_F(SurtidoTest, CancelInTheNotesStillRaisesTheRequestAndNothingTickedSendsNothing)
{
    frmMov_OrdenesSurtir* w = abrir();
    // Nothing is ticked: no call is sent and no prompt is shown, yet the window still closes and
    // the list is enabled again.
    solicitar(w);
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(prompts.mostrados.isEmpty()) << "no notes box, no message";
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesSurtir>());
    EXPECT_TRUE(lista->isEnabled());

    w = abrir();
    marcar(w, 1003);
    solicitar(w); // the notes box answers "" as Cancel does
    EXPECT_EQ(servidor().query("SELECT Notas FROM Surtidos WHERE IdSurtido=3").value(0, 0).toText(), "");
    // contar reads the IdSurtido value here, not a count: 3 means 1003 was linked to the new
    // request.
    EXPECT_EQ(contar("SELECT IdSurtido FROM SurtidoOrdenes WHERE IdOrdenProduccion=1003"), 3);
}

TEST_F(SurtidoTest, ARefusedOrderIsNamedAndNothingIsKept)
{
    frmMov_OrdenesSurtir* w = abrir();
    marcar(w, 1001);
    marcar(w, 1003);
    // Meanwhile 1003 went into request 1.
    servidor().query("INSERT INTO SurtidoOrdenes (IdOrdenProduccion, IdSurtido) VALUES (1003, 1)");
    prompts.entradas << "NOTAS";
    solicitar(w);
    EXPECT_EQ(mensajes().filter("Orden 1003: La orden 1003 ya esta en la solicitud 1").size(), 1);
    // Only two requests still exist, and 1001 is not linked, although it comes first. The whole
    // request is undone, not just the refused order.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Surtidos"), 2) << "no new request";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SurtidoOrdenes WHERE IdOrdenProduccion=1001"), 0);
    EXPECT_TRUE(Forms::existe<frmMov_OrdenesSurtir>()) << "the window stays for another try";
}

TEST_F(SurtidoTest, OnlyTheCheckBoxColumnCanBeEdited)
{
    frmMov_OrdenesSurtir* w = abrir();
    // Only column 1 holds the check box; columns 2 to 6 must refuse editing, and the number in
    // column 2 stays as it was.
    for (int col = 2; col <= 6; ++col)
        EXPECT_FALSE(intentarEdicion(w->vsData, 1, col)) << col;
    EXPECT_EQ(w->vsData->TextMatrix(1, 2), "1001");
}

TEST_F(SurtidoTest, WithSapSetTheButtonDoesNothing)
{
    // With the 'SAP' parameter set to 'S', the key opens no window, leaves the list enabled and
    // shows nothing.
    servidor().query("INSERT INTO Parametros (Parametro, Valor) VALUES ('SAP', 'S')");
    pulsar(lista, "SUR");
    QApplication::processEvents();
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesSurtir>());
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_TRUE(prompts.mostrados.isEmpty());
}

// The notes are stored in 255 characters. A longer answer is refused with a message and asked again with
// the text as typed; nothing reaches the server until it fits.
TEST_F(SurtidoTest, NotesLongerThanTheirFieldAreAskedAgainWithTheTypedText)
{
    frmMov_OrdenesSurtir* w = abrir();
    marcar(w, 1003);
    // The first answer has 300 characters and is refused. The second, the first 255 of them, fits.
    // propuestas shows that the second prompt opened with the 300-character text already in it.
    const QString largas(300, u'n');
    const QString cabe = largas.left(255);
    prompts.entradas << largas << cabe;
    solicitar(w);
    EXPECT_EQ(prompts.propuestas, QStringList({QString(), largas}));
    EXPECT_TRUE(mensajes().contains("El campo Observaciones no puede exceder de 255 caracteres")) << mensajes().join(" | ").toStdString();
    EXPECT_EQ(servidor().query("SELECT Notas FROM Surtidos WHERE IdSurtido=3").value(0, 0).str(), cabe);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SurtidoOrdenes WHERE IdSurtido=3 AND IdOrdenProduccion=1003"), 1);
}

// The real input box holds the field's length: a paste past it is refused whole, keys past it are dropped.
TEST_F(SurtidoTest, TheNotesBoxHoldsTheFieldsLength)
{
    frmMov_OrdenesSurtir* w = abrir();
    marcar(w, 1003);
    setPrompts(nullptr);
    QString visto, pegado;
    // The single shot is queued before the click, so it runs inside the dialog's modal loop; from
    // there it waits for the dialog to become the active modal widget.
    QTimer::singleShot(0, [&] {
        QInputDialog* d = nullptr;
        if (!QTest::qWaitFor([&] { return (d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) != nullptr; }))
            return;
        auto* caja = d->findChild<QLineEdit*>();
        caja->setFocus();
        // 256 characters is one past the 255 limit. The paste is refused whole, so pegado stays
        // empty, while 256 typed keys leave 255 in the box.
        QApplication::clipboard()->setText(QString(256, u'p'));
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        pegado = caja->text();
        QTest::keyClicks(caja, QString(256, u'k'));
        visto = caja->text();
        QTest::keyClick(caja, Qt::Key_Return);
    });
    solicitar(w);
    setPrompts(&prompts);
    EXPECT_EQ(pegado, QString()) << "a paste past the limit got in";
    EXPECT_EQ(visto, QString(255, u'k'));
    EXPECT_EQ(servidor().query("SELECT Notas FROM Surtidos WHERE IdSurtido=3").value(0, 0).str(), QString(255, u'k'));
}
