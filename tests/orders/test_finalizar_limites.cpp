#include "OrdenesTest.h"
#include "EdicionGrid.h"
#include "orders/frmMov_OrdenesFin.h"
#include "orders/frmMov_OrdenesNew.h"
#include <QPushButton>

// An order no window could finish, cost or reject: the figures its costing derives from its lines are refused
// where they are typed, and a finish whose costing would be refused for them leaves the order in process.
namespace {

const QString kFuera = QStringLiteral(" esta fuera del rango permitido (de -99999999999.9999 a 99999999999.9999).");

class FinalizarLimitesTest : public OrdenesTest {
protected:
    frmMov_OrdenesFin* abrirFin(frmMov_OrdenesCon* l, int orden)
    {
        elegirOrden(l, orden);
        pulsar(l, "F");
        return esperarActiva<frmMov_OrdenesFin>();
    }
    static int filaDe(FlexGrid* g, int col, const QString& texto)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == texto)
                return r;
        return -1;
    }
    QString costeo(int orden)
    {
        return sql("SELECT Estado || ' ' || IFNULL(FechaCosteo,'-') FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=?", {orden});
    }
};

} // namespace

// Order entry: ENERGIA ELECTRICA at the top of the range with MANO DE OBRA DIRECTA at 8 is refused at "Grabar",
// naming the order's total; nothing is stored and the window keeps what was typed. Without the other line it saves.
TEST_F(FinalizarLimitesTest, AnOrderWhoseExpensesLeaveTheRangeIsNotSaved)
{
    auto* l = abrirLista();
    elegirOrden(l, 1001);
    pulsar(l, "M");
    auto* w = esperarActiva<frmMov_OrdenesNew>();
    const int energia = filaDe(w->vsGastos, 2, "ENERGIA ELECTRICA");
    const int mano = filaDe(w->vsGastos, 2, "MANO DE OBRA DIRECTA");
    ASSERT_GT(energia, 0);
    ASSERT_GT(mano, 0);
    const QString lineas = "SELECT group_concat(IdCostoProduccion || ':' || Cantidad, ' ') FROM OrdenCostos WHERE IdOrdenProduccion=1001";
    const QString antes = sql(lineas);
    const QString manoAntes = w->vsGastos->TextMatrix(mano, 4);
    editarCelda(w->vsGastos, energia, 4, "66666666666.6666");
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].endsWith("Costo MO (orden 1001): El valor \"100000000199.9999\"" + kFuera)) << m[0].toStdString();
    EXPECT_TRUE(Forms::existe<frmMov_OrdenesNew>());
    EXPECT_EQ(sql(lineas), antes);
    EXPECT_EQ(w->vsGastos->TextMatrix(mano, 4), manoAntes);
    EXPECT_EQ(w->vsGastos->TextMatrix(energia, 4), "66666666666.6666") << "what was typed stays";

    editarCelda(w->vsGastos, mano, 4, "0");
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !Forms::existe<frmMov_OrdenesNew>(); }, 5000)) << "the order is saved";
    EXPECT_EQ(sql(lineas), "2:66666666666.6666");
}

// Finishing 1006: hours of MANO DE OBRA DIRECTA that keep the order's total in the range but take 304's
// "Costo Total" with its material past it are refused and the cell gets its value back; corrected, the order is
// finished and costed.
TEST_F(FinalizarLimitesTest, AQuantityTakingAPresentationsTotalPastTheRangeIsRefusedAndTheOrderFinishes)
{
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1006);
    const int mano = filaDe(w->vsCostos, 2, "MANO DE OBRA DIRECTA");
    ASSERT_GT(mano, 0);
    editarCelda(w->vsCostos, mano, 4, "3999999981.50");
    EXPECT_EQ(mensajes(), QStringList{"Costo Total (presentacion 304): El valor \"100000001757.5\"" + kFuera});
    EXPECT_EQ(w->vsCostos->TextMatrix(mano, 4), "8.00");
    EXPECT_EQ(sql("SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=310"), "8");

    editarCelda(w->vsCostos, mano, 4, "9");
    EXPECT_TRUE(mensajes().isEmpty());
    w->Hora->setText("10:15");
    prompts.respuestas = {Respuesta::Si};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Forms::existe<frmMov_OrdenesFin>(); }, 5000)) << "the window closes";
    EXPECT_EQ(prompts.textos().last(), "Orden Finalizada, Vallidada e Ingresada exitosamente");
    EXPECT_EQ(costeo(1006), "F 2025-03-05 10:30:00");
}

// An order whose expenses were stored past the range before the writes checked them: "Finalizar" is refused
// naming the figure, nothing of the finish is kept and the window stays open; a lower quantity is taken though the
// figure stays past the range, and once it is within it the order finishes and is costed.
TEST_F(FinalizarLimitesTest, AFinishWhoseCostingWouldFailLeavesTheOrderInProcessForTheCorrection)
{
    servidor().query("UPDATE OrdenCostos SET CantidadFinal=4000000000 WHERE IdTabla=308");
    auto* l = abrirLista();
    auto* w = abrirFin(l, 1005);
    const int mano = filaDe(w->vsCostos, 2, "MANO DE OBRA DIRECTA");
    const int juan = filaDe(w->vsOpe, 2, "JUAN PEREZ");
    ASSERT_GT(mano, 0);
    ASSERT_GT(juan, 0);
    // Hours would take the total further past the range: refused, the cell gets its value back.
    const QString horas = w->vsOpe->TextMatrix(juan, 3);
    editarCelda(w->vsOpe, juan, 3, "8");
    EXPECT_EQ(mensajes(), QStringList{"Costo MO (orden 1005): El valor \"100000000260\"" + kFuera});
    EXPECT_EQ(w->vsOpe->TextMatrix(juan, 3), horas);
    w->Hora->setText("10:15");
    const QString cabecera = "SELECT Estado || ' ' || IFNULL(FechaFinaliza,'-') FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1005";
    const QString rechazo = "Costo MO (presentacion 301): El valor \"%1\"" + kFuera;

    prompts.respuestas = {Respuesta::Si, Respuesta::Si}; // no operator hours, then the confirmation
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(prompts.textos().last(), rechazo.arg("100000000060"));
    prompts.limpiar();
    EXPECT_TRUE(Forms::existe<frmMov_OrdenesFin>());
    EXPECT_TRUE(w->btActualizar->isEnabled());
    EXPECT_EQ(sql(cabecera), "I -");

    // Lower, still past the range: taken, and the finish is still refused.
    editarCelda(w->vsCostos, mano, 4, "3999999999");
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(sql("SELECT CantidadFinal FROM OrdenCostos WHERE IdTabla=308"), "3999999999");
    prompts.respuestas = {Respuesta::Si, Respuesta::Si}; // no operator hours, then the confirmation
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    EXPECT_EQ(prompts.textos().last(), rechazo.arg("100000000035"));
    prompts.limpiar();
    EXPECT_EQ(sql(cabecera), "I -");

    editarCelda(w->vsCostos, mano, 4, "8");
    prompts.respuestas = {Respuesta::Si, Respuesta::Si};
    QTest::mouseClick(w->btActualizar, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Forms::existe<frmMov_OrdenesFin>(); }, 5000)) << "the window closes";
    EXPECT_EQ(prompts.textos().last(), "Orden Finalizada, Vallidada e Ingresada exitosamente");
    EXPECT_EQ(prompts.mostrados.last().titulo, "Info") << "a success is no error";
    EXPECT_EQ(costeo(1005), "F 2025-03-05 10:30:00");
}
