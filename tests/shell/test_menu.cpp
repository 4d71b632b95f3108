/*
 * Drives the main menu window through its widgets and checks what it shows and the text of the
 * server calls it sends. It also covers the password form, the order cost lookup and the standard
 * cost import from spreadsheets. The MenuTest fixture resets the global user settings before each
 * test. Its helpers find groups by column 0 of lvMenu and options by column 1 of lvOpciones,
 * counting rows from 1. Import tests build their workbooks on disk, either with libxlsxwriter or
 * by zipping hand-written XML parts, and queue the path in prompts.archivos for CargarCostosExcel
 * to take.
 */
#include "QxTest.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "platform/ListView.h"
#include "shell/Funciones.h"
#include <QLabel>
#include "shell/frmMenu.h"
#include "shell/frmSys_Password.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <xlsxwriter.h>
#include <limits>
#include <zip.h>

class MenuTest : public QxTest {
protected:
    // Each test starts from a user who need not change the password; tests that force a change set
    // gCambiarClave themselves after this runs.
    void SetUp() override
    {
        QxTest::SetUp();
        gCambiarClave = false;
        gLogoIndex = 2;
        gNomCorp = "PLANTA DEMOSTRACION, S.A.";
    }

    // Creates the menu through Formulario and shows it; the tests read its groups right after this
    // returns, with no further step.
    frmMenu* abrirMenu()
    {
        frmMenu* m = Formulario<frmMenu>();
        mostrar(m);
        return m;
    }

    // Walks lvMenu rows 1..count, since ListItem is indexed from 1, and matches the group code in
    // column 0; returns nullptr when no group has that code.
    QTreeWidgetItem* grupo(frmMenu* m, const QString& codigo)
    {
        for (int i = 1; i <= m->lvMenu->count(); ++i)
            if (m->lvMenu->ListItem(i)->text(0) == codigo)
                return m->lvMenu->ListItem(i);
        return nullptr;
    }

    // Clicks the centre of the group's row in the viewport, so the group is chosen the way a
    // user's click chooses it. A failed ASSERT only returns from this helper, so the calling test
    // goes on.
    void elegirGrupo(frmMenu* m, const QString& codigo)
    {
        QTreeWidgetItem* it = grupo(m, codigo);
        ASSERT_TRUE(it) << codigo.toStdString();
        QTest::mouseClick(m->lvMenu->viewport(), Qt::LeftButton, {}, m->lvMenu->visualItemRect(it).center());
    }

    // Options carry their code in column 1, unlike groups; columns 0 and 2 hold other texts, as
    // the first test shows with "0" and the option name.
    QTreeWidgetItem* opcion(frmMenu* m, const QString& codigo)
    {
        for (int i = 1; i <= m->lvOpciones->count(); ++i)
            if (m->lvOpciones->ListItem(i)->text(1) == codigo)
                return m->lvOpciones->ListItem(i);
        return nullptr;
    }

    // The right button is passed to reach the favourites items; processEvents lets any queued
    // reaction to the click, such as opening a window, run before the test checks the result.
    void clicOpcion(frmMenu* m, const QString& codigo, Qt::MouseButton boton = Qt::LeftButton)
    {
        QTreeWidgetItem* it = opcion(m, codigo);
        ASSERT_TRUE(it) << codigo.toStdString();
        QTest::mouseClick(m->lvOpciones->viewport(), boton, {}, m->lvOpciones->visualItemRect(it).center());
        QCoreApplication::processEvents();
    }

    // Returns the option codes in list order, so index 0 here is ListItem(1).
    QStringList codigosListados(frmMenu* m)
    {
        QStringList out;
        for (int i = 1; i <= m->lvOpciones->count(); ++i)
            out << m->lvOpciones->ListItem(i)->text(1);
        return out;
    }
};

TEST_F(MenuTest, GroupsEndWithFavouritesAndOnlyIAGetsThePasswordOption)
{
    frmMenu* m = abrirMenu();
    ASSERT_GE(m->lvMenu->count(), 2);
    // The test expects Favourites as the last group row, after those from the server.
    EXPECT_EQ(m->lvMenu->ListItem(m->lvMenu->count())->text(0), "FV");
    EXPECT_EQ(m->lvMenu->ListItem(m->lvMenu->count())->text(1), "Favoritos");

    elegirGrupo(m, "IA");
    ASSERT_GE(m->lvOpciones->count(), 1);
    // In the IA group the password option comes last, with code ZZZ and a 0 in column 0.
    QTreeWidgetItem* ultimo = m->lvOpciones->ListItem(m->lvOpciones->count());
    EXPECT_EQ(ultimo->text(0), "0");
    EXPECT_EQ(ultimo->text(1), "ZZZ");
    EXPECT_EQ(ultimo->text(2), "Cambiar Clave de Acceso");

    elegirGrupo(m, "MO");
    EXPECT_TRUE(codigosListados(m).contains("PM0"));
    EXPECT_FALSE(codigosListados(m).contains("ZZZ"));
    // Choosing a group sends option B with the group code as IdPadre, plus the current user and
    // module.
    EXPECT_TRUE(enviados().contains("Exec zubGetMenu @Opcion='B', @IdPadre='MO', @IdUsuario='admin', @IdModulo='QX'"));
}

TEST_F(MenuTest, ArrowKeysOnTheGroupsLoadTheirOptions)
{
    frmMenu* m = abrirMenu();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->lvMenu->setFocus();
    EXPECT_EQ(m->lvOpciones->count(), 0) << "the focus alone chooses no group";
    QTest::keyClick(m->lvMenu, Qt::Key_Down);
    EXPECT_EQ(ListView::texto(m->lvMenu->SelectedItem()), "CA") << "the first Down makes the top group current";
    QTest::keyClick(m->lvMenu, Qt::Key_Down);
    EXPECT_EQ(ListView::texto(m->lvMenu->SelectedItem()), "MO");
    EXPECT_EQ(m->lvMenu->selectedItems(), QList<QTreeWidgetItem*>{grupo(m, "MO")}) << "the highlight moves along";
    EXPECT_TRUE(codigosListados(m).contains("PM0"));
    // Moving back up reloads: CA's options replace MO's rather than being added to them.
    QTest::keyClick(m->lvMenu, Qt::Key_Up);
    EXPECT_EQ(ListView::texto(m->lvMenu->SelectedItem()), "CA");
    EXPECT_TRUE(codigosListados(m).contains("PC1"));
    EXPECT_FALSE(codigosListados(m).contains("PM0"));

    // A click loads its group once, and a click on the chosen group loads it again (after a search).
    grabadora().textos.clear();
    // Clearing the recorder first makes enviados() hold only the calls of this click, which must
    // be exactly one.
    elegirGrupo(m, "CO");
    EXPECT_EQ(enviados().size(), 1) << enviados().join('|').toStdString();
    m->Consulta->setText("zzz");
    // A search with no match empties the options while CO stays the chosen group. Clicking CO
    // again must reload it rather than be skipped as unchanged.
    m->BuscarOpciones();
    EXPECT_EQ(m->lvOpciones->count(), 0);
    elegirGrupo(m, "CO");
    EXPECT_TRUE(codigosListados(m).contains("PX0"));
}

TEST_F(MenuTest, AServerWithoutGroupsStillListsFavourites)
{
    // Emptying both menu tables leaves nothing from the server, so the single row left is the
    // Favourites entry the menu adds itself.
    servidor().query("DELETE FROM Menus");
    servidor().query("DELETE FROM MenuGrupos");
    frmMenu* m = abrirMenu();
    ASSERT_EQ(m->lvMenu->count(), 1);
    EXPECT_EQ(m->lvMenu->ListItem(1)->text(1), "Favoritos");
}

TEST_F(MenuTest, SearchRunsOnEnterOnlyAndAnEmptyBoxSendsAnEmptyText)
{
    frmMenu* m = abrirMenu();
    m->Consulta->setFocus();
    const int antes = enviados().size();
    // Typing alone sends nothing; the count taken before must still match after every character.
    QTest::keyClicks(m->Consulta, "orden");
    EXPECT_EQ(enviados().size(), antes);
    QTest::keyClick(m->Consulta, Qt::Key_Return);
    EXPECT_TRUE(enviados().contains("Exec zubGetMenu @Opcion='C', @Consulta='orden', @IdModulo='QX'"));
    EXPECT_TRUE(codigosListados(m).contains("PM0"));
    // indexOf(c) + 1 turns the 0-based position in codigosListados into the 1-based ListItem
    // index. Column 2 holds the option name, which must contain the searched word in any case.
    for (const QString& c : codigosListados(m))
        EXPECT_TRUE(m->lvOpciones->ListItem(codigosListados(m).indexOf(c) + 1)->text(2).contains("ORDEN", Qt::CaseInsensitive));

    m->Consulta->clear();
    // An empty box still searches and is sent as an empty Consulta text.
    QTest::keyClick(m->Consulta, Qt::Key_Return);
    EXPECT_TRUE(enviados().contains("Exec zubGetMenu @Opcion='C', @Consulta='', @IdModulo='QX'"));

    // Quotes and a comment sequence in the search text must run without showing any prompt.
    m->Consulta->setText("d'angelo'; --");
    QTest::keyClick(m->Consulta, Qt::Key_Return);
    EXPECT_TRUE(prompts.textos().isEmpty());
}

TEST_F(MenuTest, FavouritesAreAddedAndRemovedOnlyForTheUser)
{
    // Another user's favourite must survive.
    db::ServerCall otro("zubSetMenu");
    // Option A of zubSetMenu stores a favourite; the IdTabla of PM3 is read from Menus so the row
    // points at that option.
    otro.opcion("A").text("IdUsuario", "planif").integer("IdTabla",
        servidor().query("SELECT IdTabla FROM Menus WHERE IdMenu='PM3'").value(0, 0).toInt());
    servidor().call(otro);

    frmMenu* m = abrirMenu();
    elegirGrupo(m, "MO");
    // In an ordinary group only the add item, mnFav[0], is enabled; the remove item, mnFav[1], is
    // not.
    clicOpcion(m, "PM8", Qt::RightButton);
    EXPECT_TRUE(m->mnFav[0]->isEnabled());
    EXPECT_FALSE(m->mnFav[1]->isEnabled());
    EXPECT_TRUE(m->isVisible()); // a right click opens nothing
    m->mnMain->hide();
    m->mnFav[0]->trigger();

    elegirGrupo(m, "FV");
    EXPECT_TRUE(codigosListados(m).contains("PM8"));
    // Inside Favourites the roles swap: remove is offered and add is not. Removing drops the row
    // from the list at once, leaving one fewer than antes.
    const int antes = m->lvOpciones->count();
    clicOpcion(m, "PM8", Qt::RightButton);
    EXPECT_FALSE(m->mnFav[0]->isEnabled());
    EXPECT_TRUE(m->mnFav[1]->isEnabled());
    m->mnMain->hide();
    m->mnFav[1]->trigger();
    EXPECT_EQ(m->lvOpciones->count(), antes - 1);
    elegirGrupo(m, "FV");
    EXPECT_FALSE(codigosListados(m).contains("PM8"));
    // Only the current user's favourite went; the one stored for planif at the start is still
    // counted.
    EXPECT_EQ(servidor().query("SELECT COUNT(*) FROM Favoritos WHERE IdUsuario='planif'").value(0, 0).toInt(), 1);

    // After a search the rows carry menu ids: removing is not offered even with "Favoritos" chosen.
    m->Consulta->setText("orden");
    QTest::keyClick(m->Consulta, Qt::Key_Return);
    clicOpcion(m, "PM0", Qt::RightButton);
    EXPECT_FALSE(m->mnFav[1]->isEnabled());
    m->mnMain->hide();
}

TEST_F(MenuTest, RightsDecideWhetherAnOptionOpens)
{
    // bodega has no right for PM0 here, so opening it must be refused.
    gIdUsuario = "bodega";
    // A menu option that no window of this build answers to.
    servidor().query("INSERT INTO Menus (IdTabla, IdModulo, IdPadre, IdMenu, Nombre, Orden) VALUES (999, 'QX', 'MO', 'PZ9',"
                     " 'OPCION SIN VENTANA', 999)");
    frmMenu* m = abrirMenu();
    m->Consulta->setText("");
    QTest::keyClick(m->Consulta, Qt::Key_Return); // search lists every option, unfiltered
    // Clicking an option without the right shows the refusal naming the option code and leaves the
    // menu visible and usable.
    clicOpcion(m, "PM0");
    EXPECT_EQ(prompts.textos(), QStringList{"NO POSEE ACCESO A ESTA OPCION [PM0], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"});
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->isEnabled());

    // An option with a right but no window here: the menu shows itself again.
    prompts.limpiar();
    // Granting PZ9 lets the click pass the rights check; with no window to open, the menu stays
    // visible and no prompt appears.
    servidor().query("INSERT INTO Permisos (IdUsuario, CodigoPermiso) VALUES ('bodega', 'PZ9')");
    clicOpcion(m, "PZ9");
    EXPECT_TRUE(prompts.textos().isEmpty());
    EXPECT_TRUE(m->isVisible());

    // The password option asks no right.
    elegirGrupo(m, "IA");
    // Comparing the count of zubPermisos calls before and after the click shows that opening ZZZ
    // made no rights query.
    const int consultas = enviados().filter("zubPermisos").size();
    clicOpcion(m, "ZZZ");
    EXPECT_EQ(enviados().filter("zubPermisos").size(), consultas);
    // Opening the password form hides the menu. Its Regresar button brings the menu back, and
    // terminado stays -1, unlike the 0 set when the menu itself closes.
    EXPECT_FALSE(m->isVisible());
    ASSERT_TRUE(Forms::existe<frmSys_Password>());
    QTest::mouseClick(Formulario<frmSys_Password>()->btRegresar, Qt::LeftButton);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(terminado, -1);

    // From the keyboard: Enter on the current option opens it like a click.
    elegirGrupo(m, "IA");
    m->lvOpciones->setFocus();
    // setCurrentItem makes ZZZ current without a click; Return then opens it the same way a click
    // does.
    m->lvOpciones->setCurrentItem(opcion(m, "ZZZ"));
    QTest::keyClick(m->lvOpciones, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m->isVisible());
    ASSERT_TRUE(Forms::existe<frmSys_Password>());
}

// Enter or a click opens the option it was on, though a key typed right behind it (for the window it
// opens) reaches the list first and moves its selection.
TEST_F(MenuTest, TheOptionOpenedIsTheOneEnterOrTheClickWasOn)
{
    // A second option in the group, with no window here.
    servidor().query("INSERT INTO Menus (IdTabla, IdModulo, IdPadre, IdMenu, Nombre, Orden) VALUES (999, 'QX', 'IA', 'PZ9',"
                     " 'OPCION SIN VENTANA', 999)");
    // The right goes to whichever user the fixture leaves in gIdUsuario, so PZ9 passes the rights
    // check as a neighbour of ZZZ.
    servidor().query(QString("INSERT INTO Permisos (IdUsuario, CodigoPermiso) VALUES ('%1', 'PZ9')").arg(gIdUsuario));
    frmMenu* m = abrirMenu();
    elegirGrupo(m, "IA");
    const QStringList codigos = codigosListados(m);
    ASSERT_GE(codigos.size(), 2);
    const int i = int(codigos.indexOf("ZZZ"));
    ASSERT_GE(i, 0);
    // Picks an arrow key that really moves the selection off ZZZ: Down unless ZZZ is last. With
    // codigos {"PZ9", "ZZZ"}, i is 1 and 1 + 1 is not below 2, so Up is used.
    const Qt::Key vecina = i + 1 < codigos.size() ? Qt::Key_Down : Qt::Key_Up;
    // Runs once for Enter and once for a click; each pass ends by leaving the password form, so
    // the next pass starts with the menu shown.
    for (const bool clic : {false, true}) {
        SCOPED_TRACE(clic ? "click" : "Enter");
        m->lvOpciones->setFocus();
        m->lvOpciones->setCurrentItem(opcion(m, "ZZZ"));
        if (clic) {
            const QPoint p = m->lvOpciones->visualItemRect(opcion(m, "ZZZ")).center();
            QTest::mouseClick(m->lvOpciones->viewport(), Qt::LeftButton, {}, p);
        } else {
            QTest::keyClick(m->lvOpciones, Qt::Key_Return);
        }
        // The arrow arrives right behind the opening action and moves the selection, yet the
        // password form must still be the window opened.
        QTest::keyClick(m->lvOpciones, vecina);
        QCoreApplication::processEvents();
        EXPECT_FALSE(m->isVisible());
        ASSERT_TRUE(Forms::existe<frmSys_Password>());
        QTest::mouseClick(Formulario<frmSys_Password>()->btRegresar, Qt::LeftButton);
        ASSERT_TRUE(m->isVisible());
    }
}

TEST_F(MenuTest, ClosingTheMenuEndsTheProgram)
{
    frmMenu* m = abrirMenu();
    // Closing the menu sets terminado to 0, the value the tests read as the program ending.
    m->close();
    EXPECT_EQ(terminado, 0);
}

TEST_F(MenuTest, ForcedPasswordChangeKeepsTheMenuDisabledUntilItSucceeds)
{
    gIdUsuario = "nuevo";
    gCambiarClave = true;
    // With gCambiarClave set, showing the menu tells the user why, disables the menu and opens the
    // password form.
    frmMenu* m = abrirMenu();
    EXPECT_EQ(prompts.textos(), QStringList{"El administrador ha indicado que debe cambiar su contraseña para continuar."});
    EXPECT_FALSE(m->isEnabled());
    ASSERT_TRUE(Forms::existe<frmSys_Password>());
    auto* p = Formulario<frmSys_Password>();
    EXPECT_TRUE(p->isVisible());

    // A wrong current password is refused first; the form stays open and keeps what was typed.
    p->cAnterior->setText("mala");
    p->cActual->setText("Nueva1");
    p->cActual2->setText("Nueva1");
    QTest::mouseClick(p->btActualizar, Qt::LeftButton);
    EXPECT_EQ(prompts.ultimo(), "CLAVE ACTUAL INVALIDA");
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->cAnterior->text(), "mala");

    // The right current password and a blank new one: sent, and the server's reason is shown.
    const QString cambio = "Exec zubSetUsuarios @IDUSUARIO='nuevo', @CLAVE='***', @NUEVA='***', @Opcion='02'";
    // Counts earlier sends of the masked call. Passwords appear as *** in the recorded text, so
    // calls with different passwords record the same string.
    const auto envios = enviados().count(cambio);
    p->cAnterior->setText("nuevo");
    // The test expects the two spaces and the empty second box to get past the form's own checks.
    // The call is sent, the server's refusal is shown and gCambiarClave stays set.
    p->cActual->setText("  ");
    p->cActual2->clear();
    prompts.limpiar();
    QTest::mouseClick(p->btActualizar, Qt::LeftButton);
    EXPECT_EQ(prompts.textos(), QStringList{"La nueva clave no puede estar vacia"});
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(gCambiarClave);
    EXPECT_EQ(enviados().count(cambio), envios + 1);

    p->cActual->setText("Nueva1");
    p->cActual2->setText("Nueva1");
    QTest::mouseClick(p->btActualizar, Qt::LeftButton);
    // Success clears gCambiarClave, closes the form and enables the menu without ending the
    // program.
    EXPECT_FALSE(gCambiarClave);
    EXPECT_FALSE(Forms::existe<frmSys_Password>());
    EXPECT_TRUE(m->isEnabled());
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(terminado, -1);
    EXPECT_TRUE(enviados().contains("Exec zubSetUsuarios @IDUSUARIO='nuevo', @CLAVE='***', @NUEVA='***', @Opcion='02'"));

    // The new password logs in (typed passwords reach the server in lower case).
    db::ServerCall login("zubGetUsuarios");
    // Option 03 of zubGetUsuarios checks a login; an empty Error column means the new password was
    // accepted.
    login.opcion("03").text("IdUsuario", "nuevo").text("Contrasena", "nueva1").text("Modulo", "QX");
    EXPECT_EQ(servidor().call(login).value(0, "Error").str(), "");
}

TEST_F(MenuTest, ClosingAForcedChangeUnsavedEndsTheProgram)
{
    gIdUsuario = "nuevo";
    gCambiarClave = true;
    abrirMenu();
    // Leaving the forced change with Regresar before saving ends the program, whereas an ordinary
    // visit to the form only returns to the menu.
    QTest::mouseClick(Formulario<frmSys_Password>()->btRegresar, Qt::LeftButton);
    EXPECT_EQ(terminado, 0);
}

TEST_F(MenuTest, PasswordChecksBeforeAnythingIsSent)
{
    auto* p = Formulario<frmSys_Password>();
    mostrar(p);
    // Each case must stop at one prompt with the given text and title. The second case shows that
    // the same-as-current check runs before the match check. Its new and check texts differ by a
    // trailing space, yet the message is about the current password.
    const struct { const char* anterior; const char* nueva; const char* verificar; const char* mensaje; const char* titulo; } casos[] = {
        {"", "", "", "La clave no puede ser la misma que la actual", "Error"},
        {"admin", " admin ", " admin", "La clave no puede ser la misma que la actual", "Error"},
        {"admin", "otra", "otrx", "LA NUEVA CLAVE NO CONCUERDA", "Velmorantix Produccion"},
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        p->cAnterior->setText(c.anterior);
        p->cActual->setText(c.nueva);
        p->cActual2->setText(c.verificar);
        QTest::mouseClick(p->btActualizar, Qt::LeftButton);
        ASSERT_EQ(prompts.mostrados.size(), 1) << c.mensaje;
        EXPECT_EQ(prompts.mostrados[0].texto, c.mensaje);
        EXPECT_EQ(prompts.mostrados[0].titulo, c.titulo);
    }
    // None of the refused cases may reach the server.
    EXPECT_TRUE(enviados().filter("zubSetUsuarios").isEmpty());
}

TEST_F(MenuTest, OrderCostLookupReadsTheNumberAndAsksTheServer)
{
    frmMenu* m = abrirMenu();
    // Halves go to the even neighbour: 12.5 is sent as 12 and 13.5 as 14. A text that is no
    // number, or an empty one, sends nothing. A null message means no prompt after the input box.
    const struct { const char* tecleado; const char* enviado; const char* mensaje; } casos[] = {
        {"12.5", "@IdOrdenProduccion=12", "La orden 12 no existe"},
        {"13.5", "@IdOrdenProduccion=14", "La orden 14 no existe"},
        {"abc", nullptr, "Error en el numero de orden"},
        {"", nullptr, "Error en el numero de orden"},
        {"1001", "@IdOrdenProduccion=1001", "La orden 1001 no tiene costos que consultar; la orden 1001 esta Pendiente"},
        {"1010", "@IdOrdenProduccion=1010", nullptr},
    };
    for (const auto& c : casos) {
        prompts.limpiar();
        // prompts.entradas supplies the text the input box returns for this case.
        prompts.entradas << c.tecleado;
        // Hiding first lets the visibility check at the end of the loop show whether the lookup
        // brought the menu back.
        m->hide();
        m->ConsultarCostoOrden();
        EXPECT_EQ(prompts.mostrados[0].texto, "Ingrese Orden de Produccion");
        EXPECT_EQ(prompts.mostrados[0].titulo, "# de Orden");
        if (c.enviado) {
            // Only the tail of the last call, the order id parameter, is compared.
            EXPECT_TRUE(enviados().last().endsWith(c.enviado)) << enviados().last().toStdString();
        }
        EXPECT_EQ(prompts.textos(), c.mensaje ? QStringList{c.mensaje} : QStringList{}) << c.tecleado;
        // A found order opens its cost detail read-only and the menu stays hidden until it closes.
        EXPECT_EQ(m->isVisible(), c.mensaje != nullptr) << c.tecleado;
    }
    // The last case, 1010, left its cost detail open, with the order as tag and Param1 set to "1";
    // closing it brings the menu back.
    auto* d = Formulario<frmMov_OrdenContaDet>();
    EXPECT_EQ(tag(d), "1010");
    EXPECT_EQ(d->Param1->text(), "1");
    d->close();
    QApplication::processEvents();
    EXPECT_TRUE(m->isVisible());
}

namespace {

// A workbook whose first sheet holds the given rows (numbers or texts; an empty QVariant leaves the cell empty).
QString libro(const QString& carpeta, const QList<QVariantList>& filas)
{
    // Always writes costos.xlsx in the given folder, so each call replaces the previous file.
    const QString ruta = QDir(carpeta).filePath("costos.xlsx");
    lxw_workbook* wb = workbook_new(ruta.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // libxlsxwriter indexes rows and columns from 0, so filas[0] becomes spreadsheet row 1 and
    // column 0 is A.
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < filas[r].size(); ++c) {
            const QVariant& v = filas[r][c];
            // Strings become text cells; any other valid value is written as a double, so ints
            // like 301 arrive as numbers.
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
            else if (v.isValid())
                worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
        }
    // workbook_close writes the file; the path is usable only after it.
    workbook_close(wb);
    return ruta;
}

} // namespace

TEST_F(MenuTest, StandardCostImportStoresAcceptedRowsAndCountsTheRest)
{
    // CostosStandard is emptied so the final query sees only the rows of this import.
    servidor().query("DELETE FROM CostosStandard");
    frmMenu* m = abrirMenu();
    // Rows 301, 305 and 306 are kept, while 302 (cost 0), 303 (negative cost) and 304 (type 3) are
    // skipped. The row with no presentation id ends the data, so 307 after it is neither stored
    // nor counted: 3 stored plus 3 skipped.
    prompts.archivos << libro(home(), {{301, 12.5, 1}, {302, 0, 1}, {303, -4, 1}, {304, 7.25, 3}, {305, 2.5, 2}, {306, 3.0, 1.5},
                                       {QVariant(), 9, 1}, {307, 1, 1}});
    m->hide();
    m->CargarCostosExcel();
    // The first prompt is the layout instruction and the second is the summary.
    ASSERT_EQ(prompts.textos().size(), 2);
    EXPECT_TRUE(prompts.textos()[0].startsWith("El archivo de Excel debe contener la informacion en la hoja 1\n"));
    EXPECT_TRUE(prompts.textos()[1].startsWith("Carga finalizada"));
    EXPECT_TRUE(prompts.textos()[1].contains("Filas grabadas: 3"));   // 301, 305 and 306 (1.5 rounds to 2)
    EXPECT_TRUE(prompts.textos()[1].contains("Filas omitidas: 3"));
    EXPECT_EQ(prompts.mostrados.last().titulo, "Info");
    const db::Answer r = servidor().query("SELECT IdPresentacion, TipoFormula, CostoS FROM CostosStandard "
                                          "WHERE IdPresentacion IN (301,302,303,304,305,306,307) ORDER BY IdPresentacion");
    ASSERT_EQ(r.rowCount(), 3);
    // Rows come ordered by id: 301 keeps its cost of 12.5, and both 305 and 306 are stored with
    // type 2.
    EXPECT_DOUBLE_EQ(r.value(0, "CostoS").toDouble(), 12.5);
    EXPECT_EQ(r.value(1, "IdPresentacion").toInt(), 305);
    EXPECT_EQ(r.value(1, "TipoFormula").toInt(), 2);
    EXPECT_EQ(r.value(2, "TipoFormula").toInt(), 2);
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->isEnabled());
}

TEST_F(MenuTest, StandardCostImportStopsAtATitleRowAndSaysWhy)
{
    servidor().query("DELETE FROM CostosStandard");
    frmMenu* m = abrirMenu();
    // A header row of texts sits above the data; column A of row 1 is not a number, so the import
    // stops there before reading 301.
    const QString ruta = libro(home(), {{"IdPresentacion", "Costo", "Tipo"}, {301, 12.5, 1}});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are read before the import so they can be compared afterwards.
    const QByteArray antes = f.readAll();
    f.close();
    prompts.archivos << ruta;
    m->hide();
    m->CargarCostosExcel();
    ASSERT_EQ(prompts.textos().size(), 2);
    EXPECT_TRUE(prompts.textos()[1].contains("Fila 1: la columna A no contiene un numero")) << prompts.textos()[1].toStdString();
    EXPECT_TRUE(servidor().query("SELECT 1 FROM CostosStandard").isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes); // the user's workbook is never written
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->isEnabled());

    // A refusal of the server names the row; a cancelled file dialog just brings the menu back.
    prompts.limpiar();
    // The server refuses presentation 999999 on row 2, while row 1 is already stored and counted.
    prompts.archivos << libro(home(), {{301, 1, 1}, {999999, 2, 1}});
    m->hide();
    m->CargarCostosExcel();
    EXPECT_TRUE(prompts.textos().last().contains("Fila 2: La presentacion 999999 no existe"));
    EXPECT_TRUE(prompts.textos().last().contains("Filas grabadas: 1"));
    prompts.limpiar();
    m->hide();
    // No path is queued in prompts.archivos for this call, so only the instruction prompt appears.
    m->CargarCostosExcel();
    EXPECT_EQ(prompts.textos().size(), 1);
    EXPECT_TRUE(m->isVisible());
}

// Cells are read as typed numbers: what is not finite or does not fit its column ends the import at its
// row; the rows before stay stored, nothing after is sent. Readable texts go on to the usual checks.
TEST_F(MenuTest, StandardCostImportRefusesCellsThatAreNotFiniteOrDoNotFit)
{
    // Each case puts its cells in row 2, between the valid rows 301 and 303, so the outcome shows
    // where the import stopped and whether it went on. 2147483648 is one past the largest 32-bit
    // int; 9223372036854775808 is 2^63. A text "inf" and a number cell holding infinity give
    // different messages.
    const struct {
        QVariant a, b, c;
        const char* motivo; // nullptr: the row is read and the usual checks decide
        double costo;       // stored cost of presentation 302 (0: not stored)
    } casos[] = {
        {302, "inf", 1, "la columna B: El valor \"inf\" no es un numero finito", 0},
        {302, "nan", 1, "la columna B: El valor \"nan\" no es un numero finito", 0},
        {302, "1e309", 1, "la columna B: El valor \"1e309\" no es un numero finito", 0},
        {302, std::numeric_limits<double>::infinity(), 1, "la celda B2 tiene un numero no valido", 0},
        {9223372036854775808.0, 1, 1, "la columna A: El valor", 0},
        {2147483648.0, 1, 1, "la columna A: El valor \"2147483648\" esta fuera del rango", 0},
        {302, 1, 40000, "la columna C: El valor \"40000\" esta fuera del rango", 0},
        {302, "1,2,3", 1, nullptr, 123},
        {302, "  12  ", "2", nullptr, 12},
        {302, "-0", 1, nullptr, 0},
        {302, "", 1, nullptr, 0},
    };
    frmMenu* m = abrirMenu();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.b.toString().toStdString());
        servidor().query("DELETE FROM CostosStandard");
        prompts.limpiar();
        // Row 1, holding 301 with cost 5, is read first; row 2, named by the stop messages, holds
        // the case.
        prompts.archivos << libro(home(), {{301, 5, 1}, {c.a, c.b, c.c}, {303, 7, 1}});
        m->hide();
        m->CargarCostosExcel();
        ASSERT_EQ(prompts.textos().size(), 2);
        const QString fin = prompts.textos()[1];
        // A stop message starts with the row that stopped the import and contains the case's
        // reason.
        if (c.motivo) {
            EXPECT_TRUE(fin.startsWith("La carga se detuvo. Fila 2: ")) << fin.toStdString();
            EXPECT_TRUE(fin.contains(QString::fromUtf8(c.motivo))) << fin.toStdString();
        } else {
            EXPECT_TRUE(fin.startsWith("Carga finalizada")) << fin.toStdString();
        }
        const db::Answer r = servidor().query("SELECT IdPresentacion, CostoS FROM CostosStandard ORDER BY IdPresentacion");
        QStringList guardadas;
        for (int i = 0; i < r.rowCount(); ++i)
            guardadas << r.value(i, "IdPresentacion").str() + "=" + QString::number(r.value(i, "CostoS").toDouble());
        // Expected rows: 301 always, 302 only when the case stores a nonzero cost, and 303 only
        // when nothing stopped the import. For "1,2,3" that is 301=5, 302=123, 303=7; for "-0" and
        // the empty text, 302 is not stored but 303 is.
        QStringList esperadas{"301=5"};
        if (c.costo != 0)
            esperadas << "302=" + QString::number(c.costo);
        if (!c.motivo)
            esperadas << "303=7";
        EXPECT_EQ(guardadas, esperadas);
        EXPECT_TRUE(m->isVisible());
        EXPECT_TRUE(m->isEnabled());
    }
}

namespace {

// A workbook laid out the way desktop spreadsheet programs save one: the costs are the first sheet in
// workbook order but not sheet1.xml, numbers carry styles, texts are shared (one in rich-text runs),
// a formula keeps its cached value, a date sits beside the data, and some cells have no reference.
QString libroDeEscritorio(const QString& carpeta, const QByteArray& formulaB2 = "<f>B1/4+0.125</f><v>3.25</v>")
{
    const QString ruta = QDir(carpeta).filePath("escritorio.xlsx");
    // Removing first and opening with ZIP_TRUNCATE keep any entry of an earlier workbook from
    // surviving.
    QFile::remove(ruta);
    int err = 0;
    zip_t* z = zip_open(ruta.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // zip_source_buffer does not copy the data and libzip reads it only at zip_close, so each
    // buffer is kept in this static list until then.
    static QList<QByteArray> guardados;
    auto agregar = [&](const char* nombre, const QByteArray& data) {
        guardados << data;
        zip_source_t* s = zip_source_buffer(z, guardados.last().constData(), zip_uint64_t(guardados.last().size()), 0);
        // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing.
        zip_file_add(z, nombre, s, ZIP_FL_OVERWRITE);
    };
    agregar("[Content_Types].xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)");
    // Costos is listed first but has sheetId 3 and rId3, so the reader must follow workbook order
    // and the relationship, not the sheet number.
    agregar("xl/workbook.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Costos" sheetId="3" r:id="rId3"/><sheet name="Notas" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    // rId3 uses an absolute target, /xl/worksheets/sheet2.xml, while the other targets are
    // relative to xl/.
    agregar("xl/_rels/workbook.xml.rels", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)");
    // Style index 1 uses built-in number format 4 and index 2 a custom date format, so styled
    // numbers must still read as plain values.
    agregar("xl/styles.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="4"/><xf numFmtId="164"/></cellXfs></styleSheet>)");
    // Shared string 0 is split into two rich-text runs; both strings are used only in column D,
    // beside the data.
    agregar("xl/sharedStrings.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><r><rPr><b/></rPr><t>Costo</t></r><r><t xml:space="preserve"> revisado</t></r></si><si><t>Lista de marzo</t></si></sst>)");
    // This sheet holds 999 in A1; the expected stored ids show that it is never read.
    agregar("xl/worksheets/sheet1.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>999</v></c></row></sheetData></worksheet>)");
    // Row 1 is kept, and B2 takes 3.25 from its cached value. 303 has cost 0 and 304 has type 3,
    // so both are skipped; 304's cells lack r and are placed in order. 305 is kept despite the
    // inline string in D5. Row 6 has no id in A and ends the data, so 306 on row 7 is never
    // stored.
    agregar("xl/worksheets/sheet2.xml", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:E6"/><sheetData>
<row r="1" spans="1:5"><c r="A1"><v>301</v></c><c r="B1" s="1"><v>12.5</v></c><c r="C1"><v>1</v></c><c r="E1" s="2"><v>45721</v></c></row>
<row r="2"><c r="A2"><v>302</v></c><c r="B2" s="1">)" + formulaB2 + R"(</c><c r="C2"><v>2</v></c><c r="D2" t="s"><v>0</v></c></row>
<row r="3"><c r="A3"><v>303</v></c><c r="B3"><v>0</v></c><c r="C3"><v>1</v></c></row>
<row r="4"><c><v>304</v></c><c><v>5</v></c><c><v>3</v></c></row>
<row r="5"><c r="A5"><v>305</v></c><c r="B5"><v>7</v></c><c r="C5"><v>1</v></c><c r="D5" t="inlineStr"><is><t>nota</t></is></c></row>
<row r="6"><c r="D6" t="s"><v>1</v></c><c r="E6" s="2"><v>45722</v></c></row>
<row r="7"><c r="A7"><v>306</v></c><c r="B7"><v>1</v></c><c r="C7"><v>1</v></c></row>
</sheetData></worksheet>)");
    // The archive is written here, reading every buffer added above.
    zip_close(z);
    return ruta;
}

} // namespace

TEST_F(MenuTest, StandardCostImportReadsAWorkbookSavedByADesktopProgram)
{
    servidor().query("DELETE FROM CostosStandard");
    frmMenu* m = abrirMenu();
    prompts.archivos << libroDeEscritorio(home());
    m->hide();
    m->CargarCostosExcel();
    ASSERT_EQ(prompts.textos().size(), 2);
    EXPECT_TRUE(prompts.textos()[1].startsWith("Carga finalizada")) << prompts.textos()[1].toStdString();
    // Three rows, 301, 302 and 305, follow the walk through the sheet described above, with 302
    // taking its cost from the formula's cached value.
    const db::Answer r = servidor().query("SELECT IdPresentacion, TipoFormula, CostoS FROM CostosStandard ORDER BY IdPresentacion");
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.value(0, "IdPresentacion").toInt(), 301);
    EXPECT_EQ(r.value(1, "IdPresentacion").toInt(), 302);
    EXPECT_DOUBLE_EQ(r.value(1, "CostoS").toDouble(), 3.25);
    EXPECT_EQ(r.value(2, "IdPresentacion").toInt(), 305);

    // The same workbook as a program writes it that leaves the formula's result to the spreadsheet.
    servidor().query("DELETE FROM CostosStandard");
    prompts.limpiar();
    // Without <v> the formula has no result in the file, so the import stops at row 2 instead of
    // computing one.
    prompts.archivos << libroDeEscritorio(home(), "<f>B1/4+0.125</f>");
    m->hide();
    m->CargarCostosExcel();
    ASSERT_EQ(prompts.textos().size(), 2);
    EXPECT_TRUE(prompts.textos()[1].startsWith("La carga se detuvo. Fila 2: la celda B2 tiene una formula sin valor calculado"))
        << prompts.textos()[1].toStdString();
    EXPECT_EQ(servidor().query("SELECT IdPresentacion FROM CostosStandard").rowCount(), 1) << "the row before stays stored";
}
