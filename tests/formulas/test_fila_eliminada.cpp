// Every action on a component row whose record another user removed is refused with the one message
// the double-click gives, opens nothing, asks nothing and leaves the editor as it was.
#include "ClicCasilla.h"
#include "ClicUsuario.h"
#include "FormulasTest.h"
#include "formulas/frmCat_FormulasCon.h"
#include "formulas/frmCat_FormulasData.h"
#include "formulas/frmCat_FormulasIng.h"
#include "formulas/frmCat_FormulasPO.h"
#include "server/StandIn.h"
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace {

using D = frmCat_FormulasData;

// One way of acting on the grid's current row; nombre also becomes the suffix of the test's name.
struct Accion {
    const char* nombre;
    std::function<void(D*)> hacer;   // on the current row
};

// The double-click hits model row 1, which the grid shows as its row 2, the row the test selects;
// F2 and F3 go as real keys to whatever has focus, and Quitar clicks the remove-component button.
const Accion kAcciones[] = {
    {"DobleClic", [](D* e) { clicRealEn(e->vsComponentes->viewport(),
                                        e->vsComponentes->visualRect(e->vsComponentes->model()->index(1, D::ColId + 3)), 2); }},
    {"F2", [](D*) { teclaReal(Qt::Key_F2, "F2"); }},
    {"F3", [](D*) { teclaReal(Qt::Key_F3, "F3"); }},
    {"Quitar", [](D* e) { QTest::mouseClick(e->cEliminarCom, Qt::LeftButton); }},
};

class FilaEliminada : public FormulasTest, public ::testing::WithParamInterface<Accion> {};

} // namespace

TEST_P(FilaEliminada, IsRefusedOnceAndTheEditorStaysAsItWas)
{
    auto* lista = abrir<frmCat_FormulasCon>();
    QTest::keyClick(lista->Consulta, Qt::Key_Return);
    lista->vsData->setRow(filaCon(lista->vsData, frmCat_FormulasCon::ColId, QStringLiteral("1")));
    clic(lista->cModificar);
    D* e = esperarActiva<D>();
    elegir(e->IdVersion, QStringLiteral("PRUEBA SIN AZUCAR COMPLETA"));
    // Row 2 must hold component 521, the one the server call below deletes.
    ASSERT_EQ(e->vsComponentes->TextMatrix(2, D::ColId), "521");
    QTabBar* pestanas = e->SSTab1->tabBar();
    // A real click on the tab, so the grid becomes visible and can take the later clicks and keys.
    ASSERT_TRUE(clicRealEn(pestanas, pestanas->tabRect(D::TabComponentes)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->vsComponentes->isVisible(); }));
    // The user picks the row; meanwhile another user removes its component.
    ASSERT_TRUE(clicRealEn(e->vsComponentes->viewport(),
                           e->vsComponentes->visualRect(e->vsComponentes->model()->index(1, D::ColId + 3))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->vsComponentes->Row() == 2; }));
    // Row contents and row count are kept to prove afterwards that the action changed nothing.
    const QStringList antes = fila(e->vsComponentes, 2);
    const int filas = e->vsComponentes->Rows();
    servidor().call(standin::parsearExec(QStringLiteral("Exec zubSetFormulas @OPCION='F', @IDTABLA=521")));
    // Read once here so that the later check sees only the messages the action raises.
    mensajes();
    // Two yeses are queued so that a wrongly asked confirmation would go ahead, and the
    // unchanged-row checks would then catch it.
    prompts.respuestas = {Respuesta::Si, Respuesta::Si};

    GetParam().hacer(e);
    // The refusal may come after pending events, so the test waits for it before checking.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.textos().isEmpty(); }));
    EXPECT_EQ(mensajes(), QStringList{"El componente ya no existe en la version: otro usuario lo elimino."});
    EXPECT_FALSE(Forms::existe<frmCat_FormulasPO>());
    EXPECT_FALSE(Forms::existe<frmCat_FormulasIng>());
    EXPECT_TRUE(e->isEnabled());
    EXPECT_EQ(e->vsComponentes->Rows(), filas);
    EXPECT_EQ(fila(e->vsComponentes, 2), antes);
    EXPECT_EQ(e->vsComponentes->Row(), 2);
    EXPECT_TRUE(ventanaConFoco(e));
}

// Each instance is named after its action's nombre, so a run's name ends in, for example, /F2.
INSTANTIATE_TEST_SUITE_P(Acciones, FilaEliminada, ::testing::ValuesIn(kAcciones),
                         [](const ::testing::TestParamInfo<Accion>& i) { return std::string(i.param.nombre); });
