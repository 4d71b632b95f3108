// Picking an entry of the planning windows' lists reloads what hangs on it every time, the entry already
// chosen too.
#include "EleccionLista.h"
#include "PlanningTest.h"
#include "planning/frmMov_Planeacion.h"
#include "planning/frmMov_PlaneacionDet.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "server/StandIn.h"
#include <QLabel>

namespace {

class PlaneacionEleccion : public PlanningTest {
protected:
    static int filaDe(const FlexGrid* g, const QString& idTabla)
    {
        return int(columna(g, frmMov_Planeacion::ColIdTabla).indexOf(idTabla)) + 1;
    }
    int enviosDe(const QString& sentencia)
    {
        return int(nuevosEnvios().count(sentencia));
    }
};

} // namespace

// "TODAS LAS AREAS" picked, the requests change on the server, the same entry picked again (with the mouse
// and with the keys): the lines are read again each time.
TEST_F(PlaneacionEleccion, TheSameAreaPickedAgainReloadsTheLines)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs the desktop";
    const QString lectura = QStringLiteral("Exec zubGetMovProduccion @Opcion='F'");
    auto* w = abrir<frmMov_Planeacion>();
    ASSERT_TRUE(ventanaConFoco(w));
    nuevosEnvios();
    ASSERT_TRUE(elegirEnLista(w->IdAreaProduccion, 0, false));
    EXPECT_EQ(enviosDe(lectura), 1);
    const int r = filaDe(w->vsData, "800");
    ASSERT_GT(r, 0);
    EXPECT_EQ(w->vsData->TextMatrix(r, frmMov_Planeacion::ColKU), "10.00");

    const struct {
        bool conTeclas;
        const char* ku;
    } picks[] = {{false, "610.00"}, {true, "1,210.00"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.conTeclas ? "keys" : "mouse");
        servidor().call(standin::parsearExec(
            QStringLiteral("Exec zubSetMovProduccion @Opcion='B', @IdPresentacion=301, @Cantidad=600, @IdReqProduccion=1")));
        nuevosEnvios();
        ASSERT_TRUE(elegirEnLista(w->IdAreaProduccion, 0, p.conTeclas));
        EXPECT_EQ(enviosDe(lectura), 1) << "the entry picked again sent nothing";
        EXPECT_EQ(w->IdAreaProduccion->Text(), "TODAS LAS AREAS");
        EXPECT_EQ(w->vsData->TextMatrix(filaDe(w->vsData, "800"), frmMov_Planeacion::ColKU), p.ku);
    }
}

// The version picked again in the detail window lists its components again, for the quantity it now shows.
TEST_F(PlaneacionEleccion, TheSameVersionPickedAgainReloadsTheComponents)
{
    if (!escritorioReal())
        GTEST_SKIP() << "needs the desktop";
    auto* d = Formulario<frmMov_PlaneacionDet>();
    setTag(d->IdArticulo, "PT-001");
    setTag(d->IdTipoArticulo, "4");
    d->Cantidad->setText("200.00");
    mostrar(d);
    ASSERT_TRUE(ventanaConFoco(d));
    ASSERT_EQ(d->Versiones->filas(), 1);
    ASSERT_TRUE(elegirEnLista(d->Versiones, 0, false));
    ASSERT_EQ(d->lvFormula->count(), 4);
    EXPECT_EQ(ListView::texto(d->lvFormula->ListItem(1), frmMov_PlaneacionDet::ColCantidad), "170.00");

    d->Cantidad->setText("400.00");
    nuevosEnvios();
    ASSERT_TRUE(elegirEnLista(d->Versiones, 0, true));
    EXPECT_EQ(nuevosEnvios().count(QStringLiteral("Exec zubGetFormulas @Opcion='U', @IdTabla=11")), 1);
    ASSERT_EQ(d->lvFormula->count(), 4);
    EXPECT_EQ(ListView::texto(d->lvFormula->ListItem(1), frmMov_PlaneacionDet::ColCantidad), "340.00");
}
