#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"

namespace db {

// Where statements go. Every failure is a DbError carrying the server's or driver's description.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Answer call(const ServerCall& c) = 0;
    virtual Answer query(const NamedQuery& q) = 0;
    // Login and query time-outs in seconds, 0 = no limit.
    virtual void setTimeouts(int connectSeconds, int commandSeconds) {}
    // Makes sure the server is reached (a connection that dropped is made again); an unreachable
    // server fails here, when the connection is opened, not at its first statement.
    virtual void connect() {}
    virtual bool isStandIn() const { return false; }
    // false: a write that finds the database held by another connection fails at once instead of waiting
    // for it (a database in a file; a server ignores it). Back to waiting with true.
    virtual void setEsperaOcupada(bool) {}
};

} // namespace db
