#pragma once
#include "ScriptedPrompts.h"
#include "db/RecordingBackend.h"
#include "server/StandIn.h"
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Every test of the client: a temporary program folder (QX_HOME) holding a fresh copy of the seeded
// company database (clock fixed at 2025-03-05 10:30), gConexion on it, statements recorded, the scripted
// Prompts installed and "end the program" recorded instead of done.
class QxTest : public ::testing::Test {
    friend class ProgramaReal; // the same seeded template for the program run whole
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return home_.path(); }
    QString dbPath() const;
    standin::Servidor& servidor();            // the same database the client talks to
    db::RecordingBackend& grabadora();        // statements sent on gConexion since SetUp
    QStringList enviados() const;             // their texts

    ScriptedPrompts prompts;
    int terminado = -1;                       // exit code given to TerminarPrograma, -1 = not ended

    static QDateTime relojPrueba() { return QDateTime(QDate(2025, 3, 5), QTime(10, 30)); }
    // Seeded template: the one ctest built for the run, else created once per test program.
    static QString plantilla();

private:
    QTemporaryDir home_;
    QByteArray homeAnterior_;
    std::shared_ptr<db::RecordingBackend> grabadora_;
};
