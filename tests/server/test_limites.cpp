#include "db/DbError.h"
#include "server/Limites.h"
#include "platform/core/Numeros.h"
#include "support/QxTest.h"
#include <limits>

using db::ServerCall;
using db::Value;

namespace {

class Limites : public QxTest {
protected:
    db::Answer exec(const QString& texto) { return servidor().call(standin::parsearExec(texto)); }
    db::Answer call(const ServerCall& c) { return servidor().call(c); }
    QString error(const db::Answer& a) { return a.value(0, QStringLiteral("Error")).str(); }
    QString q(const QString& sql, const QVector<Value>& args = {}) { return servidor().query(sql, args).toTsv(); }
    // The rows the writes below may touch: "nothing stored" means this is equal.
    QString volcado()
    {
        QString out;
        for (const char* t : {"ProduccionReq", "ProduccionReqDetalle", "ProduccionMasterPlan", "ProduccionMasterPlanDetalle",
                              "EmpaquesPresentacion", "Presentaciones", "FormulaVersiones", "FormulaComponentes",
                              "FormulaPresentaciones", "VariacionesPresentacion", "Correlativos"})
            out += q(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        return out;
    }
};

const QString kRangoCifra = QStringLiteral("(de -99999999999.9999 a 99999999999.9999)");
const QString kRango32 = QStringLiteral("(de -2147483648 a 2147483647)");

} // namespace

// Each kind of figure at its edge is stored; one past it, or not finite, is refused naming the field and
// nothing is stored.
TEST_F(Limites, CifrasEnterosYVidaUtilEnSuBorde)
{
    const struct {
        const char* llamada;
        const char* error; // "" = accepted
    } casos[] = {
        // a quantity, as a number and as a text
        {"Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=303, @Cantidad=99999999999.9999,"
         " @IdUsuario='admin'", ""},
        // the edge, compared as typed: 99999999999.99991 reads as the same double as the top, yet it is past it
        {"Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=301, @Cantidad='100000000000',"
         " @IdUsuario='admin'", "Cantidad: El valor \"100000000000\" esta fuera del rango permitido"},
        {"Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=301, @Cantidad='99999999999.99991',"
         " @IdUsuario='admin'", "Cantidad: El valor \"99999999999.99991\" esta fuera del rango permitido"},
        {"Exec zubSetMonitorSaldos @Opcion='A', @IdPresentacion=301, @IdBodega='MP', @Minimo='-99999999999.99995'",
         "Minimo: El valor \"-99999999999.99995\" esta fuera del rango permitido"},
        {"Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=303, @Cantidad='100000000000.05',"
         " @IdUsuario='admin'", "Cantidad: El valor \"100000000000.05\" esta fuera del rango permitido"},
        // a whole number is quoted as sent, not as the double it becomes
        {"Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=303, @Cantidad=100000000000000,"
         " @IdUsuario='admin'", "Cantidad: El valor \"100000000000000\" esta fuera del rango permitido"},
        {"Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=303, @Cantidad='-1e20',"
         " @IdUsuario='admin'", "Cantidad: El valor \"-1e20\" esta fuera del rango permitido"},
        {"Exec zubSetFormulas @Opcion='M', @IDPRESENTACION=301, @MARGEN='1e308', @IDUSUARIO='admin'",
         "MARGEN: El valor \"1e308\" esta fuera del rango permitido"},
        {"Exec zubSetFormulas @Opcion='11', @IdUsuario='admin', @IdPresentacion=301, @CostoS='inf', @TipoFormula=1",
         "CostoS: El valor \"inf\" no es un numero finito."},
        // whole numbers: a typed requisition number
        {"Exec zubSetProduccionReq @Opcion='01', @IdReqProduccion=2147483647, @Auto=0, @Fecha='2025-03-05',"
         " @Descripcion='X', @Ref1='', @Ref2='', @Ref3='', @IdUsuario='admin'", ""},
        {"Exec zubSetProduccionReq @Opcion='01', @IdReqProduccion=9999999999, @Auto=0, @Fecha='2025-03-05',"
         " @Descripcion='X', @Ref1='', @Ref2='', @Ref3='', @IdUsuario='admin'",
         "IdReqProduccion: El valor \"9999999999\" esta fuera del rango permitido (de -2147483648 a 2147483647)."},
        {"Exec zubGetProduccionAdicionales @Opcion='01', @IdOrdenProduccion=-2147483649, @IdSolicitudAdicional=0",
         "IdOrdenProduccion: El valor \"-2147483649\" esta fuera del rango permitido"},
        {"Exec zubGetProduccionReq @Opcion='03', @IdReqProduccion='99999999999'", "IdReqProduccion: El valor \"99999999999\""},
        // shelf life
        {"Exec zubSetFormulas @Opcion='I', @IDTABLA=12, @DESCRIPCION='V', @vDias='999', @vMeses=0, @vAnos=0", ""},
        {"Exec zubSetFormulas @Opcion='I', @IDTABLA=12, @DESCRIPCION='V', @vDias='1000', @vMeses=0, @vAnos=0",
         "vDias: El valor \"1000\" esta fuera del rango permitido (de 0 a 999)."},
        {"Exec zubSetFormulas @Opcion='I', @IDTABLA=12, @DESCRIPCION='V', @vDias=0, @vMeses=0, @vAnos=99999999999",
         "vAnos: El valor \"99999999999\" esta fuera del rango permitido (de 0 a 999)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llamada);
        const QString antes = volcado();
        const db::Answer a = exec(QString::fromUtf8(c.llamada));
        if (*c.error == 0) {
            EXPECT_EQ(error(a), QString());
            EXPECT_NE(volcado(), antes);
        } else {
            EXPECT_TRUE(error(a).startsWith(QString::fromUtf8(c.error))) << qPrintable(error(a));
            EXPECT_EQ(volcado(), antes);
        }
    }
    EXPECT_TRUE(exec(QStringLiteral("Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=303,"
                                    " @Cantidad='1e15', @IdUsuario='admin'"))
                    .value(0, QStringLiteral("Error"))
                    .str()
                    .endsWith(kRangoCifra + QLatin1Char('.')));
    // A call whose refusals have a shape of their own gets the refusal in that shape.
    const db::Answer componente = exec(QStringLiteral("Exec zubSetFormulas @Opcion='10', @IDTABLA=12, @IDARTICULO='MP-004',"
                                                      " @IDTIPOARTICULO=1, @IDPROVEEDOR='', @PORCENTAJE='1e20', @Merma=0"));
    EXPECT_EQ(componente.value(0, QStringLiteral("Error")).toInt(), 1);
    EXPECT_TRUE(componente.value(0, QStringLiteral("ErrDesc")).str().startsWith(QStringLiteral("PORCENTAJE: El valor \"1e20\"")));
    const db::Answer requisicion = exec(QStringLiteral("Exec zubSetProduccionReq @Opcion='01', @IdReqProduccion=12, @Auto=0,"
                                                       " @Fecha='2025-03-05', @Descripcion='X', @Ref1='%1', @Ref2='',"
                                                       " @Ref3='', @IdUsuario='admin'")
                                            .arg(QString(256, QLatin1Char('R'))));
    EXPECT_EQ(requisicion.value(0, QStringLiteral("IdReqProduccion")).toInt(), 12);
    EXPECT_EQ(error(requisicion), QStringLiteral("El campo Ref1 no puede exceder de 255 caracteres"));
    // Typed values, also those that are not finite, are refused the same way, never stored as infinity.
    const QString antes = volcado();
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e20, 100000000000.0, -100000000000.0}) {
        const db::Answer a = call(ServerCall(QStringLiteral("zubSetProduccionReq"))
                                      .opcion(QStringLiteral("04"))
                                      .integer(QStringLiteral("IdTabla"), 1)
                                      .decimal(QStringLiteral("Cantidad"), v)
                                      .text(QStringLiteral("IdUsuario"), QStringLiteral("admin")));
        EXPECT_TRUE(error(a).startsWith(QStringLiteral("Cantidad: El valor"))) << qPrintable(error(a));
    }
    EXPECT_EQ(volcado(), antes);
    // A double quotes as its shortest text.
    EXPECT_EQ(error(call(ServerCall(QStringLiteral("zubSetProduccionReq"))
                             .opcion(QStringLiteral("04"))
                             .integer(QStringLiteral("IdTabla"), 1)
                             .decimal(QStringLiteral("Cantidad"), 1e300)
                             .text(QStringLiteral("IdUsuario"), QStringLiteral("admin")))),
              QStringLiteral("Cantidad: El valor \"1e+300\" esta fuera del rango permitido ") + kRangoCifra + QLatin1Char('.'));
}

// Figures the stand-in derives from a write: the write is refused when the result would leave the range,
// and the last one that still fits is kept.
TEST_F(Limites, CifrasDerivadasFueraDeRango)
{
    // A packing quantity added to its line (205 costs 0.15 a KU).
    const QString empaque = QStringLiteral("Exec zubSetFormulas @OPCION='K', @IDTABLA=303, @IDPRESENTACION=%1, @CANTIDAD=%2");
    ASSERT_EQ(error(exec(empaque.arg(205).arg(QStringLiteral("99999999000")))), QString());
    ASSERT_EQ(error(exec(empaque.arg(205).arg(QStringLiteral("999")))), QString());
    QString antes = volcado();
    EXPECT_TRUE(error(exec(empaque.arg(205).arg(QStringLiteral("1.5")))).startsWith(QStringLiteral("Cantidad: El valor")));
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(q(QStringLiteral("SELECT Cantidad FROM EmpaquesPresentacion WHERE IdPresentacion=303")),
              QStringLiteral("Cantidad\n99999999999\n"));
    // The packing cost it adds: 1e11 KU of 204 at 4.50.
    EXPECT_TRUE(error(exec(empaque.arg(204).arg(QStringLiteral("99999999999")))).startsWith(QStringLiteral("Costo Empaque: ")));
    EXPECT_EQ(volcado(), antes);

    // The sale price from margin and cost: 303 now costs about 1.5e10 a unit.
    ASSERT_EQ(error(exec(QStringLiteral("Exec zubSetFormulas @Opcion='M', @IDPRESENTACION=303, @MARGEN=10, @IDUSUARIO='admin'"))),
              QString());
    antes = volcado();
    EXPECT_TRUE(error(exec(QStringLiteral("Exec zubSetFormulas @Opcion='M', @IDPRESENTACION=303, @MARGEN=1000,"
                                          " @IDUSUARIO='admin'")))
                    .startsWith(QStringLiteral("Precio Venta (version \"")));
    EXPECT_EQ(volcado(), antes);

    // A requisition line added to.
    const QString req = QStringLiteral("Exec zubSetProduccionReq @Opcion='03', @IdReqProduccion=1, @IdPresentacion=301,"
                                       " @Cantidad=%1, @IdUsuario='admin'");
    ASSERT_EQ(error(exec(req.arg(QStringLiteral("99999999899.9999")))), QString()); // 100 seeded: exactly the top
    antes = volcado();
    EXPECT_TRUE(error(exec(req.arg(QStringLiteral("1")))).startsWith(QStringLiteral("Cantidad: El valor")));
    EXPECT_EQ(volcado(), antes);

    // An explosion's sums: 1e11 units of 303 (12 kilos each) need more than 1e11 kilos of raw material.
    const QString mp = q(QStringLiteral("SELECT * FROM ProduccionExplosionMP ORDER BY 1, 2, 3"));
    EXPECT_TRUE(error(exec(QStringLiteral("Exec zubSetProduccionExplosiones @Opcion='04', @IdPresentacion=303, @IdExplosion=1,"
                                          " @Cantidad=99999999999, @IdVersionFormula=11")))
                    .startsWith(QStringLiteral("Kilos de materia prima: ")));
    EXPECT_EQ(q(QStringLiteral("SELECT * FROM ProduccionExplosionMP ORDER BY 1, 2, 3")), mp);

    // A master plan's totals, of units and of kilos (303 weighs 12 a unit).
    const db::Answer plan = exec(QStringLiteral("Exec zubSetProduccionMasterPlan @Opcion='01', @IdUsuario='planif'"));
    const QString linea = QStringLiteral("Exec zubSetProduccionMasterPlan @Opcion='02', @IdMasterPlan=%1, @IdPresentacion=%2,"
                                         " @Cantidad=%3, @Notas=''")
                              .arg(plan.value(0, QStringLiteral("IdMasterPlan")).toInt());
    ASSERT_EQ(error(exec(linea.arg(301).arg(QStringLiteral("50000000000")))), QString());
    ASSERT_EQ(error(exec(linea.arg(301).arg(QStringLiteral("49999999999")))), QString());
    antes = volcado();
    EXPECT_TRUE(error(exec(linea.arg(301).arg(QStringLiteral("2")))).startsWith(QStringLiteral("Total del plan: ")));
    EXPECT_EQ(volcado(), antes);
    const db::Answer otro = exec(QStringLiteral("Exec zubSetProduccionMasterPlan @Opcion='01', @IdUsuario='planif'"));
    const QString kilos = QStringLiteral("Exec zubSetProduccionMasterPlan @Opcion='02', @IdMasterPlan=%1, @IdPresentacion=303,"
                                         " @Cantidad=%2, @Notas=''")
                              .arg(otro.value(0, QStringLiteral("IdMasterPlan")).toInt());
    EXPECT_EQ(error(exec(kilos.arg(QStringLiteral("8333333333")))), QString());
    EXPECT_TRUE(error(exec(kilos.arg(QStringLiteral("1000")))).startsWith(QStringLiteral("Total de kilos del plan: ")));
}

// Figures derived per procedure: a cost line of a version feeds every presentation's labour cost, total and
// price; a refusal names the version it comes from; a final price feeds its variation; an explosion takes only
// quantities above 0.
TEST_F(Limites, CifrasDerivadasPorProcedimiento)
{
    exec(QStringLiteral("Exec zubGetFormulas @Opcion='02', @IdFormula=11"));
    const qint64 linea = servidor().query(QStringLiteral("SELECT MIN(IdTabla) FROM FormulaCostos WHERE IdVersionFormula=11")).value(0, 0).toInt();
    const QString version = servidor().query(QStringLiteral("SELECT Descripcion FROM FormulaVersiones WHERE IdTabla=11")).value(0, 0).str();
    const QString antes = q(QStringLiteral("SELECT * FROM FormulaCostos ORDER BY 1"));
    const struct {
        QString llamada;
        QString error;
    } casos[] = {
        // cost per kilo x each presentation's factor, in the total of the first presentation (factor 1)
        {QStringLiteral("Exec zubSetFormulas @Opcion='03', @IdTabla=%1, @CostoKilo=99999999999").arg(linea),
         QStringLiteral("Costo Total (version \"%1\"): El valor").arg(version)},
        // 12 kilos a unit of 303: the labour cost itself
        {QStringLiteral("Exec zubSetFormulas @Opcion='03', @IdTabla=%1, @CostoKilo=9999999999").arg(linea),
         QStringLiteral("Costo MO (version \"%1\"): El valor").arg(version)},
        {QStringLiteral("Exec zubSetProduccionExplosiones @Opcion='04', @IdPresentacion=303, @IdExplosion=1, @Cantidad=-1,"
                        " @IdVersionFormula=11"),
         QStringLiteral("La cantidad debe ser mayor a cero")},
        {QStringLiteral("Exec zubSetProduccionExplosiones @Opcion='04', @IdPresentacion=303, @IdExplosion=1,"
                        " @Cantidad=-2147483649, @IdVersionFormula=11"),
         QStringLiteral("La cantidad debe ser mayor a cero")},
    };
    const QString mp = q(QStringLiteral("SELECT * FROM ProduccionExplosionMP ORDER BY 1, 2, 3"));
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.llamada));
        const QString v = volcado();
        const QString e = error(exec(c.llamada));
        EXPECT_TRUE(e.startsWith(c.error)) << qPrintable(e);
        EXPECT_EQ(volcado(), v);
    }
    EXPECT_EQ(q(QStringLiteral("SELECT * FROM FormulaCostos ORDER BY 1")), antes);
    EXPECT_EQ(q(QStringLiteral("SELECT * FROM ProduccionExplosionMP ORDER BY 1, 2, 3")), mp);
    // A cost that keeps the figures in range is stored; then an in-range margin whose price would leave the
    // range is refused naming the version it is computed in.
    EXPECT_EQ(error(exec(QStringLiteral("Exec zubSetFormulas @Opcion='03', @IdTabla=%1, @CostoKilo=1000").arg(linea))), QString());
    const QString margenes = volcado();
    EXPECT_TRUE(error(exec(QStringLiteral("Exec zubSetFormulas @Opcion='M', @IDPRESENTACION=301, @MARGEN=99999999999,"
                                          " @IDUSUARIO='admin'")))
                    .startsWith(QStringLiteral("Precio Venta (version \"%1\"): El valor").arg(version)));
    EXPECT_EQ(volcado(), margenes);

    // The final price of a costed line with a current price: its variation is a figure too.
    const db::Answer l = servidor().query(QStringLiteral("SELECT k.IdTabla FROM CosteoLineas k JOIN PRODUCCIONORDENENC o"
                                                         " ON o.IDORDENPRODUCCION=k.IdOrdenProduccion WHERE k.PActual>0"
                                                         " AND o.Estado<>'V' ORDER BY 1 LIMIT 1"));
    ASSERT_FALSE(l.isEmpty());
    const QString precio = q(QStringLiteral("SELECT Precio FROM CosteoLineas ORDER BY IdTabla"));
    EXPECT_TRUE(error(exec(QStringLiteral("Exec zubSetOrdenProduccion @Opcion='29', @IdTabla=%1, @Precio=99999999999.9999")
                               .arg(l.value(0, 0).toInt())))
                    .startsWith(QStringLiteral("% Var. Precio: El valor")));
    EXPECT_EQ(q(QStringLiteral("SELECT Precio FROM CosteoLineas ORDER BY IdTabla")), precio);
    EXPECT_EQ(error(exec(QStringLiteral("Exec zubSetOrdenProduccion @Opcion='29', @IdTabla=%1, @Precio=25")
                             .arg(l.value(0, 0).toInt()))),
              QString());
}

// Writes that feed a formula's raw-material cost or a presentation's price: with raw materials that cost
// about 1e11 a bag and version 12 just within the range, a component's shrink, the version's, an import, an optimum presentation, a linked
// presentation or a margin would put a figure past the range; each is refused naming the figure and the
// version, in the call's own shape, and nothing is stored.
TEST_F(Limites, CifrasDerivadasDelCostoDeMateriaPrima)
{
    servidor().query(QStringLiteral("UPDATE Presentaciones SET Costo=99999999999 WHERE IdPresentacion IN (101, 105)"));
    // MP-003 costs 60 a kilo in 103 and 2e11 in 104: their mean keeps version 12 in range, 104 alone does not.
    servidor().query(QStringLiteral("UPDATE Presentaciones SET Costo=200000000000, Factor=1 WHERE IdPresentacion=104"));
    servidor().query(QStringLiteral("INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor,"
                                    " Costo, Margen, Estado) VALUES (399, 'PT-001', 4, 'CONTENEDOR', 1000000, 1, 0, 'A')"));
    const QString prueba = QStringLiteral("Costo MP (version \"PRUEBA SIN AZUCAR COMPLETA\"): El valor");
    const struct {
        QString llamada;
        QString error;
        bool errDesc; // the component options answer Error 1 and the text in ErrDesc
    } casos[] = {
        {QStringLiteral("Exec zubSetFormulas @Opcion='05', @IDTABLA=520, @IDVERSIONFORMULA=12, @PORCENTAJE=80, @Merma=99.9,"
                        " @Literal='A'"),
         prueba, true},
        {QStringLiteral("Exec zubSetFormulas @OPCION='10', @IDARTICULO='MP-004', @IDTABLA=12, @IDTIPOARTICULO=1,"
                        " @IDPROVEEDOR='', @IgnoraTipo='S', @IgnoraProveedor='S', @PORCENTAJE=5, @Merma=99.9, @Literal='D'"),
         prueba, true},
        {QStringLiteral("Exec zubSetFormulas @Opcion='I', @IDTABLA=12, @Descripcion='PRUEBA SIN AZUCAR COMPLETA',"
                        " @Merma=99.9, @IDUSUARIO='admin'"),
         prueba, false},
        {QStringLiteral("Exec zubGetFormulasPO @Opcion='02', @IdTabla=522, @IdPresentacion=104"), prueba, false},
        {QStringLiteral("Exec zubSetFormulas @Opcion='J', @IDPRESENTACION=399, @IDFORMULA=1"), QStringLiteral("Costo MP (version \""),
         false},
        {QStringLiteral("Exec zubSetProduccionVariaciones @Opcion='01', @IdPresentacion=303, @IdUsuario='admin', @CostoMaximo=1,"
                        " @CostoMinimo=0, @PrecioMaximo=1, @PrecioMinimo=0, @Margen=99999999"),
         QStringLiteral("Precio Venta (version \""), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.llamada));
        const QString antes = volcado();
        const db::Answer r = exec(c.llamada);
        const QString e = c.errDesc ? r.value(0, QStringLiteral("ErrDesc")).str() : error(r);
        EXPECT_TRUE(e.startsWith(c.error)) << qPrintable(e);
        if (c.errDesc) {
            EXPECT_EQ(error(r), QStringLiteral("1"));
        }
        EXPECT_EQ(volcado(), antes);
    }
}

// Texts longer than their field are refused naming it; the boxes' own lengths fit.
TEST_F(Limites, TextosHastaSuLargo)
{
    const struct {
        const char* parametro;
        int largo;
    } casos[] = {
        {"NumeroLote", 50}, {"IdUsuario", 50}, {"IdArticulo", 50}, {"Descripcion", 255}, {"Notas", 255},
        {"NombreArchivo", 255}, {"Ref1", 255}, {"Observaciones", 4000}, {"Requerimientos", 8000},
    };
    for (const auto& c : casos) {
        const QString nombre = QString::fromLatin1(c.parametro);
        SCOPED_TRACE(c.parametro);
        EXPECT_NO_THROW(standin::comprobarParametros(ServerCall(QStringLiteral("zubX")).text(nombre, QString(c.largo, QLatin1Char('A')))));
        try {
            standin::comprobarParametros(ServerCall(QStringLiteral("zubX")).text(nombre, QString(c.largo + 1, QLatin1Char('A'))));
            ADD_FAILURE() << "accepted";
        } catch (const standin::Rechazo& r) {
            EXPECT_EQ(r.respuesta.value(0, QStringLiteral("Error")).str(),
                      QStringLiteral("El campo %1 no puede exceder de %2 caracteres").arg(nombre).arg(c.largo));
        }
    }
    // Through a real write: a 10,000-character description stores nothing.
    const QString antes = volcado();
    const db::Answer a = call(ServerCall(QStringLiteral("zubSetProduccionReq"))
                                  .opcion(QStringLiteral("01"))
                                  .integer(QStringLiteral("IdReqProduccion"), 0)
                                  .integer(QStringLiteral("Auto"), 1)
                                  .text(QStringLiteral("Fecha"), QStringLiteral("2025-03-05"))
                                  .text(QStringLiteral("Descripcion"), QString(10000, QLatin1Char('D')))
                                  .text(QStringLiteral("Ref1"), {})
                                  .text(QStringLiteral("Ref2"), {})
                                  .text(QStringLiteral("Ref3"), {})
                                  .text(QStringLiteral("IdUsuario"), QStringLiteral("admin")));
    EXPECT_EQ(error(a), QStringLiteral("El campo Descripcion no puede exceder de 255 caracteres"));
    EXPECT_EQ(volcado(), antes);
}

// A long value is quoted by its first 50 characters and "…" in refusals, failures and the echoed call.
TEST_F(Limites, MensajesCitanCincuentaCaracteres)
{
    const QString largo = QStringLiteral("0123456789").repeated(20); // 200 characters, within the common length
    const QString cita = largo.left(50) + QChar(0x2026);
    // A refusal that quotes the value.
    const db::Answer a = call(ServerCall(QStringLiteral("zubSetProduccionAreas"))
                                  .opcion(QStringLiteral("01"))
                                  .text(QStringLiteral("AreaProduccion"), QStringLiteral("AREA NUEVA"))
                                  .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"))
                                  .text(QStringLiteral("Estado"), largo));
    EXPECT_EQ(error(a), QStringLiteral("El estado '%1' no es valido").arg(cita));
    // Failures: a date that is none, an unknown procedure; the statement they carry is cut as well.
    for (const ServerCall& c : {ServerCall(QStringLiteral("zubSetProduccionReq"))
                                    .opcion(QStringLiteral("01"))
                                    .integer(QStringLiteral("IdReqProduccion"), 0)
                                    .integer(QStringLiteral("Auto"), 1)
                                    .text(QStringLiteral("Fecha"), largo)
                                    .text(QStringLiteral("Descripcion"), QStringLiteral("X"))
                                    .text(QStringLiteral("Ref1"), {})
                                    .text(QStringLiteral("Ref2"), {})
                                    .text(QStringLiteral("Ref3"), {})
                                    .text(QStringLiteral("IdUsuario"), QStringLiteral("admin")),
                                ServerCall(QStringLiteral("zubNoExiste")).text(QStringLiteral("Texto"), largo)}) {
        SCOPED_TRACE(c.procedure().toStdString());
        try {
            call(c);
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description().contains(cita)) << qPrintable(e.description());
            EXPECT_FALSE(e.description().contains(largo.left(51)));
            EXPECT_TRUE(e.statement().contains(cita)) << qPrintable(e.statement());
            EXPECT_FALSE(e.statement().contains(largo.left(51)));
        }
    }
    // The statement reader echoes the statement with its long values cut, closed or not.
    for (const QString& t : {QStringLiteral("Exec zubX @A='%1', @B=").arg(largo), QStringLiteral("Exec zubX @A='%1").arg(largo)}) {
        try {
            standin::parsearExec(t);
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("@A='") + cita)) << qPrintable(e.description());
            EXPECT_FALSE(e.description().contains(largo.left(51)));
        }
    }
    // The number reading quotes a long typed value the same way.
    const LecturaNumero l = LeerNumero(QStringLiteral("9").repeated(400));
    EXPECT_TRUE(l.mensaje().contains(QStringLiteral("9").repeated(50) + QChar(0x2026))) << qPrintable(l.mensaje());
}
