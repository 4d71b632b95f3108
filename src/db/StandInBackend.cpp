#include "db/StandInBackend.h"
#include "db/DbError.h"
#include "server/StandIn.h"

namespace db {

StandInBackend::StandInBackend(const QString& path, int esperaMs)
    : servidor_(std::make_unique<standin::Servidor>(path)), esperaMs_(esperaMs >= 0 ? esperaMs : standin::kEsperaPredeterminadaMs)
{
    servidor_->fijarEspera(esperaMs_);
}

void StandInBackend::setEsperaOcupada(bool esperar) { servidor_->fijarEspera(esperar ? esperaMs_ : 0); }

StandInBackend::~StandInBackend() = default;

Answer StandInBackend::call(const ServerCall& c)
{
    return servidor_->call(c);
}

Answer StandInBackend::query(const NamedQuery& q)
{
    try {
        return servidor_->query(q.sqlFor(true), q.args);
    } catch (const DbError& e) {
        // Show the statement with its values in the details, not the bare SQL.
        throw DbError(e.description(), q.texto());
    }
}

} // namespace db
