#pragma once
#include "db/DbError.h"
#include <QObject>
#include <functional>

// A failure the user has been told about already (a connection that could not be opened was shown by
// the opening): the action stops without a second box saying the same.
class FalloYaMostrado : public db::DbError {
public:
    using db::DbError::DbError;
};

// Runs a user action: a DbError or other run-time failure is shown with MensajeError and the window
// stays as it was. Returns false when the action failed.
bool accion(const std::function<void()>& f);

// Connects a signal to a handler that runs inside the guard.
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection conectar(Sender* sender, Signal signal, QObject* context, F f)
{
    return QObject::connect(sender, signal, context, [f = std::move(f)](auto&&...) { accion(f); });
}

// Ends the program at once without running any window's closing steps. Tests replace the hook.
[[noreturn]] void TerminarPrograma(int codigo = 0);
void setTerminarHook(std::function<void(int)> hook); // the hook must not return normally (throw in tests)
// Runs `f` when the program is ended: what other copies of the program watch (the running-copy lock)
// must not outlive it. Runs before the hook too.
void alTerminarPrograma(std::function<void()> f);

// What a test's hook throws, so TerminarPrograma never returns into the caller.
struct ProgramaTerminado {
    int codigo;
};
