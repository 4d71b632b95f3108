#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"
#include <memory>

namespace db {
class Conexion;
}

namespace ordenes {

// Several writes as one unit on one opened connection: "BEGIN TRANSACTION" when made, every step's
// Error read, and a rollback unless confirmar() committed (a refused step, a failed statement or
// leaving early all undo what was sent).
class Transaccion {
public:
    Transaccion();
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Sends one step. A non-empty Error rolls back and is shown, prefixed by `paso` when given ("paso: text");
    // returns false then. The step's answer goes to `respuesta` when given.
    bool paso(const db::ServerCall& c, const QString& paso, db::Answer* respuesta = nullptr);
    void confirmar();

private:
    void deshacer() noexcept;
    std::shared_ptr<db::Conexion> cn_;
    bool abierta_ = false;
};

} // namespace ordenes
