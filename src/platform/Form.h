#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <typeindex>

class QKeyEvent;

// Every record id travels in the tag of the control that shows the record (and windows pass keys in
// their own tag): a dynamic property "tag" on any widget.
QString tag(const QWidget* w);
void setTag(QWidget* w, const QString& valor);

// The base of every window of the program. It keeps the event order the windows were written for:
//  - Load runs once, when the window is created through the registry (at the latest at its first show);
//  - Activate runs at the first show and whenever the window becomes the active window coming from
//    another window of this program; not when its own message box, input box or file dialog closes,
//    nor when the user comes back from another application;
//  - QueryUnload / Unload run when it closes and may cancel the close.
// Windows are top-level, single-instance (see Forms) and deleted when they close, so the next request
// makes a fresh one, as unloading did.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs Load once (inside the action guard). The registry calls it right after creating the window.
    void cargar();
    bool cargado() const { return cargado_; }

    // The window that opened this one and is re-enabled and focused when it closes.
    void setOpener(QWidget* opener);
    QWidget* opener() const { return opener_; }
    // The window that opened this one: the opener, else the one named when it was shown beside it
    // (mostrar(hijo, abridor)), else the one that disabled itself right before showing it. It is kept
    // above that one while that one stays on screen.
    QWidget* abridor() const { return opener_ ? opener_ : abridor_ ? abridor_ : deshabilitoAlAbrir_; }
    void setAbridor(QWidget* abridor);

    // Enter moves to the next control, Esc to the previous one, and the key goes no further.
    void setNavegacionEnterEsc(bool on) { navegacion_ = on; }
    bool navegacionEnterEsc() const { return navegacion_; }

    // Runs Activate as the window model does (tests and windows that re-activate themselves by code).
    void activar();

    // The control of this window that had the focus last (the one to give it back to after a child closes).
    QWidget* ultimoFoco() const { return ultimoFoco_; }

    // The window shown right after this one was disabled (the one it waits for), while it stays disabled.
    QWidget* deshabilitadaPor() const { return deshabilitadaPor_; }
    bool cerrando() const { return cerrando_; }
    // Its closing steps are running (the close may still be cancelled).
    bool descargando() const { return descargando_; }
    // Shown again below the windows still open, not yet picked by the user.
    bool reaparecida() const { return reaparecida_; }

signals:
    void cerrada(); // after the close was accepted and the opener was handed the focus back

protected:
    virtual void Load() {}
    virtual void Activate() {}
    // Asked first when the window is about to close; setting `cancel` keeps it open.
    virtual void QueryUnload(bool& cancel) {}
    virtual void Unload(bool& cancel) {}
    // Every key press meant for a control of this window passes here first; return true to drop it.
    // The default does the Enter/Esc navigation when it is on.
    virtual bool KeyPreview(QWidget* destino, QKeyEvent* e);

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class Activaciones;
    friend void mostrar(QWidget* w);
    void encimaDeAbridor();
    bool cargado_ = false;
    bool mostrado_ = false;
    bool activadoAlMostrar_ = false; // the first show ran Activate; the focus change it causes must not
    bool cerrando_ = false;
    bool descargando_ = false;
    bool navegacion_ = false;
    QPointer<QWidget> opener_;
    QPointer<QWidget> ultimoFoco_;
    QPointer<QWidget> deshabilitadaPor_;
    QPointer<QWidget> abridor_;
    // The one window that disabled itself right before this one's first show, when it named no opener:
    // the window that opened it.
    QPointer<QWidget> deshabilitoAlAbrir_;
    // Hidden by the program and shown again while other windows of it stay open: it waits below them
    // until the user picks it.
    bool reaparecida_ = false;
};

// Single-instance registry: one live window per class.
namespace Forms {
Form* buscar(std::type_index tipo);
void registrar(std::type_index tipo, Form* f);
// Live windows, in no particular order.
QList<Form*> todas();
// Closes every window without asking (tests); pending deletions are flushed.
void descargarTodas();

// The live window of class T, created (and loaded) when there is none.
template <class T>
T* get()
{
    if (Form* f = buscar(std::type_index(typeid(T))))
        return static_cast<T*>(f);
    T* nuevo = new T();
    registrar(std::type_index(typeid(T)), nuevo);
    nuevo->cargar();
    return nuevo;
}

template <class T>
bool existe()
{
    return buscar(std::type_index(typeid(T))) != nullptr;
}
} // namespace Forms

// Same thing, named like the windows' own references.
template <class T>
T* Formulario()
{
    return Forms::get<T>();
}

// Shows `hijo` without blocking and disables `opener`; when the child closes it enables and focuses
// the opener again (an opener that is gone by then is simply skipped).
void mostrarHijo(Form* hijo, QWidget* opener);
// The window the user is working in: the active one, or the program's window that was last active
// (while the system has not activated it yet or has not handed the focus back after a dialog).
QWidget* ventanaDelUsuario();
// Shows a window without blocking and brings it to the front. A window hidden by the program and shown
// again while other windows of it are open goes below them instead and the one taking input keeps it.
void mostrar(QWidget* w);
// Same, for a child whose opener stays enabled beside it: `abridor` is named as the window that opened
// it (it is kept above it while it stays on screen).
void mostrar(Form* hijo, QWidget* abridor);
// The window the user's input goes to while `ventana` cannot take it: the modal box, else the last
// window of its chain, else the window it was disabled for; else the program's window that was last
// active and takes input. nullptr when there is none.
QWidget* ventanaDeEntrada(const QWidget* ventana);
// A control the user works in: not a button nor a tab strip, and not a read-only box unless a lookup key
// (F1 or a double-click) works in it.
bool tomaEntrada(const QWidget* control);
// Marks a read-only box whose lookup its window handles itself, so it still takes input (alPedirConsulta
// marks its boxes).
void marcarConsulta(QWidget* campo);
// Gives the focus to the first control of the window's tab order that takes input, else to its first
// button, else to the first control that takes the focus. Every window and dialog that becomes active with no control focused gets this.
void enfocarPrimerControl(QWidget* ventana);
// The window `ventana` is shown above (its transient parent), nullptr when none. A window shown while
// another of the program stays on screen is kept above it; one shown after its opener hid is not.
QWidget* transitoriaDe(const QWidget* ventana);
// The last window of the chain `opener` opened and that is still open: the one the user works in while
// the opener is disabled under it; nullptr when it opened none. A click on a disabled opener brings it
// to the front with the focus.
QWidget* ultimaDeCadena(const QWidget* opener);
// Enables a window, brings it to the front and gives it the focus (the child closing steps).
void habilitarYEnfocar(QWidget* w);

// F1 (on key release) or a double-click in `campo` runs `consulta` inside the action guard.
void alPedirConsulta(QWidget* campo, std::function<void()> consulta);
