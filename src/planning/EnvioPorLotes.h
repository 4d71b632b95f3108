#pragma once
#include "db/Answer.h"
#include "db/ServerCall.h"
#include <QElapsedTimer>
#include <functional>

// The rows of a long import or explosion sent in a few transactions instead of one commit each. After
// 50 ms of work, whatever the number of rows, the rows sent so far are committed and the screen is
// repainted; user input waits until the run ends, so nothing re-enters it, and another copy of the
// program that wants to write waits about one batch (the stand-in lets a waiting writer go first).
// A row refused or failed inside a batch undoes only itself; what was sent before it is committed by
// confirmar(), so a failure part-way keeps the rows before it, as when every row committed alone.
class EnvioPorLotes {
public:
    // `enviar` sends a statement on the connection the rows go through.
    using Enviar = std::function<db::Answer(const db::NamedQuery&)>;
    explicit EnvioPorLotes(Enviar enviar);
    ~EnvioPorLotes(); // rolls back a batch nobody committed (an exception that skipped confirmar)
    EnvioPorLotes(const EnvioPorLotes&) = delete;
    EnvioPorLotes& operator=(const EnvioPorLotes&) = delete;

    // Before a row's statement: opens a batch when none is open.
    void abrir();
    // After a row the caller counts as stored.
    void aceptada() { ++pendientes_; }
    // Once per row read: commits and repaints when a batch has run long enough (also when rows are skipped).
    void respirar();
    // Commits the open batch; throws DbError when the commit fails (its rows are then not stored).
    void confirmar();
    // Rows committed so far.
    int guardadas() const { return guardadas_; }

private:
    Enviar enviar_;
    bool abierta_ = false;
    int pendientes_ = 0;
    int guardadas_ = 0;
    QElapsedTimer reloj_;
};
