#pragma once
#include <functional>

class QAbstractScrollArea;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// The keys of a search window: a search box over its result list.
namespace teclasConsulta {

// Enter and Esc. In the box Enter runs `buscar` and Esc closes `ventana`; in the list (or its viewport)
// Enter runs `elegir` and Esc runs `escEnLista`, or goes back to the box when none is given. `buscar` and
// `elegir` run guarded. Returns whether the key was taken.
bool enterEsc(QWidget* ventana, const QWidget* destino, const QKeyEvent* e, QWidget* caja, const QAbstractScrollArea* lista,
              const std::function<void()>& buscar, const std::function<void()>& elegir,
              const std::function<void()>& escEnLista = {});

// The release of the Down arrow in the search box: the windows move into their list on it.
bool abajoEnCaja(const QObject* o, const QEvent* e, const QObject* caja);

} // namespace teclasConsulta
