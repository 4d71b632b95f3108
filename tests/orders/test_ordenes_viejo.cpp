/*
 * Drives the older production-order print window and the warehouse pick window directly, and runs
 * two report layouts on hand-built answers, checking what each sends to the server and what it
 * records. Before each test the fixture sets the login company, the logo index and the user.
 * ventanaImpresion opens the print window with an order in its tag. imprimir clicks one of the
 * window's labels and returns the recorded pages of the one preview that click must add to
 * prompts.reportes. The tests call nuevosEnvios before an action, so that the next call returns
 * only what that action sent.
 */
#include "OrdenesTest.h"
#include "orders/arMov_OrdenProduccionME.h"
#include "orders/frmMov_CierreProduccion.h"
#include "orders/frmMov_OrdenesPrint.h"
#include "platform/ListView.h"
#include "platform/reportes/Documento.h"
#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using reportes::Grabacion;

// The older print window and the warehouse pick, opened directly (nothing in the program opens them).
class OrdenesViejoTest : public OrdenesTest {
protected:
    // The base setup runs first. gNomCorp and gIdUsuario set after it are what the material sheets
    // print, in NomCorp and in the user signature fields.
    void SetUp() override
    {
        OrdenesTest::SetUp();
        gNomCorp = QStringLiteral("PLANTA DEMOSTRACION, S.A.");
        gLogoIndex = 2;
        gIdUsuario = QStringLiteral("planif");
    }

    // The tag carries the order number. Tests change it between prints, so the order printed is
    // whatever the tag holds when a label is clicked. The active-window check is an EXPECT, so the
    // window is returned even when that check fails.
    frmMov_OrdenesPrint* ventanaImpresion(int orden)
    {
        auto* w = Formulario<frmMov_OrdenesPrint>();
        setTag(w, QString::number(orden));
        mostrar(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Clicks a label of the print window; the recorded pages of the preview it opened.
    Grabacion imprimir(frmMov_OrdenesPrint* w, int indice)
    {
        // Counts the previews before the click, because exactly one must be added. When none is
        // added, an empty Grabacion is returned, so the caller's checks fail on their content and
        // last() is never read from an unchanged list.
        const auto antes = prompts.reportes.size();
        QTest::mouseClick(w->lblPrint[indice], Qt::LeftButton);
        EXPECT_EQ(prompts.reportes.size(), antes + 1) << prompts.textos().join('\n').toStdString();
        return prompts.reportes.size() == antes ? Grabacion() : prompts.reportes.last()->grabar();
    }

    // Runs raw SQL on the test server and drops the answer. The tests use it to seed rows; ?1 and
    // ?2 in the text bind the args in order.
    void ejecutar(const QString& s, const QVector<db::Value>& args = {}) { servidor().query(s, args); }
};

// The detail label is clicked once for each order, and the tag is switched before each click.
TEST_F(OrdenesViejoTest, DetailPrintsTheTypeZeroDocumentWhateverTheOrderType)
{
    auto* w = ventanaImpresion(1001);
    EXPECT_EQ(w->windowTitle(), "Imprimir Orden de Produccion");
    QStringList captions;
    // Captions are collected in label order, which is also the index order imprimir uses; index 3,
    // Regresar, is clicked in a later test.
    for (QLabel* l : w->lblPrint)
        captions << l->text();
    EXPECT_EQ(captions, QStringList({"Detalle de la Orden", "Materia Prima", "Material de Empaque", "Regresar"}));

    // Null type, packaging, manufacturing, fractioning: always "ORDEN DE PRODUCCION" with the version row.
    for (int orden : {1013, 1001, 1014, 1003}) {
        SCOPED_TRACE(orden);
        setTag(w, QString::number(orden));
        // Drops the calls from the previous pass, so the check below sees only this print's calls.
        nuevosEnvios();
        const Grabacion g = imprimir(w, 0);
        EXPECT_EQ(prompts.mostrados.last().titulo, "ORDEN DE PRODUCCION");
        EXPECT_EQ(g.delControl("lTitulo"), QStringList{"ORDEN DE PRODUCCION"});
        EXPECT_EQ(g.delControl("lCodigo"), QStringList{"PR-R024"});
        EXPECT_EQ(g.delControl("lVersion"), QStringList{QString::fromUtf8("Versión:")});
        EXPECT_EQ(g.delControl("lMateriales").size(), 2) << "raw and packing material";
        const QStringList env = nuevosEnvios();
        // The procedure gets the tag's order number, so each pass checks that its own order was
        // asked for.
        EXPECT_TRUE(env.contains(QStringLiteral("Exec zubRepProduccionOrdenI @Opcion='01', @IdOrdenProduccion=%1").arg(orden)));
        EXPECT_FALSE(env.join('\n').contains("TIPOORDEN")) << "the order's type is not asked";
    }
}

TEST_F(OrdenesViejoTest, MaterialSheetsGroupTheLotsUnderEachMaterialWithTheLoginCompanyData)
{
    // 1001: three lots of sugar and one of citric acid; flavour and colour have none yet.
    const QString azucar = sql("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=1001 AND IdArticulo='MP-001'");
    const QString acido = sql("SELECT IdTabla FROM OrdenMateriales WHERE IdOrdenProduccion=1001 AND IdArticulo='MP-002'");
    // The sugar material line gets three deliveries: lot 801 and lot 802 in B01 with state 'E',
    // and lot 801 again in B04 with state 'P'. The acid line gets one. Sugar's delivered 150.00 is
    // the 100 + 50 of the two B01/'E' rows. The B04/'P' row still prints its 50 as a lot line but
    // is left out of that total.
    ejecutar(QStringLiteral("INSERT INTO Entregas (IdOrdenProduccion, IdOrdenMaterial, Tipo, IdPresentacion, IdLote, IdBodega,"
                            " Cantidad, CantidadKU, Estado, CostoKU) VALUES (1001,?1,'S1MP',101,801,'B01',2,100,'E',8),"
                            " (1001,?1,'S1MP',101,802,'B01',1,50,'E',8), (1001,?1,'S1MP',101,801,'B04',1,50,'P',8),"
                            " (1001,?2,'S1MP',102,803,'B01',1,25,'E',15)"),
             {azucar.toLongLong(), acido.toLongLong()});
    // The older sheets ignore Quorvalend: they carry the login's company.
    ejecutar(QStringLiteral("INSERT INTO Parametros (Parametro, Valor) VALUES ('Quorvalend','S')"));
    auto* w = ventanaImpresion(1001);
    // Drops the window's opening calls, so the next comparison sees only the print call.
    nuevosEnvios();

    Grabacion g = imprimir(w, 1);
    // Printing Materia Prima sends exactly one call, with option '02'.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetOrdenProduccion @Opcion='02', @IdOrdenProduccion=1001"});
    EXPECT_EQ(g.delControl("NomCorp"), QStringList{gNomCorp});
    EXPECT_EQ(g.delControl("fTransaccion"), QStringList{"ORDEN DE PRODUCCION"});
    EXPECT_EQ(g.delControl("lSeccion"), QStringList{"Explosion de Materiales"});
    EXPECT_EQ(g.delControl("lCantidades"), QStringList{"Cantidad de Materia Prima en Kilos"});
    EXPECT_EQ(g.delControl("fFecha"), QStringList{"17-feb-2025"});
    EXPECT_EQ(g.delControl("fNumeroLote"), QStringList{"L1001"});
    // One group header per material, one detail line per lot under it.
    EXPECT_EQ(g.delControl("fCodigo"), QStringList({"MP-001", "MP-002", "MP-003", "MP-004"}));
    EXPECT_EQ(g.delControl("fPorcentaje"), QStringList({"85.0000%", "10.0000%", "4.0000%", "1.0000%"}));
    EXPECT_EQ(g.delControl("fCantidadReq"), QStringList({"171.72", "20.20", "8.25", "2.02"}));
    EXPECT_EQ(g.delControl("fCantidadDes"), QStringList({"150.00", "25.00", "0.00", "0.00"}));
    // There are six lot lines: four for the two delivered materials, in delivery order, then one
    // blank line each for flavour and colour, which have no delivery and print 0.00 kilos.
    EXPECT_EQ(g.delControl("fLote"), QStringList({"L-AZ-2410", "L-AZ-2312", "L-AZ-2410", "L-AC-2501", "", ""}));
    EXPECT_EQ(g.delControl("fCantK"), QStringList({"100.00", "50.00", "50.00", "25.00", "0.00", "0.00"}));
    EXPECT_EQ(g.delControl("fUsuario"), QStringList{"planif"}) << "the signatures in the page footer";
    EXPECT_EQ(g.delControl("lUsuario"), QStringList{"planif"});
    EXPECT_EQ(g.delControl("lProcedimiento"), QStringList{"Procedimiento"});
    EXPECT_EQ(g.delControl("fPagina"), QStringList{"1"});

    g = imprimir(w, 2);
    // The packing sheet sends one call, with option '08'.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetOrdenProduccion @Opcion='08', @IdOrdenProduccion=1001"});
    EXPECT_EQ(g.delControl("lSeccion"), QStringList{"Material de Empaque"});
    EXPECT_EQ(g.delControl("fIdArticulo"), QStringList({"ME-001", "ME-004", "ME-003", "ME-002"}));
    EXPECT_EQ(g.delControl("lDetalle").size(), 4) << "a detail under each material";
    EXPECT_EQ(g.delControl("fUsuario"), QStringList{"planif"}) << "the signatures at the end";
    EXPECT_EQ(g.delControl("lhMateria Prima"), QStringList{"Materia Prima"});
    EXPECT_EQ(g.delControl("lh%"), QStringList{}) << "no percentage on packing material";
    EXPECT_EQ(g.imagenes, 1 + 1) << "the logo and the footer's picture; no material has a picture";

    // "Regresar" closes; the order list gets the focus back but stays as it was.
    auto* lista = abrirLista();
    // The list is disabled by hand before Regresar. The check after the click shows that closing
    // this window does not enable it again, unlike Grabar in the warehouse pick.
    lista->setEnabled(false);
    QTest::mouseClick(w->lblPrint[3], Qt::LeftButton);
    // Lets queued events run before the check that the window no longer exists.
    QApplication::processEvents();
    EXPECT_FALSE(Forms::existe<frmMov_OrdenesPrint>());
    EXPECT_FALSE(lista->isEnabled());
}

TEST_F(OrdenesViejoTest, ThePictureColumnOfAPackingMaterialShowsUnderIt)
{
    // Builds a 40x20 red PNG in memory. It goes in as the Picture bytes of the first row only; the
    // second row has a null value there.
    QImage foto(40, 20, QImage::Format_RGB32);
    foto.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "PNG");

    const QStringList columnas = {"IdRef", "IdArticulo", "Articulo", "Lote", "CantK", "Detalle", "Picture"};
    db::Answer datos(columnas, {{db::Value(qint64(1)), db::Value(QStringLiteral("ME-001")), db::Value(QStringLiteral("BOLSA")),
                                 db::Value(QString()), db::Value(10.0), db::Value(QStringLiteral("IMPRESA")), db::Value(png)},
                                {db::Value(qint64(2)), db::Value(QStringLiteral("ME-004")), db::Value(QStringLiteral("ETIQUETA")),
                                 db::Value(QString()), db::Value(5.0), db::Value(QString()), db::Value()}});
    // The report runs with no window and no server call; setDatos hands it the answer directly.
    arMov_OrdenProduccionME r;
    r.setDatos(datos);
    const auto doc = r.ejecutar();
    QVector<QImage> fotos;
    // Scans the drawing operations of every page for those on control "Picture". Exactly one must
    // exist, and its pixel (5,5) must be red, which shows the PNG bytes were decoded into the
    // drawn image.
    for (const reportes::Pagina& p : doc->listaPaginas())
        for (const reportes::Operacion& op : p.operaciones)
            if (op.control == QLatin1String("Picture"))
                fotos << op.imagen;
    ASSERT_EQ(fotos.size(), 1) << "only the material with a picture shows one";
    EXPECT_EQ(fotos.first().pixelColor(5, 5), QColor(Qt::red));
    // fDetalle prints once per row, including the empty text of the second row.
    EXPECT_EQ(doc->grabar().delControl("fDetalle"), QStringList({"IMPRESA", ""}));
}

TEST_F(OrdenesViejoTest, WarehousePickListsProductionWarehousesAndReloadsOnEachActivation)
{
    auto* lista = abrirLista();
    // Disabled by hand here; the last check shows that Grabar enables it again.
    lista->setEnabled(false);
    nuevosEnvios();
    auto* w = Formulario<frmMov_CierreProduccion>();
    mostrar(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), "Seleccione Bodega donde Entregara Produccion");
    EXPECT_EQ(w->lvData->colTitulo(0), "Codigo");
    EXPECT_EQ(w->lvData->colTitulo(1), "Bodega");
    // Showing the window sends one call, with option 'M'.
    EXPECT_EQ(nuevosEnvios(), QStringList{"Exec zubGetBodegas @OPCION='M'"});
    // Items of the ListView are numbered from 1 to count(), so the loop starts at 1. Each row
    // becomes "code|name".
    auto filas = [&] {
        QStringList out;
        for (int i = 1; i <= w->lvData->count(); ++i)
            out << ListView::texto(w->lvData->ListItem(i), 0) + "|" + ListView::texto(w->lvData->ListItem(i), 1);
        return out;
    };
    EXPECT_EQ(filas(), QStringList{"B03|PRODUCTO TERMINADO"});

    // A new finished-product warehouse shows the next time the window becomes active.
    ejecutar(QStringLiteral("INSERT INTO Bodegas (IdBodega, Nombre, Estado, Saldos, Envases) VALUES ('B07','PT NORTE','A','N','N')"));
    // Both rows are inserted: the warehouse itself, then its 'ProPT' parameter row.
    ejecutar(QStringLiteral("INSERT INTO BodegasParametro (TipoParametro, IdBodega) VALUES ('ProPT','B07')"));
    // Still one row, because the inserts alone do not refresh the grid; only the activation below
    // reloads it.
    EXPECT_EQ(filas().size(), 1);
    w->activar();
    EXPECT_EQ(filas(), QStringList({"B03|PRODUCTO TERMINADO", "B07|PT NORTE"}));

    // "Grabar" saves nothing and passes nothing on: it closes, and the order list is usable again.
    nuevosEnvios();
    // This is the button the comment above calls Grabar.
    w->btActualizar->click();
    QApplication::processEvents();
    EXPECT_FALSE(Forms::existe<frmMov_CierreProduccion>());
    EXPECT_TRUE(nuevosEnvios().isEmpty());
    EXPECT_TRUE(lista->isEnabled());
}

TEST_F(OrdenesViejoTest, ThePresentationsLayoutTotalsTheKilosOfItsLines)
{
    // Both rows carry CantidadProd 300, but it prints once. fTotalKilos 300.00 is the sum of the
    // lines' Kilos, 100 + 200.
    const QStringList columnas = {"TRANSACCION", "CantidadProd", "Presentacion", "Cantidad", "Kilos", "Observaciones", "Usuario"};
    db::Answer datos(columnas, {{db::Value(QStringLiteral("ORDEN DE PRODUCCION")), db::Value(300.0), db::Value(QStringLiteral("1 KG")),
                                 db::Value(100.0), db::Value(100.0), db::Value(QStringLiteral("URGENTE")), db::Value(QStringLiteral("planif"))},
                                {db::Value(QStringLiteral("ORDEN DE PRODUCCION")), db::Value(300.0), db::Value(QStringLiteral("500 G")),
                                 db::Value(400.0), db::Value(200.0), db::Value(QStringLiteral("URGENTE")), db::Value(QStringLiteral("planif"))}});
    arMov_OrdenProduccion r;
    r.setDatos(datos);
    const Grabacion g = r.ejecutar()->grabar();
    EXPECT_EQ(g.delControl("lSeccion"), QStringList{"Detalle de Orden"});
    EXPECT_EQ(g.delControl("fCantidadProd"), QStringList{"300.00"});
    EXPECT_EQ(g.delControl("fKilos"), QStringList({"100.00", "200.00"}));
    EXPECT_EQ(g.delControl("fTotalKilos"), QStringList{"300.00"});
    EXPECT_EQ(g.delControl("fObservaciones"), QStringList{"URGENTE"});
    EXPECT_EQ(g.delControl("fUsuario"), QStringList{"planif"});
}
