#include "EdicionGrid.h"
#include "EleccionLista.h"
#include "PlanningTest.h"
#include "planning/frmMov_Planeacion.h"
#include "planning/frmMov_PlaneacionDet.h"
#include "planning/frmMov_PlaneacionSaldo.h"
#include "platform/IdCombo.h"
#include "platform/ListView.h"
#include "platform/core/Colores.h"
#include <QLabel>
#include <QPushButton>

class PlaneacionTest : public PlanningTest {
protected:
    frmMov_Planeacion* abrirPlan()
    {
        auto* w = abrir<frmMov_Planeacion>();
        EXPECT_TRUE(ventanaConFoco(w));
        EXPECT_TRUE(elegirEnLista(w->IdAreaProduccion, 0, false));
        return w;
    }
    static int filaDe(const FlexGrid* g, const QString& idTabla)
    {
        return int(columna(g, frmMov_Planeacion::ColIdTabla).indexOf(idTabla)) + 1;
    }
    static void dobleClic(frmMov_Planeacion* w, int fila)
    {
        w->vsData->setRow(fila);
        emit w->vsData->dobleClic();
    }
    // The detail window as the planning window passes an article to it.
    frmMov_PlaneacionDet* detalle(const char* articulo, int tipo, const char* cantidad)
    {
        auto* d = Formulario<frmMov_PlaneacionDet>();
        setTag(d->IdArticulo, articulo);
        setTag(d->IdTipoArticulo, QString::number(tipo));
        d->Cantidad->setText(cantidad);
        mostrar(d);
        d->activar();
        return d;
    }
    static QStringList fila(const ListView* l, int i)
    {
        QStringList r;
        for (int c = 0; c < l->columnas(); ++c)
            r << ListView::texto(l->ListItem(i), c);
        return r;
    }
};

TEST_F(PlaneacionTest, SumsTheProducedLinesOfTheArticle)
{
    auto* w = abrirPlan();
    EXPECT_EQ(w->windowTitle(), "Planeacion de Produccion");
    EXPECT_EQ(w->IdAreaProduccion->Text(), "TODAS LAS AREAS");
    EXPECT_TRUE(enviados().contains("Exec zubGetMovProduccion @Opcion='F'"));
    ASSERT_EQ(w->vsData->Rows(), 4);
    EXPECT_EQ(columna(w->vsData, frmMov_Planeacion::ColOrigen), QStringList(3, "S"));
    EXPECT_EQ(columna(w->vsData, frmMov_Planeacion::ColDecision), QStringList(3, "P"));
    const int r1 = filaDe(w->vsData, "800"), r2 = filaDe(w->vsData, "802"); // PT-001 in 1 kg and 500 g
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, 0);
    EXPECT_EQ(w->vsData->TextMatrix(r2, frmMov_Planeacion::ColCantidad), "11.00");
    EXPECT_EQ(w->vsData->TextMatrix(r2, frmMov_Planeacion::ColKU), "5.50");

    // Only the decision column takes a typed letter, upper-cased; anything but P or S is emptied.
    editarCelda(w->vsData, r2, frmMov_Planeacion::ColDecision, "s");
    EXPECT_EQ(w->vsData->TextMatrix(r2, frmMov_Planeacion::ColDecision), "S");
    editarCelda(w->vsData, r2, frmMov_Planeacion::ColDecision, "x");
    EXPECT_EQ(w->vsData->TextMatrix(r2, frmMov_Planeacion::ColDecision), "");
    editarCelda(w->vsData, r2, frmMov_Planeacion::ColDecision, "p");

    // Both P lines of PT-001 add up from either row, and from a row of the article marked S.
    const struct {
        const char* decision2;
        int fila;
        const char* cantidad; // nullptr: refused
    } casos[] = {
        {"P", r1, "15.50"},
        {"P", r2, "15.50"},
        {"S", r1, "10.00"},
        {"S", r2, "10.00"},
    };
    for (const auto& c : casos) {
        w->vsData->setTextMatrix(r2, frmMov_Planeacion::ColDecision, c.decision2);
        dobleClic(w, c.fila);
        ASSERT_TRUE(Forms::existe<frmMov_PlaneacionDet>()) << c.fila;
        auto* d = Formulario<frmMov_PlaneacionDet>();
        EXPECT_EQ(d->Cantidad->text(), c.cantidad);
        EXPECT_EQ(tag(d->IdArticulo), "PT-001");
        EXPECT_EQ(d->Articulo->text(), w->vsData->TextMatrix(r1, frmMov_Planeacion::ColArticulo));
        EXPECT_FALSE(w->isEnabled());
        d->cSalida->click();
        QApplication::processEvents();
        EXPECT_TRUE(w->isEnabled());
        w->activar();
        EXPECT_EQ(w->focusWidget(), w->vsData);
    }

    // Every line of the article marked S: nothing to produce.
    w->vsData->setTextMatrix(r1, frmMov_Planeacion::ColDecision, "S");
    prompts.limpiar();
    dobleClic(w, r1);
    EXPECT_EQ(prompts.textos(), QStringList{"La produccion debe ser mayor a cero"});
    EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    EXPECT_FALSE(Forms::existe<frmMov_PlaneacionDet>());
}

TEST_F(PlaneacionTest, ComponentsTimesPercentAndShortStockInRed)
{
    auto* d = detalle("PT-001", 4, "200.00"); // type 4: TERMINADO
    EXPECT_EQ(d->windowTitle(), "Detalle de Produccion");
    ASSERT_EQ(d->Versiones->filas(), 1);
    EXPECT_EQ(d->Versiones->id(0), "11");
    prompts.limpiar();
    d->cGenerar->click();
    EXPECT_EQ(prompts.textos(), QStringList{"Debe generar una version de formula para continuar"});

    ASSERT_TRUE(ventanaConFoco(d));
    ASSERT_TRUE(elegirEnLista(d->Versiones, 0, false));
    ASSERT_EQ(d->lvFormula->count(), 4);
    EXPECT_EQ(fila(d->lvFormula, 1), (QStringList{"MP-001", "1", "AZUCAR BLANCA", "ALIMENTICIO", "85.00", "170.00"}));
    EXPECT_EQ(ListView::texto(d->lvFormula->ListItem(4), frmMov_PlaneacionDet::ColCantidad), "2.00");
    prompts.limpiar();
    d->cGenerar->click();
    EXPECT_EQ(prompts.textos(), QStringList{"Debe definir empaques para generar la orden"});

    // MP-004 holds 5.00 kg: short only when the requirement (1 %) is above it.
    const QColor negro = Qt::black, rojo = ColorBgr(0x0000C0);
    const struct {
        const char* cantidad;
        const char* requerido;
        QColor color;
    } casos[] = {{"400.00", "4.00", negro}, {"500.00", "5.00", negro}, {"600.00", "6.00", rojo}};
    for (const auto& c : casos) {
        d->Cantidad->setText(c.cantidad);
        ASSERT_TRUE(ventanaConFoco(d));
        ASSERT_TRUE(elegirEnLista(d->Versiones, 0, false));
        EXPECT_EQ(ListView::texto(d->lvFormula->ListItem(4), frmMov_PlaneacionDet::ColCantidad), c.requerido);
        // The user's double-click on the component selects it and puts the focus in the list.
        ASSERT_TRUE(clicRealEn(d->lvFormula->viewport(), d->lvFormula->visualRect(d->lvFormula->model()->index(3, 0)), 2));
        ASSERT_TRUE(QTest::qWaitFor([] { return Forms::existe<frmMov_PlaneacionSaldo>(); }));
        auto* s = Formulario<frmMov_PlaneacionSaldo>();
        EXPECT_EQ(s->windowTitle(), "Saldos");
        EXPECT_FALSE(d->isEnabled());
        ASSERT_EQ(s->lvData->count(), 1);
        EXPECT_EQ(fila(s->lvData, 1), (QStringList{"MATERIA PRIMA", "COLORANTE AMARILLO BOLSA 1 KG", "5.00", "5.00"}));
        EXPECT_EQ(s->lTotal->text(), "5.00");
        EXPECT_EQ(s->lTotal->palette().color(QPalette::WindowText), c.color) << c.cantidad;
        s->cSalida->click();
        QApplication::processEvents();
        EXPECT_TRUE(d->isEnabled());
        d->activar();
        EXPECT_EQ(d->focusWidget(), d->lvFormula);
    }
    EXPECT_TRUE(enviados().contains("Exec zubGetLotes @Opcion='Q', @IdArticulo='MP-004', @IdTipoArticulo=1"));
}
