/*
 * Tests the posting of a costed production order to the ERP through EnviaOrdenSAP, with the ERP
 * gateway replaced by a fake that records every call. SetUp writes the ERP logins to QxConfig.Ini
 * and seeds the company and series parameters. It then closes and costs order 1007 and installs
 * the fake. Each test opens the costing detail for an order and passes that window to
 * EnviaOrdenSAP. The tests check the connection, the issue and receipt documents, the statements
 * sent, what OrdenesErp keeps, and the one message shown for each refusal.
 */
#include "orders/OrdenesTest.h"
#include "closing/EnviaOrdenSAP.h"
#include "closing/frmMov_OrdenConta.h"
#include "closing/frmMov_OrdenContaDet.h"
#include "platform/core/IniFile.h"
#include "server/StandIn.h"

namespace {

// Records what the posting asks of the ERP; answers as each case sets it.
class PasarelaGrabadora : public erp::Pasarela {
public:
    // Every gateway call in order, with agregar tagged by the document type's numeric value, so a
    // case compares the whole sequence at once.
    QStringList llamadas;
    // The last connection passed to conectar, kept so the test can check the logins that were read
    // from the settings.
    erp::Conexion conexion;
    // Every document added, in order; claveAgregada uses its size to pick the key of the latest
    // one.
    QVector<erp::Documento> documentos;
    // Returned by conectar; 0 lets the posting go on, and the "no connection" case sets -3.
    int alConectar = 0;
    QList<int> alAgregar;               // results of each add, in turn (0 when none left)
    QStringList claves = {"5501", "7702"}; // key of the 1st, 2nd document added
    // What ultimoError reports for any failure; refusal messages combine its number and text, as
    // in "-5 - ERROR DEL ERP".
    erp::Error error{-5, QStringLiteral("ERROR DEL ERP")};
    // Optional hook that conectar runs after recording the connection, so a case can change the
    // database between connecting and adding.
    std::function<void()> alConectarHacer;

    int conectar(const erp::Conexion& c) override
    {
        llamadas << "conectar";
        conexion = c;
        if (alConectarHacer)
            alConectarHacer();
        return alConectar;
    }
    erp::Error ultimoError() const override { return error; }
    int agregar(const erp::Documento& d) override
    {
        llamadas << QStringLiteral("agregar %1").arg(int(d.tipo));
        documentos << d;
        // Each add consumes one queued result; with {0, -10} the first add succeeds and the second
        // fails.
        return alAgregar.isEmpty() ? 0 : alAgregar.takeFirst();
    }
    // After one add, index 0 gives "5501", and after two, index 1 gives "7702"; QStringList::value
    // returns an empty string for index -1 or past the end.
    QString claveAgregada() const override { return claves.value(int(documentos.size()) - 1); }
    void desconectar() override { llamadas << "desconectar"; }
};

// Joins a line's fields with | so expected lines compare as text; price, expiry and production
// dates are appended only when a price is set, which in these cases is only the receipt line.
QString linea(const erp::Linea& l)
{
    QString s = QStringLiteral("%1|%2|%3|%4|lote %5 %6").arg(l.articulo, l.bodega, l.cuenta).arg(l.cantidad).arg(l.lote.numero).arg(l.lote.cantidad);
    if (l.precio)
        s += QStringLiteral("|precio %1|vence %2|prod %3")
                 .arg(*l.precio)
                 .arg(l.lote.vence.toString(Qt::ISODate), l.lote.produccion.toString(Qt::ISODate));
    return s;
}

// The ERP posting of a costed order, from its costing detail, with the ERP logins in QxConfig.Ini.
class EnviaSapTest : public OrdenesTest {
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        gIdUsuario = QStringLiteral("costos");
        // The logins go under the ERP section of QxConfig.Ini in the test home, and the first test
        // expects them back in the connection.
        ini::Contenido c(home() + "/QxConfig.Ini");
        for (const auto& [k, v] : {std::pair{"SERVIDOR", "erp.planta.local"}, {"USUARIO_BD", "lector_erp"},
                                   {"CLAVE_BD", "Bd-7731-x"}, {"USUARIO", "contador"}, {"CLAVE", "Erp-2290"},
                                   {"SERVICIO", "127.0.0.1:30000"}})
            c.escribir("ERP", k, v);
        ASSERT_TRUE(c.guardar());
        // SapDB names the company database; SapSalidas and SapEntradas are the series checked as
        // 25 on the issue and 26 on the receipt.
        for (const auto& [p, v] : {std::pair{"SapDB", "EMPRESA_DEMO"}, {"SapSalidas", "25"}, {"SapEntradas", "26"}})
            servidor().query("INSERT INTO Parametros (Parametro, Valor) VALUES (?,?)", {QString(p), QString(v)});
        // 1007 goes through its final closing and its costing, as the closing and costing windows do.
        llamar("Exec zubSetProduccionGeneraDevolucion @IdOrdenProduccion=1007, @IdUsuario='costos'");
        llamar("Exec zubGetOrdenProduccion @Opcion='25', @IdOrdenProduccion=1007");
        // The fixture keeps a raw pointer to inspect the fake while setPasarela takes ownership,
        // so gp is meaningful only while this fake stays installed.
        gp = new PasarelaGrabadora;
        erp::setPasarela(std::unique_ptr<erp::Pasarela>(gp));
    }
    void TearDown() override
    {
        // Resetting the gateway before the base teardown releases the fake installed by SetUp or
        // by a case.
        erp::setPasarela(nullptr);
        OrdenesTest::TearDown();
    }

    db::Answer llamar(const QString& texto) { return servidor().call(standin::parsearExec(texto)); }

    // Opens the list, then the detail tagged with the order number as its child, waits until it is
    // active, and drains nuevosEnvios so statements sent while loading are not counted by envios
    // later.
    frmMov_OrdenContaDet* abrirDetalle(int orden)
    {
        auto* l = Formulario<frmMov_OrdenConta>();
        mostrar(l);
        auto* d = Formulario<frmMov_OrdenContaDet>();
        setTag(d, QString::number(orden));
        mostrarHijo(d, l);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        nuevosEnvios();
        return d;
    }
    // Keeps only the statements sent since the last drain that contain que.
    QStringList envios(const char* que)
    {
        QStringList out;
        for (const QString& s : nuevosEnvios())
            if (s.contains(QLatin1String(que)))
                out << s;
        return out;
    }

    PasarelaGrabadora* gp = nullptr;
};

} // namespace

TEST_F(EnviaSapTest, PostsTheIssueAndTheReceiptOfACostedOrderAndRecordsTheirNumbers)
{
    const struct {
        int orden;
        QStringList llamadas;
        QStringList salida;   // issue lines, empty = no issue
        QString entrada;      // the receipt line
        QStringList sap;      // option numbers sent, in order
    } casos[] = {
        // Closed and costed here: three sacks delivered, one returned; the bags of the packing line.
        {1007, {"conectar", "agregar 60", "agregar 59", "desconectar"},
         {"MP-001|B01|_SYS00000000096|100|lote L-AZ-2410 100", "ME-001|B02|_SYS00000000096|100|lote  100"},
         "7401003003049|B03|_SYS00000000096|100|lote L1007 100|precio %1|vence 2027-02-23|prod 2025-02-23",
         {"1", "3", "2", "7", "4", "5", "8", "6"}},
        // Seeded closed and costed: two sacks and the bags it was delivered, and its production.
        {1008, {"conectar", "agregar 60", "agregar 59", "desconectar"},
         {"MP-001|B01|_SYS00000000096|100|lote L-AZ-2410 100", "ME-001|B02|_SYS00000000096|100|lote  100"},
         "7401003003049|B03|_SYS00000000096|100|lote L1008 100|precio %1|vence 2027-02-24|prod 2025-02-24",
         {"1", "3", "2", "7", "4", "5", "8", "6"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        // Clears the calls and documents but not the keys, so each case again gets 5501 for its
        // issue and 7702 for its receipt.
        gp->llamadas.clear();
        gp->documentos.clear();
        // Option 28 reads the order's production cost, which the receipt line must carry as its
        // price through the %1 in entrada.
        const double costo = llamar(QStringLiteral("Exec zubGetOrdenProduccion @Opcion='28', @IdOrdenProduccion=%1").arg(c.orden))
                                 .value(0, QStringLiteral("CostoProduccion"))
                                 .toDouble();
        auto* d = abrirDetalle(c.orden);
        EXPECT_TRUE(EnviaOrdenSAP(d));
        EXPECT_TRUE(mensajes().isEmpty());
        EXPECT_EQ(gp->llamadas, c.llamadas);

        // The logins from the settings, the company database from SapDB.
        EXPECT_EQ(gp->conexion.servidor, "erp.planta.local");
        EXPECT_EQ(gp->conexion.usuarioBd, "lector_erp");
        EXPECT_EQ(gp->conexion.claveBd, "Bd-7731-x");
        EXPECT_EQ(gp->conexion.usuario, "contador");
        EXPECT_EQ(gp->conexion.baseEmpresa, "EMPRESA_DEMO");
        EXPECT_EQ(gp->conexion.tipoServidor, 10);
        EXPECT_EQ(gp->conexion.idioma, 25);
        EXPECT_FALSE(gp->conexion.confianza);

        const QString n = QString::number(c.orden);
        int i = 0;
        // An empty salida means no issue document, so the receipt would then be the first document
        // added and i stays 0.
        if (!c.salida.isEmpty()) {
            const erp::Documento& s = gp->documentos[i++];
            EXPECT_EQ(s.tipo, erp::TipoDocumento::Salida);
            EXPECT_EQ(s.fecha, QDate(2025, 3, 5));
            EXPECT_EQ(s.fechaContable, QDate(2025, 3, 5));
            EXPECT_EQ(s.serie, 25);
            EXPECT_EQ(s.referencia, n);
            EXPECT_EQ(s.comentarios, "MATERIA PRIMA Y MATERIAL DE EMPAQUE, ORDEN DE PRODUCCION NO. " + n);
            QStringList lineas;
            for (const erp::Linea& l : s.lineas)
                lineas << linea(l);
            EXPECT_EQ(lineas, c.salida);
        }
        // i is 1 after an issue, so this is the second document in both cases here.
        const erp::Documento& e = gp->documentos[i];
        EXPECT_EQ(e.tipo, erp::TipoDocumento::Entrada);
        EXPECT_EQ(e.serie, 26);
        EXPECT_EQ(e.referencia, n);
        EXPECT_EQ(e.comentarios, "PRODUCTO TERMINADO, ORDEN DE PRODUCCION NO. " + n);
        ASSERT_EQ(e.lineas.size(), 1);
        EXPECT_GT(costo, 0);
        EXPECT_EQ(linea(e.lineas[0]), c.entrada.arg(costo));

        // The statements in the Part's order; each key recorded with the option that follows its document.
        QStringList sap;
        // For each statement, takes the text between "@Opcion=" and the next comma; "...
        // @Opcion=6, @IdOrdenProduccion=1007, ..." gives "6".
        const QStringList enviadosSap = envios("zubGetOrdenProduccionSAP");
        for (const QString& s : enviadosSap)
            sap << s.section(QStringLiteral("@Opcion="), 1).section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(sap, c.sap);
        // The receipt's key depends on its position: second added gets 7702, first added would get
        // 5501.
        const QString claveEntrada = c.salida.isEmpty() ? "5501" : "7702";
        EXPECT_EQ(enviadosSap.last(), QStringLiteral("Exec zubGetOrdenProduccionSAP @Opcion=6, @IdOrdenProduccion=%1, @IdSAP=%2")
                                          .arg(n, claveEntrada));
        // IFNULL turns a missing issue key into 0, so a receipt-only order would read "0/5501";
        // both cases here read "5501/7702".
        EXPECT_EQ(sql("SELECT IFNULL(IdSapSalida,0) || '/' || IdSapEntrada FROM OrdenesErp WHERE IdOrdenProduccion=?", {c.orden}),
                  (c.salida.isEmpty() ? "0/" : "5501/") + claveEntrada);

        // Then the cost list is reloaded and the detail closes; nothing is left to post.
        QApplication::processEvents();
        EXPECT_FALSE(Forms::existe<frmMov_OrdenContaDet>());
        EXPECT_TRUE(enviados().contains("Exec zubGetOrdenProduccion @Opcion='09', @Estado='F'"));
        // Options 1 and 3 report 0 once the order is posted; the last test shows option 1
        // reporting 1 for an unposted order.
        EXPECT_EQ(llamar("Exec zubGetOrdenProduccionSAP @Opcion=1, @IdOrdenProduccion=" + n).value(0, 0).toInt(), 0);
        EXPECT_EQ(llamar("Exec zubGetOrdenProduccionSAP @Opcion=3, @IdOrdenProduccion=" + n).value(0, 0).toInt(), 0);
        // No statement sent may carry either password from the settings.
        for (const QString& s : enviados())
            for (const char* secreto : {"Bd-7731-x", "Erp-2290"})
                EXPECT_FALSE(s.contains(QLatin1String(secreto)));
    }
}

TEST_F(EnviaSapTest, EachRefusalIsShownDisconnectsAndLeavesTheDetailOpen)
{
    const struct {
        const char* caso;
        std::function<void(PasarelaGrabadora&)> preparar;
        QString mensaje;
        QStringList llamadas;
        const char* registrado; // OrdenesErp afterwards: issue/receipt numbers
    } casos[] = {
        {"no connection", [](PasarelaGrabadora& g) { g.alConectar = -3; g.error = {-3, "SIN LICENCIA"}; },
         "-3 - SIN LICENCIA", {"conectar", "desconectar"}, ""},
        {"issue not added", [](PasarelaGrabadora& g) { g.alAgregar = {-10}; },
         "Al Operar la salida de mp/pe: -5 - ERROR DEL ERP", {"conectar", "agregar 60", "desconectar"}, ""},
        {"issue without key", [](PasarelaGrabadora& g) { g.claves = {"0"}; },
         "Ha ocurrido un error al operar la salida en SAP", {"conectar", "agregar 60", "desconectar"}, ""},
        {"receipt not added", [](PasarelaGrabadora& g) { g.alAgregar = {0, -10}; },
         "Al Operar la entrada de producto terminado: -5 - ERROR DEL ERP",
         {"conectar", "agregar 60", "agregar 59", "desconectar"}, "5501/"},
        {"receipt without key", [](PasarelaGrabadora& g) { g.claves = {"5501", ""}; },
         "Ha ocurrido un error al operar la orden en SAP", {"conectar", "agregar 60", "agregar 59", "desconectar"},
         "5501/"},
        // Another workstation posted the issue meanwhile: the check refuses before anything is added.
        {"issue posted meanwhile",
         [this](PasarelaGrabadora& g) {
             // Runs inside conectar, recording issue key 9 for order 1007 through option 4, so the
             // issue is already registered when the posting checks it.
             g.alConectarHacer = [this] {
                 llamar("Exec zubGetOrdenProduccionSAP @Opcion=4, @IdOrdenProduccion=1007, @IdSAP=9");
             };
         },
         "La salida de la orden 1007 ya fue registrada en el ERP (documento 9)", {"conectar", "desconectar"}, "9/"},
        {"no issue series", [this](PasarelaGrabadora&) { servidor().query("UPDATE Parametros SET Valor='' WHERE Parametro='SapSalidas'"); },
         "El parametro SapSalidas no tiene un numero de serie valido", {"conectar", "desconectar"}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts with no recorded ERP numbers and a valid issue series, since the "no
        // issue series" case blanks SapSalidas.
        servidor().query("DELETE FROM OrdenesErp");
        servidor().query("UPDATE Parametros SET Valor='25' WHERE Parametro='SapSalidas'");
        // A fresh fake per case keeps queued results, keys and hooks from leaking into the next
        // case.
        auto* g = new PasarelaGrabadora;
        erp::setPasarela(std::unique_ptr<erp::Pasarela>(g));
        c.preparar(*g);
        auto* d = abrirDetalle(1007);
        // Every refusal returns false, shows exactly one message, disconnects, and keeps only the
        // keys obtained before the failure.
        EXPECT_FALSE(EnviaOrdenSAP(d));
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(g->llamadas, c.llamadas);
        // The outer IFNULL yields an empty string when no row exists; the inner ones give "5501/"
        // when only the issue was recorded.
        EXPECT_EQ(sql("SELECT IFNULL((SELECT IFNULL(IdSapSalida,'') || '/' || IFNULL(IdSapEntrada,'') FROM OrdenesErp"
                      " WHERE IdOrdenProduccion=1007),'')"),
                  c.registrado);
        QApplication::processEvents();
        EXPECT_TRUE(Forms::existe<frmMov_OrdenContaDet>()) << "the detail stays open";
    }
}

TEST_F(EnviaSapTest, TheShippedGatewaySaysTheErpIsNotAvailableHere)
{
    // With nullptr the posting uses the gateway that reports -1 and the PasarelaNoDisponible
    // message, which must mention Windows and expose no login.
    erp::setPasarela(nullptr);
    auto* d = abrirDetalle(1007);
    EXPECT_FALSE(EnviaOrdenSAP(d));
    const QStringList m = mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m.first(), "-1 - " + erp::PasarelaNoDisponible::mensaje());
    EXPECT_TRUE(m.first().contains("Windows"));
    for (const char* secreto : {"Bd-7731-x", "Erp-2290", "lector_erp", "contador"})
        EXPECT_FALSE(m.first().contains(QLatin1String(secreto)));
    // Nothing is recorded, and option 1 still reports the order as pending.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM OrdenesErp"), "0");
    EXPECT_EQ(llamar("Exec zubGetOrdenProduccionSAP @Opcion=1, @IdOrdenProduccion=1007").value(0, 0).toInt(), 1)
        << "still to be posted";
}
