#pragma once
#include "server/StandIn.h"
#include "support/QxTest.h"
#include <memory>

// A fresh copy of the seeded template per test, reached through the stand-in itself (no client layer in between).
class ServidorDirecto : public QxTest {
protected:
    void SetUp() override
    {
        QxTest::SetUp();
        srv = std::make_unique<standin::Servidor>(dbPath());
    }
    void TearDown() override
    {
        srv.reset();
        QxTest::TearDown();
    }
    db::Answer exec(const QString& texto) { return srv->call(standin::parsearExec(texto)); }
    // The `Error` of a write's answer.
    QString error(const QString& texto) { return exec(texto).value(0, "Error").str(); }
    std::unique_ptr<standin::Servidor> srv;
};
