#pragma once
#include "platform/Form.h"
#include <QApplication>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <memory>
#include <type_traits>

class QTreeWidgetItem;
class QWidget;

// The live window of a class, nullptr when there is none (never creates one). Window thread only.
template <class T>
T* viva()
{
    return Forms::existe<T>() ? Formulario<T>() : nullptr;
}

template <class T>
bool activa()
{
    T* w = viva<T>();
    return w && w->isVisible() && w->isEnabled() && QApplication::activeWindow() == w;
}

// The menu's shown option of code `codigo`, nullptr when it is not shown; a mouse click on it. Window thread only.
QTreeWidgetItem* opcionDelMenu(const QString& codigo);
void clicEnOpcion(const QString& codigo);

// A user in front of the running program. The script that uses it runs on a thread of its own while
// the window thread runs the program's event loop: every look at a window and every key or mouse event
// is done on the window thread, and the script waits for what a user would wait for. Actions are only
// posted (a click may open a modal box that a later step has to answer). The functions given to `ver`
// and `esperar` run on the window thread and must not call back into the Usuario.
class Usuario {
public:
    // Runs `f` on the window thread and returns its result; a default value once the program has ended.
    template <class F>
    auto ver(F f) -> std::invoke_result_t<F>;
    // Posts an action to the window thread without waiting for it.
    void hacer(std::function<void()> f);
    // Waits until `cond` (run on the window thread) holds; false after `ms` or once the program ended.
    bool esperar(const std::function<bool()>& cond, int ms = 20000);

    // Mouse click in the middle of a widget, keys typed into it, one key pressed on it. `buscar` runs on
    // the window thread when the action is done.
    void clic(std::function<QWidget*()> buscar);
    void escribir(std::function<QWidget*()> buscar, const QString& texto);
    void tecla(std::function<QWidget*()> buscar, Qt::Key k);
    // The window's close box.
    void cerrarVentana(std::function<QWidget*()> buscar);

    // The program's open message box: waits for one whose text contains `contiene` and returns its
    // text ("" when none came); `responder` clicks one of its buttons and waits until it has closed.
    QString esperarCuadro(const QString& contiene = {}, int ms = 20000);
    bool responder(QMessageBox::StandardButton boton = QMessageBox::Ok);
    // True when no modal box or dialog is open.
    bool sinCuadro();

    bool vivo() const { return vivo_->load(); }

    // On a real X server (see escritorioReal): input through the server itself, so the window manager sees
    // it as it sees a user's. A click (or `veces` quick clicks) at `donde` in the widget (its middle when
    // not given); text typed into whatever window has the keyboard focus.
    void clicReal(std::function<QWidget*()> buscar, int veces = 1, std::function<QPoint(QWidget*)> donde = {});
    void teclearReal(const QString& texto);

private:
    friend class ProgramaReal;
    void enviar(std::function<void()> f); // queued to the window thread, skipped once the program ended
    std::shared_ptr<std::atomic<bool>> vivo_ = std::make_shared<std::atomic<bool>>(true);
};

// The program itself, run inside the test process: a temporary program folder (QX_HOME) with the
// shipped settings files and a fresh seeded company database, the program's start-up `Main` with the
// real message boxes and the real backends, and the real event loop (QApplication::exec), driven by a
// script. Ending the program (TerminarPrograma) is recorded and ends the loop instead of the process.
class ProgramaReal {
public:
    ProgramaReal();
    ~ProgramaReal();
    QString home() const { return home_.path(); }

    // Starts the program with `args` and runs its event loop while `guion` drives it. Returns when the
    // script is done (the loop is then stopped) or the program ended.
    void correr(const QStringList& args, const std::function<void(Usuario&)>& guion);

    int terminado = -1;           // code given to TerminarPrograma; -1 when the program did not end so
    bool bucleTermino = false;    // the loop ended by itself: the real process would have ended here

    // Fills a program folder as an installation has it: dist/ settings and a seeded company database.
    static void prepararCarpeta(const QString& carpeta);

private:
    QTemporaryDir home_;
    QByteArray homeAnterior_;
};

// True when the program runs on an X server (with a window manager, as ./test starts one), where stacking,
// activation and real input can be checked; tests of those skip elsewhere.
bool escritorioReal();
// The program's windows as the window manager stacks them, bottom first (_NET_CLIENT_LIST_STACKING).
QList<quintptr> apilado();
// xdotool, with numbers and fixed words only: input through the X server, as a user's.
void xdotoolReal(const QStringList& args);
// Where a top-level window lies on the screen, frame included, as the platform last heard it from the window
// manager. QWidget::frameGeometry() keeps the frame it read first, which under load can be the window
// manager's frame while still being set up (1x1): a click aimed by it lands on the window itself.
QRect marcoEnPantalla(const QWidget* ventana);
// `veces` quick clicks (2: a double-click) at `p`, in screen coordinates, through the X server.
void clicEnPantalla(QPoint p, int veces = 1);
// True when the window manager stacks `arriba` above `abajo`.
bool apiladaEncima(QWidget* arriba, QWidget* abajo);

// The close box of a window, as the window system sends it.
void cerrarConLaCruz(QWidget* w);

template <class F>
auto Usuario::ver(F f) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    struct Estado {
        std::atomic<bool> listo{false};
        std::conditional_t<std::is_void_v<R>, bool, R> valor{};
    };
    auto e = std::make_shared<Estado>();
    enviar([e, f]() mutable {
        if constexpr (std::is_void_v<R>)
            f();
        else
            e->valor = f();
        e->listo = true;
    });
    // Generous: a statement or a box may keep the window thread busy for a while.
    for (int i = 0; i < 60000 / 5 && !e->listo && vivo(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if constexpr (!std::is_void_v<R>)
        return e->listo ? e->valor : R{};
}
