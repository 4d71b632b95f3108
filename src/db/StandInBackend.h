#pragma once
#include "db/Backend.h"
#include <memory>

namespace standin { class Servidor; }

namespace db {

// The embedded company database (server/): procedure calls dispatched to C++ code over SQLite.
class StandInBackend : public Backend {
public:
    // Throws DbError when the database cannot be opened. `esperaMs`: how long a write waits for another
    // copy of the program holding the file (< 0: the stand-in's default).
    explicit StandInBackend(const QString& path, int esperaMs = -1);
    ~StandInBackend() override;
    Answer call(const ServerCall& c) override;
    Answer query(const NamedQuery& q) override;
    bool isStandIn() const override { return true; }
    void setEsperaOcupada(bool esperar) override;
    standin::Servidor& servidor() { return *servidor_; }

private:
    std::unique_ptr<standin::Servidor> servidor_;
    int esperaMs_;
};

} // namespace db
