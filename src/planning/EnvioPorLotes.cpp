#include "planning/EnvioPorLotes.h"
#include <QCoreApplication>

namespace {

constexpr int kMsPorLote = 50;

db::NamedQuery control(const char* nombre, const char* sqlServer, const char* standIn)
{
    return db::NamedQuery{QString::fromLatin1(nombre), QString::fromLatin1(sqlServer), QString::fromLatin1(standIn), {}};
}

} // namespace

EnvioPorLotes::EnvioPorLotes(Enviar enviar) : enviar_(std::move(enviar)) { reloj_.start(); }

EnvioPorLotes::~EnvioPorLotes()
{
    if (!abierta_)
        return;
    try {
        enviar_(control("DeshacerTransaccion", "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION", "ROLLBACK TRANSACTION"));
    } catch (...) {
    }
}

void EnvioPorLotes::abrir()
{
    if (abierta_)
        return;
    enviar_(control("IniciarTransaccion", "BEGIN TRANSACTION", "BEGIN TRANSACTION"));
    abierta_ = true;
}

void EnvioPorLotes::confirmar()
{
    if (!abierta_)
        return;
    abierta_ = false;
    const int lote = pendientes_;
    pendientes_ = 0;
    try {
        enviar_(control("ConfirmarTransaccion", "COMMIT TRANSACTION", "COMMIT TRANSACTION"));
    } catch (...) {
        // The server may keep the failed transaction open: end it, the rows of the batch are lost.
        try {
            enviar_(control("DeshacerTransaccion", "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION", "ROLLBACK TRANSACTION"));
        } catch (...) {
        }
        throw;
    }
    guardadas_ += lote;
}

void EnvioPorLotes::respirar()
{
    if (reloj_.elapsed() < kMsPorLote)
        return;
    confirmar();
    // Repaints and timers, no clicks or keys: those wait for the end of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    reloj_.restart();
}
