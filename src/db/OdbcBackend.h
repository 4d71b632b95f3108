#pragma once
#include "db/Backend.h"
#include <memory>

namespace db {

// SQL Server (or any ODBC data source) through unixODBC. Procedure calls are sent as
// "EXEC zubX @Opcion=?, ..." with every value bound; the answer is the first result set that has
// columns (row counts are skipped); statements that return none answer an empty Answer.
// Driver errors become DbError with the driver's description (secrets never appear in it).
class OdbcBackend : public Backend {
public:
    explicit OdbcBackend(QString odbcConnectionString);
    ~OdbcBackend() override;
    Answer call(const ServerCall& c) override;
    Answer query(const NamedQuery& q) override;
    void setTimeouts(int connectSeconds, int commandSeconds) override;
    void connect() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The ODBC connection string of a SQL Server host, from the section SQLSERVER of QxConfig.Ini in the
// program folder (DRIVER, PORT, ENCRYPT, UID, PWD). The data source may carry ",port" or "\instance".
QString cadenaOdbcSqlServer(const QString& dataSource, const QString& catalogo);
std::shared_ptr<Backend> crearBackendSqlServer(const QString& dataSource, const QString& catalogo);

} // namespace db
