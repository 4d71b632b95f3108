"""What the X server shows, as the user-felt rows read it: an X client beside the program that writes, one line
each, as the server reports them (times in seconds since the epoch, from the server's own timestamps where the
protocol gives one):
  mapa <t> <window> <pid> <title>     a top-level window mapped (t: when this client read it)
  oculta <t> <window>                 a top-level window unmapped
  dano <t> <window> <x> <y> <w> <h> <r>  pixels of the window changed at the server (XDamage, every drawing)
  tecla <t> <keysym> <r> <s>          a key pressed on any keyboard (XInput 2 raw event); <s>: the earliest time
                                      its server stamp may stand for (the start of its millisecond)
  boton <t> <button>                  a mouse button pressed
  foco <t> <window>                   a top-level window got the keyboard focus (t: when this client read it)
  tarde <t> <window>                  a window already mapped when this client began to watch it (a loaded machine):
                                      its first pixels may have gone unseen
<r> is when this client read the report (microseconds, on the epoch clock): the server's stamps count whole
milliseconds, so a row shorter than a few of them compares these. Lines are in the server's order, so a damage line after a window's mapa line was drawn after it was mapped.
Usage: pantalla.py OUTPUT  (on the desktop of $DISPLAY; it runs until killed). Only libX11, libXdamage and libXi
are needed, through ctypes. `Teclado` types keys through XTest (libXtst) from the harness's own process: no
program to start per key, so a key goes out at once."""
import ctypes
import sys
import time

X11 = ctypes.CDLL("libX11.so.6")
XDAMAGE = ctypes.CDLL("libXdamage.so.1")
XI = ctypes.CDLL("libXi.so.6")
XTST = ctypes.CDLL("libXtst.so.6")

c_ulong, c_int, c_uint, c_long = ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_long
Window = Atom = Time = c_ulong


class XAnyEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("window", Window)]


class XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("parent", Window), ("window", Window), ("x", c_int), ("y", c_int), ("width", c_int),
                ("height", c_int), ("border_width", c_int), ("override_redirect", c_int)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("event", Window), ("window", Window), ("override_redirect", c_int)]


class XPropertyEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("window", Window), ("atom", Atom), ("time", Time), ("state", c_int)]


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("drawable", c_ulong), ("damage", c_ulong), ("level", c_int), ("more", c_int),
                ("timestamp", Time), ("area", XRectangle), ("geometry", XRectangle)]


class XGenericEventCookie(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("extension", c_int), ("evtype", c_int), ("cookie", c_uint), ("data", ctypes.c_void_p)]


class XIRawEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("extension", c_int), ("evtype", c_int), ("time", Time), ("deviceid", c_int),
                ("sourceid", c_int), ("detail", c_int), ("flags", c_int)]


class XIEventMask(ctypes.Structure):
    _fields_ = [("deviceid", c_int), ("mask_len", c_int), ("mask", ctypes.POINTER(ctypes.c_ubyte))]


class XFocusChangeEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", ctypes.c_void_p),
                ("window", Window), ("mode", c_int), ("detail", c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int), ("border_width", c_int),
                ("depth", c_int), ("visual", ctypes.c_void_p), ("root", Window), ("class_", c_int),
                ("bit_gravity", c_int), ("win_gravity", c_int), ("backing_store", c_int), ("backing_planes", c_ulong),
                ("backing_pixel", c_ulong), ("save_under", c_int), ("colormap", c_ulong), ("map_installed", c_int),
                ("map_state", c_int), ("all_event_masks", c_long), ("your_event_mask", c_long),
                ("do_not_propagate_mask", c_long), ("override_redirect", c_int), ("screen", ctypes.c_void_p)]


class XEvent(ctypes.Union):
    _fields_ = [("type", c_int), ("any", XAnyEvent), ("create", XCreateWindowEvent), ("map", XMapEvent),
                ("focus", XFocusChangeEvent),
                ("property", XPropertyEvent), ("damage", XDamageNotifyEvent), ("cookie", XGenericEventCookie),
                ("pad", c_long * 24)]


X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
for f, r, a in [
    ("XDefaultRootWindow", Window, [ctypes.c_void_p]),
    ("XSelectInput", c_int, [ctypes.c_void_p, Window, c_long]),
    ("XNextEvent", c_int, [ctypes.c_void_p, ctypes.POINTER(XEvent)]),
    ("XInternAtom", Atom, [ctypes.c_void_p, ctypes.c_char_p, c_int]),
    ("XCreateSimpleWindow", Window, [ctypes.c_void_p, Window, c_int, c_int, c_uint, c_uint, c_uint, c_ulong,
                                     c_ulong]),
    ("XChangeProperty", c_int, [ctypes.c_void_p, Window, Atom, Atom, c_int, c_int, ctypes.c_void_p, c_int]),
    ("XFlush", c_int, [ctypes.c_void_p]),
    ("XSync", c_int, [ctypes.c_void_p, c_int]),
    ("XGetWindowProperty", c_int, [ctypes.c_void_p, Window, Atom, c_long, c_long, c_int, Atom,
                                   ctypes.POINTER(Atom), ctypes.POINTER(c_int), ctypes.POINTER(c_ulong),
                                   ctypes.POINTER(c_ulong), ctypes.POINTER(ctypes.c_void_p)]),
    ("XFree", c_int, [ctypes.c_void_p]),
    ("XQueryExtension", c_int, [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int),
                                ctypes.POINTER(c_int)]),
    ("XGetEventData", c_int, [ctypes.c_void_p, ctypes.POINTER(XGenericEventCookie)]),
    ("XFreeEventData", None, [ctypes.c_void_p, ctypes.POINTER(XGenericEventCookie)]),
    ("XKeycodeToKeysym", c_ulong, [ctypes.c_void_p, ctypes.c_ubyte, c_int]),
    ("XKeysymToString", ctypes.c_char_p, [c_ulong]),
    ("XStringToKeysym", c_ulong, [ctypes.c_char_p]),
    ("XGetWindowAttributes", c_int, [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]),
    ("XCheckTypedWindowEvent", c_int, [ctypes.c_void_p, Window, c_int, ctypes.POINTER(XEvent)]),
    ("XKeysymToKeycode", ctypes.c_ubyte, [ctypes.c_void_p, c_ulong]),
]:
    getattr(X11, f).restype, getattr(X11, f).argtypes = r, a
XDAMAGE.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
XDAMAGE.XDamageCreate.restype = c_ulong
XDAMAGE.XDamageCreate.argtypes = [ctypes.c_void_p, c_ulong, c_int]
XI.XIQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
XI.XISelectEvents.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XIEventMask), c_int]
XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, c_uint, c_int, c_ulong]

FOCUS_IN, CREATE, DESTROY, UNMAP, MAP, PROPERTY, GENERIC = 9, 16, 17, 18, 19, 28, 35
STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY, FOCUS_CHANGE, PROPERTY_CHANGE = 1 << 17, 1 << 19, 1 << 21, 1 << 22
NOTIFY_POINTER = 5
XI_RAW_KEY_PRESS, XI_RAW_BUTTON_PRESS, XI_ALL_MASTER_DEVICES = 13, 15, 1

# A window destroyed before this client selects its events raises BadWindow: ignored, not fatal.
ERRORES = ctypes.CFUNCTYPE(c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


class Reloj:
    """Server timestamps (milliseconds of the server's clock, 32 bits) to seconds since the epoch. The X.Org servers
    count the system's monotonic clock: when a property change on a window of our own (the sample with the shortest
    round trip) shows that, each timestamp is read against the monotonic clock at the time it is converted, so a
    long run follows any adjustment of the wall clock; otherwise that sample's offset holds."""

    def __init__(self, dpy, root):
        self.dpy = dpy
        self.w = X11.XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0)
        X11.XSelectInput(dpy, self.w, PROPERTY_CHANGE)
        self.atomo = X11.XInternAtom(dpy, b"QX_RELOJ", 0)
        self.desfase = None
        mejor = None
        ev = XEvent()
        for _ in range(20):
            antes = time.time()
            X11.XChangeProperty(dpy, self.w, self.atomo, 31, 8, 0, b"x", 1)  # XA_STRING, replace
            X11.XFlush(dpy)
            while True:
                X11.XNextEvent(dpy, ctypes.byref(ev))
                if ev.type == PROPERTY and ev.property.window == self.w:
                    break
            despues = time.time()
            if mejor is None or despues - antes < mejor:
                mejor = despues - antes
                self.base_ms = ev.property.time
                self.base_s = (antes + despues) / 2
        self.ida = mejor / 2

        monotono = time.monotonic() - (time.time() - self.base_s)
        self.monotono = abs(_diferencia(self.base_ms, monotono * 1000)) < 5

    def a_epoca(self, ms):
        # A timestamp counts whole milliseconds: the middle of its millisecond.
        if self.monotono:
            mono, real = time.monotonic(), time.time()
            # The whole milliseconds go through the wrap-around; the fraction of the clock's millisecond is kept,
            # else every stamp would move by up to a millisecond with the moment it is converted.
            mono_ms = mono * 1000
            entero = int(mono_ms)
            return real + (_diferencia(ms, entero) - (mono_ms - entero)) / 1000.0 + 0.0005
        return self.base_s + _diferencia(ms, self.base_ms) / 1000.0 + 0.0005

    def a_epoca_temprano(self, ms):
        """The earliest time a timestamp may stand for: the start of its millisecond, and without the monotonic
        clock, less half the sample's round trip. An interval that starts here is never shorter than it was."""
        return self.a_epoca(ms) - 0.0005 - (0 if self.monotono else self.ida)


def _diferencia(ms, referencia_ms):
    """ms minus referencia_ms, both read modulo 2**32 (the server's timestamps wrap after 49 days)."""
    d = (int(ms) - int(referencia_ms)) & 0xFFFFFFFF
    return d - (1 << 32) if d >= 1 << 31 else d


def propiedad(dpy, w, nombre, tipo):
    atomo = X11.XInternAtom(dpy, nombre, 0)
    t, fmt, n, resto, datos = Atom(), c_int(), c_ulong(), c_ulong(), ctypes.c_void_p()
    if X11.XGetWindowProperty(dpy, w, atomo, 0, 1024, 0, tipo, ctypes.byref(t), ctypes.byref(fmt), ctypes.byref(n),
                              ctypes.byref(resto), ctypes.byref(datos)) != 0 or not datos.value:
        return None
    try:
        if fmt.value == 8:
            return ctypes.string_at(datos.value, n.value)
        if fmt.value == 32 and n.value:
            return ctypes.cast(datos.value, ctypes.POINTER(c_ulong))[0]
        return None
    finally:
        X11.XFree(datos)


class Teclado:
    """Keys pressed and released through XTest, as a keyboard would: `pulsar("Tab", "o")`, `pulsar("alt+F4")`,
    `escribir("Ordenes de Produccion")` (capitals with Shift)."""

    def __init__(self):
        self.dpy = X11.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("no X display")

    def _codigo(self, nombre):
        k = X11.XStringToKeysym(nombre.encode())
        c = X11.XKeysymToKeycode(self.dpy, k) if k else 0
        if not c:
            raise ValueError(f"no key for {nombre!r}")
        return c

    def _combinacion(self, combinacion):
        partes = [{"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}.get(p, p) for p in combinacion.split("+")]
        codigos = [self._codigo(p) for p in partes]
        for c in codigos:
            XTST.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        for c in reversed(codigos):
            XTST.XTestFakeKeyEvent(self.dpy, c, 0, 0)

    def pulsar(self, *combinaciones, pausa=0.03):
        """`pausa` seconds between keys; with 0 every key goes out in one stream (one flush), as typed ahead."""
        for i, k in enumerate(combinaciones):
            if i and pausa:
                X11.XFlush(self.dpy)
                time.sleep(pausa)
            self._combinacion(k)
        X11.XFlush(self.dpy)

    def escribir(self, texto, pausa=0.01):
        self.pulsar(*[("shift+" + c.lower() if c.isupper() else "space" if c == " " else c) for c in texto],
                    pausa=pausa)


def main():
    salida = open(sys.argv[1], "a", buffering=1)
    dpy = X11.XOpenDisplay(None)
    if not dpy:
        sys.exit("pantalla: no X display")
    X11.XSetErrorHandler(ERRORES)
    base, err = c_int(), c_int()
    if not XDAMAGE.XDamageQueryExtension(dpy, ctypes.byref(base), ctypes.byref(err)):
        sys.exit("pantalla: the X server has no DAMAGE extension")
    dano = base.value  # XDamageNotify is the first event of the extension
    xi, ev_xi, err_xi = c_int(), c_int(), c_int()
    if not X11.XQueryExtension(dpy, b"XInputExtension", ctypes.byref(xi), ctypes.byref(ev_xi), ctypes.byref(err_xi)):
        sys.exit("pantalla: the X server has no XInput extension")
    mayor, menor = c_int(2), c_int(0)
    XI.XIQueryVersion(dpy, ctypes.byref(mayor), ctypes.byref(menor))
    root = X11.XDefaultRootWindow(dpy)
    reloj = Reloj(dpy, root)
    bits = (ctypes.c_ubyte * 4)()
    for e in (XI_RAW_KEY_PRESS, XI_RAW_BUTTON_PRESS):
        bits[e >> 3] |= 1 << (e & 7)
    mascara = XIEventMask(XI_ALL_MASTER_DEVICES, 4, bits)
    XI.XISelectEvents(dpy, root, ctypes.byref(mascara), 1)
    X11.XSelectInput(dpy, root, SUBSTRUCTURE_NOTIFY)
    utf8 = X11.XInternAtom(dpy, b"UTF8_STRING", 0)
    X11.XSync(dpy, 0)
    salida.write(f"listo {time.time():.6f}\n")
    vigiladas = set()
    ev = XEvent()

    def escribir_mapa(w):
        titulo = propiedad(dpy, w, b"_NET_WM_NAME", utf8) or propiedad(dpy, w, b"WM_NAME", 31) or b""
        pid = propiedad(dpy, w, b"_NET_WM_PID", 6) or 0  # XA_CARDINAL
        titulo = titulo.decode("utf-8", "replace").replace("\n", " ")
        salida.write(f"mapa {time.time():.6f} {w} {pid} {titulo}\n")

    while True:
        X11.XNextEvent(dpy, ctypes.byref(ev))
        t = ev.type
        if t == CREATE and ev.create.parent == root and ev.create.window != reloj.w:
            w = ev.create.window
            X11.XSelectInput(dpy, w, STRUCTURE_NOTIFY | FOCUS_CHANGE)
            XDAMAGE.XDamageCreate(dpy, w, 0)  # XDamageReportRawRectangles: every drawing, with its area
            vigiladas.add(w)
            atributos = XWindowAttributes()
            if X11.XGetWindowAttributes(dpy, w, ctypes.byref(atributos)) and atributos.map_state != 0:
                # Mapped since: its MapNotify is already queued, and nothing was missed.
                tarde = not X11.XCheckTypedWindowEvent(dpy, w, MAP, ctypes.byref(XEvent()))
                escribir_mapa(w)
                if tarde:
                    salida.write(f"tarde {time.time():.6f} {w}\n")
        elif t == MAP and ev.map.window in vigiladas and ev.map.event == ev.map.window:
            escribir_mapa(ev.map.window)
        elif t == UNMAP and ev.map.window in vigiladas and ev.map.event == ev.map.window:
            salida.write(f"oculta {time.time():.6f} {ev.map.window}\n")
        elif t == FOCUS_IN and ev.focus.window in vigiladas and ev.focus.detail != NOTIFY_POINTER:
            salida.write(f"foco {time.time():.6f} {ev.focus.window}\n")
        elif t == DESTROY and ev.map.window in vigiladas and ev.map.event == ev.map.window:
            vigiladas.discard(ev.map.window)
        elif t == dano:
            recibido = time.time()
            d = ev.damage
            salida.write(f"dano {reloj.a_epoca(d.timestamp):.6f} {d.drawable} {d.area.x} {d.area.y} "
                         f"{d.area.width} {d.area.height} {recibido:.6f}\n")
        elif t == GENERIC and ev.cookie.extension == xi.value and X11.XGetEventData(dpy, ctypes.byref(ev.cookie)):
            recibido = time.time()
            try:
                r = ctypes.cast(ev.cookie.data, ctypes.POINTER(XIRawEvent))[0]
                if ev.cookie.evtype == XI_RAW_KEY_PRESS:
                    nombre = X11.XKeysymToString(X11.XKeycodeToKeysym(dpy, r.detail, 0)) or b"?"
                    salida.write(f"tecla {reloj.a_epoca(r.time):.6f} {nombre.decode()} {recibido:.6f} "
                                 f"{reloj.a_epoca_temprano(r.time):.6f}\n")
                elif ev.cookie.evtype == XI_RAW_BUTTON_PRESS:
                    salida.write(f"boton {reloj.a_epoca(r.time):.6f} {r.detail}\n")
            finally:
                X11.XFreeEventData(dpy, ctypes.byref(ev.cookie))


if __name__ == "__main__":
    main()
