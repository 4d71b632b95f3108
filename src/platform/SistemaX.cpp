/*
 * Helpers that query and prod the X server over Qt's xcb connection: they read which window holds
 * the input focus and match it to a visible top-level window of the program, send that window a
 * made-up focus-in, and read the server time of key, button and motion events. conexionX gives
 * null when the application does not run on X11.
 */
#include "platform/SistemaX.h"
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

xcb_connection_t* conexionX()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t focoDelServidorX(xcb_connection_t* c)
{
    // A blocking round trip to the server; the reply is allocated by xcb and must be freed.
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r)
        return XCB_NONE;
    const xcb_window_t foco = r->focus;
    free(r);
    return foco;
}

QWindow* ventanaConFocoX(xcb_connection_t* c)
{
    const xcb_window_t foco = focoDelServidorX(c);
    if (foco == XCB_NONE)
        return nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && w->isVisible() && xcb_window_t(w->winId()) == foco)
            return w;
    return nullptr;
}

void avisarFocoX(xcb_connection_t* c, xcb_window_t ventana)
{
    xcb_focus_in_event_t ev{};
    ev.response_type = XCB_FOCUS_IN;
    ev.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    ev.event = ventana;
    ev.mode = XCB_NOTIFY_MODE_NORMAL;
    // xcb_send_event sends a 32-byte event buffer, so the focus-in is copied into zeroed bytes.
    char bytes[32] = {};
    static_assert(sizeof ev <= sizeof bytes);
    std::memcpy(bytes, &ev, sizeof ev);
    xcb_send_event(c, false, ventana, XCB_EVENT_MASK_NO_EVENT, bytes);
    xcb_flush(c);
}

xcb_timestamp_t momentoDeTeclaOBoton(const xcb_generic_event_t* ev)
{
    if (ev->response_type & 0x80)
        return 0; // sent by a client
    switch (ev->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        // Key, button and motion events keep their time field at the same offset, so one cast
        // reads all five.
        return reinterpret_cast<const xcb_key_press_event_t*>(ev)->time;
    default:
        return 0;
    }
}
