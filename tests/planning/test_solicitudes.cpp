#include "PlanningTest.h"
#include "planning/frmMov_SolProdArt.h"
#include "planning/frmMov_SolProdCon.h"
#include "planning/frmMov_SolProdData.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class SolicitudesTest : public PlanningTest {
protected:
    // ListView items are numbered from 1 to count(), so the loop runs over that closed range; an
    // empty list yields an empty QStringList.
    static QStringList columnaLista(const ListView* l, int col)
    {
        QStringList r;
        for (int i = 1; i <= l->count(); ++i)
            r << ListView::texto(l->ListItem(i), col);
        return r;
    }
    // Gives w focus before sending the key, so the press lands where a user on that widget would
    // send it.
    static void tecla(QWidget* w, Qt::Key k)
    {
        w->setFocus();
        QTest::keyClick(w, k);
    }
};

TEST_F(SolicitudesTest, NewRequestNeedsBranchAndDateThenTakesAndLosesLines)
{
    // Starts the window as a new, unsaved request; saving the header is expected to clear this
    // flag.
    gBandera = true;
    auto* w = abrir<frmMov_SolProdData>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), "Solicitud de Produccion");
    EXPECT_EQ(w->Fecha->text(), "05-mar-2025");
    EXPECT_EQ(w->FEntrega->date(), QDate::currentDate());
    ASSERT_EQ(w->IdSucursal->filas(), 2);
    EXPECT_EQ(w->IdSucursal->descripcion(0), "CENTRAL");
    EXPECT_EQ(w->IdSucursal->id(1), "2");
    // A tag of "0" means no branch is chosen yet; a loaded request carries its branch id here
    // instead, as the next test shows with "1".
    EXPECT_EQ(tag(w->IdSucursal), "0");
    EXPECT_EQ(w->lvData->count(), 0);

    // Del on an empty list does nothing; Ins without a branch opens nothing.
    nuevosEnvios();
    tecla(w->lvData, Qt::Key_Delete);
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    tecla(w->lvData, Qt::Key_Insert);
    EXPECT_EQ(prompts.textos(), QStringList{"Debe seleccionar una sucursal"});
    EXPECT_FALSE(Forms::existe<frmMov_SolProdArt>());

    // Index 1 is the branch with id "2", which the header save later sends as @IdSucursal=2.
    w->IdSucursal->setCurrentIndex(1);
    // The apostrophe checks quoting: it must reach the server doubled, as D''ESPECIAL.
    w->Observaciones->setPlainText("PEDIDO D'ESPECIAL");
    const QString pregunta =
        "Esta seguro de los datos seleccionados, a partir de este punto solo podra moficar articulos";
    // The window shows 05-mar-2025 as today. The 4th is refused before any question. The 5th
    // passes the check and reaches the question, where No saves nothing and opens no picker.
    const struct {
        QDate entrega;
        Respuesta respuesta;
        const char* mensaje;
    } casos[] = {
        {QDate(2025, 3, 4), Respuesta::Si, "La fecha de entrega debe ser mayor o igual al dia de hoy"},
        {QDate(2025, 3, 5), Respuesta::No, nullptr}, // the same day passes the check; No saves nothing
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        prompts.respuestas << c.respuesta;
        w->FEntrega->setDate(c.entrega);
        tecla(w->lvData, Qt::Key_Insert);
        // A null message means the confirmation question itself should be the last prompt.
        EXPECT_EQ(prompts.ultimo(), c.mensaje ? QString::fromLatin1(c.mensaje) : pregunta);
        EXPECT_TRUE(nuevosEnvios().filter("zubSetMovProduccion").isEmpty());
        EXPECT_FALSE(Forms::existe<frmMov_SolProdArt>());
    }
    EXPECT_EQ(prompts.mostrados.last().titulo, "Continuar?");

    // Yes saves the header: the next number, the picker opens over the disabled request.
    prompts.limpiar();
    prompts.respuestas << Respuesta::Si;
    tecla(w->lvData, Qt::Key_Insert);
    EXPECT_TRUE(nuevosEnvios().contains(
        "Exec zubSetMovProduccion @Opcion='E', @IdSucursal=2, @FEntrega='20250305', @Observaciones='PEDIDO D''ESPECIAL',"
        " @IdUsuario='admin'"));
    // The server answers the next free number, 3, and the window shows it.
    EXPECT_EQ(w->IdReqProduccion->text(), "3");
    EXPECT_FALSE(gBandera);
    EXPECT_EQ(sql("SELECT IdSucursal || '|' || FEntrega FROM SolicitudesProduccion WHERE IdReqProduccion=3"),
              "2|2025-03-05 00:00:00");
    ASSERT_TRUE(Forms::existe<frmMov_SolProdArt>());
    auto* p = Formulario<frmMov_SolProdArt>();
    EXPECT_FALSE(w->isEnabled());

    // Picker: search upper-cased, empty choice and zero quantity refused, then the line is added.
    p->Consulta->setFocus();
    QTest::keyClicks(p->Consulta, "refresco");
    EXPECT_EQ(p->Consulta->text(), "REFRESCO");
    tecla(p->Consulta, Qt::Key_Return);
    EXPECT_EQ(columnaLista(p->lvData, 0), (QStringList{"301", "302", "303"}));
    prompts.limpiar();
    // Each of the three forms fails the greater-than-zero check, so each press adds one refusal
    // and no line is sent.
    for (const char* cantidad : {"", "0", "0.00"}) {
        p->Cantidad->setText(cantidad);
        tecla(p->Cantidad, Qt::Key_Return);
    }
    EXPECT_EQ(prompts.textos(), QStringList(3, "La cantidad debe ser mayor que cero"));
    // Item 2 is presentation 302, which is sent with 12.5 and shown as "12.50".
    p->lvData->setSelectedItem(p->lvData->ListItem(2));
    p->Cantidad->setText("12.5");
    tecla(p->Cantidad, Qt::Key_Return);
    EXPECT_TRUE(nuevosEnvios().last().endsWith("@Opcion='B', @IdPresentacion=302, @Cantidad=12.5, @IdReqProduccion=3"));
    EXPECT_FALSE(Forms::existe<frmMov_SolProdArt>());
    EXPECT_TRUE(w->isEnabled());
    w->activar();
    EXPECT_EQ(w->focusWidget(), w->lvData); // back on the lines, ready for the next Ins
    EXPECT_EQ(columnaLista(w->lvData, frmMov_SolProdData::ColCodigo), QStringList{"PT-001"});
    EXPECT_EQ(columnaLista(w->lvData, frmMov_SolProdData::ColCantidad), QStringList{"12.50"});

    // Ins on a saved request opens the picker at once; a second line, then Del removes the selected one.
    prompts.limpiar();
    tecla(w->lvData, Qt::Key_Insert);
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    p = Formulario<frmMov_SolProdArt>();
    p->Consulta->setText("AZUCAR");
    tecla(p->Consulta, Qt::Key_Return);
    ASSERT_GT(p->lvData->count(), 0);
    p->Cantidad->setText("4");
    tecla(p->Cantidad, Qt::Key_Return);
    w->activar();
    ASSERT_EQ(w->lvData->count(), 2);
    w->lvData->setSelectedItem(w->lvData->ListItem(1));
    // The id is read before Del because the row disappears afterwards; the delete call sends only
    // this @IdTabla.
    const QString id = ListView::texto(w->lvData->ListItem(1), frmMov_SolProdData::ColId);
    tecla(w->lvData, Qt::Key_Delete);
    EXPECT_EQ(nuevosEnvios().filter("zubSetMovProduccion").last(),
              "Exec zubSetMovProduccion @Opcion='C', @IdTabla=" + id);
    EXPECT_EQ(columnaLista(w->lvData, frmMov_SolProdData::ColCodigo), QStringList{"PT-002"});
    // Unlike requisition lines, Del here removes the line without asking first.
    EXPECT_TRUE(prompts.mostrados.isEmpty());
}

TEST_F(SolicitudesTest, ExistingRequestShowsItsHeaderAndLinesAndClosingReturnsToTheList)
{
    auto* lista = abrir<frmMov_SolProdCon>();
    EXPECT_EQ(lista->lTitulo->text(), "• Solicitud de Produccion");
    // Mimics the list as it is while a request window is open over it; closing the request must
    // enable it again.
    lista->setEnabled(false);
    // False makes the window load request 1 from the number already typed, rather than start a new
    // one.
    gBandera = false;
    auto* w = Formulario<frmMov_SolProdData>();
    w->IdReqProduccion->setText("1");
    mostrar(w);
    w->activar();
    EXPECT_FALSE(w->IdSucursal->isEnabled());
    EXPECT_EQ(w->Fecha->text(), "04-mar-2025");
    EXPECT_EQ(w->IdSucursal->Text(), "CENTRAL");
    EXPECT_EQ(tag(w->IdSucursal), "1");
    EXPECT_EQ(w->FEntrega->date(), QDate(2025, 3, 12));
    EXPECT_EQ(w->Observaciones->toPlainText(), "PEDIDO SEMANAL");
    EXPECT_EQ(columnaLista(w->lvData, frmMov_SolProdData::ColPresentacion).size(), 2);
    EXPECT_EQ(columnaLista(w->lvData, frmMov_SolProdData::ColCantidad), (QStringList{"10.00", "20.00"}));
    w->close();
    // Lets the close finish its work before the list's state is checked.
    QApplication::processEvents();
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(SolicitudesTest, StandInRefusesWhatTheWindowsCannotSend)
{
    const struct {
        db::ServerCall llamada;
        const char* error;
    } casos[] = {
        {db::ServerCall("zubSetMovProduccion").opcion("E").integer("IdSucursal", 9).text("FEntrega", "20250310")
             .text("Observaciones", "").text("IdUsuario", "admin"),
         "La sucursal 9 no existe"},
        {db::ServerCall("zubSetMovProduccion").opcion("E").integer("IdSucursal", 1).text("FEntrega", "20250304")
             .text("Observaciones", "").text("IdUsuario", "admin"),
         "La fecha de entrega debe ser mayor o igual al dia de hoy"},
        {db::ServerCall("zubSetMovProduccion").opcion("B").integer("IdPresentacion", 301).decimal("Cantidad", 0)
             .integer("IdReqProduccion", 1),
         "La cantidad debe ser mayor que cero"},
        {db::ServerCall("zubSetMovProduccion").opcion("B").integer("IdPresentacion", 999).decimal("Cantidad", 1)
             .integer("IdReqProduccion", 1),
         "La presentacion 999 no existe o esta inactiva"},
        {db::ServerCall("zubSetMovProduccion").opcion("B").integer("IdPresentacion", 301).decimal("Cantidad", 1)
             .integer("IdReqProduccion", 77),
         "La solicitud 77 no existe"},
        {db::ServerCall("zubSetMovProduccion").opcion("C").integer("IdTabla", 5), "La linea 5 no existe"},
    };
    // An empty Error column in the first answer row would mean the call was accepted.
    for (const auto& c : casos)
        EXPECT_EQ(servidor().call(c.llamada).value(0, "Error").str(), c.error) << c.llamada.texto().toStdString();
    // A repeated presentation adds to its line.
    servidor().call(db::ServerCall("zubSetMovProduccion").opcion("B").integer("IdPresentacion", 301).decimal("Cantidad", 2.5)
                        .integer("IdReqProduccion", 1));
    EXPECT_EQ(sql("SELECT Cantidad FROM SolicitudesProduccionDetalle WHERE IdTabla=800"), "12.5");
}
