"""User-felt rows: the real program in fresh processes on the desktop this script runs on (an X server with a
window manager), driven with real keys (XTest) and clicks (xdotool). Every row ends when the screen shows the
result, as an X client beside the program sees it (pantalla.py: the server's own damage reports and key and
button times); the marks the program writes with QX_MEDIR set only tell the script that the program took a key
or a click, which box it showed, and what a text box shows. Each measure is repeated in fresh processes, its
peers interleaved with it, and the fastest taken (the first key's rows: its slowest run, and the median of per-run
ratios). Usage: usuario.py BIN_DIR REPETITIONS"""
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

from medidas import fila, leer
from pantalla import Teclado

BIN, REPS = sys.argv[1], int(sys.argv[2])
RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMA = os.path.join(BIN, "velmorantix-produccion")
MENU = "Velmorantix Produccion \u00ae"
# Qt's key codes, as the program's marks name them.
QT = {"Return": 16777220, "Tab": 16777217, "shift+Tab": 16777218, "Down": 16777237, "space": 32,
      "shift": 16777248, "ctrl+a": 65}
# A text cursor's blink repaints a strip this narrow; anything the user waits for is wider.
CURSOR = 12
QUIETO = 1.0


class TextoDistinto(Exception):
    """A box showing another text than its keys: the program's fault, never repeated as a run gone astray."""


# QX_BENCH_TRAZA=1 keeps the screen's lines and the program's marks, to read a row's start and end by hand.
TRAZA = bool(os.environ.get("QX_BENCH_TRAZA"))


def qt(tecla):
    if tecla in QT:
        return QT[tecla]
    c = tecla.split("+")[-1]
    return ord(c.upper()) if len(c) == 1 else None


class Pantalla:
    """The lines of pantalla.py, read as they come, and waits on them."""

    def __init__(self):
        fd, self.archivo = tempfile.mkstemp(suffix=".pantalla")
        os.close(fd)
        self.p = subprocess.Popen([sys.executable, os.path.join(RAIZ, "bench", "pantalla.py"), self.archivo])
        self.ev, self._pos, self._resto = [], 0, b""
        fin = time.time() + 120
        while not self.ev or self.ev[0][0] != "listo":
            if self.p.poll() is not None or time.time() > fin:
                raise SystemExit("usuario: the screen watcher did not start")
            time.sleep(0.05)
            self.leer()

    def leer(self):
        with open(self.archivo, "rb") as f:
            f.seek(self._pos)
            datos = f.read()
            self._pos = f.tell()
        *lineas, self._resto = (self._resto + datos).split(b"\n")
        for l in lineas:
            p = l.decode("utf-8", "replace").split(" ")
            e, t = p[0], float(p[1])
            if e == "mapa":
                self.ev.append((e, t, int(p[2]), int(p[3]), " ".join(p[4:])))
            elif e == "dano":
                # The last: when the screen watcher read it.
                self.ev.append((e, t, int(p[2]), int(p[3]), int(p[4]), int(p[5]), int(p[6]), float(p[7])))
            elif e == "tecla":
                self.ev.append((e, t, p[2], float(p[3]), float(p[4])))
            elif e in ("oculta", "foco", "tarde"):
                self.ev.append((e, t, int(p[2])))
            else:
                self.ev.append((e, t, p[2] if len(p) > 2 else ""))
        return len(self.ev)

    def esperar(self, que, prueba, desde, corrida, limite=120):
        """Index of the first line from `desde` on that passes `prueba`."""
        fin = time.time() + limite
        i = desde
        while time.time() < fin:
            n = self.leer()
            while i < n:
                if prueba(self.ev[i]):
                    return i
                i += 1
            if corrida.p.poll() is not None:
                break
            corrida.astray()
            time.sleep(0.005)
        mapas = " | ".join(f"{e[3]} {e[4]!r}" for e in self.ev[desde:] if e[0] == "mapa")
        raise RuntimeError(f"the screen never showed {que} (program exit code {corrida.p.poll()}; windows mapped "
                           f"since: {mapas})")

    def mapa(self, corrida, titulo, desde):
        """The window of `corrida` titled `titulo` mapped after line `desde`: (its line, its window)."""
        i = self.esperar(f"the window {titulo!r}",
                         lambda e: e[0] == "mapa" and e[3] == corrida.p.pid and e[4] == titulo, desde, corrida)
        w = self.ev[i][2]
        if i + 1 < self.leer() and self.ev[i + 1][0] == "tarde" and self.ev[i + 1][2] == w:
            raise RuntimeError(f"the screen watcher saw the window {titulo!r} only once it was mapped")
        return i, w

    def pintada(self, corrida, titulo, desde):
        """A window mapped and its first pixels at the server: (time of those pixels, window, line)."""
        i, w = self.mapa(corrida, titulo, desde)
        j = self.esperar(f"the pixels of {titulo!r}", lambda e: e[0] == "dano" and e[2] == w, i, corrida)
        return self.ev[j][1], w, j

    def completa(self, corrida, titulo, desde):
        """A window mapped after line `desde` and drawn in full: the time of its last change (wider than a text
        cursor) once it has shown none for QUIETO seconds, so that a window that fills itself after its first paint
        ends there. (that time, its window)"""
        i, w = self.mapa(corrida, titulo, desde)
        return self.quieta(corrida, w, 0, i), w

    def tecla(self, corrida, nombre, desde, temprano=False):
        """The server's time of the first press of key `nombre` after line `desde` (`temprano`: the earliest time
        its stamp may stand for, the start of its millisecond)."""
        i = self.esperar(f"the key {nombre}", lambda e: e[0] == "tecla" and e[2] == nombre, desde, corrida)
        return self.ev[i][4 if temprano else 1]

    def boton(self, corrida, desde):
        i = self.esperar("a click", lambda e: e[0] == "boton", desde, corrida)
        return self.ev[i][1], i

    def eco(self, corrida, w, caja, t, desde):
        """When the screen watcher read the first change wider than a text cursor inside the box `caja` (x, y, width,
        height in window `w`) drawn at or after time `t` of the program's clock. The server counts whole milliseconds
        and its clock is matched to ours to about one: 2 ms of slack, so that a change drawn right after `t` is never
        taken for one before it."""
        x, y, ancho, alto = caja

        def dentro(e):
            return e[3] < x + ancho and x < e[3] + e[5] and e[4] < y + alto and y < e[4] + e[6]

        i = self.esperar("the box's echo", lambda e: e[0] == "dano" and e[2] == w and e[1] >= t - 0.002
                         and e[5] > CURSOR and dentro(e), desde, corrida)
        return self.ev[i][7]

    def quieta(self, corrida, w, t, desde, limite=120):
        """The last change wider than a text cursor of window `w` from time `t` on, once it has shown none for
        QUIETO seconds: when the screen stopped changing."""
        fin = time.time() + limite
        ultimo = None
        while time.time() < fin:
            n = self.leer()
            for e in self.ev[desde:n]:
                if e[0] == "dano" and e[2] == w and e[1] >= t and e[5] > CURSOR:
                    ultimo = e[1] if ultimo is None else max(ultimo, e[1])
            if ultimo is not None and time.time() - ultimo > QUIETO:
                return ultimo
            if corrida.p.poll() is not None:
                break
            corrida.astray()
            time.sleep(0.05)
        raise RuntimeError("the window never settled")

    def foco(self, corrida, w, desde):
        self.esperar("the focus on the window", lambda e: e[0] == "foco" and e[2] == w, desde, corrida, 30)

    def terminar(self):
        self.p.terminate()
        self.p.wait()
        if TRAZA:
            print(f"usuario: screen lines kept in {self.archivo}", file=sys.stderr)
        else:
            os.unlink(self.archivo)


class Corrida:
    """One fresh process of a program, its marks file, and the user's keys."""

    def __init__(self, home, args, programa=PROGRAMA, **kw):
        self.marcas = tempfile.mktemp(dir=home, suffix=".marcas")
        env = dict(os.environ, QX_HOME=home, QX_MEDIR=self.marcas)
        self.inicio = time.time()
        opciones = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        opciones.update(kw)
        self.p = subprocess.Popen([programa] + args, env=env, **opciones)
        self.esperado = None

    def lineas(self):
        try:
            with open(self.marcas) as f:
                return [l.rstrip("\n").split(" ", 2) for l in f if l.endswith("\n")]
        except FileNotFoundError:
            return []

    def astray(self):
        """A message box nobody awaited: the run went astray."""
        for e, t, d in self.lineas():
            if e == "cuadro" and not (self.esperado and d.startswith(self.esperado)):
                raise RuntimeError(f"a box nobody awaited: {d}")

    def esperar(self, evento, detalle, despues=0.0, limite=60):
        """Time of the first mark `evento` whose detail starts with `detalle`, later than `despues`."""
        fin = time.time() + limite
        while time.time() < fin:
            for e, t, d in self.lineas():
                if float(t) > despues and e == evento and d.startswith(detalle):
                    return float(t)
            if self.p.poll() is not None:
                break
            self.astray()
            time.sleep(0.01)
        ultimas = " | ".join(" ".join(l) for l in self.lineas()[-6:])
        raise RuntimeError(f"no mark {evento} {detalle} (program exit code {self.p.poll()}; last marks: {ultimas})")

    def tomadas(self, teclas, clase, despues, limite=30):
        """Waits until the program took every key of `teclas` (those with a Qt code) in window class `clase`, in
        order, after `despues`: a key lost on a loaded desktop ends the run as astray. The time of the last."""
        codigos = [c for c in map(qt, teclas) if c is not None]
        fin = time.time() + limite
        while time.time() < fin:
            k, ultimo = 0, None
            for e, t, d in self.lineas():
                if k < len(codigos) and e == "tecla" and float(t) > despues and d == f"{codigos[k]} {clase}":
                    k, ultimo = k + 1, float(t)
            if k == len(codigos):
                return ultimo
            if self.p.poll() is not None:
                break
            self.astray()
            time.sleep(0.01)
        raise RuntimeError(f"the program did not take the keys {' '.join(teclas)} in {clase}")

    def texto(self, clase, caja, despues, esperado, limite=30):
        """The box `caja` of window class `clase` shows `esperado` (a text, or a test of it) once the keys sent after
        `despues` were handled (what it showed at the release of the last key). Another text there (letters taken,
        then replaced by a step run late) is the program's fault: it fails the row, never a run gone astray. Its
        place in its window: (x, y, width, height)."""
        prueba = esperado if callable(esperado) else (lambda s: s == esperado)
        fin = time.time() + limite
        visto = None
        while time.time() < fin:
            for e, t, d in self.lineas():
                if e == "texto" and float(t) > despues:
                    p = d.split(" ", 6)
                    if p[0] == clase and p[1] == caja:
                        visto = (tuple(map(int, p[2:6])), p[6] if len(p) > 6 else "")
            if visto and prueba(visto[1]):
                return visto[0]
            if self.p.poll() is not None:
                break
            self.astray()
            time.sleep(0.01)
        if visto is not None:
            raise TextoDistinto(f"the box {caja} of {clase} shows {visto[1]!r}, not {esperado!r}")
        raise RuntimeError(f"the box {caja} of {clase} showed nothing after the keys")

    def teclas(self, clase, *k):
        t0 = time.time()
        TECLADO.pulsar(*k)
        return self.tomadas(k, clase, t0)

    def escribir(self, clase, texto):
        t0 = time.time()
        TECLADO.escribir(texto)
        return self.tomadas([("shift+" + c.lower() if c.isupper() else "space" if c == " " else c) for c in texto],
                            clase, t0)

    def listo_para_teclas(self, clase, limite=30):
        """Until the program hands keys to a widget of window class `clase` (a Shift, harmless, until it is
        taken): keys typed before the program has a focused widget are lost."""
        fin = time.time() + limite
        while time.time() < fin:
            t0 = time.time()
            TECLADO.pulsar("shift")
            try:
                self.tomadas(["shift"], clase, t0, 2)
                return
            except RuntimeError:
                pass
        raise RuntimeError(f"{clase} never took a key")

    def terminar(self):
        self.p.terminate()
        try:
            self.p.wait(10)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
        if TRAZA:
            print(f"usuario: marks of pid {self.p.pid} kept in {self.marcas}", file=sys.stderr)
        elif os.path.exists(self.marcas):
            os.unlink(self.marcas)


def carpeta():
    home = tempfile.mkdtemp(prefix="qx-usuario-")
    for f in ("mAvo.ini", "QxConfig.Ini"):
        shutil.copy(os.path.join(RAIZ, "dist", f), home)
    subprocess.run([os.path.join(BIN, "bench_listas"), f"--crear_planta={home}/PlantaDemo.db"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Explosion 1 over one requisition of 1,000 new presentations, each in the one active fractioning formula
    # 2 (one valid version), so that its run shows no box between its steps.
    with sqlite3.connect(os.path.join(home, "PlantaDemo.db")) as db:
        db.executescript("""
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
 INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)
 SELECT 900000 + i, 'PT-00' || (1 + i % 3), 4, 'PRESENTACION ' || i, 0.5 + i % 4, 1 FROM n;
INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion)
 SELECT 2, IdPresentacion FROM Presentaciones WHERE IdPresentacion > 900000;
INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad)
 SELECT p.IdPresentacion, e.IdPresentacionEmpaque, e.Cantidad FROM Presentaciones p
 JOIN EmpaquesPresentacion e ON e.IdPresentacion = 301 WHERE p.IdPresentacion > 900000;
INSERT INTO ProduccionReq (IdReqProduccion, Fecha, Descripcion, Estado, IdExplosion)
 VALUES (900000, '2025-03-05', 'BENCH', 'X', 1);
INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad)
 SELECT 900000, IdPresentacion, 10 + IdPresentacion % 90 FROM Presentaciones WHERE IdPresentacion > 900000;
DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion = 4;
-- The run window sends the explosion's own list of requisitions.
UPDATE ProduccionExplosion SET Requerimientos = '900000' WHERE IdExplosion = 1;
-- Order 1014 (editable) with 500 presentation lines of its formula, the newest order: the list's first row.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)
 INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)
 SELECT 910000 + i, p.IdArticulo, p.IdTipoArticulo, 'PRESENTACION ORDEN ' || i, p.Factor, 1
 FROM n, Presentaciones p WHERE p.IdPresentacion = 301;
INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion)
 SELECT v.IdFormula, p.IdPresentacion FROM Presentaciones p, PRODUCCIONORDENENC o
 JOIN FormulaVersiones v ON v.IdTabla = o.IdVersionFormula
 WHERE o.IDORDENPRODUCCION = 1014 AND p.IdPresentacion > 910000;
INSERT INTO OrdenPresentaciones (IdOrdenProduccion, IdPresentacion, Cantidad, Kilos)
 SELECT 1014, IdPresentacion, 1, 1 FROM Presentaciones WHERE IdPresentacion > 910000;
UPDATE PRODUCCIONORDENENC SET FechaCrea = datetime((SELECT MAX(FechaCrea) FROM PRODUCCIONORDENENC), '+1 hour')
 WHERE IDORDENPRODUCCION = 1014;
PRAGMA wal_checkpoint(TRUNCATE);
""")
    return home


def planta(limpia, destino):
    """The plant's case beside it: explosion 1 over 1,000 presentations, each of a formula of its own (copies, with
    their active validated version and components, of formulation formula 1 and fractioning formula 2 in turns),
    so that every line classifies and explodes apart."""
    shutil.copy(limpia, destino)
    n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
    origen = "CASE WHEN n.i % 2 = 1 THEN 1 ELSE 2 END"
    version = f"v.IdFormula = {origen} AND v.Estado = 'A' AND v.Validada = 'SI'"
    with sqlite3.connect(destino) as db:
        db.executescript(f"""
DELETE FROM ProduccionReqDetalle WHERE IdReqProduccion = 900000;
{n} INSERT INTO Formulas (IdFormula, IdArticulo, IdTipoArticulo, Formula, IdFormulaCla, TipoFormula, Estado)
 SELECT 900000 + i, f.IdArticulo, f.IdTipoArticulo, 'FORMULA ' || i, f.IdFormulaCla, f.TipoFormula, 'A'
 FROM n JOIN Formulas f ON f.IdFormula = {origen};
{n} INSERT INTO FormulaVersiones (IdTabla, IdFormula, Descripcion, Merma, Validada, Estado)
 SELECT 900000 + i, 900000 + i, v.Descripcion, v.Merma, 'SI', 'A' FROM n JOIN FormulaVersiones v ON {version};
{n} INSERT INTO FormulaComponentes (IdVersionFormula, Literal, IdArticulo, IdTipoArticulo, IdProveedor, IgnoraTipo,
 IgnoraProveedor, Porcentaje, Merma)
 SELECT 900000 + i, c.Literal, c.IdArticulo, c.IdTipoArticulo, c.IdProveedor, c.IgnoraTipo, c.IgnoraProveedor,
 c.Porcentaje, c.Merma
 FROM n JOIN FormulaVersiones v ON {version} JOIN FormulaComponentes c ON c.IdVersionFormula = v.IdTabla;
{n} INSERT INTO Presentaciones (IdPresentacion, IdArticulo, IdTipoArticulo, Descripcion, Factor, Costo)
 SELECT 920000 + i, f.IdArticulo, f.IdTipoArticulo, 'PRESENTACION FORMULA ' || i, 0.5 + i % 4, 1
 FROM n JOIN Formulas f ON f.IdFormula = 900000 + i;
INSERT INTO FormulaPresentaciones (IdFormula, IdPresentacion)
 SELECT IdPresentacion - 20000, IdPresentacion FROM Presentaciones WHERE IdPresentacion > 920000;
INSERT INTO EmpaquesPresentacion (IdPresentacion, IdPresentacionEmpaque, Cantidad)
 SELECT p.IdPresentacion, e.IdPresentacionEmpaque, e.Cantidad FROM Presentaciones p
 JOIN EmpaquesPresentacion e ON e.IdPresentacion = 301 WHERE p.IdPresentacion > 920000;
INSERT INTO ProduccionReqDetalle (IdReqProduccion, IdPresentacion, Cantidad)
 SELECT 900000, IdPresentacion, 10 + IdPresentacion % 90 FROM Presentaciones WHERE IdPresentacion > 920000;
PRAGMA wal_checkpoint(TRUNCATE);
""")


def clic(ventana, x, y):
    """A mouse click at (x, y) inside the window titled `ventana` (its windows have fixed sizes)."""
    w = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{ventana}$"], check=True,
                       capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "mousemove", "--window", w, str(x), str(y), "click", "1"], check=True)


def minimo(xs):
    return min(xs) if xs else float("nan")


def mediana(xs):
    return statistics.median(xs) if xs else float("nan")


def main():
    global TECLADO
    TECLADO = Teclado()
    pantalla = Pantalla()
    home = carpeta()
    base = os.path.join(home, "PlantaDemo.db")
    t = {k: [] for k in ("arranque", "eco", "desnudo", "desnudo_otra", "sesion", "login", "tecla_primera", "tecla_luego",
                         "pm0_primera", "pm0_otra", "px1", "px1_piso", "explosion", "explosion_llamadas",
                         "explosion_planta", "explosion_planta_llamadas", "grabar", "grabar_llamadas")}
    # Each repetition, and each peer's, starts from the same database: a run leaves its explosion exploded and
    # its order saved, and a second run of them would time other work.
    limpia = base + ".limpia"
    shutil.copy(base, limpia)
    limpia_planta = base + ".planta"
    planta(limpia, limpia_planta)

    def restaurar(origen=limpia):
        for extra in ("-wal", "-shm"):
            if os.path.exists(base + extra):
                os.unlink(base + extra)
        shutil.copy(origen, base)
        # Written out now: otherwise the first commit's sync after it writes the whole copy, inside a measure.
        fd = os.open(base, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)

    salida = tempfile.mktemp(suffix=".json")

    def en_proceso(programa, filtro, origen=limpia, **env):
        """One repetition of a benchmark on the restored database, in a process of its own; its time in s."""
        restaurar(origen)
        subprocess.run([os.path.join(BIN, programa), f"--benchmark_filter={filtro}", "--benchmark_repetitions=1",
                        "--benchmark_format=json", f"--benchmark_out={salida}"],
                       env=dict(os.environ, QX_BENCH_BD=base, **env), check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        (m,) = leer(salida).values()
        return m.minimo / 1000

    def arrancar(c):
        """Start-up with auto-login until the menu's first pixels are at the server; its window and line."""
        _, w, i = pantalla.pintada(c, MENU, inicio_pantalla)
        return w, i

    def al_menu(c, w_menu):
        """Alt+F4 on the window in front (the window manager closes it), until the menu is on screen again."""
        i = pantalla.leer()
        TECLADO.pulsar("alt+F4")
        pantalla.pintada(c, MENU, i)
        time.sleep(0.3)

    def abrir_opcion(c, nombre, w_menu, desde_opciones):
        """From the menu's group list (or its option list): the search box, the option's name, Enter, then into the
        options found, Down to the first one (a fill makes none current) and Enter on it; the time of that Enter
        at the server."""
        if desde_opciones is not None:
            c.teclas("frmMenu", "shift+Tab" if desde_opciones else "Tab")
        c.teclas("frmMenu", "ctrl+a")
        c.escribir("frmMenu", nombre)
        c.teclas("frmMenu", "Return", "Tab", "Down")
        i = pantalla.leer()
        TECLADO.pulsar("Return")
        return pantalla.tecla(c, "Return", i), i

    def explotar(c, m, clave, w_menu, desde_opciones):
        """PM8's list, its first row (explosion 1), "Explosion", then "Grabar" until its closing box is on screen."""
        _, i = abrir_opcion(c, "Explosion de Requerimientos", w_menu, desde_opciones)
        pantalla.pintada(c, "Explosion de Requerimientos", i)
        time.sleep(0.3)
        clic("Explosion de Requerimientos", 40, 100)
        i = pantalla.leer()
        clic("Explosion de Requerimientos", 314, 45)
        pantalla.pintada(c, "Generar Explosion de Requerimientos", i)
        time.sleep(0.3)
        c.esperado = "Explosion finalizada exitosamente"
        i = pantalla.leer()
        clic("Generar Explosion de Requerimientos", 355, 397)
        grabar, i = pantalla.boton(c, i)
        caja, _ = pantalla.completa(c, "Info", i)
        c.esperar("cuadro", c.esperado)
        m[clave] = caja - grabar

    def programa(m):
        """Start-up with auto-login to the menu on screen; the first key in its search box and the same key 3 s
        later; PM0 first and again, saving an order, PX1's summary and the explosion, in one process."""
        restaurar()
        c = Corrida(home, ["-u", "admin", "-p", "admin", "-c", "0"])
        try:
            w_menu, _ = arrancar(c)
            # At once: into the search box, one letter, both in one stream (typed ahead, no pause of ours between
            # them); its echo is the box's first change after the program took it. Keys sent before the desktop
            # gave the menu the focus would go nowhere.
            pantalla.foco(c, w_menu, inicio_pantalla)
            t0 = time.time()
            i = pantalla.leer()
            TECLADO.pulsar("Tab", "o", pausa=0)
            tomada = c.tomadas(["Tab", "o"], "frmMenu", t0)
            caja = c.texto("frmMenu", "Consulta", t0, "o")
            # From the start of the key's millisecond at the server to when the screen watcher read the damage:
            # any error of either end lengthens the interval, never shortens it.
            eco = pantalla.eco(c, w_menu, caja, tomada, i)
            m["eco"] = eco - pantalla.tecla(c, "Tab", i, temprano=True)
            m["tecla_primera"] = eco - pantalla.tecla(c, "o", i, temprano=True)
            time.sleep(3)
            t0 = time.time()
            i = pantalla.leer()
            TECLADO.pulsar("o")
            tomada = c.tomadas(["o"], "frmMenu", t0)
            c.texto("frmMenu", "Consulta", t0, "oo")
            m["tecla_luego"] = pantalla.eco(c, w_menu, caja, tomada, i) - pantalla.tecla(c, "o", i, temprano=True)
            enter, i = abrir_opcion(c, "Ordenes de Produccion", w_menu, None)
            m["pm0_primera"] = pantalla.completa(c, "Ordenes de Produccion", i)[0] - enter
            time.sleep(0.3)
            al_menu(c, w_menu)
            i = pantalla.leer()
            TECLADO.pulsar("Return")
            enter = pantalla.tecla(c, "Return", i)
            lista, w_lista = pantalla.completa(c, "Ordenes de Produccion", i)
            m["pm0_otra"] = lista - enter
            # Saving order 1014 (its first row, 500 presentation lines): the row, "Modificar", then "Grabar"
            # until the list, reloaded, is on screen with the order window gone.
            time.sleep(0.3)
            clic("Ordenes de Produccion", 60, 91)
            i = pantalla.leer()
            clic("Ordenes de Produccion", 96, 27)
            _, w_orden, _ = pantalla.pintada(c, "Orden de Produccion", i)
            time.sleep(0.5)
            i = pantalla.leer()
            clic("Orden de Produccion", 58, 535)
            grabar, i = pantalla.boton(c, i)
            pantalla.esperar("the order window closed", lambda e: e[0] == "oculta" and e[2] == w_orden, i, c)
            c.esperar("repintada", "frmMov_OrdenesCon", grabar - 0.005)
            m["grabar"] = pantalla.quieta(c, w_lista, grabar, i) - grabar
            al_menu(c, w_menu)
            _, i = abrir_opcion(c, "Existencia en Planta", w_menu, True)
            _, w_px1, _ = pantalla.pintada(c, "Existencia en Planta", i)
            time.sleep(0.3)
            c.listo_para_teclas("frmCon_ExistenciaPlanta01")
            time.sleep(0.3)
            i = pantalla.leer()
            TECLADO.pulsar("Return")
            enter = pantalla.tecla(c, "Return", i)
            # The summary is worked out before the program takes its next key: the Shift after it.
            t0 = time.time()
            TECLADO.pulsar("shift")
            c.tomadas(["shift"], "frmCon_ExistenciaPlanta01", t0)
            m["px1"] = pantalla.quieta(c, w_px1, enter, i) - enter
            time.sleep(0.3)
            al_menu(c, w_menu)
            explotar(c, m, "explosion", w_menu, True)
        finally:
            c.terminar()

    def arranque(m):
        """Start-up with auto-login until the menu is on screen, no key sent: its last change once it has shown
        none for a second, as the bare program's window is read."""
        restaurar()
        c = Corrida(home, ["-u", "admin", "-p", "admin", "-c", "0"])
        try:
            m["arranque"] = pantalla.completa(c, MENU, inicio_pantalla)[0] - c.inicio
        finally:
            c.terminar()

    def programa_planta(m):
        """The plant's explosion: start-up, PM8 and the explosion as above, on the 1,000-formula database."""
        restaurar(limpia_planta)
        c = Corrida(home, ["-u", "admin", "-p", "admin", "-c", "0"])
        try:
            w_menu, i = arrancar(c)
            pantalla.foco(c, w_menu, inicio_pantalla)
            c.listo_para_teclas("frmMenu")
            explotar(c, m, "explosion_planta", w_menu, False)
        finally:
            c.terminar()

    def login(m):
        """Login typed in: "Ingresar" (Space on it) until the menu's pixels are at the server."""
        restaurar()
        c = Corrida(home, [])
        try:
            i = pantalla.esperar("the login window", lambda e: e[0] == "mapa" and e[3] == c.p.pid
                                 and e[4].startswith(MENU) and e[4] != MENU, inicio_pantalla, c)
            pantalla.foco(c, pantalla.ev[i][2], inicio_pantalla)
            c.listo_para_teclas("fLogin")
            t0 = time.time()
            c.escribir("fLogin", "admin")
            c.texto("fLogin", "tUsuario", t0, "admin")
            c.teclas("fLogin", "Tab")
            t0 = time.time()
            c.escribir("fLogin", "admin")
            # The password shows one mark a letter.
            c.texto("fLogin", "tClave", t0, lambda s: len(s) == 5 and "a" not in s)
            c.teclas("fLogin", "Tab", "Tab")
            i = pantalla.leer()
            TECLADO.pulsar("space")
            ingresar = pantalla.tecla(c, "space", i)
            m["login"] = pantalla.completa(c, MENU, i)[0] - ingresar
        finally:
            c.terminar()

    def desnudo(m):
        """The bare Qt program: start-up until its window is drawn in full (its last change, as the program's
        menu); then, asked on its input, a second window shown by the running program until it is drawn."""
        c = Corrida(home, [], os.path.join(BIN, "bench_qt_desnudo"), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                    text=True)
        p = c.p
        try:
            m["desnudo"] = pantalla.completa(c, "bench_qt_desnudo", inicio_pantalla)[0] - c.inicio
            i = pantalla.leer()
            p.stdin.write("\n")
            p.stdin.flush()
            pedida = float(p.stdout.readline())
            m["desnudo_otra"] = pantalla.completa(c, "bench_qt_desnudo otra", i)[0] - pedida
        finally:
            c.terminar()

    def medir(corrida):
        """A run, once more when it goes astray (a key the program never took, a window the screen watcher saw
        late): its measures."""
        nonlocal inicio_pantalla
        for intento in (1, 2):
            m = {}
            inicio_pantalla = pantalla.leer()
            try:
                corrida(m)
            except RuntimeError as e:
                if intento == 2:
                    raise
                print(f"usuario: {corrida.__name__} run repeated: {e}", file=sys.stderr)
                continue
            for k, v in m.items():
                t[k].append(v)
            return

    inicio_pantalla = 0
    for _ in range(REPS):
        medir(arranque)
        medir(programa)
        medir(desnudo)
        t["sesion"].append(en_proceso("bench_sesion", "^BM_LoginSentencias/", QT_QPA_PLATFORM="offscreen"))
        medir(login)
        # The summary's floor: the rows it reads, read once by bare SQLite with no sort, summed natively, returns
        # taken off and named, in a process of its own on the restored database.
        restaurar()
        t["px1_piso"].append(float(subprocess.run([os.path.join(BIN, "bench_px1_piso"), base], check=True,
                                                  capture_output=True, text=True).stdout))
        # The peers of the save and of the explosion, each on the database restored as the program met it.
        t["grabar_llamadas"].append(en_proceso("bench_listas", "^BM_GrabarOrden", QT_QPA_PLATFORM="offscreen"))
        t["explosion_llamadas"].append(en_proceso("bench_explosion", "^BM_Explosion1000Lineas/"))
        medir(programa_planta)
        t["explosion_planta_llamadas"].append(en_proceso("bench_explosion", "^BM_Explosion1000Lineas/",
                                                         limpia_planta))
    os.path.exists(salida) and os.unlink(salida)
    pantalla.terminar()
    if not TRAZA:
        shutil.rmtree(home, ignore_errors=True)

    m = {k: minimo(v) for k, v in t.items()}
    piso = m["desnudo"] + m["sesion"]
    fila("arranque -u -p -c a menu pintado", m["arranque"] / piso, 1.5,
         f"({m['arranque']:.2f} s vs {m['desnudo']:.2f} s bare Qt + {m['sesion']:.2f} s its statements)")
    piso = m["desnudo_otra"] + m["sesion"]
    fila("login Ingresar a menu pintado", m["login"] / piso, 1.5,
         f"({m['login']:.2f} s vs {m['desnudo_otra']:.2f} s a bare Qt window shown + {m['sesion']:.2f} s its "
         f"statements)")
    # The wait this row catches (a key landing on pending work) comes now and then: the slowest run is judged.
    fila("primera tecla en el menu (eco)", max(t["eco"]) * 1000, 100,
         f"(the slowest run; median {mediana(t['eco']) * 1000:.1f} ms, fastest {m['eco'] * 1000:.1f} ms)",
         unidad=" ms")
    # Each run's first key against its own key 3 s later, each from the start of the key's millisecond at the
    # server to the screen watcher's receipt of the echo; the median of those ratios.
    razones = [a / max(b, 1e-6) for a, b in zip(t["tecla_primera"], t["tecla_luego"])]
    fila("primera tecla vs 3 s despues", mediana(razones), 1.5,
         f"(median of {len(razones)} runs' ratios; medians {mediana(t['tecla_primera']) * 1000:.2f} ms vs "
         f"{mediana(t['tecla_luego']) * 1000:.2f} ms)")
    fila("PM0 primera ventana vs otra vez", m["pm0_primera"] / m["pm0_otra"], 1.3,
         f"({m['pm0_primera']:.2f} s vs {m['pm0_otra']:.2f} s opened again)")
    fila("explosion 1000 lineas en su ventana", m["explosion"] / m["explosion_llamadas"], 2,
         f"({m['explosion']:.2f} s Grabar to its box vs {m['explosion_llamadas']:.2f} s its calls alone, "
         f"in its batches; 1,000 presentations of one formula)")
    fila("explosion 1000 formulas en ventana", m["explosion_planta"] / m["explosion_planta_llamadas"], 2,
         f"({m['explosion_planta']:.2f} s Grabar to its box vs {m['explosion_planta_llamadas']:.2f} s its calls "
         f"alone; 1,000 presentations over 1,000 formulas)")
    fila("grabar orden 500 lineas + recarga", m["grabar"] / m["grabar_llamadas"], 1.5,
         f"({m['grabar']:.2f} s Grabar to the list on screen vs {m['grabar_llamadas']:.2f} s its calls + "
         f"bare read of the list)")
    fila("PX1 resumen (Enter)", m["px1"] / m["px1_piso"], 1.5,
         f"({m['px1']:.3f} s vs {m['px1_piso']:.3f} s its floor: the same rows read once by bare sqlite3, "
         f"summed natively, named)")


if __name__ == "__main__":
    main()
