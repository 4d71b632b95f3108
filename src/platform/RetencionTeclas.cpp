#include "platform/RetencionTeclas.h"
#include "platform/Form.h"
#include "platform/SistemaX.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>
#include <xcb/xcb.h>

// Qt's own step for a key the window system sends: the focus object may take it as a key, else it is
// tried as a shortcut (true where one took it).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

using EventoDelSistema = QWindowSystemInterfacePrivate::WindowSystemEvent;
using TeclaDelSistema = QWindowSystemInterfacePrivate::KeyEvent;

// How long a window shown or handed back may take to become the active one before the keys go to it all
// the same (a window manager that never activates it, or none at all).
constexpr qint64 kEsperaActivacion = 3000;
// How long after a window with the focus hides the program checks that Qt names the focus window the X
// server has (the events of the hide read first).
constexpr int kAcuerdoDeFoco = 60;
// How long a window of ours stays known by its window system id once it is gone.
constexpr int kRecuerdoDeIda = 10000;

bool tomaLaEntrada(const QWidget* w)
{
    auto* f = qobject_cast<const Form*>(w);
    return w && w->isVisible() && w->isEnabled() && !w->isMinimized() && !(f && (f->cerrando() || f->reaparecida()));
}

// A window the window system activates when it is shown (not a popup, a tooltip or a splash).
bool seActivaAlMostrarse(const QWidget* w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating) ||
        (w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return false;
    const Qt::WindowType t = w->windowType();
    return t == Qt::Window || t == Qt::Dialog || t == Qt::Sheet;
}

// Keys are seen where Qt hands the window system's events to the application, one at a time and in their
// order: by then every key before has been handled, so what it opened or closed is known. (The window
// system's own events are read in batches, all of a batch before the first is handled; a key Qt would hand
// to a window that is gone, or that a box opened by an earlier key now blocks, it drops unseen.)
class RetencionTeclas : public QObject, public QAbstractNativeEventFilter, public QWindowSystemEventHandler {
public:
    explicit RetencionTeclas(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) { activada(w); });
        crearGuardia();
    }
    ~RetencionTeclas() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    void pasoPendiente() { ++pasos_; }
    int retenidas() const { return int(cola_.size()); }
    void pasoIniciado()
    {
        --pasos_;
        programar();
    }

    bool sendEvent(EventoDelSistema* ev) override
    {
        if (ev->type != QWindowSystemInterfacePrivate::Key)
            return QWindowSystemEventHandler::sendEvent(ev);
        const Tecla t(*static_cast<TeclaDelSistema*>(ev), sacarSinAtajo(*static_cast<TeclaDelSistema*>(ev)));
        QWindow* destinoAhora = nullptr;
        if (retener(t, destinoAhora)) {
            if (cola_.empty())
                esperando_.start();
            cola_.push_back(t);
            programar();
            return true;
        }
        entregar(t, destinoAhora);
        return true;
    }

    // A key the window system sent to a window of ours that is gone or hidden (a box just answered, whose
    // unmap the window system had not yet made when the keys came) is named as sent to the window that takes
    // the input now; Qt would drop it there. The shortcut step Qt runs when it reads a key is left for the
    // moment the key is handed on (see ShortcutOverride below).
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        auto* ev = static_cast<xcb_generic_event_t*>(mensaje);
        const uint8_t t = ev->response_type & 0x7f;
        anotarMomento(ev);
        if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
            return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        if (t == XCB_KEY_PRESS) {
            leida_ = true;
            momentoLeida_ = k->time;
        }
        const bool aLaGuardia = guardia_ && k->event == guardia_;
        auto it = conocidas_.find(k->event);
        if (!aLaGuardia && (it == conocidas_.end() || (it->second && it->second->isVisible())))
            return false;
        QWidget* d = destino();
        if (!d)
            d = ventanaDelUsuario();
        if (d && d->window()->windowHandle() && d->window()->windowHandle()->handle()) {
            k->event = xcb_window_t(d->window()->winId());
            return false;
        }
        // No window takes the input yet: the key waits for the one that will, named as sent to a window of ours
        // that lasts. Not a box: Qt drops unseen a key it read for a box destroyed before the key is handed on
        // (the code that showed it goes on at once).
        if (it != conocidas_.end() && it->second && !qobject_cast<QDialog*>(it->second.data()))
            return false;
        xcb_window_t otra = 0;
        for (const auto& [id, w] : conocidas_)
            if (id != k->event && w && w->windowHandle() && w->windowHandle()->handle() &&
                (!otra || !qobject_cast<QDialog*>(w.data())))
                otra = id;
        if (otra)
            k->event = otra;
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            if (!e->spontaneous() && o->isWidgetType())
                mostrada(static_cast<QWidget*>(o));
            return false;
        case QEvent::Hide:
            if (!e->spontaneous() && o->isWidgetType())
                oculta(static_cast<QWidget*>(o));
            return false;
        case QEvent::ShortcutOverride: {
            // Qt tries a key as a shortcut as soon as it reads it from the window system, before the keys
            // read ahead of it are handled: it is tried when it is handed on instead, in its turn.
            auto* k = static_cast<QKeyEvent*>(e);
            if (!o->isWindowType() || !e->spontaneous() || !leida_ || k->timestamp() != momentoLeida_)
                return false;
            // A popup takes the keys as they come: nothing is held behind it.
            if (QApplication::activePopupWidget()) {
                leida_ = false;
                return false;
            }
            leida_ = false;
            if (sinAtajo_.size() > 64)
                sinAtajo_.pop_front();
            sinAtajo_.push_back({k->timestamp(), k->key()});
            e->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    struct Tecla {
        Tecla(const TeclaDelSistema& k, bool atajo)
            : ventana(k.window), momento(k.timestamp), tipo(k.keyType), clave(k.key), modificadores(k.modifiers),
              codigo(k.nativeScanCode), virtual_(k.nativeVirtualKey), modificadoresNativos(k.nativeModifiers),
              texto(k.unicode), repetida(k.repeat), cuenta(k.repeatCount), dispositivo(k.device), atajoPendiente(atajo)
        {
        }
        QPointer<QWindow> ventana; // where the window system sent it
        ulong momento;
        QEvent::Type tipo;
        int clave;
        Qt::KeyboardModifiers modificadores;
        quint32 codigo, virtual_, modificadoresNativos;
        QString texto;
        bool repetida;
        ushort cuenta;
        const QInputDevice* dispositivo;
        bool atajoPendiente; // still to be tried as a shortcut
    };
    struct Dialogo {
        QPointer<QWidget> dlg;
        int nivel = 0; // the event loop level it was shown from
    };
    struct PorActivar {
        QPointer<QWidget> ventana;
        QElapsedTimer desde;
    };

    // A window the window system keeps the keyboard focus on while a window of ours hides and the next one
    // has still to map: without it the focus falls to the window manager or to the bare desktop, and the
    // keys typed meanwhile never reach the program. Never seen: 1x1, off the screen, unmanaged.
    void crearGuardia()
    {
        xcb_connection_t* c = conexionX();
        if (!c)
            return;
        const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!pantalla)
            return;
        guardia_ = xcb_generate_id(c);
        const uint32_t valores[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, guardia_, pantalla->root, -20, -20, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, valores);
        xcb_map_window(c, guardia_);
        xcb_flush(c);
    }

    // Before the window system hides the last window of ours on screen (a window or a box) while it has the
    // focus, the focus goes to the guard.
    void vigilarOcultacion(QWidget* w)
    {
        QWindow* h = w->windowHandle();
        if (!guardia_ || !h || vigiladas_.contains(h))
            return;
        vigiladas_.insert(h);
        connect(h, &QObject::destroyed, this, [this, h] { vigiladas_.remove(h); });
        connect(h, &QWindow::visibleChanged, this, [this, h](bool visible) {
            // Nothing typed or clicked yet, nothing to keep (and no time to stamp the focus change with).
            if (visible || momentoX_ == XCB_CURRENT_TIME || h != QGuiApplication::focusWindow() ||
                (h->type() != Qt::Window && h->type() != Qt::Dialog))
                return;
            // Another window of ours on screen takes the focus from the window manager, or from the code that
            // activates it: the guard is for the moment the program has none.
            for (QWindow* otra : QGuiApplication::topLevelWindows())
                if (otra != h && otra->isVisible() && otra->windowState() != Qt::WindowMinimized &&
                    (otra->type() == Qt::Window || otra->type() == Qt::Dialog))
                    return;
            xcb_connection_t* c = conexionX();
            // Qt learns of a focus change only when it reads it: the window system may have given the focus to
            // another window already, which keeps it.
            if (!c || focoDelServidorX(c) != xcb_window_t(h->winId()))
                return;
            // Stamped with the server's time as last read, not the current one: a focus change the window
            // manager makes next (an activation asked for before this hide) is not refused as older.
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, guardia_, momentoX_);
            xcb_flush(c);
            enGuardia_ = true;
            QTimer::singleShot(0, this, [this] { devolverFoco(); });
        });
    }

    // The focus is on the guard and no window of ours came up for it: the window that takes the input gets
    // it, as the window manager would have given it one.
    void devolverFoco(int intentos = 0)
    {
        if (!enGuardia_)
            return;
        // (Qt names the hidden window the focus window until the window system's focus-out is read.)
        if (QWindow* f = QGuiApplication::focusWindow(); f && f->isVisible()) {
            enGuardia_ = false;
            return;
        }
        const bool mostrandose = std::any_of(porActivar_.begin(), porActivar_.end(), [](const PorActivar& p) {
            return p.ventana && p.ventana->isVisible() && p.desde.elapsed() < kEsperaActivacion;
        });
        if (!mostrandose && intentos >= 5) {
            enGuardia_ = false;
            if (QWidget* d = destino(); d && d->isVisible())
                d->activateWindow();
            return;
        }
        QTimer::singleShot(50, this, [this, intentos] { devolverFoco(intentos + 1); });
    }

    // The latest server time of the user's input the program has read (Qt stamps its own requests with a time
    // no older than that).
    void anotarMomento(const xcb_generic_event_t* ev)
    {
        xcb_timestamp_t m = momentoDeTeclaOBoton(ev);
        const uint8_t t = ev->response_type & 0x7f;
        if (!m && !(ev->response_type & 0x80) && (t == XCB_ENTER_NOTIFY || t == XCB_LEAVE_NOTIFY))
            m = reinterpret_cast<const xcb_enter_notify_event_t*>(ev)->time;
        // Server time wraps after 49 days.
        if (m && (momentoX_ == 0 || qint32(m - momentoX_) > 0))
            momentoX_ = m;
    }

    bool sacarSinAtajo(const TeclaDelSistema& k)
    {
        if (k.keyType != QEvent::KeyPress)
            return false;
        auto it = std::find(sinAtajo_.begin(), sinAtajo_.end(), std::pair<ulong, int>(k.timestamp, k.key));
        if (it == sinAtajo_.end())
            return false;
        sinAtajo_.erase(it);
        return true;
    }

    void mostrada(QWidget* w)
    {
        if (!w->isWindow())
            return;
        vigilarOcultacion(w);
        if (QWindow* h = w->windowHandle(); h && h->handle()) {
            const auto id = xcb_window_t(w->winId());
            auto [it, nueva] = conocidas_.try_emplace(id);
            const bool sinBaja = nueva || !it->second;
            it->second = w;
            // A window gone is forgotten only a while later: keys the window system sent it just before may
            // still be on their way, however many windows come up meanwhile.
            if (sinBaja)
                connect(w, &QObject::destroyed, this, [this, id] {
                    QTimer::singleShot(kRecuerdoDeIda, this, [this, id] {
                        if (auto i = conocidas_.find(id); i != conocidas_.end() && !i->second)
                            conocidas_.erase(i);
                    });
                });
        }
        if (auto* d = qobject_cast<QDialog*>(w)) {
            std::erase_if(abiertos_, [d](const Dialogo& n) { return !n.dlg || n.dlg == d; });
            abiertos_.push_back({d, QThread::currentThread()->loopLevel()});
        }
        if (!seActivaAlMostrarse(w))
            return;
        if (QWindow* h = w->windowHandle(); h && h == QGuiApplication::focusWindow()) {
            // Qt names a window it has just hidden the focus window until it reads the window system's
            // focus-out, up to 400 ms later; shown again before that, it would never be made the active window
            // again (no activation, its focus widget lost): its activation is run again.
            if (QApplication::activeWindow() != w) {
                QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
                QWindowSystemInterface::handleWindowActivated(h, Qt::ActiveWindowFocusReason);
            }
            return;
        }
        std::erase_if(porActivar_, [w](const PorActivar& p) { return !p.ventana || p.ventana == w; });
        porActivar_.push_back({w, {}});
        porActivar_.back().desde.start();
    }

    void oculta(QWidget* w)
    {
        if (!w->isWindow())
            return;
        std::erase_if(porActivar_, [w](const PorActivar& p) { return !p.ventana || p.ventana == w; });
        if (w->windowHandle() && w->windowHandle() == QGuiApplication::focusWindow())
            QTimer::singleShot(kAcuerdoDeFoco, this, [this] { acordarFoco(); });
        auto* d = qobject_cast<QDialog*>(w);
        if (!d)
            return;
        auto it = std::find_if(abiertos_.begin(), abiertos_.end(), [d](const Dialogo& n) { return n.dlg == d; });
        if (it == abiertos_.end())
            return;
        // A box's loop ends after it hides: the code that showed it goes on only then.
        if (d->isModal() || d->windowModality() != Qt::NonModal)
            cerrados_.push_back(*it);
        abiertos_.erase(it);
        programar();
    }

    // The window manager may name a window the active one (Qt takes its word) while the X server refused it
    // the focus (a focus change asked with an older time): the keyboard stays on the window before, and when
    // the named window hides no focus-in ever comes for the one that has the focus all along. Qt would name
    // the hidden window its focus window for good: it is told where the X server has the focus.
    void acordarFoco()
    {
        QWindow* qt = QGuiApplication::focusWindow();
        if ((qt && qt->isVisible()) || QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return;
        xcb_connection_t* c = conexionX();
        if (!c)
            return;
        if (QWindow* x = ventanaConFocoX(c); x && x != qt && (x->type() == Qt::Window || x->type() == Qt::Dialog))
            avisarFocoX(c, xcb_window_t(x->winId()));
    }

    void activada(QWindow* w)
    {
        if (!w)
            return;
        std::erase_if(porActivar_, [w](const PorActivar& p) { return !p.ventana || p.ventana->windowHandle() == w; });
        if (!cola_.empty())
            // Once the window's own steps for its activation (its Activate, its first control focused) have run.
            QTimer::singleShot(0, this, [this] { programar(); });
    }

    // The window the input goes to now: the box on screen, else the window last shown that the window
    // system has still to activate, else the active window, else the one the user was working in (or the
    // one it waits for).
    QWidget* destino() const
    {
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible())
            return m;
        for (auto it = porActivar_.rbegin(); it != porActivar_.rend(); ++it)
            if (it->ventana && tomaLaEntrada(it->ventana) && it->desde.elapsed() < kEsperaActivacion)
                return it->ventana;
        if (QWidget* a = QApplication::activeWindow(); a && tomaLaEntrada(a))
            return a;
        QWidget* u = ventanaDelUsuario();
        if (u && !u->isEnabled())
            u = ventanaDeEntrada(u);
        return u && tomaLaEntrada(u) ? u : nullptr;
    }

    // The code that showed a box that closed has gone on (its loop ended), unless another box shown since
    // takes the input.
    bool dialogosTerminados()
    {
        const int nivel = QThread::currentThread()->loopLevel();
        std::erase_if(cerrados_, [nivel](const Dialogo& d) { return !d.dlg || d.dlg->isVisible() || nivel <= d.nivel; });
        if (cerrados_.empty())
            return true;
        QWidget* m = QApplication::activeModalWidget();
        return m && m->isVisible() && std::none_of(cerrados_.begin(), cerrados_.end(), [m](const Dialogo& d) { return d.dlg == m; });
    }

    // Every earlier input has taken its full effect: no step it queued is pending, the box it answered is
    // done with, and the window that takes the input is the active one.
    bool listo(QWidget* d)
    {
        if (pasos_ > 0 || !dialogosTerminados() || !d)
            return false;
        return d->window()->windowHandle() == QGuiApplication::focusWindow();
    }

    // Whether `t` waits; else where it goes (null: where the window system sent it).
    bool retener(const Tecla& t, QWindow*& a)
    {
        a = t.ventana;
        if (!cola_.empty())
            return true;
        // A popup (a list dropped down, a menu) takes the keys itself.
        if (QApplication::activePopupWidget())
            return false;
        // The release of a key whose press went through goes where the press went.
        if (t.tipo == QEvent::KeyRelease) {
            auto it = pulsadaEn_.find(t.clave);
            if (it != pulsadaEn_.end() && it->second && it->second == t.ventana)
                return false;
        }
        QWidget* d = destino();
        if (!listo(d))
            return true;
        a = d->window()->windowHandle();
        return false;
    }

    void programar(int ms = 0)
    {
        if (cola_.empty() || programado_)
            return;
        programado_ = true;
        QTimer::singleShot(ms, this, [this] {
            programado_ = false;
            entregarRetenidas();
        });
    }

    void entregar(const Tecla& t, QWindow* w)
    {
        if (t.tipo == QEvent::KeyPress) {
            pulsadaEn_[t.clave] = w;
            if (t.atajoPendiente && w &&
                qt_sendShortcutOverrideEvent(w->focusObject() ? w->focusObject() : w, t.momento, t.clave, t.modificadores,
                                             t.texto, t.repetida, t.cuenta))
                return;
        }
        TeclaDelSistema ev(w, t.momento, t.tipo, t.clave, t.modificadores, t.codigo, t.virtual_, t.modificadoresNativos,
                           t.texto, t.repetida, t.cuenta, t.dispositivo);
        QWindowSystemEventHandler::sendEvent(&ev);
    }

    void entregarRetenidas()
    {
        // One at a time: a key may open a window or a box, and the keys behind it wait for that one.
        while (!cola_.empty()) {
            QWidget* d = destino();
            const bool vencida = esperando_.elapsed() > kEsperaActivacion;
            if (!listo(d) && !(vencida && d && pasos_ == 0)) {
                programar(vencida ? 100 : 10);
                return;
            }
            QWindow* w = d->window()->windowHandle();
            if (!w) {
                programar(10);
                return;
            }
            const Tecla t = cola_.front();
            cola_.pop_front();
            esperando_.start();
            entregar(t, w);
        }
    }

    std::deque<Tecla> cola_;
    xcb_window_t guardia_ = 0;
    xcb_timestamp_t momentoX_ = XCB_CURRENT_TIME;
    bool enGuardia_ = false;
    QSet<QWindow*> vigiladas_;
    std::unordered_map<xcb_window_t, QPointer<QWidget>> conocidas_; // the program's windows, by the window system's id
    std::vector<Dialogo> abiertos_;  // the dialogs on screen, with the loop level each was shown from
    std::vector<Dialogo> cerrados_;  // boxes hidden whose caller has not gone on yet
    std::vector<PorActivar> porActivar_;
    std::unordered_map<int, QPointer<QWindow>> pulsadaEn_; // where each key's last press went
    std::deque<std::pair<ulong, int>> sinAtajo_;           // keys read whose shortcut step waits for their turn
    QElapsedTimer esperando_; // since the first key held, or the last one handed on
    bool leida_ = false;      // a key press was just read from the window system, at momentoLeida_
    ulong momentoLeida_ = 0;
    int pasos_ = 0;
    bool programado_ = false;
};

QPointer<RetencionTeclas> gRetencion;

} // namespace

void retenerTeclasEntreVentanas()
{
    if (gRetencion || !qApp)
        return;
    gRetencion = new RetencionTeclas(qApp);
    qApp->installEventFilter(gRetencion);
    qApp->installNativeEventFilter(gRetencion);
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(gRetencion);
}

void trasEntrada(QObject* contexto, std::function<void()> paso)
{
    retenerTeclasEntreVentanas();
    gRetencion->pasoPendiente();
    QTimer::singleShot(0, gRetencion, [c = QPointer<QObject>(contexto), paso = std::move(paso)] {
        // Started: what it opens holds the keys from here on.
        gRetencion->pasoIniciado();
        if (c)
            paso();
    });
}

int teclasRetenidas()
{
    return gRetencion ? gRetencion->retenidas() : 0;
}
