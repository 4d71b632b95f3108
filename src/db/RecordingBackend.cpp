/*
 * Every call, query and timeout change is recorded before it reaches the wrapped backend, so a
 * statement that throws still stays in the record.
 */
#include "db/RecordingBackend.h"

namespace db {

Answer RecordingBackend::call(const ServerCall& c)
{
    calls.push_back(c);
    textos << c.texto();
    return inner_->call(c);
}

Answer RecordingBackend::query(const NamedQuery& q)
{
    textos << q.texto();
    return inner_->query(q);
}

void RecordingBackend::setTimeouts(int connectSeconds, int commandSeconds)
{
    connectTimeout = connectSeconds;
    commandTimeout = commandSeconds;
    inner_->setTimeouts(connectSeconds, commandSeconds);
}

} // namespace db
