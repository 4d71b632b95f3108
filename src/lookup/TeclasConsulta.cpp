/*
 * Turns a key seen by a search window's key preview or event filter into the matching action for
 * the search box or the result list; any other key, or a key aimed at any other widget, is
 * reported as not taken so normal handling goes on.
 */
#include "lookup/TeclasConsulta.h"
#include "platform/Guard.h"
#include <QAbstractScrollArea>
#include <QKeyEvent>

namespace teclasConsulta {

bool enterEsc(QWidget* ventana, const QWidget* destino, const QKeyEvent* e, QWidget* caja, const QAbstractScrollArea* lista,
              const std::function<void()>& buscar, const std::function<void()>& elegir,
              const std::function<void()>& escEnLista)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool esc = e->key() == Qt::Key_Escape;
    if (!enter && !esc)
        return false;
    if (destino == caja) {
        if (enter)
            accion(buscar);
        else
            ventana->close();
        return true;
    }
    // Keys can reach the scroll area itself or its viewport, so either one counts as the list.
    if (destino == lista || destino == lista->viewport()) {
        if (enter)
            accion(elegir);
        else if (escEnLista)
            escEnLista();
        else
            caja->setFocus();
        return true;
    }
    return false;
}

bool abajoEnCaja(const QObject* o, const QEvent* e, const QObject* caja)
{
    return o == caja && e->type() == QEvent::KeyRelease && static_cast<const QKeyEvent*>(e)->key() == Qt::Key_Down;
}

} // namespace teclasConsulta
