// The planning windows' tick lists as a user works them: a click on a row's check box makes that row
// current, so Down and Space then go on from the clicked row, not from the one current before the click.
#include "ClicCasilla.h"
#include "Foco.h"
#include "PlanningTest.h"
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/frmMov_ExplosionesNew.h"
#include "planning/frmMov_ExplosionesReq.h"
#include "planning/frmMov_MasterPlan03.h"
#include "planning/frmMov_MasterPlan04.h"
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using W4 = frmMov_MasterPlan04;

// A tick list, opened as the user opens it; its check-box column, the key column the window hands on,
// and what the window hands on as ticked.
struct Lista {
    const char* nombre;
    std::function<FlexGrid*(standin::Servidor&)> abrir;
    int colCasilla;
    int colClave;
    std::function<QString(FlexGrid*)> resultado;
};

// PM10's plan 2, "Auto Surtido": its warehouses; "Surtir" sends the ticked ones.
FlexGrid* bodegas(standin::Servidor& srv)
{
    // Two more warehouses that supply production, so the list has a fifth row.
    srv.query(QStringLiteral("INSERT INTO Bodegas (IdBodega, Nombre) VALUES ('B90', 'BODEGA PRUEBA 1'), ('B91', 'BODEGA PRUEBA 2')"));
    srv.query(QStringLiteral("INSERT INTO BodegasParametro (TipoParametro, IdBodega) VALUES ('ProMP', 'B90'), ('ProMP', 'B91')"));
    auto* w = Formulario<frmMov_MasterPlan03>();
    setTag(w, QStringLiteral("2"));
    mostrar(w);
    if (!ventanaConFoco(w))
        return nullptr;
    w->cmdAuto->click();
    auto* b = Formulario<W4>();
    return ventanaConFoco(b) ? b->vsData : nullptr;
}

// PM8, "Nueva", a double-click on "Requerimientos": the requisitions offered for exploding.
FlexGrid* requerimientos(standin::Servidor& srv)
{
    // Six more confirmed requisitions no explosion took, so the list has a fifth row.
    for (int i = 1; i <= 6; ++i)
        srv.query(QStringLiteral("INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado) "
                                          "VALUES (%1, '2025-03-01 00:00:00', 'REQUERIMIENTO %1', 'C')")
                               .arg(9000 + i));
    auto* lista = Formulario<frmMov_ExplosionesCon>();
    mostrar(lista);
    if (!ventanaConFoco(lista))
        return nullptr;
    lista->NuevaExplosion();
    auto* nueva = Formulario<frmMov_ExplosionesNew>();
    if (!ventanaConFoco(nueva))
        return nullptr;
    if (!clicRealEn(nueva->Requerimientos, nueva->Requerimientos->rect(), 2))
        return nullptr;
    auto* req = Formulario<frmMov_ExplosionesReq>();
    return ventanaConFoco(req) ? req->vsData : nullptr;
}

// "Grabar" clicked: the box "Requerimientos" of the new explosion reads the ticked ones.
QString grabarRequerimientos(FlexGrid*)
{
    QPushButton* b = Formulario<frmMov_ExplosionesReq>()->btActualizar;
    if (!clicRealEn(b, b->rect()))
        return QStringLiteral("(the click on Grabar missed)");
    auto* nueva = Formulario<frmMov_ExplosionesNew>();
    (void)QTest::qWaitFor([] { return !Forms::existe<frmMov_ExplosionesReq>(); });
    return nueva->Requerimientos->text();
}

const Lista kListas[] = {
    {"Bodegas_AutoSurtido", &bodegas, W4::ColCheck, W4::ColId, [](FlexGrid*) { return Formulario<W4>()->ListaBodegas(); }},
    {"Requerimientos_Explosion", &requerimientos, frmMov_ExplosionesReq::ColCheck, frmMov_ExplosionesReq::ColNumero,
     &grabarRequerimientos},
};

void PrintTo(const Lista& l, std::ostream* os) { *os << l.nombre; }

class CasillasVentanas : public PlanningTest, public ::testing::WithParamInterface<Lista> {};

} // namespace

// The fifth row current; a click on row 2's box ticks row 2 and makes it current, highlighted alone; Down
// and Space tick row 3, never the fifth. A click on row 4's box and Space turn row 4 back. The window hands
// on rows 2 and 3.
TEST_P(CasillasVentanas, DownAndSpaceGoOnFromTheRowWhoseBoxWasClicked)
{
    const Lista& l = GetParam();
    FlexGrid* g = l.abrir(servidor());
    ASSERT_TRUE(g) << "the list did not open";
    const int ultima = g->Rows() - 1;
    ASSERT_GE(ultima, 5) << "the fixture needs five rows";
    const int desde = 5;
    g->setFocus();
    ASSERT_TRUE(conFoco(g));
    for (int i = 0; i < desde; ++i)
        teclaReal(Qt::Key_Down, "Down");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->Row() == desde; })) << "current row " << g->Row();
    auto marcada = [&](int f) { return g->CellChecked(f, l.colCasilla); };
    auto casilla = [&](int f) { return g->model()->index(f - g->FixedRows(), l.colCasilla); };

    ASSERT_TRUE(clicEnCasilla(g, casilla(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return marcada(2); })) << "the click missed the box";
    EXPECT_EQ(g->Row(), 2);
    for (int f = 1; f <= ultima; ++f)
        EXPECT_EQ(g->FilaResaltada(f), f == 2) << "highlight on row " << f;
    teclaReal(Qt::Key_Down, "Down");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->Row() == 3; })) << "current row " << g->Row();
    teclaReal(Qt::Key_Space, "space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return marcada(3); })) << "Space did not tick the row under the clicked one";
    EXPECT_FALSE(marcada(desde)) << "Space ticked the row current before the click";

    // Row 4's box, then Space: row 4 turns back, rows 2 and 3 stay ticked.
    ASSERT_TRUE(clicEnCasilla(g, casilla(4)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return marcada(4); })) << "the click missed the box";
    EXPECT_EQ(g->Row(), 4);
    teclaReal(Qt::Key_Space, "space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !marcada(4); })) << "Space did not turn the clicked row";
    EXPECT_TRUE(marcada(2) && marcada(3));
    EXPECT_FALSE(marcada(desde));

    // Read before the window hands them on: it may close.
    const QString esperado = g->TextMatrix(2, l.colClave) + QLatin1Char(',') + g->TextMatrix(3, l.colClave);
    EXPECT_EQ(l.resultado(g), esperado);
}

INSTANTIATE_TEST_SUITE_P(Listas, CasillasVentanas, ::testing::ValuesIn(kListas),
                         [](const ::testing::TestParamInfo<Lista>& i) { return std::string(i.param.nombre); });
