#include "Foco.h"
#include "PlanningTest.h"
#include "db/Conexion.h"
#include "db/DbError.h"
#include "db/StandInBackend.h"
#include "delivery/frmMov_EntregaMPMOData.h"
#include "planning/frmMov_MasterPlan03.h"
#include "planning/frmMov_MasterPlan04.h"
#include "platform/core/Colores.h"
#include "server/StandIn.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <functional>

using W3 = frmMov_MasterPlan03;
using W4 = frmMov_MasterPlan04;

namespace {

// The demo database with the supply status of master plans answered by the test, for figures the demo
// server never gives (above 1) and for failing statements.
class Ajustado : public db::Backend {
public:
    Ajustado(std::shared_ptr<db::Backend> real, std::function<db::Answer(const db::ServerCall&)> propio)
        : real_(std::move(real)), propio_(std::move(propio)) {}
    db::Answer call(const db::ServerCall& c) override
    {
        textos << c.texto();
        db::Answer a = propio_(c);
        return a.columnCount() > 0 ? a : real_->call(c);
    }
    db::Answer query(const db::NamedQuery& q) override { return real_->query(q); }
    bool isStandIn() const override { return true; }
    QStringList textos;

private:
    std::shared_ptr<db::Backend> real_;
    std::function<db::Answer(const db::ServerCall&)> propio_;
};

bool esGet08(const db::ServerCall& c)
{
    return c.procedure() == QLatin1String("zubGetProduccionMasterPlan") && c.opcionCode() == QLatin1String("08");
}

} // namespace

class PlanSurtidoTest : public PlanningTest {
protected:
    W3* abrirSurtido(const QString& plan = QStringLiteral("2"))
    {
        W3* w = Formulario<W3>();
        setTag(w, plan);
        mostrar(w);
        EXPECT_TRUE(ventanaConFoco(w));
        return w;
    }

    static QString mostrado(const FlexGrid* g, int fila, int col)
    {
        return g->model()->index(fila - 1, col).data(Qt::DisplayRole).toString();
    }

    static void dobleClic(FlexGrid* g, int fila, int col)
    {
        const QRect celda = g->visualRect(g->model()->index(fila - 1, col));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celda.center());
        QApplication::processEvents();
    }

    void autoSurtir(const char* bodegas)
    {
        servidor().call(standin::parsearExec(
            QStringLiteral("Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='admin', @Bodegas='%1'")
                .arg(QLatin1String(bodegas))));
    }

    // Statements on gConexion go through `a` from now on; `propio` answers what it chooses to.
    std::shared_ptr<Ajustado> ajustar(std::function<db::Answer(const db::ServerCall&)> propio)
    {
        auto a = std::make_shared<Ajustado>(std::make_shared<db::StandInBackend>(dbPath()), std::move(propio));
        db::setFabricaBackend([a](const QString&) -> std::shared_ptr<db::Backend> { return a; });
        return a;
    }

    QStringList enviadosA(const QStringList& textos, const char* prefijo)
    {
        QStringList r;
        for (const QString& t : textos)
            if (t.startsWith(QLatin1String(prefijo)))
                r << t;
        return r;
    }
};

TEST_F(PlanSurtidoTest, StatusShowsThePlansOrdersWithSharesFormatsAndColours)
{
    // Half of 1015's sugar assigned; 1016 already past confirmation.
    servidor().query("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                     " Cantidad, CantidadKU, Estado) SELECT 1015, IdTabla, 'S1MP', 101, 801, 'B01', 2, 100, 'P'"
                     " FROM OrdenMateriales WHERE IdOrdenProduccion=1015 AND Clase='MP'");
    servidor().query("UPDATE PRODUCCIONORDENENC SET Estado='E' WHERE IDORDENPRODUCCION=1016");
    W3* w = abrirSurtido();
    EXPECT_EQ(w->windowTitle(), "Auto Surtido de Ordenes");
    EXPECT_EQ(w->cmdAuto->text(), "Auto Surtido");
    EXPECT_EQ(w->cmdEntrega->text(), "Generar Entrega");
    EXPECT_TRUE(enviados().contains("Exec zubGetProduccionMasterPlan @Opcion='08', @IdMasterPlan=2"));
    FlexGrid* g = w->vsData;
    for (int c = 1; c <= W3::ColEstado; ++c)
        EXPECT_EQ(g->TextMatrix(0, c), (QStringList{"", "Orden", "Codigo", "Articulo", "Tipo", "MP", "ME", "Estado"}[c]));
    EXPECT_TRUE(g->ColHidden(W3::ColEstado));
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(columna(g, W3::ColOrden), (QStringList{"1015", "1016"}));
    EXPECT_EQ(mostrado(g, 1, W3::ColOrden), "1,015");
    EXPECT_EQ(g->TextMatrix(1, W3::ColCodigo), "PT-002");
    EXPECT_EQ(g->TextMatrix(1, W3::ColArticulo), "AZUCAR FRACCIONADA");
    EXPECT_EQ(g->TextMatrix(1, W3::ColTipo), "Fraccionamiento");
    EXPECT_EQ(g->TextMatrix(1, W3::ColMP), "0.5");
    EXPECT_EQ(mostrado(g, 1, W3::ColMP), "50.%");
    EXPECT_EQ(g->TextMatrix(1, W3::ColME), "0");
    EXPECT_EQ(columna(g, W3::ColEstado), (QStringList{"C", "E"}));
    for (int c = 1; c <= W3::ColME; ++c) {
        EXPECT_FALSE(g->CellBackColor(1, c).isValid()) << c;
        EXPECT_EQ(g->CellBackColor(2, c), ColorBgr(0xC0FFC0)) << c;
    }
    for (int c : {int(W3::ColOrden), int(W3::ColMP), int(W3::ColME)})
        EXPECT_TRUE(g->ColAlignment(c) & Qt::AlignHCenter) << c;
    EXPECT_TRUE(g->ordenarAlClic());
}

TEST_F(PlanSurtidoTest, DoubleClickOpensTheDeliveryOfTheClickedMaterialAndReturningReloads)
{
    W3* w = abrirSurtido();
    // Outside MP and ME nothing happens.
    nuevosEnvios();
    dobleClic(w->vsData, 1, W3::ColArticulo);
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_FALSE(Forms::existe<frmMov_EntregaMPMOData>());

    const struct {
        int col;
        const char* tipo;
        const char* rejilla;
        const char* titulo;
    } casos[] = {{W3::ColMP, "S1MP", "MP", "Entrega de Materia Prima"},
                 {W3::ColME, "S1ME", "ME", "Entrega de Material de Empaque"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.rejilla);
        dobleClic(w->vsData, 2, k.col);
        EXPECT_EQ(nuevosEnvios().value(0),
                  QStringLiteral("Exec zubSetOrdenProduccion @Opcion='15', @Tipo='%1', @IdOrdenProduccion=1016").arg(k.tipo));
        ASSERT_TRUE(Forms::existe<frmMov_EntregaMPMOData>());
        auto* d = Formulario<frmMov_EntregaMPMOData>();
        EXPECT_EQ(tag(d), "1016");
        EXPECT_EQ(tag(d->vsMPME), k.rejilla);
        EXPECT_EQ(d->Parametro->text(), "");
        EXPECT_EQ(d->Retorna->text(), "1");
        EXPECT_EQ(d->windowTitle(), k.titulo);
        EXPECT_FALSE(w->isEnabled());
        EXPECT_TRUE(ventanaConFoco(d));
        EXPECT_GE(d->vsMPME->Rows(), 2) << "the order's lines are loaded";

        // What was assigned meanwhile shows when the supply window is back.
        autoSurtir("B01,B02");
        d->close();
        ASSERT_ESPERAR(w->isEnabled());
        EXPECT_TRUE(ventanaConFoco(w));
        EXPECT_EQ(w->vsData->TextMatrix(2, W3::ColMP), "1");
        EXPECT_EQ(w->vsData->TextMatrix(2, W3::ColME), "1");
        servidor().query("DELETE FROM Entregas WHERE IdOrdenProduccion IN (1015, 1016)");
        w->GetOrdenesSurtido();
        nuevosEnvios();
    }

    // A refused check shows the server's text and opens nothing.
    servidor().query("UPDATE PRODUCCIONORDENENC SET Estado='I' WHERE IDORDENPRODUCCION=1016");
    w->GetOrdenesSurtido();
    dobleClic(w->vsData, 2, W3::ColMP);
    EXPECT_EQ(prompts.textos(), QStringList{"Solo se entrega material a ordenes confirmadas; la orden 1016 esta En Proceso"});
    EXPECT_EQ(prompts.mostrados.last().titulo, "Error");
    EXPECT_FALSE(Forms::existe<frmMov_EntregaMPMOData>());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(PlanSurtidoTest, DoubleClickOnAPlanWithoutOrdersDoesNothing)
{
    W3* w = abrirSurtido(QStringLiteral("3"));
    EXPECT_EQ(w->vsData->Rows(), 1);
    nuevosEnvios();
    emit w->vsData->dobleClic();
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_FALSE(Forms::existe<frmMov_EntregaMPMOData>());
}

TEST_F(PlanSurtidoTest, GenerarEntregaDeliversSuppliedOrdersAndGoesOnAfterARefusal)
{
    autoSurtir("B01,B02");
    // The bicarbonate lot lost stock after it was assigned: its delivery is refused.
    servidor().query("UPDATE Existencias SET CantidadKU=50 WHERE IdPresentacion=107 AND IdBodega='B01'");
    W3* w = abrirSurtido();
    EXPECT_EQ(columna(w->vsData, W3::ColMP), (QStringList{"1", "1"}));

    // No: nothing is sent.
    prompts.respuestas = {Respuesta::No};
    nuevosEnvios();
    w->cmdEntrega->click();
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    ASSERT_EQ(prompts.mostrados.size(), 1);
    EXPECT_EQ(prompts.mostrados[0].texto,
              "Se procedera a generar entrega de las ordenes que esten completamente surtidas, desea continuar?");
    EXPECT_EQ(prompts.mostrados[0].titulo, "Continuar?");
    EXPECT_EQ(prompts.mostrados[0].icono, Icono::Pregunta);
    EXPECT_EQ(prompts.mostrados[0].botones, Botones::SiNo);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Entregas WHERE Estado='E' AND IdOrdenProduccion IN (1015,1016)"), "0");

    prompts.limpiar();
    prompts.respuestas = {Respuesta::Si};
    bool deshabilitada = false;
    prompts.alMostrar = [&](const ScriptedPrompts::Mostrado& m) {
        if (m.texto.startsWith("Orden:"))
            deshabilitada = !w->isEnabled();
    };
    w->cmdEntrega->click();
    EXPECT_EQ(nuevosEnvios(),
              (QStringList{"Exec zubSetOrdenProduccion @Opcion='11', @IdOrdenProduccion=1015, @IdUsuario='admin'",
                           "Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1015, @IdUsuario='admin'",
                           "Exec zubSetOrdenProduccion @Opcion='16', @IdOrdenProduccion=1015",
                           "Exec zubSetOrdenProduccion @Opcion='11', @IdOrdenProduccion=1016, @IdUsuario='admin'",
                           "Exec zubSetProduccionGeneraEntrega @Opcion='01', @IdOrdenProduccion=1016, @IdUsuario='admin'",
                           "Exec zubGetProduccionMasterPlan @Opcion='08', @IdMasterPlan=2"}));
    ASSERT_EQ(prompts.mostrados.size(), 3);
    EXPECT_EQ(prompts.mostrados[1].texto, "Orden: 1016\n\rArticulo: BICARBONATO FRACCIONADO\n\rError: Existencia insuficiente "
                                          "de MP-005 lote L-BI-2412 en bodega B01");
    EXPECT_EQ(prompts.mostrados[1].titulo, "Error");
    EXPECT_TRUE(deshabilitada) << "the window is disabled during the run";
    EXPECT_EQ(prompts.mostrados[2].texto, "Proceso Finalizado");
    EXPECT_EQ(prompts.mostrados[2].titulo, "Listo");
    EXPECT_EQ(prompts.mostrados[2].icono, Icono::Informacion);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(sql("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1015"), "E");
    EXPECT_EQ(sql("SELECT Estado FROM PRODUCCIONORDENENC WHERE IDORDENPRODUCCION=1016"), "C");
    // Reloaded: the delivered order is green now.
    EXPECT_EQ(columna(w->vsData, W3::ColEstado), (QStringList{"E", "C"}));
    EXPECT_EQ(w->vsData->CellBackColor(1, W3::ColOrden), ColorBgr(0xC0FFC0));
}

TEST_F(PlanSurtidoTest, GenerarEntregaTakesOnlyConfirmedRowsWhoseSharesReachOne)
{
    // Orden, Estado, MP, ME: which rows the run takes; a share above 1 counts as 1.
    const struct {
        qint64 orden;
        const char* estado;
        double mp, me;
        bool tomada;
    } filas[] = {{1015, "C", 1, 1, true},   {1016, "E", 1, 1, false},  {1003, "C", 1, 0.5, false},
                 {1002, "C", 1.3, 1, true}, {1001, "C", 0.9999, 1, false}};
    auto a = ajustar([&](const db::ServerCall& c) {
        if (!esGet08(c))
            return db::Answer();
        db::Answer r({"IdOrdenProduccion", "IdArticulo", "Descripcion", "Tipo", "MP", "ME", "Estado"});
        for (const auto& f : filas)
            r.appendRow({f.orden, "PT-X", "ARTICULO", "Fraccionamiento", f.mp, f.me, f.estado});
        return r;
    });
    W3* w = abrirSurtido();
    EXPECT_EQ(w->vsData->TextMatrix(4, W3::ColMP), "1");
    EXPECT_EQ(mostrado(w->vsData, 4, W3::ColMP), "100.%");
    prompts.respuestas = {Respuesta::Si};
    w->cmdEntrega->click();
    QStringList esperadas;
    for (const auto& f : filas)
        if (f.tomada)
            esperadas << QStringLiteral("Exec zubSetOrdenProduccion @Opcion='11', @IdOrdenProduccion=%1, @IdUsuario='admin'")
                             .arg(f.orden);
    EXPECT_EQ(enviadosA(a->textos, "Exec zubSetOrdenProduccion @Opcion='11'"), esperadas);
    // Neither has anything assigned: each refusal is told and the run still ends normally.
    EXPECT_EQ(prompts.textos(),
              (QStringList{prompts.mostrados[0].texto,
                           "Orden: 1015\n\rArticulo: ARTICULO\n\rError: No hay material asignado pendiente de entregar",
                           "Orden: 1002\n\rArticulo: ARTICULO\n\rError: No hay material asignado pendiente de entregar",
                           "Proceso Finalizado"}));
}

TEST_F(PlanSurtidoTest, AFailingStatementStopsTheRunWithoutFinishing)
{
    auto a = ajustar([](const db::ServerCall& c) -> db::Answer {
        if (esGet08(c)) {
            db::Answer r({"IdOrdenProduccion", "IdArticulo", "Descripcion", "Tipo", "MP", "ME", "Estado"});
            r.appendRow({qint64(1015), "PT-002", "AZUCAR", "Fraccionamiento", 1.0, 1.0, "C"});
            r.appendRow({qint64(1016), "PT-003", "BICARBONATO", "Fraccionamiento", 1.0, 1.0, "C"});
            return r;
        }
        if (c.procedure() == QLatin1String("zubSetOrdenProduccion") && c.opcionCode() == QLatin1String("11"))
            throw db::DbError(QStringLiteral("Se perdio la conexion con el servidor"));
        return db::Answer();
    });
    W3* w = abrirSurtido();
    a->textos.clear();
    prompts.respuestas = {Respuesta::Si};
    w->cmdEntrega->click();
    EXPECT_EQ(a->textos.size(), 1) << a->textos.join('\n').toStdString();
    ASSERT_EQ(prompts.mostrados.size(), 2);
    EXPECT_TRUE(prompts.mostrados[1].texto.contains("Se perdio la conexion con el servidor"));
    EXPECT_EQ(prompts.mostrados[1].titulo, "Error");
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(PlanSurtidoTest, WarehouseWindowListsTheUsersWarehousesAndSuppliesFromTheTickedOnes)
{
    gIdUsuario = QStringLiteral("planif");
    W3* w = abrirSurtido();
    w->cmdAuto->click();
    ASSERT_TRUE(Forms::existe<W4>());
    W4* b = Formulario<W4>();
    EXPECT_TRUE(ventanaConFoco(b));
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(tag(b), "2");
    EXPECT_EQ(b->windowTitle(), "Seleccione bodegas para surtir");
    EXPECT_EQ(b->cmdMarcar->text(), "Marcar Todas");
    EXPECT_EQ(b->Command1->text(), "Desmarcar Todas");
    EXPECT_EQ(b->cmdSurtir->text(), "Surtir");
    EXPECT_EQ(b->Label1->text(), "Solo se muestran bodegas activas, parametrizadas en el modulo de produccion y las que tiene "
                                 "permiso el usuario para entrega de Materia prima y Material de empaque.");
    EXPECT_EQ(b->Label1->palette().color(QPalette::Window), ColorBgr(0xC0FFFF));
    EXPECT_TRUE(enviados().contains("Exec zubGetBodegas @Opcion='26', @IdUsuario='planif'"));
    EXPECT_EQ(b->vsData->TextMatrix(0, W4::ColId), "ID");
    EXPECT_EQ(b->vsData->TextMatrix(0, W4::ColBodega), "Bodega");
    EXPECT_EQ(columna(b->vsData, W4::ColId), (QStringList{"B01", "B02"}));
    EXPECT_EQ(columna(b->vsData, W4::ColBodega), (QStringList{"MATERIA PRIMA", "EMPAQUE"}));
    EXPECT_EQ(b->ListaBodegas(), "");

    // Only the tick can change.
    EXPECT_TRUE(b->vsData->ColEditable(W4::ColCheck));
    EXPECT_FALSE(b->vsData->ColEditable(W4::ColId));
    EXPECT_FALSE(b->vsData->ColEditable(W4::ColBodega));

    b->cmdMarcar->click();
    EXPECT_EQ(b->ListaBodegas(), "B01,B02");
    b->Command1->click();
    EXPECT_EQ(b->ListaBodegas(), "");
    b->vsData->item(0, W4::ColCheck)->setCheckState(Qt::Checked);
    b->vsData->item(1, W4::ColCheck)->setCheckState(Qt::Checked);
    // The list follows the grid's order, as sorted by the user.
    QTest::mouseClick(b->vsData->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(b->vsData->horizontalHeader()->sectionViewportPosition(W4::ColId) + 5, 5));
    QTest::mouseClick(b->vsData->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(b->vsData->horizontalHeader()->sectionViewportPosition(W4::ColId) + 5, 5));
    EXPECT_EQ(columna(b->vsData, W4::ColId), (QStringList{"B02", "B01"}));
    EXPECT_EQ(b->ListaBodegas(), "B02,B01");

    nuevosEnvios();
    b->cmdSurtir->click();
    ASSERT_ESPERAR(!Forms::existe<W4>());
    EXPECT_TRUE(prompts.mostrados.isEmpty());
    const QStringList envios = nuevosEnvios();
    ASSERT_FALSE(envios.isEmpty());
    EXPECT_EQ(envios[0], "Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='planif', @Bodegas='B02,B01'");
    ASSERT_ESPERAR(w->isEnabled());
    EXPECT_TRUE(ventanaConFoco(w));
    EXPECT_EQ(columna(w->vsData, W3::ColMP), (QStringList{"1", "1"}));
    EXPECT_EQ(columna(w->vsData, W3::ColME), (QStringList{"1", "1"}));
    EXPECT_EQ(mostrado(w->vsData, 1, W3::ColME), "100.%");
}

TEST_F(PlanSurtidoTest, SurtirWithNothingTickedOrTheCloseBoxChangesNothing)
{
    for (bool surtir : {true, false}) {
        SCOPED_TRACE(surtir ? "Surtir" : "close box");
        W3* w = abrirSurtido();
        w->cmdAuto->click();
        W4* b = Formulario<W4>();
        EXPECT_TRUE(ventanaConFoco(b));
        nuevosEnvios();
        if (surtir)
            b->cmdSurtir->click();
        else
            b->close();
        ASSERT_ESPERAR(!Forms::existe<W4>());
        ASSERT_ESPERAR(w->isEnabled());
        const QStringList envios = nuevosEnvios();
        EXPECT_EQ(envios.filter("zubSetProduccionMasterPlan").size(), surtir ? 1 : 0);
        if (surtir) {
            EXPECT_EQ(envios.value(0), "Exec zubSetProduccionMasterPlan @Opcion='07', @IdMasterPlan=2, @IdUsuario='admin', @Bodegas=''");
        }
        EXPECT_EQ(sql("SELECT COUNT(*) FROM Entregas WHERE IdOrdenProduccion IN (1015,1016)"), "0");
        w->close();
    }
}

TEST_F(PlanSurtidoTest, AUserWithoutWarehousesGetsAnEmptyList)
{
    gIdUsuario = QStringLiteral("costos");
    abrirSurtido()->cmdAuto->click();
    W4* b = Formulario<W4>();
    EXPECT_EQ(b->vsData->Rows(), 1);
    b->cmdMarcar->click();
    EXPECT_EQ(b->ListaBodegas(), "");
}
