#include "server/StandIn.h"
#include "server/Limites.h"
#include "db/DbError.h"
#include "server/Bd.h"
#include "db/ArchivosBase.h"
#include "server/Registro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace standin {

namespace {

QString rutaSistemaZub(const QString& companyPath)
{
    return QFileInfo(companyPath).absoluteDir().filePath(QStringLiteral("Sistema_Zub.db"));
}

void borrar(const QString& path)
{
    for (const QString& p : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                             path + QStringLiteral("-shm")})
        if (QFile::exists(p) && !QFile::remove(p))
            throw db::DbError(QStringLiteral("No se puede reemplazar el archivo %1").arg(p));
}

QDateTime sinMilisegundos(QDateTime t)
{
    return t.addMSecs(-t.time().msec());
}

// A stored clock text in the forms the stand-in writes; invalid when it is none of them.
QDateTime leerFijo(const QByteArray& u)
{
    const QString s = QString::fromUtf8(u);
    try {
        return db::Value(s).toDateTime();
    } catch (const db::DbError&) {
        return QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    }
}

} // namespace

void crearSistemaZub(const QString& path)
{
    borrar(path);
    Bd bd(path, true);
    bd.sinEstadisticas();
    bd.script(QStringLiteral(
        "CREATE TABLE ETQ (IdEtiqueta INTEGER PRIMARY KEY, Descripcion TEXT NOT NULL,"
        " LARGOS REAL NOT NULL, ANCHOS REAL NOT NULL, LARGOM REAL NOT NULL, ANCHOM REAL NOT NULL,"
        " LARGOL REAL NOT NULL, ANCHOL REAL NOT NULL);"));
    // Lengths in inches (paper length), widths = base text height in centimetres.
    bd.ejecutar(QStringLiteral("INSERT INTO ETQ VALUES (1, ?, 1.5, 0.2, 2.0, 0.3, 4.5, 0.5)"),
                {db::Value("ETIQUETAS DE PRODUCCION")});
}

void crearBaseDatos(const QString& path, const QDateTime& reloj)
{
    borrar(path);
    {
        Bd bd(path, true);
        // Statistics of the demo's few rows would mislead the planner once the plant's tables are large.
        bd.sinEstadisticas();
        bd.empezar(true);
        try {
            bd.script(QStringLiteral("CREATE TABLE StandInReloj (Id INTEGER PRIMARY KEY CHECK (Id = 1), Fijo DATETIME);"));
            const QDateTime d0 = reloj.isValid() ? sinMilisegundos(reloj) : sinMilisegundos(QDateTime::currentDateTime());
            bd.ejecutar(QStringLiteral("INSERT INTO StandInReloj (Id, Fijo) VALUES (1, ?)"),
                        {reloj.isValid() ? db::Value(fechaIso(d0)) : db::Value()});
            bd.fijarAhora(d0);
            for (const Subsistema& s : subsistemas())
                if (s.esquema)
                    s.esquema(bd);
            Semilla semilla{bd, d0};
            for (const Subsistema& s : subsistemas())
                if (s.semilla)
                    s.semilla(semilla);
            bd.confirmar();
        } catch (...) {
            bd.deshacer();
            throw;
        }
        // Closing the last connection also empties the log, but a file that is copied must hold every
        // row by itself: say so when it cannot.
        if (!bd.volcarRegistro())
            throw db::DbError(QStringLiteral("No se pudo completar la base de datos %1").arg(path));
    }
    crearSistemaZub(rutaSistemaZub(path));
}

namespace {

// lower-cased name -> {name, definition} of every table and index, blanks collapsed and "IF NOT EXISTS" dropped, so that
// the same design reads the same whichever way its statement was laid out. Indexes count: a file without the ones the
// large lists read by answers the same, but reads whole tables.
QHash<QString, QStringList> definiciones(Bd& bd)
{
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    static const QRegularExpression siNoExiste(QStringLiteral("\\bIF\\s+NOT\\s+EXISTS\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QStringList> out;
    const db::Answer r = bd.consultar(QStringLiteral("SELECT name, IFNULL(sql,'') FROM sqlite_master WHERE type='table' OR (type='index' AND sql IS NOT NULL)"));
    for (int i = 0; i < r.rowCount(); ++i)
        out.insert(r.value(i, 0).str().toLower(),
                   {r.value(i, 0).str(),
                    r.value(i, 1).str().replace(siNoExiste, QString()).replace(blancos, QStringLiteral(" ")).trimmed().toLower()});
    return out;
}

QHash<QString, QStringList> definicionesActuales()
{
    Bd nueva(QStringLiteral(":memory:"), true);
    nueva.script(QStringLiteral("CREATE TABLE StandInReloj (Id INTEGER PRIMARY KEY CHECK (Id = 1), Fijo DATETIME);"));
    for (const Subsistema& s : subsistemas())
        if (s.esquema)
            s.esquema(nueva);
    return definiciones(nueva);
}

// Tables and indexes of this build that the file lacks (`cambiadas` false) or defines otherwise (true), by their names.
QStringList compararTablas(const QString& path, bool cambiadas)
{
    const QHash<QString, QStringList> nuevas = definicionesActuales();
    Bd actual(path, false);
    const QHash<QString, QStringList> existentes = definiciones(actual);
    QStringList out;
    for (auto it = nuevas.cbegin(); it != nuevas.cend(); ++it) {
        const bool existe = existentes.contains(it.key());
        if (cambiadas ? existe && existentes.value(it.key()).at(1) != it.value().at(1) : !existe)
            out << it.value().at(0);
    }
    out.sort();
    return out;
}

} // namespace

QStringList tablasQueFaltan(const QString& path) { return compararTablas(path, false); }

QStringList tablasCambiadas(const QString& path) { return compararTablas(path, true); }

struct Servidor::Impl {
    explicit Impl(const QString& path) : bd(path, false)
    {
        bd.fijarAntesDeAhora([this] { relojDeLaLlamada(); });
    }
    ~Impl()
    {
        if (!sistema.isEmpty())
            db::olvidarBaseAbierta(sistema);
    }
    Bd bd;
    QString sistema; // Sistema_Zub.db when attached

    // The clock lives in the database, so every handle on the file (and qx-db) sees the same time.
    // Its text is read by each call that asks for the time (inside the call's transaction) and parsed only
    // when it changes; the system clock is read once a second.
    QByteArray texto;    // last clock text read, null when there was none
    qint64 segundo = -1; // system second last read, -1 when the clock is fixed
    QDateTime reloj;

    const QDateTime& leerReloj()
    {
        const bool cambio = bd.textoCrudo(QStringLiteral("SELECT Fijo FROM StandInReloj WHERE Id=1"), texto);
        if (!texto.isNull()) {
            if (!cambio && segundo < 0)
                return reloj;
            const QDateTime t = leerFijo(texto);
            if (t.isValid()) {
                segundo = -1;
                ponerReloj(t);
                return reloj;
            }
        }
        const qint64 s = QDateTime::currentSecsSinceEpoch();
        if (s != segundo) {
            segundo = s;
            ponerReloj(QDateTime::fromSecsSinceEpoch(s));
        }
        return reloj;
    }

    // The last procedure looked up, by its call's exact texts: a screen repeats its calls.
    QString ultimoNombre, ultimaOpcion;
    Procedimiento ultimo = nullptr;
    Procedimiento buscar(const db::ServerCall& c)
    {
        QString opcion = c.opcionCode();
        if (ultimo && c.procedure() == ultimoNombre && opcion == ultimaOpcion)
            return ultimo;
        const Procedimiento p = registro().buscar(c.procedure(), opcion);
        if (p) {
            ultimoNombre = c.procedure();
            ultimaOpcion = std::move(opcion);
            ultimo = p;
        }
        return p;
    }

    // The clock as the current call sees it: read once per call, on first use (a procedure's ahora() or a
    // statement's GETDATE()), inside the call's transaction.
    bool relojLeido = false;
    const QDateTime& relojDeLaLlamada()
    {
        if (!relojLeido) {
            leerReloj();
            relojLeido = true;
        }
        return reloj;
    }

    void ponerReloj(const QDateTime& t)
    {
        reloj = t;
        bd.fijarAhora(t);
    }

    // A transaction the client opened with "BEGIN TRANSACTION" (immediate: the client opens one to write):
    // calls and queries then run inside it, each behind a savepoint, so a refusal undoes only that call
    // until the client commits or rolls back.
    bool transaccion = false;

    void empezarLlamada(bool escritura)
    {
        relojLeido = false;
        if (transaccion)
            bd.script(QStringLiteral("SAVEPOINT llamada"));
        else
            bd.empezar(escritura);
    }
    void confirmarLlamada()
    {
        if (transaccion)
            bd.script(QStringLiteral("RELEASE llamada"));
        else
            bd.confirmar();
    }
    void deshacerLlamada() noexcept
    {
        if (!transaccion) {
            bd.deshacer();
            return;
        }
        try {
            bd.script(QStringLiteral("ROLLBACK TO llamada; RELEASE llamada"));
        } catch (...) {
        }
    }
};

namespace {

enum class ControlTransaccion { Ninguno, Empezar, Confirmar, Deshacer };

// "BEGIN TRAN[SACTION]", "COMMIT [TRAN[SACTION]]", "ROLLBACK [TRAN[SACTION]]", optionally prefixed by
// "IF @@TRANCOUNT > 0" and followed by ";".
ControlTransaccion controlTransaccion(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:IF\\s+@@TRANCOUNT\\s*>\\s*0\\s+)?(BEGIN|COMMIT|ROLLBACK)(?:\\s+TRAN(?:SACTION)?)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return ControlTransaccion::Ninguno;
    const QString v = m.captured(1).toUpper();
    if (v == QLatin1String("BEGIN"))
        return ControlTransaccion::Empezar;
    return v == QLatin1String("COMMIT") ? ControlTransaccion::Confirmar : ControlTransaccion::Deshacer;
}

// Procedures and plain statements that wrote once in this process: they start with the write lock from
// then on. Any other one starts deferred, holding no write lock while it reads; if it then meets another
// writer it is run again from the start, immediate.
template <typename Clave>
QSet<Clave>& escritores()
{
    thread_local QSet<Clave> s;
    return s;
}

} // namespace

// Runs `trabajo` as one transaction of its own (or behind a savepoint inside the client's transaction).
template <typename Clave, typename F>
db::Answer Servidor::transaccion(const Clave& clave, F&& trabajo)
{
    bool escritura = escritores<Clave>().contains(clave);
    for (;;) {
        d->empezarLlamada(escritura);
        try {
            db::Answer a = trabajo();
            if (!escritura && !d->transaccion && d->bd.escribio())
                escritores<Clave>().insert(clave);
            d->confirmarLlamada();
            return a;
        } catch (const EscrituraDiferida&) {
            d->deshacerLlamada();
            if (d->transaccion || escritura)
                throw db::DbError(QString::fromLatin1(kMensajeOcupada));
            escritores<Clave>().insert(clave);
            escritura = true;
        } catch (...) {
            d->deshacerLlamada();
            throw;
        }
    }
}

Servidor::Servidor(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw db::DbError(QStringLiteral("No existe la base de datos de la empresa: %1").arg(path));
    d = std::make_unique<Impl>(path);
    bool esEmpresa = false;
    try {
        esEmpresa = d->bd.escalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table'"
                                                 " AND name IN ('SYSDATA','StandInReloj')")).toInt() == 2;
    } catch (const db::DbError&) {
    }
    if (!esEmpresa)
        throw db::DbError(QStringLiteral("El archivo %1 no es una base de datos de la empresa").arg(path));
    const QString sistema = rutaSistemaZub(path);
    if (QFileInfo(sistema).isFile()) {
        try {
            d->bd.ejecutar(QStringLiteral("ATTACH DATABASE ? AS Sistema_Zub"), {db::Value(sistema)});
        } catch (const db::DbError&) {
            // Another file under the system database's name (a document printed to it): said in Spanish,
            // with what to do, instead of SQLite's text.
            const int codigo = sqlite3_extended_errcode(d->bd.handle()) & 0xff;
            if (codigo == SQLITE_NOTADB || codigo == SQLITE_CORRUPT)
                throw db::DbError(QStringLiteral("El archivo %1 no es una base de datos; retirelo o reemplacelo por la "
                                                 "base del sistema")
                                      .arg(QDir::toNativeSeparators(sistema)));
            throw;
        }
        d->sistema = sistema;
        db::registrarBaseAbierta(sistema);
    }
}

Servidor::~Servidor() = default;

db::Answer Servidor::call(const db::ServerCall& c)
{
    const Procedimiento p = d->buscar(c);
    if (!p)
        throw db::DbError(QStringLiteral("Procedimiento no soportado: %1").arg(textoCitado(c)), textoCitado(c));
    const auto correr = [&] {
        Contexto ctx(d->bd, c, [this]() -> const QDateTime& { return d->relojDeLaLlamada(); });
        return ejecutarConLimites(p, ctx);
    };
    try {
        // A read of one statement (every screen's right check) needs no transaction around it.
        if (!d->transaccion && registro().esLectura(p)) {
            d->relojLeido = false;
            return d->bd.suelta(correr);
        }
        return transaccion(reinterpret_cast<quintptr>(p), correr);
    } catch (const Rechazo& r) {
        return r.respuesta;
    } catch (const db::DbError& e) {
        if (e.statement().isEmpty())
            throw db::DbError(e.description(), c.texto());
        throw;
    }
}

db::Answer Servidor::query(const QString& sql, const QVector<db::Value>& args)
{
    Bd& bd = d->bd;
    switch (controlTransaccion(sql)) {
    case ControlTransaccion::Empezar:
        if (d->transaccion)
            throw db::DbError(QStringLiteral("Ya hay una transaccion abierta"), sql);
        bd.empezar(true);
        d->transaccion = true;
        return {};
    case ControlTransaccion::Confirmar:
        if (!d->transaccion)
            throw db::DbError(QStringLiteral("No hay una transaccion abierta"), sql);
        d->transaccion = false;
        bd.confirmar();
        return {};
    case ControlTransaccion::Deshacer:
        d->transaccion = false;
        bd.deshacer();
        return {};
    case ControlTransaccion::Ninguno:
        break;
    }
    return transaccion(sql, [&] { return bd.sentencia(sql, args); });
}

QDateTime Servidor::ahora() const { return d->leerReloj(); }

void Servidor::fijarEspera(int ms) { d->bd.fijarEspera(ms); }

void Servidor::fijarTestigo(Bd::Testigo t) { d->bd.fijarTestigo(std::move(t)); }

void Servidor::fijarReloj(const QDateTime& t)
{
    if (!t.isValid())
        throw db::DbError(QStringLiteral("Fecha invalida para el reloj"));
    d->bd.ejecutar(QStringLiteral("UPDATE StandInReloj SET Fijo=? WHERE Id=1"), {db::Value(fechaIso(sinMilisegundos(t)))});
}

void Servidor::relojDelSistema()
{
    d->bd.ejecutar(QStringLiteral("UPDATE StandInReloj SET Fijo=NULL WHERE Id=1"));
}

} // namespace standin
