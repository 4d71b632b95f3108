/*
 * Runs a user action inside a catch that shows each failure at most once and answers whether it
 * succeeded, and ends the program by running the registered steps in the order they were added,
 * then either the hook or an immediate exit.
 */
#include "platform/Guard.h"
#include "db/DbError.h"
#include "platform/Prompts.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::function<void(int)> gTerminar;
std::vector<std::function<void()>> gAlTerminar;
}

bool accion(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const FalloYaMostrado&) {
    } catch (const db::DbError& e) {
        MensajeError(e.description());
    } catch (const ProgramaTerminado&) {
        // A test's stand-in for ending the program: the action simply stops here.
    } catch (const std::exception& e) {
        MensajeError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void setTerminarHook(std::function<void(int)> hook) { gTerminar = std::move(hook); }

void alTerminarPrograma(std::function<void()> f) { gAlTerminar.push_back(std::move(f)); }

void TerminarPrograma(int codigo)
{
    for (const auto& f : gAlTerminar)
        f();
    if (gTerminar) {
        gTerminar(codigo);
        throw ProgramaTerminado{codigo};
    }
    // _Exit skips the stdio flush, so buffered output is written out first.
    std::fflush(nullptr);
    std::_Exit(codigo);
}
