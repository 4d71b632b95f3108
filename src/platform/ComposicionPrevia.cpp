/*
 * Sends one keyless key press through the X server the first time a text-input widget takes the
 * focus, so that Qt loads its compose handling before the user types. Composicion is two filters
 * in one. As a native filter it keeps the latest server time read from incoming events. As an
 * application filter it sends the press on FocusIn and swallows the press when it comes back.
 * Nothing is set up without an X11 connection.
 */
#include "platform/ComposicionPrevia.h"
#include "platform/SistemaX.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

class Composicion : public QObject, public QAbstractNativeEventFilter {
public:
    // Set by prepararComposicionAlEnfocarTexto and cleared by the destructor, so at most one
    // instance exists at a time.
    static Composicion* instancia;

    explicit Composicion(xcb_connection_t* c) : QObject(qApp), c_(c)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~Composicion() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
        instancia = nullptr;
    }

    bool lista() const { return lista_; }

    // The synthetic press must carry a server time: Qt records a key press's time as the window's last user
    // time, and 0 there would tell the window manager the window never had input.
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(mensaje);
        // Any non-zero time the helper finds in the event is kept; property notifications carry a
        // time too, read just below.
        if (const xcb_timestamp_t m = momentoDeTeclaOBoton(ev))
            hora_ = m;
        // The high bit of response_type marks an event sent by another client; masking it lets
        // such events be recognised as well.
        switch (ev->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY:
            hora_ = reinterpret_cast<const xcb_property_notify_event_t*>(ev)->time;
            break;
        default:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            // Only one press is out at a time, and none is sent once the work is done or given up.
            if (!hecho_ && enviadas_ == 0 && o->isWidgetType())
                enviar(static_cast<QWidget*>(o));
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Only the synthetic press matches: the chosen keycode, which Qt maps to no key. Its
            // override, press and release are all swallowed, but only the press counts as an
            // arrival.
            if (enviadas_ == 0 || tecla_ == 0 || k->nativeScanCode() != tecla_ || k->key() != 0)
                return false;
            if (e->type() == QEvent::KeyPress) {
                // Qt read the table only if a text box had the focus when the press arrived.
                const QWidget* foco = QApplication::focusWidget();
                lista_ = foco && foco->testAttribute(Qt::WA_InputMethodEnabled);
                --enviadas_;
                // An arrival with a text box focused ends the work. Otherwise each arrival counts,
                // and the third one (intentos_ reaching 3) ends it with lista_ still false.
                hecho_ = lista_ || ++intentos_ >= 3;
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    void enviar(QWidget* w)
    {
        // Without a recorded server time nothing is sent and nothing is marked done, so a later
        // FocusIn tries again.
        if (!w->testAttribute(Qt::WA_InputMethodEnabled) || !w->isEnabled() || hora_ == 0)
            return;
        QWidget* ventana = w->window();
        // The press is addressed to the window's X id, so the window must be created and active.
        if (!ventana->windowHandle() || !ventana->isActiveWindow())
            return;
        // The keycode is searched for only once; if no free one exists, the feature is switched
        // off for good.
        if (tecla_ == 0 && !buscarTeclaSinSimbolo()) {
            hecho_ = true;
            return;
        }
        xcb_key_press_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_KEY_PRESS;
        ev.detail = tecla_;
        ev.time = hora_;
        ev.root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        ev.event = xcb_window_t(ventana->winId());
        ev.child = XCB_NONE;
        ev.same_screen = 1;
        // With propagate 0 and the key-press mask, the server delivers the event to that window;
        // enviadas_ counts it until it comes back.
        xcb_send_event(c_, 0, ev.event, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
        ++enviadas_;
    }

    // A keycode no layout gives a symbol: its press types nothing and starts no compose sequence.
    bool buscarTeclaSinSimbolo()
    {
        const xcb_setup_t* s = xcb_get_setup(c_);
        const int primera = s->min_keycode;
        const int cuantas = s->max_keycode - s->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, s->min_keycode, uint8_t(cuantas)), nullptr);
        if (!r)
            return false;
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(r);
        const int porTecla = r->keysyms_per_keycode;
        // The search runs from the highest keycode down, e.g. min 8 and max 255 give cuantas 248,
        // so i 247 (keycode 255) is tried first. The first keycode whose every symbol slot is 0 is
        // taken.
        for (int i = cuantas - 1; i >= 0 && tecla_ == 0; --i) {
            bool vacia = true;
            for (int j = 0; j < porTecla && vacia; ++j)
                vacia = simbolos[i * porTecla + j] == 0;
            if (vacia)
                tecla_ = xcb_keycode_t(primera + i);
        }
        // The xcb reply is allocated with malloc, so it is released with free.
        std::free(r);
        return tecla_ != 0;
    }

    xcb_connection_t* c_;
    xcb_timestamp_t hora_ = 0;
    xcb_keycode_t tecla_ = 0;
    int enviadas_ = 0;
    int intentos_ = 0;
    bool hecho_ = false;
    bool lista_ = false;
};

Composicion* Composicion::instancia = nullptr;

} // namespace

void prepararComposicionAlEnfocarTexto()
{
    if (Composicion::instancia || !qApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    Composicion::instancia = new Composicion(x11->connection());
}

bool composicionPreviaLista() { return Composicion::instancia && Composicion::instancia->lista(); }
