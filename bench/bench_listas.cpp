// The list windows whose rows grow with the plant's history, opening on a plant-sized database (the demo's
// orders copied to about 100,000 with their lines, about 200,000 stock deliveries and movements, 10,000
// requisitions, explosions, master plans and additional requests, 5,000 formulas), each against two bare
// readings of the same statements in the same run:
//   BM_Ventana/<list>   the real window: made, loaded through its own code and shown, first screen painted
//   BM_Peer/<list>      the statements that same call ran in the stand-in (recorded once, with their values),
//                       by bare sqlite3 with the stand-in's settings; every cell read and kept (texts copied
//                       into QStrings), the rows put in a model-based QTableView of the same size, first
//                       screen painted
//   BM_Piso/<list>      the floor: the same statements by bare sqlite3, every value read natively (numbers as
//                       numbers, texts as their bytes) and nothing kept
//   BM_GrabarOrden      only with QX_BENCH_BD (a database the runs of the real program prepared, its order 1014
//                       with 500 presentation lines): the calls "Grabar" sends for that changed order, in the
//                       one transaction order entry sends them in, on a fresh connection, then PM0's statement
//                       read as BM_Piso reads it (the peer of the user-felt save row)
// --crear_planta=PATH writes the plant-sized database to PATH and ends (for the runs of the real program).
// QX_BENCH_BD=PATH runs every benchmark on that database instead of a new plant.
#include "closing/frmMov_OrdenConta.h"
#include "db/Conexion.h"
#include "db/StandInBackend.h"
#include "delivery/frmMov_EntregaMPMOCon.h"
#include "delivery/frmMov_SolProdAdicionalCon.h"
#include "formulas/frmCat_FormulasCon.h"
#include "orders/Comun.h"
#include "orders/frmCon_ExistenciaPlanta01.h"
#include "orders/frmMov_OrdenesCon.h"
#include "planning/frmMov_ExplosionesCon.h"
#include "planning/frmMov_MasterPlanCon.h"
#include "planning/frmMov_ReqCon.h"
#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/core/ZonaHoraria.h"
#include "server/StandIn.h"
#include "shell/Globales.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include "CorrerBenchmarks.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kCopias = 6250; // 16 demo orders -> 100,016

QTemporaryDir& carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string texto = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(texto + " in " + sql.toStdString());
    }
}

qint64 maximo(sqlite3* db, const QString& tabla, const QString& columna)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT IFNULL(MAX(%1),0) FROM %2").arg(columna, tabla).toUtf8().constData(), -1,
                       &st, nullptr);
    sqlite3_step(st);
    const qint64 v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

QStringList columnas(sqlite3* db, const QString& tabla)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("PRAGMA table_info(%1)").arg(tabla).toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return out;
}

// Copies every row of `tabla` `copias` times; copy k adds k x its offset to each shifted key column, so
// the keys stay unique and each copy's lines point at that copy's header.
void multiplicar(sqlite3* db, const QString& tabla, const QString& clave, const QHash<QString, qint64>& desplazar,
                 int copias)
{
    const qint64 tope = maximo(db, tabla, clave);
    QStringList select;
    const QStringList cols = columnas(db, tabla);
    for (const QString& c : cols)
        select << (desplazar.contains(c) ? QStringLiteral("%1 + n.i * %2").arg(c).arg(desplazar[c]) : c);
    exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                            " INSERT INTO %2 (%3) SELECT %4 FROM %2, n WHERE %2.%5 <= %6")
                 .arg(copias)
                 .arg(tabla, cols.join(QLatin1Char(',')), select.join(QLatin1Char(',')), clave)
                 .arg(tope));
}

qint64 contar(sqlite3* db, const QString& tabla)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla).toUtf8().constData(), -1, &st, nullptr);
    sqlite3_step(st);
    const qint64 v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// A table whose key is its only shifted column, copied until it holds about `objetivo` rows.
void crecer(sqlite3* db, const QString& tabla, const QString& clave, int objetivo, QHash<QString, qint64> desplazar = {})
{
    const qint64 n = contar(db, tabla);
    desplazar.insert(clave, maximo(db, tabla, clave) + 1);
    multiplicar(db, tabla, clave, desplazar, int(std::max<qint64>(1, objetivo / std::max<qint64>(n, 1) - 1)));
}

// The seeded demo database grown to plant size in one transaction; the file is checkpointed and closed
// before the stand-in opens it.
void crearPlanta(const QString& p)
{
    standin::crearBaseDatos(p, QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(p.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN IMMEDIATE"));
    const qint64 orden = maximo(db, QStringLiteral("PRODUCCIONORDENENC"), QStringLiteral("IDORDENPRODUCCION")) + 1;
    const qint64 material = maximo(db, QStringLiteral("OrdenMateriales"), QStringLiteral("IdTabla")) + 1;
    const auto id = [&](const char* tabla) {
        return maximo(db, QString::fromLatin1(tabla), QStringLiteral("IdTabla")) + 1;
    };
    const QString idTabla = QStringLiteral("IdTabla"), idOrden = QStringLiteral("IdOrdenProduccion");
    multiplicar(db, QStringLiteral("PRODUCCIONORDENENC"), QStringLiteral("IDORDENPRODUCCION"),
                {{QStringLiteral("IDORDENPRODUCCION"), orden}}, kCopias);
    for (const char* t : {"OrdenPresentaciones", "OrdenCostos", "OrdenOperarios"})
        multiplicar(db, QString::fromLatin1(t), idTabla, {{idTabla, id(t)}, {idOrden, orden}}, kCopias);
    multiplicar(db, QStringLiteral("OrdenMateriales"), idTabla, {{idTabla, material}, {idOrden, orden}}, kCopias);
    const qint64 entrega = id("Entregas");
    multiplicar(db, QStringLiteral("Entregas"), idTabla,
                {{idTabla, entrega}, {idOrden, orden}, {QStringLiteral("IdOrdenMaterial"), material}}, kCopias);
    multiplicar(db, QStringLiteral("Movimientos"), QStringLiteral("IdMovimiento"),
                {{QStringLiteral("IdMovimiento"), maximo(db, QStringLiteral("Movimientos"), QStringLiteral("IdMovimiento")) + 1},
                 {idOrden, orden},
                 {QStringLiteral("IdOrdenMaterial"), material},
                 {QStringLiteral("IdEntrega"), entrega}},
                kCopias);
    // 6 formulas x 833 copies, each copied version pointing at its copied formula.
    const qint64 formula = maximo(db, QStringLiteral("Formulas"), QStringLiteral("IdFormula")) + 1;
    const int copiasFormulas = 5000 / 6;
    multiplicar(db, QStringLiteral("FormulaVersiones"), idTabla,
                {{idTabla, id("FormulaVersiones")}, {QStringLiteral("IdFormula"), formula}}, copiasFormulas);
    multiplicar(db, QStringLiteral("Formulas"), QStringLiteral("IdFormula"), {{QStringLiteral("IdFormula"), formula}},
                copiasFormulas);
    // The planning lists and the additional requests, each request on a copied order.
    crecer(db, QStringLiteral("ProduccionReq"), QStringLiteral("IdReqProduccion"), 10004);
    crecer(db, QStringLiteral("ProduccionExplosion"), QStringLiteral("IdExplosion"), 10000);
    crecer(db, QStringLiteral("ProduccionMasterPlan"), QStringLiteral("IdMasterPlan"), 10003);
    crecer(db, QStringLiteral("SolicitudesAdicionales"), QStringLiteral("IdSolicitudAdicional"), 10000,
           {{idOrden, orden}});
    exec(db, QStringLiteral("COMMIT; ANALYZE; PRAGMA wal_checkpoint(TRUNCATE)"));
    sqlite3_close(db);
}

const QString& baseDatos()
{
    static const QString path = [] {
        if (const QString dada = qEnvironmentVariable("QX_BENCH_BD"); !dada.isEmpty())
            return dada;
        const QString p = QDir(carpeta().path()).filePath(QStringLiteral("Planta.db"));
        crearPlanta(p);
        return p;
    }();
    return path;
}

db::ServerCall llamada(const char* opcion)
{
    db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
    c.opcion(QString::fromLatin1(opcion));
    return c;
}

struct Lista {
    const char* nombre;
    db::ServerCall llamada;                // what the window sends when it loads
    std::function<FlexGrid*()> abrir;     // makes, loads and shows the window; its grid
};

template <class T>
FlexGrid* mostrarVentana(const std::function<void(T*)>& despues = {})
{
    T* w = Formulario<T>();
    w->show();
    if (despues)
        despues(w);
    QApplication::processEvents();
    return w->vsData;
}

const std::vector<Lista>& listas()
{
    static const std::vector<Lista> v = {
        {"PM0", llamada("01"), [] { return mostrarVentana<frmMov_OrdenesCon>(); }},
        {"PM2", llamada("09").text(QStringLiteral("Estado"), QStringLiteral("F")),
         [] { return mostrarVentana<frmMov_OrdenConta>(); }},
        {"PM1", llamada("09").text(QStringLiteral("Estado"), QStringLiteral("C")),
         [] { return mostrarVentana<frmMov_EntregaMPMOCon>(); }},
        // The detail by order: what F2 on its grid loads, with the empty filter.
        {"PX1",
         db::ServerCall(QStringLiteral("zubGetProduccionExistencia"))
             .opcion(QStringLiteral("02"))
             .text(QStringLiteral("Consulta"), QStringLiteral("%%")),
         [] { return mostrarVentana<frmCon_ExistenciaPlanta01>([](auto* w) { w->CargarDetalle(); }); }},
        // Enter on the empty search.
        {"PC0",
         db::ServerCall(QStringLiteral("zubGetFormulas"))
             .add(QStringLiteral("OPCION"), QStringLiteral("05"))
             .text(QStringLiteral("CONSULTA"), QString()),
         [] { return mostrarVentana<frmCat_FormulasCon>([](auto* w) { w->GetEnc(); }); }},
        {"PM3", db::ServerCall(QStringLiteral("zubGetProduccionReq")).opcion(QStringLiteral("01")),
         [] { return mostrarVentana<frmMov_ReqCon>(); }},
        {"PM8", db::ServerCall(QStringLiteral("zubGetProduccionExplosiones")).opcion(QStringLiteral("01")),
         [] { return mostrarVentana<frmMov_ExplosionesCon>(); }},
        {"PM10", db::ServerCall(QStringLiteral("zubGetProduccionMasterPlan")).opcion(QStringLiteral("01")),
         [] { return mostrarVentana<frmMov_MasterPlanCon>(); }},
        {"PM4", db::ServerCall(QStringLiteral("zubGetProduccionAdicionales")).opcion(QStringLiteral("02")),
         [] { return mostrarVentana<frmMov_SolProdAdicionalCon>(); }},
    };
    return v;
}

void BM_Ventana(benchmark::State& state)
{
    const Lista& l = listas()[state.range(0)];
    state.SetLabel(l.nombre);
    gConexion = db::cadenaConexion(QStringLiteral("file:") + baseDatos());
    gIdUsuario = QStringLiteral("admin");
    // The program keeps its connection open between windows, as the peer keeps its database open: opening
    // it is not part of opening a list.
    db::backendPara(gConexion, 30)->connect();
    int filas = 0;
    for (auto _ : state) {
        FlexGrid* g = l.abrir();
        filas = g->Rows() - g->FixedRows();
        state.PauseTiming();
        Forms::descargarTodas();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    db::vaciarPool();
}

struct Sentencia {
    QByteArray sql;
    QVector<db::Value> args;
};

// The statements the list's call runs in the stand-in, in order, with their values; recorded once per list.
const std::vector<Sentencia>& grabar(const db::ServerCall& c)
{
    static std::map<QString, std::vector<Sentencia>> grabadas;
    const QString clave = c.texto();
    if (auto it = grabadas.find(clave); it != grabadas.end())
        return it->second;
    std::vector<Sentencia>& out = grabadas[clave];
    db::StandInBackend backend(baseDatos());
    backend.call(c);
    backend.servidor().fijarTestigo(
        [&out](const char* sql, const QVector<db::Value>& args) { out.push_back({QByteArray(sql), args}); });
    backend.call(c);
    backend.servidor().fijarTestigo({});
    return out;
}

// Rows kept as the bare loop read them; the view asks for the display text of the cells it paints only.
class Modelo : public QAbstractTableModel {
public:
    QStringList nombres;
    std::vector<QVector<QVariant>> filas;

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(filas.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(nombres.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const QVariant& v = filas[size_t(i.row())][i.column()];
        if (v.typeId() == QMetaType::Double)
            return QLocale().toString(v.toDouble(), 'f', 2);
        return v.toString();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? nombres.value(s) : QVariant();
    }
};

void enlazar(sqlite3_stmt* st, const QVector<db::Value>& args, std::vector<QByteArray>& textos)
{
    for (int i = 0; i < args.size(); ++i) {
        const db::Value& a = args[i];
        if (a.isNull())
            sqlite3_bind_null(st, i + 1);
        else if (a.kind() == db::Kind::Integer)
            sqlite3_bind_int64(st, i + 1, a.toInt());
        else if (a.kind() == db::Kind::Decimal)
            sqlite3_bind_double(st, i + 1, a.toDouble());
        else {
            textos.push_back(a.toText().toUtf8());
            sqlite3_bind_text(st, i + 1, textos.back().constData(), int(textos.back().size()), SQLITE_STATIC);
        }
    }
}

// A recorded statement prepared and bound; nullptr when it does not prepare. `textos` keeps the bound texts.
sqlite3_stmt* preparar(sqlite3* db, const Sentencia& s, std::vector<QByteArray>& textos)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, s.sql.constData(), int(s.sql.size()), &st, nullptr) != SQLITE_OK || !st)
        return nullptr;
    textos.reserve(size_t(s.args.size()));
    enlazar(st, s.args, textos);
    return st;
}

// The plant database opened by bare sqlite3 with the stand-in's journal mode and settings.
sqlite3* abrirBaseDesnuda()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(baseDatos().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 10000);
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF; PRAGMA synchronous=NORMAL;"));
    return db;
}

void BM_Peer(benchmark::State& state)
{
    const Lista& l = listas()[state.range(0)];
    state.SetLabel(l.nombre);
    const std::vector<Sentencia>& sentencias = grabar(l.llamada);
    sqlite3* db = abrirBaseDesnuda();
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    int filas = 0;
    for (auto _ : state) {
        auto modelo = std::make_unique<Modelo>();
        for (const Sentencia& s : sentencias) {
            std::vector<QByteArray> textos;
            sqlite3_stmt* st = preparar(db, s, textos);
            if (!st)
                continue;
            Modelo leido;
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                leido.nombres << QString::fromUtf8(sqlite3_column_name(st, c));
            while (sqlite3_step(st) == SQLITE_ROW) {
                QVector<QVariant> fila(n);
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: fila[c] = qint64(sqlite3_column_int64(st, c)); break;
                    case SQLITE_FLOAT: fila[c] = sqlite3_column_double(st, c); break;
                    case SQLITE_NULL: break;
                    default:
                        fila[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                    sqlite3_column_bytes(st, c));
                    }
                }
                leido.filas.push_back(std::move(fila));
            }
            sqlite3_finalize(st);
            if (leido.filas.size() >= modelo->filas.size()) {
                modelo->nombres = std::move(leido.nombres);
                modelo->filas = std::move(leido.filas);
            }
        }
        QTableView vista;
        vista.setModel(modelo.get());
        vista.resize(pantalla.size());
        vista.show();
        QApplication::processEvents();
        filas = modelo->rowCount();
        state.PauseTiming();
        vista.setModel(nullptr);
        modelo.reset();
        state.ResumeTiming();
    }
    state.counters["filas"] = filas;
    sqlite3_close(db);
}

// The floor's read: every value of every row read in its own type, nothing copied or kept; the largest
// answer's row count.
qint64 leerDesnudo(sqlite3* db, const std::vector<Sentencia>& sentencias)
{
    qint64 leidas = 0, suma = 0;
    for (const Sentencia& s : sentencias) {
        std::vector<QByteArray> textos;
        sqlite3_stmt* st = preparar(db, s, textos);
        if (!st)
            continue;
        const int n = sqlite3_column_count(st);
        qint64 filasSentencia = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: suma += sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: suma += qint64(sqlite3_column_double(st, c)); break;
                case SQLITE_NULL: break;
                default:
                    suma += reinterpret_cast<quintptr>(sqlite3_column_text(st, c)) + sqlite3_column_bytes(st, c);
                }
            }
            ++filasSentencia;
        }
        sqlite3_finalize(st);
        leidas = std::max(leidas, filasSentencia);
    }
    benchmark::DoNotOptimize(suma);
    return leidas;
}

// The floor: the list's statements read natively.
void BM_Piso(benchmark::State& state)
{
    const Lista& l = listas()[state.range(0)];
    state.SetLabel(l.nombre);
    const std::vector<Sentencia>& sentencias = grabar(l.llamada);
    sqlite3* db = abrirBaseDesnuda();
    qint64 filas = 0;
    for (auto _ : state)
        filas = leerDesnudo(db, sentencias);
    state.counters["filas"] = double(filas);
    sqlite3_close(db);
}

db::NamedQuery control(const char* sql)
{
    return db::NamedQuery{QString::fromLatin1(sql), QString::fromLatin1(sql), QString::fromLatin1(sql), {}};
}

db::ServerCall set(const char* opcion)
{
    db::ServerCall c(QStringLiteral("zubSetOrdenProduccion"));
    c.opcion(QString::fromLatin1(opcion));
    return c;
}

// What "Grabar" sends for a changed order, built from what order entry loads for it (header, presentations,
// costs, operators): 07, one 03 per presentation with units, one 05 per cost with a quantity, one 04 per
// operator with a participation, and 06.
std::vector<db::ServerCall> llamadasGrabar(db::StandInBackend& backend, qint64 orden)
{
    const auto leer = [&](const char* opcion) {
        db::ServerCall c(QStringLiteral("zubGetOrdenProduccion"));
        c.opcion(QString::fromLatin1(opcion)).integer(QStringLiteral("IdOrdenProduccion"), orden);
        return backend.call(c);
    };
    const auto fecha = [](const db::Value& v) {
        return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    };
    std::vector<db::ServerCall> out;
    const db::Answer e = leer("03");
    out.push_back(set("07")
                      .integer(QStringLiteral("CStandard"), 1)
                      .integer(QStringLiteral("IdOrdenProduccion"), orden)
                      .decimal(QStringLiteral("Cantidad"), e.field(QStringLiteral("Cantidad")).toDouble())
                      .add(QStringLiteral("IdLote"), ordenes::desnudo(e.field(QStringLiteral("IdLote")).toText()))
                      .add(QStringLiteral("IdAuditorCalidad"),
                           ordenes::desnudo(e.field(QStringLiteral("IdAuditorCalidad")).toText()))
                      .text(QStringLiteral("NumeroLote"), e.field(QStringLiteral("NumeroLote")).toText())
                      .text(QStringLiteral("FProd"), fecha(e.field(QStringLiteral("fProd"))))
                      .text(QStringLiteral("FVenc"), fecha(e.field(QStringLiteral("fVenc"))))
                      .text(QStringLiteral("IdUsuario"), QStringLiteral("admin"))
                      .add(QStringLiteral("TipoOrden"), ordenes::desnudo(e.field(QStringLiteral("TipoOrden")).toText()))
                      .text(QStringLiteral("IgnoraTipo"), e.field(QStringLiteral("IgnoraTipo")).toText() == QLatin1String("S")
                                                              ? QStringLiteral("S")
                                                              : QStringLiteral("N"))
                      .text(QStringLiteral("Observaciones"), e.field(QStringLiteral("Observaciones")).toText()));
    for (db::Answer r = leer("04"); !r.eof(); r.moveNext())
        if (r[QStringLiteral("Cantidad")].toDouble() > 0)
            out.push_back(set("03")
                              .integer(QStringLiteral("IDORDENPRODUCCION"), orden)
                              .add(QStringLiteral("IDPRESENTACION"), ordenes::desnudo(r[QStringLiteral("IDPRESENTACION")].toText()))
                              .decimal(QStringLiteral("CANTIDAD"), r[QStringLiteral("Cantidad")].toDouble()));
    for (db::Answer r = leer("05"); !r.eof(); r.moveNext())
        if (r[QStringLiteral("Cantidad")].toDouble() > 0)
            out.push_back(set("05")
                              .integer(QStringLiteral("IdOrdenProduccion"), orden)
                              .add(QStringLiteral("IdCostoProduccion"),
                                   ordenes::desnudo(r[QStringLiteral("IdCostoProduccion")].toText()))
                              .decimal(QStringLiteral("CANTIDAD"), r[QStringLiteral("Cantidad")].toDouble()));
    for (db::Answer r = leer("06"); !r.eof(); r.moveNext())
        if (!r[QStringLiteral("Participacion")].toText().isEmpty())
            out.push_back(set("04")
                              .integer(QStringLiteral("IdOrdenProduccion"), orden)
                              .add(QStringLiteral("IdOperario"), ordenes::desnudo(r[QStringLiteral("IdOperario")].toText()))
                              .text(QStringLiteral("Participacion"), r[QStringLiteral("Participacion")].toText()));
    out.push_back(set("06").integer(QStringLiteral("IdOrdenProduccion"), orden));
    return out;
}

// The save's calls and the list's bare read. Each repetition opens its own connection, as a program's first
// save prepares its statements anew; the list is read once before, as the window had opened it.
void BM_GrabarOrden(benchmark::State& state)
{
    constexpr qint64 kOrden = 1014;
    const std::vector<Sentencia>& lista = grabar(listas()[0].llamada);
    db::StandInBackend backend(baseDatos());
    const std::vector<db::ServerCall> llamadas = llamadasGrabar(backend, kOrden);
    sqlite3* db = abrirBaseDesnuda();
    leerDesnudo(db, lista);
    qint64 filas = 0;
    double msLlamadas = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        backend.query(control("BEGIN TRANSACTION"));
        for (const db::ServerCall& c : llamadas) {
            const db::Answer r = backend.call(c);
            if (!r.isEmpty() && r.hasColumn(QStringLiteral("Error")) && !r.value(0, QStringLiteral("Error")).str().isEmpty()) {
                state.SkipWithError(r.value(0, QStringLiteral("Error")).str().toUtf8().constData());
                break;
            }
        }
        backend.query(control(state.error_occurred() ? "ROLLBACK TRANSACTION" : "COMMIT TRANSACTION"));
        msLlamadas = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        filas = leerDesnudo(db, lista);
    }
    state.counters["llamadas"] = double(llamadas.size());
    state.counters["llamadas_ms"] = msLlamadas;
    state.counters["filas"] = double(filas);
    sqlite3_close(db);
}

// Every side of every list repeated at least 15 times; the script interleaves the repetitions and takes the
// ratio of the minima, which a loaded machine moves far less than the medians.
void argumentos(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < int(listas().size()); ++i)
        b->Arg(i);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);
}
BENCHMARK(BM_Ventana)->Apply(argumentos);
BENCHMARK(BM_Peer)->Apply(argumentos);
BENCHMARK(BM_Piso)->Apply(argumentos);

} // namespace

// The windows need a QApplication; benchmarks run on the offscreen platform.
int main(int argc, char** argv)
{
    fijarZonaHoraria();
    plataformaFueraDePantalla();
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--crear_planta="))) {
            const QString destino = a.mid(int(strlen("--crear_planta=")));
            QFile::remove(destino);
            crearPlanta(destino);
            return 0;
        }
    }
    // One repetition per restored database unless --benchmark_repetitions asks for more (a repeated save
    // finds its order saved already).
    if (!qEnvironmentVariableIsEmpty("QX_BENCH_BD"))
        benchmark::RegisterBenchmark("BM_GrabarOrden", BM_GrabarOrden)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    baseDatos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
