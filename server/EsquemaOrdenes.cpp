#include "server/Subsistemas.h"

namespace standin {

void esquemaOrdenes(Bd& bd)
{
    // Estado: P C E I F V A (README). Cantidad in KU. TIPO Null = legacy order without type.
    bd.script(QStringLiteral(R"sql(
CREATE TABLE PRODUCCIONORDENENC (
    IDORDENPRODUCCION INTEGER PRIMARY KEY,
    IdVersionFormula INTEGER NOT NULL,
    TIPO INTEGER,
    Estado TEXT NOT NULL CHECK (Estado IN ('P','C','E','I','F','V','A')),
    Cantidad REAL NOT NULL DEFAULT 0,
    IdLote INTEGER,
    IdAuditorCalidad INTEGER,
    IdArea INTEGER,
    IdMasterPlan INTEGER,
    IgnoraTipo TEXT NOT NULL DEFAULT 'N',
    Observaciones TEXT,
    Completa INTEGER NOT NULL DEFAULT 0,
    FechaConfirma DATETIME,
    FechaInicio DATETIME,
    FechaFinaliza DATETIME,
    FechaCierre DATETIME,
    FechaCosteo DATETIME,
    FechaValida DATETIME,
    FechaAnula DATETIME,
    TieneMermas INTEGER NOT NULL DEFAULT 0,
    Cerrada INTEGER NOT NULL DEFAULT 0,
    EPT INTEGER NOT NULL DEFAULT 0,
    IdUsuarioCrea TEXT, FechaCrea DATETIME, IdUsuarioModifica TEXT, FechaModifica DATETIME);
CREATE INDEX PRODUCCIONORDENENC_Estado ON PRODUCCIONORDENENC (Estado);
CREATE INDEX PRODUCCIONORDENENC_MasterPlan ON PRODUCCIONORDENENC (IdMasterPlan);
)sql"));
}

namespace {

// Orders of the demo plant. Version ids: V10 = 10, V11 = 11, V20 = 20, V30 = 30. Cantidad (KU) is the sum of
// the presentation lines' kilos that the orders subsystem seeds (README lists them).
struct OrdenSemilla {
    int id;
    int version;
    int tipo; // 0 = Null (legacy)
    const char* estado;
    double cantidad;
    int area;
    int masterPlan; // 0 = none
    int cerrada;
    int ept;
    const char* observaciones;
};

const OrdenSemilla kOrdenes[] = {
    {1001, 11, 1, "P", 200, 2, 0, 0, 0, "ORDEN PENDIENTE DE CONFIRMAR"},
    {1002, 11, 1, "C", 300, 2, 0, 0, 0, "EN SOLICITUD DE SURTIDO 1"},
    {1003, 20, 3, "C", 500, 1, 0, 0, 0, "CON MATERIAL ASIGNADO PENDIENTE DE ENTREGA"},
    {1004, 20, 3, "E", 100, 1, 0, 0, 0, "MATERIAL ENTREGADO"},
    {1005, 11, 1, "I", 100, 2, 0, 0, 0, "EN PROCESO CON MATERIAL ADICIONAL"},
    {1006, 20, 3, "I", 200, 1, 0, 0, 0, "EN PROCESO SIN MERMA"},
    {1007, 20, 3, "F", 100, 1, 0, 0, 0, "FINALIZADA, CIERRE EN CURSO"},
    {1008, 20, 3, "F", 100, 1, 0, 1, 0, "CERRADA Y COSTEADA"},
    {1009, 11, 1, "F", 50, 2, 0, 1, 0, "CERRADA, COSTO FUERA DE RANGO"},
    {1010, 11, 1, "V", 100, 2, 0, 1, 1, "VALIDADA"},
    {1011, 11, 1, "A", 100, 2, 0, 0, 0, "ANULADA"},
    {1012, 20, 3, "I", 100, 1, 0, 0, 0, "LOTE DE AZUCAR CON EXISTENCIA NEGATIVA"},
    {1013, 20, 0, "V", 100, 1, 0, 1, 1, "ORDEN ANTIGUA SIN TIPO"},
    {1014, 10, 2, "P", 100, 2, 0, 0, 0, "VERSION INACTIVA"},
    {1015, 20, 3, "C", 200, 1, 2, 0, 0, "GENERADA POR MASTER PLAN 2"},
    {1016, 30, 3, "C", 100, 1, 2, 0, 0, "GENERADA POR MASTER PLAN 2"},
};

} // namespace

void semillaOrdenes(Semilla& s)
{
    for (const OrdenSemilla& o : kOrdenes) {
        const QString e = QString::fromLatin1(o.estado);
        // Older orders were made earlier: order n was created (1017 - n) days before D0.
        const int dias = -(1017 - o.id);
        const QDateTime crea = s.dia(dias, QTime(8, 0));
        auto si = [](bool cond, const QDateTime& t) { return cond ? db::Value(t) : db::Value(); };
        const bool confirmada = e != "P";
        const bool iniciada = e == "I" || e == "F" || e == "V";
        const bool finalizada = e == "F" || e == "V";
        s.bd.ejecutar(
            QStringLiteral("INSERT INTO PRODUCCIONORDENENC (IDORDENPRODUCCION, IdVersionFormula, TIPO, Estado, Cantidad,"
                           " IdAuditorCalidad, IdArea, IdMasterPlan, IgnoraTipo, Observaciones, Completa, FechaConfirma,"
                           " FechaInicio, FechaFinaliza, FechaCierre, FechaCosteo, FechaValida, FechaAnula, TieneMermas,"
                           " Cerrada, EPT, IdUsuarioCrea, FechaCrea, IdUsuarioModifica, FechaModifica)"
                           " VALUES (?,?,?,?,?,1,?,?,'N',?,1,?,?,?,?,?,?,?,0,?,?,'planif',?,'planif',?)"),
            {o.id, o.version, o.tipo ? db::Value(o.tipo) : db::Value(), o.estado, o.cantidad, o.area,
             o.masterPlan ? db::Value(o.masterPlan) : db::Value(), o.observaciones,
             si(confirmada && e != "A", crea.addSecs(3600)), si(iniciada, crea.addSecs(4 * 3600)),
             si(finalizada, crea.addSecs(8 * 3600)), si(o.cerrada, crea.addDays(1)), si(o.cerrada, crea.addDays(1)),
             si(e == "V", crea.addDays(1).addSecs(3600)), si(e == "A", crea.addSecs(2 * 3600)), o.cerrada, o.ept,
             crea, crea});
    }
}

} // namespace standin
