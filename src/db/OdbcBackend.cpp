/*
 * Runs SQL against SQL Server through the ODBC wide-character API, turning parameter values into
 * bound parameters and result sets into Answer rows. OdbcBackend's public methods forward to Impl,
 * which keeps one environment and one connection handle, connects lazily, and turns each
 * OdbcFailure into a DbError. Impl::run connects and executes; when the SQLSTATE says the
 * connection was lost and the statement never reached SQLExecute, it reconnects and tries exactly
 * once more. execute prepares the statement, binds the values into a deque of Bound buffers, runs
 * it, and skips to the first result that has columns, which readResult and readCell then fetch.
 * cadenaOdbcSqlServer builds the connection string from a data-source name, a catalog and the
 * program's ini settings, and crearBackendSqlServer wraps that string in a backend.
 */
#include "db/OdbcBackend.h"
#include "db/DbError.h"
#include "db/ServerCall.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include <QRegularExpression>
#include <cstring>
#include <deque>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace db {
namespace {

// wide and fromWide cast QString's UTF-16 storage directly to and from SQLWCHAR, which only works
// when SQLWCHAR is two bytes. A build against a 32-bit SQLWCHAR stops here instead of passing
// garbled text.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 16-bit SQLWCHAR");

// SQL Server types the generic headers do not name.
constexpr SQLSMALLINT kSsTime2 = -154;
constexpr SQLSMALLINT kSsTimestampOffset = -155;

// The pointer lives only as long as s stays alive and unchanged; callers pass its length in
// characters (QString::size) next to it.
const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

// chars counts 16-bit units, not bytes; callers holding a byte length divide by sizeof(SQLWCHAR)
// first.
QString fromWide(const SQLWCHAR* p, qsizetype chars)
{
    return QString(reinterpret_cast<const QChar*>(p), chars);
}

// A connection string's password, whatever form the driver echoes it in.
QString maskPasswords(QString text, const QString& password)
{
    // Matches PWD=value up to the next semicolon as well as PWD={...} with doubled closing braces
    // inside, and keeps the key and its spacing through group 1. For example, "UID=a;Pwd =
    // {x}}y};" becomes "UID=a;Pwd = ***;".
    static const QRegularExpression pwd(QStringLiteral(R"((\b(?:PWD|PASSWORD)\s*=\s*)(\{(?:[^}]|\}\})*\}|[^;]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(pwd, QStringLiteral("\\1***"));
    // A very short password would mask ordinary words; those are caught by the key form above only.
    if (password.size() >= 4)
        text.replace(password, QStringLiteral("***"));
    return text;
}

// The value of key in an ODBC connection string, braces removed.
QString connectionValue(const QString& cs, const QString& key)
{
    // Walks the key=value pairs from left to right. The first key that matches case-insensitively
    // wins, and an absent key yields an empty string, so a missing PWD and an empty one look the
    // same.
    qsizetype i = 0;
    while (i < cs.size()) {
        qsizetype eq = cs.indexOf('=', i);
        if (eq < 0)
            break;
        const QString k = cs.mid(i, eq - i).trimmed();
        qsizetype p = eq + 1;
        QString v;
        // A braced value runs to the first single closing brace, and a doubled "}}" stands for one
        // literal brace. For example, "PWD={a}}b;c};X=1" gives "a}b;c", and scanning resumes after
        // the next semicolon.
        if (p < cs.size() && cs[p] == '{') {
            ++p;
            while (p < cs.size()) {
                if (cs[p] == '}') {
                    if (p + 1 < cs.size() && cs[p + 1] == '}') { v += '}'; p += 2; continue; }
                    ++p;
                    break;
                }
                v += cs[p++];
            }
            qsizetype semi = cs.indexOf(';', p);
            i = semi < 0 ? cs.size() : semi + 1;
        } else {
            // An unbraced value ends at the next semicolon or at the end of the string, and keeps
            // its surrounding spaces; only the key is trimmed.
            qsizetype semi = cs.indexOf(';', p);
            v = cs.mid(p, (semi < 0 ? cs.size() : semi) - p);
            i = semi < 0 ? cs.size() : semi + 1;
        }
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// Driver managers and drivers put "[vendor][component]" before the server's own text; the user
// sees the server's words, as they would from any other client.
QString withoutVendorPrefix(QString m)
{
    // Only text that opens with one of these vendor tags is changed; a message without such a tag
    // is returned untouched.
    static const QRegularExpression vendor(QStringLiteral(R"(^\[(unixODBC|FreeTDS|Microsoft|SQLite)[^\]]*\])"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression component(
        QStringLiteral(R"(^\[(Driver Manager|SQL Server|FreeTDS|SQLite|[^\]]*ODBC[^\]]*|[^\]]*Driver[^\]]*|SQL Native Client[^\]]*)\])"),
        QRegularExpression::CaseInsensitiveOption);
    auto v = vendor.match(m);
    if (!v.hasMatch())
        return m;
    m.remove(0, v.capturedLength());
    // Strips any number of component tags after the vendor. For example, "[unixODBC][FreeTDS][SQL
    // Server]Invalid object name 'x'." becomes "Invalid object name 'x'.".
    for (auto c = component.match(m); c.hasMatch(); c = component.match(m))
        m.remove(0, c.capturedLength());
    return m.trimmed();
}

// Holds the joined message text of a handle's diagnostic records. state stays empty when every
// record is informational (class 01).
struct Diag {
    QString text;
    QString state; // SQLSTATE of the first error record
};

Diag diagnostics(SQLSMALLINT type, SQLHANDLE h)
{
    Diag d;
    QStringList errors, warnings;
    // Records are numbered from 1. The loop ends at the first record SQLGetDiagRecW cannot return,
    // normally the SQL_NO_DATA after the last one.
    for (SQLSMALLINT rec = 1;; ++rec) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> msg(1024);
        SQLSMALLINT len = 0;
        SQLRETURN r = SQLGetDiagRecW(type, h, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
        // A message longer than the buffer comes back cut short with SQL_SUCCESS_WITH_INFO and its
        // full length in len. The same record is then fetched again into a buffer one unit larger
        // than that length, to leave room for the terminator.
        if (r == SQL_SUCCESS_WITH_INFO && len >= SQLSMALLINT(msg.size())) {
            msg.resize(size_t(len) + 1);
            r = SQLGetDiagRecW(type, h, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
        }
        if (!SQL_SUCCEEDED(r))
            break;
        // A SQLSTATE is five characters; the sixth slot of state holds the terminator.
        const QString st = fromWide(state, 5);
        // The qMin keeps the read inside msg whatever length the driver reports.
        const QString text = withoutVendorPrefix(fromWide(msg.data(), qMin<qsizetype>(len, qsizetype(msg.size()) - 1)));
        // Informational records (PRINT output, context changes) only matter when nothing else was said.
        QStringList& into = st.startsWith(QLatin1String("01")) ? warnings : errors;
        // Repeated texts are kept once, so a driver that repeats the same message across records
        // shows it only one time.
        if (!text.isEmpty() && !into.contains(text))
            into << text;
        if (d.state.isEmpty() && !st.startsWith(QLatin1String("01")))
            d.state = st;
    }
    // Warnings are shown only when there are no errors; several messages are joined one per line.
    d.text = (errors.isEmpty() ? warnings : errors).join(QLatin1Char('\n'));
    return d;
}

// The connection is gone, not the statement wrong: worth one reconnect.
bool isConnectionLost(const QString& state)
{
    // Any other state, including an empty one, counts as a statement error, and run does not retry
    // it.
    return state == QLatin1String("08S01") || state == QLatin1String("08003") || state == QLatin1String("08007")
        || state == QLatin1String("08S02");
}

// Internal exception: its description is already masked of the password, and run reads state to
// decide whether to reconnect. The public methods catch it and turn it into DbError.
struct OdbcFailure {
    QString description;
    QString state;
};

// Buffers of the bound parameters; they must stay put until the statement has run.
struct Bound {
    // Holds UTF-16 with no terminator; indicator carries the length in bytes, so a 3-character
    // text has indicator 6.
    std::u16string text;
    QByteArray bytes;
    SQLBIGINT integer = 0;
    double decimal = 0;
    SQL_TIMESTAMP_STRUCT ts{};
    SQLLEN indicator = 0;
};

} // namespace

// Owns the ODBC handles for the backend's lifetime. env is created once and kept across
// reconnects, while dbc is freed and recreated by disconnect and connect.
struct OdbcBackend::Impl {
    QString cs;
    int connectTimeout = 0;
    int commandTimeout = 0;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;

    // The connection handle is released before the environment that owns it.
    ~Impl() { disconnect(); if (env) SQLFreeHandle(SQL_HANDLE_ENV, env); }

    // Reads PWD from the connection string on each call, only to mask it out of error texts.
    QString password() const { return connectionValue(cs, QStringLiteral("PWD")); }

    // Always throws: the driver's diagnostics for h when there are any, otherwise a generic
    // message naming the failed call. A null h skips the diagnostics.
    [[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE h, const char* what)
    {
        Diag d = h ? diagnostics(type, h) : Diag{};
        QString text = d.text.isEmpty() ? QStringLiteral("Error de ODBC (%1)").arg(QLatin1String(what)) : d.text;
        throw OdbcFailure{maskPasswords(text, password()), d.state};
    }

    void disconnect()
    {
        // Can be called repeatedly; either way it leaves dbc null and connected false.
        if (dbc) {
            if (connected)
                SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        dbc = SQL_NULL_HDBC;
        connected = false;
    }

    bool isDead()
    {
        SQLULEN dead = SQL_CD_FALSE; // wider than the attribute, in case a driver writes a full word
        SQLRETURN r = SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        // If the attribute cannot be read, the connection counts as alive, so connect keeps the
        // handle.
        return SQL_SUCCEEDED(r) && dead == SQL_CD_TRUE;
    }

    void connect()
    {
        // A live connection is reused; a dead or never-made one is freed and built again from
        // scratch.
        if (connected && !isDead())
            return;
        disconnect();
        if (!env) {
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
                env = SQL_NULL_HENV;
                throw OdbcFailure{QStringLiteral("No se pudo iniciar ODBC"), {}};
            }
            // ODBC 3 behaviour is declared on env before any connection handle is allocated from
            // it.
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        }
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
            dbc = SQL_NULL_HDBC;
            fail(SQL_HANDLE_ENV, env, "SQLAllocHandle");
        }
        SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(qMax(0, connectTimeout))), 0);
        SQLSMALLINT outLen = 0;
        // With SQL_DRIVER_NOPROMPT, a missing or wrong value makes the call fail instead of
        // opening a driver dialog. The length is given in characters, as the wide calls expect.
        SQLRETURN r = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(wide(cs)), SQLSMALLINT(cs.size()),
                                        nullptr, 0, &outLen, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(r)) {
            // fail always throws, so the catch frees the half-made handle before passing the
            // exception on; connected stays false.
            try {
                fail(SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
            } catch (...) {
                SQLFreeHandle(SQL_HANDLE_DBC, dbc);
                dbc = SQL_NULL_HDBC;
                throw;
            }
        }
        connected = true;
    }

    Answer run(const QString& sql, const QVector<Value>& values)
    {
        connect();
        try {
            return execute(sql, values);
        } catch (const OdbcFailure& f) {
            // Once the statement went out it may have run: sending it again could write twice.
            if (!isConnectionLost(f.state) || sent)
                throw;
        }
        // The retry runs on a fresh connection handle, and its errors are not caught here, so a
        // call reconnects at most once.
        disconnect();
        connect();
        return execute(sql, values);
    }

    // Set before SQLExecute rather than after it: a failure inside SQLExecute must count as sent,
    // because the server may already have run the statement.
    bool sent = false; // the last statement reached SQLExecute

    Answer execute(const QString& sql, const QVector<Value>& values)
    {
        sent = false;
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st)))
            fail(SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
        // Closes the cursor and frees the statement handle on every return or throw from execute,
        // including after readResult has built the Answer.
        struct Free {
            SQLHSTMT h;
            ~Free() { SQLFreeStmt(h, SQL_CLOSE); SQLFreeHandle(SQL_HANDLE_STMT, h); }
        } guard{st};

        // Not every driver knows a query time-out; the statement still runs without one.
        SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(qMax(0, commandTimeout))), 0);

        if (!SQL_SUCCEEDED(SQLPrepareW(st, const_cast<SQLWCHAR*>(wide(sql)), SQLINTEGER(sql.size()))))
            fail(SQL_HANDLE_STMT, st, "SQLPrepare");

        // A deque, because emplace_back keeps the earlier elements where they are, so the
        // addresses handed to SQLBindParameter stay valid. Parameters are numbered from 1, in the
        // order of values.
        std::deque<Bound> bound;
        SQLUSMALLINT n = 0;
        for (const Value& v : values)
            bind(st, ++n, v, bound.emplace_back());

        sent = true;
        SQLRETURN r = SQLExecute(st);
        // SQL_NO_DATA here means a searched UPDATE or DELETE that touched no rows; it is not
        // treated as an error.
        if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
            fail(SQL_HANDLE_STMT, st, "SQLExecute");

        // Row counts of writes come before the answer; skip to the first result that has columns.
        for (;;) {
            SQLSMALLINT cols = 0;
            if (!SQL_SUCCEEDED(SQLNumResultCols(st, &cols)))
                fail(SQL_HANDLE_STMT, st, "SQLNumResultCols");
            // A statement that produces no result set with columns returns an empty Answer once
            // SQLMoreResults runs out.
            if (cols > 0)
                return readResult(st, cols);
            r = SQLMoreResults(st);
            if (r == SQL_NO_DATA)
                return Answer();
            if (!SQL_SUCCEEDED(r))
                fail(SQL_HANDLE_STMT, st, "SQLMoreResults");
        }
    }

    // Each case fills its own field of b and binds that field's address. The driver reads the
    // buffers only at SQLExecute, which is why b must outlive this call.
    void bind(SQLHSTMT st, SQLUSMALLINT n, const Value& v, Bound& b)
    {
        SQLRETURN r = SQL_ERROR;
        switch (v.kind()) {
        case Kind::Text: {
            const QString s = v.toText();
            b.text.assign(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
            b.indicator = SQLLEN(b.text.size() * sizeof(char16_t));
            // An empty text is declared with column size 1 and indicator 0, so it is sent as an
            // empty string, not as NULL.
            r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, qMax<SQLULEN>(1, b.text.size()), 0,
                                 b.text.data(), b.indicator, &b.indicator);
            break;
        }
        case Kind::Integer:
            b.integer = v.toInt();
            // 19 is the digit count of the largest signed 64-bit integer, 9223372036854775807.
            r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &b.integer, 0, nullptr);
            break;
        case Kind::Decimal:
            b.decimal = v.toDouble();
            r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &b.decimal, 0, nullptr);
            break;
        case Kind::DateTime: {
            const QDateTime dt = v.toDateTime();
            const QDate d = dt.date();
            const QTime t = dt.time();
            b.ts.year = SQLSMALLINT(d.year());
            b.ts.month = SQLUSMALLINT(d.month());
            b.ts.day = SQLUSMALLINT(d.day());
            b.ts.hour = SQLUSMALLINT(t.hour());
            b.ts.minute = SQLUSMALLINT(t.minute());
            b.ts.second = SQLUSMALLINT(t.second());
            // fraction is in nanoseconds, so 250 ms becomes 250000000.
            b.ts.fraction = SQLUINTEGER(t.msec()) * 1000000u;
            // Millisecond precision: what a SQL Server datetime holds.
            r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &b.ts,
                                 sizeof(b.ts), nullptr);
            break;
        }
        case Kind::Bytes:
            b.bytes = v.toBytes();
            b.indicator = b.bytes.size();
            r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY,
                                 qMax<SQLULEN>(1, SQLULEN(b.bytes.size())), 0, b.bytes.data(), b.indicator, &b.indicator);
            break;
        case Kind::Null:
            b.indicator = SQL_NULL_DATA;
            // No buffer is passed; the indicator alone makes the value NULL, and the declared
            // VARCHAR(1) only gives it a type.
            r = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.indicator);
            break;
        }
        if (!SQL_SUCCEEDED(r))
            fail(SQL_HANDLE_STMT, st, "SQLBindParameter");
    }

    enum class Read { Integer, Decimal, Timestamp, Date, Time, Bytes, Text };

    // Maps a described SQL type to the way its cells are fetched. BIT values come back as the
    // integers 0 or 1, and any type not listed here (char, nvarchar and others) is read as text.
    static Read readAs(SQLSMALLINT type)
    {
        switch (type) {
        case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: case SQL_BIT:
            return Read::Integer;
        case SQL_NUMERIC: case SQL_DECIMAL: case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE:
            return Read::Decimal;
        case SQL_TYPE_DATE: case SQL_DATE:
            return Read::Date;
        case SQL_TYPE_TIME: case SQL_TIME: case kSsTime2:
            return Read::Time;
        case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: case kSsTimestampOffset:
            return Read::Timestamp;
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
            return Read::Bytes;
        default:
            return Read::Text;
        }
    }

    Answer readResult(SQLHSTMT st, SQLSMALLINT cols)
    {
        QStringList names;
        std::vector<Read> kinds;
        // Names and read kinds are collected once per result, before any fetch; readCell then uses
        // the kind for each cell.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
            std::vector<SQLWCHAR> name(256);
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLRETURN r = SQLDescribeColW(st, c, name.data(), SQLSMALLINT(name.size()), &nameLen, &type, &size, &digits,
                                          &nullable);
            if (SQL_SUCCEEDED(r) && nameLen >= SQLSMALLINT(name.size())) {
                name.resize(size_t(nameLen) + 1);
                r = SQLDescribeColW(st, c, name.data(), SQLSMALLINT(name.size()), &nameLen, &type, &size, &digits,
                                    &nullable);
            }
            if (!SQL_SUCCEEDED(r))
                fail(SQL_HANDLE_STMT, st, "SQLDescribeCol");
            names << fromWide(name.data(), qMin<qsizetype>(nameLen, qsizetype(name.size()) - 1));
            kinds.push_back(readAs(type));
        }

        // Cells are handed over by zero-based column index, and endRow closes each row.
        AnswerBuilder a(names);
        for (;;) {
            SQLRETURN r = SQLFetch(st);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                fail(SQL_HANDLE_STMT, st, "SQLFetch");
            // Columns are read with SQLGetData in ascending order, which is the order drivers
            // allow for unbound columns by default.
            for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c)
                a.value(c - 1, readCell(st, c, kinds[c - 1]));
            a.endRow();
        }
        return a.take();
    }

    Value readCell(SQLHSTMT st, SQLUSMALLINT c, Read kind)
    {
        // ind receives either the cell's length or SQL_NULL_DATA. get throws on any failure except
        // SQL_NO_DATA, which the piecewise reads use to stop.
        SQLLEN ind = 0;
        auto get = [&](SQLSMALLINT ctype, void* buf, SQLLEN len) {
            SQLRETURN r = SQLGetData(st, c, ctype, buf, len, &ind);
            if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
                fail(SQL_HANDLE_STMT, st, "SQLGetData");
            return r;
        };
        switch (kind) {
        case Read::Integer: {
            SQLBIGINT i = 0;
            get(SQL_C_SBIGINT, &i, sizeof i);
            return ind == SQL_NULL_DATA ? Value() : Value(qint64(i));
        }
        case Read::Decimal: {
            double d = 0;
            get(SQL_C_DOUBLE, &d, sizeof d);
            return ind == SQL_NULL_DATA ? Value() : Value(d);
        }
        case Read::Timestamp: {
            SQL_TIMESTAMP_STRUCT ts{};
            get(SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts);
            if (ind == SQL_NULL_DATA)
                return Value();
            // Nanoseconds are cut to milliseconds, so 123456789 becomes 123 ms. Timestamps with an
            // offset are fetched as plain timestamps.
            return Value(QDateTime(QDate(ts.year, ts.month, ts.day),
                                   QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u))));
        }
        case Read::Date: {
            SQL_DATE_STRUCT ds{};
            get(SQL_C_TYPE_DATE, &ds, sizeof ds);
            return ind == SQL_NULL_DATA ? Value() : Value(QDate(ds.year, ds.month, ds.day));
        }
        case Read::Time: {
            SQL_TIME_STRUCT t{};
            get(SQL_C_TYPE_TIME, &t, sizeof t);
            if (ind == SQL_NULL_DATA)
                return Value();
            // A time alone carries the zero date of the original's date values.
            return Value(QDateTime(QDate(1899, 12, 30), QTime(t.hour, t.minute, t.second)));
        }
        case Read::Bytes: {
            QByteArray out;
            char buf[8192];
            for (;;) {
                SQLRETURN r = get(SQL_C_BINARY, buf, sizeof buf);
                if (r == SQL_NO_DATA)
                    break;
                if (ind == SQL_NULL_DATA)
                    return Value();
                // A partial read (SQL_SUCCESS_WITH_INFO) fills the whole buffer while ind reports
                // the total still left or SQL_NO_TOTAL. For example, 10000 bytes arrive as a first
                // piece of 8192 and then a last piece of 1808, sized by ind.
                const SQLLEN got = (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof buf)) ? SQLLEN(sizeof buf) : ind;
                out.append(buf, got);
                if (r == SQL_SUCCESS)
                    break;
            }
            return Value(out);
        }
        case Read::Text: {
            // Read in pieces so texts longer than any buffer come back whole.
            QString out;
            SQLWCHAR buf[4096];
            constexpr SQLLEN room = sizeof buf - sizeof(SQLWCHAR); // one unit for the terminator
            for (;;) {
                SQLRETURN r = get(SQL_C_WCHAR, buf, sizeof buf);
                if (r == SQL_NO_DATA)
                    break;
                if (ind == SQL_NULL_DATA)
                    return Value();
                // ind is in bytes and is divided by two to get characters. A cut-short piece holds
                // at most 4095 characters (8190 bytes), because the driver ends it with a
                // terminator.
                const SQLLEN bytes = (ind == SQL_NO_TOTAL || ind > room) ? room : ind;
                out.append(fromWide(buf, bytes / SQLLEN(sizeof(SQLWCHAR))));
                if (r == SQL_SUCCESS)
                    break;
            }
            return Value(out);
        }
        }
        return Value();
    }
};

// Only stores the string; no ODBC handle is made until the first connect or statement.
OdbcBackend::OdbcBackend(QString odbcConnectionString) : d(std::make_unique<Impl>())
{
    d->cs = std::move(odbcConnectionString);
}

OdbcBackend::~OdbcBackend() = default;

// The connect value applies at the next connection (login time-out) and the command value at each
// statement (query time-out); negative values count as zero.
void OdbcBackend::setTimeouts(int connectSeconds, int commandSeconds)
{
    d->connectTimeout = connectSeconds;
    d->commandTimeout = commandSeconds;
}

// Lets callers open or check the connection up front; a failure surfaces as DbError with the
// masked text.
void OdbcBackend::connect()
{
    try {
        d->connect();
    } catch (const OdbcFailure& f) {
        throw DbError(f.description);
    }
}

// Copies the parameter values in order and runs the ODBC rendering of the call; a failure becomes
// a DbError carrying c.texto() as well.
Answer OdbcBackend::call(const ServerCall& c)
{
    QVector<Value> values;
    values.reserve(c.params().size());
    for (const Param& p : c.params())
        values.push_back(p.value);
    try {
        return d->run(c.renderOdbc(), values);
    } catch (const OdbcFailure& f) {
        throw DbError(f.description, c.texto());
    }
}

// Passes the named query's SQL and args through run in the same way, attaching q.texto() to any
// DbError.
Answer OdbcBackend::query(const NamedQuery& q)
{
    try {
        return d->run(q.sqlFor(false), q.args);
    } catch (const OdbcFailure& f) {
        throw DbError(f.description, q.texto());
    }
}

namespace {

// Connection-string value, braced when it would otherwise end or open a value early.
QString valorOdbc(const QString& v)
{
    // Wraps the value in braces when it contains a semicolon or a brace, or has leading or
    // trailing spaces. For example, "a;b}" becomes "{a;b}}}".
    if (v.contains(';') || v.contains('{') || v.contains('}') || v != v.trimmed()) {
        QString e = v;
        e.replace(QLatin1Char('}'), QStringLiteral("}}"));
        return QLatin1Char('{') + e + QLatin1Char('}');
    }
    return v;
}

} // namespace

// Builds the connection string from dataSource, catalogo and the ini. With an ini that sets
// nothing, "tcp:srv,1500" and "Ventas" give
// "DRIVER={FreeTDS};SERVER=srv;PORT=1500;DATABASE=Ventas;TDS_Version=7.4;ClientCharset=UTF-8".
QString cadenaOdbcSqlServer(const QString& dataSource, const QString& catalogo)
{
    const QString ini = rutaPrograma(QStringLiteral("QxConfig.Ini"));
    const QString seccion = QStringLiteral("SQLSERVER");
    QString driver = ini::leer(ini, seccion, QStringLiteral("DRIVER"), QStringLiteral("FreeTDS")).trimmed();
    // Braces around DRIVER in the ini are removed, because they are added again below with any
    // inner closing braces doubled.
    if (driver.startsWith('{') && driver.endsWith('}'))
        driver = driver.mid(1, driver.size() - 2);
    QString port = ini::leer(ini, seccion, QStringLiteral("PORT"), QStringLiteral("1433")).trimmed();
    const QString encrypt = ini::leer(ini, seccion, QStringLiteral("ENCRYPT")).trimmed();
    const QString uid = ini::leer(ini, seccion, QStringLiteral("UID"));
    const QString pwd = ini::leer(ini, seccion, QStringLiteral("PWD"));
    registrarSecreto(pwd); // whatever a driver or server message quotes, it is not shown
    const QString tds = ini::leer(ini, seccion, QStringLiteral("TDS_Version"), QStringLiteral("7.4")).trimmed();

    // "host", "host,port", "host\instance"; "tcp:" and the local-server aliases as other clients write them.
    QString host = dataSource.trimmed();
    if (host.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        host = host.mid(4);
    QString instance;
    const qsizetype comma = host.indexOf(',');
    // An empty port after the comma keeps the ini port.
    if (comma >= 0) {
        if (!host.mid(comma + 1).trimmed().isEmpty())
            port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    // When a port and an instance are both given, the port wins: "srv\inst,1500" keeps host srv
    // and port 1500 and drops the instance.
    const qsizetype slash = host.indexOf('\\');
    if (slash >= 0) {
        // An explicit port reaches the server directly; without one the instance is looked up by name.
        if (comma < 0)
            instance = host.mid(slash + 1).trimmed();
        host = host.left(slash).trimmed();
    }
    if (host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");

    // Any driver name containing "TDS" gets FreeTDS's keywords (a separate PORT, Encryption,
    // TDS_Version). Other drivers get SERVER=host,port or SERVER=host\instance, plus Encrypt.
    const bool freeTds = driver.contains(QLatin1String("TDS"), Qt::CaseInsensitive);
    QStringList parts;
    parts << QStringLiteral("DRIVER={%1}").arg(QString(driver).replace(QLatin1Char('}'), QStringLiteral("}}")));
    if (freeTds) {
        parts << QStringLiteral("SERVER=") + valorOdbc(instance.isEmpty() ? host : host + QLatin1Char('\\') + instance);
        if (instance.isEmpty())
            parts << QStringLiteral("PORT=") + valorOdbc(port);
    } else {
        parts << QStringLiteral("SERVER=") + valorOdbc(instance.isEmpty() ? host + QLatin1Char(',') + port
                                                                       : host + QLatin1Char('\\') + instance);
    }
    parts << QStringLiteral("DATABASE=") + valorOdbc(catalogo.trimmed());
    // Without a UID, neither UID nor PWD is written, even when the ini has a PWD.
    if (!uid.isEmpty()) {
        parts << QStringLiteral("UID=") + valorOdbc(uid);
        parts << QStringLiteral("PWD=") + valorOdbc(pwd);
    }
    if (!encrypt.isEmpty())
        parts << (freeTds ? QStringLiteral("Encryption=") : QStringLiteral("Encrypt=")) + valorOdbc(encrypt);
    if (freeTds) {
        parts << QStringLiteral("TDS_Version=") + valorOdbc(tds);
        parts << QStringLiteral("ClientCharset=UTF-8");
    }
    return parts.join(QLatin1Char(';'));
}

// Only the string is built here; the backend connects the first time it is used.
std::shared_ptr<Backend> crearBackendSqlServer(const QString& dataSource, const QString& catalogo)
{
    return std::make_shared<OdbcBackend>(cadenaOdbcSqlServer(dataSource, catalogo));
}

} // namespace db
