#include "server/Bd.h"
#include "db/ArchivosBase.h"
#include "db/DbError.h"
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace standin {

QString fechaIso(const QDateTime& t)
{
    return t.toString(QString::fromLatin1(kFormatoFecha));
}

// GETDATE(): the stand-in clock, as set by the owner of the connection (read first when it asked to be).
void Bd::fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* bd = static_cast<Bd*>(sqlite3_user_data(ctx));
    if (bd->antesDeAhora_) {
        // No exception may cross SQLite: a failed read fails the statement with its text.
        try {
            bd->antesDeAhora_();
        } catch (const db::DbError& e) {
            const QByteArray m = e.description().toUtf8();
            sqlite3_result_error(ctx, m.constData(), int(m.size()));
            return;
        } catch (...) {
            sqlite3_result_error(ctx, "GETDATE", -1);
            return;
        }
    }
    sqlite3_result_text(ctx, bd->ahora_.constData(), int(bd->ahora_.size()), SQLITE_TRANSIENT);
}

namespace {

// SQLite reads ISNULL as its postfix operator, so SQL Server's ISNULL(a, b) is sent to the function as
// IFNULL(a, b). Quoted text and names are left alone.
QString dialecto(const QString& sql)
{
    if (!sql.contains(QLatin1String("isnull"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size());
    QChar comilla;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!comilla.isNull()) {
            out += c;
            if (c == comilla)
                comilla = QChar();
            continue;
        }
        if (c == '\'' || c == '"' || c == '[') {
            comilla = c == '[' ? QChar(']') : c;
            out += c;
            continue;
        }
        const bool inicio = i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_');
        if (inicio && sql.mid(i, 6).compare(QLatin1String("isnull"), Qt::CaseInsensitive) == 0) {
            int j = i + 6;
            while (j < sql.size() && sql[j].isSpace())
                ++j;
            if (j < sql.size() && sql[j] == '(') {
                out += QLatin1String("IFNULL");
                i += 5;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// SQLite's English text for the last failure, with the user's own sentence where there is one: a lock
// that stayed taken replaces it; a full disk goes before it.
QString descripcionError(sqlite3* db, int codigo, const QString& texto)
{
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QString::fromLatin1(kMensajeOcupada);
    case SQLITE_FULL:
        return QStringLiteral("No hay espacio en disco; no se guardo nada. ") + texto;
    case SQLITE_IOERR: {
        const int e = sqlite3_system_errno(db);
        if (e == ENOSPC || e == EFBIG || e == EDQUOT)
            return QStringLiteral("No hay espacio en disco; no se guardo nada. ") + texto;
        break;
    }
    default: break;
    }
    return texto;
}

bool esFecha(const char* decl)
{
    if (!decl)
        return false;
    const QByteArray d = QByteArray(decl).toUpper();
    return d.contains("DATE") || d.contains("TIME");
}

int digitos(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned d = unsigned(p[i] - '0');
        if (d > 9)
            return -1;
        v = v * 10 + int(d);
    }
    return v;
}

// The two forms the stand-in stores ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"), read without QDateTime's
// format parser. False for anything else, which then takes the general path.
bool fechaRapida(const char* p, int n, QDate& fecha, QTime& hora)
{
    if ((n != 19 && n != 10) || p[4] != '-' || p[7] != '-')
        return false;
    const int y = digitos(p, 4), m = digitos(p + 5, 2), d = digitos(p + 8, 2);
    if (y < 1 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return false;
    fecha = QDate(y, m, d);
    if (n == 10) {
        hora = QTime(0, 0);
        return true;
    }
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return false;
    const int h = digitos(p + 11, 2), mi = digitos(p + 14, 2), se = digitos(p + 17, 2);
    if (h < 0 || mi < 0 || se < 0 || !QTime::isValid(h, mi, se))
        return false;
    hora = QTime(h, mi, se);
    return true;
}

// Most bound texts are codes and names in ASCII: appended to `out` (as their UTF-8) with a plain copy.
// False, with `out` longer by an unspecified tail, when `t` holds anything else.
bool agregarAscii(QByteArray& out, const QString& t)
{
    const qsizetype desde = out.size();
    out.resize(desde + t.size());
    char* d = out.data() + desde;
    const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (p[i] >= 0x80)
            return false;
        d[i] = char(p[i]);
    }
    return true;
}

db::Value leerCelda(sqlite3_stmt* st, int i, bool fecha)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return db::Value(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return db::Value(sqlite3_column_double(st, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        return db::Value(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i)));
    }
    case SQLITE_TEXT: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                            sqlite3_column_bytes(st, i));
        if (fecha) {
            QDateTime t = QDateTime::fromString(s, QString::fromLatin1(kFormatoFecha));
            if (!t.isValid())
                t = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
            if (t.isValid())
                return db::Value(t);
        }
        return db::Value(s);
    }
    default: return {};
    }
}

} // namespace

Bd::Bd(const QString& path, bool crear)
{
    // One connection is only ever used by one thread at a time: no per-call mutex.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (crear ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sin memoria");
        sqlite3_close(db_);
        db_ = nullptr;
        throw db::DbError(QStringLiteral("No se puede abrir la base de datos %1: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &Bd::ocupada, this);
    ahora_ = fechaIso(QDateTime::currentDateTime()).toUtf8();
    sqlite3_create_function_v2(db_, "GETDATE", 0, SQLITE_UTF8, this, &Bd::fnGetDate, nullptr, nullptr, nullptr);
    // Write-ahead log: readers never block the writer, and a commit does not sync the disk (a crash of the
    // program still loses nothing committed). The mode is kept in the file, so every connection shares it.
    try {
        script(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF; PRAGMA synchronous=NORMAL;"));
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    // Every call is one transaction: its statements are prepared once.
    if (sqlite3_prepare_v3(db_, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr) != SQLITE_OK
        || sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &beginInmediato_, nullptr) != SQLITE_OK
        || sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(begin_);
        sqlite3_finalize(beginInmediato_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw db::DbError(msg);
    }
    if (path != QLatin1String(":memory:") && !path.isEmpty() && !path.startsWith(QLatin1String("file:"))) {
        ruta_ = QFileInfo(path).absoluteFilePath();
        db::registrarBaseAbierta(ruta_);
        // A first read opens the log and its index, so their inodes are the ones this connection holds.
        sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        tomarHuellas();
        sqlite3_stmt* pagina = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &pagina, nullptr) == SQLITE_OK
            && sqlite3_step(pagina) == SQLITE_ROW)
            tamPagina_ = sqlite3_column_int(pagina, 0);
        sqlite3_finalize(pagina);
        // Shared by every program on this database, with the database's own permissions.
        struct stat st {};
        const mode_t modo = ::stat(QFile::encodeName(ruta_).constData(), &st) == 0 ? (st.st_mode & 0666) : 0644;
        const QByteArray aviso = QFile::encodeName(ruta_ + QLatin1String("-espera"));
        avisoFd_ = ::open(aviso.constData(), O_RDWR | O_CREAT | O_CLOEXEC, modo);
        if (avisoFd_ < 0)
            avisoFd_ = ::open(aviso.constData(), O_RDONLY | O_CLOEXEC);
    }
    desdeOptimizar_.start();
}

namespace {
const char* const kSufijos[3] = {"", "-wal", "-shm"};
} // namespace

void Bd::tomarHuellas()
{
    for (int i = 0; i < 3; ++i)
        if (huellas_[i].ino == 0 && !db::idArchivo(ruta_ + QLatin1String(kSufijos[i]), huellas_[i]))
            huellas_[i] = {};
}

bool Bd::archivosPropios() const
{
    if (ruta_.isEmpty())
        return true;
    for (int i = 0; i < 3; ++i) {
        if (huellas_[i].ino == 0)
            continue;
        db::IdArchivo ahora;
        if (!db::idArchivo(ruta_ + QLatin1String(kSufijos[i]), ahora) || !(ahora == huellas_[i]))
            return false;
    }
    return true;
}

bool Bd::cabeceraPropia() const
{
    if (ruta_.isEmpty() || tamPagina_ <= 0)
        return true;
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return false;
    unsigned char c[100] = {};
    const int rc = f->pMethods->xRead(f, c, int(sizeof c), 0);
    sqlite3_int64 largo = 0;
    // A database still empty on disk (everything in its log so far) has no header yet.
    if (rc == SQLITE_IOERR_SHORT_READ && f->pMethods->xFileSize(f, &largo) == SQLITE_OK && largo == 0)
        return true;
    if (rc != SQLITE_OK || std::memcmp(c, "SQLite format 3", 16) != 0)
        return false;
    const int pagina = (c[16] << 8) | c[17];
    return (pagina == 1 ? 65536 : pagina) == tamPagina_;
}

Bd::~Bd()
{
    terminarEspera();
    optimizar();
    if (avisoFd_ >= 0)
        ::close(avisoFd_);
    for (Sentencia* s : std::as_const(cache_)) {
        sqlite3_finalize(s->st);
        delete s;
    }
    sqlite3_finalize(begin_);
    sqlite3_finalize(beginInmediato_);
    sqlite3_finalize(commit_);
    sqlite3_close(db_);
    if (!ruta_.isEmpty())
        db::olvidarBaseAbierta(ruta_);
}

void Bd::fallar(const QString& sql)
{
    const int codigo = sqlite3_extended_errcode(db_);
    if ((codigo & 0xff) == SQLITE_BUSY && !sqlite3_get_autocommit(db_)
        && sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_READ)
        throw EscrituraDiferida{};
    throw db::DbError(descripcionError(db_, codigo, QString::fromUtf8(sqlite3_errmsg(db_))), sql);
}

void Bd::avisar(sqlite3_stmt* st, const QVector<db::Value>& args) const
{
    if (testigo_)
        testigo_(sqlite3_sql(st), args);
}

void Bd::fijarEspera(int ms) { espera_ = qMax(0, ms); }

// SQLite's own timeout sleeps ever longer between tries (up to 100 ms): a writer that commits batch after
// batch takes the lock back in the gap between them long before the waiter looks again. This one tries
// every millisecond and announces the wait, so the committing side leaves it the gap (cederTurno).
int Bd::ocupada(void* p, int veces)
{
    Bd* bd = static_cast<Bd*>(p);
    if (veces == 0) {
        bd->esperando_.start();
        bd->anunciarEspera();
    }
    if (bd->esperando_.elapsed() >= bd->espera_) {
        bd->terminarEspera();
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// Open file description locks: each connection's own, seen by every other connection, in this process
// too, and not dropped when some other descriptor of the file is closed.
#ifdef F_OFD_SETLK
namespace {
// Takes (F_RDLCK) or drops (F_UNLCK) this connection's lock on the first byte of the side file.
bool bloquearAviso(int fd, short tipo)
{
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}
} // namespace
#endif

void Bd::anunciarEspera()
{
#ifdef F_OFD_SETLK
    if (avisoFd_ < 0 || anunciada_)
        return;
    anunciada_ = bloquearAviso(avisoFd_, F_RDLCK);
#endif
}

void Bd::terminarEspera()
{
#ifdef F_OFD_SETLK
    if (!anunciada_)
        return;
    bloquearAviso(avisoFd_, F_UNLCK);
    anunciada_ = false;
#endif
}

bool Bd::otroEspera() const
{
#ifdef F_OFD_GETLK
    if (avisoFd_ < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(avisoFd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
#else
    return false;
#endif
}

void Bd::cederTurno()
{
    if (!otroEspera())
        return;
    QElapsedTimer t;
    t.start();
    do
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    while (otroEspera() && t.elapsed() < kCesionMaxMs);
}

// ANALYZE, bounded, of the tables this connection's statements used whose statistics are missing or
// far behind their size; never waits for the write lock (another time will do).
void Bd::optimizar()
{
    if (!estadisticas_ || cerrada_ || !db_ || !sqlite3_get_autocommit(db_) || sqlite3_total_changes64(db_) == cambios_)
        return;
    const int espera = espera_;
    espera_ = 0;
    sqlite3_exec(db_, "PRAGMA analysis_limit=400; PRAGMA optimize;", nullptr, nullptr, nullptr);
    espera_ = espera;
    cambios_ = sqlite3_total_changes64(db_);
    desdeOptimizar_.restart();
}

bool Bd::escribio() const { return sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE; }

bool Bd::volcarRegistro()
{
    int registro = 0, volcado = 0;
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &registro, &volcado) == SQLITE_OK;
}

Bd::Sentencia& Bd::preparar(const QString& sql)
{
    const bool literal = !sql.data_ptr().isMutable() && !sql.isEmpty();
    Sentencia* s = nullptr;
    if (literal) {
        s = literales_.value(sql.constData(), nullptr);
        if (s && (s->sql.size() != sql.size()
                  || std::memcmp(s->sql.constData(), sql.constData(), size_t(sql.size()) * sizeof(QChar)) != 0))
            s = nullptr; // raw data reused for another text
    }
    if (!s) {
        s = cache_.value(sql, nullptr);
        if (s && literal)
            literales_.insert(sql.constData(), s);
    }
    if (s) {
        // Every use resets it when done and binds every value again, so its bindings are not cleared:
        // SQLite then keeps the room of the last texts for the next ones.
        if (sqlite3_stmt_busy(s->st))
            sqlite3_reset(s->st);
        return *s;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = dialecto(sql).toUtf8();
    if (sqlite3_prepare_v3(db_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        fallar(sql);
    if (!st)
        throw db::DbError(QStringLiteral("Sentencia vacia"), sql);
    s = new Sentencia;
    s->sql = QString(sql.constData(), sql.size()); // its own characters: a borrowed text may change
    s->st = st;
    cache_.insert(s->sql, s);
    if (literal)
        literales_.insert(sql.constData(), s);
    return *s;
}

void Bd::enlazar(sqlite3_stmt* st, const QVector<db::Value>& args, const QString& sql, QByteArray& textos)
{
    const int n = sqlite3_bind_parameter_count(st);
    if (n != args.size())
        throw db::DbError(QStringLiteral("La sentencia espera %1 valores y recibio %2").arg(n).arg(args.size()), sql);
    // The texts as UTF-8, one after another in `textos`, which outlives the bindings; SQLite then reads
    // them in place instead of copying each one into memory of its own.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 16> tramos(n);
    textos.truncate(0);
    for (int i = 0; i < n; ++i) {
        const db::Value& v = args[i];
        if (v.kind() != db::Kind::Text && v.kind() != db::Kind::DateTime)
            continue;
        const QString t = v.kind() == db::Kind::Text ? v.toText() : fechaIso(v.toDateTime());
        const qsizetype desde = textos.size();
        if (!agregarAscii(textos, t)) {
            textos.truncate(desde);
            textos.append(t.toUtf8());
        }
        tramos[i] = {desde, textos.size() - desde};
    }
    for (int i = 0; i < n; ++i) {
        const db::Value& v = args[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case db::Kind::Null: rc = sqlite3_bind_null(st, i + 1); break;
        case db::Kind::Integer: rc = sqlite3_bind_int64(st, i + 1, v.toInt()); break;
        case db::Kind::Decimal: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        case db::Kind::Bytes: {
            const QByteArray b = v.toBytes();
            rc = sqlite3_bind_blob64(st, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case db::Kind::DateTime:
        case db::Kind::Text:
            rc = sqlite3_bind_text(st, i + 1, textos.constData() + tramos[i].first, int(tramos[i].second), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            fallar(sql);
    }
}

db::Answer Bd::leer(sqlite3_stmt* st, const QString& sql, Sentencia* s)
{
    // The first step comes before the names: a statement SQLite prepares again there (a changed
    // design) may answer other columns.
    int rc = sqlite3_step(st);
    const int n = sqlite3_column_count(st);
    Sentencia propia;
    if (!s)
        s = &propia;
    const int version = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (s->version != version || s->columnas.size() != n) {
        s->columnas.clear();
        s->columnas.reserve(n);
        s->fechas.resize(n);
        for (int i = 0; i < n; ++i) {
            s->columnas << QString::fromUtf8(sqlite3_column_name(st, i));
            s->fechas[i] = esFecha(sqlite3_column_decltype(st, i));
        }
        s->version = version;
    }
    const QVector<bool> fechas = s->fechas;
    db::AnswerBuilder b(s->columnas);
    for (;; rc = sqlite3_step(st)) {
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(st);
            fallar(sql);
        }
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: b.integer(i, sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: b.decimal(i, sqlite3_column_double(st, i)); break;
            case SQLITE_TEXT: {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                const int bytes = sqlite3_column_bytes(st, i);
                QDate fecha;
                QTime hora;
                if (!fechas[i])
                    b.textUtf8(i, p, bytes);
                else if (fechaRapida(p, bytes, fecha, hora))
                    b.dateTime(i, fecha, hora);
                else
                    b.value(i, leerCelda(st, i, true));
                break;
            }
            case SQLITE_NULL: b.null(i); break;
            default: b.value(i, leerCelda(st, i, fechas[i])); break;
            }
        }
        b.endRow();
    }
    sqlite3_reset(st);
    return b.take();
}

db::Answer Bd::consultar(const QString& sql, const QVector<db::Value>& args)
{
    Sentencia& s = preparar(sql);
    enlazar(s.st, args, sql, s.textos);
    avisar(s.st, args);
    return leer(s.st, sql, &s);
}

int Bd::ejecutar(const QString& sql, const QVector<db::Value>& args)
{
    Sentencia& s = preparar(sql);
    sqlite3_stmt* st = s.st;
    enlazar(st, args, sql, s.textos);
    avisar(st, args);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        fallar(sql);
    return sqlite3_changes(db_);
}

db::Value Bd::escalar(const QString& sql, const QVector<db::Value>& args)
{
    Sentencia& s = preparar(sql);
    sqlite3_stmt* st = s.st;
    enlazar(st, args, sql, s.textos);
    avisar(st, args);
    const int rc = sqlite3_step(st);
    db::Value v;
    if (rc == SQLITE_ROW)
        v = leerCelda(st, 0, esFecha(sqlite3_column_decltype(st, 0)));
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fallar(sql);
    return v;
}

void Bd::script(const QString& sql)
{
    const QByteArray u = sql.toUtf8();
    if (testigo_)
        testigo_(u.constData(), {});
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, u.constData(), nullptr, nullptr, &err);
    terminarEspera();
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        if ((rc & 0xff) == SQLITE_BUSY && !sqlite3_get_autocommit(db_)
            && sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_READ)
            throw EscrituraDiferida{};
        throw db::DbError(descripcionError(db_, sqlite3_extended_errcode(db_), msg), sql);
    }
}

db::Answer Bd::sentencia(const QString& sql, const QVector<db::Value>& args)
{
    // Plain statements arrive once each; they are prepared here and not kept.
    const QByteArray u = dialecto(sql).toUtf8();
    const char* resto = u.constData();
    const char* fin = u.constData() + u.size();
    int usados = 0;
    db::Answer primera;
    bool conColumnas = false;
    while (resto < fin) {
        sqlite3_stmt* st = nullptr;
        const char* sig = nullptr;
        if (sqlite3_prepare_v2(db_, resto, int(fin - resto), &st, &sig) != SQLITE_OK)
            fallar(sql);
        resto = sig;
        if (!st)
            continue; // blanks or a lone ';'
        const int n = sqlite3_bind_parameter_count(st);
        QByteArray textos; // bound in place: outlives the statement
        try {
            if (usados + n > args.size())
                throw db::DbError(QStringLiteral("Faltan valores para la sentencia"), sql);
            enlazar(st, args.mid(usados, n), sql, textos);
            usados += n;
            db::Answer a = leer(st, sql);
            if (!conColumnas && a.columnCount() > 0) {
                primera = std::move(a);
                conColumnas = true;
            }
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
        sqlite3_finalize(st);
    }
    if (usados != args.size())
        throw db::DbError(QStringLiteral("Sobran valores para la sentencia"), sql);
    return primera;
}

bool Bd::Fila::nulo(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
qint64 Bd::Fila::entero(int i) const { return sqlite3_column_int64(st_, i); }
double Bd::Fila::decimal(int i) const { return sqlite3_column_double(st_, i); }

void Bd::recorrer(const QString& sql, const QVector<db::Value>& args, const std::function<void(const Fila&)>& fila)
{
    Sentencia& s = preparar(sql);
    sqlite3_stmt* st = s.st;
    enlazar(st, args, sql, s.textos);
    avisar(st, args);
    const Fila f(st);
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            fila(f);
    } catch (...) {
        sqlite3_reset(st);
        throw;
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        fallar(sql);
}

qint64 Bd::ultimoId() const { return sqlite3_last_insert_rowid(db_); }

void Bd::paso(sqlite3_stmt* st, const char* sql)
{
    avisar(st, {});
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        fallar(QString::fromLatin1(sql));
}

void Bd::abiertaOFalla() const
{
    if (cerrada_)
        throw db::DbError(QString::fromUtf8(kMensajeCerrada));
}

void Bd::empezar(bool escritura)
{
    abiertaOFalla();
    try {
        if (escritura)
            paso(beginInmediato_, "BEGIN IMMEDIATE");
        else
            paso(begin_, "BEGIN");
    } catch (...) {
        terminarEspera();
        throw;
    }
    terminarEspera();
}
void Bd::confirmar()
{
    // Writing into a log that another program deleted would be lost without a word when this one closes.
    if (escribio() && (!archivosPropios() || !cabeceraPropia())) {
        deshacer();
        cerrada_ = true;
        throw db::DbError(QString::fromUtf8(kMensajeCerrada));
    }
    terminarEspera();
    const bool escrito = escribio();
    paso(commit_, "COMMIT");
    if (!ruta_.isEmpty() && (huellas_[1].ino == 0 || huellas_[2].ino == 0))
        tomarHuellas(); // a new file gets its log with its first write
    if (!escrito)
        return;
    cederTurno();
    if (desdeOptimizar_.elapsed() >= 3600 * 1000)
        optimizar();
}

bool Bd::textoCrudo(const QString& sql, QByteArray& texto)
{
    sqlite3_stmt* st = preparar(sql).st;
    sqlite3_clear_bindings(st); // a '?' here reads NULL, never a value left by another use
    avisar(st, {});
    const int rc = sqlite3_step(st);
    bool cambio = false;
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int n = sqlite3_column_bytes(st, 0);
        if (texto.isNull() || texto.size() != n || std::memcmp(texto.constData(), p, size_t(n)) != 0) {
            texto = QByteArray(p, n);
            cambio = true;
        }
    } else if (!texto.isNull()) {
        texto = QByteArray();
        cambio = true;
    }
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fallar(sql);
    return cambio;
}

QByteArray Bd::textoCrudo(const QString& sql)
{
    QByteArray out;
    textoCrudo(sql, out);
    return out;
}

void Bd::deshacer() noexcept
{
    terminarEspera();
    if (sqlite3_get_autocommit(db_))
        return;
    if (testigo_)
        testigo_("ROLLBACK", {});
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace standin
