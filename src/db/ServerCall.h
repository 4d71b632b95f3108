#pragma once
#include "db/Value.h"
#include <QString>
#include <QVector>

namespace db {

struct Param {
    QString name; // without '@'
    Value value;
};

// A stored-procedure call as a value: procedure name + ordered named parameters.
// Never glued into SQL text: the ODBC backend binds every value, the stand-in reads them typed.
class ServerCall {
public:
    explicit ServerCall(QString procedure) : procedure_(std::move(procedure)) {}

    ServerCall& opcion(const QString& code) { return add(QStringLiteral("Opcion"), Value(code)); }
    ServerCall& text(const QString& name, const QString& v) { return add(name, Value(v)); }
    ServerCall& integer(const QString& name, qint64 v) { return add(name, Value(v)); }
    ServerCall& decimal(const QString& name, double v) { return add(name, Value(v)); }
    ServerCall& date(const QString& name, const QDateTime& v) { return add(name, Value(v)); }
    ServerCall& date(const QString& name, const QDate& v) { return add(name, Value(v)); }
    ServerCall& null(const QString& name) { return add(name, Value()); }
    ServerCall& add(const QString& name, const Value& v);

    const QString& procedure() const { return procedure_; }
    const QVector<Param>& params() const { return params_; }

    // Parameter lookup, names without '@' and in any letter case.
    bool has(const QString& name) const { return find(name) != nullptr; }
    const Param* find(const QString& name) const;
    // Throws DbError "Falta el parametro @X" when absent.
    Celda param(const QString& name) const;
    // Absent parameters read as Null.
    Value optional(const QString& name) const;
    QString opcionCode() const;

    // The statement as the original writes it, quotes doubled, secrets masked: logs, details, tests.
    QString texto() const;
    // "EXEC zubX @Opcion=?, @IdFormula=?" for the ODBC backend, values bound in params() order.
    QString renderOdbc() const;

    static bool esSecreto(const QString& paramName);

private:
    QString procedure_;
    QVector<Param> params_;
};

// A plain statement on a table, with '?' placeholders. `sql` is written for SQL Server; `sqlStandIn`
// is given only where the embedded database's dialect differs.
struct NamedQuery {
    QString name;
    QString sql;
    QString sqlStandIn;
    QVector<Value> args;

    const QString& sqlFor(bool standIn) const { return standIn && !sqlStandIn.isEmpty() ? sqlStandIn : sql; }
    QString texto() const; // args rendered as literals, for logs and tests
};

// A statement or message text with the value of every secret ("@Clave='x'", "PWD=x", as esSecreto
// names them, "@" optional) replaced by '***', also when its closing quote is missing. When `origen`,
// the text a message was made from, is given, the secret values found in it are masked wherever they
// appear in `texto` (a server's message may quote a piece of the statement).
// A login header ("Authorization: Basic …") keeps only its scheme.
// Every secret registered with registrarSecreto is masked too, in any letter case, whatever text quotes it.
QString enmascararSecretos(const QString& texto, const QString& origen = {});

// A text that is not a statement (a remote side's answer, a message): only the value after a secret's
// name is masked, up to its closing quote or, unquoted, to the next blank, quote, '<', '&', ',' or ';';
// the rest of the text is kept as it is. The login header and the registered secrets are masked too.
QString enmascararRespuesta(const QString& texto);

// A secret read from the settings (an FTP password, the certifier's password, a database password):
// from now on enmascararSecretos masks it wherever it appears. Values shorter than 4 characters are
// not taken (they would mask ordinary words); their key=value forms are masked all the same.
void registrarSecreto(const QString& valor);
// `texto` with every occurrence of `valor` (any letter case, also percent-encoded) replaced by ***.
QString enmascararValor(QString texto, const QString& valor);

// Literal form of a value inside a statement text ('O''Brien', 12, NULL).
QString literal(const Value& v);

} // namespace db
