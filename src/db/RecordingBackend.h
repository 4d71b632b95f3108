#pragma once
#include "db/Backend.h"
#include <QStringList>
#include <memory>

namespace db {

// Wraps another backend and records each statement (masked text) before passing it on. For tests.
class RecordingBackend : public Backend {
public:
    explicit RecordingBackend(std::shared_ptr<Backend> inner) : inner_(std::move(inner)) {}
    Answer call(const ServerCall& c) override;
    Answer query(const NamedQuery& q) override;
    void setTimeouts(int connectSeconds, int commandSeconds) override;
    bool isStandIn() const override { return inner_->isStandIn(); }
    void connect() override { inner_->connect(); }
    void setEsperaOcupada(bool esperar) override { inner_->setEsperaOcupada(esperar); }

    QVector<ServerCall> calls;      // procedure calls, in order
    QStringList textos;             // every statement's text, in order
    int connectTimeout = -1;
    int commandTimeout = -1;

private:
    std::shared_ptr<Backend> inner_;
};

} // namespace db
