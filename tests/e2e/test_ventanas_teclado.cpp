// Every window the program can open, as a user's keyboard and mouse meet it on the demo database: the
// rules every window keeps are in one place (`comprobarReglas`), the windows in one table. A window
// that does not fit a rule says why in its row.
#include "QxTest.h"
#include "ClicUsuario.h"
#include "ProgramaReal.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "shell/Despacho.h"
#include "formulas/frmCat_Fraccionamiento.h"
#include "formulas/frmCat_FormulasTiposCon.h"
#include "delivery/frmMov_AperturasCon.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "planning/frmMov_MasterPlanMonitor01.h"
#include "delivery/frmMov_Monitoreo.h"
#include "lookup/frmCon_ConsultaConsumos.h"
#include "lookup/zConsultas.h"
#include "orders/frmMov_OrdenesPrint.h"
#include "planning/frmMov_Planeacion.h"
#include "planning/frmMov_SolProdCon.h"
#include "planning/frmRep_Explosion.h"
#include "shell/fLogin.h"
#include "shell/frmMenuOld.h"
#include "shell/zXML.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

struct Ventana {
    const char* nombre;
    std::function<void()> abrir;
    // Why a rule does not apply to the window; null where it does.
    const char* sinFoco = nullptr;
    const char* sinCierre = nullptr;
    // The window's own reload, where the user can choose a row and reload; whether it keeps that row.
    std::function<void(QWidget*)> recargar = {};
    bool conservaElegida = true;
};

template <class T>
std::function<void(QWidget*)> recarga(void (T::*metodo)())
{
    return [metodo](QWidget* w) { (static_cast<T*>(w)->*metodo)(); };
}

template <class T>
std::function<void()> directa()
{
    return [] { mostrar(Formulario<T>()); };
}

std::function<void()> delMenu(const char* codigo, QVariant dato = {})
{
    return [codigo, dato] { ASSERT_TRUE(abrirVentana(QString::fromLatin1(codigo), dato)) << codigo; };
}

std::function<void()> delMenuAnterior(const char* ventana)
{
    return [ventana] { ASSERT_TRUE(abrirVentanaMenuAnterior(QString::fromLatin1(ventana))) << ventana; };
}

const Ventana kVentanas[] = {
    // The menu's registry.
    {"PC0", delMenu("PC0")},
    {"PC1", delMenu("PC1")},
    {"PC2", delMenu("PC2")},
    {"PC3", delMenu("PC3")},
    {"PC4", delMenu("PC4")},
    {"PC5", delMenu("PC5")},
    {"PA1", delMenu("PA1")},
    {"PR0", delMenu("PR0")},
    {"PM0", delMenu("PM0")},
    {"PM1", delMenu("PM1"), nullptr, nullptr, recarga(&frmMov_EntregaMPMOCon::GetOrdenesProduccion), false},
    {"PM2", delMenu("PM2")},
    {"PM3", delMenu("PM3")},
    {"PM4", delMenu("PM4"), nullptr, nullptr, recarga(&frmMov_SolProdAdicionalCon::GetSolAdicional)},
    {"PM5", delMenu("PM5")},
    {"PM6", delMenu("PM6")},
    {"PM8", delMenu("PM8")},
    {"PM9", delMenu("PM9")},
    {"PM10", delMenu("PM10"), nullptr, nullptr, recarga(&frmMov_MasterPlanCon::GetMasterPlan)},
    {"PM11", delMenu("PM11"), nullptr, nullptr, recarga(&frmMov_MasterPlanMonitor01::CargarOrdenes)},
    {"PX1", delMenu("PX1")},
    {"PX0", delMenu("PX0", QStringLiteral("1001"))},
    // The older menu's registry.
    {"frmCat_FormulasCon", delMenuAnterior("frmCat_FormulasCon")},
    {"frmCat_OperariosCon", delMenuAnterior("frmCat_OperariosCon")},
    {"frmCat_Fraccionamiento", delMenuAnterior("frmCat_Fraccionamiento")},
    {"frmMov_Monitoreo", delMenuAnterior("frmMov_Monitoreo")},
    {"frmMov_SolProdCon", delMenuAnterior("frmMov_SolProdCon"), "a title and a toolbar only: no control takes the focus"},
    {"frmMov_Planeacion", delMenuAnterior("frmMov_Planeacion")},
    {"frmCon_ConsultaConsumos", delMenuAnterior("frmCon_ConsultaConsumos")},
    // Opened directly: nothing in the running program opens them.
    {"fLogin", directa<fLogin>()},
    {"frmMenuOld", directa<frmMenuOld>(), "its options are clickable labels: no control takes the focus"},
    {"zConsultas", directa<zConsultas>()},
    {"frmCat_FormulasTiposCon", directa<frmCat_FormulasTiposCon>()},
    {"frmMov_AperturasCon", directa<frmMov_AperturasCon>()},
    {"frmMov_OrdenesPrint", directa<frmMov_OrdenesPrint>(), "its options are clickable labels: no control takes the focus"},
    {"frmRep_Explosion", directa<frmRep_Explosion>()},
    {"zXML", directa<zXML>()},
};

class VentanasAlTeclado : public QxTest, public ::testing::WithParamInterface<Ventana> {};

QWidget* ventanaAbierta()
{
    QWidget* w = QApplication::activeWindow();
    return qobject_cast<Form*>(w) ? w : nullptr;
}

bool filaVisible(const FlexGrid* g, int fila) { return fila >= g->FixedRows() && fila < g->Rows() && !g->RowHidden(fila); }

int siguienteVisible(const FlexGrid* g, int desde, int paso)
{
    for (int r = desde + paso; r >= g->FixedRows() && r < g->Rows(); r += paso)
        if (!g->RowHidden(r))
            return r;
    return -1;
}

// The arrows move the current row from the first press, wherever the grid's current cell was left.
void comprobarFlechas(FlexGrid* g, const std::string& donde)
{
    g->setFocus(Qt::TabFocusReason); // what Tab does
    QApplication::processEvents();
    const int antes = g->Row();
    if (antes >= g->FixedRows()) {
        EXPECT_FALSE(g->ColHidden(g->Col())) << donde << ": the current cell is in a hidden column";
    }
    int esperada;
    Qt::Key tecla = Qt::Key_Down;
    if (!filaVisible(g, antes)) {
        esperada = siguienteVisible(g, g->FixedRows() - 1, 1);
    } else if ((esperada = siguienteVisible(g, antes, 1)) < 0) {
        tecla = Qt::Key_Up;
        esperada = siguienteVisible(g, antes, -1);
    }
    if (esperada < 0)
        return; // one row only: nowhere to move
    QTest::keyClick(g, tecla);
    EXPECT_EQ(g->Row(), esperada) << donde << ": the first arrow did not move the current row";
}

// A key typed on an editable cell right after a click on that current cell starts the edit with itself.
void comprobarEdicion(FlexGrid* g, const std::string& donde)
{
    int col = -1;
    for (int c = g->FixedCols(); c < g->Cols() && col < 0; ++c)
        if (g->ColEditable(c) && !g->ColHidden(c))
            col = c;
    if (col < 0 || !filaVisible(g, g->Row()))
        return;
    const QModelIndex celda = g->model()->index(g->Row() - g->FixedRows(), col);
    g->scrollTo(celda);
    const QPoint p = g->visualRect(celda).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::keyClick(g, Qt::Key_7);
    if (auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget()); !ed || !g->isAncestorOf(ed))
        return; // the window refuses the edit of this cell now (its own rule)
    // A second key a moment later: nothing that opens late may throw the first away.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_8);
    auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(ed && g->isAncestorOf(ed)) << donde << ": the edit closed under the keys";
    EXPECT_EQ(ed->text(), QStringLiteral("78")) << donde << ": a key did not land in the cell";
    QTest::keyClick(ed, Qt::Key_Escape);
}

QStringList textosDeFila(const FlexGrid* g, int fila)
{
    QStringList t;
    for (int c = 0; c < g->Cols(); ++c)
        t << g->TextMatrix(fila, c);
    return t;
}

// After a reload no row is current that the user did not choose: the one clicked, or none.
void comprobarRecarga(QWidget* w, const Ventana& v)
{
    auto* g = w->findChild<FlexGrid*>(QStringLiteral("vsData"));
    ASSERT_TRUE(g) << v.nombre;
    const int fila = siguienteVisible(g, g->Rows(), -1);
    ASSERT_GT(fila, g->FixedRows()) << v.nombre << ": the demo list needs two rows to tell the chosen one from the first";
    int col = g->FixedCols();
    while (col < g->Cols() && g->ColHidden(col))
        ++col;
    clicCelda(g, fila, col);
    ASSERT_EQ(g->Row(), fila) << v.nombre;
    const QStringList elegida = textosDeFila(g, fila);
    v.recargar(w);
    QApplication::processEvents();
    if (!v.conservaElegida) {
        EXPECT_FALSE(filaVisible(g, g->Row())) << v.nombre << ": a reload made row " << g->Row() << " current";
        return;
    }
    ASSERT_TRUE(filaVisible(g, g->Row())) << v.nombre << ": the chosen row was lost";
    EXPECT_EQ(textosDeFila(g, g->Row()), elegida) << v.nombre << ": another row is current after the reload";
}

void comprobarReglas(QWidget* w, const Ventana& v)
{
    const std::string nombre = v.nombre;
    if (!v.sinFoco) {
        EXPECT_TRUE(QTest::qWaitFor([w] {
            QWidget* f = QApplication::focusWidget();
            return f && f != w && f->window() == w;
        })) << nombre << ": no control has the focus, "
           << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " has it";
    }

    for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
        if (!g->isVisible() || !g->isEnabled() || g->Rows() <= g->FixedRows())
            continue;
        const std::string donde = nombre + "/" + g->objectName().toStdString();
        comprobarFlechas(g, donde);
        comprobarEdicion(g, donde);
    }

    if (v.recargar)
        comprobarRecarga(w, v);

    if (!v.sinCierre) {
        // As under a child: the close box is refused.
        w->setEnabled(false);
        QPointer<QWidget> viva(w);
        cerrarConLaCruz(w);
        QApplication::processEvents();
        EXPECT_TRUE(viva && viva->isVisible()) << nombre << ": a disabled window closed by its close box";
        if (viva)
            viva->setEnabled(true);
    }
}

TEST_P(VentanasAlTeclado, KeepTheUsersKeyboardAndMouseRules)
{
    const Ventana& v = GetParam();
    v.abrir();
    ASSERT_TRUE(QTest::qWaitFor([] { return ventanaAbierta() != nullptr; }))
        << v.nombre << " did not open: " << prompts.textos().join(" | ").toStdString();
    comprobarReglas(ventanaAbierta(), v);
}

INSTANTIATE_TEST_SUITE_P(Todas, VentanasAlTeclado, ::testing::ValuesIn(kVentanas),
                         [](const ::testing::TestParamInfo<Ventana>& i) { return std::string(i.param.nombre); });

} // namespace
