#include "platform/SistemaX.h"
#include <QGuiApplication>
#include <cstdlib>

xcb_connection_t* conexionX()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t focoDelServidorX(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r)
        return XCB_NONE;
    const xcb_window_t foco = r->focus;
    free(r);
    return foco;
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
        return reinterpret_cast<const xcb_key_press_event_t*>(ev)->time;
    default:
        return 0;
    }
}
