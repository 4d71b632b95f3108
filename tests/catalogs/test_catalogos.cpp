/*
 * Drives the catalog windows on the demo database through their own widgets: the cost list and its
 * detail, the operators, the two one-text catalogs, the area rule on open orders, and the menu
 * codes that open each window. Each test opens a list with abrirActiva or abrirVentana, waits for
 * the detail with esperarActiva, then types, clicks or triggers toolbar actions as a user would.
 * Each action is judged three ways at once: the message boxes captured by prompts, the statements
 * sent, and the rows the server then holds. mensajes reads and clears the captured boxes, and
 * nuevosEnvios returns only what was sent since its previous call, so a bare call marks where a
 * check starts. CatalogoSimpleTest runs one template cycle against both one-text catalogs so their
 * shared design is held to the same steps.
 */
#include "platform/Toolbar.h"
#include "CatalogosTest.h"
#include "ClicReal.h"
#include "catalogs/frmAdm_Parametros.h"
#include "catalogs/frmCat_AreasCon.h"
#include "catalogs/frmCat_AreasData.h"
#include "catalogs/frmCat_AuditoresCalidad.h"
#include "catalogs/frmCat_AuditoresCalidadData.h"
#include "catalogs/frmCat_Gastos.h"
#include "catalogs/frmCat_GastosData.h"
#include "catalogs/frmCat_OperariosCon.h"
#include "catalogs/frmCat_OperariosData.h"
#include "platform/FlexGrid.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "shell/Despacho.h"
#include "shell/frmMenu.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace {

// Selects the entry whose shown text is descripcion. A missing entry fails the test, but the
// ASSERT only returns from this helper, so the caller carries on with whatever was selected
// before.
void elegir(IdCombo* c, const QString& descripcion)
{
    const int i = c->findText(descripcion);
    ASSERT_GE(i, 0) << descripcion.toStdString();
    c->setCurrentIndex(i);
}

// Collects every column's text of row i. Rows count from 1 as ListItem takes them (row 1 is the
// first record), so a whole row can be compared with one QStringList literal.
QStringList fila(const ListView* l, int i)
{
    QStringList out;
    for (int c = 0; c < l->columnCount(); ++c)
        out << l->ListItem(i)->text(c);
    return out;
}

} // namespace

TEST_F(CatalogosTest, CostItemFromTheMenuIsCheckedFormattedSavedAndListed)
{
    // The menu is hidden first so that the last check proves closing the list brings it back; code
    // PC1 must open the cost list.
    frmMenu* menu = Formulario<frmMenu>();
    menu->hide();
    ASSERT_TRUE(abrirVentana("PC1"));
    auto* lista = esperarActiva<frmCat_Gastos>();
    // The demo data holds four cost items; row 4's empty last column is an item with no account.
    ASSERT_EQ(lista->lvData->count(), 4);
    EXPECT_EQ(fila(lista->lvData, 1), QStringList({"1", "MANO DE OBRA DIRECTA", "HORA", "25.00", "5101-01"}));
    EXPECT_EQ(fila(lista->lvData, 4), QStringList({"4", "DEPRECIACION EQUIPO", "HORA", "15.00", ""}));

    clic(lista->cNuevo);
    auto* d = esperarActiva<frmCat_GastosData>();
    // The list is disabled while a cost detail is open, and a new record starts with type tag 0
    // until a type is chosen.
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(tag(d->TipoMedicion), "0");
    EXPECT_TRUE(d->IdUsuarioCrea->text().isEmpty());
    // Drops what was sent while opening, so the empty check after the three refusals covers only
    // the refused saves.
    nuevosEnvios();

    // Each check in turn, with its message; typed values stay.
    clic(d->btActualizar);
    // The checks run in a fixed order, description first, then type, then cost; each refusal shows
    // only its own message.
    EXPECT_EQ(mensajes(), QStringList{"Debe Proporcionar una descripcion al costo."});
    d->CostoProduccion->setFocus();
    QTest::keyClicks(d->CostoProduccion, "mano de obra");
    // Typed lower case comes out upper case.
    EXPECT_EQ(d->CostoProduccion->text(), "MANO DE OBRA");
    clic(d->btActualizar);
    // Exactly one box is asserted before indexing mostrados[0]: the type check shows a critical
    // box titled Error.
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Critico);
    EXPECT_EQ(prompts.mostrados[0].titulo, "Error");
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un tipo de medicion."});
    elegir(d->TipoMedicion, "HORA");
    EXPECT_EQ(tag(d->TipoMedicion), "1");
    d->Costo->setFocus();
    QTest::keyClicks(d->Costo, "-0.");
    // The minus is dropped while typing, and the remaining "0." has no value, so the cost check
    // below still refuses it.
    EXPECT_EQ(d->Costo->text(), "0.") << "no minus sign";
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe proporcionar un costo."});
    EXPECT_EQ(d->CostoProduccion->text(), "MANO DE OBRA");
    EXPECT_EQ(d->TipoMedicion->Text(), "HORA");
    // None of the three refusals reached the server.
    EXPECT_TRUE(nuevosEnvios().isEmpty());

    d->Costo->clear();
    d->Costo->setFocus();
    QTest::keyClicks(d->Costo, "1234.5.");
    // The second point is dropped as it is typed; leaving the box then formats 1234.5 as 1,234.50,
    // with grouping and two decimals.
    EXPECT_EQ(d->Costo->text(), "1234.5") << "a second point is refused";
    d->CostoProduccion->setFocus();
    EXPECT_EQ(d->Costo->text(), "1,234.50");

    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<frmCat_GastosData>());
    EXPECT_TRUE(lista->isEnabled());
    // The statement carries the number as typed (1234.5), not the formatted text, with an empty
    // account and the user admin.
    EXPECT_EQ(nuevosEnvios().value(0), "Exec zubSetProduccionCostos @Opcion='A', @CostoProduccion='MANO DE OBRA',"
                                       " @CuentaContable='', @IdTipoMedicion=1, @Costo=1234.5, @IdUsuario='admin'");
    ASSERT_EQ(lista->lvData->count(), 5);
    EXPECT_EQ(fila(lista->lvData, 5), QStringList({"5", "MANO DE OBRA", "HORA", "1,234.50", ""}));
    // The account sent as '' is stored as NULL, not as an empty string.
    EXPECT_TRUE(
        servidor().query("SELECT CuentaContable FROM ProduccionCostos WHERE IdCostoProduccion=5").value(0, 0).isNull());

    // cSalida closes the list, and the menu hidden at the start is shown again.
    lista->cSalida->click();
    EXPECT_TRUE(menu->isVisible());
}

// The cost box's limit is on what is typed: the formatted value is never cut and what is stored is what
// was typed. A cost that is not finite or past the figure range, or an id past 32 bits, is refused with a message, nothing sent.
TEST_F(CatalogosTest, CostItemStoresTheWholeTypedCostAndRefusesNumbersThatDoNotFit)
{
    auto* lista = abrirActiva<frmCat_Gastos>();
    clic(lista->cNuevo);
    auto* d = esperarActiva<frmCat_GastosData>();
    d->CostoProduccion->setText("GAS NATURAL");
    elegir(d->TipoMedicion, "HORA");
    nuevosEnvios();

    // Each row gives a cost text, a type tag and the one message expected. 1e309 is beyond the
    // largest double, so it reads as infinite and gets the "not finite" message. "" and "-0" both
    // count as no cost, and 1e15 is past the 99999999999.9999 bound named in its message.
    const struct {
        const char* costo;
        const char* tipo;
        const char* mensaje;
    } rechazos[] = {
        {"inf", "1", "Costo: El valor \"inf\" no es un numero finito."},
        {"nan", "1", "Costo: El valor \"nan\" no es un numero finito."},
        {"1e309", "1", "Costo: El valor \"1e309\" no es un numero finito."},
        {"", "1", "Debe proporcionar un costo."},
        {"-0", "1", "Debe proporcionar un costo."},
        {"5", "9223372036854775808", "Tipo de Medicion: El valor \"9223372036854775808\" esta fuera del rango permitido "
                                     "(de -2147483648 a 2147483647)."},
        {"1e15", "1", "Costo: El valor \"1e15\" esta fuera del rango permitido (de -99999999999.9999 a "
                      "99999999999.9999)."},
    };
    for (const auto& r : rechazos) {
        // Values are set directly instead of typed, so each one reaches the checks made on save.
        d->Costo->setText(r.costo);
        setTag(d->TipoMedicion, r.tipo);
        clic(d->btActualizar);
        EXPECT_EQ(mensajes(), QStringList{r.mensaje}) << r.costo;
        EXPECT_TRUE(nuevosEnvios().isEmpty()) << r.costo;
    }
    // Restores a valid type so the typed cost below is the only thing under test.
    setTag(d->TipoMedicion, "1");

    d->Costo->clear();
    d->Costo->setFocus();
    QTest::keyClicks(d->Costo, "1234567890123456");
    // Sixteen typed digits keep fifteen: the cap counts typed characters.
    EXPECT_EQ(d->Costo->text(), "123456789012345") << "15 typed characters at most";
    // Four backspaces leave 12345678901, eleven whole digits, inside the range.
    for (int i = 0; i < 4; ++i) // down to the range's eleven whole digits
        QTest::keyClick(d->Costo, Qt::Key_Backspace);
    d->CostoProduccion->setFocus();
    // The formatted text is seventeen characters, past the typing cap, yet it is not cut.
    EXPECT_EQ(d->Costo->text(), "12,345,678,901.00");
    // Back in the formatted box: it may be shortened, not lengthened.
    d->Costo->setFocus();
    // end(false) puts the cursor at the end without selecting, so the next keys act on the last
    // character.
    d->Costo->end(false);
    // The extra 5 is refused because the text is already longer than the cap, while Backspace
    // still shortens it.
    QTest::keyClick(d->Costo, Qt::Key_5);
    EXPECT_EQ(d->Costo->text(), "12,345,678,901.00");
    QTest::keyClick(d->Costo, Qt::Key_Backspace);
    EXPECT_EQ(d->Costo->text(), "12,345,678,901.0");
    d->CostoProduccion->setFocus();
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    // The shortened text 12,345,678,901.0 is sent without grouping or trailing zero as
    // 12345678901.
    EXPECT_TRUE(nuevosEnvios().value(0).contains("@Costo=12345678901,")) << nuevosEnvios().value(0).toStdString();
    EXPECT_DOUBLE_EQ(servidor().query("SELECT Costo FROM ProduccionCostos WHERE CostoProduccion='GAS NATURAL'").value(0, 0).toDouble(),
                     12345678901.0);
}

TEST_F(CatalogosTest, ExistingCostItemLoadsAtEveryActivationAndKeepsItsAccount)
{
    auto* lista = abrirActiva<frmCat_Gastos>();
    // Row 1 is selected before Modificar; the detail's tag then holds that record's id, 1.
    lista->lvData->setSelectedItem(lista->lvData->ListItem(1));
    clic(lista->cModificar);
    auto* d = esperarActiva<frmCat_GastosData>();
    EXPECT_EQ(tag(d), "1");
    EXPECT_EQ(d->CostoProduccion->text(), "MANO DE OBRA DIRECTA");
    EXPECT_EQ(d->TipoMedicion->Text(), "HORA");
    EXPECT_EQ(tag(d->TipoMedicion), "1");
    EXPECT_EQ(d->Costo->text(), "25.00");
    // The account box is hidden, yet its loaded value travels with the update: the 'B' statement
    // below carries 5101-01.
    EXPECT_FALSE(d->CuentaContable->isVisible());
    EXPECT_EQ(d->IdUsuarioModifica->text(), "admin");
    EXPECT_EQ(d->FechaModifica->text(), "03-feb-2025 03:45:10 PM");

    // Cost 30 is sent as 30 and shown in the list's column 3 as 30.00.
    d->Costo->setText("30");
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(enviados().contains("Exec zubSetProduccionCostos @Opcion='B', @IdCostoProduccion=1,"
                                    " @CostoProduccion='MANO DE OBRA DIRECTA', @CuentaContable='5101-01',"
                                    " @IdTipoMedicion=1, @Costo=30, @IdUsuario='admin'"));
    EXPECT_EQ(lista->lvData->ListItem(1)->text(3), "30.00");

    // A refusal keeps the window and what was typed; the list stays as it was.
    clic(lista->cModificar);
    // Modificar again with row 1 still selected reopens the same record.
    d = esperarActiva<frmCat_GastosData>();
    d->CostoProduccion->setText("GAS PROPANO");
    clic(d->btActualizar);
    // A description that another record already holds is refused with this message, and nothing in
    // the list changes.
    EXPECT_EQ(mensajes(), QStringList{"Ya existe un registro con esa descripcion"});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->CostoProduccion->text(), "GAS PROPANO");
    EXPECT_EQ(lista->lvData->ListItem(1)->text(1), "MANO DE OBRA DIRECTA");
    // No double-click action on this list.
    clic(d->btRegresar);
    emit lista->lvData->dobleClic(lista->lvData->ListItem(2));
    EXPECT_FALSE(Forms::existe<frmCat_GastosData>());
}

TEST_F(CatalogosTest, OperatorPinIsMaskedDigitsOnlyAndCheckedBeforeAndByTheServer)
{
    auto* lista = abrirActiva<frmCat_OperariosCon>();
    EXPECT_EQ(lista->lvData->count(), 4);
    clic(lista->cNuevo);
    auto* d = esperarActiva<frmCat_OperariosData>();
    // Unlike the cost list, the operators list is not disabled while its detail is open.
    EXPECT_TRUE(lista->isEnabled()) << "the operators list stays usable";
    // A new operator shows "Auto.." as its id, starts active, and hides the PIN as a password.
    EXPECT_EQ(d->IdOperario->text(), "Auto..");
    EXPECT_TRUE(d->chkActivo->isChecked());
    EXPECT_EQ(d->Pin->echoMode(), QLineEdit::Password);

    // A name of blanks only counts as no name.
    d->Operario->setText("   ");
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"Debe Proporcionar un nombre al operario."});
    // The apostrophe is kept so that the statement below must double it.
    d->Operario->setText("D'Angelo");
    clic(d->btActualizar);
    // A missing cost is reported before any PIN check.
    EXPECT_EQ(mensajes(), QStringList{"Debe seleccionar un costo para el operario."}) << "before any PIN check";
    elegir(d->IdCostoProduccion, "ENERGIA ELECTRICA");

    d->Pin->setFocus();
    QTest::keyClicks(d->Pin, "1a2b3");
    // Letters are dropped from the PIN as they are typed.
    EXPECT_EQ(d->Pin->text(), "123");
    clic(d->btActualizar);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    // A three-digit PIN is refused on the client with an information box, not a critical one.
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Informacion) << "the PIN message goes through MensajeError";
    EXPECT_EQ(mensajes(), QStringList{"El pin debe ser minimo de cuatro numeros"});
    EXPECT_FALSE(enviados().join('\n').contains("zubSetOperarios"));

    // JUAN PEREZ, active, holds 1234: refused, nothing saved, the window keeps the values.
    QTest::keyClicks(d->Pin, "4");
    clic(d->btActualizar);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Critico);
    EXPECT_EQ(mensajes(), QStringList{"El PIN ya esta asignado a otro operario activo"});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Operarios"), "4");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Operario->text(), "D'Angelo");

    d->Pin->clear();
    QTest::keyClicks(d->Pin, "876543219");
    // The ninth digit is dropped: eight digits at most.
    EXPECT_EQ(d->Pin->text(), "87654321") << "at most 8 digits";
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Forms::existe<frmCat_OperariosData>());
    ASSERT_EQ(lista->lvData->count(), 5);
    EXPECT_EQ(lista->lvData->ListItem(5)->text(1), "D'Angelo");
    // SQL || joins name, PIN and cost id into one text; cost 2 is ENERGIA ELECTRICA.
    EXPECT_EQ(sql("SELECT Operario || '|' || Pin || '|' || IdCostoProduccion FROM Operarios WHERE IdOperario=5"),
              "D'Angelo|87654321|2");

    // The PIN never shows in a statement text.
    EXPECT_TRUE(enviados().contains("Exec zubSetOperarios @Opcion='A', @Operario='D''Angelo', @IdCostoProduccion='2',"
                                    " @IdUsuario='admin', @Pin='***', @Estado='A'"));
    // No recorded statement holds either the saved PIN or the refused 1234 in quotes.
    for (const QString& s : enviados())
        EXPECT_FALSE(s.contains("87654321") || s.contains("'1234'")) << s.toStdString();

    // Read back from the server: intact, PIN masked.
    lista->lvData->setSelectedItem(lista->lvData->ListItem(5));
    // Return on the list opens the selected operator, as Modificar does.
    QTest::keyClick(lista->lvData, Qt::Key_Return);
    d = esperarActiva<frmCat_OperariosData>();
    EXPECT_EQ(d->IdOperario->text(), "5");
    EXPECT_EQ(d->Operario->text(), "D'Angelo");
    // Only the shown text is checked: eight asterisks for the eight stored digits.
    EXPECT_EQ(d->Pin->displayText(), "********");
    EXPECT_EQ(d->IdCostoProduccion->Text(), "ENERGIA ELECTRICA");
    EXPECT_EQ(tag(d->IdCostoProduccion), "2");
    EXPECT_EQ(d->IdUsuarioCrea->text(), "admin");
    EXPECT_EQ(d->FechaCrea->text(), "05-mar-2025");
    EXPECT_TRUE(d->FechaModifica->text().isEmpty()) << "never modified";
}

TEST_F(CatalogosTest, OperatorStateDecidesWhoseDuplicatePinCounts)
{
    auto* lista = abrirActiva<frmCat_OperariosCon>();
    // Brings the list to the front, then double-clicks the cell in column 1 of the given row
    // through clicRealEn (fila counts from 1, the model index from 0), and waits until the detail
    // exists and is active.
    auto modificar = [&](int fila) {
        // The user comes back to the list and double-clicks the row, where it shows beside the detail.
        EXPECT_TRUE(traerAlFrente(lista));
        ListView* l = lista->lvData;
        EXPECT_TRUE(clicRealEn(l->viewport(), l->visualRect(l->model()->index(fila - 1, 1)), 2)) << "row " << fila;
        EXPECT_TRUE(QTest::qWaitFor([] { return Forms::existe<frmCat_OperariosData>(); }));
        return esperarActiva<frmCat_OperariosData>();
    };
    // ANA RUIZ is inactive and shares JUAN PEREZ's PIN: she cannot come back while he holds it.
    frmCat_OperariosData* d = modificar(4);
    EXPECT_EQ(d->Operario->text(), "ANA RUIZ");
    EXPECT_TRUE(d->chkInactivo->isChecked());
    // Ticking Activo for an inactive operator whose PIN an active one holds is refused like a new
    // one.
    clic(d->chkActivo);
    clic(d->btActualizar);
    EXPECT_EQ(mensajes(), QStringList{"El PIN ya esta asignado a otro operario activo"});

    // Going back to the list and returning reloads the record from the server.
    d->Operario->setText("CAMBIO SIN GRABAR");
    // Moving to the list and back to the detail reloads the record from the server, so the unsaved
    // name is lost and the inactive state is shown again.
    ASSERT_TRUE(traerAlFrente(lista));
    ASSERT_TRUE(traerAlFrente(d));
    EXPECT_EQ(d->Operario->text(), "ANA RUIZ");
    EXPECT_TRUE(d->chkInactivo->isChecked());

    // "Modificar" with the window open loads the newly selected operator into it.
    d = modificar(1);
    EXPECT_EQ(d->Operario->text(), "JUAN PEREZ");
    clic(d->chkInactivo);
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    // Marking him inactive is saved as Estado I.
    EXPECT_EQ(sql("SELECT Estado FROM Operarios WHERE IdOperario=1"), "I");

    // Now that no active operator holds 1234, a new one may take it.
    clic(lista->cNuevo);
    d = esperarActiva<frmCat_OperariosData>();
    d->Operario->setText("LUIS MARTINEZ");
    elegir(d->IdCostoProduccion, "MANO DE OBRA DIRECTA");
    QTest::keyClicks(d->Pin, "1234");
    clic(d->btActualizar);
    EXPECT_TRUE(mensajes().isEmpty());
    // The new operator is appended with id 5 in the list's two columns.
    EXPECT_EQ(fila(lista->lvData, lista->lvData->count()), QStringList({"5", "LUIS MARTINEZ"}));
}

// The two one-text catalogs are one design: the same cycle must hold for both.
class CatalogoSimpleTest : public CatalogosTest {
protected:
    // Runs one create, modify and deactivate cycle on a one-text catalog: Lista must offer vsData
    // and Toolbar1, and Detalle must offer cajaId, cajaTexto, chkInactivo, btActualizar and
    // FechaCrea; tabla and colId name where the server keeps the record.
    template <class Lista, class Detalle>
    void ciclo(Lista* lista, const QString& mensajeVacio, const QString& tabla, const QString& colId);
};

template <class Lista, class Detalle>
void CatalogoSimpleTest::ciclo(Lista* lista, const QString& mensajeVacio, const QString& tabla, const QString& colId)
{
    CatalogoSimpleTest* t = this;
    FlexGrid* g = lista->vsData;
    // Row 0 is the heading, so four rows means three records, and the third is inactive; the id
    // column is hidden.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_TRUE(g->ColHidden(CatalogoSimpleLista::ColId));
    EXPECT_EQ(g->TextMatrix(3, CatalogoSimpleLista::ColEstado), "I");
    QToolBar* barra = lista->Toolbar1;
    // Finds a toolbar action by its object name and triggers it, as a toolbar click would.
    auto pulsar = [&](const char* clave) { barra->findChild<QAction*>(clave)->trigger(); };

    pulsar("N");
    auto* d = Formulario<Detalle>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(d->cajaId->text(), "Auto..");
    d->cajaTexto->setText("  ");
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    // A text of blanks only is refused with the catalog's own message.
    EXPECT_EQ(t->prompts.textos(), QStringList{mensajeVacio});
    t->prompts.limpiar();
    // Surrounding blanks are not trimmed: the text is sent and listed as typed.
    d->cajaTexto->setText(" TURNO NOCHE ");
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(t->prompts.textos().isEmpty());
    EXPECT_TRUE(lista->isEnabled());
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(4, CatalogoSimpleLista::ColTexto), " TURNO NOCHE ") << "sent with its blanks";
    EXPECT_EQ(g->TextMatrix(4, CatalogoSimpleLista::ColEstado), "A");

    // Modify and deactivate the new record.
    g->setRow(4);
    emit g->dobleClic();
    d = Formulario<Detalle>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->cajaId->text(), g->TextMatrix(4, CatalogoSimpleLista::ColId));
    EXPECT_EQ(d->cajaTexto->text(), " TURNO NOCHE ");
    EXPECT_EQ(d->FechaCrea->text(), "05-mar-2025");
    d->cajaTexto->setText("TURNO NOCHE");
    // The record is deactivated in the same save that removes the blanks.
    QTest::mouseClick(d->chkInactivo, Qt::LeftButton);
    QTest::mouseClick(d->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(t->prompts.textos().isEmpty());
    EXPECT_EQ(g->TextMatrix(4, CatalogoSimpleLista::ColTexto), "TURNO NOCHE");
    EXPECT_EQ(g->TextMatrix(4, CatalogoSimpleLista::ColEstado), "I");
    EXPECT_EQ(t->servidor()
                  .query(QStringLiteral("SELECT Estado || IdUsuarioModifica FROM %1 WHERE %2=4").arg(tabla, colId))
                  .value(0, 0)
                  .str(),
              "Iadmin");

    // "E" changes nothing; "M" on a grid with only its heading row does nothing.
    const int antes = t->enviados().size();
    pulsar("E");
    g->setRows(1);
    pulsar("M");
    EXPECT_EQ(t->enviados().size(), antes);
    EXPECT_FALSE(Forms::existe<Detalle>());
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(CatalogoSimpleTest, AuditorsCreateModifyAndDeactivate)
{
    // The auditors catalog with its table and id column.
    ciclo<frmCat_AuditoresCalidad, frmCat_AuditoresCalidadData>(abrirActiva<frmCat_AuditoresCalidad>(),
                                                                "Debe Proporcionar un nombre al Auditor.",
                                                                "AuditoresCalidad", "IdAuditorCalidad");
}

TEST_F(CatalogoSimpleTest, AreasCreateModifyAndDeactivate)
{
    // The areas catalog with its table and id column.
    ciclo<frmCat_AreasCon, frmCat_AreasData>(abrirActiva<frmCat_AreasCon>(), "Debe Proporcionar una descripcion del Area.",
                                             "ProduccionAreas", "IdArea");
}

TEST_F(CatalogosTest, AreaWithOpenOrdersCannotBeDeactivatedAndTheDetailKeepsItsValues)
{
    auto* lista = abrirActiva<frmCat_AreasCon>();
    lista->vsData->setRow(1);
    // ModificarArea is called directly with grid row 1 current, FRACCIONADO in the demo data.
    lista->ModificarArea();
    auto* d = esperarActiva<frmCat_AreasData>();
    EXPECT_EQ(d->AreaProduccion->text(), "FRACCIONADO");
    clic(d->chkInactivo);
    clic(d->btActualizar);
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Critico);
    EXPECT_EQ(mensajes(), QStringList{"El area FRACCIONADO tiene ordenes de produccion abiertas"});
    // After the refusal the box stays ticked, the list stays disabled and the grid still shows A.
    EXPECT_TRUE(d->chkInactivo->isChecked());
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(lista->vsData->TextMatrix(1, CatalogoSimpleLista::ColEstado), "A");
    // Regresar closes the detail and enables the list again, with A still on the server.
    clic(d->btRegresar);
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_EQ(sql("SELECT Estado FROM ProduccionAreas WHERE IdArea=1"), "A");
}

// One open order keeps its area active whichever open state it is in; a finished, valued or cancelled one does not.
TEST_F(CatalogosTest, AnAreaWhoseOnlyOrderIsOpenInAnyStateIsNotDeactivated)
{
    // MEZCLADO (3) has no orders: order 1003 alone is moved into it.
    ASSERT_EQ(sql("SELECT count(*) FROM PRODUCCIONORDENENC WHERE IdArea=3"), "0");
    // Area 3 has no orders, so moving order 1003 into it makes that order the area's only one.
    servidor().query("UPDATE PRODUCCIONORDENENC SET IdArea=3 WHERE IDORDENPRODUCCION=1003");
    // Each order state with whether it keeps the area from being deactivated.
    const struct {
        const char* estado;
        bool abierta;
    } casos[] = {{"P", true}, {"C", true}, {"E", true}, {"I", true}, {"F", false}, {"V", false}, {"A", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estado);
        servidor().query("UPDATE PRODUCCIONORDENENC SET Estado=? WHERE IDORDENPRODUCCION=1003", {QString(caso.estado)});
        // The area goes back to A before each try, so every case starts from an active area.
        servidor().query("UPDATE ProduccionAreas SET Estado='A' WHERE IdArea=3");
        // The deactivation is sent straight to the server, not through the window.
        const db::Answer a = servidor().call(db::ServerCall("zubSetProduccionAreas")
                                                 .opcion("02")
                                                 .integer("IdArea", 3)
                                                 .text("AreaProduccion", "MEZCLADO")
                                                 .text("Estado", "I")
                                                 .text("IdUsuario", "admin"));
        // An allowed change answers with an empty Error column.
        EXPECT_EQ(a.value(0, "Error").str(), caso.abierta ? "El area MEZCLADO tiene ordenes de produccion abiertas" : "");
        EXPECT_EQ(sql("SELECT Estado FROM ProduccionAreas WHERE IdArea=3"), caso.abierta ? "A" : "I");
    }
}

TEST_F(CatalogosTest, AuditorDetailMovesWithEnterAndEsc)
{
    auto* lista = abrirActiva<frmCat_AuditoresCalidad>();
    lista->GetAuditoresCC();
    lista->Toolbar1->findChild<QAction*>("N")->trigger();
    auto* d = esperarActiva<frmCat_AuditoresCalidadData>();
    d->AuditorCalidad->setFocus();
    // Enter in the name box moves focus to chkActivo, and Escape there moves it back.
    QTest::keyClick(d->AuditorCalidad, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->chkActivo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), d->AuditorCalidad);
}

TEST_F(CatalogosTest, ClosingEachWindowShowsTheMenuAgain)
{
    frmMenu* menu = Formulario<frmMenu>();
    // Each code must open a window and hide the menu; closing it must show the menu again with no
    // message box raised.
    for (const char* codigo : {"PC1", "PC2", "PC3", "PC4", "PC5", "PA1"}) {
        SCOPED_TRACE(codigo);
        menu->hide();
        ASSERT_TRUE(abrirVentana(codigo));
        Form* w = nullptr;
        // The open window is found as a visible form other than the menu; if several are visible,
        // the last one listed is kept.
        for (Form* f : Forms::todas())
            if (f != menu && f->isVisible())
                w = f;
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(menu->isVisible());
        w->close();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(prompts.textos().isEmpty()) << prompts.textos().join('|').toStdString();
    }
}

TEST_F(CatalogosTest, ParameterOptionsOpenTheSameWindow)
{
    // PC3 and PA1 open the same parameters window; closing it unloads it before the next code.
    for (const char* codigo : {"PC3", "PA1"}) {
        ASSERT_TRUE(abrirVentana(codigo));
        ASSERT_TRUE(Forms::existe<frmAdm_Parametros>());
        auto* w = Formulario<frmAdm_Parametros>();
        EXPECT_EQ(w->windowTitle(), "Parametros Produccion");
        w->close();
        EXPECT_FALSE(Forms::existe<frmAdm_Parametros>());
    }
}
